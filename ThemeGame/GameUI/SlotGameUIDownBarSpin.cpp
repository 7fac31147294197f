// The spin and auto-spin button of the bottom bar: taps, the long press, the
// spin and its completion, the messages and events that steer the button, and
// the new-player guides.
//
// Index: [SECTION] binding · [SECTION] the spin · [SECTION] taps ·
// [SECTION] features · [SECTION] guides

#include <any>
#include <string>
#include <utility>
#include <vector>

#include "SlotCore/ABTest/ABTestManager.h"
#include "SlotCore/SDK/MakeArrangements.h"
#include "SlotCore/SlotCore/Prize.h"
#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotEvent/NewSlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEventCmd.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/GameUI/GameUIKit.h"
#include "ThemeGame/GameUI/SlotGameUIDownBar.h"
#include "ThemeGame/GameUI/SpinBehavior.h"
#include "ThemeGame/SlotEffect/SlotEffect.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/Target/TargetController.h"
#include "platform/core/Log.h"
#include "platform/json/Write.h"
#include "platform/tween/TweenClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/TextField.h"

namespace {

// The guide flags live in the same "default" store that GuideBet writes to.
SlotDB& Store() {
  return SlotDB::Inst("default");
}

// Without an A/B group the player does not count as new, and OnSpinComplete then starts no guide.
bool NewBird() {
  AbTest* group = ABTestManager::Instance().abTest.get();
  return group && group->IsNewBird();
}

// Steps "1" and "2" come from GuideSpin, "3" and "4" from GuideSpinReel; the odd one marks the
// start and the even one the moment after the delay.
void Tutorial(const char* step) {
  json::OrderedMap m;
  m.Set("guide_name", "newbie");
  m.Set("step_id", step);
  MakeArrangements::TrackEvent("tutorial_step", m);
}

// The tween holds the button weakly and is targeted at it, so it does not keep a closed bar's
// button alive. An empty done is allowed, and both callers pass one.
void ScaleTo(const ui::Ptr<ui::Button>& btn, float from, float to, double secs, std::function<void()> done) {
  std::weak_ptr<ui::Button> weak = btn;
  tween::TweenClock::ui()
      .To<float>(from, to, secs,
                 [weak](float s) {
                   if (auto b = weak.lock(); ui::Alive(b)) b->SetScale(s, s);
                 })
      .SetTarget(core::WeakDisposable(weak))
      .OnComplete(std::move(done));
}

}  // namespace

// [SECTION] binding

