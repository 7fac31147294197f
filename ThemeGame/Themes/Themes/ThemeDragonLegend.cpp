/*
 * Runs a slot theme's prize wheel and free games as chains of callbacks on top of the spin
 * pipeline. Listen hooks both features into the main pipeline; control then passes through
 * handlers pushed on SlotGame, taps, animations and timers until a collect popup returns the
 * screen to page 0. The wheel reads its remaining spins and winnings from SpinPipeline::Current(),
 * while the free games fix their draw first and let two strips reveal it. Callbacks that touch the
 * theme hold the life_ token weakly, so OnGameExit cuts them off by dropping it.
 */
#include "ThemeGame/Themes/Themes/ThemeDragonLegend.h"

// Index: [SECTION] rules · [SECTION] helpers · [SECTION] hooks ·
// [SECTION] bonus wheel · [SECTION] free games

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "SlotCore/SlotCore/Wheel.h"
#include "ThemeGame/GameUI/GameUIKit.h"
#include "ThemeGame/SlotEffect/SlotEffect.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SlotWin_.h"
#include "ThemeGame/SlotGame/SpinPipeline.h"
#include "ThemeGame/SlotGame/Target/SlotJackpot.h"
#include "ThemeGame/SlotReel/SlotSimpleReel.h"
#include "ThemeGame/Themes/Themes/ExtraReelSetSpins.h"
#include "ThemeGame/Themes/Themes/FeatureTaps.h"
#include "ThemeGame/Themes/Themes/ThemeKit.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Transition.h"

namespace {

// kBonus and kFree name the two features in FeatureStats; kFree also goes to ExtraReelSetSpins as
// setup.feature, so both sides report under one name.
constexpr const char* kBonus = "dragonlegend bonus wheel";
constexpr const char* kFree = "dragonlegend free games";
// AfterProduceWinResult tops a forced grid up to this many bonus symbols, so it must not fall
// below the count that starts the wheel.
constexpr int kBonusToStart = 6;

using View = std::shared_ptr<ui::Component>;

View Comp(const View& in, std::string_view name) {
  return gameui::Opt<ui::Component>(in, name);
}

void SetText(const View& in, std::string_view name, const std::string& text) {
  if (auto t = gameui::Opt<ui::TextField>(in, name)) t->SetText(text);
}

using themekit::Show;

// Pages are set on the view's first controller; the count check keeps ControllerAt(0) in range,
// and a view without controllers stays as it is.
void SetPage(const View& in, std::string_view page) {
  if (ui::Alive(in) && in->numControllers() > 0) in->ControllerAt(0)->SetSelectedPage(page);
}

void SetIndex(const View& in, int index) {
  if (ui::Alive(in) && in->numControllers() > 0) in->ControllerAt(0)->SetSelectedIndex(index);
}

// The count goes straight to Play. The wheel passes -1 for its "spin" hint, which WheelSpin later
// ends through StopTransition.
void PlayTransition(const View& in, std::string_view name, int times) {
  if (auto t = ui::Alive(in) ? in->FindTransition(name) : nullptr) t->Play({}, times);
}

void StopTransition(const View& in, std::string_view name) {
  if (auto t = ui::Alive(in) ? in->FindTransition(name) : nullptr) t->Stop(true, false);
}

std::string Dollars(const num::BigInt& coins) {
  std::string text(1, '$');
  text += SlotTools::FormatGoldUnit(coins, 0, 11);
  return text;
}

}  // namespace

// [SECTION] rules

ThemeDragonLegend::Prize ThemeDragonLegend::SectorPrize(int sector) {
  // A sector without a case of its own, kMoreSpinSector (6) among them, yields times 0 and no
  // jackpot, which PrizeAmount turns into 0. The jackpot names are views of string literals, so
  // they outlive the returned Prize.
  switch (sector) {
    case 0:
      return {0, "mini"};
    case 1:
      return {10, {}};
    case 2:
      return {0, "minor"};
    case 3:
      return {5, {}};
    case 4:
      return {0, "grand"};
    case 5:
      return {15, {}};
    case 7:
      return {7, {}};
    default:
      return {};
  }
}

