#pragma once
// SystemExten: small helpers on standard containers.

#include <cstddef>

struct SystemExten {
  // Index of the first element for which match answers true; -1 when none does.
  template <class Container, class Pred>
  static int FindIndex(const Container& t, Pred match) {
    int i = 0;
    for (const auto& e : t) {
      if (match(e)) return i;
      ++i;
    }
    return -1;
  }
};
