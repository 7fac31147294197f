/*
 * Drives the one-per-process player through direct calls and raised events, then checks its
 * getters, the "default" store, the "gamepl" record and the calls a fake game has logged. The
 * fixture installs that fake before a test body runs, and table tests relaunch between rows, so a
 * row starts with new singletons over the same files. State is split: the balance, level and
 * experience live in the store, while the bet level, daily flags and starting balance live in the
 * record. Persistence tests therefore save the store, the record or both before relaunching,
 * depending on which part has to survive.
 */
#include "SlotCore/SlotCore/SlotPlayer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotOnce.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Clock.h"
#include "platform/core/Files.h"
#include "platform/core/Lazy.h"
#include "platform/core/Paths.h"
#include "platform/testing/Harness.h"
#include "tests/SlotCore/LegacyThemeAdapter/FakeLegacySlotGame.h"

namespace {

using T = SlotPlayerType;

class SlotPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override { InstallGame(); }

  // Ownership of the fake passes to Install, so the fixture asks for a plain pointer back. The
  // pointer is renewed on every install, because after a relaunch the old one no longer names the
  // installed game.
  void InstallGame() {
    LegacySlot::SlotGame::Install(std::make_unique<FakeLegacySlotGame>());
    game = FakeLegacySlotGame::Installed();
    // The experience needed for a level is a spin count times this value, so 15 spins at a low
    // level cost 15 * 1000 = 15000.
    game->maxBetPerLine = 1000;
  }
  // A new process on the same device: memory is gone, the files stay.
  void Relaunch() {
    // The order matters: the reset comes first, then the data directory is named again so the
    // rebuilt singletons find the old files, and the game goes in last. References to a player or
    // store taken before this call must not be used after it.
    core::ResetAllSingletons();
    core::Paths::SetDataDir(h.dataDir());
    InstallGame();
  }
  // Looked up on each use instead of being kept in a field, so no test holds a store from before a
  // relaunch.
  SlotDB& Store() { return SlotDB::Inst("default"); }
  int64_t Now() const { return core::Clock::Get().NowUnix(); }
  // A once-flag already at its condition.
  static void Done(const char* name, int needed) {
    // The flag is met once its count reaches needed, and the loop triggers exactly that many
    // times: Done("watch-reward-ad", 4) leaves a count of 4.
    SlotOnce::Inst().Add(name, Scope::ANY_TIME(), Amount::GE(needed));
    for (int i = 0; i < needed; ++i)
      SlotOnce::Inst().Trigger(name);
  }
  // Counts exact name matches since the current fake was installed; a relaunch brings a new fake,
  // so the count starts again from 0.
  int Calls(const std::string& name) const {
    int n = 0;
    for (auto& c : game->calls)
      n += c == name;
    return n;
  }

  testkit::Harness h;
  // Not owned; it points at the installed game and is replaced by InstallGame.
  FakeLegacySlotGame* game = nullptr;
};

// ---- segment ----

TEST_F(SlotPlayerTest, SegmentRulesAtTheirThresholds) {
  struct Case {
    const char* what;
    int64_t firstLoginAgo;
    int level;
    int64_t loginAgo;
    bool watchedAds, maxBetSpins, threeLogins;
    int paid;  // "paid-user", 0 for absent
    T expected;
  };
  const int64_t kLongAgo = 30 * 86400;
  // The rows sit on both sides of each limit. New needs a first login under 86400 s ago and a
  // level under 10. Loyal needs a login under 172800 s ago, or three logins today. The game flags
  // still count at 172800 s and are dropped at 172801 s.
  const Case cases[] = {
      {"new: first login 86399 s ago, level 9", 86399, 9, kLongAgo, false, false, false, 0, T::NEW_PLAYER},
      {"first login 86400 s ago is not new", 86400, 9, kLongAgo, false, false, false, 0, T::NORMAL_PLAYER},
      {"level 10 is not new", 100, 10, kLongAgo, false, false, false, 0, T::NORMAL_PLAYER},
      {"ads watched, login 172800 s ago", kLongAgo, 20, 172800, true, false, false, 0, T::GAME_PLAYER},
      {"max-bet spins, login 172800 s ago", kLongAgo, 20, 172800, false, true, false, 0, T::GAME_PLAYER},
      {"login 172801 s ago forgets the game flags", kLongAgo, 20, 172801, true, true, false, 0,
       T::NORMAL_PLAYER},
      {"loyal: login 172799 s ago", kLongAgo, 20, 172799, false, false, false, 0, T::LOYAL_PLAYER},
      {"at 172800 s only three logins today are loyal", kLongAgo, 20, 172800, false, false, true, 0,
       T::LOYAL_PLAYER},
      {"paid beats everything", 10, 1, 10, true, true, true, 6, T::PAY3_PLAYER},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Relaunch();
    SlotPlayer& p = *SlotPlayer::Create("p1");
    p.SetLevel(c.level);
    // Written after Create and before CheckType, so the check works from the row's times and not
    // from anything start-up may have stored.
    Store().SetInt("first-login-time", static_cast<int32_t>(Now() - c.firstLoginAgo));
    Store().SetInt("login-time", static_cast<int32_t>(Now() - c.loginAgo));
    if (c.watchedAds) Done("watch-reward-ad", 4);
    if (c.maxBetSpins) Done("max-level-spin", 20);
    if (c.threeLogins) Done("today-login-count", 3);
    if (c.paid) Store().SetInt("paid-user", c.paid);

    // The segment is unknown until the first check, so in every row that check is a change and the
    // game hears of it once.
    EXPECT_EQ(p.GetPlayerType(), T::UNKNOWN_PLAYER);
    p.CheckType();
    EXPECT_EQ(p.GetPlayerType(), c.expected);
    EXPECT_EQ(Calls("OnPlayerTypeChanged"), 1);
    // Several rows enter here, but the one at 172801 s is the one that had set both flags, so it
    // is the row that proves they are removed. The others never created them.
    if (c.loginAgo >= 172801 && !c.paid) {
      EXPECT_FALSE(SlotOnce::Inst().Has("watch-reward-ad"));
      EXPECT_FALSE(SlotOnce::Inst().Has("max-level-spin"));
    }
  }
}

