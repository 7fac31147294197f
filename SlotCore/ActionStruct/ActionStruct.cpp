/*
 * Builds a campaign from its JSON configuration, then lays the player's saved progress over it
 * from a binary record. Restore runs down through popup, time, cards, actions and rewards,
 * resetting progress on the way, so Read has to follow it. Save and Read share one field order,
 * and most numbers are salted through SlotDB. Record entries are matched to the configured cards,
 * targets and rewards by position, so the configuration also determines how a record is walked.
 */
#include "SlotCore/ActionStruct/ActionStruct.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>

#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotShop/SlotBetPrice.h"
#include "SlotCore/SlotCore/SlotShop/SlotShop.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/core/ByteReader.h"
#include "platform/core/ByteWriter.h"
#include "platform/core/Log.h"

namespace {

// Numbers out of range saturate instead of wrapping: 70000 becomes 65535 and -5 becomes 0.
uint16_t ClampU16(int v) {
  return static_cast<uint16_t>(std::clamp(v, 0, 65535));
}

int16_t ClampI16(int v) {
  return static_cast<int16_t>(std::clamp(v, -32768, 32767));
}

uint32_t ClampU32(int64_t v) {
  return static_cast<uint32_t>(std::clamp<int64_t>(v, 0, UINT32_MAX));
}

// A negative bill becomes 0, the free bill, and anything above 255 becomes 255.
uint8_t BillId(int32_t bill) {
  return static_cast<uint8_t>(std::clamp(bill, 0, 255));
}

// A saved count, bounded by what the rest of the record could hold at one
// byte per entry: a damaged count cannot make the reader loop for long.
int32_t ReadCount(core::ByteReader& r, int32_t salt) {
  const int32_t n = SlotDB::SubSalt(SlotDB::ReadInt(r), salt);
  // This test must precede the cast to size_t, which would turn a negative count into a huge one.
  if (n < 0) return 0;
  return static_cast<int32_t>(std::min<size_t>(static_cast<size_t>(n), r.remaining()));
}

}  // namespace

// ---- configuration ----

void POPStruct::Restore(const json::Node& j) {
  popup = j["popup"].AsBool(false);
  rate = ClampU16(j["rate"].AsInt(0));
  popupInterval = j["interval"].AsInt(0);
  popupEvents.clear();
  const json::Node events = j["events"];
  // Anything but an array leaves the map empty, and an event listed twice yields one entry.
  for (size_t i = 0; events.IsArray() && i < events.size(); ++i)
    popupEvents[events[i].AsString("")] = 0;
  Init();
}

void TIMEStruct::Restore(const json::Node& j) {
  start = j["start"].AsInt(0);
  end = j["end"].AsInt(0);
  duration = j["duration"].AsInt(0);
  begin = 0;
}

// The end is exclusive: with start 100 and end 200, 199 is inside and 200 is not. An end of 0
// leaves the window open.
bool TIMEStruct::IsStart(int32_t now) const {
  return now >= start && (end <= 0 || now < end);
}

// Only the first show stamps begin. Since Save and Read carry it over, showing the campaign again
// does not extend the countdown.
void TIMEStruct::OnShow() {
  if (duration > 0 && begin == 0) begin = SlotTools::GetNowTime();
}

void SHOPStruct::Restore(const json::Node& j) {
  type = j["type"].AsString("");
  bills.clear();
  const json::Node list = j["bills"];
  const SlotShop& shop = SlotShop::Inst();
  const SlotBetPrice& prices = SlotBetPrice::Inst();
  for (size_t i = 0; list.IsArray() && i < list.size(); ++i) {
    PriceStruct p;
    p.bill = list[i]["bill"].AsInt(0);
    p.originBill = list[i]["origin"].AsInt(0);
    const SlotBill bill = shop.GetBillInfo(BillId(p.bill));
    const SlotBill origin = shop.GetBillInfo(BillId(p.originBill));
    // An origin of no price saves nothing (and must not divide by zero).
    if (origin._priceNumber != 0.0f)
      p.priceDiscount = static_cast<int32_t>((1.0f - bill._priceNumber / origin._priceNumber) * 100.0f);
    // Bill 0 is free and buys nothing.
    auto coinsOf = [&prices](const SlotBill& b) {
      return b._billId == 0 || b._price.empty() ? uint64_t{0} : prices.GetCoin(b._price);
    };
    const uint64_t coins = coinsOf(bill);
    const uint64_t originCoins = coinsOf(origin);
    // The ratio is cut to a whole multiple before scaling: 2500 origin coins over 1000 give
    // trunc(2.5) * 100 = 200. A bill worth no coins leaves coinExtra at 0.
    if (coins != 0)
      p.coinExtra = static_cast<int32_t>(
          std::trunc(static_cast<double>(originCoins) / static_cast<double>(coins)) * 100.0);
    bills.push_back(p);
  }
}

