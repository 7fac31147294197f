/*
 * Keeps the owed prizes as text lines under one key of the default SlotDB store. Read parses the
 * record into debts and Write replaces it whole, so Owe and Settle change it by reading, editing
 * the list and writing it back. PayOwed hands the amounts to the player and the shop, then removes
 * the key.
 */
#include "SlotCore/SlotCore/PrizeDebt.h"

#include <fmt/format.h>

#include <algorithm>
#include <sstream>

#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotShop/SlotShop.h"
#include "platform/core/Log.h"

namespace PrizeDebt {
namespace {

// One line a debt: id, coins, tickets, diamonds.
constexpr const char* kKey = "owed-prizes";
// More would be a record gone wrong: the rest is not read.
constexpr size_t kMaxDebts = 64;

// The record is split at whitespace, so an id with a blank in it would shift the fields after it,
// and an empty one would let the coins be read as the id.
bool SafeId(std::string_view id) {
  return !id.empty() && id.size() <= 96 && id.find_first_of(" \t\n") == std::string_view::npos;
}

std::vector<Debt> Read() {
  std::vector<Debt> out;
  std::istringstream in(SlotDB::Default().GetString(kKey));
  std::string line;
  // The limit counts accepted debts; dropped lines do not use it up.
  while (std::getline(in, line) && out.size() < kMaxDebts) {
    std::istringstream words(line);
    Debt d;
    std::string coins;
    // Coins are read as a word and parsed by BigInt, so they are not bound to the range of a
    // built-in integer. A ticket or diamond number too large for int32_t fails the extraction and
    // drops the line.
    if (!(words >> d.id >> coins >> d.tickets >> d.diamonds) || !SafeId(d.id)) {
      core::Log::Errorf("owed prizes: the line \"{}\" is not a prize; it is dropped", line);
      continue;
    }
    auto value = num::BigInt::Parse(coins);
    if (!value || value->Sign() < 0 || d.tickets < 0 || d.diamonds < 0) {
      core::Log::Errorf("owed prizes: the line \"{}\" holds no amount; it is dropped", line);
      continue;
    }
    d.coins = *value;
    out.push_back(std::move(d));
  }
  return out;
}

void Write(const std::vector<Debt>& debts) {
  SlotDB& db = SlotDB::Default();
  // With no debts the key itself goes, so the HasString checks of the other functions can answer
  // without parsing.
  if (debts.empty()) {
    db.RemoveString(kKey);
    return;
  }
  std::string text;
  for (const Debt& d : debts)
    text += fmt::format("{} {} {} {}\n", d.id, d.coins.ToString(), d.tickets, d.diamonds);
  db.SetString(kKey, text);
}

}  // namespace

void Owe(std::string_view id, const num::BigInt& coins, int32_t tickets, int32_t diamonds) {
  if (!SafeId(id)) {
    core::Log::Errorf("owed prizes: \"{}\" cannot name a prize", id);
    return;
  }
  std::vector<Debt> debts = Read();
  // Removing the old entry first keeps one debt per id: owing 100 coins and then 50 under the same
  // id leaves 50, not 150.
  std::erase_if(debts, [id](const Debt& d) { return d.id == id; });
  // With no positive amount the call acts as a settle: the old debt is gone and no new one is
  // added.
  if (coins.Sign() <= 0 && tickets <= 0 && diamonds <= 0) {
    Write(debts);
    return;
  }
  // Negative parts become 0, because Read drops a whole line for one negative amount: 500 coins
  // with -2 tickets is kept as 500 and 0.
  debts.push_back(Debt{std::string(id), coins.Sign() > 0 ? coins : num::BigInt(0), std::max(tickets, 0),
                       std::max(diamonds, 0)});
  Write(debts);
}

void Settle(std::string_view id) {
  if (!SlotDB::Default().HasString(kKey)) return;
  std::vector<Debt> debts = Read();
  const size_t before = debts.size();
  std::erase_if(debts, [id](const Debt& d) { return d.id == id; });
  if (debts.size() != before) Write(debts);
}

bool Owed(std::string_view id) {
  if (!SlotDB::Default().HasString(kKey)) return false;
  const std::vector<Debt> debts = Read();
  return std::any_of(debts.begin(), debts.end(), [id](const Debt& d) { return d.id == id; });
}

std::vector<Debt> All() {
  if (!SlotDB::Default().HasString(kKey)) return {};
  return Read();
}

int PayOwed() {
  if (!SlotDB::Default().HasString(kKey)) return 0;
  SlotPlayer* player = SlotPlayer::Inst();
  // Without a player the record stays untouched, so a later call can still pay it.
  if (!player) return 0;
  const std::vector<Debt> debts = Read();
  for (const Debt& d : debts) {
    if (d.coins.Sign() > 0) player->UpdateGold(d.coins, true);
    if (d.tickets > 0) SlotShop::Inst().AddTicketCount(d.tickets);
    if (d.diamonds > 0) SlotShop::Inst().AddDiamondCount(d.diamonds);
    core::Log::Infof("owed prizes: \"{}\" shown and not collected is paid: {} coins, {} tickets, {} diamonds",
                     d.id, d.coins.ToString(), d.tickets, d.diamonds);
  }
  // Cleared in the same change as the payment: both reach the disk together.
  SlotDB::Default().RemoveString(kKey);
  return static_cast<int>(debts.size());
}

}  // namespace PrizeDebt