void SlotGameUIDownBar::BindSpin(View bar) {
  spin_ = std::make_shared<SpinState>();
  SpinState& s = *spin_;
  s.spinBtn = gameui::Opt<ui::Button>(bar, "Spin_Button");
  if (!s.spinBtn) s.spinBtn = gameui::Opt<ui::Button>(bar, "spin_button");
  if (!s.spinBtn) {
    core::Log::Errorf("SlotGameUI: {} has no \"Spin_Button\"; the screen has no spin button",
                      bar ? bar->Path() : std::string("no bottom bar"));
    gameui::Need<ui::Button>(bar, "Spin_Button");
  }
  // These flags belong to the bar, not to SpinState, so the new state object does not reset them;
  // a run left over from an earlier bind would otherwise go on here.
  autoSpinTime = 0;
  spinning = pauseAutoSpin = autoSpinning = false;
  if (s.spinBtn) {
    s.spinBtn->RemoveSound();
    // If this light is missing, OnLongPress uses a short delay in place of its animation.
    s.autoLight = gameui::Opt<ui::SkeletonLoader>(s.spinBtn, "auto");
  }
  _sb = std::make_shared<SpinBehavior>();
  _sb->InitWith(s.spinBtn, gameui::Opt<ui::Object>(bar, "FreeGame_Bg"),
                gameui::Opt<ui::TextField>(bar, "FreeGame_nu"), gameui::Opt<ui::Object>(bar, "n188"));
  _sb->SetNormalSpin();
  if (SlotGame* game = SlotGame::Inst()) {
    // The game gets the same button and behaviour objects, so changes it makes to the button's
    // look act on what this bar shows.
    game->_spinBtn = s.spinBtn;
    game->sb = _sb;
  }
  const int gen = generation_;
  // Taps, the long press, the resume event, respins and auto-spin repeats start a spin through
  // this function, which gives them one shared generation check.
  s.spin = [this, gen](bool isAuto) {
    if (gen == generation_) Spin(isAuto);
  };

  if (s.spinBtn) {
    gameui::OnClick(s.spinBtn, [this, gen] {
      if (gen == generation_) OnTap();
    });
    ui::LongPress* press = s.spinBtn->longPress(0.3f);
    // Old actions are cleared first, so binding the same button twice does not run the long press
    // twice.
    press->onAction.Clear();
    press->onAction.Add([this, gen] {
      if (gen == generation_) OnLongPress();
    });
  }

  SlotUIMaster& ui = SlotUIMaster::Inst();
  // Ignored while a spin or an auto run is on, since the click it fires would then be read by
  // OnTap as a request to stop.
  ui.BindUI(SlotUIMSG::SPIN, [this, gen](const std::any&, SlotNextAction) {
    if (gen != generation_ || spinning || autoSpinning) return;
    if (spin_ && ui::Alive(spin_->spinBtn)) spin_->spinBtn->FireClick(false);
  });
  ui.BindUI(SlotUIMSG::START_FREE_GAME, [this, gen](const std::any& payload, SlotNextAction) {
    if (gen == generation_) OnStartFreeGame(payload);
  });
  // No wheel screen exists: a "wheel" free game pays nothing rather than hang.
  ui.BindUI(SlotUIMSG::BONUS_GAME_WHEEL, [](const std::any& payload, SlotNextAction) {
    const auto* action = std::any_cast<WheelAction>(&payload);
    core::Log::Errorf("SlotGameUI: no wheel screen plays \"{}\"; the wheel pays nothing",
                      action ? action->_wheelName : std::string("a wheel"));
    // The empty reward list still completes the flow: the listener made in OnStartFreeGame takes
    // the free spins off and raises FREE_GAME_COMPLETED, so the game does not wait for a wheel.
    if (action && action->_completeListener) action->_completeListener({});
  });
  // Listeners are cleared before registering so that a rebind does not stack a second handler,
  // which would end each respin twice.
  NewSlotEvent::RemoveAll(SlotEventCmd::OnRespinEnd);
  NewSlotEvent::Register(SlotEventCmd::OnRespinEnd, [this, gen] {
    if (gen == generation_) OnRespinEnd();
  });

  // Gives the live state, or null after a rebind or teardown; the event handlers below use it as
  // their single validity test.
  auto flags = [this, gen]() -> SpinState* { return gen == generation_ && spin_ ? spin_.get() : nullptr; };
  events_.On("set-feature-spin", [this, flags](const UniValue& v) {
    if (!flags()) return;
    const auto n = gameui::IntPayload(std::any(v)).value_or(0);
    core::Log::Infof("set-feature-spin: count - {}", n);
    _sb->SetFeatureSpin(static_cast<int>(n));
    // A negative count ends the feature, and the button goes back to the auto look if a run still
    // has spins left, or to the normal one. A payload that cannot be read counts as 0 and so does
    // not end it.
    if (n < 0) {
      if (autoSpinning && autoSpinTime >= 1) {
        _sb->SetAutoSpin(autoSpinTime);
      } else {
        _sb->SetNormalSpin();
      }
    }
  });
  events_.On("set-feature-spin-statu", [this, flags](const UniValue& v) {
    SpinState* st = flags();
    if (!st) return;
    if (gameui::IntPayload(std::any(v)).value_or(0) >= 0) {
      // While a feature drives the spins, OnSpinComplete may hand over to a listener and leave
      // spinning set. Clearing it here lets the next call to Spin start the reels instead of being
      // taken for a stop.
      spinning = false;
      st->featureSpinning = true;
      st->ending = false;
    } else {
      st->featureSpinning = false;
    }
  });
  auto ending = [flags] {
    if (SpinState* st = flags()) st->ending = true;
  };
  // Registered for both payload types because events are raised with either; OnRespinEnd, for one,
  // sends "end-specialSpin" with a std::any.
  events_.On("spin-ending", [ending](const UniValue&) { ending(); });
  events_.On("spin-ending", [ending](const std::any&) { ending(); });
  // BigWin raises this so that the next auto-spin waits behind its popup, and CloseWindow raises
  // the matching resume. Outside an auto run it has no effect.
  events_.On("pause-autospin", [this, flags](const UniValue&) {
    if (flags() && autoSpinning) pauseAutoSpin = true;
  });
  // Lifts the pause and asks for the next spin at once. If an ordinary auto-spin is still turning,
  // Spin returns without stopping it, and OnSpinComplete then carries on because the pause is
  // gone.
  events_.On("resume-autospin", [this, flags](const UniValue&) {
    SpinState* st = flags();
    if (!st || !autoSpinning) return;
    pauseAutoSpin = false;
    st->spin(true);
  });
  auto startSpecial = [this, flags] {
    SpinState* st = flags();
    if (!st) return;
    // Setting ending as well as specialSpinning closes the stop branch in Spin, so the reels of a
    // special spin cannot be cut short from there.
    st->ending = true;
    st->specialSpinning = true;
    _sb->SetEndSpin();
  };
  auto endSpecial = [flags] {
    SpinState* st = flags();
    if (!st) return;
    st->ending = false;
    st->specialSpinning = false;
  };
  events_.On("start-specialSpin", [startSpecial](const UniValue&) { startSpecial(); });
  events_.On("start-specialSpin", [startSpecial](const std::any&) { startSpecial(); });
  events_.On("end-specialSpin", [endSpecial](const UniValue&) { endSpecial(); });
  events_.On("end-specialSpin", [endSpecial](const std::any&) { endSpecial(); });
  events_.On("guide-spin", [this, flags](const UniValue&) {
    if (flags()) GuideSpin();
  });
  events_.On("guide-spinreel", [this, flags](const UniValue&) {
    if (flags()) GuideSpinReel();
  });
}