// An empty jackpot name selects the multiplier path: with a history bet of 2000, sector 5 gives
// 2000 * 15 = 30000. A named jackpot is read at the moment of the call, so WheelStopped calls this
// once and uses that one amount for the roll, the payment and the statistics.
uint64_t ThemeDragonLegend::PrizeAmount(int sector) {
  const Prize prize = SectorPrize(sector);
  if (prize.jackpot.empty()) return SlotTools::HistoryBet() * static_cast<uint64_t>(prize.times);
  SlotGame* game = SlotGame::Inst();
  std::shared_ptr<SlotJackpot> jackpot = game ? game->GetJackpot(std::string(prize.jackpot)) : nullptr;
  if (!jackpot) {
    core::Log::Errorf("ThemeDragonLegend: the data has no jackpot \"{}\"; its sector pays 0", prize.jackpot);
    return 0;
  }
  return jackpot->Coins();
}

std::vector<int> ThemeDragonLegend::stickReels(int code) {
  return ExtraReelSetSpins::ColumnsOfCode(code);
}

// [SECTION] helpers

SlotGameTheme<>::Action ThemeDragonLegend::Guard(Action a) const {
  // The wrapper holds life_ weakly and runs the action only while the token exists. Once
  // OnGameExit resets life_, or the theme is destroyed, the action is dropped silently, so its
  // captured this is not touched. Whatever the action would have continued stops there too; Listen
  // handles that case itself.
  std::weak_ptr<int> life = life_;
  return [life, a = std::move(a)] {
    if (life.lock() && a) a();
  };
}

SlotGameTheme<>::View ThemeDragonLegend::Panel(std::string_view name) const {
  return Comp(gameView_, name);
}

// [SECTION] hooks

ThemeDragonLegend::ThemeDragonLegend() : life_(std::make_shared<int>(0)) {}

ThemeDragonLegend::~ThemeDragonLegend() {
  // Covers a theme destroyed without OnGameExit; after an exit the pointer is already null.
  if (freeReels_) freeReels_->Dispose();
}

void ThemeDragonLegend::OnGameLoad() {
  SlotGameTheme<>::OnGameLoad();
  // The new token has to exist before Listen captures it. Replacing an old one also kills
  // callbacks left from an earlier load.
  life_ = std::make_shared<int>(0);
  // Without a screen nothing builds it: the features listen from the load on.
  Listen();
}

void ThemeDragonLegend::OnGameExit() {
  // The token goes first, so that nothing released or withdrawn below can call back into a
  // half-dismantled theme.
  life_.reset();
  if (freeReels_) freeReels_->Dispose();
  freeReels_.reset();
  wheel_.reset();
  reelStrip_.reset();
  wildStrip_.reset();
  FeatureTaps::WithdrawPopup("FreeGame");
  FeatureTaps::WithdrawPopup("popup_featuregame");
  BotChoices::Inst().WithdrawPrefix("root/" + gameId + "/");
  gameView_.reset();
  SlotGameTheme<>::OnGameExit();
}

// Runs from both OnGameLoad and InitSlotGame; the listeners are plain assignments, so the second
// call replaces the first instead of doubling it. When the token is gone, a listener passes
// control to the next spin-end handler, because otherwise the spin would wait for a feature that
// no longer starts.
void ThemeDragonLegend::Listen() {
  std::shared_ptr<SpinPipeline> main = SpinPipeline::Main();
  if (!main) return;
  std::weak_ptr<int> life = life_;
  main->onFreeGameListener = [this, life](int count, uint64_t) {
    if (life.lock()) {
      FreeGameDraw(count);
    } else if (SlotGame* g = SlotGame::Inst()) {
      g->HandNextSpinEndHandler();
    }
  };
  main->onBonusGameListener = [this, life] {
    if (life.lock()) {
      BonusGame();
    } else if (SlotGame* g = SlotGame::Inst()) {
      g->HandNextSpinEndHandler();
    }
  };
}

