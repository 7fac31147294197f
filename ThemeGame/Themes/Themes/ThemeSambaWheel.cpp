// The Samba wild-reel wheel: at the end of the spin that filled the fourth
// meter, two wheels draw the reel sets (2, 3 or 4) and the wild reels; then
// 7 spins play on all the sets at once, and the unlock panel is relocked.

#include <fmt/format.h>

#include <utility>

#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "SlotCore/SlotCore/Wheel.h"
#include "ThemeGame/GameUI/GameUIKit.h"
#include "ThemeGame/SlotEffect/SlotEffect.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SpinPipeline.h"
#include "ThemeGame/Themes/Themes/ExtraReelSetSpins.h"
#include "ThemeGame/Themes/Themes/FeatureTaps.h"
#include "ThemeGame/Themes/Themes/ThemeSamba.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Window.h"

namespace {

constexpr const char* kWheel = "samba wild-reel wheel";
constexpr const char* kPopup = "popup_featuregame";
constexpr const char* kWheelPopup = "wild_wheel";
// Used both as the turning time passed to the wheels and as the delay before the light, so the
// light starts as they are due to stop.
constexpr float kWheelSeconds = 7.8f;

using View = std::shared_ptr<ui::Component>;

// Does nothing for a dead component or one without controllers.
void FirstIndex(const View& c, int index) {
  if (ui::Alive(c) && c->numControllers() > 0) c->ControllerAt(0)->SetSelectedIndex(index);
}

void SetText(const View& in, std::string_view name, const std::string& text) {
  if (auto t = gameui::Opt<ui::TextField>(in, name)) t->SetText(text);
}

// Plays a transition; done runs after its length, at once without it. The
// wait is a timer of its own: a play stopped midway never runs its completion.
void Play(const ui::Ptr<ui::Transition>& t, std::function<void()> done) {
  if (!ui::Alive(t)) {
    if (done) done();
    return;
  }
  t->Play();
  // A transition replayed or stopped in the meantime does not cancel this timer, so done still
  // runs once.
  SlotTools::LaterCall(static_cast<float>(t->totalDuration()), std::move(done));
}

// The transition at its first frame.
void FirstFrame(const View& in, std::string_view name) {
  ui::Ptr<ui::Transition> t = ui::Alive(in) ? in->GetTransition(name) : nullptr;
  // Start and end time are both 0, which holds the transition on its opening pose instead of
  // running it.
  if (ui::Alive(t)) t->Play({}, 1, 0, 0, 0);
}

void Close(ui::Ptr<ui::Window>& w) {
  if (ui::Alive(w)) SlotTools::ClosePopupWindow(w, true);
  // Clears the caller's own pointer, so closing the same window again has no effect.
  w.reset();
}

}  // namespace

void ThemeSamba::PrepareWheelFeature() {
  SlotGame* game = SlotGame::Inst();
  if (!game) return;
  // Clears the results of the previous feature; wheelSpun_ in particular has to be false or
  // SpinWheels would return at once.
  wildCount_ = 0;
  reelCount_ = 0;
  wheelSpun_ = false;
  // Last pushed runs first: the intro and wheels, then the start.
  game->PushSpinEndHandler([this, life = std::weak_ptr<int>(life_)] {
    if (life.lock()) {
      FreeSpinStart();
    } else if (SlotGame* g = SlotGame::Inst()) {
      // A spin-end handler has to pass control on itself. With the theme unloaded this one does
      // only that, so the handlers queued below it still run.
      g->HandNextSpinEndHandler();
    }
  });
  game->PushSpinEndHandler([this, life = std::weak_ptr<int>(life_)] {
    if (life.lock()) {
      // Intro does not hand on here; WheelPartDone does so once the wheels are finished, and that
      // call reaches FreeSpinStart.
      Intro();
    } else if (SlotGame* g = SlotGame::Inst()) {
      g->HandNextSpinEndHandler();
    }
  });
}

void ThemeSamba::Intro() {
  FeatureStats::Inst().Trigger(kWheel);
  SlotAudio::Inst().PlaySoundLong("switch");
  SlotEffect::Inst().Stop(true);
  // Off screen both animations and the banner are skipped, and the draw follows directly.
  if (!FeatureTaps::OnScreen()) {
    Wheels();
    return;
  }
  // The steps are chained: the view fades, the banner opens, its first transition plays, then the
  // wheels appear. A missing transition counts as finished, so the chain does not stall.
  Play(gameView_ ? gameView_->GetTransition("disappear") : nullptr, Guard([this] {
         banner_ = SlotTools::PopupGameWindow(kPopup);
         View content = gameui::Content(banner_);
         FirstIndex(content, 0);
         ui::Ptr<ui::Transition> first =
             content && content->numTransitions() > 0 ? content->TransitionAt(0) : nullptr;
         Play(first, Guard([this] { Wheels(); }));
       }));
}

