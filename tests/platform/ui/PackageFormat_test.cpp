/*
 * Feeds small JSON packages through the parser and checks the objects built from them. One group
 * covers input that is wrong: it must be reported with the file's path, and the build goes on
 * where it can. The other group covers good input, following fields from the JSON to the finished
 * children, controllers and transitions. Most tests go through a UiWorld, adding a package and
 * then creating its "View" item; the url and nesting tests call PackageFormat directly.
 */
#include "platform/ui/PackageFormat.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Graph.h"
#include "platform/ui/List.h"
#include "platform/ui/MovieClip.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Root.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Transition.h"
#include "tests/platform/ui/UiTestWorld.h"

namespace {

// Each bad file gives one clear logged error, names the file, and the object
// is still built.
TEST(PackageFormat, BadInputIsLoggedOnceWithThePathAndStillBuilds) {
  // The message is a fragment to look for in the first logged line, and builds tells whether
  // "View" can still be created from the rest of the file.
  struct Case {
    const char* what;
    const char* json;
    const char* message;
    bool builds;
  };
  const Case cases[] = {
      {"syntax error", R"({"items": {"View": {"type": "component",,}}})", "not a package file", false},
      {"missing local use", R"({"items": {"View": {"children": [{"name": "a", "use": "Nope"}]}}})",
       "use target \"Nope\" not found", true},
      {"missing package use",
       R"({"items": {"View": {"children": [{"name": "a", "use": "ui://gameui/GameUI"}]}}})",
       "use target \"ui://gameui/GameUI\" not found", true},
      {"negative sound duration", R"({"items": {"View": {}, "s": {"type": "sound", "duration": -2}}})",
       "negative duration", true},
      {"negative transition duration",
       R"({"items": {"View": {"transitions": [{"name": "t", "duration": -1}]}}})", "negative duration", true},
      {"use cycle", R"({"items": {"View": {"children": [{"name": "a", "use": "View"}]}}})", "a cycle?", true},
      {"wrong value kind", R"({"items": {"View": {"pos": "left"}}})", "\"pos\" must be [x, y]", true},
      {"unknown type", R"({"items": {"View": {"children": [{"name": "a", "type": "slider"}]}}})",
       "type \"slider\" is unknown", true},
      {"fps of 0", R"({"items": {"View": {"children": [{"name": "a", "type": "movieclip", "fps": 0}]}}})",
       "fps must be above 0", true},
      {"bad colour", R"({"items": {"View": {"children": [{"name": "a", "type": "text", "color": "red"}]}}})",
       "\"color\" must be \"#RRGGBB\"", true},
      {"bad align",
       R"({"items": {"View": {"children": [{"name": "a", "type": "text", "align": "middle"}]}}})",
       "align \"middle\" is not left, center or right", true},
      {"page track without a controller",
       R"({"items": {"View": {"transitions": [{"name": "t", "tracks": [{"prop": "page", "keys": [[0, 1]]}]}]}}})",
       "a page track needs a \"controller\"", true},
      {"unknown ease",
       R"({"items": {"View": {"transitions": [{"name": "t", "tracks": [
           {"prop": "alpha", "keys": [[0, 1, "Bouncy"], [1, 0]]}]}]}}})",
       "ease \"Bouncy\" is unknown", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    uitest::UiWorld w;
    // Capture starts before the package is added, so problems found while parsing and while
    // building land in the same log.
    core::LogCapture log;
    // Even text that is not JSON gives a package, but one without items. That is why the syntax
    // case fails later, at CreateObject, and logs its second error there.
    ASSERT_NE(w.AddPackage("pkg", c.json), nullptr);
    auto obj = w.packages().CreateObject("pkg", "View");
    EXPECT_EQ(obj != nullptr, c.builds);
    EXPECT_EQ(log.Errors(), c.builds ? 1 : 2);  // a bad file also misses the item
    ASSERT_FALSE(log.lines().empty());
    // The first line has to be the problem in the file itself; in the syntax case the missing item
    // is logged after it.
    EXPECT_NE(log.lines().front().text.find(c.message), std::string::npos) << log.lines().front().text;
    EXPECT_NE(log.lines().front().text.find("pkg/pkg.ui.json"), std::string::npos)
        << log.lines().front().text;
  }
}

TEST(PackageFormat, UnknownKeysAreWarnedWithWhereTheyAre) {
  uitest::UiWorld w;
  core::LogCapture log;
  // One unknown key sits on the item and one on a child, so both levels are checked. A child's
  // place is given as its index with its name in brackets, here 0(b).
  w.AddPackage("pkg", R"({"items": {"View": {"colour": 1, "children": [{"name": "b", "bogus": true}]}}})");
  EXPECT_EQ(log.Warnings(), 2);
  EXPECT_TRUE(log.Contains("pkg/pkg.ui.json: items/View/children/0(b): unknown key \"bogus\""));
  EXPECT_NE(w.packages().CreateObject("pkg", "View"), nullptr);
}

