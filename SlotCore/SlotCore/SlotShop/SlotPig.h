#pragma once
// SlotPig: the main piggy bank of the "pig" section of "Configs/spa". The
// shop loads it at every login; nothing fills, shows or sells it.

#include <cstdint>

#include "SlotCore/SlotCore/SlotShop/SlotBill.h"

// Plain singleton (per thread). Level and amount live in the "default" store
// ("pigbanklv", "pigbank").
class SlotPig {
 public:
  static SlotPig& Inst();

  // _lv, _pigBank (default: the base share) and _pigBankMax from the store.
  void Init();
  // _maxCoin x (1 + _upgradeRadio / 100) ^ _lv, truncated.
  uint64_t PigMaxCoin() const;
  // _baseRadio percent of PigMaxCoin(), truncated.
  uint64_t PigBaseCoin() const;
  // _winRadio (win) or _betRadio percent of coin, truncated.
  uint64_t RadioCoin(uint64_t coin, bool win) const;
  // Adds RadioCoin, capped at _pigBankMax, and stores "pigbank".
  void Update(uint64_t coin, bool win);
  // One level up (up to _maxLv), the amount back to the new base share;
  // stores "pigbank" and "pigbanklv".
  void Reset();
  uint64_t CurrentCoin() const { return _pigBank; }

  uint64_t _maxCoin = 0;
  uint8_t _maxLv = 0;
  uint16_t _upgradeRadio = 0;
  uint16_t _baseRadio = 0;
  uint16_t _winRadio = 0;
  uint16_t _betRadio = 0;
  uint16_t _lv = 0;
  uint64_t _pigBank = 0;
  uint64_t _pigBankMax = 0;
  SlotBill _bill;
};
