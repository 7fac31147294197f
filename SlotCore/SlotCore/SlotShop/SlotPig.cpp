/*
 * Keeps one piggy bank whose capacity grows by a percentage per level; the configured fields must
 * be set before Init, which derives the amounts from them.
 */
#include "SlotCore/SlotCore/SlotShop/SlotPig.h"

#include <algorithm>
#include <cmath>

#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotShop/ShopConfig.h"
#include "platform/core/Lazy.h"

namespace {

SlotDB& Store() {
  return SlotDB::Inst("default");
}

}  // namespace

SlotPig& SlotPig::Inst() {
  return core::Lazy<SlotPig>::Inst();
}

void SlotPig::Init() {
  // The level comes first because PigBaseCoin and PigMaxCoin both depend on it.
  _lv = static_cast<uint16_t>(Store().GetInt("pigbanklv", 0));
  _pigBank = Store().GetLong("pigbank", PigBaseCoin());
  _pigBankMax = PigMaxCoin();
}

uint64_t SlotPig::PigMaxCoin() const {
  // With _maxCoin 1,000,000, _upgradeRadio 50 and level 2 the capacity is 1,000,000 x 2.25 =
  // 2,250,000.
  const double growth = std::pow(1.0 + _upgradeRadio / 100.0, static_cast<double>(_lv));
  return shopdetail::TruncateCoins(static_cast<double>(_maxCoin) * growth);
}

uint64_t SlotPig::PigBaseCoin() const {
  return shopdetail::TruncateCoins(_baseRadio / 100.0 * static_cast<double>(PigMaxCoin()));
}

uint64_t SlotPig::RadioCoin(uint64_t coin, bool win) const {
  const uint16_t ratio = win ? _winRadio : _betRadio;
  return shopdetail::TruncateCoins(ratio / 100.0 * static_cast<double>(coin));
}

void SlotPig::Update(uint64_t coin, bool win) {
  const uint64_t share = RadioCoin(coin, win);
  // Testing the room left keeps the sum from wrapping; an amount already above the cap comes down
  // to it.
  _pigBank = _pigBank >= _pigBankMax || share >= _pigBankMax - _pigBank ? _pigBankMax : _pigBank + share;
  Store().SetLong("pigbank", _pigBank);
}

void SlotPig::Reset() {
  // Raised first, so the new amount and capacity both belong to the new level.
  if (_lv < _maxLv) ++_lv;
  _pigBank = PigBaseCoin();
  _pigBankMax = PigMaxCoin();
  Store().SetLong("pigbank", _pigBank);
  Store().SetInt("pigbanklv", _lv);
}
