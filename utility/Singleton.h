#pragma once
// Brantel::Singleton<T>: the plain lazy singleton of the utility library.

#include "platform/core/Lazy.h"

namespace Brantel {

// A T made with its parameterless constructor on first use and kept until
// core::ResetAllSingletons (the end of the process outside tests). Nothing
// stops a second T made directly; the game never does that.
template <class T>
class Singleton {
 public:
  static T& Instance() { return core::Lazy<T>::Inst(); }
};

}  // namespace Brantel