// The purchase count is the index: with three steps, doneTime 0 takes the first, and 3 or more
// stays on the third.
PriceStruct SHOPStruct::GetPrice(uint32_t doneTime) const {
  if (bills.empty()) return {};
  return bills.size() > doneTime ? bills[doneTime] : bills.back();
}

void PLAYGOALStruct::Restore(const json::Node& j) {
  name = j["name"].AsString("");
  count = static_cast<uint64_t>(std::max<int64_t>(0, j["count"].AsInt64(0)));
  // Spin and win goals scale with the player's bet history: a count of 20 at a history bet of 500
  // becomes 10000. Read later replaces this with the saved figure, so a goal under way keeps its
  // size when the bet history moves.
  realCount = name == "spin" || name == "win" ? count * SlotTools::HistoryBet() : count;
  currentCount = 0;
}

void PLAYStruct::Restore(const json::Node& j) {
  game = j["game"].AsString("");
  targets.clear();
  const json::Node list = j["targets"];
  for (size_t i = 0; list.IsArray() && i < list.size(); ++i) {
    PLAYGOALStruct g;
    g.Restore(list[i]);
    targets.push_back(std::move(g));
  }
}

// The name selects the one section that is read. An unknown name is logged and kept, with the
// sections left as they were.
void ACTStruct::Restore(const json::Node& j) {
  name = j["name"].AsString("");
  if (name == "shop") {
    shop.Restore(j["shop"]);
  } else if (name == "action") {
    const json::Node list = j["action"];
    for (size_t i = 0; list.IsArray() && i < list.size(); ++i)
      action.push_back(list[i].AsString(""));
  } else if (name == "event") {
    const json::Node list = j["event"];
    if (list.IsArray() && list.size() > 0) eventName = list[0].AsString("");
  } else if (name == "play") {
    play.Restore(j["play"]);
  } else {
    core::Log::Warningf("campaign card: unknown action \"{}\"", name);
  }
}

void REWARDStruct::Restore(const json::Node& j) {
  name = j["name"].AsString("");
  count = static_cast<uint64_t>(j["count"].AsInt64(0));
  extra = ClampI16(j["extra"].AsInt(0));
  realCount = count;
  // A "pig" reward shares the coin flag, but its count is not multiplied by the history bet below.
  isCoin = name == "coin" || name == "pig";
  isLuckyBonus = name == "lucky-bonus";
  isTicket = name == "ticket";
  isScratchCard = name == "scratch-card";
  isShield = name == "shield";
  isDice = name == "dice";
  isBall = name == "ball";
  isDiamond = name == "diamond";
  isCardLevel1 = name == "luckycard1";
  isCardLevel2 = name == "luckycard2";
  isCardLevel3 = name == "luckycard3";
  if (name == "coin") realCount = count * SlotTools::HistoryBet();
  if (!(isCoin || isLuckyBonus || isTicket || isScratchCard || isShield || isDice || isBall || isDiamond ||
        isCardLevel1 || isCardLevel2 || isCardLevel3))
    core::Log::Warningf("campaign reward: unknown kind \"{}\"", name);
}