// [SECTION] the spin

void SlotGameUIDownBar::Spin(bool isAuto) {
  SlotGame* game = SlotGame::Inst();
  if (!game || !spin_) return;
  SpinState& s = *spin_;
  if (game->gameTheme && !game->gameTheme->isHaveClickSpin) {
    // The flag is set before the hook runs, so a hook that leads back into Spin is not called
    // again. This also comes ahead of the disabled test: a first click counts even if the spin is
    // then refused.
    game->gameTheme->isHaveClickSpin = true;
    game->gameTheme->OnFirstClickSpin();
  }
  if (game->IsSpinDisabled()) return;

  // A call during a spin is a request to stop, not to start. It has two independent parts,
  // stopping the reels and cutting a normal win short, and then returns in either case.
  if (spinning) {
    const size_t scatters = game->_controller ? game->_controller->_scatters->size() : 0;
    // Ordinary auto-spins, special spins and spins already ending are not stopped. Nor is a spin
    // with three or more scatters: two still allow the stop, a third refuses it.
    if ((!autoSpinning || s.featureSpinning) && !s.ending && !s.specialSpinning && scatters <= 2) {
      s.ending = true;
      SlotEvent::Trigger("spinning-stop", UniValue(0));
      _sb->SetEndSpin();
    }
    if (!SlotEffect::Inst().IsStopped() && !autoSpinning && game->IsNormalWin()) {
      // Clearing the normal-win mark first means a further tap does not enter this block and call
      // AfterReelDone a second time for the same win.
      game->SetNormalWin(false);
      SlotEffect::Inst().Stop(true);
      game->AfterReelDone();
    }
    return;
  }

  SlotAudio::Inst().PlaySound("bt_spin");
  // Set before the game is asked to spin, so a call that comes back in during the start takes the
  // stop branch and cannot start a second spin.
  spinning = true;
  json::OrderedMap m;
  m.Set("theme_id", game->GetGameId());
  m.Set("spin_type", isAuto ? "Auto" : "Manual");
  MakeArrangements::TrackEvent("spin_action", m);
  const int gen = generation_;
  const bool started = game->Spin(
      [this, gen, isAuto] {
        if (gen == generation_) OnSpinComplete(isAuto);
      },
      false, true, false);
  // A refused spin gets no completion here, so the flags are undone at once, along with the auto
  // run. Left set, spinning would make every later tap look like a stop request.
  if (!started) {
    autoSpinning = false;
    autoSpinTime = 0;
    spinning = false;
    _sb->SetNormalSpin();
    return;
  }
  SlotUIMaster::Inst().Trigger(SlotUIMSG::SPIN_STARTED);
  // Counts spins that really started; refused ones have returned above, so the number sent with
  // "spin" has no gaps from them.
  ++s.spinTime;
  SlotEvent::Trigger("spin", UniValue(s.spinTime));
  // Feature and special spins take their own look ahead of the auto one, even when they happen
  // within an auto run.
  if (s.featureSpinning || s.specialSpinning) {
    _sb->SetRunFree();
  } else {
    _sb->SetRunSpin(autoSpinning);
  }
  // Cleared once the spin is under way, so that this spin can be stopped by a tap again.
  s.ending = false;
}

