// Index: [SECTION] set-up · [SECTION] jackpot coin · [SECTION] respin ·
// [SECTION] tap game · [SECTION] free spins

#include "ThemeGame/Themes/Themes/ThemeThanksGiving.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/GameUI/BotChoices.h"
#include "ThemeGame/GameUI/GameUIKit.h"
#include "ThemeGame/SlotBingoFeature/SlotExcludeFeature.h"
#include "ThemeGame/SlotBingoFeature/SlotStickyFeature.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SlotGameType.h"
#include "ThemeGame/SlotGame/SpinPipeline.h"
#include "ThemeGame/SlotGame/Target/SlotJackpot.h"
#include "platform/anim/SkeletonData.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Query.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Transition.h"

namespace {

constexpr const char* kJackpotFeature = "jackpot coin";
constexpr const char* kTapFeature = "turkey tap game";
constexpr const char* kPopup = "FreeGame";
constexpr int32_t kAdSpins = 5;

SlotGame* Game() {
  return SlotGame::Inst();
}

ui::Ptr<ui::SkeletonLoader> TurkeyLoader(const ui::Ptr<ui::Button>& button) {
  // The turkey's skeleton sits inside the button, so its animations are looked up there and not in
  // the game view.
  return gameui::Need<ui::SkeletonLoader>(button, "turkey");
}

// The tap game shows page 1, and page 0 returns once the free-game window has been answered.
void SelectFirst(const ui::Ptr<ui::Component>& view, int index) {
  if (view && view->numControllers() > 0) {
    view->GetController(0)->SetSelectedIndex(index);
  } else {
    core::Log::Error("ThemeThanksGiving: the game view has no page controller");
  }
}

// The free-game popup's buttons, offered while it waits on them.
void OfferPopup(bool start) {
  BotChoices& bot = BotChoices::Inst();
  // Old offers go first, so the start buttons and the collect button are never on offer together.
  bot.WithdrawPrefix("window:FreeGame/");
  if (start) {
    bot.Add("window:FreeGame/start", BotChoices::Kind::Decline);
    bot.Add("window:FreeGame/freespin", BotChoices::Kind::Video);
  } else {
    bot.Add("window:FreeGame/collect");
  }
}

}  // namespace

// [SECTION] set-up

void ThemeThanksGiving::OnGameLoad() {
  SlotGameTheme<>::OnGameLoad();
  SlotExcludeFeature& exclude = SlotExcludeFeature::Inst();
  // Each wild is registered as excluded in the mode it does not belong to: 13 in the main game, 14
  // in the free game. endTurkey and CollectTurkeyFreeGame switch `_WILD` between the two to match.
  exclude.AddSym(kFreeWild, SlotGameType::MAIN_GAME);
  exclude.AddSym(kMainWild, SlotGameType::FREE_GAME);
}

void ThemeThanksGiving::InitSlotGame(View gameView, View) {
  gameView_ = std::move(gameView);
  SlotGame* game = Game();
  if (!game) return;
  // Emptied first, so a second set-up does not list a jackpot twice. The names then fix the order
  // mini, minor, major, which is the order PlaceJackpotOnCoin adds up the rates; a jackpot the
  // game lacks is left out.
  game->_resetSymbolJackPots.clear();
  for (const char* name : {"mini", "minor", "major"}) {
    auto it = std::find_if(game->_jackpotList.begin(), game->_jackpotList.end(),
                           [name](const std::shared_ptr<SlotJackpot>& j) { return j && j->_name == name; });
    if (it != game->_jackpotList.end()) game->_resetSymbolJackPots.push_back(*it);
  }
  // The coin skeleton names its animations "thanks_coin" and "thanks_coinlight".
  SlotRespinMaster::Inst().SetAnimPre("thanks");
  SlotRespinMaster::Inst()._resetListener = [](std::vector<GoldFrame>& frames, int32_t coins) {
    // The list is read from the game when a round is planned, so the listener needs nothing from
    // the theme.
    if (SlotGame* g = Game()) PlaceJackpotOnCoin(frames, coins, g->_resetSymbolJackPots);
  };
  if (auto main = SpinPipeline::Main()) {
    main->onFreeGameListener = [this](int count, uint64_t win) { OnFreeGameWon(count, win); };
    main->onRespinGameListener = [this] { OnRespinGameWon(); };
  } else {
    core::Log::Error("ThemeThanksGiving: no base spin context to take the features from");
  }
}

