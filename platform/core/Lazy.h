#pragma once
// Lazily created per-thread singletons with a global reset for tests.

#include <functional>
#include <memory>

namespace core {

// Registers `fn` to run on ResetAllSingletons (this thread only).
void RegisterSingletonReset(std::function<void()> fn);
// Destroys every Lazy<T> instance of this thread (newest first) and runs the
// registered reset hooks; the next Inst() creates a fresh object.
void ResetAllSingletons();

template <class T>
class Lazy {
 public:
  static T& Inst() {
    auto& slot = Slot();
    if (!slot) {
      slot = std::make_unique<T>();
      RegisterSingletonReset([] { Slot().reset(); });
    }
    return *slot;
  }
  static bool Exists() { return static_cast<bool>(Slot()); }
  static void Reset() { Slot().reset(); }

 private:
  static std::unique_ptr<T>& Slot() {
    thread_local std::unique_ptr<T> slot;
    return slot;
  }
};

}  // namespace core
