/*
 * Checks the text paths used to find live UI objects, the reverse step from an object to its path,
 * and the dump of the visible tree. Find resolves a path against the objects on the stage and
 * records a miss in the shared Diagnostics, while TryFind stays silent. Tests that count misses
 * therefore clear Diagnostics first. Virtual lists need their item count set before their rows can
 * be found.
 */
#include "platform/ui/Query.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/ui/Diagnostics.h"
#include "platform/ui/List.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "tests/platform/ui/UiTestWorld.h"

namespace {

TEST(Query, ResolvesRootWindowAndListPathsAndRecordsMisses) {
  uitest::UiWorld w;
  core::LogCapture log;
  ui::Diagnostics::Inst().Clear();
  w.AddPackage("p", R"({"items": {
    "Main": {"children": [{"name": "TopBar", "children": [{"name": "coin", "type": "text", "text": "{count=5}"}]},
                          {"name": "Theme_List", "type": "list", "size": [500, 400],
                           "list": {"item": "ui://p/Row", "virtual": true}}]},
    "Row": {"size": [500, 100], "children": [{"name": "a", "type": "button"}, {"name": "b", "type": "button"}]},
    "Tip": {"children": [{"name": "bt_close", "type": "button"}]}}})");
  auto main = w.packages().CreateObject("p", "Main");
  main->name = "mainui";
  w.root().AddChild(main);
  auto list = std::dynamic_pointer_cast<ui::List>(ui::Query::Find("root/mainui/Theme_List"));
  ASSERT_NE(list, nullptr);
  // Rows are 100 high in a view 400 high, so of the 10 rows #2 and #3 are rendered and can be
  // found, while #9 is not.
  list->SetNumItems(10);
  auto win = std::make_shared<ui::Window>();
  win->name = "Popup_Tip";
  win->SetContent(std::dynamic_pointer_cast<ui::Component>(w.packages().CreateObject("p", "Tip")));
  win->Show();

  struct Case {
    const char* path;
    const char* name;  // null: a miss
  };
  // The leading "root" may be left out. "window:" starts at a window, known by its own name or its
  // content's, and "list:" finds a list by name wherever it sits. #n picks a row by item index,
  // and a step after it may be a child's index or its name: in a Row, 1 and "b" are the same
  // child.
  const Case cases[] = {
      {"root/mainui/TopBar/coin", "coin"},
      {"mainui/TopBar/coin", "coin"},
      {"window:Popup_Tip/bt_close", "bt_close"},
      {"window:Tip/bt_close", "bt_close"},  // by the content's name
      {"list:Theme_List#3/1", "b"},
      {"list:Theme_List#3/a", "a"},
      {"root/mainui/Theme_List#2/0", "a"},
      {"root/mainui/TopBar/gold", nullptr},
      {"window:Popup_Other/bt_close", nullptr},
      {"list:Theme_List#9/1", nullptr},  // not rendered
      {"list:Nope#0", nullptr},
  };
  // Counts the expected misses alongside the recorded ones. All the hits come first, so a hit that
  // was wrongly recorded would make the sizes differ at the first miss.
  int misses = 0;
  for (const auto& c : cases) {
    auto o = ui::Query::Find(c.path);
    if (c.name) {
      ASSERT_NE(o, nullptr) << c.path;
      EXPECT_EQ(o->name, c.name) << c.path;
    } else {
      EXPECT_EQ(o, nullptr) << c.path;
      ++misses;
      // This is an assert because the next line calls back(), which must not be used on an empty
      // list.
      ASSERT_EQ(ui::Diagnostics::Inst().misses().size(), static_cast<size_t>(misses));
      EXPECT_EQ(ui::Diagnostics::Inst().misses().back().path, c.path);
    }
  }
}