// [SECTION] jackpot coin

void ThemeThanksGiving::PlaceJackpotOnCoin(std::vector<GoldFrame>& frames, int32_t count,
                                           const std::vector<std::shared_ptr<SlotJackpot>>& jackpots) {
  FeatureStats& stats = FeatureStats::Inst();
  stats.Count(kJackpotFeature, "rounds planned");
  const float u = SlotRandom::GetSlotRandom();
  float sum = 0;
  std::shared_ptr<SlotJackpot> chosen;
  for (const auto& j : jackpots) {
    // The chance is `_rate` x 10, so per mille is `_rate` x 10000: a rate of 0.01 is recorded as
    // 100.
    if (j)
      stats.Histogram(kJackpotFeature, fmt::format("{} chance in data (per mille)", j->_name),
                      std::lround(static_cast<double>(j->_rate) * 10000.0));
  }
  for (const auto& j : jackpots) {
    if (!j) continue;
    // With rates 0.01 and 0.02 the sums are 0.1 and 0.3: a draw of 0.25 takes the second jackpot,
    // and 0.5 takes none, which leaves the round with plain coins.
    sum += j->_rate * 10;
    if (j->_rate > 0 && sum >= u) {
      chosen = j;
      break;
    }
  }
  if (!chosen || count <= 0) return;
  // Picks which of the planned coins, counted from 0 across all frames, becomes the jackpot coin.
  const int32_t a = SlotRandom::GetSlotRandom(0, count - 1);
  size_t total = 0;
  for (GoldFrame& f : frames) {
    total += f._ids.size();
    if (total <= static_cast<size_t>(a)) continue;
    // `total` already includes this frame, so the count runs from its end. With frames of 3 and 2
    // coins, a = 0 gives 3 - 0 - 1 = place 2 of the first frame, and a = 3 gives 5 - 3 - 1 = place
    // 1 of the second.
    const size_t at = total - static_cast<size_t>(a) - 1;
    if (at >= f._golds.size()) break;
    // The name list may be shorter than the coins; it is grown so that place `at` exists before it
    // is written.
    if (f._jpns.size() < f._ids.size()) f._jpns.resize(f._ids.size());
    f._jpns[at] = chosen->_name;
    // The amount is taken before Reset below, which starts the pool again.
    f._golds[at] = chosen->Coins();
    // Won here, paid with the coin: the pool starts again, or the next coin would pay it twice.
    chosen->Reset();
    stats.Count(kJackpotFeature, chosen->_name + " coins placed");
    return;
  }
  core::Log::Errorf("ThemeThanksGiving: {} coins planned, but the frames hold fewer; no jackpot coin", count);
}

// [SECTION] respin

void ThemeThanksGiving::OnRespinGameWon() {
  SlotAudio::Inst().PlayMusic("feature", true, true);
  SlotAudio::Inst().PlaySoundLong("switch");
  // The lambdas hold the view itself, so they do not reach through the theme while the transition
  // runs.
  View view = gameView_;
  auto go = [view] {
    SkeletonLoaderExtend::SafelyPlayLoop(gameui::Need<ui::SkeletonLoader>(view, "n5"), "thanks_turkey");
    SlotUIMaster::Inst().Trigger(SlotUIMSG::WIN_RESPIN_GAME, std::any(), [] {
      if (SlotGame* g = Game()) g->HandNextSpinEndHandler();
    });
  };
  ui::Ptr<ui::Transition> disappear = view ? view->GetTransition("disappear") : nullptr;
  // Without the transition the round starts at once; otherwise the spin would wait for a callback
  // that never comes.
  if (!disappear) {
    go();
    return;
  }
  // The transition keeps its callback, so a strong pointer in there would make it hold itself
  // alive.
  std::weak_ptr<ui::Transition> weak = disappear;
  disappear->Play([weak, go] {
    // Back to its start for the next round.
    if (auto t = weak.lock()) t->Play({}, 1, 0, 0, 0);
    go();
  });
}