void ThemeDragonLegend::InitSlotGame(View gameView, View effectRoot) {
  (void)effectRoot;
  gameView_ = std::move(gameView);
  SlotGame* game = SlotGame::Inst();
  // AfterProduceWinResult compares cells with game->_BONUS, not with kBonusSymbol, so the two are
  // tied together here.
  if (game) game->_BONUS = kBonusSymbol;
  SlotEffect::Inst().SetSkeletonScale(ui::Vec2{1.69f, 1.5f});
  Show(gameui::Opt<ui::Object>(gameView_, "gc"), false);
  SlotAudio::Inst().PlaySound("switch");
  Listen();
  // The engine's bonus announcement passes at once.
  SlotUIMaster::Inst().BindUI(SlotUIMSG::BONUS_GAME_ANIMATION, [](const std::any&, SlotNextAction next) {
    if (next) next();
  });
}

void ThemeDragonLegend::AfterProduceWinResult(Grid& grid) {
  SlotGameTheme<>::AfterProduceWinResult(grid);
  if (!forceBonus_) return;
  // Cleared before the game lookup, so one request affects one result even if no game is found.
  forceBonus_ = false;
  SlotGame* game = SlotGame::Inst();
  if (!game) return;
  // The forced spin lands the bonus symbols a natural one would: the rest plays as it comes.
  std::vector<size_t> open;
  int have = 0;
  for (size_t i = 0; i < grid.size(); ++i) {
    const int32_t s = grid[i];
    if (s == game->_BONUS) {
      ++have;
    } else if (s != game->_WILD && s != game->_SCATTER && s != game->_JACKPOT) {
      open.push_back(i);
    }
  }
  // A grid that already has 2 bonus symbols receives 4 more. If the replaceable cells run out
  // first, the loop ends with fewer than six; wild, scatter and jackpot cells are not overwritten.
  while (have < kBonusToStart && !open.empty()) {
    const size_t at = static_cast<size_t>(SlotRandom::GetSlotRandom(static_cast<int>(open.size())));
    grid[open[at]] = static_cast<uint16_t>(game->_BONUS);
    // Erasing the chosen cell prevents a second pick of it, which would raise the count without
    // adding a symbol.
    open.erase(open.begin() + static_cast<std::ptrdiff_t>(at));
    ++have;
  }
}

// This only arms the flag; the next AfterProduceWinResult uses it. Kinds other than "bonus" are
// refused with false, and the type is ignored.
bool ThemeDragonLegend::ForceFeature(std::string_view kind, std::string_view type) {
  (void)type;
  if (kind != "bonus") return false;
  forceBonus_ = true;
  return true;
}

// [SECTION] bonus wheel

void ThemeDragonLegend::BonusGame() {
  SlotGame* game = SlotGame::Inst();
  if (!game) return;
  FeatureStats::Inst().Trigger(kBonus);
  View panel = Panel("wheel");
  View inner = Comp(panel, "wheel");
  if (inner) inner->SetRotation(0);
  // The Wheel is built even when the inner view is missing: WheelSpin then draws from its weights
  // without turning anything.
  wheel_ = std::make_unique<Wheel>(inner);
  // The eight weights add up to the total passed here: 13 + 3000 + 980 + 2000 + 2 + 2500 + 5 +
  // 1500 = 10000. Changing one in kWheel means keeping this sum or changing the total.
  wheel_->SetWeights(std::vector<int32_t>(kWheel.begin(), kWheel.end()), 10000, 8, 2, 1);
  SetText(panel, "spins_left", std::to_string(kWheelSpins));
  SetPage(panel, "coin");
  SetText(panel, "max", "$0");
  PlayTransition(panel, "show", 1);
  const uint64_t hb = SlotTools::HistoryBet();
  // These multiples repeat the ones in SectorPrize. If only one place changes, the wheel shows a
  // prize different from the one it pays.
  for (auto [name, times] : {std::pair{"n4", 10}, {"n2", 5}, {"n8", 15}, {"n6", 7}})
    SetText(inner, name, SlotTools::FormatGoldUnit(num::BigInt(hb * static_cast<uint64_t>(times)), 2));
  // Handlers run last pushed first, so the hand-over on the next line reaches WheelStart before
  // anything pushed earlier.
  game->PushSpinEndHandler(Guard([this] { WheelStart(); }));
  game->HandNextSpinEndHandler();
}