void SlotGameUIDownBar::OnSpinComplete(bool isAuto) {
  SlotGame* game = SlotGame::Inst();
  if (!spin_ || !game) return;
  SpinState& s = *spin_;
  if (!s.featureSpinning) SlotEvent::Trigger("spinEnd", UniValue::Empty());
  if (game->_spinListener) {
    // Copied before the call, because the listener may replace or clear _spinListener while it
    // runs, and that would destroy the function being executed.
    std::function<void()> listener = game->_spinListener;
    listener();
    // With a listener set, the listener takes over the flow. The flags stay as they are, no
    // SPIN_STOPPED goes out, and neither an auto-spin nor a guide starts from here.
    return;
  }
  s.ending = s.featureSpinning = s.specialSpinning = false;
  // Must come before the repeat below; otherwise s.spin would find a spin in progress and merely
  // ask it to stop.
  spinning = false;
  SlotUIMaster::Inst().Trigger(SlotUIMSG::SPIN_STOPPED);
  if (autoSpinning && autoSpinTime >= 1) {
    _sb->SetAutoSpin(autoSpinTime);
    // While paused, the run keeps its remaining count and its look, and the "resume-autospin"
    // handler starts the next spin.
    if (!pauseAutoSpin) s.spin(isAuto);
    return;
  }
  autoSpinning = false;
  _sb->SetNormalSpin();
  if (NewBird()) {
    SlotDB& db = Store();
    // The bet guide is tested before the reel guide so that one completion opens at most one of
    // them. With both flags at their default of true, the first completed spin skips this block
    // and shows the reel guide, which clears its flag; the next one finds it false and shows the
    // bet guide.
    if (!db.GetBool("guide-spinreel", true) && db.GetBool("guide-bet", true)) {
      SlotEvent::Trigger("guide-bet", UniValue(0));
      db.SetBool("guide-bet", false);
    }
    if (db.GetBool("guide-spinreel", true)) {
      SlotEvent::Trigger("guide-spinreel", UniValue(0));
      db.SetBool("guide-spinreel", false);
    }
  }
}

// [SECTION] taps

void SlotGameUIDownBar::OnTap() {
  if (!spin_) return;
  SpinState& s = *spin_;
  // Taps are ignored during a special spin. In a feature they go straight to Spin, even in an auto
  // run, so the run is not cancelled by them.
  if (s.specialSpinning) return;
  if (s.featureSpinning) {
    s.spin(false);
  } else if (autoSpinning) {
    // Ends the run but not the spin in progress: the reels finish, and OnSpinComplete then finds
    // no auto run and does not repeat.
    autoSpinning = false;
    SlotAudio::Inst().PlaySound("bt_spin_autostop");
    autoSpinTime = 0;
    _sb->SetNormalSpin();
  } else {
    s.spin(false);
  }
}

