// The progress display: staged unlock objects built from the Athena view,
// filled one stage per hit by a particle's flight.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/TriggerAnimation/FlyAndUnlockAnimation.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/TriggerAnimation/TAFactory.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/TriggerAnimation/UnlockSkeletonObject.h"
#include "platform/audio/PlayLog.h"
#include "platform/core/Paths.h"
#include "platform/task/TaskHost.h"
#include "platform/ui/Controller.h"
#include "platform/ui/PackageRegistry.h"
#include "platform/ui/Root.h"
#include "platform/ui/SkeletonLoader.h"
#include "tests/ThemeGame/SlotGame/SlotGameTestWorld.h"

namespace {

// One name serves as the package, the object created from it and the sound group.
constexpr const char* kPkg = "theme_legendofathena";

// The world is declared first, so it exists before the constructor body touches the registry and
// outlives the view, which the destructor disposes.
struct Display {
  slotgametest::GameWorld w;
  ui::Ptr<ui::Component> view;

  Display() {
    EXPECT_NE(ui::PackageRegistry::Inst().Add(
                  kPkg, ui::PackageRegistry::DirectoryLoader(core::Paths::Assets("packages/DefaultPackage"))),
              nullptr);
    view = std::dynamic_pointer_cast<ui::Component>(ui::PackageRegistry::Inst().CreateObject(kPkg, kPkg));
    EXPECT_NE(view, nullptr);
    ui::Root::Inst().AddChild(view);
    for (const char* s : {"collect_fly", "collect_down", "collect_unlock", "collect_success"})
      SlotAudio::Inst().AppendSound(kPkg, s);
  }
  ~Display() { view->Dispose(); }

  // Counts only Play entries of the clip, over the whole log since it was last cleared.
  long Plays(const std::string& clip) {
    const auto& e = w.h.audio().Entries();
    return std::count_if(e.begin(), e.end(), [&](const audio::PlayEntry& p) {
      return p.clip == clip && p.action == audio::AudioAction::Play;
    });
  }
  // One entry per object in display order. In the expectations below, -1 is an object not reached
  // yet, 0 the current one with nothing filled, and 3 a full one.
  std::vector<int> Stages(const FlyAndUnlockAnimation& a) {
    std::vector<int> out;
    for (const auto& o : a.unlockObjs())
      out.push_back(o->currentStage());
    return out;
  }
  // Runs one hit's step to its end; the frames it took.
  int Hit(FlyAndUnlockAnimation& a, const ui::Ptr<ui::Object>& fly) {
    bool done = false;
    // The particle travels as a std::any that holds exactly a ui::Ptr<ui::Object>. The callback
    // may fire inside Start itself, in which case the loop below never runs and the result is 0
    // frames.
    view->host().Start(a.Step(1, std::any(fly)), [&done] { done = true; });
    int frames = 0;
    // The cap turns a step that never ends into a failed check instead of a hang.
    while (!done && frames < 2000) {
      w.h.Step();
      ++frames;
    }
    EXPECT_TRUE(done);
    return frames;
  }
};

}  // namespace

TEST(FlyAndUnlock, StagesSpreadOverTheObjects) {
  Display d;
  auto objs = TAFactory::CreateUnlockObjects(d.view, TAFactory::TATheme::Athena);
  ASSERT_EQ(objs.size(), 4u);
  auto shared = std::make_shared<FlyAndUnlockAnimation>(0, objs);
  auto& a = *shared;
  EXPECT_EQ(d.Stages(a), (std::vector<int>{0, -1, -1, -1}));
  // Five stages at three per object: the first takes 3 and is full, the second takes the remaining
  // 2, so the index is 1.
  a.SetStage(5);
  EXPECT_EQ(d.Stages(a), (std::vector<int>{3, 2, -1, -1}));
  EXPECT_EQ(a.index(), 1);
  // 4 objects of 3 stages make 12, the full display.
  a.SetStage(12);
  EXPECT_TRUE(a.finished());
  a.Reset();
  EXPECT_EQ(d.Stages(a), (std::vector<int>{0, -1, -1, -1}));
  // Each object shows its own page of the art.
  auto third = std::dynamic_pointer_cast<ui::Component>(
      std::dynamic_pointer_cast<ui::Component>(d.view->FindChild("effect_theme"))->FindChild("effect_3"));
  // Pages count from 0, so "effect_3" shows page 2.
  EXPECT_EQ(third->GetController("unlock_theme")->selectedIndex(), 2);
  // The lock shows exactly while the object is locked.
  auto lock = std::dynamic_pointer_cast<UnlockSkeletonObject>(objs[1])->lockGSkeleton();
  ASSERT_NE(lock, nullptr);
  // The boundary case: 3 stages exactly fill the first object, and the second must already be open
  // at 0 rather than wait at -1 for a fourth stage.
  a.SetStage(3);
  EXPECT_FALSE(lock->visible() && objs[1]->locked());
  EXPECT_EQ(objs[1]->currentStage(), 0);
  EXPECT_FALSE(lock->visible());
}

