/*
 * Turns the "Configs/spa" document into a price list and three item lists, runs purchases through
 * the SDK and keeps the player's counters. Init reads the bills first, because the items, the
 * piggy bank and the wheel take copies of them. Pay queues a purchase under its bill id before
 * calling the SDK; PayDone settles it when a payment event arrives, and PayUnanswered reports a
 * failure when none came in time. Succeed answers the caller, then books the money. The item
 * counters live both in members and in the default store, and AddTo changes the two together.
 */
#include "SlotCore/SlotCore/SlotShop/SlotShop.h"

// Index: [SECTION] tables · init · price list · purchases · lost bank · counters

#include <algorithm>
#include <any>
#include <cmath>
#include <limits>
#include <set>
#include <utility>

#include "SlotCore/SDK/AnalyticsCatalog.h"
#include "SlotCore/SDK/OrvelSdk.h"
#include "SlotCore/SDK/OrvelSdkListener.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/TaskEvent.h"
#include "SlotCore/SlotCore/SlotOnce.h"
#include "SlotCore/SlotCore/SlotShop/ShopConfig.h"
#include "SlotCore/SlotCore/SlotShop/SlotFortuneWheel.h"
#include "SlotCore/SlotCore/SlotShop/SlotPig.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/core/Lazy.h"
#include "platform/core/Log.h"
#include "platform/json/Node.h"

