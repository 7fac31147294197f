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
  // The raw pointer is a constant-initialised thread_local, so the hot path
  // is one TLS load with no guard or wrapper call.
  static T& Inst() {
    if (T* p = fast_) [[likely]]
      return *p;
    return Create();
  }
  static bool Exists() { return fast_ != nullptr; }
  static void Reset() { Drop(); }

 private:
  struct Holder {
    std::unique_ptr<T> p;
    ~Holder() { fast_ = nullptr; }
  };

  [[gnu::noinline]] static T& Create() {
    auto& slot = Slot();
    if (!slot) {
      slot = std::make_unique<T>();
      RegisterSingletonReset([] { Drop(); });
    }
    fast_ = slot.get();
    return *slot;
  }
  // Cleared before the object dies so a destructor that asks for it again
  // gets a fresh one, as before.
  static void Drop() {
    fast_ = nullptr;
    Slot().reset();
  }
  static std::unique_ptr<T>& Slot() {
    thread_local Holder slot;
    return slot.p;
  }

  static inline thread_local constinit T* fast_ = nullptr;
};

}  // namespace core
