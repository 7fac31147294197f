/*
 * Fills two money boxes from bets and wins and pays a bought one out to the player. The master's
 * Update gives each pig a percentage of the amount, in memory only; Save copies the amounts and
 * prompt flags to the "default" store. Buy sends the pig's bill through SlotShop and leaves the
 * crediting to PayOut, which it calls only when the purchase succeeded.
 */
#include "SlotCore/SlotCore/SlotShop/SlotCoinPig.h"

#include <iterator>
#include <string>
#include <utility>

#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotShop/ShopConfig.h"
#include "SlotCore/SlotCore/SlotShop/SlotShop.h"
#include "platform/core/Lazy.h"
#include "platform/core/Log.h"

namespace {

// Capacity, bill, multiplier and the first run's amount of each pig, in list order.
struct PigSpec {
  uint64_t capacity;
  int32_t bill;
  int32_t multiply;
  double firstRunBase;  // 4% of this is the first run's amount
  const char* tag;      // the purchase's analytics mode
};
constexpr PigSpec kPigs[] = {
    {500000000, 5, 3, 181800000.0, "pig_gold"},
    {50000000, 2, 1, 50000000.0, "pig_pick"},
};

SlotDB& Store() {
  return SlotDB::Inst("default");
}

std::string AmountKey(size_t index) {
  return "pigBankCoin-" + std::to_string(index);
}

}  // namespace

// ---- SlotCoinPig ----

SlotCoinPig::SlotCoinPig(uint64_t pigBankMax, uint64_t pigBank, int32_t id, int32_t multiply)
    : _pigBank(pigBank), _pigBankMax(pigBankMax), _multiply(multiply), _billId(id) {}

// A bet of 1,000 in pig 0 (multiplier 3, 20 percent) adds 600; a win of 1,000 adds 450.
uint64_t SlotCoinPig::AddCoin(uint64_t coin, bool win) const {
  const int32_t ratio = win ? _winRadio : _betRadio;
  // The product wraps as a 64-bit amount would; the share is taken in floating point.
  const uint64_t scaled = coin * static_cast<uint64_t>(_multiply);
  return shopdetail::TruncateCoins(ratio / 100.0 * static_cast<double>(scaled));
}

void SlotCoinPig::Update(uint64_t coin, bool win) {
  const uint64_t share = AddCoin(coin, win);
  // Compared against the room left, so a huge share cannot wrap past the cap.
  _pigBank = _pigBank >= _pigBankMax || share >= _pigBankMax - _pigBank ? _pigBankMax : _pigBank + share;
}

void SlotCoinPig::Reset() {
  _pigBank = PigBaseCoin();
}

uint64_t SlotCoinPig::PigBaseCoin() const {
  return shopdetail::TruncateCoins(_baseRadio / 100.0 * static_cast<double>(_pigBankMax));
}

// ---- SlotCoinPigMaster ----

SlotCoinPigMaster::SlotCoinPigMaster() {
  _fullPopup = Store().GetBool("pigPopup", false);
  _pigLover = Store().GetBool("coinPig-lover", true);
  // Must run before the loop below, which takes each pig's starting amount from _pigBankCoins.
  Read();
  for (size_t i = 0; i < std::size(kPigs); ++i)
    _coinPigs.emplace_back(kPigs[i].capacity, _pigBankCoins[i], kPigs[i].bill, kPigs[i].multiply);
}

SlotCoinPigMaster& SlotCoinPigMaster::Inst() {
  return core::Lazy<SlotCoinPigMaster>::Inst();
}

bool SlotCoinPigMaster::Exists() {
  return core::Lazy<SlotCoinPigMaster>::Exists();
}

void SlotCoinPigMaster::Read() {
  _pigBankCoins.clear();
  for (size_t i = 0; i < std::size(kPigs); ++i) {
    // Used only while the store has no amount for the pig: 7,272,000 for pig 0 and 2,000,000 for
    // pig 1. Pig 0 thus starts below the 20,000,000 that Reset gives it later.
    const uint64_t firstRun = shopdetail::TruncateCoins(0.04 * kPigs[i].firstRunBase);
    _pigBankCoins.push_back(Store().GetLong(AmountKey(i), firstRun));
  }
  Store().SetBool("pigBankLover", true);
}

void SlotCoinPigMaster::Save() {
  for (size_t i = 0; i < _coinPigs.size(); ++i)
    Store().SetLong(AmountKey(i), _coinPigs[i]._pigBank);
  Store().SetBool("pigBankLover", _pigLover);
  Store().SetBool("pigPopup", _fullPopup);
}

bool SlotCoinPigMaster::IsFull() const {
  for (const auto& pig : _coinPigs) {
    if (pig.IsFull()) return true;
  }
  return false;
}

void SlotCoinPigMaster::Update(uint64_t coin, bool win) {
  for (auto& pig : _coinPigs)
    pig.Update(coin, win);
}

bool SlotCoinPigMaster::TakeFullPopup() {
  // The shown flag is set in memory here; it survives a restart only once Save has written it.
  if (!IsFull() || !_pigLover || _fullPopup) return false;
  _fullPopup = true;
  return true;
}

uint64_t SlotCoinPigMaster::PayOut(size_t index) {
  if (index >= _coinPigs.size()) {
    core::Log::Errorf("SlotCoinPigMaster: no coin pig {}; nothing paid", index);
    return 0;
  }
  SlotPlayer* player = SlotPlayer::Inst();
  if (!player) {
    core::Log::Errorf("SlotCoinPigMaster: no player to pay coin pig {} to; it keeps its coins", index);
    return 0;
  }
  SlotCoinPig& pig = _coinPigs[index];
  // Copied first, because Reset overwrites the amount that is returned to the caller.
  const uint64_t coins = pig._pigBank;
  player->UpdateGold(num::BigInt(coins), true);
  pig.Reset();
  Save();
  Store().Save();
  return coins;
}

void SlotCoinPigMaster::Buy(size_t index, std::function<void(bool bought, uint64_t coins)> done) {
  if (index >= _coinPigs.size()) {
    core::Log::Errorf("SlotCoinPigMaster: no coin pig {} to buy", index);
    if (done) done(false, 0);
    return;
  }
  SlotShop& shop = SlotShop::Inst();
  const SlotBill bill = shop.GetBillInfo(static_cast<uint8_t>(_coinPigs[index]._billId));
  // The callback keeps the index and looks the master up again, so it pays what the pig holds when
  // the store answers, including what was added since the click. done can be called twice:
  // SlotShop reports false when an answer is overdue and true if the success still arrives.
  shop.Pay(kPigs[index].tag, bill, [index, done = std::move(done)](bool ok) {
    const uint64_t coins = ok ? SlotCoinPigMaster::Inst().PayOut(index) : 0;
    if (done) done(ok, coins);
  });
}
