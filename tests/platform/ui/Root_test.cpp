/*
 * Builds small UI trees in a test world and asks the root which object a screen point touches, why
 * a tap cannot reach its target, how the scale follows the screen, and when an unseen modal window
 * is logged. The hit and blocker tables share one fixture, built afresh for every case, changed by
 * the case's own function and then queried, so no case sees another's changes. The blocker table
 * also sends a real tap, which ties the explanation to what the tap does. The last table advances
 * time around the settle limit and counts the logged errors.
 */
#include "platform/ui/Root.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graph.h"
#include "platform/ui/Input.h"
#include "platform/ui/List.h"
#include "platform/ui/Window.h"
#include "tests/platform/ui/UiTestWorld.h"

namespace {

using ui::Button;
using ui::Component;

// root/view: a button, a panel with a label, a list of button rows whose
// view shows two rows, and a second button under a cover; a popup window
// that cases show.
struct Screen {
  // Declared first, so the world exists before the UI objects below are made and is destroyed
  // after them.
  uitest::UiWorld w;
  std::shared_ptr<Component> view = std::make_shared<Component>();
  std::shared_ptr<Button> bt = std::make_shared<Button>();
  std::shared_ptr<Component> panel = std::make_shared<Component>();
  std::shared_ptr<ui::Object> label = std::make_shared<ui::Object>();
  std::shared_ptr<ui::List> list = std::make_shared<ui::List>();
  std::shared_ptr<Button> bt2 = std::make_shared<Button>();
  std::shared_ptr<ui::Graph> cover = std::make_shared<ui::Graph>();
  std::shared_ptr<ui::Window> popup = std::make_shared<ui::Window>();

  Screen() {
    // A row is 400 wide but its button covers just the left 100, so x = 50 touches the button and
    // x = 300 falls through to the list.
    w.AddPackage("p", R"({"items": {"Row": {"size": [400, 100], "children": [
        {"name": "go", "type": "button", "size": [100, 100]}]}}})");
    view->name = "view";
    view->SetSize(1080, 1920);
    w.root().AddChild(view);
    bt->name = "bt";
    bt->SetPosition(100, 100);
    bt->SetSize(100, 50);
    view->AddChild(bt);
    panel->name = "panel";
    // The panel gets no size here; its label spans 300..500 by 100..150, which is where the cases
    // at (350, 125) land.
    panel->SetPosition(300, 100);
    label->name = "label";
    label->SetSize(200, 50);
    panel->AddChild(label);
    view->AddChild(panel);
    list->name = "list";
    // The view spans y 600..800 and rows are 100 high: y = 750 is in row 1, y = 850 would be in
    // row 2, outside the view.
    list->SetPosition(0, 600);
    list->SetSize(400, 200);
    list->defaultItem = "ui://p/Row";
    list->SetVirtual();
    view->AddChild(list);
    list->SetNumItems(10);  // rows 0, 1 in view; row 2 bound below it
    bt2->name = "bt2";
    bt2->SetPosition(500, 500);
    bt2->SetSize(100, 100);
    view->AddChild(bt2);
    cover->name = "cover";
    // Spans 450..650 both ways and is added after bt2 (500..600), so it lies above and covers bt2
    // completely. Its half-transparent fill still takes the touch.
    cover->SetPosition(450, 450);
    cover->DrawRect(200, 200, 0, {}, {0, 0, 0, 0.5f});
    view->AddChild(cover);
    popup->name = "Popup";
    auto content = std::make_shared<Component>();
    content->SetSize(400, 300);
    popup->SetContent(content);
    // Once shown, the popup fills 600..1000 by 1400..1700, far from the points the cases probe. It
    // is not shown here.
    popup->SetPosition(600, 1400);
  }
  // Gives "none" when nothing is hit, which differs from "root", the answer when the touch lands
  // on the root itself.
  std::string HitPath(ui::Vec2 at) {
    auto hit = w.root().HitTest(at);
    return hit ? hit->Path() : "none";
  }
};

