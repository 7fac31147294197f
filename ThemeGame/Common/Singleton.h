#pragma once
// Singleton<T>: the slot side's lazily created instance of a plain class.

#include "platform/core/Lazy.h"

// One T per thread, made with its parameterless constructor on first use and
// kept until core::ResetAllSingletons. Everything runs on the main thread and
// the storage is per thread, so creation needs no lock.
template <class T>
class Singleton {
 public:
  static T& Instance() { return core::Lazy<T>::Inst(); }
};
