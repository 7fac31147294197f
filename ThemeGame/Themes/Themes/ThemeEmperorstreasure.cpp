// Emperorstreasure: set-up, the meter with its coin road, and the 12-coin
// jackpot pick board. The coin respin is in ThemeEmperorstreasureRespin.cpp.
//
// Index: set-up · road · pick game · pick end and collect

#include "ThemeGame/Themes/Themes/ThemeEmperorstreasure.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "SlotCore/Helper/CoordinateTransformationHelper.h"
#include "SlotCore/Helper/ParticleHelper.h"
#include "SlotCore/SDK/TaskTypeController.h"
#include "SlotCore/SlotCore/Data/SlotGameData.h"
#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotEvent/NewSlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEventCmd.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/GameUI/BotChoices.h"
#include "ThemeGame/GameUI/SlotGameUI.h"
#include "ThemeGame/SlotGame/FeatureController.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/RespinController.h"
#include "ThemeGame/SlotGame/SlotCollect.h"
#include "ThemeGame/SlotGame/SlotCollectConfig.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Query.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

namespace {

// Turns a filling coin meter into milestones on a saved road, then into a pick game that pays one
// of four jackpots. The collect listener parks the rest of the spin in jackpotListener and calls
// StartJackpot. Each click then goes through ClickSelf, DrawPick and AfterReveal until one jackpot
// has three coins, after which JackpotOver, ShowJackpotEnd and CollectJackpot reveal, book and pay
// it. Without a game view the same draws run straight through in PlayPicksHeadless. Both ways
// share counts and clickCount, which must be zero when a game starts; ResetData clears them before
// the parked listener runs.
constexpr const char* kPick = "jackpot pick";
constexpr const char* kStore = "default";

SlotDB& Store() {
  return SlotDB::Inst(kStore);
}

// Does nothing when the component or its controller is missing. Callers rely on that, since road_
// and panel_ are null when InitSlotCollect gets no view.
void SetPage(const ui::Ptr<ui::Component>& c, std::string_view controller, int index) {
  if (!c) return;
  if (ui::Ptr<ui::Controller> ctl = c->GetController(controller)) ctl->SetSelectedIndex(index);
}

}  // namespace

// [SECTION] set-up

ThemeEmperorstreasure::ThemeEmperorstreasure() {
  member.columns = 5;
  member.rows = 3;
  member.coinSymbol = 4;
  member.coinFrame = 3;
  member.respins = 3;
  member.grandCoins = 0;
  member.feature = "coin respin";
  _animsList = gameModeList;
}
ThemeEmperorstreasure::~ThemeEmperorstreasure() {
  // A pick game cut short can leave choices on offer, so the board's coins are taken back by path
  // prefix and the popup's button by name.
  BotChoices::Inst().WithdrawPrefix(fmt::format("root/{}/jackpot_select/", gameId));
  BotChoices::Inst().Withdraw("window:jackpot_trigger/collect");
}

void ThemeEmperorstreasure::OnGameLoad() {
  ThemeCoinBoard::OnGameLoad();
  IsPlayFeatureGame = true;
  IsNeedKnowSymOnReelDown = true;
  IsSpectialResetableSymbolReset = true;
  respinController = &RespinController::Inst();
}

void ThemeEmperorstreasure::OnGameExit() {
  // Flows still waiting on a delay find the theme gone.
  life_ = std::make_shared<int>(0);
  ThemeCoinBoard::OnGameExit();
}

// The wrapper runs fn only while the life_ token it was made with still exists. It holds that
// token weakly, because a shared copy would keep it alive and defeat the check. OnGameExit puts in
// a new token, which silences older wrappers but lets later ones work.
std::function<void()> ThemeEmperorstreasure::Guard(std::function<void()> fn) {
  return [alive = std::weak_ptr<int>(life_), fn = std::move(fn)] {
    if (alive.lock()) fn();
  };
}

// With no view there is nothing to wait for, so fn runs inside this call. Code placed after a call
// to After therefore runs after fn in that case, but normally before it when a view exists.
void ThemeEmperorstreasure::After(float seconds, std::function<void()> fn) {
  if (!gameView_) {
    fn();
    return;
  }
  SlotTools::DelayCall(seconds, Guard(std::move(fn)));
}

