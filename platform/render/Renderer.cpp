/*
 * Hooks itself to the World's render phase for as long as it lives; there it turns the current
 * stage's tree into a draw list and plays it to the attached painter between BeginFrame and
 * EndFrame.
 */
#include "platform/render/Renderer.h"

#include "platform/engine/World.h"
#include "platform/render/DrawList.h"
#include "platform/render/Painter.h"
#include "platform/ui/Root.h"
#include "platform/ui/Stage.h"

namespace render {

Renderer& Renderer::Get() {
  engine::World& world = engine::World::Get();
  return world.EnsureService<Renderer>(world);
}

Renderer::Renderer(engine::World& world) : world_(world) {
  hook_ = world.AddPhaseHook(engine::Phase::Render, [this](const engine::FrameTime&) { Paint(); });
}

Renderer::~Renderer() {
  // The hook captures this, so it must not outlive the object.
  world_.RemovePhaseHook(hook_);
}

void Renderer::Paint() {
  if (!painter_) return;
  ui::Stage* stage = ui::Stage::Current();
  if (!stage) return;
  DrawList list = DrawList::Build(stage->root());
  const auto& screen = world_.app().screen();
  painter_->BeginFrame({world_.time().frameCount(), screen.width, screen.height});
  for (const auto& c : list.commands())
    painter_->Draw(c);
  painter_->EndFrame();
}

}  // namespace render