// Starts an auto run of ten spins after a short press animation. The clicked flag covers the time
// until next runs, so a second long press in between cannot start another.
void SlotGameUIDownBar::OnLongPress() {
  if (!spin_) return;
  SpinState& s = *spin_;
  if (autoSpinning || s.featureSpinning || s.specialSpinning || s.clicked) return;
  s.clicked = true;
  const int gen = generation_;
  const bool light = ui::Alive(s.autoLight);
  auto next = [this, gen, light] {
    // Time has passed since the press, so the generation and the state are checked anew and spin_
    // is read again rather than held by reference.
    if (gen != generation_ || !spin_) return;
    SpinState& st = *spin_;
    ScaleTo(st.spinBtn, 0.8f, 1.0f, 0.02, {});
    st.clicked = false;
    if (light && ui::Alive(st.autoLight)) st.autoLight->SetVisible(false);
    autoSpinning = true;
    autoSpinTime = 10;
    _sb->SetAutoSpin(10);
    // The flags and the count are set before this call, because Spin reads autoSpinning to choose
    // the running look.
    st.spin(true);
  };
  ScaleTo(s.spinBtn, 1.0f, 0.8f, 0.05, {});
  SlotAudio::Inst().PlaySound("bt_spin_chang_an");
  // The run starts when the light's animation ends, or after 0.1 without a light, which leaves
  // room for the 0.05 shrink before next scales the button back up.
  if (light) {
    s.autoLight->SetVisible(true);
    SkeletonLoaderExtend::SafelyPlayOnce(s.autoLight, "animation", next);
  } else {
    tween::TweenClock::ui().Delay(0.1, next);
  }
}

// [SECTION] features

void SlotGameUIDownBar::OnRespinEnd() {
  if (!spin_) return;
  // Reaches the endSpecial handler through its std::any registration, which clears ending and
  // specialSpinning before another spin is asked for.
  SlotEvent::Trigger("end-specialSpin", std::any(int32_t{0}));
  if (autoSpinning) {
    // Needed ahead of spin(true), which would otherwise see a spin in progress and return. The
    // pause is lifted too, so the run carries on after this spin.
    spinning = false;
    pauseAutoSpin = false;
    spin_->spin(true);
    return;
  }
  _sb->SetNormalSpin();
  SlotUIMaster::Inst().Trigger(SlotUIMSG::SPIN_STOPPED);
  spinning = false;
}

void SlotGameUIDownBar::OnStartFreeGame(const std::any& payload) {
  // The payload is optional: anything other than a bool gives a null pointer here and counts as
  // false.
  const auto* special = std::any_cast<bool>(&payload);
  const bool isSpectial = special && *special;
  // Raised once per payload type, so listeners registered with either kind hear it.
  SlotEvent::Trigger("start_free_game", UniValue::Empty());
  SlotEvent::Trigger("start_free_game", std::any());
  SlotGame* game = SlotGame::Inst();
  if (!game) return;
  std::shared_ptr<SlotFreeGame> fg = game->GetFreeGame();
  // Free games other than "wheel", or none at all, are handed to the game itself; the rest of the
  // method is for the wheel.
  if (!fg || fg->_type != "wheel") {
    game->OnFreeGameStart(isSpectial);
    return;
  }
  // Copied out because the completion listener runs later and should not depend on the free-game
  // object still being there.
  const int32_t count = fg->_bonusCount;
  WheelAction action("MainUI/wheels.slot", false, false, false, count, 0,
                     [count](const std::vector<WheelReward>& rewards) {
                       // The wheel stands in for the free spins, so their whole number is taken
                       // off the player once it completes, whatever the rewards were.
                       if (SlotPlayer* player = SlotPlayer::Inst()) player->UpdateFreeSpin(-count);
                       SlotGame* g = SlotGame::Inst();
                       for (const WheelReward& r : rewards) {
                         if (g) g->UpdateReward(r._count, true);
                       }
                       SlotUIMaster::Inst().Trigger(SlotUIMSG::FREE_GAME_COMPLETED, std::any(count));
                     });
  SlotUIMaster::Inst().Trigger(SlotUIMSG::BONUS_GAME_WHEEL, std::any(std::move(action)));
}