void ThemeDragonLegend::WheelStart() {
  // Has to come before the first OfferSpin, since the later steps take spinTime and totalWin from
  // SpinPipeline::Current().
  SpinPipeline::Create(kWheelSpins, 0, true);
  View panel = Panel("wheel");
  Show(gameui::Opt<ui::Object>(panel, "reward_light"), false);
  // A game left in the middle of a turn leaves this flag set, and WheelSpin would then refuse
  // every tap.
  wheelBusy_ = false;
  if (auto spin = gameui::Opt<ui::Button>(panel, "spin")) {
    spin->SetTouchable(true);
    spin->clickAction = [this, life = std::weak_ptr<int>(life_)](const ui::TouchEvent&) {
      if (life.lock()) WheelSpin();
    };
  }
  auto gc = gameui::Opt<ui::SkeletonLoader>(gameView_, "gc");
  auto dragon = gameui::Opt<ui::Object>(gameView_, "dragon");
  Show(dragon, false);
  Show(gc, true);
  // Weak: the loader keeps its completion.
  std::weak_ptr<ui::SkeletonLoader> weakGc = gc;
  std::weak_ptr<ui::Object> weakDragon = dragon;
  themekit::PlayOnce(gc, "show", Guard([this, weakGc, weakDragon] {
                       SetPage(gameView_, "feature_1");
                       Show(weakGc.lock(), false);
                       Show(weakDragon.lock(), true);
                       OfferSpin();
                     }));
}

// Reached after the intro, after an extra spin and after each prize with spins left. With no
// context or no spins it does nothing, so ending the feature is left to AfterPrize.
void ThemeDragonLegend::OfferSpin() {
  std::shared_ptr<SpinPipeline> context = SpinPipeline::Current();
  if (!context || context->spinTime == 0) return;
  auto spin = gameui::Opt<ui::Button>(Panel("wheel"), "spin");
  if (!spin) {
    // Nothing to tap: the wheel spins on by itself.
    SlotTools::LaterCall(0.0f, Guard([this] { WheelSpin(); }));
    return;
  }
  FeatureTaps::Offer(spin);
}

void ThemeDragonLegend::WheelSpin() {
  std::shared_ptr<SpinPipeline> context = SpinPipeline::Current();
  // A tap and a timer can both lead here; wheelBusy_ lets one turn through until the more-spin
  // animation or AfterPrize clears it.
  if (wheelBusy_ || !context || context->spinTime == 0) return;
  wheelBusy_ = true;
  View panel = Panel("wheel");
  if (auto spin = gameui::Opt<ui::Button>(panel, "spin")) {
    spin->SetTouchable(false);
    FeatureTaps::Withdraw(spin);
  }
  StopTransition(panel, "spin");
  // The spin is used up before the result is known, so the label goes from 3 to 2 as the wheel
  // starts turning.
  --context->spinTime;
  SetText(panel, "spins_left", std::to_string(context->spinTime));
  auto stopped = [this, life = std::weak_ptr<int>(life_)](uint16_t sector) {
    if (life.lock()) WheelStopped(sector);
  };
  if (wheel_ && ui::Alive(wheel_->wheel())) {
    wheel_->Start(true, stopped, 0, 7.8f, true, true);
    return;
  }
  // No wheel on screen: its draw, unseen.
  const int32_t sector = wheel_ ? SlotTools::RandomSelect(wheel_->weights, wheel_->totalWeights, 2, 1)
                                : SlotTools::RandomSelect(kWheel, 10000, 2, 1);
  // The unseen draw reports through the same callback as the turning wheel, so both are paid by
  // WheelStopped.
  SlotTools::LaterCall(0.0f, [stopped, sector] { stopped(static_cast<uint16_t>(sector)); });
}

