/*
 * Keeps the game controller in a lazily created holder that owns it. Install fills the holder
 * once, while Inst hands out a plain pointer that callers must not delete.
 */
#include "SlotCore/LegacyThemeAdapter/SlotGame.h"

#include "platform/core/Lazy.h"
#include "platform/core/Log.h"
#include "platform/engine/Scene.h"

namespace LegacySlot {

namespace {

struct Holder {
  std::unique_ptr<ILegacySlotGame> game;
};

}  // namespace

ILegacySlotGame* SlotGame::Inst() {
  // Asking Exists first keeps a lookup made before installation from creating an empty holder.
  if (!core::Lazy<Holder>::Exists()) return nullptr;
  return core::Lazy<Holder>::Inst().game.get();
}

bool SlotGame::Install(std::unique_ptr<ILegacySlotGame> game) {
  if (!game) {
    core::Log::Error("LegacySlot::SlotGame: no game controller given");
    return false;
  }
  auto& holder = core::Lazy<Holder>::Inst();
  if (holder.game) {
    core::Log::Error("LegacySlot::SlotGame: a game controller is already installed; the new one is dropped");
    return false;
  }
  holder.game = std::move(game);
  return true;
}

void SlotGameHandlerRegister::AddBeforeFirstScene(engine::SceneManager& scenes, void (*fn)()) {
  scenes.AddBeforeFirstSceneHook(fn);
}

}  // namespace LegacySlot
