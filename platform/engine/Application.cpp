/*
 * Holds the pause, quit and screen state and tells interested code when it changes. Pause and quit
 * walk the scene manager's live behaviours, while screen changes go to a list of listeners keyed
 * by token. The new state is stored before the callbacks run, and each callback is guarded so one
 * that throws does not stop the rest.
 */
#include "platform/engine/Application.h"

#include <algorithm>

#include "platform/core/Log.h"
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

void Application::SetScreen(ScreenInfo screen) {
  if (screen.width <= 0 || screen.height <= 0) {
    core::Log::Errorf("screen size {}x{} ignored", screen.width, screen.height);
    return;
  }
  const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
  PixelRect& r = screen.safeArea;
  float x0 = std::clamp(r.x, 0.0f, w), y0 = std::clamp(r.y, 0.0f, h);
  // The lower bound x0 keeps the width from going negative. On a screen 1080 wide, x 1000 with
  // width 200 gives x1 = 1080 and a cut width of 80.
  float x1 = std::clamp(r.x + std::max(0.0f, r.width), x0, w);
  float y1 = std::clamp(r.y + std::max(0.0f, r.height), y0, h);
  PixelRect cut{x0, y0, x1 - x0, y1 - y0};
  if (cut.x != r.x || cut.y != r.y || cut.width != r.width || cut.height != r.height)
    core::Log::Warningf("safe area {},{} {}x{} cut to the {}x{} screen", r.x, r.y, r.width, r.height,
                        screen.width, screen.height);
  r = cut;
  screen_ = screen;
  // A listener added during this walk is not called in it.
  auto listeners = screenListeners_;  // a listener may remove itself
  // clang 14 cannot capture a structured binding
  for (auto& entry : listeners)
    CallGuarded("screen listener", "", [&] { entry.second(screen_); });
}

int Application::AddScreenListener(ScreenListener fn) {
  int token = nextListener_++;
  screenListeners_.emplace_back(token, std::move(fn));
  return token;
}

void Application::RemoveScreenListener(int token) {
  std::erase_if(screenListeners_, [token](const auto& e) { return e.first == token; });
}

}  // namespace engine
