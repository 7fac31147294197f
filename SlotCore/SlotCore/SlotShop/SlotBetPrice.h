#pragma once
// SlotBetPrice: what a price point ("$0.99") buys in coins at a bet. Every
// coin pack, the shop's free coins and every price-based coin reward is sized
// through it, from the bet-price table "Configs/bp".

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace json {
class Node;
}

// Plain singleton (per thread); reads "Configs/bp" on first use.
class SlotBetPrice {
 public:
  SlotBetPrice();
  static SlotBetPrice& Inst();

  // Reads "Configs/bp" again. A missing or broken file is logged and leaves
  // both tables empty.
  void RefreshConfig();
  // The same from a parsed document; entries without a usable number are
  // logged and skipped.
  void Load(const json::Node& doc);

  // increase(price) x threshold x multiple of the first threshold above bet
  // (the last entry past the last threshold), floored by Floor. A price the
  // table does not list, or an empty table, is logged and gives 0.
  uint64_t GetCoin(std::string_view price, uint64_t bet) const;
  // At the player's history bet (SlotTools::HistoryBet).
  uint64_t GetCoin(std::string_view price) const;
  // Down to a multiple of 100,000 below 100,000,000, else of 1,000,000.
  static uint64_t Floor(uint64_t c);

  // (bet threshold, multiple) in file order.
  std::vector<std::pair<uint64_t, int32_t>> _bets;
  // Price text to its increase factor; the first entry of a price wins.
  std::map<std::string, double, std::less<>> _prices;
};
