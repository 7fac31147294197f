/*
 * Keeps per-day play counts in the store, under keys made of a date and a name, and reports the
 * previous day once. The constructor marks today as played and then sends yesterday's summary if
 * that day was played and is still unreported. The count methods meet in Add, which caches each
 * count and writes it through at every change. The date is fixed at construction, so counting for
 * a new day needs a new object.
 */
#include "SlotCore/SDK/MakeArrangementsDataDay.h"

#include <fmt/format.h>

#include "SlotCore/SDK/MakeArrangements.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/core/Clock.h"

namespace {

SlotDB& Store() {
  return SlotDB::Inst("default");
}

}  // namespace

MakeArrangementsDataDay::MakeArrangementsDataDay(std::string today, std::string yesterday,
                                                 const num::BigInt& currentCoins)
    : today_(std::move(today)) {
  auto& db = Store();
  db.SetBool(today_ + "IsLogin", true);
  // IsShowData reads as true until it is written, so an unreported day passes. The false stored
  // next, before the event goes out, keeps a second start on the same day from sending the summary
  // again.
  if (!db.GetBool(yesterday + "IsLogin") || !db.GetBool(yesterday + "IsShowData", true)) return;
  db.SetBool(yesterday + "IsShowData", false);
  json::OrderedMap data;
  data.Set("report_date", yesterday);
  data.Set("total_spins_daily", db.GetInt(yesterday + "AddSpin", 0));
  data.Set("total_wins_daily", db.GetInt(yesterday + "AddTotalWins", 0));
  data.Set("ads_watch_count", db.GetInt(yesterday + "AddADCount", 0));
  data.Set("max_coins_balance",
           SlotTools::GetDigitCount(db.GetBigInteger(yesterday + "MaxCoin", currentCoins)));
  MakeArrangements::TrackEventWithPlayerInfo("daily_summary", std::move(data));
}

std::string MakeArrangementsDataDay::DateText(int64_t unixSeconds) {
  const auto t = core::Clock::Get().ToLocal(unixSeconds);
  return fmt::format("{:04}-{:02}-{:02}", t.year, t.month, t.day);
}

// Counting resumes from what today already stored, so a restart on the same
// day does not write a smaller count over a larger one.
int32_t MakeArrangementsDataDay::Add(std::map<std::string, int32_t>& counts, const std::string& name,
                                     int32_t count) {
  const std::string key = today_ + name;
  auto it = counts.find(name);
  // The store is read only at the first use of a name. With 5 stored, adding 2 writes 7, and the
  // next call builds on the cached 7.
  if (it == counts.end()) it = counts.emplace(name, Store().GetInt(key, 0)).first;
  it->second += count;
  Store().SetInt(key, it->second);
  return it->second;
}

void MakeArrangementsDataDay::AddSpin(int32_t count) {
  Add(counts_, "AddSpin", count);
}

void MakeArrangementsDataDay::AddTotalWins(int32_t count) {
  Add(counts_, "AddTotalWins", count);
}

void MakeArrangementsDataDay::AddADCount(int32_t count) {
  Add(counts_, "AddADCount", count);
}

void MakeArrangementsDataDay::SetMaxCoin(const num::BigInt& coins) {
  const std::string key = today_ + "MaxCoin";
  if (coins > Store().GetBigInteger(key)) Store().SetBigInteger(key, coins);
}

void MakeArrangementsDataDay::AddThemeSpins(const std::string& themeName) {
  Add(themeSpins_, themeName, 1);
}

void MakeArrangementsDataDay::AddMoney(const num::BigInt&) {}
