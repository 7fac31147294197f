#pragma once
// The engine's outermost dispatch points (phase hooks, behaviours, tasks,
// native messages) run callbacks through CallGuarded so that one faulty
// callback is logged and the frame goes on.

#include <exception>
#include <string_view>
#include <utility>

#include "platform/core/Log.h"

namespace engine {

// Runs `fn`; anything it throws is logged as an error naming `what` and `who`.
// Returns false when it threw.
template <class F>
bool CallGuarded(std::string_view what, std::string_view who, F&& fn) {
  try {
    std::forward<F>(fn)();
    return true;
  } catch (const std::exception& e) {
    core::Log::Errorf("exception in {} {}: {}", what, who, e.what());
  } catch (...) {
    core::Log::Errorf("exception in {} {}: unknown exception", what, who);
  }
  return false;
}

}  // namespace engine