// [SECTION] tap game

void ThemeThanksGiving::OnFreeGameWon(int count, uint64_t) {
  SlotGame* game = Game();
  std::shared_ptr<SpinPipeline> current = SpinPipeline::Current();
  if (!game) return;
  // A win during free spins opens no second tap game: `tap_` stays as it is, so the spins still to
  // come use the wilds already earned.
  if (current && current->additionalWin) {
    // Won during the free spins: they were already added.
    OfferPopup(true);
    game->PopupWinFreeGame(
        count, 0,
        [] {
          BotChoices::Inst().WithdrawPrefix("window:FreeGame/");
          if (SlotGame* g = Game()) g->HandNextSpinEndHandler();
        },
        nullptr, kPopup, false);
    return;
  }
  // A new object for each trigger. Delayed calls of an earlier tap game compare their weak pointer
  // with `tap_` and drop out when it is not theirs.
  tap_ = std::make_shared<TapGame>();
  SelectFirst(gameView_, 1);
  gameui::SetText(gameui::Need<ui::TextField>(gameView_, "wild"), "0");
  gameui::SetText(gameui::Need<ui::TextField>(gameView_, "freespin"), "0");
  tap_->turkey = gameui::Need<ui::Button>(gameView_, "turkey");
  // The hammer must not take the taps meant for the turkey.
  if (auto hammer = gameui::Need<ui::Object>(gameView_, "hammer")) hammer->SetTouchable(false);
  if (!ui::Alive(tap_->turkey)) {
    // Nothing to tap: the game ends on what the first tap always gives.
    core::Log::Error("ThemeThanksGiving: the tap game has no \"turkey\"; it plays one free spin");
    tap_->freeCount = 1;
    endTurkey();
    return;
  }
  tap_->turkey->SetTouchable(true);
  std::weak_ptr<TapGame> weak = tap_;
  gameui::OnClick(tap_->turkey, [this, weak] {
    // The second test matters: an expired pointer and an empty `tap_` are both null and would
    // compare equal.
    if (weak.lock() == tap_ && tap_) OnTurkeyTap();
  });
  // The same path is withdrawn in endTurkey, so automatic play stops tapping when the game ends.
  BotChoices::Inst().Add(ui::Query::PathOf(*tap_->turkey));
}

// Counts one tap, then blocks the turkey for `reflectTime`, which limits taps to about five a
// second. The delayed call gives touch back only while the game still runs, so it cannot undo the
// block endTurkey sets.
void ThemeThanksGiving::OnTurkeyTap() {
  if (!tap_ || tap_->endT) return;
  clicked();
  ui::Ptr<ui::Button> button = tap_->turkey;
  if (!ui::Alive(button)) return;
  button->SetTouchable(false);
  std::weak_ptr<TapGame> weak = tap_;
  SlotTools::LaterCall(reflectTime, [weak] {
    auto t = weak.lock();
    if (t && !t->endT && ui::Alive(t->turkey)) t->turkey->SetTouchable(true);
  });
}