void ThemeDragonLegend::WheelStopped(int sector) {
  core::Log::Infof("ssss luckNum is {}", sector);
  std::shared_ptr<SpinPipeline> context = SpinPipeline::Current();
  View panel = Panel("wheel");
  FeatureStats& stats = FeatureStats::Inst();
  stats.Histogram(kBonus, "sectors", sector);
  auto light = gameui::Opt<ui::SkeletonLoader>(panel, "reward_light");
  // The extra spin pays nothing and leaves early. The button and wheelBusy_ are released when the
  // arrow animation ends, not here, so no new turn can start under it.
  if (sector == kMoreSpinSector) {
    if (context) context->OnWinSpinTime(1);
    SetText(panel, "spins_left", std::to_string(context ? context->spinTime : 0));
    Show(light, true);
    std::weak_ptr<ui::SkeletonLoader> weakLight = light;
    themekit::PlayOnce(light, "arrow", Guard([this, weakLight] {
                         Show(weakLight.lock(), false);
                         View p = Panel("wheel");
                         if (auto spin = gameui::Opt<ui::Button>(p, "spin")) spin->SetTouchable(true);
                         PlayTransition(p, "spin", -1);
                         wheelBusy_ = false;
                         OfferSpin();
                       }));
    return;
  }
  const uint64_t amount = PrizeAmount(sector);
  const uint64_t hb = SlotTools::HistoryBet();
  if (hb > 0) stats.Histogram(kBonus, "prize in history bets", static_cast<int64_t>(amount / hb));
  // Read before context->OnWin below, so the number rolls from the old total: with 5000 already
  // won and a prize of 3000 it runs from 5000 to 8000.
  const uint64_t from = context ? context->totalWin() : 0;
  // Runs once per prize: at the end of the roll, half a second later for a jackpot, or directly at
  // the bottom when the amount is 0 and no roll exists.
  auto after = Guard([this, sector] { AfterPrize(sector); });
  if (amount > 0) {
    themekit::PlayOnce(gameui::Opt<ui::SkeletonLoader>(panel, "top_bg"), "wheel_title");
    auto max = gameui::Opt<ui::TextField>(panel, "max");
    const bool jackpot = !SectorPrize(sector).jackpot.empty();
    SlotTools::CreateFlipNumberAction(
        1, 60, num::BigInt(from), num::BigInt(from + amount),
        [max](const num::BigInt& v) {
          if (ui::Alive(max)) max->SetText(Dollars(v));
        },
        [after, jackpot] {
          if (jackpot) {
            SlotTools::LaterCall(0.5f, after);
          } else {
            after();
          }
        });
  }
  // Paid in this call and not when the roll ends, so leaving the game during the animation loses
  // the follow-up but not the coins.
  if (SlotPlayer* player = SlotPlayer::Inst()) player->UpdateGold(num::BigInt(amount), true);
  if (context) context->OnWin(amount, true);
  stats.Book(kBonus, SectorPrize(sector).jackpot.empty() ? "coins" : "jackpot", num::BigInt(amount));
  Show(light, true);
  themekit::PlayOnce(light, "arrow", [weakLight = std::weak_ptr<ui::SkeletonLoader>(light)] {
    Show(weakLight.lock(), false);
  });
  // Nothing to roll: it goes on as a roll's end would.
  if (amount == 0) after();
}

// Releases the wheel, then either offers the next spin or ends the feature. The button becomes
// touchable even after the last spin, but WheelSpin ignores taps when spinTime is 0.
void ThemeDragonLegend::AfterPrize(int sector) {
  (void)sector;
  View panel = Panel("wheel");
  if (auto spin = gameui::Opt<ui::Button>(panel, "spin")) spin->SetTouchable(true);
  PlayTransition(panel, "spin", -1);
  wheelBusy_ = false;
  std::shared_ptr<SpinPipeline> context = SpinPipeline::Current();
  if (context && context->spinTime > 0) {
    OfferSpin();
    return;
  }
  WheelEnd();
}

void ThemeDragonLegend::WheelEnd() {
  SlotGame* game = SlotGame::Inst();
  if (!game) return;
  if (std::shared_ptr<SpinPipeline> context = SpinPipeline::Current())
    FeatureStats::Inst().Histogram(
        kBonus, "game in history bets",
        static_cast<int64_t>(context->totalWin() / std::max<uint64_t>(SlotTools::HistoryBet(), 1)));
  const std::string popup = "popup_featuregame";
  // The wheel stays alive behind the popup and is dropped on collect, together with the return to
  // page 0.
  game->PopupCollectFreeGame(5, Guard([this, popup] {
                               FeatureTaps::WithdrawPopup(popup);
                               SetIndex(gameView_, 0);
                               wheel_.reset();
                             }),
                             popup, true);
  FeatureTaps::OfferCollect(popup);
}

// [SECTION] free games

