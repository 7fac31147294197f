/*
 * Checks the daily counters, which are kept in the player's database under keys made of the date
 * followed directly by a name, such as "2026-01-02AddSpin". Constructing the object for a day is
 * what sends the summary of the day before, if that day was played and not yet reported. The Add
 * and Set calls then write to today's keys, so a new object for the same day carries on from the
 * stored values.
 */
#include "SlotCore/SDK/MakeArrangementsDataDay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SlotCore/SDK/OrvelSdk.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "platform/core/Clock.h"
#include "tests/SlotCore/SDK/AnalyticsSent.h"

namespace {

using Lines = std::vector<std::string>;

// Sets up one player. The harness is a member, so it exists before the constructor's body starts
// the SDK and opens the database.
struct Day {
  testkit::Harness h;
  Day() {
    OrvelSdk::Instance().Init();
    SlotDB::InitWithUUID("day-player");
  }
  SlotDB& db() { return SlotDB::Inst("default"); }
};

}  // namespace

TEST(MakeArrangementsDataDay, YesterdaysSummaryGoesOutOnceWhenYesterdayWasPlayed) {
  Day d;
  d.db().SetBool("2026-01-01IsLogin", true);
  d.db().SetInt("2026-01-01AddSpin", 40);
  d.db().SetInt("2026-01-01AddTotalWins", 12);
  d.db().SetInt("2026-01-01AddADCount", 3);
  d.db().SetBigInteger("2026-01-01MaxCoin", num::BigInt(1234567));
  // The maximum is sent as its number of digits: 1234567 gives 7. The balance of 5 passed in would
  // give 1, so the stored maximum is the one used.
  EXPECT_EQ(
      testkit::SentBy(d.h, [] { MakeArrangementsDataDay day("2026-01-02", "2026-01-01", num::BigInt(5)); }),
      Lines{R"(daily_summary {"report_date":"2026-01-01","total_spins_daily":40,"total_wins_daily":12,)"
            R"("ads_watch_count":3,"max_coins_balance":7,"player_type":"UNKNOWN_PLAYER"})"});
  EXPECT_TRUE(d.db().GetBool("2026-01-02IsLogin"));
  // Read with a default of true, so false proves that the flag was written. It is what keeps the
  // second start from sending the summary again.
  EXPECT_FALSE(d.db().GetBool("2026-01-01IsShowData", true));
  // A second start on the same day sends nothing more.
  EXPECT_TRUE(testkit::SentBy(d.h, [] {
                MakeArrangementsDataDay day("2026-01-02", "2026-01-01", num::BigInt(5));
              }).empty());
}

TEST(MakeArrangementsDataDay, NoSummaryForADayNotPlayedAndDefaultsForMissingCounts) {
  Day d;
  EXPECT_TRUE(testkit::SentBy(d.h, [] {
                MakeArrangementsDataDay day("2026-01-02", "2026-01-01", num::BigInt(5));
              }).empty());
  // Marks the day as played but stores no counts, so the summary has zeros, and the balance 98765
  // is sent as its 5 digits.
  d.db().SetBool("2026-01-02IsLogin", true);
  // With no "MaxCoin" for the day, the balance now stands in for it.
  EXPECT_EQ(testkit::SentBy(
                d.h, [] { MakeArrangementsDataDay day("2026-01-03", "2026-01-02", num::BigInt(98765)); }),
            Lines{R"(daily_summary {"report_date":"2026-01-02","total_spins_daily":0,"total_wins_daily":0,)"
                  R"("ads_watch_count":0,"max_coins_balance":5,"player_type":"UNKNOWN_PLAYER"})"});
}

TEST(MakeArrangementsDataDay, CountsAreStoredUnderTodayAndResumeAfterARestart) {
  Day d;
  {
    // The block ends this object's life before the restart below, so the later counts can only
    // come from the database.
    MakeArrangementsDataDay day("2026-01-02", "2026-01-01", num::BigInt(0));
    day.AddSpin();
    day.AddSpin(2);
    day.AddTotalWins();
    day.AddADCount();
    day.AddThemeSpins("theme_zeus");
    day.AddThemeSpins("theme_zeus");
    day.SetMaxCoin(num::BigInt(500));
    // Lower than the 500 already stored, so it must leave the maximum alone.
    day.SetMaxCoin(num::BigInt(300));
    day.AddMoney(num::BigInt(100));
  }
  EXPECT_EQ(d.db().GetInt("2026-01-02AddSpin"), 3);
  EXPECT_EQ(d.db().GetInt("2026-01-02AddTotalWins"), 1);
  EXPECT_EQ(d.db().GetInt("2026-01-02AddADCount"), 1);
  EXPECT_EQ(d.db().GetInt("2026-01-02theme_zeus"), 2);
  EXPECT_EQ(d.db().GetBigInteger("2026-01-02MaxCoin"), num::BigInt(500));

  // Same dates as before: the spins go on from 3 to 4 and the theme's from 2 to 3, and 501
  // replaces 500.
  MakeArrangementsDataDay restarted("2026-01-02", "2026-01-01", num::BigInt(0));
  restarted.AddSpin();
  restarted.AddThemeSpins("theme_zeus");
  restarted.SetMaxCoin(num::BigInt(501));
  EXPECT_EQ(d.db().GetInt("2026-01-02AddSpin"), 4);
  EXPECT_EQ(d.db().GetInt("2026-01-02theme_zeus"), 3);
  EXPECT_EQ(d.db().GetBigInteger("2026-01-02MaxCoin"), num::BigInt(501));
}

TEST(MakeArrangementsDataDay, DateTextIsTheLocalDate) {
  testkit::Harness h;
  const int64_t newYear = 1767225600;  // 2026-01-01 00:00:00 UTC
  EXPECT_EQ(MakeArrangementsDataDay::DateText(newYear), "2026-01-01");
  // One second before midnight still belongs to the old day.
  EXPECT_EQ(MakeArrangementsDataDay::DateText(newYear - 1), "2025-12-31");
  // The offset is in seconds. One hour west of UTC, the same moment is 23:00 on 31 December.
  core::Clock::Get().SetUtcOffset(-3600);
  EXPECT_EQ(MakeArrangementsDataDay::DateText(newYear), "2025-12-31");
}