void ThemeEmperorstreasure::InitSlotCollect(View gameView, SlotCollectConfig& config, SlotCollect& collect) {
  gameView_ = gameView;
  slotCollect = config._collect;
  if (gameView) {
    effectCoin_ = gameView->Child<ui::Component>("effect_coin");
    if (effectCoin_) effectMap_ = effectCoin_->Child<ui::SkeletonLoader>("effect_map");
    road_ = gameView->Child<ui::Component>("coin");
    board_ = gameView->Child<ui::Component>("jackpot_select");
    panel_ = gameView->Child<ui::Component>("jackpot_feature");
  }
  // Needs road_ and slotCollect set first: passing true also checks the current coin count and
  // lights the road.
  SetRoadCoinCount(true);
  // The position j in jackpotName is the jackpot's number in counts, end, jpBGList and the draws
  // too, so these must keep the same order.
  for (size_t j = 0; j < jackpotName.size(); ++j) {
    const std::string name = jackpotName[j];
    jpBGList[j] = panel_ ? panel_->Child<ui::SkeletonLoader>(name + "_bg") : nullptr;
    for (size_t p = 0; p < 3; ++p)
      jackpotList[j][p] =
          panel_ ? panel_->Child<ui::SkeletonLoader>(fmt::format("point_{}{}", name, p + 1)) : nullptr;
  }

  collect._step = 0;
  collect._baseTargetCount = kMeterTarget;
  collect._topCount = kMeterTarget;
  config._win = false;
  config._time = 0.2f;
  config._realTime = 0.5f;
  config.IsDontNowMax = true;
  // The road check waits for qin_coin2 to end, so a milestone lights after the coin effect.
  // Without the effect node the check runs at once, so the milestone is still recorded.
  config._playeffect = Guard([this] {
    if (!effectMap_) {
      IsRoadCoinCount();
      return;
    }
    SkeletonLoaderExtend::SafelyPlayOnce(effectMap_, "qin_coin2", Guard([this] {
                                           IsRoadCoinCount();
                                           SkeletonLoaderExtend::SafelyPlayLoop(effectMap_, "qin_coin1");
                                         }));
  });
  config._collectShow = [] { SlotAudio::Inst().PlaySoundLong("coin_collect"); };
  // next continues the spin. If the theme is gone it is called straight away, as the spin would
  // otherwise be left waiting; if not, CollectJackpot calls it once the win is paid.
  config._onCollectedListener = [this, alive = std::weak_ptr<int>(life_)](SlotCollectConfig::Action next) {
    if (!alive.lock()) {
      if (next) next();
      return;
    }
    jackpotListener = std::move(next);
    StartJackpot();
    FeatureController::Inst().AddFeatureProgreeToWQ();
  };
}

void ThemeEmperorstreasure::BindJackpot(View gameView) {
  SlotGameUI::Inst().BindClickSpinJackpot(gameView, false);
  SlotGameUI::Inst().BindClickSpinJackpot(gameView, true);
}

void ThemeEmperorstreasure::AddStateDigest(std::string& out, uint64_t bet) const {
  // The road is the device's, not a bet's.
  if (bet != 0) return;
  const SlotDB& db = Store();
  out += "road";
  // A milestone the count has passed but no collect effect has lit yet is
  // lit by the next check, a reload's too: as far as the road goes it is lit.
  int lit = db.GetInt(CollectIndexKey(), -1);
  const int count = slotCollect ? slotCollect->_collectCount : 0;
  for (int n = 1; n <= kRoadSize; ++n) {
    const int threshold = db.GetInt(RoadKey(n), 0);
    out += fmt::format(" {}", threshold);
    // The test for a threshold above 0 matters because an unset key reads as 0, which any count
    // would seem to have passed. With thresholds 10, 20 and 30 and a count of 25, lit becomes 1.
    if (threshold > 0 && count >= threshold) lit = std::max(lit, n - 1);
  }
  out += fmt::format(" lit {}\n", lit);
}

// [SECTION] road

std::string ThemeEmperorstreasure::RoadKey(int n) const {
  // n counts from 1, while roadCoinCount and the lit index count from 0: key 3 belongs to slot 2.
  return fmt::format("{}_road_{}", gameId, n);
}

std::string ThemeEmperorstreasure::CollectIndexKey() const {
  return gameId + "collectIndex";
}