void ThemeDragonLegend::FreeGameDraw(int count) {
  SlotGame* game = SlotGame::Inst();
  if (!game) return;
  FeatureStats& stats = FeatureStats::Inst();
  stats.Trigger(kFree);
  freeCount_ = count;
  // Every result is fixed before anything rolls; the strips only show them.
  auto decoy = [] { return SlotRandom::GetSlotRandom(1, 4); };
  // The element at index 2 is the result; the others are decoys shown around it. kReelSets lists
  // its pairs twice, so two sets have 43 + 43 = 86 chances in 100, three have 10 and four have 4.
  rresult_ = {decoy(), decoy(), ExtraReelSetSpins::DrawPair(kReelSets, 100), decoy(), decoy()};
  wresult_.clear();
  for (int i = 0; i < 5; ++i)
    wresult_.push_back(ExtraReelSetSpins::DrawPair(wildws, 100));
  // The centre stops become the draw here. Later random calls in the strip callbacks only change
  // what passes by.
  reelCount_ = rresult_[2];
  wildCount_ = wresult_[2];
  stats.Histogram(kFree, "reel sets", reelCount_);
  stats.Histogram(kFree, "wild codes", wildCount_);
  SetPage(gameView_, "freegame");
  View panel = Panel("wildreel");
  SetText(panel, "free_count", std::to_string(count));
  View strips = Comp(panel, "wheel");
  reelStrip_.reset();
  wildStrip_.reset();
  if (View strip = Comp(strips, "wildreel_reel")) {
    // The callback gets its own copy of the stops, so it does not depend on the member vector.
    std::vector<int32_t> stops = rresult_;
    reelStrip_ = std::make_unique<SlotSimpleReel>(
        strip, 5, false, [stops](const ui::Ptr<ui::Component>& node, uint16_t i, bool end) {
          // While the strip rolls, a cell shows a randomly picked stop; at the end cell i shows
          // stops[i], which puts the result at cell 2.
          const size_t at =
              end && i < stops.size() ? i : static_cast<size_t>(SlotRandom::GetSlotRandom(1, 4));
          if (auto t = gameui::Opt<ui::TextField>(node, "reel_num")) t->SetText(std::to_string(stops[at]));
        });
  }
  if (View strip = Comp(strips, "wildreel_wild")) {
    std::vector<int32_t> stops = wresult_;
    wildStrip_ = std::make_unique<SlotSimpleReel>(
        strip, 5, false, [stops](const ui::Ptr<ui::Component>& node, uint16_t i, bool end) {
          const int code = end && i < stops.size() ? stops[i] : ExtraReelSetSpins::DrawPair(wildws, 100);
          // The markers from the previous code are hidden first. Columns are 0-based and markers
          // 1-based: code 24 gives columns 1 and 3 and shows n2 and n4.
          for (int k = 1; k <= 5; ++k)
            Show(gameui::Opt<ui::Object>(node, fmt::format("n{}", k)), false);
          for (int c : stickReels(code))
            Show(gameui::Opt<ui::Object>(node, fmt::format("n{}", c + 1)), true);
        });
  }
  // Last pushed runs first: the strips, then the start.
  game->PushSpinEndHandler(Guard([this] { FreeGameStart(); }));
  game->PushSpinEndHandler(Guard([this] { StripStart(); }));
  Show(gameui::Opt<ui::Object>(panel, "reward_light"), true);
  game->HandNextSpinEndHandler();
}

// Re-arms the single spin of this feature, then waits for a tap, or spins directly when there is
// no button.
void ThemeDragonLegend::StripStart() {
  stripSpun_ = false;
  auto spin = gameui::Opt<ui::Button>(Panel("wildreel"), "spin");
  if (!spin) {
    StripSpin();
    return;
  }
  spin->SetVisible(true);
  spin->clickAction = [this, life = std::weak_ptr<int>(life_)](const ui::TouchEvent&) {
    if (life.lock()) StripSpin();
  };
  FeatureTaps::Offer(spin);
}

