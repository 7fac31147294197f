/*
 * Runs a theme whose base spins place quick-fire symbols and whose free games are set up by a
 * wheel of two strips. A free-game win reaches Award, which fixes the results before anything
 * moves; control then goes through Wheel, WheelSpin, WheelStopped and FreePopup to FreeSpinsStart,
 * and FreeSpinsEnd clears up on collect. Base and free spins pay quick fire through the same
 * PayBaseQuickFire, told apart by freeSpinPay_. Delayed steps are tied to the life_ token, which
 * is renewed at each load and dropped at exit.
 */
#include "ThemeGame/Themes/Themes/QuickFireWheelTheme.h"

// Index: [SECTION] helpers · [SECTION] hooks · [SECTION] base quick fire ·
// [SECTION] wheel · [SECTION] free spins

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/GameUI/GameUIKit.h"
#include "ThemeGame/GameUI/SlotGameUI.h"
#include "ThemeGame/SlotBingoFeature/SlotQuickFireController.h"
#include "ThemeGame/SlotEffect/SlotEffect.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SlotWin_.h"
#include "ThemeGame/SlotGame/SpinPipeline.h"
#include "ThemeGame/SlotReel/Reel.h"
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

using View = std::shared_ptr<ui::Component>;
using themekit::Show;

View Comp(const View& in, std::string_view name) {
  return gameui::Opt<ui::Component>(in, name);
}

void SetText(const View& in, std::string_view name, const std::string& text) {
  gameui::SetText(gameui::Opt<ui::TextField>(in, name), text);
}

void SetPage(const View& in, std::string_view page) {
  if (ui::Alive(in) && in->numControllers() > 0) in->ControllerAt(0)->SetSelectedPage(page);
}

ui::Ptr<ui::SkeletonLoader> Skeleton(const View& in, std::string_view name) {
  return gameui::Opt<ui::SkeletonLoader>(in, name);
}

// The loader's animation set on its first frame and held there.
void HoldFirstFrame(const ui::Ptr<ui::SkeletonLoader>& loader, const std::string& anim, bool visible) {
  // When the animation doesn't exist the loader is still shown or hidden as asked, only its pose
  // is left alone.
  if (!ui::Alive(loader)) return;
  loader->SetVisible(visible);
  if (SkeletonLoaderExtend::AnimationExist(loader, anim))
    SkeletonLoaderExtend::SetFirstFrame(loader->statePtr(), anim);
}

float Pause(float seconds) {
  // Waits shrink to zero without a screen, so a run nobody watches isn't held up by presentation.
  return FeatureTaps::OnScreen() ? seconds : 0.0f;
}

}  // namespace

// [SECTION] helpers

QuickFireWheelTheme::QuickFireWheelTheme(Look look)
    : look_(std::move(look)), life_(std::make_shared<int>(0)) {}

QuickFireWheelTheme::~QuickFireWheelTheme() {
  // Disposed by hand here as well as in OnGameExit, for a theme destroyed while its free spins
  // still exist.
  if (freeReels_) freeReels_->Dispose();
}

SlotGameTheme<>::Action QuickFireWheelTheme::Guard(Action a) const {
  // The wrapper holds the token weakly and turns into a no-op once the token is gone; an empty
  // action is harmless too. The captured this must only be used behind such a test, as the theme
  // may have left.
  std::weak_ptr<int> life = life_;
  return [life, a = std::move(a)] {
    if (life.lock() && a) a();
  };
}

SlotGameTheme<>::View QuickFireWheelTheme::Panel(std::string_view name) const {
  return Comp(gameView_, name);
}

std::vector<int> QuickFireWheelTheme::WildColumns(int key) {
  return ExtraReelSetSpins::ColumnsOfCode(key);
}

std::vector<int32_t> QuickFireWheelTheme::DrawReelStrip() {
  auto decoy = [] { return SlotRandom::GetSlotRandom(1, 4); };
  std::vector<int32_t> strip;
  strip.push_back(decoy());
  strip.push_back(decoy());
  // Only this middle cell, index 2, comes from the kReelSets table; the four around it are plain
  // picks. Award reads the cell named by look_.decidingCell, so that setting settles which draw
  // counts.
  strip.push_back(ExtraReelSetSpins::DrawPair(kReelSets, 100));
  strip.push_back(decoy());
  strip.push_back(decoy());
  return strip;
}

