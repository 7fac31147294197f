/*
 * Turns the price text of an item's bills into coins through SlotBetPrice and derives the other
 * counts from that; a bill without a price counts as 0 coins.
 */
#include "SlotCore/SlotCore/SlotShop/SlotShopIt.h"

#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotShop/ShopConfig.h"
#include "SlotCore/SlotCore/SlotShop/SlotBetPrice.h"

using shopdetail::TruncateCoins;

uint64_t SlotShopItUpgrade::BaseCoin(uint64_t coin) const {
  const SlotPlayer* player = SlotPlayer::Inst();
  const int level = player ? player->GetLevel() : 0;
  for (const auto& [lv, multiplier] : _levels) {
    // The first match wins, so entry order matters: with (10, 1.5) and (20, 2.0), level 10 skips
    // the first and gets 2.0.
    if (lv > level || multiplier == -1) return TruncateCoins(static_cast<double>(coin) * multiplier);
  }
  return 0;
}

void SlotShopIt::Init() {
  _baseCoin = BaseCount();
}

// An item whose bill the price list lacks has no price: the shop said so once at Init.
uint64_t SlotShopIt::BaseCount() const {
  return _nbill._price.empty() ? 0 : SlotBetPrice::Inst().GetCoin(_nbill._price);
}

uint64_t SlotShopIt::OldBaseCount() const {
  return _bill._price.empty() ? 0 : SlotBetPrice::Inst().GetCoin(_bill._price);
}

uint64_t SlotShopIt::ExtraCount() const {
  // With _extra 2.0, a base of 1000 coins gives 3000.
  return TruncateCoins((1 + _extra) * static_cast<double>(BaseCount()));
}
