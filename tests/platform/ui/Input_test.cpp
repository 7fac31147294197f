/*
 * Drives the input queue against a small screen: what blocks a tap, how touches bubble, how
 * gestures and raw pointer events become clicks, long presses and drags, and which field holds the
 * focus. Each test builds a Screen, which wires the tree and counts clicks in its own members.
 * Tap, Press, Drag and the pointer calls only queue work, and Step or Advance on the world
 * delivers it. A tap is checked for blockers when it is queued and again when it is delivered.
 */
#include "platform/ui/Input.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/Window.h"
#include "tests/platform/ui/UiTestWorld.h"

namespace {

using ui::Button;
using ui::Component;

// root/view/panel/bt, plus a window that can be shown above the view.
struct Screen {
  // As the first member it is built before the objects that go on its root and destroyed after
  // them.
  uitest::UiWorld w;
  std::shared_ptr<Component> view = std::make_shared<Component>();
  std::shared_ptr<Component> panel = std::make_shared<Component>();
  std::shared_ptr<Button> bt = std::make_shared<Button>();
  std::shared_ptr<ui::Window> popup = std::make_shared<ui::Window>();
  std::shared_ptr<Button> popupButton = std::make_shared<Button>();
  int clicks = 0, popupClicks = 0;

  Screen() {
    view->name = "view";
    panel->name = "panel";
    bt->name = "bt";
    bt->SetSize(100, 50);
    panel->AddChild(bt);
    view->AddChild(panel);
    w.root().AddChild(view);
    // The handlers capture this, so a Screen must stay where it was built and not be copied or
    // moved.
    bt->onClick.Add([this](const ui::TouchEvent&) { ++clicks; });
    popup->name = "Popup_Tip";
    auto content = std::make_shared<Component>();
    // This size decides the cover cases: at (0, 0) the window lies over bt, which spans 100 by 50
    // from the origin, and at (600, 1000) it is well clear.
    content->SetSize(400, 300);
    popupButton->name = "bt_close";
    popupButton->SetPosition(300, 20);
    popupButton->SetSize(80, 80);
    content->AddChild(popupButton);
    popup->SetContent(content);
    popup->SetPosition(600, 1000);  // clear of bt unless a case moves it
    popupButton->onClick.Add([this](const ui::TouchEvent&) { ++popupClicks; });
  }
};

TEST(Input, TapReachesOnlyShownTouchableUnblockedObjects) {
  struct Case {
    const char* what;
    std::function<void(Screen&)> arrange;
    const char* blocker;  // "" when the tap goes through
  };
  // The blocker names the object at fault, not the one tapped: hiding panel gives root/view/panel
  // although the tap aimed at bt.
  const Case cases[] = {
      {"plain", [](Screen&) {}, ""},
      {"invisible ancestor", [](Screen& s) { s.panel->SetVisible(false); }, "invisible: root/view/panel"},
      {"untouchable ancestor", [](Screen& s) { s.view->SetTouchable(false); }, "not touchable: root/view"},
      {"root not touchable", [](Screen& s) { s.w.root().SetTouchable(false); }, "the root is not touchable"},
      {"modal window above",
       [](Screen& s) {
         s.popup->modal = true;
         s.popup->Show();
       },
       "modal window Popup_Tip lies above"},
      {"non-modal window elsewhere", [](Screen& s) { s.popup->Show(); }, ""},
      {"non-modal window over it",
       [](Screen& s) {
         s.popup->SetPosition(0, 0);
         s.popup->Show();
       },
       "covered by root/Popup_Tip"},
      {"off stage", [](Screen& s) { s.view->RemoveFromParent(); }, "not on stage"},
      {"modal wait",
       [](Screen& s) {
         core::LogCapture quiet;
         s.w.root().ShowModalWait();
       },
       "the modal wait is shown"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Every row gets a new Screen, since an arrangement such as a hidden panel would block the
    // rows after it too.
    Screen s;
    c.arrange(s);
    EXPECT_EQ(ui::Input::Blocker(*s.bt), c.blocker);
    core::LogCapture log;
    // Tap answers at once whether it was queued; a blocked tap returns false, logs the reason and
    // leaves nothing for the Step to deliver.
    bool queued = ui::Input::Tap(s.bt);
    s.w.Step();
    bool through = std::string(c.blocker).empty();
    EXPECT_EQ(queued, through);
    EXPECT_EQ(s.clicks, through ? 1 : 0);
    if (!through) {
      EXPECT_TRUE(log.Contains(std::string("bt blocked: ") + c.blocker));
    }
  }
}

TEST(Input, AModalWindowItselfCanBeTapped) {
  Screen s;
  // A modal window blocks what lies below it, but not its own content.
  s.popup->modal = true;
  s.popup->Show();
  EXPECT_TRUE(ui::Input::Tap(s.popupButton));
  s.w.Step();
  EXPECT_EQ(s.popupClicks, 1);
}

TEST(Input, ABlockerAppearingBeforeDeliveryStopsTheTap) {
  Screen s;
  ASSERT_TRUE(ui::Input::Tap(s.bt));
  // The tap was already accepted, so only the second check, at delivery, can stop it.
  s.w.root().SetTouchable(false);
  core::LogCapture log;
  s.w.Step();
  EXPECT_EQ(s.clicks, 0);
  EXPECT_TRUE(log.Contains("the root is not touchable"));
}

TEST(Input, TouchEventsBubbleAndTheRootSeesEveryBegin) {
  Screen s;
  std::vector<std::string> seen;
  s.panel->onTouchBegin.Add([&](const ui::TouchEvent& e) { seen.push_back("panel<" + e.target->name); });
  s.w.root().onAnyTouchBegin.Add([&](const ui::TouchEvent& e) { seen.push_back("any<" + e.target->name); });
  s.bt->onTouchEnd.Add([&](const ui::TouchEvent&) { seen.push_back("end"); });
  ui::Input::Tap(s.bt);
  s.w.Step();
  // The panel hears the touch by bubbling and the root through onAnyTouchBegin, and both see bt,
  // the object touched, as the target. The end comes last.
  EXPECT_EQ(seen, (std::vector<std::string>{"panel<bt", "any<bt", "end"}));
}

TEST(Input, GesturesRunOneAfterAnother) {
  Screen s;
  // The press holds the queue for its 0.1 s and the tap waits behind it. So the first Step gives
  // no click, the Advance gives the one from the press, and a further Step the one from the tap.
  ui::Input::Press(s.bt, 0.1);
  ui::Input::Tap(s.bt);
  s.w.Step();
  EXPECT_EQ(s.clicks, 0);
  s.w.Advance(0.1);
  EXPECT_EQ(s.clicks, 1);  // the press released
  s.w.Step();
  EXPECT_EQ(s.clicks, 2);  // then the tap
  EXPECT_TRUE(s.w.stage().input().idle());
}

// A draggable button follows the pointer; the path must not follow the button.
TEST(Input, ADraggedObjectThatFollowsThePointerEndsWhereThePathEnds) {
  Screen s;
  s.bt->SetPosition(100, 200);
  ui::Vec2 grab, start;
  // The grab point and the start position are taken once. Each move then sets start plus the whole
  // distance from the grab point, in the panel's coordinates, which stay put while the button
  // moves.
  s.bt->onTouchBegin.Add([&](const ui::TouchEvent& e) {
    grab = s.panel->GlobalToLocal(e.position);
    start = s.bt->position();
  });
  s.bt->onTouchMove.Add([&](const ui::TouchEvent& e) {
    s.bt->SetPosition(start + (s.panel->GlobalToLocal(e.position) - grab));
  });
  // The points are local to the button where it lies at the start: with bt at (100, 200) the path
  // runs from (150, 225) to (450, 325). That is a move of (300, 100), so the button ends at (400,
  // 300). Points converted anew on each move would shift with the button and overshoot.
  ASSERT_TRUE(ui::Input::Drag(s.bt, {50, 25}, {350, 125}, 6));
  s.w.Step(8);
  EXPECT_EQ(s.bt->position(), (ui::Vec2{400, 300}));
  EXPECT_TRUE(s.w.stage().input().idle());
}

TEST(Input, AHandlerDisposingTheButtonEndsTheGestureSafely) {
  Screen s;
  // Disposing the view takes the button with it in the middle of its own gesture, so the rest of
  // the tap must find no live target and give no click.
  s.bt->onTouchBegin.Add([&](const ui::TouchEvent&) { s.view->Dispose(); });
  ui::Input::Tap(s.bt);
  s.w.Step();
  EXPECT_EQ(s.clicks, 0);
  EXPECT_TRUE(s.bt->disposed());
}

TEST(Input, ExceptionsInHandlersAreLoggedAtTheInputStep) {
  Screen s;
  s.bt->onClick.Add([](const ui::TouchEvent&) { throw std::runtime_error("boom"); });
  core::LogCapture log;
  ui::Input::Tap(s.bt);
  // The exception must not leave Step, and the failed tap must not stay in the queue and hold up
  // later input.
  s.w.Step();
  EXPECT_TRUE(log.Contains("ui: error in an input handler: boom"));
  EXPECT_TRUE(s.w.stage().input().idle());
}

TEST(Input, PointerDownAndUpClickButAHeldPointerFiresTheLongPressInstead) {
  struct Case {
    const char* what;
    ui::Vec2 down;
    double hold;  // seconds between the frame of the down and the release
    ui::Vec2 up;
    std::function<void(Screen&)> meanwhile;  // while the pointer is down
    int clicks, longs;
  };
  // bt covers 100 by 50 from the origin, so on is its centre and off lies past its right edge.
  const ui::Vec2 on{50, 25}, off{500, 25};
  const Case cases[] = {
      {"down and up", on, 0, on, nullptr, 1, 0},
      {"held just short of the long press", on, 0.29, on, nullptr, 1, 0},
      {"held to the long press", on, 0.3, on, nullptr, 0, 1},
      {"held long", on, 2, on, nullptr, 0, 1},
      {"released off the button", on, 0.1, off, nullptr, 0, 0},
      {"went down elsewhere", off, 0.1, on, nullptr, 0, 0},
      {"covered while held", on, 0.1, on,
       [](Screen& s) {
         s.popup->SetPosition(0, 0);
         s.popup->Show();
       },
       0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Screen s;
    int longs = 0;
    s.bt->longPress(0.3f)->onAction.Add([&] { ++longs; });
    ui::Input::PointerDown(c.down);
    s.w.Step();
    // The pressed look starts with the down event, and only if that event landed on the button.
    EXPECT_EQ(s.bt->pressed(), c.down == on);
    if (c.meanwhile) c.meanwhile(s);
    // A hold of 0 skips the Advance, so the release is delivered in the very next Step.
    if (c.hold > 0) s.w.Advance(c.hold);
    ui::Input::PointerUp(c.up);
    s.w.Step();
    EXPECT_EQ(s.clicks, c.clicks);
    EXPECT_EQ(longs, c.longs);
    EXPECT_FALSE(s.bt->pressed());
    EXPECT_TRUE(s.w.stage().input().idle());
  }
}

TEST(Input, PointerEventsOfOneFrameRunInOrder) {
  Screen s;
  std::vector<std::string> seen;
  s.bt->onTouchBegin.Add([&](const ui::TouchEvent&) { seen.push_back("begin"); });
  s.bt->onTouchMove.Add(
      [&](const ui::TouchEvent& e) { seen.push_back("move " + std::to_string(int(e.position.x))); });
  s.bt->onTouchEnd.Add([&](const ui::TouchEvent&) { seen.push_back("end"); });
  // All five events are queued before the one Step, which must replay them singly and in order,
  // without merging the two moves.
  ui::Input::PointerDown({10, 10});
  ui::Input::PointerMove({20, 10});
  ui::Input::PointerMove({30, 10});
  ui::Input::PointerUp({30, 10});
  ui::Input::PointerMove({40, 10});  // nothing is down any more
  s.w.Step();
  EXPECT_EQ(seen, (std::vector<std::string>{"begin", "move 20", "move 30", "end"}));
  EXPECT_EQ(s.clicks, 1);
}

// A tap on a text input gives it the focus; a touch elsewhere, or the field
// hidden or covered, takes it away, and only a touch away says the field was left.
TEST(Input, ATappedFieldHasTheFocusUntilATouchElsewhere) {
  Screen s;
  auto field = std::make_shared<ui::TextInput>();
  field->name = "field";
  // The field starts at y 200, clear of bt, so a tap on bt counts as a touch elsewhere.
  field->SetPosition(0, 200);
  field->SetSize(300, 60);
  s.view->AddChild(field);
  int left = 0;
  field->onFocusOut.Add([&] { ++left; });
  EXPECT_EQ(ui::Input::Focused(), nullptr);
  ASSERT_TRUE(ui::Input::Tap(field));
  s.w.Step(2);
  EXPECT_EQ(ui::Input::Focused(), field);
  // Tapping it again keeps it; a button elsewhere takes the focus away, then clicks.
  ASSERT_TRUE(ui::Input::Tap(field));
  s.w.Step(2);
  EXPECT_EQ(left, 0);
  ASSERT_TRUE(ui::Input::Tap(s.bt));
  s.w.Step(2);
  EXPECT_EQ(ui::Input::Focused(), nullptr);
  EXPECT_EQ(left, 1);
  EXPECT_EQ(s.clicks, 1);

  // A modal window over it, or the field hidden: it takes no more keys.
  ui::Input::Focus(field);
  s.popup->modal = true;
  s.popup->SetPosition(0, 0);
  s.popup->Show();
  // No Step comes between: the focus must be gone as soon as it is asked for.
  EXPECT_EQ(ui::Input::Focused(), nullptr);
  s.popup->Hide();
  ui::Input::Focus(field);
  field->SetVisible(false);
  EXPECT_EQ(ui::Input::Focused(), nullptr);
  field->SetVisible(true);
  EXPECT_EQ(ui::Input::Focused(), nullptr) << "a dropped focus does not come back by itself";
  // An untouchable field cannot be tapped into.
  field->SetTouchable(false);
  EXPECT_FALSE(ui::Input::Tap(field));
  // Raw pointer events are queued without the check that made Tap return false, so this proves
  // that a touch delivered at that spot gives no focus either.
  ui::Input::PointerDown(ui::Input::CentreOf(*field));
  ui::Input::PointerUp(ui::Input::CentreOf(*field));
  s.w.Step();
  EXPECT_EQ(ui::Input::Focused(), nullptr);
}

TEST(Input, AWindowKeepsTheCloseButtonItsOwnerRecorded) {
  Screen s;
  EXPECT_EQ(ui::Input::CloseButtonOf(*s.popup), nullptr);
  ui::Input::SetCloseButton(s.bt);  // in no window: nothing to record
  EXPECT_EQ(ui::Input::CloseButtonOf(*s.popup), nullptr);
  ui::Input::SetCloseButton(s.popupButton);  // the window that holds it
  EXPECT_EQ(ui::Input::CloseButtonOf(*s.popup), s.popupButton);
  auto other = std::make_shared<Button>();
  ui::Input::SetCloseButton(s.popup, other);  // bound again: the last binding counts
  EXPECT_EQ(ui::Input::CloseButtonOf(*s.popup), other);
  // Once the recorded button is disposed the window has none; it does not go back to popupButton,
  // bound earlier.
  other->Dispose();
  EXPECT_EQ(ui::Input::CloseButtonOf(*s.popup), nullptr);
  auto gone = std::make_shared<ui::Window>();
  ui::Input::SetCloseButton(gone, s.bt);
  // This pointer is only compared, never followed. Whether the new window gets the same address is
  // up to the allocator, so the check below runs only when it does.
  const ui::Window* was = gone.get();
  gone.reset();
  auto again = std::make_shared<ui::Window>();
  // A window made where a gone one lay does not inherit its close.
  if (again.get() == was) {
    EXPECT_EQ(ui::Input::CloseButtonOf(*again), nullptr);
  }
}

}  // namespace