// A first key of 0 means no road has been drawn yet. One bad stored value causes the whole road to
// be drawn and saved again. A good road is kept, so later pick games reuse its thresholds.
void ThemeEmperorstreasure::SetRoadCoinCount(bool IsJudge) {
  SlotDB& db = Store();
  bool stored = db.GetInt(RoadKey(1), 0) != 0;
  if (stored) {
    int last = 0;
    for (int n = 1; n <= kRoadSize; ++n) {
      const int v = db.GetInt(RoadKey(n), 0);
      roadCoinCount[static_cast<size_t>(n - 1)] = v;
      // Thresholds must rise strictly and stay within kMeterTarget. As last starts at 0, a zero or
      // negative first value fails, and so does 30 after 30. The loop still runs on, so the
      // warning can print the values as stored.
      if (v <= last || v > kMeterTarget) stored = false;
      last = v;
    }
    if (!stored)
      core::Log::Warningf("{}: the stored road thresholds are damaged ({} {} {} {} {}); drawn anew", gameId,
                          roadCoinCount[0], roadCoinCount[1], roadCoinCount[2], roadCoinCount[3],
                          roadCoinCount[4]);
  }
  if (!stored) {
    for (int n = 1; n <= kRoadSize; ++n) {
      const auto& range = kRoadRanges[static_cast<size_t>(n - 1)];
      const int v = SlotRandom::GetSlotRandom(range[0], range[1]);
      roadCoinCount[static_cast<size_t>(n - 1)] = v;
      db.SetInt(RoadKey(n), v);
    }
  }
  if (IsJudge) IsRoadCoinCount();
}

// index is the page of c1, one above the milestone's own index, because page 0 is the road with
// nothing lit.
void ThemeEmperorstreasure::LightRoad(int index) {
  SetPage(road_, "c1", index);
  SlotAudio::Inst().PlaySoundLong(fmt::format("coin{}", index));
}

// Marks at most one new milestone per call: the search runs from the highest down and stops at the
// first that is reached but not yet marked.
void ThemeEmperorstreasure::IsRoadCoinCount() {
  SlotDB& db = Store();
  // An empty list means nothing has been lit or restored since the start or the last pick game. A
  // saved index of 2 marks 0, 1 and 2 and shows page 3, so the search below passes over them.
  if (haveCollectionIndex.empty()) {
    int k = db.GetInt(CollectIndexKey(), -1);
    if (k < -1 || k >= kRoadSize) {
      core::Log::Warningf("{}: stored collectIndex {} is outside -1..4; read as -1", gameId, k);
      k = -1;
    }
    if (k >= 0) {
      for (int i = 0; i <= k; ++i)
        haveCollectionIndex.push_back(i);
      LightRoad(k + 1);
    }
  }
  const int count = slotCollect ? slotCollect->_collectCount : 0;
  for (int n = kRoadSize; n >= 1; --n) {
    const bool marked =
        std::find(haveCollectionIndex.begin(), haveCollectionIndex.end(), n - 1) != haveCollectionIndex.end();
    if (count >= roadCoinCount[static_cast<size_t>(n - 1)] && !marked) {
      haveCollectionIndex.push_back(n - 1);
      db.SetInt(CollectIndexKey(), n - 1);
      LightRoad(n);
      return;
    }
  }
}

// [SECTION] pick game

void ThemeEmperorstreasure::StartJackpot() {
  // The list and the saved index are reset together. With only the list cleared, the next check
  // would find it empty and restore the old milestones from the store.
  haveCollectionIndex.clear();
  Store().SetInt(CollectIndexKey(), -1);
  SetPage(road_, "c1", 0);
  // Passing false skips the light check, which could otherwise light the emptied road again from a
  // count that is still high.
  SetRoadCoinCount(false);
  FeatureStats::Inst().Trigger(kPick);
  if (gameView_) SlotGameUI::Inst().stopJackpot = true;
  // The coins are bound before the intro, but ClickSelf turns clicks away until picking_ is set
  // 2.4 seconds later.
  BindAllBtnClick();
  collictBtns.clear();
  NewSlotEvent::Trigger(SlotEventCmd::OnBetChanged);
  if (!gameView_) {
    clickRandom = SlotRandom::GetSlotRandom(6, 8);
    PlayPicksHeadless();
    return;
  }
  const ui::Vec2 at = CoordinateTransformationHelper::LocalToGlobal(effectCoin_, true);
  ParticleHelper::SpawnParticle(coinParticleName, fx::Vec3{at.x, at.y, 0});
  SlotAudio::Inst().PlaySoundLong("coin_fall", {}, [alive = std::weak_ptr<int>(life_)](audio::Source*) {
    if (alive.lock()) SlotAudio::Inst().PlayMusic("feature", true, true, false);
  });
  After(2.4f, [this] {
    if (ui::Ptr<ui::Controller> c1 = gameView_->GetController("c1")) c1->SetSelectedPage("feature");
    SetPage(panel_, "unlock", 3);
    for (auto& points : jackpotList)
      for (auto& point : points)
        if (point) point->SetVisible(false);
    clickRandom = SlotRandom::GetSlotRandom(6, 8);
    picking_ = true;
    OfferBoard();
  });
}