TEST(Query, DumpShowsOnlyTheVisibleTree) {
  uitest::UiWorld w;
  auto a = std::make_shared<ui::Component>();
  a->name = "shown";
  auto t = std::make_shared<ui::TextField>();
  t->name = "label";
  // A placeholder may carry a default after the equals sign, so with no variable set this text
  // shows as "3 coins".
  t->SetText("{count=3} coins");
  a->AddChild(t);
  auto hidden = std::make_shared<ui::Component>();
  hidden->name = "hidden";
  hidden->SetVisible(false);
  w.root().AddChild(a);
  w.root().AddChild(hidden);
  std::string dump = ui::Query::DumpUi();
  // Children are indented two spaces below their parent. Objects that are not visible are left
  // out, so "hidden" has no line, and text is printed as displayed, not as the template.
  EXPECT_EQ(dump,
            "root [root] (0,0 1080x1920)\n"
            "  shown [component] (0,0 0x0)\n"
            "    label [text] (0,0 0x0) \"3 coins\"\n");
}

TEST(Query, PathOfLeadsBackToTheSameObject) {
  uitest::UiWorld w;
  // The bar has two children named "x" and one without a name, the cases in which a name alone
  // does not lead to one child.
  w.AddPackage("p", R"({"items": {
    "Main": {"children": [{"name": "bar", "children": [{"name": "x", "type": "text"}, {"name": "x", "type": "text"},
                                                      {"type": "text"}]},
                          {"name": "Theme_List", "type": "list", "size": [500, 400],
                           "list": {"item": "ui://p/Row", "virtual": true}}]},
    "Row": {"size": [500, 100], "children": [{"name": "a", "type": "button"}]},
    "Tip": {"children": [{"name": "bt_close", "type": "button"}]}}})");
  auto main = std::dynamic_pointer_cast<ui::Component>(w.packages().CreateObject("p", "Main"));
  w.root().AddChild(main);
  // Without an item count the list has no rows, and ItemObject(3) below would have nothing to
  // return.
  std::dynamic_pointer_cast<ui::List>(main->FindChild("Theme_List"))->SetNumItems(10);
  auto win = std::make_shared<ui::Window>();
  win->name = "Popup_Tip";
  win->SetContent(std::dynamic_pointer_cast<ui::Component>(w.packages().CreateObject("p", "Tip")));
  win->Show();
  auto bar = std::dynamic_pointer_cast<ui::Component>(main->FindChild("bar"));
  auto row3 = std::dynamic_pointer_cast<ui::Component>(
      std::dynamic_pointer_cast<ui::List>(main->FindChild("Theme_List"))->ItemObject(3));
  struct Case {
    ui::Ptr<ui::Object> obj;
    const char* path;
  };
  // A step uses the name when that finds this child first among its siblings, and otherwise its
  // index. A list row is written as #index. A window's content gets no step of its own, so the
  // close button follows directly after Popup_Tip.
  const Case cases[] = {
      {bar->GetChildAt(0), "root/Main/bar/x"},
      {bar->GetChildAt(1), "root/Main/bar/1"},  // not the first of its name
      {bar->GetChildAt(2), "root/Main/bar/2"},  // no name
      {row3->FindChild("a"), "root/Main/Theme_List#3/a"},
      {win->content()->FindChild("bt_close"), "root/Popup_Tip/bt_close"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ui::Query::PathOf(*c.obj), c.path);
    // Comparing the pointers shows that the path leads to the same object, not just to one with an
    // equal name.
    EXPECT_EQ(ui::Query::Find(c.path), c.obj) << c.path;
  }
}

TEST(Query, ATryFindMissIsNotRecorded) {
  uitest::UiWorld w;
  ui::Diagnostics::Inst().Clear();
  // TryFind suits callers for whom a missing object is a normal answer; the same path given to
  // Find below adds one record.
  EXPECT_EQ(ui::Query::TryFind("root/nothing"), nullptr);
  EXPECT_TRUE(ui::Diagnostics::Inst().empty());
  // Set up ahead of Find, so that what the expected miss logs is captured here.
  core::LogCapture quiet;
  EXPECT_EQ(ui::Query::Find("root/nothing"), nullptr);
  EXPECT_EQ(ui::Diagnostics::Inst().total(), 1u);
}

}  // namespace