void ThemeSamba::Wheels() {
  wheelWin_ = FeatureTaps::OnScreen() ? SlotTools::PopupGameWindow(kWheelPopup) : nullptr;
  View content = gameui::Content(wheelWin_);
  if (auto light = gameui::Opt<ui::Object>(content, "reward_light")) light->SetVisible(false);
  SetText(content, "free_count", std::to_string(kFeatureSpins));
  auto spin = gameui::Opt<ui::Button>(content, "spin");
  // No button means that nothing could start the wheels, so they start here. This is the normal
  // path off screen, where content is null; with a popup present it is logged as an error.
  if (!spin) {
    if (content)
      core::Log::Errorf("{}: popup {} has no \"spin\"; the wheels turn by themselves", gameId, kWheelPopup);
    SpinWheels();
    return;
  }
  spin->SetTouchable(true);
  // Removes handlers left on the button from an earlier use before this one is added.
  spin->onClick.Clear();
  spin->onClick.Add([this, life = std::weak_ptr<int>(life_)](const ui::TouchEvent&) {
    if (life.lock()) SpinWheels();
  });
  FeatureTaps::Offer(spin);
}

void ThemeSamba::SpinWheels() {
  // The first click only.
  if (wheelSpun_) return;
  wheelSpun_ = true;
  View content = gameui::Content(wheelWin_);
  if (auto spin = gameui::Opt<ui::Button>(content, "spin")) {
    spin->SetTouchable(false);
    FeatureTaps::Withdraw(spin);
  }
  // Both stops and the light's animation: the start needs all three.
  wheelParts_ = 3;
  View reelRoot = gameui::Opt<ui::Component>(content, "wildreel_reel");
  View wildRoot = gameui::Opt<ui::Component>(content, "wildreel_wild");
  const float seconds = content ? kWheelSeconds : 0.0f;
  if (reelRoot && wildRoot) {
    reelWheel_ = std::make_unique<Wheel>(reelRoot);
    wildWheel_ = std::make_unique<Wheel>(wildRoot);
    // The table holds value and weight in turn, hence the step of 2 with values at offset 0 and
    // weights at 1; the weights add up to 100.
    reelWheel_->SetWeights(std::vector<int32_t>(kReelSets.begin(), kReelSets.end()), 100, 0, 2, 1);
    wildWheel_->SetWeights(std::vector<int32_t>(kWildCodes.begin(), kWildCodes.end()), 100, 0, 2, 1);
    std::weak_ptr<int> life = life_;
    reelWheel_->Start(
        false,
        [this, life](uint16_t k) {
          if (!life.lock()) return;
          // k is a segment and each segment takes two entries: segment 2 reads entry 4, which is 3
          // reel sets. The remainder keeps the index inside the table.
          reelCount_ = kReelSets[(static_cast<size_t>(k) * 2) % kReelSets.size()];
          WheelPartDone();
        },
        0, seconds, true);
    wildWheel_->Start(
        true,
        [this, life](uint16_t k) {
          if (!life.lock()) return;
          // Same lookup in the other table: segment 2 reads entry 4, the code 45.
          wildCount_ = kWildCodes[(static_cast<size_t>(k) * 2) % kWildCodes.size()];
          WheelPartDone();
        },
        0, seconds, true);
  } else {
    if (content)
      core::Log::Errorf("{}: popup {} lacks its wheels; they are drawn unseen", gameId, kWheelPopup);
    // Draws from the same weighted tables without wheels. Both stops are then taken off the count,
    // leaving 1 for the light below.
    reelCount_ = ExtraReelSetSpins::DrawPair(kReelSets, 100);
    wildCount_ = ExtraReelSetSpins::DrawPair(kWildCodes, 100);
    wheelParts_ -= 2;
  }
  Later(seconds, [this] {
    auto light = gameui::Opt<ui::SkeletonLoader>(gameui::Content(wheelWin_), "reward_light");
    // A missing light counts as played; otherwise the count would stay at 1 and the feature would
    // never go on.
    if (!ui::Alive(light)) {
      WheelPartDone();
      return;
    }
    light->SetVisible(true);
    SkeletonLoaderExtend::SafelyPlayOnce(light, "turntable", Guard([this] { WheelPartDone(); }));
  });
}

void ThemeSamba::WheelPartDone() {
  // Counts 3, 2, 1 and goes on only at 0. A further call finds 0 and is ignored, so the next
  // handler is handed on once per feature.
  if (wheelParts_ <= 0 || --wheelParts_ > 0) return;
  FeatureStats& stats = FeatureStats::Inst();
  stats.Histogram(kWheel, "reel sets", reelCount_);
  stats.Histogram(kWheel, "wild codes", wildCount_);
  // Both windows close before the hand-over, because FreeSpinStart opens the banner's popup again
  // as the start popup.
  Close(wheelWin_);
  Close(banner_);
  reelWheel_.reset();
  wildWheel_.reset();
  if (SlotGame* g = SlotGame::Inst()) g->HandNextSpinEndHandler();
}