TEST(PackageFormat, FieldsReachTheObjects) {
  uitest::UiWorld w;
  // Child "a" comes first in the file, but its sortingOrder of 7 moves it behind its siblings in
  // the child list, which makes it the last one. "b" takes its size from the item it uses, and the
  // list gets its size from "view".
  w.AddPackage("pkg", R"({"items": {
    "Btn": {"type": "button", "size": [100, 40], "children": [{"name": "title", "type": "text"}]},
    "View": {"size": [500, 500], "children": [
      {"name": "a", "pos": [1, 2], "size": [3, 4], "pivot": [0.5, 0.5], "anchor": true, "scale": [2, 3],
       "rotation": 45, "alpha": 0.5, "visible": false, "touchable": false, "grayed": true, "sortingOrder": 7},
      {"name": "b", "use": "Btn", "pos": [10, 10], "button": {"title": "Go", "sound": ""}},
      {"name": "p", "type": "progress", "min": 10, "max": 20, "value": 15, "reverse": true},
      {"name": "l", "type": "list", "list": {"item": "ui://pkg/Btn", "layout": "grid", "columns": 3, "gap": 4,
                                             "virtual": true, "view": [300, 100]}}]}}})");
  auto view = std::dynamic_pointer_cast<ui::Component>(w.packages().CreateObject("pkg", "View"));
  ASSERT_NE(view, nullptr);
  auto a = view->FindChild("a");
  EXPECT_EQ(a->position(), (ui::Vec2{1, 2}));
  EXPECT_EQ(a->size(), (ui::Vec2{3, 4}));
  EXPECT_TRUE(a->pivotAsAnchor());
  EXPECT_EQ(a->scale(), (ui::Vec2{2, 3}));
  EXPECT_EQ(a->rotation(), 45);
  EXPECT_EQ(a->alpha(), 0.5f);
  EXPECT_FALSE(a->visible());
  EXPECT_FALSE(a->touchable());
  EXPECT_TRUE(a->grayed());
  EXPECT_EQ(a->sortingOrder(), 7);
  EXPECT_EQ(view->GetChildAt(view->numChildren() - 1), a);  // sorted on top

  auto b = std::dynamic_pointer_cast<ui::Button>(view->FindChild("b"));
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->title(), "Go");
  EXPECT_EQ(b->size(), (ui::Vec2{100, 40}));  // from the item
  EXPECT_EQ(b->sound, std::optional<std::string>(""));
  // The button passes its title on to the child named "title", so the text shown changes too.
  EXPECT_EQ(std::dynamic_pointer_cast<ui::TextField>(b->FindChild("title"))->text(), "Go");

  auto p = std::dynamic_pointer_cast<ui::ProgressBar>(view->FindChild("p"));
  // (15 - 10) / (20 - 10) is 0.5, and reversed it is 1 - 0.5, the same value.
  EXPECT_DOUBLE_EQ(p->percent(), 0.5);
  auto l = std::dynamic_pointer_cast<ui::List>(view->FindChild("l"));
  EXPECT_TRUE(l->isVirtual());
  EXPECT_EQ(l->layout, ui::List::Layout::Grid);
  EXPECT_EQ(l->size(), (ui::Vec2{300, 100}));
}

TEST(PackageFormat, StyleFillPlayingOpaqueAndStringsReachTheObjects) {
  uitest::UiWorld w;
  auto strings = std::make_shared<ui::StringTable>();
  // The string key has priority over the node's own text: "Shop" in the package becomes "SHOP"
  // from this table.
  strings->LoadXml(R"(<resources><string name="shop_title">SHOP</string></resources>)", "en.xml");
  w.root().SetStringSource(strings);
  core::LogCapture log;
  w.AddPackage("pkg", R"({"items": {"View": {"size": [500, 500], "opaque": true, "children": [
      {"name": "t", "type": "text", "text": "x", "fontSize": 36, "color": "#FF000080", "align": "right"},
      {"name": "s", "type": "text", "text": "Shop", "string": "shop_title"},
      {"name": "u", "type": "text", "text": "Sale", "string": "no_such_key"},
      {"name": "g", "type": "graph", "size": [40, 20], "fill": "#000000"},
      {"name": "m", "type": "movieclip", "frames": 8, "frame": 3, "playing": false}]}}})");
  auto view = std::dynamic_pointer_cast<ui::Component>(w.packages().CreateObject("pkg", "View"));
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->opaque);
  auto t = view->Child<ui::TextField>("t");
  EXPECT_EQ(t->style.fontSize, 36);
  // Eight digits are read as RRGGBBAA, so the last pair, 80, is 128 of 255. The graph's six-digit
  // fill below has no alpha pair and comes out opaque.
  EXPECT_EQ(t->style.color, (ui::Color{1, 0, 0, 128 / 255.0f}));
  EXPECT_EQ(t->style.align, ui::TextAlign::Right);
  EXPECT_EQ(view->Child<ui::TextField>("s")->text(), "SHOP");
  EXPECT_EQ(view->Child<ui::TextField>("u")->text(), "Sale");  // the package's own text stands in
  EXPECT_TRUE(log.Contains("string \"no_such_key\" is not in the string table"));
  auto g = view->Child<ui::Graph>("g");
  EXPECT_TRUE(g->hasShape());
  EXPECT_EQ(g->fillColor(), (ui::Color{0, 0, 0, 1}));
  auto m = view->Child<ui::MovieClip>("m");
  EXPECT_FALSE(m->playing());
  w.Advance(1);
  EXPECT_EQ(m->frame(), 3);  // a stopped clip holds its frame
}