// Plays the hammer and books what the tap earns. Spins and wilds alternate, starting with a spin:
// ten taps give 5 spins and 5 wilds. After that each tap is a spin, so the full 15 spins take 20
// taps.
void ThemeThanksGiving::clicked() {
  TapGame& t = *tap_;
  std::weak_ptr<TapGame> weak = tap_;
  SkeletonLoaderExtend::SafelyPlayOnce(
      gameui::Need<ui::SkeletonLoader>(gameView_, "hammer"), "thanks_hammer2", {},
      [weak](anim::TrackEntry&, const anim::AnimationEvent& e) {
        auto g = weak.lock();
        // The turkey reacts when the hammer's animation reports its "knock", not at the tap
        // itself.
        if (!g || g->endT || e.name != "knock") return;
        SkeletonLoaderExtend::SafelyPlayOnce(TurkeyLoader(g->turkey), "thanks_hammer");
        SlotAudio::Inst().PlaySound("free_turket");
      });
  // Taps can still arrive while the last spin waits to be shown; they swing the hammer but earn
  // nothing.
  if (t.freeCount >= kMaxSpins) return;
  if (t.wildCount < kMaxWilds && t.left) {
    t.left = false;
    AddWild();
  } else {
    if (t.wildCount < kMaxWilds) t.left = true;
    AddFreeSpin();
  }
}

// The spin counts at once and only its display waits. A spin tapped just before the end is
// therefore played even if its number never appeared.
void ThemeThanksGiving::AddFreeSpin() {
  ++tap_->freeCount;
  std::weak_ptr<TapGame> weak = tap_;
  SlotTools::LaterCall(kShowDelay, [this, weak] {
    if (weak.lock() == tap_ && tap_) ShowFreeSpin();
  });
}

void ThemeThanksGiving::ShowFreeSpin() {
  TapGame& t = *tap_;
  if (t.endT) return;
  // Shows the running count at this moment, which may already include a later tap made within
  // `kShowDelay`.
  gameui::SetText(gameui::Need<ui::TextField>(gameView_, "freespin"), std::to_string(t.freeCount));
  SkeletonLoaderExtend::SafelyPlayOnce(gameui::Need<ui::SkeletonLoader>(gameView_, "free spin_1"),
                                       "thanks_free");
  // Set once, so a single timer runs for each tap game. Until the first tap's spin is shown there
  // is no time limit.
  if (!t.counting) {
    // From the first spin shown, however many taps came meanwhile.
    t.counting = true;
    std::weak_ptr<TapGame> weak = tap_;
    SlotTools::LaterCall(allTime, [this, weak] {
      if (weak.lock() == tap_ && tap_) endTurkey();
    });
  }
  // The full count ends the game early; the timer's later call then finds `endT` set and does
  // nothing.
  if (t.freeCount >= kMaxSpins) endTurkey();
}

void ThemeThanksGiving::AddWild() {
  ++tap_->wildCount;
  std::weak_ptr<TapGame> weak = tap_;
  SlotTools::LaterCall(kShowDelay, [this, weak] {
    auto t = weak.lock();
    // Wilds still waiting when the game ends are not shown, but they stay in `wildCount` and are
    // placed in the free spins.
    if (!t || t != tap_ || t->endT) return;
    gameui::SetText(gameui::Need<ui::TextField>(gameView_, "wild"), std::to_string(t->wildCount));
    SkeletonLoaderExtend::SafelyPlayOnce(gameui::Need<ui::SkeletonLoader>(gameView_, "wild_1"),
                                         "thanks_wild");
  });
}

