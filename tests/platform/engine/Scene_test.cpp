/*
 * Drives objects and behaviours through World::Step and compares the hooks they ran with an
 * expected list of events. Behaviours append to a vector owned by the test, which is cleared
 * between stages so that a comparison covers one stage only. The tests cover hook order, component
 * lookup, scene loading, destruction inside and outside a frame, throwing hooks and World
 * teardown. Several keep a shared_ptr to a destroyed object or component, where Alive, not the
 * pointer, tells whether it still takes part.
 */
#include "platform/engine/Scene.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/engine/World.h"

namespace {

using engine::Alive;
using engine::Behaviour;
using engine::World;

using Events = std::vector<std::string>;

// Records every hook as "<tag>.<hook>".
struct Probe : Behaviour {
  // Borrowed, not owned. Teardown of a World still runs OnDestroy, so the tests declare the vector
  // before the World and it is destroyed after it.
  Events* events;
  std::string tag;
  Probe(Events* e, std::string t) : events(e), tag(std::move(t)) {}
  void OnCreate() override { events->push_back(tag + ".create"); }
  void OnStart() override { events->push_back(tag + ".start"); }
  void Update() override { events->push_back(tag + ".update"); }
  void OnDestroy() override { events->push_back(tag + ".destroy"); }
};

TEST(Scene, LifecycleRunsCreateThenStartBeforeTheFirstUpdateInCreationOrder) {
  Events ev;
  World world;
  auto a = world.scenes().Create("a");
  auto b = world.scenes().Create("b");
  // The component goes on b first although a is the older object. The expected order b1, a1 shows
  // that hooks follow the order in which components were added, not the age of their objects.
  b->AddComponent<Probe>(&ev, "b1");
  a->AddComponent<Probe>(&ev, "a1");
  EXPECT_EQ(ev, (Events{"b1.create", "a1.create"}));
  ev.clear();

  world.Step();
  // All starts run before the first update, rather than start and update in turn for one component
  // after another.
  EXPECT_EQ(ev, (Events{"b1.start", "a1.start", "b1.update", "a1.update"}));
  ev.clear();
  world.Step();
  EXPECT_EQ(ev, (Events{"b1.update", "a1.update"}));
}

TEST(Scene, BehaviourAddedDuringUpdateStartsNextFrame) {
  Events ev;
  World world;
  struct Spawner : Behaviour {
    Events* ev;
    explicit Spawner(Events* e) : ev(e) {}
    void Update() override {
      // AddComponent runs OnCreate at once, so child.create shows up in the spawning frame, while
      // OnStart and Update wait for the next Step.
      if (!spawned) sceneObject()->AddComponent<Probe>(ev, "child");
      spawned = true;
    }
    bool spawned = false;
  };
  world.scenes().Create("o")->AddComponent<Spawner>(&ev);
  world.Step();
  EXPECT_EQ(ev, (Events{"child.create"}));
  ev.clear();
  world.Step();
  EXPECT_EQ(ev, (Events{"child.start", "child.update"}));
}

struct Base : Behaviour {
  int id = 0;
};
struct Derived : Base {};
struct Other : Behaviour {};

TEST(Scene, NewestComponentWins) {
  World world;
  auto o = world.scenes().Create("o");
  auto first = o->AddComponent<Base>();
  first->id = 1;
  // Lookup goes by the real type of the component: a plain Base is no match for Derived.
  EXPECT_EQ(o->GetComponent<Derived>(), nullptr);
  auto second = o->AddComponent<Derived>();
  second->id = 2;
  // Both components are a Base, and the later one is returned, so id 2 hides id 1.
  EXPECT_EQ(o->GetComponent<Base>(), second);
  EXPECT_EQ(o->GetOrAddComponent<Base>(), second);
  EXPECT_EQ(o->GetComponent<Other>(), nullptr);
  auto other = o->GetOrAddComponent<Other>();
  EXPECT_EQ(o->GetOrAddComponent<Other>(), other);
  // Base, Derived and Other. The GetOrAddComponent calls that found a match added nothing.
  EXPECT_EQ(o->components().size(), 3u);

  // Across objects the oldest object holding one is found.
  auto later = world.scenes().Create("later");
  later->AddComponent<Base>()->id = 3;
  // Two rules combine here: the older object o is searched before later, and within o the newest
  // match wins, which gives 2 and not 1 or 3.
  EXPECT_EQ(world.scenes().FindFirst<Base>()->id, 2);
  o->Destroy();
  EXPECT_EQ(world.scenes().FindFirst<Base>()->id, 3);
}

TEST(Scene, LoadKeepsPersistentObjectsAndRunsHooksInOrder) {
  Events ev;
  World world;
  auto& scenes = world.scenes();
  auto keep = scenes.Create("Keeper", true);
  keep->AddComponent<Probe>(&ev, "keep");
  auto boot = scenes.Create("BootOnly");
  auto bootProbe = boot->AddComponent<Probe>(&ev, "boot");
  // Runs on the first Load only, and before the old objects are destroyed. The second Load below
  // does not repeat it.
  scenes.AddBeforeFirstSceneHook([&] { ev.push_back("before-first"); });
  scenes.AddSceneLoadedCallback([&](const std::string& name) {
    ev.push_back("loaded " + name);
    // currentScene already holds the new name when the callbacks run, so a callback may rely on
    // it.
    EXPECT_EQ(scenes.currentScene(), name);
  });
  ev.clear();

  scenes.Load("Boot");
  EXPECT_EQ(ev, (Events{"before-first", "boot.destroy", "loaded Boot"}));
  EXPECT_FALSE(Alive(boot));
  EXPECT_FALSE(Alive(bootProbe));
  // The test's shared_ptr keeps the component's memory, but its link to the object has been
  // cleared. Code holding on to a component must expect a null sceneObject.
  EXPECT_EQ(bootProbe->sceneObject(), nullptr);
  EXPECT_EQ(scenes.FindByName("BootOnly"), nullptr);
  EXPECT_TRUE(Alive(keep));
  EXPECT_EQ(scenes.FindByName("Keeper"), keep);

  ev.clear();
  scenes.Load("SampleScene");
  // The persistent probe records nothing: it is neither destroyed nor created again by a load.
  EXPECT_EQ(ev, (Events{"loaded SampleScene"}));
  EXPECT_EQ(scenes.loadCount(), 2);
  EXPECT_EQ(scenes.Objects().size(), 1u);
}

TEST(Scene, DestroyDuringAFrameIsDeferredToThePhaseEnd) {
  Events ev;
  World world;
  auto victim = world.scenes().Create("victim");
  struct Killer : Behaviour {
    std::shared_ptr<engine::SceneObject> target;
    Events* ev;
    void Update() override {
      target->Destroy();
      // Gone for everyone at once, torn down only when the phase ends.
      EXPECT_FALSE(Alive(target));
      EXPECT_EQ(World::Get().scenes().FindByName("victim"), nullptr);
      ev->push_back("killed");
    }
  };
  auto killer = world.scenes().Create("killer")->AddComponent<Killer>();
  killer->target = victim;
  killer->ev = &ev;
  victim->AddComponent<Probe>(&ev, "victim");
  // The expected list has this hook between "killed" and "victim.destroy", so teardown waits until
  // the hooks of the phase have run as well.
  world.AddPhaseHook(engine::Phase::Behaviours, [&](const engine::FrameTime&) { ev.push_back("hook"); });
  ev.clear();
  world.Step();
  // The victim was created after the killer, so its Update never came.
  EXPECT_EQ(ev, (Events{"victim.start", "killed", "hook", "victim.destroy"}));
}

TEST(Scene, DestroyBetweenFramesIsImmediateAndIdempotent) {
  Events ev;
  World world;
  auto o = world.scenes().Create("o");
  o->AddComponent<Probe>(&ev, "p");
  o->OnMessage("m", [](const std::string&) {});
  o->Destroy();
  // The second call does nothing; a repeated OnDestroy would show up as a third event.
  o->Destroy();
  EXPECT_EQ(ev, (Events{"p.create", "p.destroy"}));
  // Destroying the object also drops its message handlers.
  EXPECT_EQ(o->FindMessageHandler("m"), nullptr);
  // Too late to join: no hooks, not alive.
  auto late = o->AddComponent<Probe>(&ev, "late");
  EXPECT_FALSE(Alive(late));
  world.Step();
  EXPECT_EQ(ev.size(), 2u);
}

TEST(Scene, ExceptionsFromBehavioursAreLoggedAndOthersGoOn) {
  Events ev;
  World world;
  core::LogCapture log;
  struct Faulty : Behaviour {
    // A throw from OnCreate does not undo AddComponent: the component stays and still gets its
    // start, updates and destroy.
    void OnCreate() override { throw std::runtime_error("create failed"); }
    void OnStart() override { throw std::runtime_error("start failed"); }
    void Update() override { throw std::runtime_error("update failed"); }
    void OnDestroy() override { throw std::runtime_error("destroy failed"); }
  };
  auto o = world.scenes().Create("faulty");
  o->AddComponent<Faulty>();
  world.scenes().Create("fine")->AddComponent<Probe>(&ev, "fine");
  world.Step();
  world.Step();
  o->Destroy();
  EXPECT_EQ(ev, (Events{"fine.create", "fine.start", "fine.update", "fine.update"}));
  for (const char* text : {"create failed", "start failed", "update failed", "destroy failed"}) {
    EXPECT_TRUE(log.ContainsAt(core::LogLevel::Error, text)) << text;
  }
  // One error each for create, start and destroy, plus two for update.
  EXPECT_EQ(log.Errors(), 5);  // Update failed on both frames
  EXPECT_TRUE(log.Contains("faulty"));
}

TEST(Scene, WorldTeardownDestroysEveryObject) {
  Events ev;
  std::shared_ptr<engine::SceneObject> survivor;
  {
    World world;
    // Persistence protects an object from a scene load but not from the end of the World. The two
    // objects are torn down in creation order, p before q.
    survivor = world.scenes().Create("persistent", true);
    survivor->AddComponent<Probe>(&ev, "p");
    world.scenes().Create("plain")->AddComponent<Probe>(&ev, "q");
  }
  EXPECT_EQ(ev, (Events{"p.create", "q.create", "p.destroy", "q.destroy"}));
  // Still safe to touch after its World is gone.
  EXPECT_FALSE(Alive(survivor));
  survivor->Destroy();
  // The object outlives its World through this pointer, but its components have been dropped.
  EXPECT_EQ(survivor->GetComponent<Probe>(), nullptr);
}

}  // namespace