std::vector<int32_t> QuickFireWheelTheme::DrawWildStrip() {
  // Every cell is drawn from the same table, so whichever one the look names as deciding is a real
  // draw.
  std::vector<int32_t> strip;
  for (int i = 0; i < 5; ++i)
    strip.push_back(ExtraReelSetSpins::DrawPair(kWildLayouts, 100));
  return strip;
}

QuickFirePays::Popup QuickFireWheelTheme::PopupLook() const {
  QuickFirePays::Popup p;
  p.package = look_.popupPackage;
  p.comp = "popup_featuregame";
  p.countPage = true;
  p.coinText = "free_win_gold";
  p.sound = look_.popupSound;
  // The name depends on freeSpinPay_ at the moment of the call, which keeps free-spin pays apart
  // from base pays in the figures.
  p.feature = look_.feature + (freeSpinPay_ ? " free-spin quick fire" : " quick fire");
  return p;
}

// [SECTION] hooks

void QuickFireWheelTheme::OnGameLoad() {
  SlotGameTheme<>::OnGameLoad();
  core::Log::Info("LoadGame");
  // A new token also ends callbacks left from an earlier load, since they watch the old one.
  life_ = std::make_shared<int>(0);
  QuickFirePays::Register(*this, look_.quickSymbol);
  // Without a screen nothing calls InitSlotGame: the free game listens from the load on.
  Listen();
}

void QuickFireWheelTheme::OnGameExit() {
  // Dropped first, so that callbacks set off by the teardown below already find the theme gone.
  life_.reset();
  if (freeReels_) freeReels_->Dispose();
  freeReels_.reset();
  reelStrip_.reset();
  wildStrip_.reset();
  FeatureTaps::WithdrawPopup("FreeGame");
  FeatureTaps::WithdrawPopup("popup_featuregame");
  BotChoices::Inst().WithdrawPrefix("root/" + gameId + "/");
  gameView_.reset();
  SlotGameTheme<>::OnGameExit();
}

void QuickFireWheelTheme::Listen() {
  std::shared_ptr<SpinPipeline> main = SpinPipeline::Main();
  if (!main) return;
  std::weak_ptr<int> life = life_;
  // Assigning replaces the earlier listener, so calling Listen at load and again in InitSlotGame
  // still gives one Award per win.
  main->onFreeGameListener = [this, life](int count, uint64_t) {
    if (life.lock()) {
      Award(count);
    } else if (SlotGame* g = SlotGame::Inst()) {
      // The theme has left but the listener is still attached: the spin's chain is handed on, or
      // it would stop here.
      g->HandNextSpinEndHandler();
    }
  };
}

void QuickFireWheelTheme::InitSlotGame(View gameView, View effectRoot) {
  (void)effectRoot;
  // Stored first, because the labels and the handlers bound below read gameView_.
  gameView_ = std::move(gameView);
  QuickFirePays::FillPayLabels(gameView_);
  BindQuickFire();
  Listen();
  // LandingPop multiplies its pop by this scale, so the landing symbols follow the look's setting
  // too.
  SlotEffect::Inst().SetSkeletonScale(look_.effectScale);
}

void QuickFireWheelTheme::OnLoadDone() {
  SlotGameTheme<>::OnLoadDone();
  // The game screen's windows answer the quick-fire win at once when they
  // are bound after the theme: the theme takes it back once all is loaded.
  if (gameView_) BindQuickFire();
}

void QuickFireWheelTheme::BindQuickFire() {
  SlotUIMaster& ui = SlotUIMaster::Inst();
  std::weak_ptr<int> life = life_;
  // The bet bar sends it after every bet change and spin stop; it waits on nothing.
  ui.BindUI(SlotUIMSG::UPDATE_QUICKFIRE, [this, life](const std::any&, SlotNextAction) {
    if (life.lock()) QuickFirePays::FillPayLabels(gameView_);
  });
  ui.BindUI(SlotUIMSG::WIN_QUICKFIRE, [this, life](const std::any&, SlotNextAction next) {
    if (!life.lock()) {
      // A sender waits on next, so it must run even when the theme has left.
      if (next) next();
      return;
    }
    // Pays the controller's count; the grid isn't counted again on this path.
    PayBaseQuickFire(SlotQuickFireController::Inst().GetQfCount(), std::move(next));
  });
}