// Closes the tap game once, whether the timer, the full count or a missing turkey brings it here.
// It fixes the grid size and the free wild, plays the switch animation, and only then sets the
// spin count and opens the window.
void ThemeThanksGiving::endTurkey() {
  if (!tap_ || tap_->endT) return;
  TapGame& t = *tap_;
  // Set before anything else, so taps and delayed calls from here on leave the earned counts
  // alone.
  t.endT = true;
  if (ui::Alive(t.turkey)) {
    t.turkey->SetTouchable(false);
    BotChoices::Inst().Withdraw(ui::Query::PathOf(*t.turkey));
  }
  SlotGame* game = Game();
  if (!game) return;
  t.r = game->_row;
  t.c = game->_col;
  game->_WILD = kFreeWild;
  FeatureStats& stats = FeatureStats::Inst();
  stats.Trigger(kTapFeature);
  stats.FreeGamesOf(kTapFeature);
  stats.Histogram(kTapFeature, "free spins (1..15)", t.freeCount);
  stats.Histogram(kTapFeature, "wilds (0..5)", t.wildCount);
  SlotAudio::Inst().PlaySoundLong("switch");
  std::weak_ptr<TapGame> weak = tap_;
  SkeletonLoaderExtend::SafelyPlayOnce(TurkeyLoader(t.turkey), "thanks_hammer_switch", [this, weak] {
    auto g = weak.lock();
    SlotGame* sg = Game();
    if (!g || g != tap_ || !sg) return;
    // The spin count is set before the window opens, since NextTurkeyFreeSpin, called from that
    // window, reads `spinTime` to decide whether to go on.
    if (auto current = SpinPipeline::Current()) current->SetSpinTime(static_cast<uint16_t>(g->freeCount));
    OfferPopup(true);
    sg->PopupWinFreeGame(
        g->freeCount, kAdSpins,
        [this, weak] {
          BotChoices::Inst().WithdrawPrefix("window:FreeGame/");
          if (weak.lock() != tap_ || !tap_) return;
          SelectFirst(gameView_, 0);
          NextTurkeyFreeSpin();
        },
        nullptr, kPopup, true);
  });
}

// [SECTION] free spins

void ThemeThanksGiving::NextTurkeyFreeSpin() {
  SlotGame* game = Game();
  if (!game || !tap_) return;
  std::shared_ptr<SpinPipeline> current = SpinPipeline::Current();
  SlotStickyFeature& sticky = SlotStickyFeature::Inst();
  // Each free spin calls this method again when it ends, so the chain runs until no spin time is
  // left or a spin fails to start; both ways lead to the collect window.
  if (current && current->free && current->spinTime > 0) {
    // The last spin's wilds are removed before new cells are drawn.
    sticky.ClearSymbols();
    const int32_t cells = tap_->r * tap_->c;
    // A grid without cells places no wilds and also avoids dividing by zero. The number of wilds
    // is capped at the number of cells.
    if (cells > 0 && tap_->c > 0) {
      for (uint16_t cell : SlotTools::RandomIdx(static_cast<uint16_t>(cells),
                                                static_cast<uint16_t>(std::min(tap_->wildCount, cells)))) {
        // A cell index runs along the rows: on a grid with 5 columns, cell 7 is row 7 / 5 = 1,
        // column 7 % 5 = 2.
        sticky.AddSymbol(kFreeWild, static_cast<uint16_t>(cell / tap_->c),
                         static_cast<uint16_t>(cell % tap_->c), 1);
      }
    }
    std::weak_ptr<TapGame> weak = tap_;
    if (game->Spin(
            [this, weak] {
              if (weak.lock() == tap_ && tap_) NextTurkeyFreeSpin();
            },
            false, true, false)) {
      // Announced as the spin button announces its spins: whoever books spins sees this one too.
      SlotEvent::Trigger("spin", UniValue(++tap_->spins));
      return;
    }
    core::Log::Error("ThemeThanksGiving: a free spin did not start; the free games end here");
  }
  CollectTurkeyFreeGame();
}

// Reached only from NextTurkeyFreeSpin, which has already checked that the game exists.
void ThemeThanksGiving::CollectTurkeyFreeGame() {
  SlotGame* game = Game();
  std::shared_ptr<SpinPipeline> current = SpinPipeline::Current();
  OfferPopup(false);
  std::weak_ptr<TapGame> weak = tap_;
  game->PopupCollectFreeGame(
      current ? current->totalSpinTime : 0,
      [this, weak] {
        BotChoices::Inst().WithdrawPrefix("window:FreeGame/");
        // Restored before the check on `tap_`, so the main game gets its own wild and loses the
        // stickies even if another tap game has taken over.
        if (SlotGame* g = Game()) g->_WILD = kMainWild;
        SlotStickyFeature::Inst().ClearSymbols();
        if (weak.lock() != tap_ || !tap_) return;
        SkeletonLoaderExtend::SafelyPlayLoop(TurkeyLoader(tap_->turkey), "thanks_turkey");
      },
      kPopup, false);
}
