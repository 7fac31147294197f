/*
 * Covers how a button's clicks arise and what comes with them: clicks fired from code, taps and
 * holds sent through the input queue, the sound and the pressed look. Each test puts one button
 * from MakeButton on the root of a UiWorld and counts deliveries in a Clicks. FireClick takes
 * effect at once, while taps, presses and pointer events wait until Step or Advance runs the
 * world, so the checks come after one.
 */
#include "platform/ui/Button.h"

#include <gtest/gtest.h>

#include "platform/audio/AudioDevice.h"
#include "platform/core/Log.h"
#include "platform/engine/Time.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Input.h"
#include "tests/platform/ui/UiTestWorld.h"

namespace {

using ui::Button;

// Two tallies, so that a test can tell whether the handlers added to onClick ran, the single
// clickAction, or both.
struct Clicks {
  int handlers = 0;
  int actions = 0;
};

// Both lambdas hold c by reference, so the Clicks must outlive every click on the button.
std::shared_ptr<Button> MakeButton(uitest::UiWorld& w, Clicks& c) {
  auto b = std::make_shared<Button>();
  b->name = "bt";
  b->SetSize(100, 40);
  b->onClick.Add([&c](const ui::TouchEvent&) { ++c.handlers; });
  b->clickAction = [&c](const ui::TouchEvent&) { ++c.actions; };
  w.root().AddChild(b);
  return b;
}

TEST(Button, CodeFiredClicksRunHandlersAndActionOrTheActionOnly) {
  uitest::UiWorld w;
  Clicks c;
  auto b = MakeButton(w, c);
  struct Case {
    bool pressEffect, actionOnly;
    int handlers, actions;
    bool pressedAfter;
  };
  const Case cases[] = {{false, false, 1, 1, false},
                        {true, false, 1, 1, true},
                        {false, true, 0, 1, false},
                        {true, true, 0, 1, true}};
  for (const auto& k : cases) {
    // The rows share one button, so the tallies start again from zero and each row must leave the
    // button released.
    c = {};
    b->FireClick(k.pressEffect, k.actionOnly);
    EXPECT_EQ(c.handlers, k.handlers);
    EXPECT_EQ(c.actions, k.actions);
    EXPECT_EQ(b->pressed(), k.pressedAfter);
    w.Advance(0.2);  // the press effect lets go
    EXPECT_FALSE(b->pressed());
  }
}

TEST(Button, ClickActionIsReplacedAndClearClickRemovesAll) {
  uitest::UiWorld w;
  Clicks c;
  auto b = MakeButton(w, c);
  int second = 0;
  // Assigning clickAction replaces the old action, whereas onClick.Add adds to the handlers
  // already there.
  b->clickAction = [&](const ui::TouchEvent&) { ++second; };
  b->FireClick(false);
  EXPECT_EQ(c.actions, 0);
  EXPECT_EQ(second, 1);
  b->ClearClick();
  b->FireClick(false);
  EXPECT_EQ(c.handlers, 1);
  EXPECT_EQ(second, 1);
}

TEST(Button, ClickCarriesTheTouchPosition) {
  uitest::UiWorld w;
  Clicks c;
  auto b = MakeButton(w, c);
  // The tap lands in the centre of the 100 by 40 button: 200 + 50 = 250 and 300 + 20 = 320.
  b->SetPosition(200, 300);
  ui::Vec2 at;
  b->onClick.Add([&](const ui::TouchEvent& e) { at = e.position; });
  ASSERT_TRUE(ui::Input::Tap(b));
  EXPECT_EQ(c.handlers, 0);  // delivered in the next input step
  w.Step();
  EXPECT_EQ(c.handlers, 1);
  EXPECT_EQ(at, (ui::Vec2{250, 320}));
}

TEST(Button, LongPressCancelsTheClickThatFollows) {
  uitest::UiWorld w;
  struct Case {
    double hold;
    bool withLongPress;
    int clicks, longs;
  };
  // With a 0.3 s long press, 0.2 s still clicks and exactly 0.3 s is already long; without one,
  // even 1 s clicks.
  const Case cases[] = {{0.2, true, 1, 0}, {0.3, true, 0, 1}, {1.0, true, 0, 1}, {1.0, false, 1, 0}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.hold);
    Clicks c;
    auto b = MakeButton(w, c);
    int longs = 0;
    if (k.withLongPress) b->longPress(0.3f)->onAction.Add([&] { ++longs; });
    ASSERT_TRUE(ui::Input::Press(b, k.hold));
    w.Advance(k.hold + 0.1);
    EXPECT_EQ(c.handlers, k.clicks);
    EXPECT_EQ(longs, k.longs);
    // The next row puts a new button in the same place, and this one's lambdas refer to locals
    // that end here.
    b->Dispose();
  }
}

TEST(Button, ClickSoundIsTheButtonsOwnTheDefaultOrNone) {
  uitest::UiWorld w;
  w.AddPackage("common", R"({"items": {"click": {"type": "sound", "duration": 0.2},
                                        "popup_close": {"type": "sound", "duration": 0.3}}})");
  w.root().sound.buttonSound = "ui://common/click";
  Clicks c;
  auto b = MakeButton(w, c);
  core::LogCapture log;
  b->sound = "ui://common/missing";
  b->FireClick(true);
  EXPECT_TRUE(log.Contains("ui: sound ui://common/missing not found"));
  log.Clear();
  auto& played = audio::AudioDevice::Get().log();
  b->RemoveSound();
  b->FireClick(true);
  // The count also covers the click with the missing sound: it did not fall back to the root's
  // default.
  EXPECT_EQ(played.Count("click"), 0);
  // Unlike RemoveSound, a reset hands the choice back to the root's buttonSound.
  b->sound.reset();
  b->FireClick(true);
  EXPECT_EQ(played.Count("click"), 1);
  b->sound = "ui://common/popup_close";
  ui::Input::Tap(b);
  w.Step();
  EXPECT_EQ(played.Count("popup_close"), 1);
  b->FireClick(false);  // without the press effect, no sound
  EXPECT_EQ(played.Count("popup_close"), 1);
  w.root().sound.enabled = false;
  b->FireClick(true);
  EXPECT_EQ(played.Count("popup_close"), 1);
  EXPECT_EQ(log.Warnings(), 0);
}

TEST(Button, PressedLookFollowsItsButtonControllerAndEndsWhilePaused) {
  uitest::UiWorld w;
  Clicks c;
  auto b = MakeButton(w, c);
  auto look = b->AddController("button", {"up", "down"});
  std::vector<std::string> pages;
  look->onChanged.Add([&] { pages.push_back(look->selectedPage()); });
  ui::Input::PointerDown({50, 20});
  w.Step();
  EXPECT_EQ(look->selectedPage(), "down");
  ui::Input::PointerUp({50, 20});
  w.Step();
  EXPECT_EQ(look->selectedPage(), "up");
  EXPECT_EQ(c.handlers, 1);

  // A code-fired press effect lets go after 0.1 s of real time, even at time scale 0.
  w.world().time().SetTimeScale(0);
  b->FireClick(true);
  EXPECT_EQ(look->selectedPage(), "down");
  w.Advance(0.1);
  EXPECT_FALSE(b->pressed());
  EXPECT_EQ(look->selectedPage(), "up");
  // Two presses, one by pointer and one from code, each give one down and one up.
  EXPECT_EQ(pages, (std::vector<std::string>{"down", "up", "down", "up"}));
  EXPECT_EQ(b->clickCount(), 2);
}

}  // namespace