void QuickFireWheelTheme::BindFreeGame(View gameView) {
  // A view holding a "MainWheel" child is bound by the newer binder and doesn't reach the base's.
  if (gameView && gameView->FindChild("MainWheel")) {
    SlotGameUI::Inst().BindFreeGameNew(gameView);
    return;
  }
  SlotGameTheme<>::BindFreeGame(std::move(gameView));
}

bool QuickFireWheelTheme::ForceFeature(std::string_view kind, std::string_view type) {
  (void)type;
  if (kind != "quickfire") return false;
  SlotQuickFireController::Inst().ForceFeature();
  return true;
}

// [SECTION] base quick fire

void QuickFireWheelTheme::OnBeforeSpin() {
  SlotGameTheme<>::OnBeforeSpin();
  core::Log::Info("spin_royalganesh");
  isSpin_ = true;
  const int n = QuickFirePays::DrawAndPlace(15);
  // Repeats the minimum that DrawAndPlace applies: a draw of 0 still puts one symbol down, so 0
  // becomes 1 and 6 stays 6. PlayAniBeforeQuickFire builds the frame's name from this number.
  realQuickAll_ = std::max(n, 1);
  headlessPending_ = true;
}

task::Task<bool> QuickFireWheelTheme::PreReelDoneHandler() {
  // Nothing here waits: the chain goes on in place.
  SlotGame* game = SlotGame::Inst();
  if (!game) return task::Task<bool>::Ready(false);
  if (game->GetReels().empty()) {
    // No main reels for the engine's quick-fire step to read: the grid's count decides.
    if (!headlessPending_) return task::Task<bool>::Ready(false);
    // Cleared before paying, so a second call within the same spin pays nothing; OnBeforeSpin sets
    // it again.
    headlessPending_ = false;
    // The grid decides whether there is a pay, the controller's count decides how much. Nothing
    // waits for this pay, hence the empty next.
    if (QuickFirePays::GridQuickFireCount() >= QuickFirePays::kFirstCount)
      PayBaseQuickFire(SlotQuickFireController::Inst().GetQfCount(), {});
    return task::Task<bool>::Ready(false);
  }
  // isSpin_ is set by OnBeforeSpin and cleared here, so without popEveryEntry the pop plays once
  // per spin however often the handler is entered.
  if (look_.popEveryEntry || isSpin_) {
    isSpin_ = false;
    QuickFirePays::LandingPop(look_.popFrom, look_.popTo);
  }
  return task::Task<bool>::Ready(false);
}

void QuickFireWheelTheme::PayBaseQuickFire(int count, Action next) {
  // Held weakly, as the popup's collect may come after the frame is gone.
  std::weak_ptr<ui::Object> frame = frame_;
  // Read before the flag is cleared, since the feature name depends on it. The flag covers a
  // single payment, and the next one counts as base play unless it is set again.
  const QuickFirePays::Popup look = PopupLook();
  freeSpinPay_ = false;
  QuickFirePays::PayThroughPopup(
      look, count, [frame] { Show(frame.lock(), false); }, std::move(next));
}

void QuickFireWheelTheme::NowWillFreeGameInLastReel(int reelIndex) {
  SlotGame* game = SlotGame::Inst();
  if (!look_.thanksgiving || reelIndex != 4 || !game) return;
  // Counts over the whole result grid, not just the reels that have stopped; three or more of
  // symbol 9 start the animation.
  const auto nines = std::count(game->_resultSymbols.begin(), game->_resultSymbols.end(), uint16_t{9});
  if (nines <= 2) return;
  SlotAudio::Inst().PlaySound("turkey2");
  auto bg = Skeleton(gameView_, "anim_bg");
  std::weak_ptr<ui::SkeletonLoader> weak = bg;
  themekit::PlayOnce(bg, "TP_turkey2", [weak] { themekit::PlayLoop(weak.lock(), "TP_turkey1"); });
}