TEST(PackageFormat, AUseNodeKeepsItsOwnChildrenControllersAndTransitions) {
  uitest::UiWorld w;
  core::LogCapture log;
  // A node that uses an item may add to it: "b" gets the title from Btn as well as its own child,
  // controller and transition. The gear and the track name things declared on the same node, so
  // these must be resolved inside "b", not in "View".
  w.AddPackage("pkg", R"({"items": {
    "Btn": {"type": "button", "size": [100, 40], "children": [{"name": "title", "type": "text"}]},
    "View": {"children": [
      {"name": "b", "use": "Btn", "controllers": [{"name": "ad", "pages": ["none", "ad"]}],
       "children": [{"name": "x2", "type": "image", "size": [10, 10],
                     "gear": {"display": {"controller": "ad", "pages": ["ad"]}}}],
       "transitions": [{"name": "pop", "tracks": [{"target": "x2", "prop": "scale", "keys": [[0, 1], [0.5, 2]]}]}]}]}}})");
  auto view = std::dynamic_pointer_cast<ui::Component>(w.packages().CreateObject("pkg", "View"));
  ASSERT_NE(view, nullptr);
  // gtest evaluates the streamed message only when the check fails, so front() is not called on an
  // empty log.
  EXPECT_EQ(log.Errors() + log.Warnings(), 0) << log.lines().front().text;
  auto b = view->Child<ui::Button>("b");
  ASSERT_NE(b, nullptr);
  EXPECT_NE(b->FindChild("title"), nullptr);  // the item's children stay
  auto x2 = b->FindChild("x2");
  ASSERT_NE(x2, nullptr);
  // The controller starts on its first page, "none", and x2's display gear lists only "ad", so x2
  // is hidden until that page is selected.
  EXPECT_FALSE(x2->shown());
  b->GetController("ad")->SetSelectedPage("ad");
  EXPECT_TRUE(x2->shown());
  b->GetTransition("pop")->Play();
  // The last key is at 0.5 s with the value 2; a single number sets both axes, hence (2, 2).
  w.Advance(0.5);
  EXPECT_EQ(x2->scale(), (ui::Vec2{2, 2}));
}

TEST(PackageFormat, SplitUrl) {
  struct Case {
    const char* url;
    bool ok;
    const char* pkg;
    const char* item;
  };
  const Case cases[] = {{"ui://common/Popup_Load", true, "common", "Popup_Load"},
                        {"ui://common/", false, "", ""},
                        {"ui:///x", false, "", ""},
                        {"common/Popup_Load", false, "", ""}};
  for (const auto& c : cases) {
    std::string_view p, i;
    EXPECT_EQ(ui::PackageFormat::SplitUrl(c.url, p, i), c.ok) << c.url;
    // The output views are compared only after a successful split; a failed one promises nothing
    // here about what they hold.
    if (c.ok) {
      EXPECT_EQ(p, c.pkg);
      EXPECT_EQ(i, c.item);
    }
  }
}

}  // namespace

// A parser that recurses once per level could run out of stack on such input, so depth is limited
// to 128 levels and what lies deeper is cut.
TEST(PackageFormatDepth, DeeplyNestedChildrenAreCutNotFollowedToTheEndOfTheStack) {
  std::string text = R"({"format": 1, "name": "deep", "items": {"V": )";
  const int depth = 5000;
  for (int i = 0; i < depth; ++i)
    text += R"({"children": [)";
  // The innermost node is an empty object. The loop after it closes one array and one object for
  // each level opened, and the last two braces close "items" and the file, so the text is valid
  // JSON and only its depth is unusual.
  text += "{}";
  for (int i = 0; i < depth; ++i)
    text += "]}";
  text += "}}";
  core::LogCapture log;
  auto pkg = ui::PackageFormat::Parse(text, "deep", "deep.ui.json");
  // Reaching the limit is logged but does not reject the package.
  EXPECT_TRUE(pkg);
  EXPECT_TRUE(log.Contains("nested deeper than 128 levels"));
}