void ThemeDragonLegend::StripSpin() {
  if (stripSpun_) return;
  stripSpun_ = true;
  if (auto spin = gameui::Opt<ui::Button>(Panel("wildreel"), "spin")) {
    FeatureTaps::Withdraw(spin);
    spin->SetVisible(false);
  }
  SlotAudio::Inst().PlaySoundLong("wheel");
  // The reel strip gets no callback; the flow continues from the wild strip, which is started with
  // the longer time, or from a timer when that strip is missing.
  if (reelStrip_) reelStrip_->Start(nullptr, 5.8f);
  auto stopped = Guard([this] { StripStopped(); });
  if (wildStrip_) {
    wildStrip_->Start(stopped, 7.8f);
  } else {
    SlotTools::LaterCall(0.0f, stopped);
  }
}

void ThemeDragonLegend::StripStopped() {
  SlotAudio::Inst().PlaySound("wheel_get");
  // The completion holds nothing of the theme and hands over without the life token. The next
  // handler is the FreeGameStart pushed in FreeGameDraw, which is guarded itself.
  themekit::PlayOnce(gameui::Opt<ui::SkeletonLoader>(Panel("wildreel"), "reward_light"), "kuang", [] {
    if (SlotGame* g = SlotGame::Inst()) g->HandNextSpinEndHandler();
  });
}

void ThemeDragonLegend::FreeGameStart() {
  SlotGame* game = SlotGame::Inst();
  if (!game) return;
  // Code 24 is shown as 2 wild reels and code 5 as 1. Both numbers are copied into the popup's
  // fill callback.
  const int shown = WildReelsShown(wildCount_);
  const int sets = reelCount_;
  game->PopupWinFreeGame(
      freeCount_, kFreeAdSpins, Guard([this] {
        FeatureTaps::WithdrawPopup("FreeGame");
        FreeSpinsStart();
      }),
      [shown, sets](std::shared_ptr<ui::Component> content) {
        SetText(content, "wildreels", std::to_string(shown));
        SetText(content, "reelarrays", std::to_string(sets));
      },
      "FreeGame", true);
  FeatureTaps::OfferStart("FreeGame", true);
}

void ThemeDragonLegend::FreeSpinsStart() {
  static constexpr const char* kPages[] = {"default", "2reels", "3reels", "4reels"};
  SlotGame* game = SlotGame::Inst();
  // A count outside 1 to 4 falls back to 2, which keeps kPages[sets - 1] in range; 3 selects
  // "3reels" and the roots reel1 to reel3.
  const int sets = reelCount_ >= 1 && reelCount_ <= 4 ? reelCount_ : 2;
  SetPage(gameView_, kPages[sets - 1]);
  // Reel sets of an earlier free game are disposed before freeReels_ is overwritten below.
  if (freeReels_) freeReels_->Dispose();
  ExtraReelSetSpins::Setup setup;
  for (int i = 1; i <= sets; ++i)
    setup.roots.push_back(Comp(gameView_, fmt::format("reel{}", i)));
  setup.wildColumns = stickReels(wildCount_);
  setup.skeletonScale = 1.5f;
  // Without a screen there is no win display to pause after.
  setup.pauseAfterWin = FeatureTaps::OnScreen() ? 2.5f : 0.0f;
  setup.feature = kFree;
  setup.kind = "reel sets";
  setup.winEvents = true;
  setup.onEnd = Guard([this] { FreeSpinsEnd(); });
  if (game && game->_slotWin) game->_slotWin->_isFreeSpin = true;
  freeReels_ = ExtraReelSetSpins::Create(std::move(setup));
  freeReels_->Start(SpinPipeline::Current());
}

void ThemeDragonLegend::FreeSpinsEnd() {
  SlotGame* game = SlotGame::Inst();
  if (!game) return;
  std::shared_ptr<SpinPipeline> context = SpinPipeline::Current();
  const int total = context ? context->totalSpinTime : 0;
  // The reel sets stay up behind the popup; collecting disposes them, drops both strips and
  // returns to page 0. The popup name is the one the start window used, whose offer was withdrawn
  // when the spins began.
  game->PopupCollectFreeGame(total, Guard([this] {
                               FeatureTaps::WithdrawPopup("FreeGame");
                               if (freeReels_) freeReels_->Dispose();
                               freeReels_.reset();
                               reelStrip_.reset();
                               wildStrip_.reset();
                               SetIndex(gameView_, 0);
                             }),
                             "FreeGame", false);
  FeatureTaps::OfferCollect("FreeGame");
}
