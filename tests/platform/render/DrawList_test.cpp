/*
 * Checks the flat list of draw commands that DrawList::Build makes from a ui tree, and that the
 * Renderer hands such a list to its painter in each frame. Most screens come from JSON packages
 * loaded into a UiWorld and added to its root, from which the list is built. Expectations use the
 * list's text form where the whole output matters and single command fields elsewhere.
 */
#include "platform/render/DrawList.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/render/Painter.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Component.h"
#include "platform/ui/Graph.h"
#include "platform/ui/List.h"
#include "platform/ui/ScrollPane.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "tests/platform/ui/UiTestWorld.h"

namespace {

// One screen with many kinds of node. "top" is listed second, but its sortingOrder of 5 paints it
// after all its siblings; "hidden" must leave no command, and "p0", a graph without a fill,
// becomes a placeholder.
constexpr const char* kScreen = R"({"items": {
  "Screen": {"size": [1080, 1920], "children": [
    {"name": "bg", "type": "graph", "size": [1080, 1920], "fill": "#102030"},
    {"name": "top", "sortingOrder": 5, "pos": [0, 0], "alpha": 0.5, "children": [
      {"name": "coin", "type": "text", "text": "{count=0} coins", "pos": [10, 20], "size": [300, 50],
       "fontSize": 30, "align": "right"}]},
    {"name": "rows", "type": "list", "pos": [0, 300], "size": [500, 250],
     "list": {"item": "ui://p/Row", "virtual": true}},
    {"name": "icon", "type": "image", "url": "ui://p/pic", "pos": [600, 300], "pivot": [0.5, 0.5],
     "scale": [2, 2], "grayed": true},
    {"name": "hidden", "type": "text", "text": "never drawn", "visible": false},
    {"name": "spin", "type": "movieclip", "url": "ui://p/sym", "pos": [700, 700], "frame": 4, "playing": false},
    {"name": "box", "type": "skeleton", "url": "ui://p/box", "pos": [100, 900], "animation": "idle", "loop": true},
    {"name": "bar", "type": "progress", "pos": [100, 1200], "size": [400, 20], "value": 30, "max": 120},
    {"name": "p0", "type": "graph", "pos": [900, 900], "size": [50, 50]}]},
  "Row": {"size": [500, 100], "children": [{"name": "t", "type": "text", "text": "row {n=?}", "size": [400, 100]}]},
  "Tip": {"size": [400, 200], "children": [{"name": "msg", "type": "text", "text": "Hi", "size": [400, 200]}]},
  "pic": {"type": "image", "size": [100, 50]},
  "sym": {"type": "movieclip", "frames": 10, "size": [180, 180]},
  "box": {"type": "skeleton", "size": [200, 200], "animations": {"idle": 2.0}}}})";

struct Fixture {
  // Declared before screen, so the world is destroyed after this reference to its component is
  // released.
  uitest::UiWorld w;
  ui::Ptr<ui::Component> screen;
  Fixture() {
    w.AddPackage("p", kScreen);
    screen = std::dynamic_pointer_cast<ui::Component>(w.packages().CreateObject("p", "Screen"));
    w.root().AddChild(screen);
    auto rows = screen->Child<ui::List>("rows");
    // Writes the item index into the row's {n=?} variable, so the painted text tells which item a
    // cell shows.
    rows->SetItemRenderer([](int i, ui::Ptr<ui::Object> o) {
      std::dynamic_pointer_cast<ui::Component>(o)->Child<ui::TextField>("t")->SetVar("n", std::to_string(i));
    });
    rows->SetNumItems(10);
    // With rows 100 high, this puts row 0 at 300 - 50 = 250 and row 3 at 550, exactly on the lower
    // edge of the 250 high view. The expected list still includes row 3.
    rows->scroll().SetPosY(50);
  }
};

// A reel window clips the cells rolling in above it; the flag comes from the package.
TEST(DrawList, AComponentMarkedClipClipsItsChildren) {
  uitest::UiWorld w;
  w.AddPackage("p", R"({"items": {"Reels": {"size": [200, 300], "children": [
    {"name": "window", "pos": [0, 100], "size": [200, 200], "clip": true, "children": [
      {"name": "above", "type": "graph", "pos": [0, -100], "size": [200, 100], "fill": "#FF0000"}]}]}}})");
  w.root().AddChild(w.packages().CreateObject("p", "Reels"));
  // The child covers y 0 to 100 and the clip 100 to 300, so nothing of it would show. Its command
  // is expected all the same: the list records the clip and doesn't drop what falls outside.
  EXPECT_EQ(render::DrawList::Build(w.root()).ToText(),
            "clip-push root/Reels/window 0,100 200x200\n"
            "  rect root/Reels/window/above 0,0 200x100 #FF0000\n"
            "clip-pop root/Reels/window\n");
}

