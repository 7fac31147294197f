#pragma once
// SlotShop: the price list ("bills" of "Configs/spa"), the three item lists,
// every real-money purchase, the inventory counters and the lost bank.
//
// Index: [price list] · [purchases] · [lost bank] · [counters] · [fields]

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "SlotCore/SDK/OrvelSdkTypes.h"
#include "SlotCore/SlotCore/SlotShop/SlotBill.h"
#include "SlotCore/SlotCore/SlotShop/SlotShopIt.h"

namespace json {
class Node;
}

// Plain singleton (per thread). The login step calls Init once, after the
// player record exists. Counter and lost-bank changes go to the "default"
// store at once; that store is written to disk after each successful
// purchase and at the save points.
class SlotShop {
 public:
  using PayCallback = std::function<void(bool)>;

  SlotShop();
  static SlotShop& Inst();

  // Bills, item lists, the main piggy bank and the shop wheel from
  // "Configs/spa", then the store's price texts and the counters. A missing
  // or broken file is logged: only the "FREE" bill 0 exists then.
  void Init();
  // The same from a parsed "Configs/spa".
  void Init(const json::Node& spa);
  bool initialised() const { return _initialised; }

  // ---- [price list] ----

  // A copy of the bill. An id the table lacks is logged and gives a bill of
  // that id with empty prices, which Pay refuses.
  SlotBill GetBillInfo(uint8_t bill) const;
  const std::vector<SlotShopIt>& GetCoinItems() const { return _coinItems; }
  const std::vector<SlotShopIt>& GetDiamondItems() const { return _diamondItems; }
  const std::vector<SlotShopIt>& GetPropsItems() const { return _propsItems; }
  // Sets each bill's _localPrice to the store's price text from the SDK's
  // payment data, for the entries that name a bill of the table and carry a
  // "price"; other entries are logged and skipped.
  void OnPaymentSystemValid();
  // The offer of that id; null when there is none (nothing fills the table).
  const SlotSpecialOffer* GetSpecialOffer(const std::string& id) const;

  // ---- [purchases] ----

  // Starts a purchase: callback(true) once the store confirms it, false on
  // any other answer (with toast 3). Each bill keeps its purchases in order,
  // and a payment event answers the oldest one of its bill, so a second
  // purchase never drops the first. An unknown bill, or the SDK bridge being
  // down, answers false at once. A purchase the store has not answered in
  // kPayAnswerSeconds of play answers false to its screen, which can then be
  // left; it stays pending, so a late success is still booked, once.
  static constexpr float kPayAnswerSeconds = 60;
  void Pay(const std::string& tag, const SlotBill& bill, PayCallback callback);
  // The SDK listener's payment events, with or without a payload. A bill with
  // nothing pending is ignored.
  void PayDone(PaymentResult result, int32_t id, const std::string& payload);
  // Purchases waiting for the store's answer, over every bill.
  size_t PendingCount() const;
  // Everything paid, exact: in cents, and as "73.94".
  static constexpr const char* kTotalPaidCentsKey = "total-paid-cents";
  static int64_t TotalPaidCents();
  static std::string TotalPaidText();

  // ---- [lost bank] ----

  // A spin lost `bet` coins: added to the lost bank and to today's total;
  // the first loss of a new day moves today's total to the previous day's.
  void OnLost(uint64_t bet);
  // The larger of today's and the previous day's lost total.
  uint64_t TodayLost() const;
  void ResetLost();

  // ---- [counters] (delta 0 changes nothing) ----

  // Using tickets (delta < 0) raises the "use-item" task event once and
  // tracks "props_use" "double".
  void AddTicketCount(int32_t delta);
  // Using diamonds tracks "props_use" "diamond" and raises "use-item" once.
  void AddDiamondCount(int32_t delta);
  void AddShieldCount(int32_t delta);
  void AddCardCount(int32_t delta);
  void AddDiceCount(int32_t delta);
  void AddBallCount(int32_t delta);
  void AddSantaDiceCount(int32_t delta);
  int32_t GetTicketCount() const { return _ticketCount; }
  int32_t GetSantaDiceCount() const { return _santaDiceCount; }
  // "dia-cnt" as the store holds it.
  int32_t getDiamondCount() const;
  // True while the first-purchase bonus of item idx is unused.
  bool HasExtra(uint8_t idx) const;
  void OnConsumeExtra(uint8_t idx);

  // ---- [fields] ----

  std::map<uint8_t, SlotBill> _slotBills;
  std::vector<SlotShopIt> _coinItems;
  std::vector<SlotShopIt> _diamondItems;
  std::vector<SlotShopIt> _propsItems;
  std::map<std::string, SlotSpecialOffer> _offers;
  uint64_t _lostBank = 0;
  uint64_t _todayLostBank = 0;
  uint64_t _lastLostBank = 0;
  int32_t _ticketCount = 0;
  int32_t _shieldCount = 0;
  int32_t _scratchCardCount = 0;
  int32_t _diceCount = 0;
  int32_t _ballCount = 0;
  int32_t _santaDiceCount = 0;
  int32_t _diamondCount = 0;

 private:
  struct PendingPay {
    std::string tag;
    std::string price;  // the accounting price: _price without its currency sign
    PayCallback callback;
    uint64_t serial = 0;
    // The screen was told it failed: no answer came in time.
    bool toldFailed = false;
  };

  void BuildItems();
  void LoadCounters();
  void Fail(const PayCallback& callback);
  void Succeed(const PendingPay& pay);
  void PayUnanswered(int32_t id, uint64_t serial);

  // Bill id -> its purchases waiting for an answer, oldest first.
  std::map<int32_t, std::deque<PendingPay>> _pendingPays;
  uint64_t _paySerial = 0;
  int _payToken = 0;
  int _payloadToken = 0;
  bool _initialised = false;
};