TEST(Root, HitTestFindsWhatAFingerWouldTouch) {
  struct Case {
    const char* what;
    std::function<void(Screen&)> arrange;
    ui::Vec2 at;
    const char* hit;
  };
  const Case cases[] = {
      {"a button", [](Screen&) {}, {150, 125}, "root/view/bt"},
      {"grayed is a look only", [](Screen& s) { s.bt->SetGrayed(true); }, {150, 125}, "root/view/bt"},
      {"covered", [](Screen&) {}, {550, 550}, "root/view/cover"},
      {"a leaf inside a component", [](Screen&) {}, {350, 125}, "root/view/panel/label"},
      {"invisible ancestor", [](Screen& s) { s.panel->SetVisible(false); }, {350, 125}, "root"},
      {"a child sticking out of its component",
       [](Screen& s) { s.view->SetSize(100, 100); },
       {150, 125},
       "root/view/bt"},
      {"the same child when the component clips",
       [](Screen& s) {
         // The button starts at (100, 100), just past the shrunken view's corner, so clipping cuts
         // it off and the touch falls to the root.
         s.view->clip = true;
         s.view->SetSize(100, 100);
       },
       {150, 125},
       "root"},
      {"untouchable object", [](Screen& s) { s.cover->SetTouchable(false); }, {550, 550}, "root/view/bt2"},
      {"untouchable root", [](Screen& s) { s.w.root().SetTouchable(false); }, {150, 125}, "none"},
      {"a row in the list's view", [](Screen&) {}, {50, 750}, "root/view/list/Row/go"},
      {"a row below the list's view", [](Screen&) {}, {50, 850}, "root"},
      {"the list's own view", [](Screen&) {}, {300, 650}, "root/view/list"},
      {"modal window elsewhere",
       [](Screen& s) {
         // The point is outside the popup's own area, yet the popup is the hit: a modal window
         // takes touches over the whole screen.
         s.popup->modal = true;
         s.popup->Show();
       },
       {150, 125},
       "root/Popup"},
      {"non-modal window elsewhere", [](Screen& s) { s.popup->Show(); }, {150, 125}, "root/view/bt"},
      {"a full-screen layer that is not opaque",
       [](Screen& s) {
         auto layer = std::make_shared<Component>();
         layer->name = "layer";
         layer->SetSize(1080, 1920);
         // Added after the view, so the layer lies above it; being neither opaque nor filled, it
         // lets the touch through.
         s.w.root().AddChild(layer);
       },
       {150, 125},
       "root/view/bt"},
      {"a full-screen panel that is opaque",
       [](Screen& s) {
         auto layer = std::make_shared<Component>();
         layer->name = "layer";
         layer->SetSize(1080, 1920);
         layer->opaque = true;
         s.w.root().AddChild(layer);
       },
       {150, 125},
       "root/layer"},
      {"scaled about its pivot",
       [](Screen& s) {
         // The button's centre is (150, 125). Doubled about it, the button spans 50..250 by
         // 75..175 and holds (70, 90); grown from its top left corner it would start at (100, 100)
         // and miss.
         s.bt->SetPivot(0.5f, 0.5f);
         s.bt->SetScale(2, 2);
       },
       {70, 90},
       "root/view/bt"},
      {"a screen at half size",
       [](Screen& s) {
         // The scale becomes 540 / 1080 = 0.5, so the screen point (75, 62) is (150, 124) in
         // design units, inside the button.
         s.w.world().app().SetScreen({540, 960, {0, 0, 540, 960}});
       },
       {75, 62},
       "root/view/bt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Screen s;
    c.arrange(s);
    EXPECT_EQ(s.HitPath(c.at), c.hit);
  }
}

TEST(Root, BlockerNamesWhatStandsInTheWay) {
  struct Case {
    const char* what;
    std::function<void(Screen&)> arrange;
    // A function rather than an object, because the screen it picks from is built later, once per
    // case.
    std::function<ui::Ptr<ui::Object>(Screen&)> target;
    // An empty text means that nothing blocks the tap.
    const char* blocker;
  };
  auto bt = [](Screen& s) -> ui::Ptr<ui::Object> { return s.bt; };
  const Case cases[] = {
      {"reachable", [](Screen&) {}, bt, ""},
      {"covered", [](Screen&) {}, [](Screen& s) -> ui::Ptr<ui::Object> { return s.bt2; },
       "covered by root/view/cover"},
      {"a row below the list's view", [](Screen&) {},
       [](Screen& s) { return std::dynamic_pointer_cast<Component>(s.list->ItemObject(2))->FindChild("go"); },
       "outside the view of list root/view/list"},
      {"modal window",
       [](Screen& s) {
         s.popup->modal = true;
         s.popup->Show();
       },
       bt, "modal window Popup lies above"},
      {"zero size", [](Screen& s) { s.bt->SetSize(0, 0); }, bt,
       "nothing there takes the touch (empty or zero size)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Screen s;
    c.arrange(s);
    auto target = c.target(s);
    ASSERT_NE(target, nullptr);
    // The text is checked against a real tap below: an empty one must come with exactly one click,
    // any other with none.
    EXPECT_EQ(ui::Input::Blocker(*target), c.blocker);
    int clicks = 0;
    if (auto b = std::dynamic_pointer_cast<Button>(target))
      b->onClick.Add([&](const ui::TouchEvent&) { ++clicks; });
    core::LogCapture quiet;
    ui::Input::Tap(target);
    s.w.Step();
    EXPECT_EQ(clicks, std::string(c.blocker).empty() ? 1 : 0);
  }
}

TEST(Root, TheScaleFollowsTheApplicationScreen) {
  uitest::UiWorld w;
  w.world().app().SetScreen({1440, 2960, {0, 0, 1440, 2960}});
  // The width gives 1440 / 1080 = 1.33 and the height 2960 / 1920 = 1.54; the smaller is expected,
  // so the design size still fits the screen.
  EXPECT_FLOAT_EQ(w.root().contentScale(), 1440.0f / 1080);
  EXPECT_EQ(w.root().designSize(), (ui::Vec2{1080, 1920}));
}

}  // namespace

namespace {

// A modal window no one can see blocks every tap: past the settle time it is
// one logged error per showing, and a window that shows again is fine.
TEST(Root, AModalWindowThatCannotBeSeenIsAnError) {
  struct Case {
    const char* what;
    std::function<void(ui::Window&)> arrange;
    const char* why;  // null: no error
  };
  const std::vector<Case> cases = {
      {"seen", [](ui::Window&) {}, nullptr},
      {"content faded out", [](ui::Window& w) { w.content()->SetAlpha(0); }, "alpha 0 at"},
      {"window faded out", [](ui::Window& w) { w.SetAlpha(0); }, "alpha 0 at"},
      {"content hidden", [](ui::Window& w) { w.content()->SetVisible(false); }, "hidden at"},
      {"off the screen", [](ui::Window& w) { w.content()->SetPosition(5000, 0); }, "off the screen"},
      {"not modal",
       [](ui::Window& w) {
         // The content is just as invisible as in the faded case, but a window that is not modal
         // is not watched.
         w.modal = false;
         w.content()->SetAlpha(0);
       },
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    uitest::UiWorld w;
    core::LogCapture log;
    auto win = std::make_shared<ui::Window>();
    win->name = "Popup";
    win->modal = true;
    auto content = std::make_shared<Component>();
    content->SetSize(400, 300);
    win->SetContent(content);
    w.root().ShowWindow(*win);
    // Runs after the window is shown, so each case spoils a window already on the screen.
    c.arrange(*win);
    // Half a second short of the limit nothing may be logged. The next 3 s pass it by 2.5 s, and
    // the count must still be one, not one per frame.
    w.Advance(ui::Root::kModalSettleSeconds - 0.5);
    EXPECT_EQ(log.Errors(), 0);
    w.Advance(3);
    if (!c.why) {
      EXPECT_EQ(log.Errors(), 0);
      continue;
    }
    EXPECT_EQ(log.Errors(), 1);
    // Matched up to the start of the reason; what follows it is left open.
    EXPECT_TRUE(log.Contains(
        std::string("ui: modal window Popup has been shown for 2 s but cannot be seen (") + c.why));
    log.Clear();
    // Once it can be seen again the watch starts over.
    win->SetAlpha(1);
    content->SetAlpha(1);
    content->SetVisible(true);
    content->SetPosition(0, 0);
    w.Advance(5);
    EXPECT_EQ(log.Errors(), 0);
  }
}

}  // namespace