void ThemeEmperorstreasure::BindAllBtnClick() {
  coinBtns.clear();
  if (!board_) return;
  for (int i = 1; i <= kBoardCoins; ++i) {
    ui::Ptr<ui::Button> btn = board_->Child<ui::Button>(fmt::format("n{}", i));
    if (!btn) continue;
    coinBtns.push_back(btn);
    // The handler is stored in the button itself, so it holds the button weakly; a shared pointer
    // here would make the button own itself and never be freed.
    btn->onClick.Set([this, alive = std::weak_ptr<int>(life_),
                      weak = std::weak_ptr<ui::Button>(btn)](const ui::TouchEvent&) {
      ui::Ptr<ui::Button> b = weak.lock();
      if (alive.lock() && b) ClickSelf(b);
    });
  }
}

// Offers the coins still in coinBtns. ClickSelf withdraws them all during a reveal, and
// AfterReveal offers the shorter list again.
void ThemeEmperorstreasure::OfferBoard() {
  for (const ui::Ptr<ui::Button>& btn : coinBtns)
    BotChoices::Inst().Add(ui::Query::PathOf(*btn));
}

// true makes the remaining coins touchable and false locks them, whatever the name suggests. Coins
// already removed from coinBtns are not affected.
void ThemeEmperorstreasure::IsStopClick(bool isCanClick) {
  for (const ui::Ptr<ui::Button>& btn : coinBtns)
    btn->SetTouchable(isCanClick);
}

// For the first clickRandom picks no jackpot may pass two coins, so none can be won yet; with
// clickRandom at 6, pick 7 is the earliest that can win. Four jackpots with two coins each make
// eight, so the ninth pick wins at the latest. This raises clickCount but leaves counts to the
// caller.
int ThemeEmperorstreasure::DrawPick() {
  ++clickCount;
  const bool open = counts[0] < 2 || counts[1] < 2 || counts[2] < 2 || counts[3] < 2;
  if (clickCount <= clickRandom && open) {
    int j = 0;
    // Draws again until it hits a jackpot with fewer than two coins; open has made sure that one
    // exists.
    do {
      j = SlotRandom::GetSlotRandom(0, 3);
    } while (counts[static_cast<size_t>(j)] == 2);
    return j;
  }
  // From here the draw is weighted and ignores counts: r of 0 gives jackpot 3, 1 to 8 gives 2, 9
  // to 89 gives 1, and the rest gives 0.
  const int r = SlotRandom::GetSlotRandom(0, 999);
  return r < 1 ? 3 : r < 9 ? 2 : r < 90 ? 1 : 0;
}

// Fills the unpicked coins so that no jackpot shows more than three. If eight picks leave counts
// at 3, 2, 2, 1, the four remaining coins become one of jackpot 1, one of 2 and two of 3. Unlike
// DrawPick it raises counts itself, and it returns -1 once all are full.
int ThemeEmperorstreasure::DrawRest() {
  if (counts[0] >= 3 && counts[1] >= 3 && counts[2] >= 3 && counts[3] >= 3) return -1;
  int j = 0;
  do {
    j = SlotRandom::GetSlotRandom(0, 3);
  } while (counts[static_cast<size_t>(j)] >= 3);
  ++counts[static_cast<size_t>(j)];
  return j;
}

// Gives the lowest full jackpot, or -1. It identifies the winner only before DrawRest runs,
// because DrawRest fills up the others.
int ThemeEmperorstreasure::JudgeIsJackpotOver() const {
  for (size_t j = 0; j < counts.size(); ++j)
    if (counts[j] >= 3) return static_cast<int>(j);
  return -1;
}

