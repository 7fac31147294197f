#include "platform/core/Lazy.h"

#include <vector>

namespace core {
namespace {
std::vector<std::function<void()>>& Hooks() {
  thread_local std::vector<std::function<void()>> hooks;
  return hooks;
}
}  // namespace

void RegisterSingletonReset(std::function<void()> fn) { Hooks().push_back(std::move(fn)); }

void ResetAllSingletons() {
  // A destructor may touch another singleton (and so register it anew): loop
  // until no hook is left.
  for (int round = 0; round < 8 && !Hooks().empty(); ++round) {
    auto hooks = std::move(Hooks());
    Hooks().clear();
    for (auto it = hooks.rbegin(); it != hooks.rend(); ++it) (*it)();
  }
}

}  // namespace core
