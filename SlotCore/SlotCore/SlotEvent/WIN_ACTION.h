#pragma once
// WIN_ACTION: the payload of the UI message WIN.

#include <cstdint>

// The win to show, and whether the win display rolls its text to it.
struct WIN_ACTION {
  uint64_t count = 0;
  bool flipWinText = false;
};