void ThemeEmperorstreasure::ClickSelf(const ui::Ptr<ui::Button>& btn) {
  if (!picking_ || std::find(coinBtns.begin(), coinBtns.end(), btn) == coinBtns.end()) {
    core::Log::Debug("emperorstreasure: a coin that is not on the board, or no picks left");
    return;
  }
  SlotAudio::Inst().PlaySound("pick_coin_click");
  const int j = DrawPick();
  // The board stays locked during the reveal because counts is raised only in AfterReveal; a
  // second draw now would miss this coin.
  IsStopClick(false);
  BotChoices::Inst().WithdrawPrefix(fmt::format("root/{}/jackpot_select/", gameId));
  SkeletonLoaderExtend::SafelyPlayOnce(btn->Child<ui::SkeletonLoader>("n4"), end[static_cast<size_t>(j)],
                                       Guard([this, btn, j] { AfterReveal(btn, j); }));
}

void ThemeEmperorstreasure::AfterReveal(const ui::Ptr<ui::Button>& btn, int j) {
  const auto jj = static_cast<size_t>(j);
  if (counts[jj] < 3) {
    // The count before the increment is the index of the next free point, so a jackpot's first
    // coin lights point 0. The animation number runs backwards: j of 1 plays qin_ball4.
    if (const ui::Ptr<ui::SkeletonLoader>& point = jackpotList[jj][static_cast<size_t>(counts[jj])]) {
      point->SetVisible(true);
      SkeletonLoaderExtend::SafelyPlayOnce(point, fmt::format("qin_ball{}", 5 - j));
    }
  }
  ++counts[jj];
  SlotAudio::Inst().PlaySound("pick_ball_show", {},
                              [this, alive = std::weak_ptr<int>(life_), btn, j](audio::Source*) {
                                if (!alive.lock()) return;
                                // The picked coin is still in coinBtns here and gets unlocked with
                                // the others, so it must be locked again afterwards and then
                                // removed.
                                IsStopClick(true);
                                btn->SetTouchable(false);
                                std::erase(coinBtns, btn);
                                collictBtns[btn] = j;
                                const int full = JudgeIsJackpotOver();
                                if (full < 0) {
                                  OfferBoard();
                                  return;
                                }
                                picking_ = false;
                                for (const ui::Ptr<ui::Button>& rest : coinBtns)
                                  rest->onClick.Clear();
                                JackpotOver(full);
                              });
}

void ThemeEmperorstreasure::PlayPicksHeadless() {
  while (JudgeIsJackpotOver() < 0 && clickCount < kBoardCoins)
    ++counts[static_cast<size_t>(DrawPick())];
  // The winner is read before the leftover draws, which bring other jackpots to three as well.
  const int full = JudgeIsJackpotOver();
  for (int left = kBoardCoins - clickCount; left > 0; --left)
    DrawRest();
  ShowJackpotEnd(full < 0 ? 0 : full);
}

// [SECTION] pick end and collect

void ThemeEmperorstreasure::JackpotOver(int full) {
  // The steps follow each other: other coins after 1.5 seconds, winning coins 1 second later, and
  // the result 2.5 seconds after that. full is passed along because counts no longer singles out
  // the winner once DrawRest has run.
  After(1.5f, [this, full] {
    for (const ui::Ptr<ui::Button>& btn : coinBtns) {
      const int j = DrawRest();
      if (j >= 0)
        SkeletonLoaderExtend::SafelyPlayOnce(btn->Child<ui::SkeletonLoader>("n4"),
                                             end[static_cast<size_t>(j)]);
    }
    After(1.0f, [this, full] {
      const std::string reveal = end[static_cast<size_t>(full)];
      for (const auto& [btn, j] : collictBtns) {
        if (j != full) continue;
        ui::Ptr<ui::SkeletonLoader> n4 = btn->Child<ui::SkeletonLoader>("n4");
        // The winning coins play their reveal twice, the second time from the end callback of the
        // first.
        SkeletonLoaderExtend::SafelyPlayOnce(
            n4, reveal, [n4, reveal] { SkeletonLoaderExtend::SafelyPlayOnce(n4, reveal); });
      }
      SkeletonLoaderExtend::SafelyPlayMultiTimes(jpBGList[static_cast<size_t>(full)],
                                                 fmt::format("qin_jp2{}", 5 - full), 3);
      SlotAudio::Inst().PlaySound("ring");
      After(2.5f, [this, full] { ShowJackpotEnd(full); });
    });
  });
}

