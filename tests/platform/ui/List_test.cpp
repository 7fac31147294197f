/*
 * Checks lists in both modes: a plain list holds an object for every item, a virtual one only for
 * the rows near the view. The tests follow which items are bound at a scroll position, how objects
 * pass between the list and its pool, and how drags and steps scroll. MakeList takes its items
 * from a small package of fixed sizes, so the expected indexes and offsets are plain sums. SetPosY
 * acts at once, while drags and animated steps need the world to run.
 */
#include "platform/ui/List.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/core/Log.h"
#include "platform/ui/Input.h"
#include "platform/ui/ScrollPane.h"
#include "tests/platform/ui/UiTestWorld.h"

namespace {

using ui::List;

constexpr const char* kRows = R"({"items": {
  "Row": {"type": "component", "size": [1000, 200]},
  "Tall": {"type": "component", "size": [1000, 400]},
  "Tile": {"type": "component", "size": [150, 100]}}})";

// The package goes in first because the defaultItem URLs refer to it. A Row layout gets the 150
// wide Tile, any other the 200 high Row.
std::shared_ptr<List> MakeList(uitest::UiWorld& w, float viewH, List::Layout layout = List::Layout::Column) {
  w.AddPackage("lst", kRows);
  auto l = std::make_shared<List>();
  l->name = "Theme_List";
  l->layout = layout;
  l->SetSize(1000, viewH);
  l->defaultItem = layout == List::Layout::Row ? "ui://lst/Tile" : "ui://lst/Row";
  w.root().AddChild(l);
  return l;
}

// Gives the item index behind each child, in child order; for a virtual list that is the range now
// bound.
std::vector<int> Bound(const List& l) {
  std::vector<int> v;
  for (const auto& c : l.children())
    v.push_back(l.ItemIndexOf(*c));
  return v;
}

TEST(List, VirtualListRendersOnlyVisibleRowsPlusOne) {
  struct Case {
    float viewH;
    float posY;
    std::vector<int> rows;
  };
  // At 100 the view spans 100 to 1100, which touches rows 0 to 5, and row 6 is the spare one. At
  // 9000 it ends at 10000, the full height of 50 rows, so no spare row is left.
  const Case cases[] = {
      {1000, 0, {0, 1, 2, 3, 4, 5}},       // five rows fill the view exactly
      {900, 0, {0, 1, 2, 3, 4, 5}},        // the fifth row shows in part
      {1000, 100, {0, 1, 2, 3, 4, 5, 6}},  // rows 0 and 5 in part
      {1000, 9000, {45, 46, 47, 48, 49}},  // clamped to the end: nothing after
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.viewH + c.posY);
    uitest::UiWorld w;
    auto l = MakeList(w, c.viewH);
    l->SetVirtual();
    std::vector<int> rendered;
    l->SetItemRenderer([&](int i, ui::Ptr<ui::Object>) { rendered.push_back(i); });
    l->SetNumItems(50);
    l->scroll().SetPosY(c.posY);
    EXPECT_EQ(Bound(*l), c.rows);
    EXPECT_EQ(l->numItems(), 50);
    EXPECT_EQ(l->contentSize().y, 50 * 200);
  }
}

TEST(List, ScrollingReusesPooledItems) {
  uitest::UiWorld w;
  auto l = MakeList(w, 1000);
  l->SetVirtual();
  std::set<ui::Object*> objects;
  l->SetItemRenderer([&](int, ui::Ptr<ui::Object> o) { objects.insert(o.get()); });
  l->SetNumItems(50);
  // The scroll can go no further than 10000 - 1000 = 9000, reached after 45 steps; the last five
  // must stay there.
  for (int step = 0; step < 50; ++step)
    l->scroll().SetPosY(l->scroll().posY() + 200);
  EXPECT_TRUE(l->scroll().atBottomEnd());
  EXPECT_LE(objects.size(), 7u);  // never more objects than rows on screen at once
  EXPECT_EQ(Bound(*l), (std::vector<int>{45, 46, 47, 48, 49}));
  // On screen where the scroll puts it.
  EXPECT_EQ(l->ItemObject(47)->LocalToRoot({0, 0}).y, 47 * 200 - l->scroll().posY());
}

TEST(List, ProviderSizesRowsAndRefreshRendersVisibleAgain) {
  uitest::UiWorld w;
  auto l = MakeList(w, 1000);
  l->SetVirtual();
  l->SetItemProvider(
      [](int i) { return i % 2 ? std::string("ui://lst/Tall") : std::string("ui://lst/Row"); });
  int renders = 0;
  l->SetItemRenderer([&](int, ui::Ptr<ui::Object>) { ++renders; });
  l->SetNumItems(10);
  EXPECT_EQ(l->contentSize().y, 5 * 200 + 5 * 400);
  EXPECT_EQ(Bound(*l), (std::vector<int>{0, 1, 2, 3, 4}));  // 0..3 reach 1200 > 1000, plus one
  // Items 0 to 2 are 200, 400 and 200 high, which puts item 3 at 800.
  EXPECT_EQ(l->ItemObject(3)->y(), 800);
  renders = 0;
  l->RefreshVisible();
  // Only the five bound items are rendered again, not all ten.
  EXPECT_EQ(renders, 5);
}

