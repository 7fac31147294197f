#pragma once
// LegacySlot::SlotGame holds the running game controller; SlotGameHandlerRegister installs it.

#include <memory>
#include <type_traits>

#include "SlotCore/LegacyThemeAdapter/ILegacySlotGame.h"

namespace engine {
class SceneManager;
}

namespace LegacySlot {

// The running slot game as core services see it: empty until the engine's
// start-up hook has run, then set once for the life of the process.
class SlotGame {
 public:
  // Null before the installer ran; afterwards always the same object.
  static ILegacySlotGame* Inst();
  // Takes the controller. The first one stays: a second is refused (false,
  // logged), since callers may hold the running one.
  static bool Install(std::unique_ptr<ILegacySlotGame> game);
};

// Creates the game controller and puts it in SlotGame.
class SlotGameHandlerRegister {
 public:
  template <class T>
  static void RegisterSlotGameHandler() {
    static_assert(std::is_base_of_v<ILegacySlotGame, T>, "the controller implements ILegacySlotGame");
    static_assert(std::is_default_constructible_v<T>, "the controller has a parameterless constructor");
    SlotGame::Install(std::make_unique<T>());
  }

  // Runs RegisterSlotGameHandler<T> when the first scene is about to load.
  template <class T>
  static void RegisterBeforeFirstScene(engine::SceneManager& scenes) {
    AddBeforeFirstScene(scenes, [] { RegisterSlotGameHandler<T>(); });
  }

 private:
  static void AddBeforeFirstScene(engine::SceneManager& scenes, void (*fn)());
};

}  // namespace LegacySlot
