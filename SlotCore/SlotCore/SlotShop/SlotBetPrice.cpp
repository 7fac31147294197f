/*
 * Works out how many coins a price buys at a given history bet. Load fills two tables from the
 * configuration, bet steps and an increase per price text, and GetCoin multiplies the increase by
 * the chosen step's bet and multiple. The result is truncated and then rounded down by Floor.
 */
#include "SlotCore/SlotCore/SlotShop/SlotBetPrice.h"

#include "SlotCore/SlotCore/SlotShop/ShopConfig.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/core/Lazy.h"
#include "platform/core/Log.h"
#include "platform/json/Node.h"

namespace {

constexpr const char* kWho = "SlotBetPrice";

}  // namespace

SlotBetPrice::SlotBetPrice() {
  RefreshConfig();
}

SlotBetPrice& SlotBetPrice::Inst() {
  return core::Lazy<SlotBetPrice>::Inst();
}

void SlotBetPrice::RefreshConfig() {
  Load(shopdetail::LoadConfig("Configs/bp", kWho));
}

void SlotBetPrice::Load(const json::Node& doc) {
  // Both tables are emptied first, so after a reload with a missing asset GetCoin answers 0 and
  // keeps no old prices.
  _bets.clear();
  _prices.clear();
  size_t index = 0;
  for (const json::Node& e : doc["bet_multiple"]) {
    const std::optional<int64_t> bet = e["bet"].TryInt64();
    const std::optional<int64_t> multiple = e["multiple"].TryInt64();
    if (!bet || *bet < 0 || !multiple) {
      core::Log::Errorf("{}: \"bet_multiple\" entry {} has no bet or multiple; skipped", kWho, index);
    } else {
      // Kept in document order and not sorted; GetCoin takes the first bet above the player's, so
      // the entries must ascend.
      _bets.emplace_back(static_cast<uint64_t>(*bet), static_cast<int32_t>(*multiple));
    }
    ++index;
  }
  index = 0;
  for (const json::Node& e : doc["price_add"]) {
    const std::optional<double> increase = e["increase"].TryDouble();
    const json::Node price = e["price"];
    if (!price.exists() || price.IsNull() || !increase) {
      core::Log::Errorf("{}: \"price_add\" entry {} has no price or increase; skipped", kWho, index);
    } else {
      _prices.emplace(price.Text(), *increase);  // emplace keeps the first of a price
    }
    ++index;
  }
}

uint64_t SlotBetPrice::GetCoin(std::string_view price, uint64_t bet) const {
  if (_bets.empty()) {
    core::Log::Errorf("{}: no bet thresholds; {} buys 0 coins", kWho, price);
    return 0;
  }
  const auto it = _prices.find(price);
  if (it == _prices.end()) {
    core::Log::Errorf("{}: the price \"{}\" is not in \"price_add\"; it buys 0 coins", kWho, price);
    return 0;
  }
  // The last step serves bets at or past every threshold. With steps 100, 500 and 1000, a bet of
  // 500 takes the 1000 step because the comparison is strict, and so does 5000.
  const std::pair<uint64_t, int32_t>* step = &_bets.back();
  for (const auto& b : _bets) {
    if (b.first > bet) {
      step = &b;
      break;
    }
  }
  const double coins = it->second * static_cast<double>(step->first) * static_cast<double>(step->second);
  return Floor(shopdetail::TruncateCoins(coins));
}

uint64_t SlotBetPrice::GetCoin(std::string_view price) const {
  return GetCoin(price, SlotTools::HistoryBet());
}

uint64_t SlotBetPrice::Floor(uint64_t c) {
  // 1,234,567 becomes 1,200,000 and 123,456,789 becomes 123,000,000; anything under 100,000
  // becomes 0.
  const uint64_t unit = c < 100000000 ? 100000 : 1000000;
  return c - c % unit;
}