TEST_F(SlotPlayerTest, TheGameHearsOnlyOfRealSegmentChanges) {
  SlotPlayer& p = *SlotPlayer::Create("p1");
  Store().SetInt("first-login-time", static_cast<int32_t>(Now()));
  // The first check moves unknown to new and is announced; the second reaches the same answer and
  // must stay silent, which keeps the count at 1.
  p.CheckType();
  p.CheckType();
  EXPECT_EQ(p.GetPlayerType(), T::NEW_PLAYER);
  EXPECT_EQ(Calls("OnPlayerTypeChanged"), 1);
  p.SetType(T::NORMAL_PLAYER);
  EXPECT_EQ(Calls("OnPlayerTypeChanged"), 1) << "SetType tells no one";
}

TEST_F(SlotPlayerTest, PaidTotalPicksThePaidTier) {
  struct Case {
    float total;
    T expected;
  };
  // The upper limit of a tier belongs to that tier: 5.0 is still the first, 5.01 the second, 20.0
  // still the second, 50.0 the third and 50.01 the fourth.
  const Case cases[] = {{0.99f, T::PAY1_PLAYER}, {5.0f, T::PAY1_PLAYER},  {5.01f, T::PAY2_PLAYER},
                        {20.0f, T::PAY2_PLAYER}, {50.0f, T::PAY3_PLAYER}, {50.01f, T::PAY4_PLAYER}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.total);
    Relaunch();
    SlotPlayer& p = *SlotPlayer::Create("p1");
    SlotEvent::Trigger("paid", UniValue(c.total));
    EXPECT_EQ(p.GetPlayerType(), c.expected);
    // The store keeps the segment's own number, so a total of 5.01 stores 5, the value of
    // PAY2_PLAYER.
    EXPECT_EQ(Store().GetInt("paid-user"), static_cast<int>(c.expected));
    EXPECT_TRUE(p.IsPaidUser());
    // Looking at the last entry also fixes the order: nothing else may be reported to the game
    // after the paid change.
    EXPECT_EQ(game->calls.back(), "OnPaidUserChanged");
  }
}