void QuickFireWheelTheme::PlayAniBeforeQuickFire() {
  if (!look_.thanksgiving) return;
  // With six symbols this looks for "frame6". The frame is kept in frame_ so that PayBaseQuickFire
  // can hide it on collect.
  auto frame = Skeleton(gameView_, fmt::format("frame{}", realQuickAll_));
  frame_ = frame;
  Show(frame, true);
  themekit::PlayLoop(frame, "TP_win_light");
}

// [SECTION] wheel

void QuickFireWheelTheme::Award(int count) {
  SlotGame* game = SlotGame::Inst();
  if (!game) return;
  FeatureStats& stats = FeatureStats::Inst();
  stats.Trigger(FreeFeature());
  freeCount_ = count;
  // Every result is fixed before anything rolls; the strips only show them.
  rresult_ = DrawReelStrip();
  wresult_ = DrawWildStrip();
  const auto at = static_cast<size_t>(look_.decidingCell);
  // Held to 1..4 because FreeSpinsStart picks one of four pages with it.
  reelCount_ = std::clamp<int>(rresult_[at], 1, 4);
  wildKey_ = wresult_[at];
  stats.Histogram(FreeFeature(), "reel sets", reelCount_);
  stats.Histogram(FreeFeature(), "wild layouts", wildKey_);
  View panel = Panel("wildreel");
  if (!!FeatureTaps::OnScreen() && !panel)
    core::Log::Errorf("{}: no \"wildreel\"; the wheel's draw stands unseen", gameId);
  SetText(panel, "free_count", std::to_string(count));
  View strips = Comp(panel, "wheel");
  // Old strips go first, so a node missing below leaves a null pointer and not the last wheel's
  // strip.
  reelStrip_.reset();
  wildStrip_.reset();
  if (View strip = Comp(strips, "wildreel_reel")) {
    // The callback takes its own copy of the stops and so doesn't read the theme while it rolls.
    std::vector<int32_t> stops = rresult_;
    reelStrip_ = std::make_unique<SlotSimpleReel>(
        strip, 5, false, [stops](const ui::Ptr<ui::Component>& node, uint16_t i, bool end) {
          // While rolling, a cell borrows one of the drawn stops, so only values from this result
          // pass by; at the end each cell shows the stop of its own index.
          const size_t k = end && i < stops.size() ? i : static_cast<size_t>(SlotRandom::GetSlotRandom(1, 4));
          if (auto t = gameui::Opt<ui::TextField>(node, "reel_num")) t->SetText(std::to_string(stops[k]));
        });
  }
  if (View strip = Comp(strips, "wildreel_wild")) {
    std::vector<int32_t> stops = wresult_;
    wildStrip_ = std::make_unique<SlotSimpleReel>(
        strip, 5, false, [stops](const ui::Ptr<ui::Component>& node, uint16_t i, bool end) {
          // Rolling cells draw fresh layouts for show; the paid one was fixed as wildKey_ above.
          const int key = end && i < stops.size() ? stops[i] : ExtraReelSetSpins::DrawPair(kWildLayouts, 100);
          for (int k = 1; k <= 5; ++k)
            Show(gameui::Opt<ui::Object>(node, fmt::format("n{}", k)), false);
          // Columns count from 0 and nodes from 1, so column 3 shows "n4". The five are hidden
          // first because the cell may still show an earlier layout.
          for (int c : WildColumns(key))
            Show(gameui::Opt<ui::Object>(node, fmt::format("n{}", c + 1)), true);
        });
  }
  if (!!FeatureTaps::OnScreen() && panel && (!reelStrip_ || !wildStrip_))
    core::Log::Errorf("{}: the wheel lacks a strip; it stops at once", gameId);
  // The popup step is only queued here; it comes after the wheel, when WheelStopped hands the
  // chain on.
  game->PushSpinEndHandler(Guard([this] { FreePopup(); }));
  auto light = Skeleton(panel, "reward_light");
  if (look_.thanksgiving) {
    HoldFirstFrame(light, "TP_frame3_3", false);
  } else {
    HoldFirstFrame(light, "thai_reel_stand", true);
  }
  game->PushSpinEndHandler(Guard([this] { Wheel(); }));
  game->HandNextSpinEndHandler();
}