void ThemeSamba::FreeSpinStart() {
  SlotGame* game = SlotGame::Inst();
  if (!game) return;
  if (freeReels_) freeReels_->Dispose();
  freeReels_.reset();
  // Creates the pipeline of 7 spins that ReelSetsStart later takes from SpinPipeline::Current, so
  // it has to exist before the start popup can be confirmed.
  SpinPipeline::Create(kFeatureSpins, 0, true);
  game->_collectable = false;
  // Copied into locals for the popup's fill callback, which then does not depend on this theme.
  // Code 5 shows 1 wild reel and code 24 shows 2.
  const int shown = WildReelsShown(wildCount_);
  const int sets = reelCount_;
  game->PopupWinFreeGame(
      kFeatureSpins, 0, Guard([this] {
        FeatureTaps::WithdrawPopup(kPopup);
        ReelSetsStart();
      }),
      [shown, sets](std::shared_ptr<ui::Component> content) {
        FirstIndex(content, 1);
        SetText(content, "wildreels", std::to_string(shown));
        SetText(content, "reelarrays", std::to_string(sets));
      },
      kPopup, true);
  FeatureTaps::OfferStart(kPopup, false);
}

void ThemeSamba::ReelSetsStart() {
  // A count outside 2..4 falls back to 2 sets; the table itself lists 1, though with weight 0.
  const int sets = reelCount_ >= 2 && reelCount_ <= 4 ? reelCount_ : 2;
  // The view's first controller is 0 for the normal single set, so 3 sets select index 2.
  // ReelSetsEnd puts it back to 0.
  FirstIndex(gameView_, sets - 1);
  ExtraReelSetSpins::Setup setup;
  // Roots are taken in the order "reel1", "reel2" and so on, one for each set that plays.
  for (int i = 1; i <= sets; ++i)
    setup.roots.push_back(gameui::Opt<ui::Component>(gameView_, fmt::format("reel{}", i)));
  setup.wildColumns = ExtraReelSetSpins::ColumnsOfCode(wildCount_);
  setup.pauseAfterWin = FeatureTaps::OnScreen() ? 2.5f : 0.0f;
  setup.feature = kWheel;
  setup.kind = "reel sets";
  setup.beforeSpin = [] {
    if (SlotGame* g = SlotGame::Inst()) g->TriggerFreeSpin();
  };
  setup.onEnd = Guard([this] { ReelSetsEnd(); });
  // Brings back the view that Intro faded out, before the first spin on the sets.
  FirstFrame(gameView_, "disappear");
  if (auto girl = gameui::Opt<ui::SkeletonLoader>(gameView_, "main_ren"))
    SkeletonLoaderExtend::SafelyPlayOnce(girl, "sangba_girl_stand");
  freeReels_ = ExtraReelSetSpins::Create(std::move(setup));
  freeReels_->Start(SpinPipeline::Current());
}

void ThemeSamba::ReelSetsEnd() {
  SlotGame* game = SlotGame::Inst();
  if (!game) return;
  std::shared_ptr<SpinPipeline> context = SpinPipeline::Current();
  // The total shown comes from the pipeline, with the feature's 7 spins as the fallback when none
  // is current.
  const int total = context ? context->totalSpinTime : kFeatureSpins;
  game->PopupCollectFreeGame(total, Guard([this] {
                               FeatureTaps::WithdrawPopup(kPopup);
                               // The sets are disposed before the view returns to its single-set
                               // layout; the pointer is cleared so that the destructor and the
                               // next feature do not dispose them again.
                               if (freeReels_) freeReels_->Dispose();
                               freeReels_.reset();
                               ResetLock();
                               FirstIndex(gameView_, 0);
                               FirstFrame(gameView_, "disappear");
                               if (auto girl = gameui::Opt<ui::SkeletonLoader>(gameView_, "main_ren"))
                                 SkeletonLoaderExtend::SafelyPlayLoop(girl, "sangba_girl_stand");
                             }),
                             kPopup, false);
  FeatureTaps::OfferCollect(kPopup);
}

void ThemeSamba::ResetLock() {
  for (int i = 1; i <= kLevels; ++i) {
    View panel = Panel(i);
    if (!panel) continue;
    // Matches level 0, which MeterFull set when the fourth meter filled: panel 1 open, panels 2 to
    // 4 locked, progress at 0. Until this runs, the panel may still show the finished round.
    if (auto unlock = panel->FindController("unlock")) unlock->SetSelectedPage(i == 1 ? "unlock" : "lock");
    if (auto progress = panel->FindController("unlock_progress")) progress->SetSelectedIndex(0);
  }
}