TEST_F(SlotPlayerTest, PaidTotalMayComeAsAnyNumberType) {
  struct Case {
    const char* what;
    UniValue total;
    int paidUser;  // 0: absent
  };
  // Number boxes of different widths go through the same tiers: 5.01 gives 5, 50 gives 6 and 51
  // gives 7. Text is refused even when it spells a number, and so is an empty box; both leave the
  // key absent.
  const Case cases[] = {
      {"double", UniValue(5.01), 5},        {"int", UniValue(int32_t{50}), 6},
      {"64-bit", UniValue(int64_t{51}), 7}, {"text", UniValue(std::string("9.99")), 0},
      {"nothing", UniValue::Empty(), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Relaunch();
    SlotPlayer::Create("p1");
    // Cleared after Create so that the error count below belongs to the event alone.
    h.log().Clear();
    EXPECT_NO_THROW(SlotEvent::Trigger("paid", c.total));
    EXPECT_EQ(Store().GetInt("paid-user", 0), c.paidUser);
    EXPECT_EQ(h.log().Errors(), c.paidUser == 0 ? 1 : 0);
  }
}

TEST_F(SlotPlayerTest, LostMarksAPoorPlayerUntilTheNextCheck) {
  struct Case {
    int64_t gold;
    T expected;
  };
  // The limit is 500000 coins: a player holding exactly that keeps the segment, one coin less
  // makes the player lost.
  for (const Case& c : {Case{500000, T::NORMAL_PLAYER}, Case{499999, T::LOST_PLAYER}}) {
    SCOPED_TRACE(c.gold);
    Relaunch();
    SlotPlayer& p = *SlotPlayer::Create("p1");
    p.SetType(T::NORMAL_PLAYER);
    p.SetGold(c.gold);
    SlotEvent::Trigger("lost", UniValue(std::string("theme_zeus")));
    EXPECT_EQ(p.GetPlayerType(), c.expected);
    EXPECT_EQ(Calls("OnPlayerTypeChanged"), c.expected == T::LOST_PLAYER ? 1 : 0);
  }
  // The player still alive here comes from the last row, so it is the lost one. A fresh check
  // works the segment out again and ends the lost state.
  SlotPlayer::Inst()->CheckType();
  EXPECT_EQ(SlotPlayer::Inst()->GetPlayerType(), T::NORMAL_PLAYER);
}

TEST_F(SlotPlayerTest, TwentySpinsInARowAtMaxBetMakeAGamePlayer) {
  SlotPlayer& p = *SlotPlayer::Create("p1");
  // A login 172800 s ago is just too old for loyal but still recent enough for the game flags to
  // count, so the player starts as normal and the spins alone can change that.
  Store().SetInt("login-time", static_cast<int32_t>(Now() - 172800));
  p.CheckType();
  ASSERT_EQ(p.GetPlayerType(), T::NORMAL_PLAYER);
  // A spin counts towards the run when the player's bet level matches this one.
  game->maxBetLevel = 7;
  p.SetBetLevel(7);
  const auto spin = [] { SlotEvent::Trigger("spin", UniValue(1)); };
  for (int i = 0; i < 19; ++i)
    spin();
  // After 19 counted spins, a single spin at level 6 removes the flag altogether, so the next run
  // starts from nothing instead of from 19.
  p.SetBetLevel(6);
  spin();
  EXPECT_FALSE(SlotOnce::Inst().Has("max-level-spin")) << "a lower bet breaks the run";
  p.SetBetLevel(7);
  for (int i = 0; i < 19; ++i)
    spin();
  // 19 spins of the second run are still one short; the spin that follows is the 20th and changes
  // the segment within the event itself, with no call to CheckType here.
  EXPECT_EQ(p.GetPlayerType(), T::NORMAL_PLAYER);
  spin();
  EXPECT_EQ(p.GetPlayerType(), T::GAME_PLAYER);
  spin();  // game players are not counted any more
  EXPECT_EQ(SlotOnce::Inst().GetCount("max-level-spin"), 20);
}

TEST_F(SlotPlayerTest, FourRewardedVideosADayMakeAGamePlayer) {
  SlotPlayer& p = *SlotPlayer::Create("p1");
  Store().SetInt("login-time", static_cast<int32_t>(Now() - 172800));
  // With the login 172800 s ago this check gives a normal player, the starting point for the
  // videos below.
  p.CheckType();
  // The first video of the day only creates the flag.
  for (int i = 0; i < 4; ++i)
    SlotEvent::Trigger("watch-reward-video", UniValue(0));
  // Four videos leave the count at 3, because the first one was spent on creating the flag. The
  // fifth brings it to the 4 that the condition needs.
  EXPECT_EQ(p.GetPlayerType(), T::NORMAL_PLAYER);
  SlotEvent::Trigger("watch-reward-video", UniValue(0));
  EXPECT_EQ(p.GetPlayerType(), T::GAME_PLAYER);
}

TEST_F(SlotPlayerTest, PaidSpinsOnVipThemesRunOut) {
  struct Case {
    bool vip;
    int spinsLeft;
    int expectedLeft;  // -1: the key is gone
    bool stillPaid;
  };
  // A spin on a VIP theme uses up one paid spin: 3 becomes 2. When 1 is used up, or 0 were left
  // already, the key goes and the paid state with it. Other themes leave the number alone.
  const Case cases[] = {{true, 3, 2, true}, {true, 1, -1, false}, {true, 0, -1, false}, {false, 1, 1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "vip " << c.vip << " left " << c.spinsLeft);
    Relaunch();
    SlotPlayer& p = *SlotPlayer::Create("p1");
    // 5 is the number of PAY2_PLAYER, which is why the segment is compared with that tier after
    // the spin.
    Store().SetInt("paid-user", 5);
    Store().SetInt("paid-user-spin-time", c.spinsLeft);
    p.CheckType();
    p._isVip = c.vip;
    SlotEvent::Trigger("spin", UniValue(1));
    EXPECT_EQ(p.IsPaidUser(), c.stillPaid);
    EXPECT_EQ(p.GetPlayerType() == T::PAY2_PLAYER, c.stillPaid);
    // The key is looked for first, so that a removed key shows as -1 and cannot be mistaken for a
    // stored 0.
    EXPECT_EQ(Store().HasInt("paid-user-spin-time") ? Store().GetInt("paid-user-spin-time") : -1,
              c.expectedLeft);
  }
}

// ---- wallet, level, experience ----

TEST_F(SlotPlayerTest, EveryGoldChangeIsStoredAndAnnounced) {
  SlotPlayer& p = *SlotPlayer::Create("p1");
  std::vector<std::string> seen;
  // The event carries the amount that was moved, not the new balance and without a sign: the debit
  // of 1000 arrives as "1000". The handler writes to a local of this test by reference, so it must
  // not be raised after the test ends.
  SlotEvent::RegisterEvent("gold-changed",
                           [&](const UniValue& v) { seen.push_back(v.Get<num::BigInt>().ToString()); });
  EXPECT_TRUE(p.UpdateGold(1500));
  // A change of 0 succeeds and is announced like any other.
  EXPECT_TRUE(p.UpdateGold(0));
  EXPECT_TRUE(p.UpdateGold(1000, false));
  // An unsigned amount takes the path without a BigInt; it announces the same box.
  EXPECT_TRUE(p.UpdateGold(uint64_t{300}, false));
  EXPECT_TRUE(p.UpdateGold(uint64_t{200}, true));
  // 1500 + 0 - 1000 - 300 + 200 = 400; false as the second argument means a debit.
  EXPECT_EQ(p.GetGold(), 400);
  EXPECT_EQ(Store().GetBigInteger(SlotPlayer::kGoldKey), 400);
  EXPECT_EQ(seen, (std::vector<std::string>{"1500", "0", "1000", "300", "200"}));
  // The value has 30 digits, far beyond 64 bits, so this also shows that the store keeps it
  // without rounding.
  p.SetGold(num::BigInt::Parse("123456789012345678901234567890").value());
  EXPECT_EQ(seen.size(), 5u) << "SetGold raises nothing";
  EXPECT_EQ(Store().GetBigInteger(SlotPlayer::kGoldKey).ToString(), "123456789012345678901234567890");
}

// Coins never go below 0: a debit beyond the balance changes nothing, and a
// negative balance on disk is damage that reads as 0.
TEST_F(SlotPlayerTest, TheBalanceNeverGoesBelowZero) {
  SlotPlayer& p = *SlotPlayer::Create("p1");
  p.SetGold(num::BigInt(500));
  int announced = 0;
  SlotEvent::RegisterEvent("gold-changed", [&](const UniValue&) { ++announced; });
  // Three ways to take 501 from 500: a signed debit, an unsigned debit and a credit of a negative
  // amount. All are refused with false, without touching the balance or raising the event.
  EXPECT_FALSE(p.UpdateGold(501, false));
  EXPECT_FALSE(p.UpdateGold(uint64_t{501}, false));
  EXPECT_FALSE(p.UpdateGold(num::BigInt(-501), true));
  EXPECT_EQ(p.GetGold(), 500);
  EXPECT_EQ(announced, 0);
  // Taking the whole balance is allowed; 0 itself is a valid result.
  EXPECT_TRUE(p.UpdateGold(uint64_t{500}, false));
  EXPECT_EQ(p.GetGold(), 0);
  p.SetGold(num::BigInt(-5));
  EXPECT_EQ(p.GetGold(), 0);

  // Goes straight to the store because SetGold would turn -5 into 0 and the bad value would never
  // reach the disk.
  Store().SetBigInteger(SlotPlayer::kGoldKey, num::BigInt(-5));
  ASSERT_TRUE(Store().Save());
  Relaunch();
  SlotPlayer& again = *SlotPlayer::Create("p1");
  EXPECT_EQ(again.GetGold(), 0);
  EXPECT_TRUE(h.log().ContainsAt(core::LogLevel::Error, "the stored balance -5 is below 0"));
}

TEST_F(SlotPlayerTest, LevelUpNeedsSpinsTimesTheMaxBetPerLine) {
  struct Band {
    int level;
    int spins;
  };
  SlotPlayer& p = *SlotPlayer::Create("p1");
  // The pairs are the edges of the bands: 15 spins up to level 19, 20 from level 20, 25 from level
  // 60 and 30 from level 90. At level 20 the need is 20 * 1000 = 20000.
  for (const Band& b :
       {Band{0, 15}, Band{19, 15}, Band{20, 20}, Band{59, 20}, Band{60, 25}, Band{89, 25}, Band{90, 30}}) {
    p.SetLevel(b.level);
    EXPECT_EQ(p.GetSpinLevelUpCount(), b.spins) << b.level;
    EXPECT_EQ(p.NextLevelExp(), static_cast<uint64_t>(b.spins) * 1000) << b.level;
  }
  // The fake keeps the level it was asked about; the last question came with -1 and not with the
  // player's own level.
  EXPECT_EQ(game->maxBetPerLineLevels.back(), -1);
}

TEST_F(SlotPlayerTest, UpgradeLevelGivesOneLevelAtATime) {
  struct Case {
    const char* what;
    uint64_t exp;
    const char* debugSwitch;
    bool up;
    int level;
    uint64_t expLeft;
  };
  // Level 5 needs 15 * 1000 = 15000. With 15400 the surplus of 400 is kept. With 30000 the surplus
  // of 15000 would pay for another level, so it is dropped to 0. The first debug switch goes from
  // 5 to 205 for 1 point; the second gains one level and leaves 10 - 1 = 9.
  const Case cases[] = {
      {"below the need", 14999, nullptr, false, 5, 14999},
      {"exactly the need", 15000, nullptr, true, 6, 0},
      {"a little more", 15400, nullptr, true, 6, 400},
      {"enough for two levels drops the surplus", 30000, nullptr, true, 6, 0},
      {"upgrade_quickly adds 200 levels for 1", 1, "upgrade_quickly", true, 205, 0},
      {"upgrade_quickly222 costs 1", 10, "upgrade_quickly222", true, 6, 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Relaunch();
    SlotPlayer& p = *SlotPlayer::Create("p1");
    p.SetLevel(5);
    p.SetExp(c.exp);
    if (c.debugSwitch) Store().SetBool(c.debugSwitch, true);
    EXPECT_EQ(p.UpgradeLevel(), c.up);
    EXPECT_EQ(p.GetLevel(), c.level);
    EXPECT_EQ(p.GetExp(), c.expLeft);
    // The fallbacks are the values from before the call, so a key that was never written reads as
    // unchanged; a level-up has to have stored its result to pass.
    EXPECT_EQ(Store().GetInt(SlotPlayer::kLevelKey, 5), c.level);
    EXPECT_EQ(Store().GetLong(SlotPlayer::kExpKey, c.exp), c.expLeft);
  }
}

TEST_F(SlotPlayerTest, UpgradeQuicklyClearsItself) {
  SlotPlayer& p = *SlotPlayer::Create("p1");
  Store().SetBool("upgrade_quickly", true);
  p.SetExp(1);
  EXPECT_TRUE(p.UpgradeLevel());
  // The fallback is true, so false can only come from a stored value: the switch is written back
  // as off, not just ignored.
  EXPECT_FALSE(Store().GetBool("upgrade_quickly", true));
  EXPECT_FALSE(p.UpgradeLevel()) << "the next level costs the real price";
}

// ---- daily bookkeeping ----

TEST_F(SlotPlayerTest, SevenDayIndexWrapsAndBreaksAfterTwoDays) {
  SlotPlayer& p = *SlotPlayer::Create("p1");
  // Six collections on six successive days take the index from 0 to 6; the seventh wraps it to 0
  // while the day still counts as collected. Seven bonuses of 100 make 700.
  for (int i = 0; i < 6; ++i) {
    p.CollectTodayBonus(100);
    core::Clock::Get().Shift(86400);
  }
  EXPECT_EQ(p.GetLoginDay(), 6);
  p.CollectTodayBonus(100);
  EXPECT_EQ(p.GetLoginDay(), 0);
  EXPECT_EQ(p.GetGold(), 700);
  EXPECT_TRUE(p.IsTodayCollected());

  p.CollectTodayBonus(100);  // day 1 again
  // This is the local midnight of the collection day, so the offsets below count from the start of
  // that day. 100000 s later is the next day, with the streak intact; 172800 s later a whole day
  // was missed, and both the index and the stored time read 0.
  const int32_t collected = p.GetLastLoginTime();
  core::Clock::Get().Set(collected + 100000);
  EXPECT_FALSE(p.IsTodayCollected());
  EXPECT_EQ(p.GetLoginDay(), 1) << "100000 s keeps the streak";
  core::Clock::Get().Set(collected + 172800);
  EXPECT_FALSE(p.IsTodayCollected());
  EXPECT_EQ(p.GetLoginDay(), 0);
  EXPECT_EQ(p.GetLastLoginTime(), 0);
}

TEST_F(SlotPlayerTest, FirstCollectionOfTheDaySetsTodaysStartingBalance) {
  SlotPlayer& p = *SlotPlayer::Create("p1");
  p.SetGold(1000);
  p.CollectTodayBonus(500);
  // The starting balance is taken after the bonus is paid: 1000 + 500 = 1500.
  EXPECT_EQ(p.GetTStartCoin(), 1500);
  // The stored time is the day's local midnight, not the moment of collection.
  EXPECT_EQ(p.GetLastLoginTime(), core::Clock::Get().LocalMidnight());
  // The balance grows to 2200 before the second collection, so a starting balance taken again
  // would differ plainly from 1500.
  p.UpdateGold(700);
  p.CollectTodayBonus(1);
  EXPECT_EQ(p.GetTStartCoin(), 1500) << "a second collection the same day leaves it";
}

TEST_F(SlotPlayerTest, ThirtyDayCalendarCountsWholeDaysFromItsStart) {
  SlotPlayer& p = *SlotPlayer::Create("p1");
  p.dailyCollects[3] = true;
  p.dailyBoxCollects[1] = true;
  // Read before the calendar is touched, to show that the flags were set; the next call starts a
  // calendar and clears both sets of flags, so these lines cannot change places.
  EXPECT_EQ(p.GetDailyCollectDayCount(), 1);
  EXPECT_EQ(p.GetDailyBonusLoginDay30(), 0) << "no calendar yet: one starts today";
  EXPECT_EQ(p.GetDailyCollectDayCount(), 0);
  EXPECT_FALSE(p.dailyBoxCollects[1]);
  EXPECT_EQ(Store().GetInt("dailybonus-30days-start"), core::Clock::Get().LocalMidnight());
  // Three days and two hours; the part of a day is not counted, so the index is 3.
  core::Clock::Get().Shift(86400 * 3 + 7200);
  EXPECT_EQ(p.GetDailyBonusLoginDay30(), 3);
}

TEST_F(SlotPlayerTest, LostMoreBelowThirtyPercentOfTodaysStart) {
  SlotPlayer& p = *SlotPlayer::Create("p1");
  p.todayStartCoin = 1000000;
  // 30 percent of 1000000 is 300000, and the balance has to be below that: 300000 is not enough of
  // a loss, 299999 is.
  p.SetGold(300000);
  EXPECT_FALSE(p.IsLostMore());
  p.SetGold(299999);
  // The message is logged at debug level, so the minimum is lowered just for this call and put
  // back afterwards.
  core::Log::SetMinLevel(core::LogLevel::Debug);
  EXPECT_TRUE(p.IsLostMore());
  core::Log::SetMinLevel(core::LogLevel::Info);
  // The number after startCoin is the 30 percent limit, not the starting balance of 1000000.
  EXPECT_TRUE(h.log().ContainsAt(core::LogLevel::Debug, "now gold_299999_startCoin_300000"));
}

TEST_F(SlotPlayerTest, FreeSpinsAreCountedButNeverReported) {
  SlotPlayer& p = *SlotPlayer::Create("p1");
  p.SetFreeSpin(3);
  p.UpdateFreeSpin(2);
  EXPECT_EQ(p.GetFreeSpinCount(), 5);
  EXPECT_FALSE(p.HasFreeSpin());
}

// ---- creation and persistence ----

TEST_F(SlotPlayerTest, CreatedOncePerProcessWithItsProfile) {
  EXPECT_EQ(SlotPlayer::Inst(), nullptr);
  SlotPlayer* p = SlotPlayer::Create("p1");
  EXPECT_EQ(SlotPlayer::Inst(), p);
  EXPECT_EQ(p->GetUUID(), "p1");
  EXPECT_EQ(p->GetPlayerName(), "Player Name");
  EXPECT_EQ(p->GetPlayerIcon(), 1);
  EXPECT_EQ(p->rescureCoinStart, 0) << "the balance at start-up";
  EXPECT_EQ(SlotDB::RootDir(), h.dataDir() + "/Db/p1");
  p->SetPlayerName("Ann");
  p->SetPlayerIcon(4);
  // A second Create ignores the new id, returns the existing player and logs one error. Name and
  // icon stay those set above, as the store lines show.
  EXPECT_EQ(SlotPlayer::Create("p2"), p);
  EXPECT_EQ(h.log().Errors(), 1);
  EXPECT_EQ(Store().GetString(SlotPlayer::kNameKey), "Ann");
  EXPECT_EQ(Store().GetInt(SlotPlayer::kIconKey), 4);
}

TEST_F(SlotPlayerTest, SaveAndReadBackEveryRecordField) {
  SlotPlayer& p = *SlotPlayer::Create("p1");
  // The amount is larger than an unsigned 64-bit number can hold; the bonus of 10 below turns its
  // ending 210 into 220.
  p.UpdateGold(num::BigInt::Parse("98765432109876543210").value());
  p.SetLevel(42);
  p.SetExp(777);
  p.SetBetLevel(9);
  p.CollectTodayBonus(10);
  // Set after the collection, which would otherwise replace it with the balance. The value is
  // negative and beyond 64 bits, to show that sign and size both survive.
  p.todayStartCoin = num::BigInt::Parse("-12345678901234567890123").value();
  p.rescurePellorCount = 3;
  // The first and last of the 30 day flags, so a loop that stops short or starts late would be
  // noticed.
  p.dailyCollects[0] = p.dailyCollects[29] = true;
  p.dailyBoxCollects[3] = true;
  // Two saves for two places: the first writes the player's record, the second the store with the
  // balance, level and experience.
  ASSERT_TRUE(p.Save());
  ASSERT_TRUE(Store().Save());

  Relaunch();
  SlotPlayer& q = *SlotPlayer::Create("p1");
  EXPECT_EQ(q.GetGold().ToString(), "98765432109876543220");
  EXPECT_EQ(q.GetLevel(), 42);
  EXPECT_EQ(q.GetExp(), 777u);
  EXPECT_EQ(q.GetBetLevel(), 9);
  EXPECT_EQ(q.GetLoginDay(), 1);
  EXPECT_EQ(q.GetLastLoginTime(), core::Clock::Get().LocalMidnight());
  EXPECT_EQ(q.GetTStartCoin().ToString(), "-12345678901234567890123");
  EXPECT_EQ(q.rescurePellorCount, 3);
  EXPECT_EQ(q.rescureCoinStart, q.GetGold());
  EXPECT_EQ(q.GetDailyCollectDayCount(), 2);
  EXPECT_TRUE(q.dailyBoxCollects[3]);
  EXPECT_EQ(q.GetPlayerType(), T::UNKNOWN_PLAYER) << "the segment is worked out again at login";
}

// An older game kept the balance in the 64-bit map; the first start of this
// one moves it to the big-integer map and writes a version 4 record at once,
// so a purchase before the first pause survives a crash.
TEST_F(SlotPlayerTest, AnOldRecordsBalanceSurvivesThePauseAfterIt) {
  for (int32_t version : {2, 3}) {
    SCOPED_TRACE(version);
    Relaunch();
    // Removes what the previous version's round left behind; its newer record and big-integer
    // balance would hide the old ones written here.
    std::filesystem::remove_all(h.dataDir() + "/Db");
    SlotDB::InitWithUUID("p1");
    Store().SetLong(SlotPlayer::kGoldKey, 4000000);
    ASSERT_TRUE(Store().Save());
    ASSERT_TRUE(SlotDB::SaveDB("gamepl", version, [&](core::ByteWriter& w, int32_t, int32_t salt) {
      for (int32_t v : {4, 0, 0})
        SlotDB::WriteInt(w, SlotDB::AddSalt(v, salt));
      SlotDB::WriteInt(w, 0);
      SlotDB::WriteInt(w, SlotDB::AddSalt(0, salt));
      SlotDB::WriteInt(w, SlotDB::AddSalt(0, salt));
      if (version == 3) {
        SlotDB::WriteUlong(w, SlotDB::AddSalt(uint64_t{3000000}, salt));
        SlotDB::WriteInt(w, SlotDB::AddSalt(0, salt));
      }
    }));
    Relaunch();
    EXPECT_EQ(SlotPlayer::Create("p1")->GetGold(), 4000000);
    // A purchase saves the store; the game dies before its first pause.
    SlotPlayer::Inst()->UpdateGold(num::BigInt(500000));
    // Only the store is saved, so the next start depends on the record written during the first
    // one. With the old record still in place, the 64-bit 4000000 would be read again and the
    // purchase lost.
    ASSERT_TRUE(Store().Save());
    Relaunch();
    EXPECT_EQ(SlotPlayer::Create("p1")->GetGold(), 4500000);
    // The game's pause.
    ASSERT_TRUE(SlotPlayer::Inst()->Save());
    ASSERT_TRUE(SlotDB::SaveAll());
    Relaunch();
    SlotPlayer& p = *SlotPlayer::Create("p1");
    EXPECT_EQ(p.GetGold(), 4500000);
    EXPECT_EQ(p.GetBetLevel(), 4);
  }
}

// The layout of a version 4 "gamepl" with every field set, and where each ends.
struct RecordField {
  const char* name;
  size_t end;  // byte offset just past the field
};

TEST_F(SlotPlayerTest, ARecordCutAtEveryByteKeepsTheFieldsReadWhole) {
  SlotPlayer& p = *SlotPlayer::Create("p1");
  // Written and saved at once, so every start below finds this balance in the store whatever
  // happens to the record.
  Store().SetBigInteger(SlotPlayer::kGoldKey, 123456789);
  ASSERT_TRUE(Store().Save());
  p.SetBetLevel(7);
  p.CollectTodayBonus(0);
  p.CollectTodayBonus(0);  // day 2
  p.dailyCollects[3] = true;
  p.dailyBoxCollects[1] = true;
  p.todayStartCoin = num::BigInt(-987654321);
  p.rescurePellorCount = 9;
  ASSERT_TRUE(p.Save());
  const int64_t midnight = p.GetLastLoginTime();
  const core::Bytes whole = core::Files::ReadAll(h.dataDir() + "/Db/p1/gamepl").value();
  // The starting balance + salt takes as many bytes as the salt makes it need.
  const size_t startCoin = 8 + 4 + 8 + 4 + 4 + (4 + 30) + (4 + 4);
  // The starting balance is a 4-byte length followed by that many bytes. One byte of the length is
  // enough to read as the number is short: a length of 5 would end the field at 70 + 4 + 5 = 79.
  const size_t coinEnd = startCoin + 4 + whole.at(startCoin);
  const RecordField fields[] = {{"bet level", 12},
                                {"last collection", 20},
                                {"seven-day index", 24},
                                {"segment", 28},
                                {"day flags", 62},
                                {"box flags", 70},
                                {"starting balance", coinEnd},
                                {"rescue counter", coinEnd + 4}};
  // Guards the table itself: if the layout changes, the test stops here instead of failing at
  // every cut.
  ASSERT_EQ(whole.size(), fields[7].end);

  // Starts right after the 8-byte header and stops one byte short of the full record, so some
  // field is missing in every round.
  for (size_t cut = 8; cut < whole.size(); ++cut) {
    SCOPED_TRACE("cut at " + std::to_string(cut));
    Relaunch();
    const std::string dir = h.dataDir() + "/Db/p1";
    // Clears files left beside the record by earlier rounds, such as the cut file kept aside, so
    // that a round depends on its own cut alone.
    for (const auto& name : core::Files::List(dir))
      if (name.rfind("gamepl.", 0) == 0) std::filesystem::remove(dir + "/" + name);
    ASSERT_TRUE(core::AtomicWrite(dir + "/gamepl", core::ByteView(whole.data(), cut)));
    h.log().Clear();
    SlotPlayer& q = *SlotPlayer::Create("p1");
    // A field counts when the cut is at or past its end: a cut at 23 keeps the last collection,
    // which ends at 20, but loses the index, which ends at 24.
    auto whole_ = [&](int i) { return cut >= fields[i].end; };
    EXPECT_EQ(q.GetBetLevel(), whole_(0) ? 7 : 0);
    EXPECT_EQ(q.GetLastLoginTime(), whole_(1) ? midnight : 0);
    EXPECT_EQ(q.GetLoginDay(), whole_(2) ? 2 : 0);
    // The flags are taken as a whole or not at all. A cut at 40 still holds the count and the
    // first eight flags, flag 3 among them, yet nothing is marked.
    EXPECT_EQ(q.dailyCollects[3], whole_(4));
    EXPECT_EQ(q.GetDailyCollectDayCount(), whole_(4) ? 1 : 0);
    EXPECT_EQ(q.dailyBoxCollects[1], whole_(5));
    EXPECT_EQ(q.GetTStartCoin(), whole_(6) ? num::BigInt(-987654321) : num::BigInt(123456789))
        << "a starting balance not read becomes the balance";
    EXPECT_EQ(q.rescurePellorCount, 0) << "the last field is never whole in a cut record";
    EXPECT_EQ(q.GetGold(), 123456789) << "the balance lives in the store";
    // One error, at the offset where reading broke, and the cut file kept aside.
    EXPECT_EQ(h.log().Errors(), 1);
    // The reader may report any position from the end of the last whole field up to the cut. For a
    // cut at 30 that means 28, 29 or 30.
    size_t lastWhole = 8;
    for (const auto& f : fields)
      if (cut >= f.end) lastWhole = f.end;
    bool offsetLogged = false;
    for (size_t at = lastWhole; at <= cut; ++at)
      offsetLogged |= h.log().Contains("at byte " + std::to_string(at) + " of " + std::to_string(cut) + ")");
    EXPECT_TRUE(offsetLogged);
    EXPECT_FALSE(core::Files::Exists(dir + "/gamepl"));
    // The next pause writes a whole record again.
    EXPECT_TRUE(q.Save());
  }
}

// Without a "gamepl" (a first run that ended before its first pause) the
// balance bought since is still in the saved "default" store.
TEST_F(SlotPlayerTest, BalanceLevelAndExpAreReadWithoutAPlayerRecord) {
  SlotPlayer& p = *SlotPlayer::Create("p1");
  p.UpdateGold(25000000);
  p.SetLevel(3);
  p.SetExp(1234);
  // The player's own Save is left out on purpose of this setup, so the relaunch finds a store but
  // no "gamepl".
  ASSERT_TRUE(Store().Save());

  Relaunch();
  ASSERT_FALSE(core::Files::Exists(h.dataDir() + "/Db/p1/gamepl"));
  SlotPlayer& q = *SlotPlayer::Create("p1");
  EXPECT_EQ(q.GetGold(), 25000000);
  EXPECT_EQ(q.GetLevel(), 3);
  EXPECT_EQ(q.GetExp(), 1234u);
  // With no record to supply a starting balance, the loaded balance takes its place.
  EXPECT_EQ(q.GetTStartCoin(), 25000000);
}

TEST_F(SlotPlayerTest, ReadsPlayerRecordVersionsTwoToFour) {
  struct Case {
    int32_t version;
    bool startCoinInRecord;
    bool goldAsUlong;
  };
  // Version 2 ends after the box flags, version 3 adds a 64-bit starting balance and the rescue
  // counter, and version 4 holds that balance as a big integer.
  for (const Case& c : {Case{2, false, true}, Case{3, true, true}, Case{4, true, false}}) {
    SCOPED_TRACE(c.version);
    Relaunch();
    SlotDB::InitWithUUID("p1");
    // The old balance lives in the 64-bit map; the current one in the big-integer map.
    Store().SetLong(SlotPlayer::kGoldKey, 4000000);
    // The same key has a different value in each map, so the balance read back tells which map was
    // used.
    Store().SetBigInteger(SlotPlayer::kGoldKey, 9000000);
    Store().SetInt(SlotPlayer::kLevelKey, 12);
    Store().SetLong(SlotPlayer::kExpKey, 55);
    ASSERT_TRUE(SlotDB::SaveDB("gamepl", c.version, [&](core::ByteWriter& w, int32_t, int32_t salt) {
      SlotDB::WriteInt(w, SlotDB::AddSalt(int32_t{4}, salt));
      SlotDB::WriteLong(w, SlotDB::AddSalt(int64_t{1767139200}, salt));
      SlotDB::WriteInt(w, SlotDB::AddSalt(int32_t{5}, salt));
      // Written without salt, unlike its neighbours, and expected to be ignored: the segment is
      // unknown after loading.
      SlotDB::WriteInt(w, 7);  // a stale segment
      SlotDB::WriteInt(w, SlotDB::AddSalt(int32_t{2}, salt));
      SlotDB::WriteBool(w, false);
      SlotDB::WriteBool(w, true);
      SlotDB::WriteInt(w, SlotDB::AddSalt(int32_t{1}, salt));
      SlotDB::WriteBool(w, true);
      if (c.version == 3) SlotDB::WriteUlong(w, SlotDB::AddSalt(uint64_t{3000000}, salt));
      if (c.version == 4) SlotDB::WriteBigInt(w, num::BigInt(3000000) + salt);
      if (c.version >= 3) SlotDB::WriteInt(w, SlotDB::AddSalt(int32_t{2}, salt));
    }));

    SlotPlayer& p = *SlotPlayer::Create("p1");
    EXPECT_EQ(p.GetBetLevel(), 4);
    EXPECT_EQ(p.GetLastLoginTime(), 1767139200);
    EXPECT_EQ(p.GetLoginDay(), 5);
    EXPECT_EQ(p.GetPlayerType(), T::UNKNOWN_PLAYER);
    EXPECT_FALSE(p.dailyCollects[0]);
    EXPECT_EQ(p.GetDailyCollectDayCount(), 1);
    EXPECT_TRUE(p.dailyCollects[1]);
    EXPECT_TRUE(p.dailyBoxCollects[0]);
    // Versions 2 and 3 take the balance from the 64-bit map, version 4 from the big-integer map.
    EXPECT_EQ(p.GetGold(), c.goldAsUlong ? 4000000 : 9000000);
    EXPECT_EQ(p.GetLevel(), 12);
    EXPECT_EQ(p.GetExp(), 55u);
    // Version 2 has no such field and falls back to the balance, 4000000; the others give the
    // 3000000 in their record.
    EXPECT_EQ(p.GetTStartCoin(), c.startCoinInRecord ? 3000000 : (c.goldAsUlong ? 4000000 : 9000000));
    EXPECT_EQ(p.rescurePellorCount, c.version >= 3 ? 2 : 0);
    EXPECT_EQ(h.log().Errors(), 0);
  }
}

TEST_F(SlotPlayerTest, DamagedPlayerRecordsAreReadSafely) {
  struct Case {
    const char* what;
    int32_t version;
    int32_t dayFlagCount;
  };
  // The unknown version has an otherwise valid flag count, so it shows that the number alone stops
  // the reading. The other rows claim 1000000000 and -3 flags with a single flag byte behind them.
  const Case cases[] = {
      {"unknown version", 5, 1},
      {"a flag count the file cannot hold", 4, 1000000000},
      {"a negative flag count", 4, -3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Relaunch();
    SlotDB::InitWithUUID("p1");
    Store().SetBigInteger(SlotPlayer::kGoldKey, 777);
    ASSERT_TRUE(SlotDB::SaveDB("gamepl", c.version, [&](core::ByteWriter& w, int32_t, int32_t salt) {
      SlotDB::WriteInt(w, SlotDB::AddSalt(int32_t{4}, salt));
      SlotDB::WriteLong(w, SlotDB::AddSalt(int64_t{0}, salt));
      SlotDB::WriteInt(w, SlotDB::AddSalt(int32_t{1}, salt));
      SlotDB::WriteInt(w, 0);
      SlotDB::WriteInt(w, SlotDB::AddSalt(c.dayFlagCount, salt));
      SlotDB::WriteBool(w, true);
    }));
    h.log().Clear();
    SlotPlayer& p = *SlotPlayer::Create("p1");
    EXPECT_EQ(p.GetGold(), 777) << "the balance comes from the store either way";
    // The record does hold one set flag, so a count of 0 shows that nothing was taken from it.
    EXPECT_EQ(p.GetDailyCollectDayCount(), 0);
    EXPECT_GE(h.log().Errors(), 1);
  }
}

// ---- segment names and the balance's digits ----

TEST_F(SlotPlayerTest, SegmentNamesReadBackAndUnknownNamesFailSoftly) {
  const char* names[] = {"unknown_user", "new_user",  "normal_user", "game_user", "retention_user",
                         "pay1_user",    "pay2_user", "pay3_user",   "pay4_user", "lost_user"};
  // The segment numbers run from -1 to 8, so the list is read at v + 1: 8 finds "lost_user" at
  // index 9.
  for (int v = -1; v <= 8; ++v) {
    const auto type = static_cast<T>(v);
    EXPECT_EQ(SlotTools::PlayerType2String(type), names[v + 1]);
    // The unknown segment has a name for output, but that name is not accepted back, as the list
    // of bad names below confirms.
    if (v >= 0) {
      EXPECT_EQ(SlotTools::ToPlayerType(names[v + 1]), type);
    }
  }
  EXPECT_THROW(SlotTools::PlayerType2String(static_cast<T>(9)), std::out_of_range);
  // Case matters, so "Lost_User" is refused. A bad name gives an empty result and one logged
  // error, whereas a bad number throws.
  for (const char* bad : {"unknown_user", "Lost_User", "", "pay5_user"}) {
    SCOPED_TRACE(bad);
    h.log().Clear();
    EXPECT_EQ(SlotTools::ToPlayerType(bad), std::nullopt);
    EXPECT_EQ(h.log().Errors(), 1);
  }
}

TEST_F(SlotPlayerTest, LevelTextAndBalanceDigits) {
  EXPECT_EQ(SlotTools::GetDigitCount(), 1) << "no player yet";
  EXPECT_EQ(SlotTools::GetPlayerLevel(), "1");
  SlotPlayer& p = *SlotPlayer::Create("p1");
  p.SetLevel(41);
  // Levels count from 0 inside and from 1 on screen, so 41 is shown as 42.
  EXPECT_EQ(SlotTools::GetPlayerLevel(), "42");
  struct Case {
    int64_t gold;
    int digits;
  };
  // 0 counts as one digit, and -70 does too, because SetGold stores it as 0.
  for (const Case& c : {Case{0, 1}, Case{-70, 1}, Case{9, 1}, Case{123456, 6}}) {
    p.SetGold(c.gold);
    EXPECT_EQ(SlotTools::GetDigitCount(), c.digits) << c.gold;
  }
}

}  // namespace
