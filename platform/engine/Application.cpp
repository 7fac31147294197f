#include "platform/engine/Application.h"

#include "platform/engine/Guarded.h"
#include "platform/engine/Scene.h"
#include "platform/engine/World.h"

namespace engine {

void Application::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  world_.scenes().ForEachBehaviour([paused](Behaviour& b) {
    CallGuarded("OnAppPause of", b.sceneObject() ? b.sceneObject()->name() : std::string_view(),
                [&] { b.OnAppPause(paused); });
  });
}

void Application::Quit() {
  if (quit_) return;
  quit_ = true;
  world_.scenes().ForEachBehaviour([](Behaviour& b) {
    CallGuarded("OnAppQuit of", b.sceneObject() ? b.sceneObject()->name() : std::string_view(),
                [&] { b.OnAppQuit(); });
  });
}

}  // namespace engine
