#pragma once
// ConversionTools: small static list helpers (the animation helpers join this
// class later).

#include <cstddef>

#include "platform/core/Log.h"

// Static list helpers. Front and back both mean index 0: the respin producers
// drain their drawn cells with ListBack/ListPopBack and so take them in the
// order they were drawn. Callers never pass an empty list.
class ConversionTools {
 public:
  ConversionTools() = delete;

  template <class List>
  static auto& ListFront(List& list) {
    SLOT_ASSERT(!list.empty());
    return *list.begin();
  }
  template <class List>
  static auto& ListBack(List& list) {
    SLOT_ASSERT(!list.empty());
    return *list.begin();
  }
  template <class List>
  static void ListPopFront(List& list) {
    SLOT_ASSERT(!list.empty());
    list.erase(list.begin());
  }
  template <class List>
  static void ListPopBack(List& list) {
    SLOT_ASSERT(!list.empty());
    list.erase(list.begin());
  }
};
