#pragma once
// DebugController: the debug panel's test commands, registered with the debug
// console on the panel's first frame. Only debug builds create the panel.

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Scene.h"

namespace debug {
class Console;
struct Result;
}  // namespace debug

// The script component of the built-in "Debug/Debug" object; no state.
class DebugController : public engine::Behaviour {
 public:
  static constexpr const char* kResource = "Debug/Debug";
  static constexpr const char* kSameSymbolCommand = "samesymbol";

  // The console the panel registers with: the program's one console (per
  // thread; cleared by ResetAllSingletons). Without one the panel registers nothing.
  static void SetConsole(debug::Console* console);
  static debug::Console* console();

  // Instantiates "Debug/Debug" once, as a persistent object carrying the
  // controller; the later calls give the same object. A missing or bad
  // resource is logged and gives null.
  static std::shared_ptr<engine::SceneObject> Instantiate(engine::SceneManager& scenes);
  // The loading controller's creation step: the panel only when the SDK
  // reports a debug build; null otherwise.
  static std::shared_ptr<engine::SceneObject> ShowIfDebug(engine::SceneManager& scenes);

  // The panel's 13 commands, in order, then the debug tools' "level" and "gold".
  static void RegisterCommands(debug::Console& console);
  // Runs one of those commands by line ("bigWin", "TimeSpeed 2") without
  // the panel; fails on another name.
  static debug::Result Run(std::string_view line);

  void Update() override;

 private:
  bool registered_ = false;
};

// debug CMD [ARG]   runs a panel or debug-tool command, panel or not
void RegisterDebugCommands(debug::Console& console);