// For a lucky bonus realCount is recomputed on each call, replacing a value loaded by Read. The
// extra is a percentage: 1000 with extra 50 gives 1500, and with -30 gives 700.
uint64_t REWARDStruct::RewardCount() {
  if (name == "lucky-bonus") realCount = count * SlotShop::Inst().TodayLost();
  const double n =
      static_cast<double>(realCount) + static_cast<double>(extra) / 100.0 * static_cast<double>(realCount);
  // An extra below -100 percent would give a negative amount.
  if (!(n > 0)) return 0;
  // Casting a double beyond the range of uint64_t is undefined. The literal rounds to 2^64 as a
  // double, so equality has to take this branch too.
  if (n >= 18446744073709551615.0) return UINT64_MAX;
  return static_cast<uint64_t>(n);
}

void ActionCard::Restore(const json::Node& j) {
  act.Restore(j["action"]);
  rewards.clear();
  const json::Node list = j["rewards"];
  for (size_t i = 0; list.IsArray() && i < list.size(); ++i) {
    REWARDStruct r;
    r.Restore(list[i]);
    rewards.push_back(std::move(r));
  }
}

// A card without price steps gets the default step, whose bill is 0, and so counts as free.
bool ActionCard::IsFree(uint32_t doneTime) const {
  return act.shop.GetPrice(doneTime).bill == 0;
}

// Rebuilds the cards and versions, and the final Init sets doneTime to 0. Called after Read, this
// would drop the loaded progress.
void ActionStruct::Restore(const json::Node& j) {
  name = j["name"].AsString("");
  loop = ClampU32(j["loop"].AsInt64(0));
  inBox = j["inbox"].AsBool(false);
  isHot = j["is_hot"].AsBool(false);
  popup.Restore(j["show"]);
  package = j["package"].AsString("");
  component = j["component"].AsString("");
  time.Restore(j["time"]);
  cards.clear();
  const json::Node list = j["cards"];
  for (size_t i = 0; list.IsArray() && i < list.size(); ++i) {
    ActionCard c;
    c.idx = static_cast<uint16_t>(i);
    c.Restore(list[i]);
    cards.push_back(std::move(c));
  }
  versions.clear();
  const json::Node vs = j["versions"];
  for (size_t i = 0; vs.IsArray() && i < vs.size(); ++i) {
    const std::string text = vs[i].AsString("");
    int32_t v = 0;
    // from_chars stops at the first character that does not fit, so "12a" parses as 12 with end
    // short of the text. Comparing end with the text's end rejects it, and ec catches values too
    // large for int32_t.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) {
      core::Log::Warningf("campaign {}: version \"{}\" is no whole number; skipped", name, text);
      continue;
    }
    versions.push_back(v);
  }
  Init();
}

bool ActionStruct::ValidVersion(int32_t ver) const {
  return std::find(versions.begin(), versions.end(), ver) != versions.end();
}

// The error_code overload reports a file system failure as false instead of throwing.
bool ActionStruct::Cached() const {
  std::error_code ec;
  return !package.empty() && std::filesystem::exists(package, ec);
}

// "Big Sale" becomes "sale_big_sale". The cast to unsigned char is needed because tolower is
// undefined for negative char values.
std::string ActionStruct::PayTag() const {
  std::string tag = "sale_";
  for (char ch : name)
    tag += ch == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return tag;
}

// ---- record ----

void ActionStruct::Save(core::ByteWriter& w, int32_t salt, int32_t ver) const {
  // The order of these writes is the format, so any change here needs the same change in Read and
  // a new record version.
  SlotDB::WriteInt(w, SlotDB::AddSalt(popup.lastPopupTime, salt));
  SlotDB::WriteInt(w, SlotDB::AddSalt(time.begin, salt));
  SlotDB::WriteInt(w, SlotDB::AddSalt(static_cast<int32_t>(cards.size()), salt));
  for (const ActionCard& c : cards) {
    // The target block is written for play cards alone and nothing in the record marks it. Read
    // relies on the configured action name to know whether it is there.
    if (c.act.name == "play") {
      SlotDB::WriteInt(w, SlotDB::AddSalt(static_cast<int32_t>(c.act.play.targets.size()), salt));
      for (const PLAYGOALStruct& g : c.act.play.targets) {
        SlotDB::WriteUTF8(w, g.name);
        SlotDB::WriteUlong(w, SlotDB::AddSalt(g.realCount, salt));
        SlotDB::WriteUlong(w, SlotDB::AddSalt(g.currentCount, salt));
      }
    }
    SlotDB::WriteInt(w, SlotDB::AddSalt(static_cast<int32_t>(c.rewards.size()), salt));
    for (const REWARDStruct& r : c.rewards) {
      SlotDB::WriteUTF8(w, r.name);
      SlotDB::WriteUlong(w, SlotDB::AddSalt(r.realCount, salt));
    }
  }
  // The purchase count carries the format version in place of the salt.
  SlotDB::WriteUInt(w, doneTime + static_cast<uint32_t>(ver));
}