TEST(DrawList, AFixtureScreenInPaintingOrderWithClipsAndAlpha) {
  Fixture f;
  // Half a second brings the skeleton to 0.50 of its 2.00 seconds, while the movie clip, with
  // playing false, stays on frame 4.
  f.w.Advance(0.5);
  // Positions are global. The icon is 100x50 at 600,300 and doubles around its centre, so it grows
  // by 50 and 25 on each side and starts at 550,275. The bar shows 30 of 120 as 25%, and the coin
  // text takes its alpha of 0.5 from its parent.
  EXPECT_EQ(
      render::DrawList::Build(f.w.root()).ToText(),
      "rect root/Screen/bg 0,0 1080x1920 #102030\n"
      "clip-push root/Screen/rows 0,300 500x250\n"
      "  text root/Screen/rows#0/t 0,250 400x100 \"row 0\" size=24 #FFFFFF left\n"
      "  text root/Screen/rows#1/t 0,350 400x100 \"row 1\" size=24 #FFFFFF left\n"
      "  text root/Screen/rows#2/t 0,450 400x100 \"row 2\" size=24 #FFFFFF left\n"
      "  text root/Screen/rows#3/t 0,550 400x100 \"row 3\" size=24 #FFFFFF left\n"
      "clip-pop root/Screen/rows\n"
      "image root/Screen/icon 550,275 200x100 gray ui://p/pic\n"
      "clip root/Screen/spin 700,700 180x180 ui://p/sym frame 4/10\n"
      "skeleton root/Screen/box 100,900 200x200 ui://p/box idle 0.50/2.00\n"
      "progress root/Screen/bar 100,1200 400x20 25%\n"
      "placeholder root/Screen/p0 900,900 50x50 \"p0\" " +
          [] {
            // The colour is asked for rather than written down, so this test doesn't fix which
            // colour belongs to a name. Rounding matters, as truncating a channel that lies just
            // under a whole number would print one less.
            auto c = render::DrawList::ColorFor("p0");
            return fmt::format("#{:02X}{:02X}{:02X}", int(std::lround(c.r * 255)),
                               int(std::lround(c.g * 255)), int(std::lround(c.b * 255)));
          }() +
          "\n"
          "text root/Screen/top/coin 10,20 300x50 a=0.5 \"0 coins\" size=30 #FFFFFF right\n");
}

// Placeholder art reads like a wireframe: a button's art shows no name where
// the button's text or title labels it, so each node reads once; a text
// elsewhere labels only itself.
TEST(DrawList, APlaceholderScreenLabelsEachNodeOnce) {
  uitest::UiWorld w;
  w.AddPackage("p", R"({"items": {"Bar": {"size": [1080, 300], "children": [
    {"name": "Spin_Button", "type": "button", "pos": [0, 0], "size": [300, 150], "children": [
      {"name": "spin_button", "type": "graph", "size": [300, 150]},
      {"name": "text", "type": "text", "text": "SPIN", "size": [300, 150]}]},
    {"name": "MaxBet", "type": "button", "pos": [300, 0], "size": [200, 150], "children": [
      {"name": "max_bet", "type": "image", "size": [200, 150]},
      {"name": "text", "type": "text", "text": "MAX", "size": [200, 150]}]},
    {"name": "Shop_Button", "type": "button", "pos": [500, 0], "size": [200, 150], "button": {"title": "SHOP"}},
    {"name": "Back", "type": "button", "pos": [700, 0], "size": [100, 150]},
    {"name": "frame", "type": "graph", "pos": [0, 150], "size": [1080, 150]},
    {"name": "hint", "type": "text", "text": "Tap to spin", "pos": [0, 150], "size": [1080, 150]}]}}})");
  w.root().AddChild(w.packages().CreateObject("p", "Bar"));
  const render::DrawList list = render::DrawList::Build(w.root());
  std::vector<std::string> shown;
  // Gathers what a viewer would read: the non-empty text of texts and placeholders, and for an
  // image without a label the last part of its path. "max_bet" is expected to count as labelled by
  // its button's "MAX" and so stays out.
  for (const auto& c : list.commands()) {
    if (c.kind == render::DrawKind::Text || c.kind == render::DrawKind::Placeholder) {
      if (!c.text.empty()) shown.push_back(c.text);
    } else if (c.kind == render::DrawKind::Image && !c.labelled) {
      shown.push_back(c.path.substr(c.path.rfind('/') + 1));
    }
  }
  // Only the set of labels matters here, not the painting order. Capitals sort before small
  // letters, which puts "frame" last.
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, (std::vector<std::string>{"Back", "MAX", "SHOP", "SPIN", "Tap to spin", "frame"}));
}

