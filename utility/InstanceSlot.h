#pragma once
// The per-type slot behind the component singletons: per thread, and emptied
// by core::ResetAllSingletons like every other singleton.

#include <memory>

#include "platform/core/Lazy.h"
#include "platform/engine/Scene.h"

namespace utility_detail {

template <class T>
struct InstanceSlot {
  // Weak: the scene object owns its components. A destroyed component reads
  // as absent, like one never set.
  std::weak_ptr<T> ptr;
};

template <class T>
std::weak_ptr<T>& Slot() {
  return core::Lazy<InstanceSlot<T>>::Inst().ptr;
}

template <class T>
std::shared_ptr<T> Live() {
  auto p = Slot<T>().lock();
  return engine::Alive(p) ? p : nullptr;
}

}  // namespace utility_detail
