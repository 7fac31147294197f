/*
 * Checks how a component keeps its children: lookup by name and index, order, moves between
 * parents, and what disposal or release of the parent leaves behind. The components stand alone,
 * with no world to step, so each call can be checked at once. Named makes bare objects, and Names
 * joins their names in child order so that an order reads as one short string.
 */
#include "platform/ui/Component.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Diagnostics.h"
#include "platform/ui/TextField.h"

namespace {

using ui::Component;
using ui::Object;
using ui::Ptr;

Ptr<Object> Named(const char* name) {
  auto o = std::make_shared<Object>();
  o->name = name;
  return o;
}

std::string Names(const Component& c) {
  std::string s;
  for (const auto& k : c.children())
    s += k->name;
  return s;
}

TEST(Component, ChildrenByNameFirstMatchAndByIndex) {
  core::LogCapture log;
  // The diagnostics are one shared instance, so misses left by other tests would spoil the counts
  // below.
  ui::Diagnostics::Inst().Clear();
  auto c = std::make_shared<Component>();
  auto a1 = Named("a"), b = Named("b"), a2 = Named("a");
  c->AddChild(a1);
  c->AddChild(b);
  c->AddChild(a2);
  EXPECT_EQ(c->numChildren(), 3);
  EXPECT_EQ(c->GetChild("a"), a1);
  EXPECT_EQ(c->GetChildAt(1), b);
  EXPECT_TRUE(ui::Diagnostics::Inst().empty());

  EXPECT_EQ(c->GetChild("zz"), nullptr);
  EXPECT_EQ(c->GetChildAt(3), nullptr);
  EXPECT_EQ(c->Child<ui::TextField>("b"), nullptr);  // there, but not a text
  EXPECT_EQ(c->FindChild("quiet"), nullptr);         // probes record nothing
  ASSERT_EQ(ui::Diagnostics::Inst().misses().size(), 3u);
  // Misses are kept in call order: "zz", index 3, then "b" asked for as a text.
  EXPECT_EQ(ui::Diagnostics::Inst().misses()[2].why, "wrong kind");
}

TEST(Component, IndicesFollowAddSetAndSortingOrder) {
  auto c = std::make_shared<Component>();
  auto a = Named("a"), b = Named("b"), d = Named("d"), top = Named("T");
  top->SetSortingOrder(1000);
  c->AddChild(top);
  c->AddChild(a);
  c->AddChild(b);
  EXPECT_EQ(Names(*c), "abT");  // the sorted child stays on top
  c->AddChildAt(d, 0);
  EXPECT_EQ(Names(*c), "dabT");
  // Three unsorted children fill places 0 to 2 under T, so 20 becomes 2.
  c->SetChildIndex(*d, 20);  // clamped below the sorted child
  EXPECT_EQ(Names(*c), "abdT");
  EXPECT_EQ(c->GetChildIndex(*d), 2);
  // 999 lifts b over the unsorted a and d, yet keeps it under T with 1000.
  b->SetSortingOrder(999);
  EXPECT_EQ(Names(*c), "adbT");
  // Now only d and a are unsorted, so 5 is cut to 1, just below b.
  c->SetChildIndex(*a, 5);
  EXPECT_EQ(Names(*c), "dabT");
}

TEST(Component, AddingMovesBetweenParentsAndRefusesCycles) {
  core::LogCapture log;
  auto p1 = std::make_shared<Component>(), p2 = std::make_shared<Component>();
  auto kid = std::make_shared<Component>();
  p1->AddChild(kid);
  p2->AddChild(kid);
  EXPECT_EQ(p1->numChildren(), 0);
  EXPECT_EQ(kid->parent(), p2.get());

  EXPECT_EQ(kid->AddChild(p2), nullptr);  // p2 is kid's parent
  EXPECT_EQ(kid->AddChild(kid), nullptr);
  EXPECT_EQ(log.Errors(), 2);
  EXPECT_EQ(kid->numChildren(), 0);

  // A plain remove only detaches the child and hands it back; the true passed to RemoveChildAt
  // also disposes it.
  auto removed = p2->RemoveChild(*kid);
  EXPECT_EQ(removed, kid);
  EXPECT_EQ(kid->parent(), nullptr);
  EXPECT_FALSE(kid->disposed());
  p2->AddChild(kid);
  p2->RemoveChildAt(0, true);
  EXPECT_TRUE(kid->disposed());
  EXPECT_EQ(p2->AddChild(kid), nullptr);  // a disposed object is not added again
}

TEST(Component, ChildrenHeldElsewhereOutliveTheParent) {
  auto kid = Named("k");
  {
    auto c = std::make_shared<Component>();
    c->AddChild(kid);
  }
  // The parent is gone, so a pointer left in the child would dangle.
  EXPECT_EQ(kid->parent(), nullptr);
}

TEST(Component, DisposeRunsOnceAndLeavesControllersAllocated) {
  auto c = std::make_shared<Component>();
  auto ctl = c->AddController("c1", {"a", "b"});
  auto btn = std::make_shared<ui::Button>();
  int clicks = 0;
  btn->onClick.Add([&](const ui::TouchEvent&) { ++clicks; });
  c->AddChild(btn);
  c->Dispose();
  EXPECT_TRUE(btn->disposed());
  // Disposing the parent reaches the child and empties its handlers, which is why the later
  // FireClick counts nothing.
  EXPECT_TRUE(btn->onClick.empty());
  btn->FireClick(false);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(ctl, c->GetController("c1"));  // callers may still hold it
}

}  // namespace
