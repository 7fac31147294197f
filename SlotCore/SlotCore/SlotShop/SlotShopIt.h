#pragma once
// SlotShopIt: one item of the shop's coin, diamond or props list;
// SlotShopItUpgrade: a per-level coin multiplier table no item uses.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "SlotCore/SlotCore/SlotShop/SlotBill.h"

// (level, multiplier) pairs; nothing in the game builds or reads one.
class SlotShopItUpgrade {
 public:
  // coin x the multiplier of the first entry whose level is above the
  // player's level or whose multiplier is -1, truncated (0 below zero); 0
  // when no entry matches.
  uint64_t BaseCoin(uint64_t coin) const;

  std::vector<std::pair<int16_t, double>> _levels;
};

// A value record. The shop screen charges _bill (and shows its _localPrice)
// and credits the coins _nbill's price buys.
struct SlotShopIt {
  std::shared_ptr<SlotShopItUpgrade> _upgradeIt;  // empty in every built item
  uint8_t _id = 0;                                // running number over the three lists
  SlotBill _bill;                                 // charged
  SlotBill _nbill;                                // decides the coins
  uint64_t _baseCoin = 0;                         // BaseCount() when the list was built
  double _extra = 2.0;
  int32_t diamondCount = 0;
  int32_t doubleCardCount = 0;
  std::string tag;  // the analytics purchase mode

  // _baseCoin = the coins of _nbill's price at the history bet.
  void Init();
  // The coins of _nbill's price at the current history bet.
  uint64_t BaseCount() const;
  // The coins of _bill's price at the current history bet.
  uint64_t OldBaseCount() const;
  // (1 + _extra) x BaseCount(), truncated.
  uint64_t ExtraCount() const;

  const SlotBill& bill() const { return _bill; }
};