void QuickFireWheelTheme::Wheel() {
  // Arms the wheel again; WheelSpin sets it to let one start through.
  stripSpun_ = false;
  View panel = Panel("wildreel");
  auto spin = gameui::Opt<ui::Button>(panel, "spin");
  // This path also serves a run without a view, where the button can't be found and the wheel has
  // to spin by itself.
  if (!spin) {
    if (!!FeatureTaps::OnScreen() && panel)
      core::Log::Errorf("{}: the wheel has no \"spin\"; it spins at once", gameId);
    WheelSpin();
    return;
  }
  spin->SetVisible(true);
  spin->clickAction = [this, life = std::weak_ptr<int>(life_)](const ui::TouchEvent&) {
    if (life.lock()) WheelSpin();
  };
  // Runs once the way in is over: it shows the free-game page, hides the covering animation and
  // only then offers the button. The button is looked up again at that time and not captured.
  auto offer = Guard([this] {
    SetPage(gameView_, "freegame");
    auto gc = Skeleton(gameView_, "gc");
    Show(gc, false);
    if (ui::Alive(gc)) gc->SetAnimation("", false);
    if (auto s = gameui::Opt<ui::Button>(Panel("wildreel"), "spin")) FeatureTaps::Offer(s);
  });
  // There are three ways to reach offer: after the look's own change animation, after the view's
  // first transition, or directly when neither exists. One of them must call it, or the wheel
  // waits without a usable button.
  if (look_.thanksgiving) {
    auto gc = Skeleton(gameView_, "gc");
    Show(gc, true);
    SlotAudio::Inst().PlaySound("trans");
    themekit::PlayOnce(gc, "TP_change", Guard([offer] {
                         SlotAudio::Inst().PauseMusic();
                         SlotAudio::Inst().PlaySound("wheel_show");
                         offer();
                       }));
    return;
  }
  if (ui::Alive(gameView_) && gameView_->numTransitions() > 0) {
    gameView_->TransitionAt(0)->Play(offer);
    return;
  }
  offer();
}

void QuickFireWheelTheme::WheelSpin() {
  // A second tap, or a tap beside an automatic start, ends here; otherwise the wheel would stop
  // twice and hand the chain on twice.
  if (stripSpun_) return;
  stripSpun_ = true;
  if (auto spin = gameui::Opt<ui::Button>(Panel("wildreel"), "spin")) {
    FeatureTaps::Withdraw(spin);
    spin->SetVisible(false);
  }
  SlotAudio::Inst().PlaySoundIsolate("wheel");
  // The reel strip starts without a callback. The wild strip rolls 6 seconds against its 4, so
  // both stand still when the longer one reports.
  if (reelStrip_) reelStrip_->Start(nullptr, 4.0f);
  auto stopped = Guard([this] { WheelStopped(); });
  if (wildStrip_) {
    wildStrip_->Start(stopped, 6.0f);
  } else {
    SlotTools::LaterCall(0.0f, stopped);
  }
}

void QuickFireWheelTheme::WheelStopped() {
  SlotAudio::Inst().PlaySoundIsolate("wheel_get");
  auto light = Skeleton(Panel("wildreel"), "reward_light");
  // Captures nothing of the theme and so needs no Guard; the chain is handed on even if the theme
  // has left meanwhile.
  auto next = [] {
    if (SlotGame* g = SlotGame::Inst()) g->HandNextSpinEndHandler();
  };
  // Without the light there is no animation whose end could call next, so it is called here.
  if (!ui::Alive(light)) {
    next();
    return;
  }
  if (look_.thanksgiving) {
    Show(light, true);
    SkeletonLoaderExtend::SafelyPlayMultiTimes(light, "TP_frame3_3", 4, next);
    return;
  }
  themekit::PlayOnce(light, "thai_reel_light", next);
}