namespace {

constexpr const char* kWho = "SlotShop";
constexpr int kToastPurchaseFailed = 3;

// [SECTION] tables

// One item list: item 0 is the gift pack, item i the tag prefix + i.
struct ItemTable {
  const char* prefix;
  std::vector<uint8_t> bills;        // charged, by index
  std::vector<uint8_t> coinBills;    // decide the coins; empty: the charged bill
  std::vector<int32_t> diamonds;     // items 1..
  std::vector<int32_t> doubleCards;  // items 1..
};

// Item 1, shop_coin1, charges bill 2 but takes its coins from bill 4; bills and coinBills must
// have equal length, since BuildItems reads both at the same index.
const ItemTable kCoinPacks{"shop_coin", {5, 2, 3, 6, 7, 9, 11}, {7, 4, 6, 22, 8, 12, 13}, {}, {}};
const ItemTable kDiamondPacks{
    "shop_diamond", {5, 1, 2, 5, 7, 8, 9}, {}, {100, 300, 1000, 2000, 3000, 5000}, {}};
const ItemTable kPropsPacks{"shop_props", {5, 3, 6, 7}, {}, {}, {10, 30, 50}};

constexpr int32_t kGiftDiamonds = 500;
constexpr int32_t kGiftDoubleCards = 20;

SlotDB& Store() {
  return SlotDB::Default();
}

SlotBill FreeBill() {
  SlotBill b;
  b._billId = 0;
  b._price = "FREE";
  b._localPrice = "FREE";
  b._priceNumber = 0;
  return b;
}

bool HasValue(const json::Node& n) {
  return n.exists() && !n.IsNull();
}

bool IsDecimalKey(const std::string& key) {
  return !key.empty() && std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Counters are 32-bit; a sum past that range stops at its edge instead of overflowing.
void AddTo(int32_t& counter, int32_t delta, const char* key) {
  // The sum is formed in 64 bits, so 2,147,483,600 + 100 is cut to 2,147,483,647. The lower edge
  // is that of the type, not zero: -5 added to 3 stores -2.
  const int64_t sum = static_cast<int64_t>(counter) + delta;
  counter = static_cast<int32_t>(
      std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
  Store().SetInt(key, counter);
}

void RaiseUseItem() {
  // Raised once per call of the counter methods, however many items were spent.
  SlotEvent::Trigger("use-item", std::any(TaskEvent("use-item", "time", "any", 1)));
}

// Bill ids are bytes, cut to their low 8 bits as the price list's are.
uint8_t BillId(const json::Node& n) {
  return static_cast<uint8_t>(n.AsInt64());
}

// Brings a config number into the field's range instead of wrapping it: 300 becomes 255 in a
// uint8_t and -5 becomes 0 in a uint16_t.
template <class T>
T Clamped(const json::Node& n) {
  return static_cast<T>(
      std::clamp<int64_t>(n.AsInt64(), std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}

}  // namespace

// [SECTION] init

SlotShop::SlotShop() {
  // Counters are live from the start, so a change before Init never
  // overwrites the stored value with a zero.
  LoadCounters();
}

SlotShop& SlotShop::Inst() {
  return core::Lazy<SlotShop>::Inst();
}

void SlotShop::Init() {
  Init(shopdetail::LoadConfig("Configs/spa", kWho));
}

void SlotShop::Init(const json::Node& spa) {
  _slotBills.clear();
  size_t index = 0;
  for (const json::Node& e : spa["bills"]) {
    const std::optional<int64_t> id = e["billId"].TryInt64();
    const json::Node price = e["price"];
    if (!id || !HasValue(price)) {
      core::Log::Errorf("{}: \"bills\" entry {} has no billId or price; skipped", kWho, index++);
      continue;
    }
    ++index;
    SlotBill bill;
    bill._billId = static_cast<uint8_t>(*id);  // bill ids are bytes: 261 is bill 5
    bill._price = price.Text();
    bill._localPrice = bill._price;
    const std::optional<double> number = shopdetail::PriceNumber(bill._price);
    if (!number) {
      core::Log::Errorf("{}: bill {} has the price \"{}\", which is no number; it counts as 0", kWho,
                        bill._billId, bill._price);
    }
    bill._priceNumber = static_cast<float>(number.value_or(0));
    // A later entry with the same byte id replaces the earlier one, so 5 and 261 in one document
    // leave a single bill.
    _slotBills[bill._billId] = std::move(bill);
  }
  _slotBills[0] = FreeBill();

  BuildItems();

  const json::Node pig = spa["pig"];
  SlotPig& mainPig = SlotPig::Inst();
  mainPig._bill = GetBillInfo(BillId(pig["billId"]));
  mainPig._maxCoin = static_cast<uint64_t>(std::max<int64_t>(0, pig["maxCoin"].AsInt64()));
  mainPig._maxLv = Clamped<uint8_t>(pig["maxLv"]);
  mainPig._upgradeRadio = Clamped<uint16_t>(pig["upgradeRadio"]);
  mainPig._baseRadio = Clamped<uint16_t>(pig["baseRadio"]);
  mainPig._winRadio = Clamped<uint16_t>(pig["winRadio"]);
  mainPig._betRadio = Clamped<uint16_t>(pig["betRadio"]);
  // Must follow the assignments above: Init computes the capacity and the default amount from
  // _maxCoin and the percentages.
  mainPig.Init();

  const json::Node wheelNode = spa["fortuneWheel"];
  SlotFortuneWheel& wheel = SlotFortuneWheel::Inst();
  wheel._bill = GetBillInfo(BillId(wheelNode["billId"]));
  wheel._configs.clear();
  for (const json::Node& c : wheelNode["configs"]) {
    FortuneWheelConfigShop config;
    config._lv = c["level"].AsInt();
    config._times = c["times"].AsInt();
    for (const json::Node& g : c["golds"])
      config._golds.push_back(g.AsInt());
    for (const json::Node& w : c["weights"])
      config._weights.push_back(w.AsFloat());
    // Sort swaps both lists at the same indices, so they need equal lengths: 8 golds with 6
    // weights keep the first 6 of each.
    if (config._golds.size() != config._weights.size()) {
      const size_t n = std::min(config._golds.size(), config._weights.size());
      core::Log::Errorf("{}: wheel level {} has {} golds and {} weights; the first {} are used", kWho,
                        config._lv, config._golds.size(), config._weights.size(), n);
      config._golds.resize(n);
      config._weights.resize(n);
    }
    // Run once per record, before it is stored, because Random needs the running sums.
    config.Sort();
    wheel._configs.push_back(std::move(config));
  }

  OnPaymentSystemValid();
  LoadCounters();
  _initialised = true;
}

void SlotShop::BuildItems() {
  _coinItems.clear();
  _diamondItems.clear();
  _propsItems.clear();
  std::set<int> missing;
  auto find = [&](uint8_t id) {
    auto it = _slotBills.find(id);
    if (it != _slotBills.end()) return it->second;
    missing.insert(id);
    SlotBill unknown;
    unknown._billId = id;
    return unknown;
  };
  // Runs on through the three lists: coin items get ids 0 to 6, diamond items 7 to 13, props items
  // 14 to 17.
  uint8_t id = 0;
  auto build = [&](const ItemTable& table, std::vector<SlotShopIt>& out) {
    for (size_t i = 0; i < table.bills.size(); ++i) {
      SlotShopIt item;
      item._id = id++;
      item._bill = find(table.bills[i]);
      item._nbill = table.coinBills.empty() ? item._bill : find(table.coinBills[i]);
      item._extra = 2.0;
      if (i == 0) {
        item.tag = "shop_gift";
        item.diamondCount = kGiftDiamonds;
        item.doubleCardCount = kGiftDoubleCards;
      } else {
        item.tag = table.prefix + std::to_string(i);
        if (i - 1 < table.diamonds.size()) item.diamondCount = table.diamonds[i - 1];
        if (i - 1 < table.doubleCards.size()) item.doubleCardCount = table.doubleCards[i - 1];
      }
      item.Init();
      out.push_back(std::move(item));
    }
  };
  build(kCoinPacks, _coinItems);
  build(kDiamondPacks, _diamondItems);
  build(kPropsPacks, _propsItems);
  if (!missing.empty()) {
    std::string ids;
    for (int m : missing)
      ids += (ids.empty() ? "" : ", ") + std::to_string(m);
    core::Log::Errorf("{}: the shop items charge bills the price list lacks ({}); those cannot be bought",
                      kWho, ids);
  }
}

void SlotShop::LoadCounters() {
  SlotDB& db = Store();
  _lostBank = db.GetLong("lostbank", 0);
  _todayLostBank = db.GetLong("td-lostbank", 0);
  // On a new installation TodayLost therefore answers at least 10,000,000 until OnLost first
  // starts a new day.
  _lastLostBank = db.GetLong("la-lostbank", 10000000);
  _ticketCount = db.GetInt("tk-cnt", 0);
  _scratchCardCount = db.GetInt("it-sc-cnt", 0);
  _shieldCount = db.GetInt("it-sh-cnt", 0);
  _diceCount = db.GetInt("di-cnt", 0);
  _ballCount = db.GetInt("bg-cnt", 0);
  _santaDiceCount = db.GetInt("st-di-cnt", 0);
  _diamondCount = db.GetInt("dia-cnt", 0);
}

// [SECTION] price list

SlotBill SlotShop::GetBillInfo(uint8_t bill) const {
  auto it = _slotBills.find(bill);
  if (it != _slotBills.end()) return it->second;
  core::Log::Errorf("{}: no bill {} in the price list", kWho, bill);
  SlotBill unknown;
  // The price stays empty, which is how Pay recognises a bill it must refuse.
  unknown._billId = bill;
  return unknown;
}

void SlotShop::OnPaymentSystemValid() {
  const std::string text = OrvelSdk::Instance().GetPaymentDatas();
  if (text.empty()) return;
  std::string err;
  const json::Node data = json::Parse(text, &err);
  if (!data.IsObject()) {
    core::Log::Errorf("{}: the store's payment data is not a JSON object ({}); the configured prices stay",
                      kWho, err.empty() ? std::string("another JSON type") : err);
    return;
  }
  for (const auto& [key, value] : data.Members()) {
    if (!IsDecimalKey(key))
      core::Log::Warningf("{}: payment data key \"{}\" is no bill id; skipped", kWho, key);
  }
  // Walks the known bills, so data for other ids is left out. Only the shown text changes; _price
  // stays the amount that Succeed books.
  for (auto& [id, bill] : _slotBills) {
    const json::Node entry = data[std::to_string(id)];
    if (!entry.exists()) continue;
    const json::Node price = entry["price"];
    if (!HasValue(price)) {
      core::Log::Warningf("{}: payment data of bill {} has no price; skipped", kWho, id);
      continue;
    }
    bill._localPrice = price.Text();
  }
}

const SlotSpecialOffer* SlotShop::GetSpecialOffer(const std::string& id) const {
  auto it = _offers.find(id);
  return it == _offers.end() ? nullptr : &it->second;
}

// [SECTION] purchases

void SlotShop::Pay(const std::string& tag, const SlotBill& bill, PayCallback callback) {
  AnalyticsCatalog::Purchase("purchase_click", tag);
  if (bill._price.empty() || !_slotBills.contains(bill._billId)) {
    core::Log::Errorf("{}: {} asks for bill {}, which the price list lacks; not bought", kWho, tag,
                      bill._billId);
    Fail(callback);
    return;
  }
  OrvelSdk& sdk = OrvelSdk::Instance();
  // With the bridge down the store would never answer.
  if (!sdk.up()) {
    core::Log::Warningf("{}: {} (bill {}): the SDK bridge is down; not bought", kWho, tag, bill._billId);
    Fail(callback);
    return;
  }
  // Tells purchases of the same bill apart, since the timer must find exactly its own.
  const uint64_t serial = ++_paySerial;
  // Queued before sdk.Pay, so an answer given within that call already finds it. substr(1) drops
  // the currency sign, "$0.99" to "0.99"; an empty price was refused above, since substr(1) would
  // throw on it.
  _pendingPays[bill._billId].push_back({tag, bill._price.substr(1), std::move(callback), serial});
  const int32_t id = bill._billId;
  SlotTools::LaterCall(kPayAnswerSeconds, [id, serial] { SlotShop::Inst().PayUnanswered(id, serial); });
  auto& event = OrvelSdkListener::OnPaymentEvent();
  // The old subscription goes first: two of them would call PayDone twice for one event, and the
  // second call could settle another purchase of that bill.
  event.Unsubscribe(_payToken);
  _payToken = event.Subscribe([](const PaymentResult& result, const int32_t& id, const std::string& payload) {
    SlotShop::Inst().PayDone(result, id, payload);
  });
  // A success that carries a payload uses up the SDK's bill too: it books the
  // purchase like a plain one (the payload texts are the store's business).
  auto& withPayload = OrvelSdkListener::OnPaymentWithPayloadEvent();
  withPayload.Unsubscribe(_payloadToken);
  _payloadToken =
      withPayload.Subscribe([](const PaymentResult& result, const int32_t& id, const std::string& payload,
                               const std::string&) { SlotShop::Inst().PayDone(result, id, payload); });
  sdk.Pay(bill._billId);
}

// Events are matched by bill id alone, oldest first: with two purchases of bill 5 waiting, the
// first answer settles the older one.
void SlotShop::PayDone(PaymentResult result, int32_t id, const std::string&) {
  auto it = _pendingPays.find(id);
  if (it == _pendingPays.end() || it->second.empty()) {
    core::Log::Infof("{}: payment event {} for bill {}, which has no purchase pending; ignored", kWho,
                     ToString(result), id);
    return;
  }
  // Taken out of the queue before any callback runs, because a callback may call Pay and change
  // the same queue.
  PendingPay pay = std::move(it->second.front());
  it->second.pop_front();
  if (it->second.empty()) _pendingPays.erase(it);
  // A success counts even after the timeout was reported, so the callback can hear false and later
  // true; a late failure is not told a second time.
  if (result == PaymentResult::Success) {
    Succeed(pay);
  } else {
    core::Log::Infof("{}: {} (bill {}) failed: {}", kWho, pay.tag, id, ToString(result));
    if (!pay.toldFailed) Fail(pay.callback);
  }
}

void SlotShop::PayUnanswered(int32_t id, uint64_t serial) {
  auto it = _pendingPays.find(id);
  if (it == _pendingPays.end()) return;
  // The entry stays queued after the report, so a late answer still finds it. A purchase already
  // settled is no longer here, and nothing happens.
  for (PendingPay& pay : it->second) {
    if (pay.serial != serial || pay.toldFailed) continue;
    pay.toldFailed = true;
    core::Log::Warningf(
        "{}: {} (bill {}) has no answer after {:g} s; it counts as failed until the store answers", kWho,
        pay.tag, id, kPayAnswerSeconds);
    // A copy: the screen may start another purchase from its answer.
    const PayCallback callback = pay.callback;
    Fail(callback);
    // Leaves at once: the callback may have changed the queue this loop walks.
    return;
  }
}

size_t SlotShop::PendingCount() const {
  size_t n = 0;
  for (const auto& [id, list] : _pendingPays)
    n += list.size();
  return n;
}

void SlotShop::Fail(const PayCallback& callback) {
  if (callback) callback(false);
  SlotTools::PopupToast(kToastPurchaseFailed);
}

void SlotShop::Succeed(const PendingPay& pay) {
  AnalyticsCatalog::Purchase("purchase_success", pay.tag);
  core::Log::Info("MakeArrangements: iap_success: " + pay.tag);
  if (AnalyticsCatalog::IsSaleTag(pay.tag)) core::Log::Info("MakeArrangements: sale_purchase: " + pay.tag);
  // Called before the bookkeeping, so what it writes to the default store is covered by the save
  // at the end.
  if (pay.callback) pay.callback(true);

  SlotDB& db = Store();
  db.SetInt("shop-shop-buy", db.GetInt("shop-shop-buy", 0) + 1);
  const std::optional<double> number = shopdetail::DecimalNumber(pay.price);
  if (!number) {
    core::Log::Errorf("{}: {} was bought at \"{}\", which is no number; it counts as 0 paid", kWho, pay.tag,
                      pay.price);
  }
  // Money adds up in whole cents; the float key and events keep their shape,
  // each the float nearest the exact amount.
  const int64_t priceCents = std::llround(number.value_or(0) * 100);
  // priceCents is rounded, not cut: 19.99 x 100 comes out just below 1,999 in floating point and
  // would lose a cent.
  const int64_t totalCents = TotalPaidCents() + priceCents;
  const float price = static_cast<float>(static_cast<double>(priceCents) / 100);
  const float total = static_cast<float>(static_cast<double>(totalCents) / 100);
  // "paid" carries the new total, "paid-price" this purchase; the store still holds the old total
  // while both are raised.
  SlotEvent::Trigger("paid", UniValue(total));
  SlotEvent::Trigger("paid-price", UniValue(price));
  db.SetLong(kTotalPaidCentsKey, static_cast<uint64_t>(totalCents));
  db.SetFloat("total-paid", total);
  db.Save();
}

// Succeed writes the cents key, after which the float is no longer read here. From a stored float
// of 4.98, which is not exact, rounding gives 498.
int64_t SlotShop::TotalPaidCents() {
  SlotDB& db = Store();
  // A store from before the cents were kept has only the float.
  if (!db.HasLong(kTotalPaidCentsKey))
    return std::llround(static_cast<double>(db.GetFloat("total-paid", 0)) * 100);
  return static_cast<int64_t>(db.GetLong(kTotalPaidCentsKey));
}

std::string SlotShop::TotalPaidText() {
  const int64_t cents = TotalPaidCents();
  return fmt::format("{}.{:02}", cents / 100, cents % 100);
}

// [SECTION] lost bank

void SlotShop::OnLost(uint64_t bet) {
  SlotDB& db = Store();
  // Every losing spin passes here: the entries are looked up once.
  thread_local const SlotDB::LongKey bankKey{"lostbank"};
  thread_local const SlotDB::LongKey todayKey{"td-lostbank"};
  _lostBank += bet;
  db.SetLong(bankKey, _lostBank);
  // Losses of 300 and 200 on one day make 500; the first loss of 100 on a later day moves 500 to
  // _lastLostBank and starts today at 100. Days without a loss do not count, as nothing runs on
  // them.
  if (SlotOnce::Inst().IsToday("td-lost-bank")) {
    _todayLostBank += bet;
  } else {
    _lastLostBank = _todayLostBank;
    db.SetLong("la-lostbank", _lastLostBank);
    _todayLostBank = bet;
  }
  db.SetLong(todayKey, _todayLostBank);
}

// The larger of the two keeps the answer from dropping when a new day begins: after 500 on the
// last day and 100 today it is 500.
uint64_t SlotShop::TodayLost() const {
  return std::max(_todayLostBank, _lastLostBank);
}

void SlotShop::ResetLost() {
  // Only the running total restarts; the two daily amounts stay.
  _lostBank = 0;
  Store().SetLong("lostbank", _lostBank);
}

// [SECTION] counters

void SlotShop::AddTicketCount(int32_t delta) {
  if (delta == 0) return;
  if (delta > 0) {
    AddTo(_ticketCount, delta, "tk-cnt");
    return;
  }
  // Raised before the count drops, unlike in AddDiamondCount, so a listener running inside the
  // trigger still reads the old number of tickets.
  RaiseUseItem();
  AddTo(_ticketCount, delta, "tk-cnt");
  // Widened before the sign changes, since the lowest 32-bit value has no positive counterpart.
  AnalyticsCatalog::PropsUse("double", -static_cast<int64_t>(delta));
}

void SlotShop::AddDiamondCount(int32_t delta) {
  if (delta == 0) return;
  if (delta > 0) {
    AddTo(_diamondCount, delta, "dia-cnt");
    return;
  }
  AnalyticsCatalog::PropsUse("diamond", -static_cast<int64_t>(delta));
  AddTo(_diamondCount, delta, "dia-cnt");
  RaiseUseItem();
}

// This and the four methods below send neither the event nor analytics when items are spent; a
// zero delta skips the store write.
void SlotShop::AddShieldCount(int32_t delta) {
  if (delta != 0) AddTo(_shieldCount, delta, "it-sh-cnt");
}

void SlotShop::AddCardCount(int32_t delta) {
  if (delta != 0) AddTo(_scratchCardCount, delta, "it-sc-cnt");
}

void SlotShop::AddDiceCount(int32_t delta) {
  if (delta != 0) AddTo(_diceCount, delta, "di-cnt");
}

void SlotShop::AddBallCount(int32_t delta) {
  if (delta != 0) AddTo(_ballCount, delta, "bg-cnt");
}

void SlotShop::AddSantaDiceCount(int32_t delta) {
  if (delta != 0) AddTo(_santaDiceCount, delta, "st-di-cnt");
}

int32_t SlotShop::getDiamondCount() const {
  // Read from the store rather than from _diamondCount; AddTo writes both, so they agree after it.
  return Store().GetInt("dia-cnt", 0);
}

bool SlotShop::HasExtra(uint8_t idx) const {
  // The key's presence decides, not its value, so even a stored false means the extra is used up.
  return !Store().HasBool("shop-exclusive" + std::to_string(idx));
}

void SlotShop::OnConsumeExtra(uint8_t idx) {
  Store().SetBool("shop-exclusive" + std::to_string(idx), true);
}
