#include "SlotCore/Loading/StartUpScene.h"

#include "SlotCore/Loading/SlotLoading.h"
#include "platform/engine/World.h"
#include "platform/task/Awaitables.h"
#include "platform/task/TaskHost.h"

std::shared_ptr<StartUpScene> StartUpScene::Boot(engine::World& world) {
  world.scenes().Load(kBootScene);
  return world.scenes().Create("StartUpScene")->AddComponent<StartUpScene>();
}

void StartUpScene::OnStart() {
  // The boot object goes with its scene: the task runs on a persistent host.
  if (sceneObject()) {
    auto runner = engine::World::Get().scenes().Create("StartUpRunner", /*persistent=*/true);
    runner->host().Start(Run(&engine::World::Get()));
  }
}

task::Task<> StartUpScene::Run(engine::World* world) {
  co_await task::NextFrame();
  world->scenes().Load(kLoadingScene);
  // What "SampleScene" holds: the loading controller, kept across scene loads.
  world->scenes().Create("SlotLoading", /*persistent=*/true)->AddComponent<SlotLoading>(true);
}