TEST(List, PlainListsHoldTheirItemsAndPoolThemByUrl) {
  uitest::UiWorld w;
  auto l = MakeList(w, 1000);
  l->gap = 10;
  std::vector<int> rendered;
  l->SetItemRenderer([&](int i, ui::Ptr<ui::Object>) { rendered.push_back(i); });
  l->SetNumItems(3);
  EXPECT_EQ(rendered, (std::vector<int>{0, 1, 2}));
  // Two rows of 200 and two gaps of 10 come before the third item.
  EXPECT_EQ(l->GetChildAt(2)->y(), 420);
  auto first = l->GetChildAt(0);
  l->RemoveChildrenToPool();
  EXPECT_EQ(l->numChildren(), 0);
  EXPECT_EQ(l->pooledCount(), 3);
  auto again = l->AddItemFromPool();
  EXPECT_TRUE(again == first || l->pooledCount() == 2);
  EXPECT_EQ(l->pooledCount(), 2);
  EXPECT_FALSE(again->disposed());
}

TEST(List, DragScrollsMarksDraggedAndCancelsTheClick) {
  uitest::UiWorld w;
  auto l = MakeList(w, 1000);
  l->SetVirtual();
  l->SetNumItems(50);
  int ends = 0;
  l->scroll().onScrollEnd.Add([&] { ++ends; });
  bool draggedSeen = false;
  // The flag is down again after the release, so it has to be sampled while the moves arrive.
  l->onTouchMove.Add([&](const ui::TouchEvent&) { draggedSeen = draggedSeen || l->scroll().isDragged(); });
  // The pointer goes up from 800 to 200, which scrolls the content by 600.
  ASSERT_TRUE(ui::Input::Drag(l, {500, 800}, {500, 200}, 6));
  w.Step(7);
  EXPECT_TRUE(draggedSeen);
  EXPECT_FALSE(l->scroll().isDragged());
  EXPECT_NEAR(l->scroll().posY(), 600, 0.01);
  EXPECT_EQ(ends, 1);
}

TEST(List, HorizontalStepsAnimateAndEndAtTheEdges) {
  uitest::UiWorld w;
  auto l = MakeList(w, 100, List::Layout::Row);
  // Three of the six 150 wide tiles fit into 450, which leaves 900 - 450 = 450 to scroll.
  l->SetSize(450, 100);
  l->gap = 0;
  l->SetNumItems(6);  // 900 wide content, 450 view
  int ends = 0;
  l->scroll().onScrollEnd.Add([&] { ++ends; });
  EXPECT_TRUE(l->scroll().atLeftEnd());
  // Both steps are asked for before time passes, so the second must build on the first one's
  // target: 2 * 150 = 300.
  l->scroll().ScrollRight(1, true);
  l->scroll().ScrollRight(1, true);  // steps add up while animating
  w.Step();
  EXPECT_GT(l->scroll().posX(), 0);
  EXPECT_LT(l->scroll().posX(), 300);
  w.Advance(ui::ScrollPane::kAnimSeconds);
  EXPECT_FLOAT_EQ(l->scroll().posX(), 300);
  EXPECT_EQ(ends, 1);
  // Five steps from 300 would reach 1050, so the position is cut to 450; without the flag it jumps
  // there at once.
  l->scroll().ScrollRight(5);
  EXPECT_TRUE(l->scroll().atRightEnd());
  EXPECT_FLOAT_EQ(l->scroll().posX(), 450);
  l->scroll().ScrollLeft(1, true);
  l->Dispose();  // the list's tweens die with it
  w.Advance(1);
  // The step to the left had begun, but no time passed before the dispose, so the position must
  // not have moved.
  EXPECT_FLOAT_EQ(l->scroll().posX(), 450);
}

TEST(List, ShrinkingReturnsItemsToThePoolAndReusesThem) {
  // Under the sanitizer build this also proves the shrink touches no freed slot.
  for (bool isVirtual : {false, true}) {
    SCOPED_TRACE(isVirtual ? "virtual" : "plain");
    uitest::UiWorld w;
    auto l = MakeList(w, 1000);
    if (isVirtual) l->SetVirtual();
    // Five rows of 200 just fill the view, so the virtual list also has one object per item and
    // both modes share the same numbers.
    l->SetNumItems(5);
    std::set<ui::Object*> made;
    for (const auto& c : l->children())
      made.insert(c.get());
    ASSERT_EQ(made.size(), 5u);
    l->SetNumItems(2);
    EXPECT_EQ(l->numItems(), 2);
    EXPECT_EQ(l->numChildren(), 2);
    EXPECT_EQ(l->pooledCount(), 3);
    l->SetNumItems(0);
    EXPECT_EQ(l->numChildren(), 0);
    EXPECT_EQ(l->pooledCount(), 5);
    // All five objects lie in the pool by now, so filling the list again must not make a new one.
    l->SetNumItems(5);
    for (const auto& c : l->children()) {
      EXPECT_TRUE(made.count(c.get())) << "a new object where a pooled one was free";
      EXPECT_FALSE(c->disposed());
    }
  }
}

}  // namespace