TEST(DrawList, TheDimLiesBelowTheTopModalWindowOnly) {
  Fixture f;
  auto tip = [&](const char* name, bool modal, float x) {
    // Nothing in this test keeps the pointer after the lambda returns, so the shown window stays
    // alive through the ui alone.
    auto win = std::make_shared<ui::Window>();
    win->name = name;
    win->modal = modal;
    win->SetContent(std::dynamic_pointer_cast<ui::Component>(f.w.packages().CreateObject("p", "Tip")));
    win->SetPosition(x, 800);
    win->Show();
  };
  tip("First", true, 0);
  tip("Second", true, 500);
  tip("Toast", false, 100);
  auto list = render::DrawList::Build(f.w.root());
  std::vector<std::string> tail;
  // rfind with position 0 is a prefix test. It skips the fixture screen's commands and keeps the
  // rest, in painting order.
  for (const auto& c : list.commands())
    if (c.path.rfind("root/Screen", 0) != 0)
      tail.push_back(std::string(render::DrawKindName(c.kind)) + " " + c.path);
  // The dim comes right before Second, so First is darkened along with the screen. Toast is higher
  // still, but as it isn't modal it doesn't pull the dim up.
  EXPECT_EQ(tail, (std::vector<std::string>{"text root/First/msg", "dim root", "text root/Second/msg",
                                            "text root/Toast/msg"}));
}

TEST(DrawList, ARotatedObjectCarriesItsTransform) {
  uitest::UiWorld w;
  auto g = std::make_shared<ui::Graph>();
  g->name = "g";
  g->DrawRect(100, 50, 0, {}, {1, 0, 0, 1});
  g->SetPosition(200, 200);
  g->SetPivot(0.5f, 0.5f);
  g->SetRotation(90);
  w.root().AddChild(g);
  auto list = render::DrawList::Build(w.root());
  // Has to be an ASSERT, because the first command is read right after.
  ASSERT_EQ(list.size(), 1u);
  const auto& c = list.commands()[0];
  // The same map the hit test and the coordinate calls use.
  ui::Vec2 corner = c.transform.Apply({100, 50});
  ui::Vec2 expected = g->LocalToGlobal({100, 50});
  EXPECT_NEAR(corner.x, expected.x, 1e-3);
  EXPECT_NEAR(corner.y, expected.y, 1e-3);
  // The rectangle turns about its centre at 250,225, so 100x50 becomes 50x100 with its corner at
  // 250 - 25 = 225 and 225 - 50 = 175.
  auto b = c.Bounds();
  EXPECT_NEAR(b.x, 225, 1e-3);
  EXPECT_NEAR(b.y, 175, 1e-3);
  EXPECT_NEAR(b.width, 50, 1e-3);
  EXPECT_NEAR(b.height, 100, 1e-3);
}

TEST(Renderer, PaintsEachFrameIntoTheAttachedPainterOnly) {
  Fixture f;
  auto& renderer = render::Renderer::Get();
  f.w.Step(2);  // no painter: nothing built
  auto painter = std::make_shared<render::NullPainter>();
  renderer.SetPainter(painter);
  f.w.Step(3);
  // The painter counts only the three frames it was attached for, while the frame number includes
  // the two before and reaches 5.
  EXPECT_EQ(painter->frames(), 3);
  EXPECT_EQ(painter->lastFrame().frame, 5);
  EXPECT_EQ(painter->lastFrame().width, 1080);
  EXPECT_EQ(painter->last().size(), render::DrawList::Build(f.w.root()).size());
  // The wider line has three characters, the last one stored in two bytes. At size 20 that gives 3
  // x 10 = 30 across and two lines of 24 down; counting bytes would give 40.
  EXPECT_EQ(painter->MeasureText("ab\xC3\xA9\nx", ui::TextStyle{20, {}, ui::TextAlign::Left}),
            (ui::Vec2{30, 48}));
}

}  // namespace
