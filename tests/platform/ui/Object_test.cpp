/*
 * Checks the geometry, lifetime and naming of ui::Object. The geometry tests map points between an
 * object, its parent, the root and the screen, in both directions. The lifetime tests dispose an
 * object and then move the clock on, to show that its children, handlers, tweens and tasks ended
 * with it. Tests that need a root, a clock or frames build a UiWorld first; the others work on a
 * bare object.
 */
#include "platform/ui/Object.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/task/Awaitables.h"
#include "platform/task/TaskHost.h"
#include "platform/tween/TweenClock.h"
#include "platform/ui/Component.h"
#include "platform/ui/Root.h"
#include "tests/platform/ui/UiTestWorld.h"

namespace {

using ui::Component;
using ui::Object;
using ui::Vec2;

void ExpectNear(Vec2 a, Vec2 b) {
  EXPECT_NEAR(a.x, b.x, 1e-3);
  EXPECT_NEAR(a.y, b.y, 1e-3);
}

// A local point is taken relative to the pivot, scaled, rotated, then moved back and offset by the
// position. With size 100, pivot 0.5 and scale 2, the corner (0, 0) is -50 from the pivot, becomes
// -100, and lands at -100 + 50 = -50. With the pivot as anchor, the position is where the pivot
// itself goes, so the step back is left out.
TEST(Object, LocalToParentFollowsPivotScaleAndRotation) {
  struct Case {
    const char* what;
    Vec2 pos, size, pivot;
    bool anchor;
    Vec2 scale;
    float rotation;
    Vec2 local, parent;
  };
  const Case cases[] = {
      {"plain offset", {10, 20}, {100, 50}, {0, 0}, false, {1, 1}, 0, {5, 5}, {15, 25}},
      {"scale about the top left", {10, 20}, {100, 50}, {0, 0}, false, {2, 2}, 0, {5, 5}, {20, 30}},
      {"scale about the centre", {0, 0}, {100, 100}, {0.5f, 0.5f}, false, {2, 2}, 0, {0, 0}, {-50, -50}},
      {"pivot as anchor puts the pivot at pos",
       {100, 100},
       {100, 100},
       {0.5f, 0.5f},
       true,
       {1, 1},
       0,
       {50, 50},
       {100, 100}},
      {"rotation is clockwise on screen", {0, 0}, {10, 10}, {0, 0}, false, {1, 1}, 90, {10, 0}, {0, 10}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto o = std::make_shared<Object>();
    o->SetPosition(c.pos);
    o->SetSize(c.size.x, c.size.y);
    o->SetPivot(c.pivot.x, c.pivot.y, c.anchor);
    o->SetScale(c.scale.x, c.scale.y);
    o->SetRotation(c.rotation);
    ExpectNear(o->LocalToParent(c.local), c.parent);
    // The same pair is run backwards, so the two conversions must stay exact inverses of each
    // other.
    ExpectNear(o->ParentToLocal(c.parent), c.local);
  }
}

TEST(Object, GlobalAndRootDifferOnlyByTheRootScale) {
  uitest::UiWorld w;
  auto panel = std::make_shared<Component>();
  panel->SetPosition(100, 200);
  auto icon = std::make_shared<Object>();
  icon->SetPosition(10, 10);
  panel->AddChild(icon);
  w.root().AddChild(panel);
  ExpectNear(icon->LocalToRoot({0, 0}), {110, 210});
  ExpectNear(icon->LocalToGlobal({0, 0}), {110, 210});
  // 540 / 1080 gives a root scale of 0.5. Root coordinates stay in design units, while global ones
  // shrink: (110, 210) becomes (55, 105).
  w.world().app().SetScreen({540, 960, {0, 0, 540, 960}});  // half the design size
  ExpectNear(icon->LocalToRoot({0, 0}), {110, 210});
  ExpectNear(icon->LocalToGlobal({0, 0}), {55, 105});
  ExpectNear(icon->GlobalToLocal({55, 105}), {0, 0});
  ExpectNear(icon->RootToLocal({110, 210}), {0, 0});

  auto other = std::make_shared<Object>();
  other->SetPosition(500, 500);
  w.root().AddChild(other);
  // The icon's origin is at (110, 210) in the root, and 110 - 500 = -390, 210 - 500 = -290.
  ExpectNear(icon->TransformPoint({0, 0}, *other), {-390, -290});
}

TEST(Object, MakeFullScreenTakesTheDesignSize) {
  auto o = std::make_shared<Object>();
  o->SetPosition(5, 5);
  o->MakeFullScreen();
  EXPECT_EQ(o->position(), (Vec2{0, 0}));
  EXPECT_EQ(o->size(), (Vec2{1080, 1920}));
}

TEST(Object, AliveMeansPresentAndNotDisposed) {
  std::shared_ptr<Object> none;
  auto o = std::make_shared<Object>();
  EXPECT_FALSE(ui::Alive(none));
  EXPECT_TRUE(ui::Alive(o));
  o->Dispose();
  EXPECT_FALSE(ui::Alive(o));
}

TEST(Object, DisposeDetachesDisposesChildrenAndClearsHandlers) {
  uitest::UiWorld w;
  auto parent = std::make_shared<Component>();
  auto box = std::make_shared<Component>();
  auto leaf = std::make_shared<Object>();
  box->AddChild(leaf);
  parent->AddChild(box);

  // A handler holding its own object is a cycle that only clearing breaks.
  std::weak_ptr<Object> weakLeaf = leaf;
  leaf->onTouchBegin.Add([leaf](const ui::TouchEvent&) {});
  int tweenTicks = 0;
  // One tween targets the disposed box itself and the delay below targets its child, on the other
  // clock, so both clocks must drop work whose target was disposed directly or through its parent.
  tween::TweenClock::ui()
      .To<float>(0.f, 1.f, 1.0, [&](float) { ++tweenTicks; })
      .SetTarget(box->weak_from_this());
  int libTicks = 0;
  tween::TweenClock::lib().Delay(0.5, [&] { ++libTicks; }).SetTarget(leaf->weak_from_this());

  box->Dispose();
  EXPECT_EQ(parent->numChildren(), 0);
  EXPECT_EQ(box->parent(), nullptr);
  EXPECT_TRUE(leaf->disposed());
  EXPECT_TRUE(leaf->onTouchBegin.empty());
  leaf.reset();
  // Either result passes: the leaf is gone, or something still holds it but it is already
  // disposed.
  EXPECT_TRUE(weakLeaf.expired() || weakLeaf.lock()->disposed());
  // One second covers the 0.5 s delay and the whole tween, so either would have ticked by now if
  // still alive.
  w.Advance(1.0);
  EXPECT_EQ(tweenTicks, 0);
  EXPECT_EQ(libTicks, 0);
  box->Dispose();  // twice is harmless
}

// Loops without an end of its own, so only its host can stop it. The counter must outlive the
// task.
task::Task<> CountFrames(int* n) {
  for (;;) {
    co_await task::NextFrame();
    ++*n;
  }
}

TEST(Object, DisposeEndsTheTasksOfItsHost) {
  uitest::UiWorld w;
  auto o = std::make_shared<Object>();
  int frames = 0;
  // Start gives a non-zero id for a running task; 0 means it was refused.
  ASSERT_NE(o->host().Start(CountFrames(&frames)), 0u);
  w.Step(3);
  EXPECT_EQ(frames, 3);
  o->Dispose();
  w.Step(3);
  EXPECT_EQ(frames, 3);
  EXPECT_EQ(o->host().Start(CountFrames(&frames)), 0u);  // nothing starts on a disposed object
}

TEST(Object, PathNamesTheChainFromTheTop) {
  uitest::UiWorld w;
  auto main = std::make_shared<Component>();
  main->name = "mainui";
  auto bar = std::make_shared<Component>();
  bar->name = "TopBar";
  main->AddChild(bar);
  w.root().AddChild(main);
  EXPECT_EQ(bar->Path(), "root/mainui/TopBar");
  EXPECT_TRUE(bar->onStage());
  // Off the stage, the path starts at the topmost ancestor left, so the "root" step disappears.
  main->RemoveFromParent();
  EXPECT_FALSE(bar->onStage());
  EXPECT_EQ(bar->Path(), "mainui/TopBar");
}

// Each id is taken from the first object made after a reset, so the two match only if the id
// counter starts over.
TEST(Object, IdsRestartWithTheSingletons) {
  core::ResetAllSingletons();
  std::string first = std::make_shared<Object>()->id();
  core::ResetAllSingletons();
  EXPECT_EQ(std::make_shared<Object>()->id(), first);
}

}  // namespace