TEST(FlyAndUnlock, TheFillingHitUnlocksTheNextObject) {
  Display d;
  auto shared = std::make_shared<FlyAndUnlockAnimation>(
      2, TAFactory::CreateUnlockObjects(d.view, TAFactory::TATheme::Creppy));
  auto& a = *shared;
  auto fly = std::make_shared<ui::Object>();
  d.view->AddChild(fly);
  fly->SetPosition(500, 1200);
  // The display starts at stage 2, so this hit brings the third stage. It fills the first object
  // and opens the second within the same step.
  const int frames = d.Hit(a, fly);
  // 0.9 s of flight at 60 frames a second, then the stage and unlock animations.
  EXPECT_GE(frames, 54);
  EXPECT_EQ(a.totalStage(), 3);
  EXPECT_EQ(d.Stages(a), (std::vector<int>{3, 0, -1, -1}));
  EXPECT_EQ(a.index(), 1);
  EXPECT_EQ(d.Plays("collect_fly"), 1);
  EXPECT_EQ(d.Plays("collect_down"), 1);
  EXPECT_EQ(d.Plays("collect_unlock"), 1);
  // The success sound is kept for the hit that fills the whole display, not for one object.
  EXPECT_EQ(d.Plays("collect_success"), 0);
  // The particle ends on the target's centre, hidden, under the target's parent.
  auto target = a.unlockObjs()[0]->targetGObj();
  // Sharing the target's parent puts both positions in the same coordinate space, which the
  // comparison of x below depends on.
  EXPECT_EQ(fly->parent(), target->parent());
  EXPECT_FALSE(fly->visible());
  EXPECT_NEAR(fly->x(), target->x() + target->width() * target->pivot().x, 0.01);
}

TEST(FlyAndUnlock, TheLastHitSucceedsOnceAndAFullDisplayIgnoresHits) {
  Display d;
  auto shared = std::make_shared<FlyAndUnlockAnimation>(
      11, TAFactory::CreateUnlockObjects(d.view, TAFactory::TATheme::Athena));
  auto& a = *shared;
  auto fly = std::make_shared<ui::Object>();
  d.view->AddChild(fly);
  // Starting from 11, or 3 + 3 + 3 + 2, this hit supplies the twelfth and last stage.
  d.Hit(a, fly);
  EXPECT_TRUE(a.finished());
  EXPECT_EQ(a.totalStage(), 12);
  EXPECT_EQ(d.Plays("collect_success"), 1);
  // Emptying the log makes the later count cover the ignored hit alone.
  d.w.h.audio().Clear();
  // Zero frames means that the step ended inside Start, with no flight and no wait.
  EXPECT_EQ(d.Hit(a, fly), 0);
  EXPECT_EQ(a.totalStage(), 12);
  EXPECT_EQ(d.Plays("collect_fly"), 0);
  // A source that is not a UI object flies nothing.
  FlyAndUnlockAnimation b(0, TAFactory::CreateUnlockObjects(d.view, TAFactory::TATheme::Athena));
  bool done = false;
  // The any holds an int here, so the step finds no particle. It must end inside Start and leave
  // the stage alone, because the world is not stepped before done is checked.
  d.view->host().Start(b.Step(1, std::any(42)), [&done] { done = true; });
  EXPECT_TRUE(done);
  EXPECT_EQ(b.totalStage(), 0);
}

TEST(FlyAndUnlock, MissingChildrenGiveFewerObjects) {
  Display d;
  auto root = std::dynamic_pointer_cast<ui::Component>(d.view->FindChild("effect_theme"));
  root->RemoveChild(*root->FindChild("effect_2"), true);
  // The gap is in the middle of the row, so a missing child is skipped and the search goes on to
  // the ones after it.
  EXPECT_EQ(TAFactory::CreateUnlockObjects(d.view, TAFactory::TATheme::Athena).size(), 3u);
  // The value 5 matches no theme the factory builds for, and the answer is an empty list rather
  // than a failure.
  EXPECT_TRUE(TAFactory::CreateUnlockObjects(d.view, static_cast<TAFactory::TATheme>(5)).empty());
  EXPECT_TRUE(TAFactory::CreateUnlockObjects(nullptr, TAFactory::TATheme::Athena).empty());
  // With no objects every hit ends at once.
  FlyAndUnlockAnimation empty(0, {});
  // With no objects there is no stage left to fill, so the display counts as full from the start.
  EXPECT_TRUE(empty.finished());
}