void QuickFireWheelTheme::FreePopup() {
  SlotGame* game = SlotGame::Inst();
  if (!game) return;
  // Both figures are copied into the popup's fill callback, which then doesn't depend on the
  // theme.
  const int shown = WildReelsShown(wildKey_);
  const int sets = reelCount_;
  game->PopupWinFreeGame(
      freeCount_, kAdSpins, Guard([this] {
        // The popup's start offer is taken back before the free spins begin.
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

// [SECTION] free spins

void QuickFireWheelTheme::FreeSpinsStart() {
  static constexpr const char* kPages[] = {"default", "2reels", "3reels", "4reels"};
  SlotGame* game = SlotGame::Inst();
  const int sets = std::clamp(reelCount_, 1, 4);
  // Three sets select kPages[2], "3reels".
  SetPage(gameView_, kPages[sets - 1]);
  if (freeReels_) freeReels_->Dispose();
  ExtraReelSetSpins::Setup setup;
  // With that look and several sets the roots sit in a panel of their own: three sets use "3reel"
  // with reel1 to reel3. In the other cases they sit directly under the game view.
  const View holder = look_.thanksgiving && sets > 1 ? Panel(fmt::format("{}reel", sets)) : gameView_;
  for (int i = 1; i <= sets; ++i) {
    View root = Comp(holder, fmt::format("reel{}", i));
    if (!!FeatureTaps::OnScreen() && !root)
      core::Log::Errorf("{}: no reel set root reel{}; that set plays unseen", gameId, i);
    // A missing root is still added as null, so the number of sets stays as drawn and none of its
    // play is lost.
    setup.roots.push_back(root);
  }
  setup.wildColumns = WildColumns(wildKey_);
  setup.skeletonScale = look_.effectScale;
  setup.pauseAfterWin = Pause(2.5f);
  setup.feature = FreeFeature();
  setup.kind = "reel sets";
  setup.winEvents = true;
  setup.onEnd = Guard([this] { FreeSpinsEnd(); });
  setup.quickFireShares = [this] { return ShareQuickFire(); };
  // The lines wait until the quick-fire pop and the check have both passed next on. QuickFirePop
  // reads freeQuick_, which ShareQuickFire has to set earlier in the spin. After an exit next is
  // dropped on purpose, as its reels are gone.
  setup.beforeLines = [this, life = std::weak_ptr<int>(life_)](std::function<void()> next) {
    if (!life.lock()) return;
    QuickFirePop([this, life, next = std::move(next)] {
      if (life.lock()) QuickFireCheck(next);
    });
  };
  if (game && game->_slotWin) game->_slotWin->_isFreeSpin = true;
  FeatureStats::Inst().Histogram(FreeFeature(), "free games by sets", sets);
  // Stored before Start, because the callbacks given above read freeReels_ and may be called from
  // within it.
  freeReels_ = ExtraReelSetSpins::Create(std::move(setup));
  freeReels_->Start(SpinPipeline::Current());
}

std::vector<uint16_t> QuickFireWheelTheme::ShareQuickFire() {
  SlotQuickFireController& qf = SlotQuickFireController::Inst();
  // One draw serves all sets together and is then dealt out symbol by symbol at random.
  freeQuick_ = qf.ProduceQfCountAll(20);
  qf.Clear();
  // Until the sets exist the drawn reel count stands in for their number.
  const int sets = freeReels_ ? static_cast<int>(freeReels_->sets().size()) : std::clamp(reelCount_, 1, 4);
  // There are four entries however few sets play: 7 symbols over 3 sets may give 3, 1, 3 and 0,
  // and the unused places stay 0.
  shares_.assign(4, 0);
  for (int i = 0; i < freeQuick_ && sets > 0; ++i)
    ++shares_[static_cast<size_t>(SlotRandom::GetSlotRandom(0, sets - 1))];
  return shares_;
}

void QuickFireWheelTheme::QuickFirePop(Action next) {
  // With no symbols drawn there is nothing to pop, so the check follows without a wait.
  if (freeQuick_ == 0 || !freeReels_) {
    next();
    return;
  }
  if (!look_.thanksgiving) SlotAudio::Inst().PlaySound("quickfire");
  // The sets pop side by side, so the longest one sets the wait: 0.8 and 1.2 seconds give 1.2, or
  // 0 without a screen.
  float wait = 0;
  for (const auto& set : freeReels_->sets())
    wait = std::max(wait, set->QkOrderSymbol());
  SlotTools::LaterCall(Pause(wait), Guard(std::move(next)));
}

void QuickFireWheelTheme::QuickFireCheck(Action next) {
  SlotQuickFireController& qf = SlotQuickFireController::Inst();
  int shown = 0;
  if (freeReels_) {
    for (const auto& set : freeReels_->sets())
      shown += set->GetRealQuickCount();
  }
  auto showAll = [this] {
    if (!freeReels_) return;
    for (const auto& set : freeReels_->sets())
      set->OnWin(WIN_RESULT_TYPE::QUICKFIRE, {});
  };
  if (!look_.thanksgiving) SlotAudio::Inst().PlaySoundIsolate("ring");
  showAll();
  const bool feature = qf.TriggerFeature();
  // Pays only when the controller reports the feature and its count equals the sum found on the
  // sets. With 6 counted but 5 on the reels, the spin goes straight on to its lines.
  if (!feature || qf.GetQfCount() != shown) {
    next();
    return;
  }
  if (!look_.thanksgiving) SlotAudio::Inst().PlaySoundIsolate("ring");
  showAll();
  // Replaces the base spin's number, so that PlayAniBeforeQuickFire lights the frame for the free
  // spin's count.
  if (look_.thanksgiving) realQuickAll_ = shown;
  const int count = qf.GetQfCount();
  FeatureStats::Inst().Histogram(FreeFeature(), "free-spin quick fire by count", count);
  std::weak_ptr<int> life = life_;
  // The count is carried by value, so this step doesn't ask the controller again after the pause.
  SlotTools::LaterCall(Pause(2.5f), [this, life, count, next] {
    if (!life.lock()) return;
    // Runs after the pay: it stops the effects on each set first, so that the lines don't start
    // over the quick-fire show.
    auto after = [this, life, next] {
      if (!life.lock()) return;
      if (freeReels_) {
        for (const auto& set : freeReels_->sets())
          if (SlotEffect* e = set->GetSlotEffect()) e->Stop(true);
      }
      next();
    };
    // Set right before the pay, because PayBaseQuickFire uses it once for the name and clears it.
    freeSpinPay_ = true;
    // Without a screen the pay is called directly. On screen it goes out as the message that
    // BindQuickFire answers with the same PayBaseQuickFire, so both end in after.
    if (!FeatureTaps::OnScreen()) {
      PayBaseQuickFire(count, after);
    } else {
      SlotUIMaster::Inst().Trigger(SlotUIMSG::WIN_QUICKFIRE, {}, after);
    }
  });
}

void QuickFireWheelTheme::FreeSpinsEnd() {
  SlotGame* game = SlotGame::Inst();
  if (!game) return;
  if (look_.thanksgiving) SlotAudio::Inst().PlaySound("popup_collect");
  std::shared_ptr<SpinPipeline> context = SpinPipeline::Current();
  // Read before the popup opens; without a current pipeline the popup shows 0 spins.
  const int total = context ? context->totalSpinTime : 0;
  game->PopupCollectFreeGame(total, Guard([this] {
                               FeatureTaps::WithdrawPopup("FreeGame");
                               // The sets stay until the collect, since the popup opens over them;
                               // only then are they and the wheel's strips released.
                               if (freeReels_) freeReels_->Dispose();
                               freeReels_.reset();
                               reelStrip_.reset();
                               wildStrip_.reset();
                               // Index 0 puts the first controller back and undoes the page that
                               // FreeSpinsStart chose by name.
                               if (ui::Alive(gameView_) && gameView_->numControllers() > 0)
                                 gameView_->ControllerAt(0)->SetSelectedIndex(0);
                             }),
                             "FreeGame", false);
  FeatureTaps::OfferCollect("FreeGame");
}
