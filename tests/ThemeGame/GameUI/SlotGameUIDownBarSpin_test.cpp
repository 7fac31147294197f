#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SlotCore/SlotCore/SlotDB.h"
#include "ThemeGame/SlotEffect/SlotEffect.h"
#include "tests/ThemeGame/GameUI/ScreenTestWorld.h"

namespace {

using screentest::ScreenWorld;
using Rows = spintest::ScriptedTheme::Rows;

// The spin button's cases, each from a state reached by real taps: what the
// input does to the early stop, auto-spin and the spins started.
TEST(SpinButton, EdgeCases) {
  struct Case {
    const char* name;
    std::vector<Rows> grids;
    std::function<void(ScreenWorld&)> setup;  // after the first tap
    std::function<void(ScreenWorld&)> input;
    int stops;         // "spinning-stop" raised by the input
    bool autoAfter;    // auto-spin still on
    int spinsStarted;  // "spin" events, the first tap's included
  };
  auto tap = [](ScreenWorld& s) { s.h().Tap(s.Down("Spin_Button")); };
  auto wait = [](double secs) { return [secs](ScreenWorld& s) { s.h().Advance(secs); }; };
  const Case cases[] = {
      {"a tap while rolling stops the reels", {spintest::kLosing}, wait(0.3), tap, 1, false, 1},
      {"not with 3 scatters on the grid", {spintest::kScatters}, wait(0.3), tap, 0, false, 1},
      {"not once the first reel has ended", {spintest::kLosing}, wait(1.7), tap, 0, false, 1},
      {"a tap during auto-spin stops auto-spin only",
       {spintest::kLosing},
       [](ScreenWorld& s) {
         s.h().Advance(0.3);
         s.bar().autoSpinning = true;
         s.bar().autoSpinTime = 10;
       },
       tap,
       0,
       false,
       1},
      {"a tap during a feature spin stops early even in auto-spin",
       {spintest::kLosing},
       [](ScreenWorld& s) {
         s.h().Advance(0.3);
         s.bar().autoSpinning = true;
         s.bar().spinState()->featureSpinning = true;
       },
       tap,
       1,
       true,
       1},
      {"SPIN while spinning is ignored",
       {spintest::kLosing},
       wait(0.3),
       [](ScreenWorld&) { SlotUIMaster::Inst().Trigger(SlotUIMSG::SPIN); },
       0,
       false,
       1},
      {"resume-autospin without auto-spin does nothing",
       {spintest::kLosing},
       wait(0.3),
       [](ScreenWorld&) { SlotEvent::Trigger("resume-autospin", UniValue(0)); },
       0,
       false,
       1},
      {"a long press during auto-spin does nothing",
       {spintest::kLosing},
       [](ScreenWorld& s) {
         s.h().Advance(0.3);
         s.bar().autoSpinning = true;
         s.bar().autoSpinTime = 10;
       },
       [](ScreenWorld& s) { s.h().Press(s.Down("Spin_Button"), 0.5); },
       0,
       true,
       1},
  };
  for (const auto& c : cases) {
    ScreenWorld s;
    s.Listen({"spinning-stop", "spin"});
    ASSERT_TRUE(s.TapSpin(c.grids)) << c.name;
    c.setup(s);
    const int stopsBefore = s.Count("spinning-stop 0");
    c.input(s);
    EXPECT_EQ(s.Count("spinning-stop 0") - stopsBefore, c.stops) << c.name;
    EXPECT_EQ(s.bar().autoSpinning, c.autoAfter) << c.name;
    int spins = 0;
    for (int n = 1; n <= 5; ++n)
      spins += s.Count("spin " + std::to_string(n));
    EXPECT_EQ(spins, c.spinsStarted) << c.name;
  }
}

// A long press of 0.3 s starts ten auto spins, which go on until a tap; the
// count never goes down.
TEST(SpinButton, LongPressAutoSpinsUntilATap) {
  ScreenWorld s;
  s.Listen({"spin"});
  ASSERT_TRUE(s.h().Press(s.Down("Spin_Button"), 0.5));
  // The light's animation plays out first.
  EXPECT_FALSE(s.bar().autoSpinning);
  EXPECT_TRUE(s.Find(s.Down("Spin_Button/auto"))->visible());
  s.h().Advance(0.25);
  EXPECT_TRUE(s.bar().autoSpinning);
  EXPECT_FALSE(s.Find(s.Down("Spin_Button/auto"))->visible());
  EXPECT_EQ(s.bar().autoSpinTime, 10);
  EXPECT_TRUE(s.audio().Played("bt_spin_chang_an"));
  EXPECT_EQ(s.Page(s.Down("Spin_Button"), "spin"), "auto");
  s.h().Advance(15);
  EXPECT_GE(s.Count("spin 3"), 1);
  EXPECT_EQ(s.bar().autoSpinTime, 10);
  s.h().Advance(0.3);
  ASSERT_TRUE(s.h().Tap(s.Down("Spin_Button")));
  EXPECT_FALSE(s.bar().autoSpinning);
  EXPECT_TRUE(s.audio().Played("bt_spin_autostop"));
  ASSERT_TRUE(s.SettleSpin());
  const int before = static_cast<int>(s.log.size());
  s.h().Advance(6);
  EXPECT_EQ(static_cast<int>(s.log.size()), before);
  EXPECT_EQ(s.Page(s.Down("Spin_Button"), "spin"), "spin");
}

// A spin the coins cannot pay during auto-spin ends auto-spin: no "spin", no
// SPIN_STARTED, though the sound and "spin_action" were sent.
TEST(SpinButton, AFailedSpinEndsAutoSpin) {
  screentest::Options o;
  o.coins = 100;
  ScreenWorld s(o);
  s.Listen({"spin", "spin-start"});
  s.bar().autoSpinning = true;
  s.bar().autoSpinTime = 10;
  SlotEvent::Trigger("resume-autospin", UniValue(0));
  EXPECT_FALSE(s.bar().autoSpinning);
  EXPECT_FALSE(s.bar().spinning);
  EXPECT_TRUE(s.log.empty());
  EXPECT_TRUE(s.audio().Played("bt_spin"));
  int actions = 0;
  for (const auto& a : s.sdk().analytics())
    actions += a.event == "spin_action" && a.backend == "firebase" ? 1 : 0;
  EXPECT_EQ(actions, 1);
}

// After the reels stop, a tap skips a normal win's display once.
TEST(SpinButton, ATapAfterTheReelsSkipsANormalWinOnce) {
  ScreenWorld s;
  ASSERT_TRUE(s.TapSpin({spintest::kLineWin}));
  // The reels stop, then the meter's symbols fly for their 0.8 s before the win shows.
  s.h().Advance(4.8);
  ASSERT_TRUE(s.bar().spinning);
  ASSERT_FALSE(SlotEffect::Inst().IsStopped());
  ASSERT_TRUE(s.h().Tap(s.Down("Spin_Button")));
  EXPECT_TRUE(SlotEffect::Inst().IsStopped());
  EXPECT_FALSE(s.game().IsNormalWin());
  ASSERT_TRUE(s.SettleSpin(2));
  EXPECT_EQ(s.player->GetGold(), num::BigInt(1000000 - 2000 + 5000));
}

// A tap on the reels' effect root sends SPIN, which the button takes as a tap.
TEST(SpinButton, TheReelsTapSpins) {
  ScreenWorld s;
  s.Listen({"spin"});
  ASSERT_TRUE(s.h().Tap(s.Root() + "/effect"));
  EXPECT_EQ(s.Count("spin 1"), 1);
  EXPECT_TRUE(s.bar().spinning);
}

// A new player's first completed spin shows the reel guide, the next the bet guide.
TEST(SpinButton, NewPlayerGuidesFollowTheFirstSpins) {
  ScreenWorld s;
  SlotDB::Inst("default").SetBool("new-bird", true);
  ABTestManager::Instance().InitAbTest();
  s.Listen({"guide-spinreel", "guide-bet"});
  ASSERT_TRUE(s.TapSpin());
  ASSERT_TRUE(s.SettleSpin());
  EXPECT_EQ(s.Count("guide-spinreel 0"), 1);
  EXPECT_EQ(s.Count("guide-bet 0"), 0);
  s.h().Advance(0.6);
  // The spotlight takes the next tap inside the first lifted object.
  auto dim = ui::Root::Inst().FindChild("guide_dim");
  ASSERT_NE(dim, nullptr);
  const ui::Vec2 at = ui::Input::CentreOf(*s.Find(s.Root() + "/effect"));
  ui::Input::PointerDown(at);
  ui::Input::PointerUp(at);
  s.h().Step(2);
  EXPECT_TRUE(dim->disposed());
  EXPECT_TRUE(s.bar().spinning);
  ASSERT_TRUE(s.SettleSpin());
  EXPECT_EQ(s.Count("guide-bet 0"), 1);
  EXPECT_FALSE(SlotDB::Inst("default").GetBool("guide-spinreel", true));
  EXPECT_FALSE(SlotDB::Inst("default").GetBool("guide-bet", true));
}

// The button's looks.
TEST(SpinBehaviorTest, SettersAndTheRelockAfterLeaving) {
  ScreenWorld s;
  SpinBehavior& sb = *s.screen().sb();
  auto btn = sb.GetSpinBtn();
  struct Step {
    std::function<void()> set;
    const char* page;
    bool grayed;
    bool touchable;
  };
  const Step steps[] = {
      {[&] { sb.SetNormalSpin(); }, "spin", false, true},
      {[&] { sb.SetAutoSpin(3); }, "auto", false, true},
      {[&] { sb.SetRunFree(); }, "free", false, false},
      {[&] { sb.SetNormalSpin(); }, "spin", false, true},
      {[&] { sb.SetEndSpin(); }, "stop", true, true},
      {[&] { sb.SetSpinBtnTouchable(false); }, "stop", true, false},
      {[&] { sb.SetSpinBtnTouchable(true); }, "spin", false, true},
      {[&] { sb.SetRunSpin(true); }, "auto", true, false},
  };
  for (const auto& step : steps) {
    step.set();
    EXPECT_EQ(s.Page(s.Down("Spin_Button"), "spin"), step.page);
    EXPECT_EQ(btn->grayed(), step.grayed) << step.page;
    EXPECT_EQ(btn->touchable(), step.touchable) << step.page;
  }
  EXPECT_TRUE(sb.ButtonInAutoSpin());
  s.h().Advance(0.25);
  EXPECT_TRUE(btn->touchable());
  EXPECT_FALSE(btn->grayed());

  // The counter hides without touching the page, shows with page "free".
  sb.SetFeatureSpin(0);
  EXPECT_EQ(s.Page(s.Down("Spin_Button"), "spin"), "auto");
  EXPECT_FALSE(s.Find(s.Down("FreeGame_nu"))->visible());
  sb.SetFeatureSpin(7);
  EXPECT_EQ(s.Text(s.Down("FreeGame_nu")), "7");
  EXPECT_EQ(s.Page(s.Down("Spin_Button"), "spin"), "free");

  // Left within the 0.2 s: nothing changes afterwards.
  sb.SetRunSpin(false);
  btn->RemoveFromParent();
  s.h().Advance(0.25);
  EXPECT_FALSE(btn->touchable());
}

}  // namespace
