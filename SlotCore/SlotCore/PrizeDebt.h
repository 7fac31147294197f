#pragma once
// Prizes shown in a window and not yet collected. A debt lives in the
// "default" store beside the wallet, so the commit of the frame that shows a
// prize keeps the debt with it, and the commit of the collect clears it with
// the coins paid: a quit, a pause or a kill in between leaves it owed, and
// the next start pays it, once.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/num/BigInt.h"

namespace PrizeDebt {

struct Debt {
  std::string id;
  num::BigInt coins;
  int32_t tickets = 0;
  int32_t diamonds = 0;
};

// The prize of `id` (e.g. "egg:pack_eastercarnival") is shown and owed; a
// later debt of the same id replaces it.
void Owe(std::string_view id, const num::BigInt& coins, int32_t tickets = 0, int32_t diamonds = 0);
// The prize of `id` was collected (or will never be owed): the debt is gone.
void Settle(std::string_view id);
bool Owed(std::string_view id);
std::vector<Debt> All();
// Pays every debt (coins to the wallet, tickets and diamonds to the shop),
// logs one line each and clears them; answers how many were paid.
int PayOwed();

}  // namespace PrizeDebt
