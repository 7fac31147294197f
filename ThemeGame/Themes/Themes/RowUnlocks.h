#pragma once
// RowUnlocks: a hold-and-spin board whose upper rows count only once enough
// coins are counted. The lowest rows count from the start; each threshold of
// counted coins opens the next row above them. The board's owner counts the
// coins of the open rows and asks here what opened.

#include <cstdint>
#include <vector>

struct RowUnlocks {
  // Counted coins that open each row above the base rows, in order.
  std::vector<int32_t> LocksList{6, 9, 14, 19, 25};
  int32_t baseRows = 3;
  // Rows opened above the base rows.
  int32_t T = 0;
  // Thresholds passed (an index into LocksList).
  int32_t LockNum = 0;

  // Rows 0 .. CountingRows() - 1 count.
  int32_t CountingRows() const { return baseRows + T; }
  bool AllOpen() const { return LockNum >= static_cast<int32_t>(LocksList.size()); }
  // Opens every row `counted` coins reach: the T of each opening, in order
  // (several when one count passes several thresholds).
  std::vector<int32_t> Unlock(int32_t counted);
  // Coins still needed for the next row; 0 once every row is open.
  int32_t Needed(int32_t counted) const;
  void Reset() {
    T = 0;
    LockNum = 0;
  }
};