namespace {

// Overrides Update one level up; the leaf only adds a start.
struct UpdatingMid : Behaviour {
  Events* ev = nullptr;
  void Update() override { ev->push_back("mid.update"); }
};
struct InheritsUpdate : UpdatingMid {
  void OnStart() override { ev->push_back("leaf.start"); }
};
struct StartOnly : Behaviour {
  Events* ev = nullptr;
  void OnStart() override { ev->push_back("plain.start"); }
};

TEST(Scene, InheritedUpdateRunsAndAnEmptyOneStillStarts) {
  // An override inherited from a class between Behaviour and the leaf counts too. Checking only
  // what the leaf itself declares would leave UpdatingMid::Update uncalled.
  EXPECT_TRUE(engine::OverridesUpdate<InheritsUpdate>());
  EXPECT_FALSE(engine::OverridesUpdate<StartOnly>());
  Events ev;
  World world;
  auto o = world.scenes().Create("o");
  // The pointer is set after AddComponent has returned, so it would still be null in OnCreate.
  // OnStart and Update run only from Step, when it is in place.
  o->AddComponent<StartOnly>()->ev = &ev;
  o->AddComponent<InheritsUpdate>()->ev = &ev;
  world.Step();
  world.Step();
  EXPECT_EQ(ev, (Events{"plain.start", "leaf.start", "mid.update", "mid.update"}));
}

}  // namespace
