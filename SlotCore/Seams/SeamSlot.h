#pragma once
// The holder behind every stand-in of this folder: the installed service, or
// the recording default until a real one is installed.

#include <memory>
#include <utility>

#include "platform/core/Lazy.h"

namespace seam {

// One per (Interface, Default) pair and per thread; core::ResetAllSingletons
// drops an installed service, so each test starts on a fresh recording default.
template <class Interface, class Default>
class SeamSlot {
 public:
  static Interface& Get() {
    auto& impl = core::Lazy<SeamSlot>::Inst().impl_;
    if (!impl) impl = std::make_unique<Default>();
    return *impl;
  }
  static void Install(std::unique_ptr<Interface> impl) {
    core::Lazy<SeamSlot>::Inst().impl_ = std::move(impl);
  }

 private:
  std::unique_ptr<Interface> impl_;
};

}  // namespace seam