uint64_t ThemeEmperorstreasure::JackpotWin(int full) const {
  return JackpotCoins(jackpotName[static_cast<size_t>(full)]);
}

void ThemeEmperorstreasure::ShowJackpotEnd(int full) {
  const std::string name = jackpotName[static_cast<size_t>(full)];
  FeatureStats& stats = FeatureStats::Inst();
  stats.Histogram(kPick, "picks per game", clickCount);
  stats.Count(kPick, "won " + name);
  jackpotFull_ = full;
  // The win is worked out once and kept, so the booking, the popup text and the payout all use the
  // same amount.
  jackpotWin_ = JackpotWin(full);
  SlotGameData::ClearLastBetGetCoin(name);
  NewSlotEvent::Trigger(SlotEventCmd::OnBetChanged);
  stats.Book(kPick, name, num::BigInt(jackpotWin_));
  // With no popup to click, the win is collected at once; this is also how a game without a view
  // finishes.
  if (!jackpotPopup_ || !jackpotPopup_->content()) {
    CollectJackpot();
    return;
  }
  SlotAudio::Inst().PlaySoundLong("jackpot_" + name);
  SlotAudio::Inst().PlaySoundLong("jackpot_collect_bg");
  ui::Ptr<ui::Component> content = jackpotPopup_->content();
  SetPage(content, "c1", full);
  if (ui::Ptr<ui::TextField> coin = content->Child<ui::TextField>("Coin"))
    coin->SetText(SlotTools::FormatGoldUnit(num::BigInt(jackpotWin_), 0, 11));
  if (ui::Ptr<ui::Button> collect = content->Child<ui::Button>("collect")) {
    collect->onClick.Set([this, alive = std::weak_ptr<int>(life_)](const ui::TouchEvent&) {
      if (alive.lock()) CollectJackpot();
    });
  }
  SlotTools::ShowPopupWindow(jackpotPopup_, "popup_open", true);
  BotChoices::Inst().Add("window:jackpot_trigger/collect");
}

void ThemeEmperorstreasure::CollectJackpot() {
  // A negative jackpotFull_ means there is nothing to collect. It is set to -1 before anything is
  // paid, so a second click or a nested call pays nothing.
  if (jackpotFull_ < 0) return;
  const uint64_t win = std::exchange(jackpotWin_, 0);
  jackpotFull_ = -1;
  BotChoices::Inst().Withdraw("window:jackpot_trigger/collect");
  if (jackpotPopup_ && jackpotPopup_->content()) {
    SlotAudio::Inst().PlayMusic("bg", true, true, false);
    if (ui::Ptr<ui::Button> collect = jackpotPopup_->content()->Child<ui::Button>("collect"))
      collect->onClick.Clear();
    SlotTools::ClosePopupWindow(jackpotPopup_, false);
  }
  if (SlotPlayer* player = SlotPlayer::Inst()) player->UpdateGold(num::BigInt(win), true);
  SlotUIMaster::Inst().TriggerGold(num::BigInt(win));
  if (gameView_) {
    if (ui::Ptr<ui::Controller> c1 = gameView_->GetController("c1")) c1->SetSelectedPage("normal");
    SlotAudio::Inst().PlaySoundLong("pick_finish");
  }
  TaskTypeController::EndFeatureTirgger(win);
  if (board_) {
    // Walks the board by name instead of using coinBtns, which has lost the picked coins; those
    // need unlocking and their idle loop as well.
    for (int i = 1; i <= kBoardCoins; ++i) {
      if (ui::Ptr<ui::Button> btn = board_->Child<ui::Button>(fmt::format("n{}", i))) {
        btn->SetTouchable(true);
        SkeletonLoaderExtend::SafelyPlayLoop(btn->Child<ui::SkeletonLoader>("n4"), "qin_coin4");
      }
    }
  }
  ResetData();
  if (gameView_) SlotGameUI::Inst().stopJackpot = false;
  // Last: the spin's remaining end steps may start what follows.
  if (Action next = std::exchange(jackpotListener, nullptr)) next();
}

void ThemeEmperorstreasure::ResetData() {
  counts = {0, 0, 0, 0};
  clickCount = 0;
}