// [SECTION] guides

void SlotGameUIDownBar::GuideSpin() {
  Tutorial("1");
  // Cleared as the guide starts, so leaving the screen midway does not bring it back.
  Store().SetBool("guide-spin", false);
  std::weak_ptr<ui::Component> weakView = _gameRoot;
  // Touch is off for the half second before the guide appears, so the player cannot start a spin
  // first; it comes back once the view has passed the checks.
  if (ui::Alive(_gameRoot)) _gameRoot->SetTouchable(false);
  const int gen = generation_;
  tween::TweenClock::ui().Delay(0.5, [this, gen, weakView] {
    Tutorial("2");
    auto view = weakView.lock();
    if (gen != generation_ || !ui::Alive(view) || !spin_) return;
    view->SetTouchable(true);
    auto g1 = gameui::Need<ui::Object>(view, "guide_spin1");
    auto g = gameui::Need<ui::Object>(view, "guide_spin");
    for (auto& o : {g1, g})
      if (o) o->SetVisible(true);
    std::weak_ptr<ui::Button> btn = spin_->spinBtn;
    std::vector<ui::Ptr<ui::Object>> lifted = {spin_->spinBtn, g, g1};
    gameui::BrightGuide(
        lifted,
        [btn, g, g1] {
          // Clicks the real spin button, so the first spin goes through OnTap as if the player had
          // tapped it.
          if (auto b = btn.lock(); ui::Alive(b)) b->FireClick(true);
          for (auto& o : {g, g1})
            if (ui::Alive(o)) o->SetVisible(false);
        },
        true);
  });
}

// Follows the same course as GuideSpin, but lifts the reels, and its view must also still be on
// stage after the delay.
void SlotGameUIDownBar::GuideSpinReel() {
  Tutorial("3");
  Store().SetBool("guide-spinreel", false);
  std::weak_ptr<ui::Component> weakView = _gameRoot;
  if (ui::Alive(_gameRoot)) _gameRoot->SetTouchable(false);
  const int gen = generation_;
  tween::TweenClock::ui().Delay(0.5, [this, gen, weakView] {
    Tutorial("4");
    auto view = weakView.lock();
    if (gen != generation_ || !ui::Alive(view) || !view->onStage() || !spin_) return;
    // Win effects of the spin that led here are stopped before the reels are lifted into the
    // guide.
    SlotEffect::Inst().Stop(true);
    view->SetTouchable(true);
    auto reel = gameui::Need<ui::Object>(view, "guide_reel");
    auto reel1 = gameui::Need<ui::Object>(view, "guide_reel1");
    for (auto& o : {reel, reel1})
      if (o) o->SetVisible(true);
    std::vector<ui::Ptr<ui::Object>> lifted;
    for (const char* name : {"effect", "r_bg", "r2", "r3", "r4", "r5", "r1"}) {
      // Themes may lack some of these parts; those not found are left out of the list.
      if (auto o = view->FindChild(name)) lifted.push_back(o);
    }
    lifted.push_back(reel);
    lifted.push_back(reel1);
    std::weak_ptr<ui::Button> btn = spin_->spinBtn;
    gameui::BrightGuide(
        lifted,
        [btn, weakView, reel, reel1] {
          if (auto b = btn.lock(); ui::Alive(b)) b->FireClick(false);
          auto v = weakView.lock();
          if (ui::Alive(v)) {
            // Child order decides what is drawn on top, so the effect layer is given a fixed index
            // when the guide ends.
            if (auto effect = v->FindChild("effect")) v->SetChildIndex(*effect, 20);
          }
          for (auto& o : {reel, reel1})
            if (ui::Alive(o)) o->SetVisible(false);
        },
        true);
  });
}
