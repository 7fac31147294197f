/*
 * Lets console lines drive the shop, the coin pigs and the wheel popup, and lets probes read the
 * outcome as short strings. Each command first asks CannotRun, then calls ShopConsoleLogin, so
 * that a player and a loaded shop are there before it reads them. Probes do not log in; those that
 * need a player answer "null" without one. Results that come through callbacks are kept in
 * ConsoleState, which the commands reset before they start something and the probes read later.
 */
#include "SlotCore/SlotCore/SlotShop/ShopCommands.h"

#include <fmt/format.h>

#include <charconv>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SlotCore/ABTest/ABTestManager.h"
#include "SlotCore/Debug/ConsoleChecks.h"
#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "SlotCore/SDK/OrvelSdk.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotShop/SlotBetPrice.h"
#include "SlotCore/SlotCore/SlotShop/SlotCoinPig.h"
#include "SlotCore/SlotCore/SlotShop/SlotPig.h"
#include "SlotCore/SlotCore/SlotShop/SlotShop.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/core/Lazy.h"
#include "platform/debug/Console.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/World.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Root.h"
#include "platform/ui/Window.h"

namespace {

using debug::ArgKind;
using debug::CannotRun;
using debug::Result;

// Ten seconds of frames: the simulated store answers within a few.
constexpr int kPayMaxFrames = 600;

// What the last "shop pay" heard; its callback may run after the line ends.
struct ConsoleState {
  // Stays "none" until the first "shop pay", then goes to "pending" and on to "bought" or
  // "failed".
  std::string last = "none";
  bool wheelClosed = false;  // the last "popup wheel" ran its close listener
};

ConsoleState& State() {
  return core::Lazy<ConsoleState>::Inst();
}

std::string Gold(uint64_t v) {
  return SlotTools::FormatGold(num::BigInt(v));
}

std::string YesNo(bool b) {
  return b ? "yes" : "no";
}

// True only if the number takes up the whole text: "12" passes, while "", "12x", " 12" and "+12"
// fail, as does a value that T cannot hold. After a failure `out` may already hold the leading
// digits, so callers must not use it.
template <class T>
bool ParseWhole(std::string_view text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

std::string Items(const char* title, const std::vector<SlotShopIt>& items, uint64_t hisb, bool coinPacks) {
  std::string out = fmt::format("{}:\n", title);
  for (size_t i = 0; i < items.size(); ++i) {
    const SlotShopIt& it = items[i];
    // The coins follow the price text of _nbill, while the id and local price shown come from
    // _bill.
    const uint64_t coins = SlotBetPrice::Inst().GetCoin(it._nbill._price, hisb);
    out += fmt::format("  {} {}: bill {} ({}), coins of {}: {}", i, it.tag, it._bill._billId,
                       it._bill._localPrice, it._nbill._price, Gold(coins));
    if (coinPacks && i == 0) out += fmt::format(" (x2 gift: {})", Gold(coins * 2));
    if (it.diamondCount) out += fmt::format(", {} diamonds", it.diamondCount);
    if (it.doubleCardCount) out += fmt::format(", {} double cards", it.doubleCardCount);
    out += "\n";
  }
  return out;
}

Result ShopCoins(const debug::Arg& a) {
  if (auto fail = CannotRun()) return *fail;
  // Checked before the cast below: -1 would become 18446744073709551615 and price every item at
  // the last bet threshold.
  if (a.integer < 0) return Result::Fail("expects a history bet of 0 or more");
  ShopConsoleLogin();
  const auto hisb = static_cast<uint64_t>(a.integer);
  const SlotShop& shop = SlotShop::Inst();
  std::string out = fmt::format("shop items at history bet {}\n", Gold(hisb));
  out += Items("coin packs", shop.GetCoinItems(), hisb, true);
  out += Items("diamond packs", shop.GetDiamondItems(), hisb, false);
  out += Items("props packs", shop.GetPropsItems(), hisb, false);
  return Result::Ok(out);
}

std::string Bookkeeping() {
  SlotDB& db = SlotDB::Inst("default");
  return fmt::format("purchases {}, total paid {}, pending {}", db.GetInt("shop-shop-buy", 0),
                     SlotShop::TotalPaidText(), SlotShop::Inst().PendingCount());
}

Result ShopPay(const debug::Arg& a) {
  if (auto fail = CannotRun()) return *fail;
  const std::vector<std::string> words = debug::SplitWords(a.text);
  int id = -1;
  // Parsed as an int so that the range can be checked before the cast to uint8_t, where 256 would
  // wrap to bill 0.
  if (words.empty() || words.size() > 2 || !ParseWhole(words[0], id) || id < 0 || id > 255)
    return Result::Fail("expects BILL (0 to 255) [TAG]");
  const std::string tag = words.size() == 2 ? words[1] : "console";
  ShopConsoleLogin();
  SlotShop& shop = SlotShop::Inst();
  const SlotBill bill = shop.GetBillInfo(static_cast<uint8_t>(id));
  // Shared with the callback, which may run after this function has returned; a reference to a
  // local would dangle by then.
  auto answered = std::make_shared<bool>(false);
  // Set before Pay, which may answer inside the call; set afterwards, it would overwrite that
  // answer.
  State().last = "pending";
  shop.Pay(tag, bill, [answered](bool ok) {
    *answered = true;
    State().last = ok ? "bought" : "failed";
  });
  engine::FrameLoop loop(*engine::World::Current());
  // Frames are run only if Pay has not answered yet, and the wait ends at the answer or after
  // kPayMaxFrames.
  if (!*answered) loop.RunUntil([answered] { return *answered; }, kPayMaxFrames);
  const std::string head =
      fmt::format("bill {} ({}, {})", id, bill._localPrice.empty() ? "?" : bill._localPrice, tag);
  // Running out of frames is not reported as a failure: the purchase stays open, and shop.last
  // reads "pending" until the callback runs.
  if (!*answered) return Result::Ok(fmt::format("{}: no answer yet; {}", head, Bookkeeping()));
  return Result::Ok(fmt::format("{}: {}; {}", head, State().last, Bookkeeping()));
}

Result PigDump() {
  if (auto fail = CannotRun()) return *fail;
  ShopConsoleLogin();
  SlotCoinPigMaster& pigs = SlotCoinPigMaster::Inst();
  const SlotShop& shop = SlotShop::Inst();
  std::string out;
  // The position printed here is the index that the pig.bank and pig.full probes take.
  for (size_t i = 0; i < pigs.coinPigs().size(); ++i) {
    const SlotCoinPig& pig = pigs.coinPigs()[i];
    const SlotBill bill = shop.GetBillInfo(static_cast<uint8_t>(pig.billId()));
    out += fmt::format("pig {}: {} of {}, bill {} ({}), x{}, full {}\n", i, Gold(pig.pigBank()),
                       Gold(pig._pigBankMax), pig.billId(), bill._localPrice, pig._multiply,
                       YesNo(pig.IsFull()));
  }
  out +=
      fmt::format("full-pig prompt: enabled {}, shown {}\n", YesNo(pigs.pigLover()), YesNo(pigs.fullPopup()));
  const SlotPig& main = SlotPig::Inst();
  out += fmt::format("main piggy bank: level {} of {}, {} of {}, bill {} ({})\n", main._lv, main._maxLv,
                     Gold(main._pigBank), Gold(main._pigBankMax), main._bill._billId, main._bill._localPrice);
  return Result::Ok(out);
}

// "I" or "I,HISB".
std::string CoinProbe(std::string_view arg) {
  const size_t comma = arg.find(',');
  size_t index = 0;
  // The player's own history bet is the default, and a number after the comma replaces it: "0"
  // prices pack 0 at the player's bet, "0,5000" prices it at 5000.
  uint64_t hisb = SlotTools::HistoryBet();
  // Without a comma, find returns npos and substr takes the whole text. The index is unsigned, so
  // "-1" already fails to parse and only the upper bound is left to check.
  if (!ParseWhole(arg.substr(0, comma), index)) return "null";
  if (comma != std::string_view::npos && !ParseWhole(arg.substr(comma + 1), hisb)) return "null";
  const auto& items = SlotShop::Inst().GetCoinItems();
  if (index >= items.size()) return "null";
  return std::to_string(SlotBetPrice::Inst().GetCoin(items[index]._nbill._price, hisb));
}

// Before login the master would load the store's defaults and later save them
// over the player's amounts: the probes only read pigs a login has loaded.
template <class F>
std::string PigProbe(std::string_view arg, F&& read) {
  if (!SlotPlayer::Inst()) return "null";
  size_t index = 0;
  const auto& pigs = SlotCoinPigMaster::Inst().coinPigs();
  // `read` is called only with an index inside the list, so the readers passed in need no check of
  // their own.
  if (!ParseWhole(arg, index) || index >= pigs.size()) return "null";
  return read(pigs[index]);
}

// Opens the daily mini-game wheel for the logged-in player.
Result PopupWheel() {
  if (auto fail = CannotRun()) return *fail;
  ShopConsoleLogin();
  SlotPlayer* player = SlotPlayer::Inst();
  if (!player) return Result::Fail("no player could log in");
  // Taken before the popup opens, so the answer shows the wallet as it was before the wheel could
  // change it.
  const num::BigInt before = player->GetGold();
  // Cleared before the popup opens, so a close that happens during the call is not lost.
  State().wheelClosed = false;
  SlotTools::PopupWheel([] { State().wheelClosed = true; });
  // Whether the popup came up is read from the wheel's record, which also supplies the bet value
  // in the answer.
  if (!SlotTools::popupWheelRecord().open) return Result::Fail("the wheel popup could not be shown");
  return Result::Ok(fmt::format("wheel popup: bet value {}, wallet {}",
                                Gold(SlotTools::popupWheelRecord().betValue), SlotTools::FormatGold(before)));
}

// The page of the toast on screen, -1 when none shows.
int ToastPage() {
  const ui::Window* tip = ui::Root::Inst().FindWindow("Popup_Tip");
  // Each test guards the next: the window must exist, be showing, have content and have at least
  // one controller before controller 0 is asked for its page.
  if (!tip || !tip->showing() || !tip->content() || tip->content()->numControllers() == 0) return -1;
  return tip->content()->ControllerAt(0)->selectedIndex();
}

}  // namespace

void ShopConsoleLogin() {
  OrvelSdk& sdk = OrvelSdk::Instance();
  // Runs on every call and ahead of the player check, because a new player is created from the
  // device id the SDK supplies.
  sdk.Init();
  SlotShop& shop = SlotShop::Inst();
  if (!SlotPlayer::Inst()) {
    // The order matters: the A/B groups come first, then the player, then the shop, and the game's
    // login handlers last, so that the handlers find both a player and an initialised shop.
    ABTestManager::Instance().InitAbTest();
    SlotPlayer::Create(sdk.GetConfig(OrvelSdk::ConfigKeys::CONFIG_KEY_UUID));
    shop.Init();
    // With no game running the handlers are skipped. Later calls do not make up for it, since a
    // player exists by then and this branch is not entered again.
    if (ILegacySlotGame* game = LegacySlot::SlotGame::Inst()) game->AfterLogin();
    return;
  }
  // Reached when a player already exists; the check keeps repeated commands from initialising the
  // shop again.
  if (!shop.initialised()) shop.Init();
}

// The probes look up their singletons each time they are read, not at registration, so registering
// loads neither the shop nor the pigs.
void RegisterShopCommands(debug::Console& console) {
  console.Register("shop coins", "HISB: the coins of every shop item at that history bet", ArgKind::Long,
                   ShopCoins);
  console.Register("shop pay", "BILL [TAG]: buys a bill through the SDK and waits for the answer",
                   ArgKind::Text, ShopPay);
  console.Register("pig dump", "the coin pigs, the full-pig prompt and the main piggy bank", ArgKind::None,
                   [](const debug::Arg&) { return PigDump(); });

  console.Register("popup wheel", "the daily mini-game wheel popup (one free spin, five more for bill 1)",
                   ArgKind::None, [](const debug::Arg&) { return PopupWheel(); });

  console.RegisterProbe("shop.buys",
                        [] { return std::to_string(SlotDB::Inst("default").GetInt("shop-shop-buy", 0)); });
  console.RegisterProbe("shop.paid", [] { return SlotShop::TotalPaidText(); });
  console.RegisterProbe("shop.pending", [] { return std::to_string(SlotShop::Inst().PendingCount()); });
  console.RegisterProbe("shop.last", [] { return State().last; });
  console.RegisterProbe("shop.toast", [] { return std::to_string(ToastPage()); });
  console.RegisterArgProbe("shop.coin", CoinProbe);
  console.RegisterProbe("shop.tickets", [] { return std::to_string(SlotShop::Inst().GetTicketCount()); });
  console.RegisterProbe("shop.diamonds", [] { return std::to_string(SlotShop::Inst().getDiamondCount()); });
  console.RegisterProbe("shop.lostbank", [] { return std::to_string(SlotShop::Inst()._lostBank); });
  console.RegisterProbe("shop.todaylost", [] { return std::to_string(SlotShop::Inst().TodayLost()); });
  console.RegisterArgProbe("pig.bank", [](std::string_view arg) {
    return PigProbe(arg, [](const SlotCoinPig& pig) { return std::to_string(pig.pigBank()); });
  });
  console.RegisterArgProbe("pig.full", [](std::string_view arg) {
    return PigProbe(arg, [](const SlotCoinPig& pig) { return std::string(pig.IsFull() ? "true" : "false"); });
  });
  console.RegisterProbe("wheel.bet", [] { return std::to_string(SlotTools::popupWheelRecord().betValue); });
  console.RegisterProbe("wheel.normal", [] { return SlotTools::popupWheelRecord().normalWon.ToString(); });
  console.RegisterProbe("wheel.super", [] { return SlotTools::popupWheelRecord().superWon.ToString(); });
  console.RegisterProbe("wheel.won", [] {
    const auto& r = SlotTools::popupWheelRecord();
    // Added as numbers before being turned into text, so wins of 100 and 250 read "350".
    return (r.normalWon + r.superWon).ToString();
  });
  console.RegisterProbe("wheel.spins",
                        [] { return std::to_string(SlotTools::popupWheelRecord().normalSpins); });
  console.RegisterProbe("wheel.superspins",
                        [] { return std::to_string(SlotTools::popupWheelRecord().superSpins); });
  console.RegisterProbe("wheel.bought",
                        [] { return std::to_string(SlotTools::popupWheelRecord().purchases); });
  console.RegisterProbe("wheel.closed", [] { return std::string(State().wheelClosed ? "true" : "false"); });
  console.RegisterProbe("pig.prompted", [] {
    // The same rule as in PigProbe: without a player the pig master is not touched, because its
    // first use would load the store's defaults.
    if (!SlotPlayer::Inst()) return std::string("null");
    return std::string(SlotCoinPigMaster::Inst().fullPopup() ? "true" : "false");
  });
}
