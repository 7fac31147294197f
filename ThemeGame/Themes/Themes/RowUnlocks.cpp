/*
 * LockNum picks the next threshold for both methods: with the default list, a count of 14 opens 1,
 * 2, 3 and leaves 5 needed.
 */
#include "ThemeGame/Themes/Themes/RowUnlocks.h"

#include <algorithm>

std::vector<int32_t> RowUnlocks::Unlock(int32_t counted) {
  std::vector<int32_t> opened;
  while (!AllOpen() && counted >= LocksList[static_cast<size_t>(LockNum)]) {
    T = LockNum + 1;
    opened.push_back(T);
    ++LockNum;
  }
  return opened;
}

int32_t RowUnlocks::Needed(int32_t counted) const {
  if (AllOpen()) return 0;
  return std::max(LocksList[static_cast<size_t>(LockNum)] - counted, 0);
}
