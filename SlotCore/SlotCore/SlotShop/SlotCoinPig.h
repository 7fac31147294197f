#pragma once
// Coin pigs: two money boxes that fill while the player spins and are bought
// in the shop for their whole amount. SlotCoinPigMaster owns them, loads and
// saves their amounts and says when one is full.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// One coin pig. Amounts change in memory; the master saves them.
class SlotCoinPig {
 public:
  // Bet ratio 20, base ratio 4, win ratio 15 percent.
  SlotCoinPig(uint64_t pigBankMax, uint64_t pigBank, int32_t id, int32_t multiply);

  // Adds AddCoin(coin, win), capped at the capacity.
  void Update(uint64_t coin, bool win);
  // (_winRadio when win, else _betRadio) percent of coin x _multiply, truncated.
  uint64_t AddCoin(uint64_t coin, bool win) const;
  bool IsFull() const { return _pigBank >= _pigBankMax; }
  // The amount back to the base share.
  void Reset();
  // _baseRadio percent of the capacity, truncated.
  uint64_t PigBaseCoin() const;
  uint64_t CurrentCoin() const { return _pigBank; }
  float GetPrice() const { return _nowPrice; }

  // What the slot engine reads.
  uint64_t pigBank() const { return _pigBank; }
  int32_t billId() const { return _billId; }

  uint64_t _pigBank = 0;
  uint64_t _pigBankMax = 0;
  int32_t _baseRadio = 4;
  int32_t _winRadio = 15;
  int32_t _betRadio = 20;
  float _prePrice = 0;
  float _nowPrice = 0;
  int32_t _multiply = 1;
  int32_t _billId = 0;
};

// Plain singleton (per thread), created on first use: the shop screen or the
// first spin, both after login. Its amounts live in the "default" store
// ("pigBankCoin-0", "pigBankCoin-1") and are written there by Save.
class SlotCoinPigMaster {
 public:
  // Reads the prompt flags and the amounts, then builds the two pigs.
  SlotCoinPigMaster();
  static SlotCoinPigMaster& Inst();
  // Whether the master was created in this run (nothing to save otherwise).
  static bool Exists();

  // The amounts into _pigBankCoins (first run: 4% of 181,800,000 and of
  // 50,000,000), then "pigBankLover" = true.
  void Read();
  // Each amount as "pigBankCoin-" + index, "pigBankLover" and "pigPopup", in
  // the store's memory; the store's own save writes them to disk.
  void Save();
  bool IsFull() const;
  std::vector<SlotCoinPig>& GetCoinPigs() { return _coinPigs; }

  // The slot game's filling: every pig's Update.
  void Update(uint64_t coin, bool win);
  // The full-pig prompt, once per installation: true (and _fullPopup set)
  // when a pig is full, the prompt is enabled and was not shown yet.
  bool TakeFullPopup();

  // A bought pig pays out: its whole amount goes to the player, the pig
  // restarts from its base share, and the pigs and the "default" store are
  // saved at once, so the amount cannot be paid twice. Answers the coins
  // paid; an index without a pig is logged and pays 0.
  uint64_t PayOut(size_t index);
  // Buys a pig through the shop (bill _billId, tag "pig_gold" for pig 0,
  // "pig_pick" for pig 1) and pays it out on success: done(bought, coins).
  // The shop screen flies the coins.
  void Buy(size_t index, std::function<void(bool bought, uint64_t coins)> done);

  // The names the slot engine reads.
  const std::vector<SlotCoinPig>& coinPigs() const { return _coinPigs; }
  bool pigLover() const { return _pigLover; }
  bool fullPopup() const { return _fullPopup; }

  std::vector<SlotCoinPig> _coinPigs;
  std::vector<uint64_t> _pigBankCoins;
  bool _fullPopup = false;
  bool _pigLover = true;
};
