#pragma once
// What the classic 3x3 mini slot's popups did on this thread: each spin's
// bucket and coins, what the win popups paid and the spins bought. The
// console and the tests read it; the popup is SlotGame::PopupTigerReelSlot.

#include <cstdint>
#include <vector>

#include "platform/num/BigInt.h"

struct TigerSlotRecord {
  struct Spin {
    int bucket = 0;
    uint64_t coins = 0;
  };
  int opened = 0;
  // Spins left in the open popup, and its coins won so far.
  int left = 0;
  uint64_t winCoin = 0;
  std::vector<Spin> spins;
  // Win popups opened for a run, and what their collect paid.
  int runsEnded = 0;
  num::BigInt paid;
  int purchases = 0;
  int completed = 0;
};

// This thread's record, fresh after core::ResetAllSingletons.
TigerSlotRecord& TigerSlotLog();
