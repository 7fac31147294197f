/*
 * Drives popup windows through a simulated screen and checks what users of them rely on: the order
 * of callbacks and events at closing, when a window is disposed or kept for reuse, and what
 * happens when its component cannot be made. Each test builds a PopupWorld, which supplies the
 * clock, the taps and a log of notes and window events. Windows are made, shown and closed by
 * separate calls, and the tests compare that log after moving the clock on. The toast and the box
 * popup are then checked as complete flows.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/ui/Controller.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Transition.h"
#include "tests/SlotCore/SlotCore/PopupTestWorld.h"

namespace {

using popuptest::kFrame;
using popuptest::PopupWorld;
using Lines = std::vector<std::string>;

// Every close by "bt_close" runs: close transition (when one plays),
// listener, "close-window" (window still up), hide, dispose unless retained,
// "window-closed" (window gone).
TEST(PopupWindow, CloseOrderByTransitionAndRetention) {
  struct Case {
    const char* comp;
    bool playCloseTransition;
    // True keeps the closed window in RetainWindows for reuse; false disposes it.
    bool autoDispose;
    double transition;  // seconds played before the listener; 0: none
    bool reversed;
  };
  const Case cases[] = {
      {"PopupDiappear", true, false, 0.3, false}, {"PopupDiappear", true, true, 0.3, false},
      {"PopupDiappear", false, false, 0, false},  {"PopupDiappear", false, true, 0, false},
      {"PopupAppear", true, false, 0.4, true},    {"PopupAppear", true, true, 0.4, true},
      {"PopupAppear", false, false, 0, false},    {"PopupAppear", false, true, 0, false},
      {"PopupPlain", true, false, 0, false},      {"PopupPlain", true, true, 0, false},
      {"PopupPlain", false, false, 0, false},     {"PopupPlain", false, true, 0, false},
  };
  for (const Case& c : cases) {
    const std::string label =
        fmt::format("{} play={} retain={}", c.comp, c.playCloseTransition, c.autoDispose);
    PopupWorld w;
    ui::Ptr<ui::Window> win;
    // Both start at the opposite of the expected value, so a handler that never runs fails the
    // test.
    bool upAtCloseWindow = false, upAtWindowClosed = true;
    // The handlers hold win by reference because it is made only after they are registered.
    SlotEvent::RegisterEvent("close-window", [&](const UniValue&) { upAtCloseWindow = win->showing(); });
    SlotEvent::RegisterEvent("window-closed", [&](const UniValue&) { upAtWindowClosed = win->showing(); });
    win = SlotTools::CreatePopupWindow(
        "popuptest", c.comp, [&] { w.Note("listener"); }, c.playCloseTransition, c.autoDispose);
    SlotTools::ShowPopupWindow(win);
    ASSERT_TRUE(w.h.Tap(std::string("window:") + c.comp + "/bt_close")) << label;
    const double clicked = w.Now();  // the tap lands in the frame Tap steps
    if (c.transition > 0) {
      EXPECT_FALSE(win->content()->touchable()) << label << ": untouchable while the transition plays";
      // Played backwards, "appear" starts from its end, so a quarter of the way into its 0.4 s the
      // content is still mostly opaque; played forwards it would still be fading in.
      w.h.Advance(0.1);
      const float alpha = win->content()->alpha();
      if (c.reversed) {
        EXPECT_GT(alpha, 0.5f) << label << ": \"appear\" plays backwards";
      }
    }
    // With or without the 0.1 s above, 0.6 s outlasts the longest transition, 0.4 s.
    w.h.Advance(0.6);
    const std::string comp = c.comp;
    EXPECT_EQ(w.log, (Lines{"listener", "close-window " + comp, "window-closed " + comp})) << label;
    ASSERT_EQ(w.times.size(), 3u) << label;
    // The listener waits for the transition and nothing else; one frame of slack covers stepping.
    EXPECT_NEAR(w.times[0] - clicked, c.transition, kFrame + 1e-9) << label;
    EXPECT_TRUE(upAtCloseWindow) << label;
    EXPECT_FALSE(upAtWindowClosed) << label;
    EXPECT_EQ(win->disposed(), !c.autoDispose) << label;
    EXPECT_EQ(SlotTools::RetainWindows().size(), c.autoDispose ? 1u : 0u) << label;
    // A kept window must accept touches again, or its next showing could not be closed by a tap.
    if (!win->disposed()) {
      EXPECT_TRUE(win->content()->touchable()) << label;
    }
  }
}

TEST(PopupWindow, RetainedWindowComesBackWithItsFirstListener) {
  PopupWorld w;
  auto first = SlotTools::CreatePopupWindow(
      "popuptest", "PopupPlain", [&] { w.Note("first"); }, true, true);
  // The window is kept from its creation on, before any closing, so the same package and component
  // give it back and the second listener is dropped.
  auto again = SlotTools::CreatePopupWindow(
      "popuptest", "PopupPlain", [&] { w.Note("second"); }, true, true);
  EXPECT_EQ(first, again);
  auto fresh = SlotTools::CreatePopupWindow("popuptest", "PopupPlain", [&] { w.Note("fresh"); });
  EXPECT_NE(fresh, first) << "without autoDispose a new window is made";

  // Two rounds show that closing neither disposes the window nor uses up its listener.
  for (int round = 0; round < 2; ++round) {
    SlotTools::ShowPopupWindow(again);
    ASSERT_TRUE(w.h.Tap("window:PopupPlain/bt_close"));
    EXPECT_FALSE(again->disposed());
  }
  EXPECT_EQ(w.log, (Lines{"first", "close-window PopupPlain", "window-closed PopupPlain", "first",
                          "close-window PopupPlain", "window-closed PopupPlain"}));

  // A retained window someone else disposed is not handed out again.
  again->Dispose();
  auto rebuilt = SlotTools::CreatePopupWindow("popuptest", "PopupPlain", {}, true, true);
  EXPECT_NE(rebuilt, again);
  EXPECT_TRUE(ui::Alive(rebuilt->content()));

  SlotTools::ShowPopupWindow(rebuilt);
  // Disposing the kept windows also takes down one that is on screen.
  SlotTools::DisposeRetainWindows();
  EXPECT_TRUE(rebuilt->disposed());
  EXPECT_FALSE(rebuilt->showing());
  EXPECT_TRUE(SlotTools::RetainWindows().empty());
}

TEST(PopupWindow, ShowingsListEachWindowOnceUntilClosed) {
  PopupWorld w;
  auto a = SlotTools::CreatePopupWindow("popuptest", "PopupPlain");
  auto b = SlotTools::CreatePopupWindow("popuptest", "PopupDiappear");
  SlotTools::ShowPopupWindow(a);
  SlotTools::ShowPopupWindow(a);
  SlotTools::ShowPopupWindow(b);
  auto& data = SlotTools::popupWindowsData();
  ASSERT_EQ(data.showings.size(), 2u);
  // The list holds weak references, so being listed does not keep a window alive.
  EXPECT_EQ(data.showings[0].lock(), a);
  EXPECT_EQ(ui::Root::Inst().openWindowCount(), 2);
  b->Hide();  // by other means: listed, not counted
  // Hide goes round ClosePopupWindow: no events are logged and the entry stays, so the list size
  // and OpenCount differ.
  EXPECT_EQ(data.showings.size(), 2u);
  EXPECT_EQ(data.OpenCount(), 1);
  SlotTools::ClosePopupWindow(a);
  SlotTools::ClosePopupWindow(a);  // not listed any more: both events again
  EXPECT_EQ(data.showings.size(), 1u);
  EXPECT_EQ(w.log, (Lines{"close-window PopupPlain", "window-closed PopupPlain", "close-window PopupPlain",
                          "window-closed PopupPlain"}));
}

// A component that cannot be made: one logged line, and a window without
// content that is never shown (no empty modal layer over the screen).
TEST(PopupWindow, MissingContentLogsOnceAndIsNeverShown) {
  const std::string cases[][2] = {
      {"popuptest", "Missing"}, {"popuptest", "NotAComponent"}, {"nopkg", "PopupPlain"}};
  for (const auto& c : cases) {
    PopupWorld w;
    auto win = SlotTools::CreatePopupWindow(c[0], c[1]);
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->content(), nullptr);
    const std::string line = "window not create, component name is " + c[1] + " package name is " + c[0];
    EXPECT_TRUE(w.h.log().ContainsAt(core::LogLevel::Error, line)) << c[1];
    EXPECT_EQ(w.h.log().Errors(), 1) << c[1];
    SlotTools::ShowPopupWindow(win);
    EXPECT_EQ(ui::Root::Inst().openWindowCount(), 0) << c[1];
    EXPECT_TRUE(ui::Root::Inst().touchable());
    // Closing still sends both events, so code waiting for them goes on, though nothing was ever
    // shown.
    SlotTools::ClosePopupWindow(win);
    EXPECT_EQ(w.log, (Lines{"close-window " + c[1], "window-closed " + c[1]})) << c[1];
    // The ready-made popups go on without their content.
    SlotTools::CloseableWindow(win, false);
  }
}

TEST(PopupWindow, GameWindowClosesAtOnceDespiteItsTransition) {
  PopupWorld w;
  auto win = SlotTools::PopupGameWindow("PopupDiappear");
  ASSERT_TRUE(win->showing());
  ASSERT_TRUE(w.h.Tap("window:PopupDiappear/bt_close"));
  // The clock has not been moved since the tap, so both events here mean that no closing
  // transition was waited for.
  EXPECT_EQ(w.log, (Lines{"close-window PopupDiappear", "window-closed PopupDiappear"}));
  EXPECT_TRUE(win->disposed());
}

TEST(PopupWindow, AsyncWindowArrivesNextFrameOrRetainedAtOnce) {
  PopupWorld w;
  ui::Ptr<ui::Window> got;
  SlotTools::CreatePopupWindowAsync("popuptest", "PopupPlain", [&](ui::Ptr<ui::Window> win) { got = win; });
  // For a window that must be made, the callback does not run inside the call, so a caller cannot
  // use the result yet.
  EXPECT_EQ(got, nullptr);
  w.h.Step();
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->name, "PopupPlain");
  // By default this form keeps the window for reuse, which the next call depends on.
  EXPECT_EQ(SlotTools::RetainWindows().size(), 1u);

  ui::Ptr<ui::Window> retained;
  SlotTools::CreatePopupWindowAsync(
      "popuptest", "PopupPlain", [&](ui::Ptr<ui::Window> win) { retained = win; }, false);
  EXPECT_EQ(retained, got) << "a retained window is handed out at once, whatever autoDispose says";

  int missing = 0;
  SlotTools::CreatePopupWindowAsync("popuptest", "Missing", [&](ui::Ptr<ui::Window>) { ++missing; });
  w.h.Step(2);
  // On failure the callback is not called at all; the log line is the only sign.
  EXPECT_EQ(missing, 0);
  EXPECT_TRUE(w.h.log().Contains("window not create, component name is Missing package name is popuptest"));
}

TEST(PopupWindow, CloseableWindowTogglesTheCloseButton) {
  PopupWorld w;
  auto win = SlotTools::CreatePopupWindow("popuptest", "PopupDiappear");
  auto close = win->content()->FindChild("close");
  SlotTools::CloseableWindow(win, false);
  EXPECT_FALSE(close->touchable());
  SlotTools::CloseableWindow(win, true);
  EXPECT_TRUE(close->touchable());
}

TEST(PopupWindow, AddPackageFindsRegisteredPackagesOnly) {
  PopupWorld w;
  EXPECT_NE(SlotTools::AddPackage("popuptest"), nullptr);
  EXPECT_EQ(SlotTools::AddPackage("pack_nowhere"), nullptr);
}

TEST(PopupToast, ShowsItsPageAndClosesWhenItsFirstTransitionEnds) {
  PopupWorld w;
  SlotTools::PopupToast(3);
  ui::Window* toast = ui::Root::Inst().FindWindow("Popup_Tip");
  ASSERT_NE(toast, nullptr);
  EXPECT_EQ(toast->content()->GetController(0)->selectedIndex(), 3);
  // Read from the component, so the test follows the transition's length. The toast is looked up
  // anew below because the raw pointer may not outlive the window.
  const double length = toast->content()->GetTransition(0)->totalDuration();
  // Stops 0.05 s before the end, and the next step goes 0.05 s past it.
  w.h.Advance(length - 0.05);
  EXPECT_NE(ui::Root::Inst().FindWindow("Popup_Tip"), nullptr);
  w.h.Advance(0.1);
  EXPECT_EQ(ui::Root::Inst().FindWindow("Popup_Tip"), nullptr);
  EXPECT_EQ(w.log, (Lines{"close-window Popup_Tip", "window-closed Popup_Tip"}));
}

TEST(PopupToast, ClosedByHandItIsNotClosedAgain) {
  PopupWorld w;
  SlotTools::PopupToast(0);
  ASSERT_TRUE(w.h.Tap("window:Popup_Tip/bt_close"));
  // Runs on so that a second close by the transition's end would show up as another pair of
  // events.
  w.h.Advance(3);
  EXPECT_EQ(w.log, (Lines{"close-window Popup_Tip", "window-closed Popup_Tip"}));
}

// Either box pays coin1 and shows coin2 on the other; the coins fly to the
// counter, then the popup closes and the listener runs once.
TEST(PopupBox, PaysTheFirstAmountWhicheverBoxIsTapped) {
  for (const char* box : {"box1", "box2"}) {
    PopupWorld w("theme_fixtureplain");
    w.BindGold();
    SlotPlayer* player = SlotPlayer::Create("player");
    player->SetGold(num::BigInt(1000));
    auto counter = w.AddToRoot("coin", 40, 40, 200, 60);
    w.game->coinPosition = counter;
    int done = 0;
    SlotTools::PopupBox(100, 500, [&] { ++done; });
    ui::Window* win = ui::Root::Inst().FindWindow("popup_box");
    ASSERT_NE(win, nullptr);
    auto content = win->content();
    const bool first = std::string(box) == "box1";
    const std::string otherBox = first ? "box2" : "box1";
    ASSERT_TRUE(w.h.Tap(std::string("window:popup_box/") + box));
    EXPECT_FALSE(w.h.Tap("window:popup_box/" + otherBox)) << "both boxes are untouchable once one is picked";
    // FireClick does not go through touch, so the untouchable state cannot stop it; the popup
    // itself must ignore a second pick.
    content->Child<ui::Button>(otherBox)->FireClick(false);  // a second pick fired by code
    w.h.Advance(1.05);                                       // the box opens in 1 s
    // The gold is paid as the box opens, ahead of the coin flight and the closing: 1000 + 100 =
    // 1100.
    EXPECT_EQ(player->GetGold(), num::BigInt(1100)) << box;
    // The field of the tapped box shows the amount paid: "coin" for box1, "coin1" for box2.
    auto tapped = content->Child<ui::TextField>(first ? "coin" : "coin1");
    auto other = content->Child<ui::TextField>(first ? "coin1" : "coin");
    EXPECT_TRUE(tapped->visible());
    EXPECT_EQ(tapped->displayText(), "100");
    EXPECT_TRUE(other->visible());
    EXPECT_EQ(other->displayText(), "500");
    EXPECT_TRUE(w.h.log().Contains("popupbox: 100, 500"));
    w.h.Advance(1.2);
    EXPECT_EQ(done, 1) << box;
    EXPECT_EQ(player->GetGold(), num::BigInt(1100)) << box << ": a second tap paid nothing";
    // One GOLD entry before the closing events shows a single payment.
    EXPECT_EQ(w.log, (Lines{"GOLD 100", "close-window popup_box", "window-closed popup_box"})) << box;
  }
}

}  // namespace