void ActionStruct::Read(core::ByteReader& r, int32_t salt, int32_t ver) {
  // Every saved entry is read even when the configuration now has fewer, because skipping one
  // would misalign all that follows. Surplus entries are dropped, and configured entries beyond
  // the saved ones keep their restored values.
  auto readCard = [&r, salt](ActionCard& c) {
    if (c.act.name == "play") {
      const int32_t n = ReadCount(r, salt);
      for (int32_t i = 0; i < n && r.ok(); ++i) {
        PLAYGOALStruct g;
        g.name = SlotDB::ReadUTF8(r);
        g.realCount = SlotDB::SubSalt(SlotDB::ReadUlong(r), salt);
        g.currentCount = SlotDB::SubSalt(SlotDB::ReadUlong(r), salt);
        if (r.ok() && static_cast<size_t>(i) < c.act.play.targets.size()) {
          PLAYGOALStruct& to = c.act.play.targets[static_cast<size_t>(i)];
          to.name = g.name;
          to.realCount = g.realCount;
          to.currentCount = g.currentCount;
        }
      }
    }
    const int32_t n = ReadCount(r, salt);
    for (int32_t i = 0; i < n && r.ok(); ++i) {
      std::string name = SlotDB::ReadUTF8(r);
      const uint64_t real = SlotDB::SubSalt(SlotDB::ReadUlong(r), salt);
      if (r.ok() && static_cast<size_t>(i) < c.rewards.size()) {
        c.rewards[static_cast<size_t>(i)].name = std::move(name);
        c.rewards[static_cast<size_t>(i)].realCount = real;
      }
    }
  };

  // Format 0 starts with a bool that is read just to move past it.
  if (ver == 0) SlotDB::ReadBool(r);
  const int32_t lastPopup = SlotDB::SubSalt(SlotDB::ReadInt(r), salt);
  const int32_t begin = SlotDB::SubSalt(SlotDB::ReadInt(r), salt);
  // Both values are read before either is stored, so a record that ends early changes nothing.
  if (!r.ok()) return;
  popup.lastPopupTime = lastPopup;
  time.begin = begin;
  // Formats other than 2 are read as a single card with neither a card count nor a purchase count;
  // doneTime stays as it was.
  if (ver != 2) {
    if (!cards.empty()) readCard(cards.front());
    return;
  }
  const int32_t saved = SlotDB::SubSalt(SlotDB::ReadInt(r), salt);
  if (!r.ok()) return;
  if (saved < 0 || static_cast<size_t>(saved) > cards.size()) {
    // The cards were written for a configuration that had more of them: their
    // layout cannot be walked, so only the purchase count at the end is kept.
    core::Log::Warningf("campaign {}: record holds {} cards, {} configured; cards skipped", name, saved,
                        cards.size());
    if (r.remaining() < 4) return;
    // Leaves exactly the last four bytes, the purchase count: with 40 remaining, 36 are skipped.
    r.Skip(static_cast<int64_t>(r.remaining()) - 4);
  } else {
    // A record with fewer cards than configured is fine: the later cards keep their configured
    // state.
    for (int32_t i = 0; i < saved && r.ok(); ++i)
      readCard(cards[static_cast<size_t>(i)]);
  }
  const uint32_t stored = SlotDB::ReadUInt(r);
  if (!r.ok()) return;
  // Takes off the version that Save added: 3 purchases are stored as 5 and come back as 3. Values
  // below 2 give 0, since the unsigned subtraction would wrap.
  doneTime = stored < 2 ? 0 : stored - 2;
}
