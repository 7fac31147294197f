/*
 * Exercises the local notifications a player gets after leaving the game and the gift for coming
 * back. A pass picks four texts by a running id and schedules them under fixed tags, storing the
 * id and the quit time in the "default" store. The return compares the clock with that stored
 * time, marks a fixed or a random gift by the same id, and then cancels the notifications and
 * zeroes the time. The check must run before the zeroing, because a stored time of 0 means that
 * nothing was scheduled. The fixture tests share one manager, store and simulated SDK, while the
 * config test boots its own harness over a temporary resources directory.
 */
#include "SlotCore/Loading/SlotNotification.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <fstream>

#include <string>
#include <vector>

#include "SlotCore/SDK/OrvelSdk.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "platform/core/Clock.h"
#include "platform/core/Files.h"
#include "platform/core/Lazy.h"
#include "platform/testing/Harness.h"
#include "platform/testing/TempDir.h"
#include "sdk_bridge/SimulatedSdk.h"
#include "tests/SlotCore/SlotCore/RewardTestWorld.h"

namespace {

// The order matters: index r here is also the column in the tables of texts, delays and intervals
// of the pass test.
constexpr const char* kTags[] = {"quit-min-5", "quit-min-10", "quit-min-30", "quit-day-1"};
constexpr const char* kGift = "Popup_FreeCoin_notification";

// The shipped texts, a logged-in player with a coin counter, the switch on.
class Notifications : public ::testing::Test {
 protected:
  // The switch must be set before Init, which reads it into open; a later change of the remote
  // value counts from the next Init.
  Notifications() {
    w.sdk().SetRemoteBool("local_notification", true);
    n().Init();
  }
  // The instance is looked up anew at each call, so the helper still works after the cold start
  // test has reset the manager; a reference kept from before the reset would not.
  SlotNotification& n() { return SlotNotification::Inst(); }
  SlotDB& store() { return SlotDB::Inst("default"); }
  // Keyed by tag, so a new pass replaces the four entries of the last one instead of adding to
  // them.
  const std::map<std::string, sdk::Notification>& scheduled() { return w.sdk().notifications(); }
  int32_t now() { return static_cast<int32_t>(core::Clock::Get().NowUnix()); }

  // The player starts with 1000 coins, which is why a gift of 10M leaves 10001000.
  rewardtest::RewardWorld w{1000};
};

// A placeholder is zzzu with four hex digits or sssU with eight. "zzzu2757" becomes one character,
// while "zzzu275" is a digit short and must come back unchanged, without a read past the end of
// the string.
TEST_F(Notifications, HandleReplacesOnlyKnownWholePlaceholders) {
  struct Case {
    std::string in, out;
  };
  const std::vector<Case> cases = {
      {"Spin again!", "Spin again!"},
      {"go zzzu2757", "go \u2757"},
      {"sssU0001F4B0 and sssU0001F4B0", "\U0001F4B0 and \U0001F4B0"},
      {"zzzu270Czzzu2728sssU0001F3AE", "\u270C\u2728\U0001F3AE"},
      // Not in the table: stays.
      {"zzzu2764 sssU0001F600", "zzzu2764 sssU0001F600"},
      // Too near the end to hold a whole placeholder.
      {"end zzzu275", "end zzzu275"},
      {"sssU0001F4B", "sssU0001F4B"},
      {"zzzu", "zzzu"},
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(n().Handle(c.in), c.out) << c.in;
}

TEST_F(Notifications, ShippedTextsHaveEveryLanguageAndPicture) {
  EXPECT_TRUE(n().open);
  EXPECT_TRUE(w.h.log().Contains("notifi switch True"));
  for (int lang = 0; lang < SlotNotification::kLanguages; ++lang) {
    // The passes index up to text 12 (the morning row starts at 10 and adds at most 2), so a
    // language with fewer than 13 texts would end a pass early. Titles and bodies share the index
    // and need equal lengths.
    ASSERT_GE(n().titles[lang].size(), 13u) << lang;
    ASSERT_EQ(n().titles[lang].size(), n().contents[lang].size()) << lang;
    for (const auto* list : {&n().titles[lang], &n().contents[lang]})
      for (const std::string& t : *list) {
        EXPECT_FALSE(t.empty()) << lang;
        EXPECT_EQ(t.find("zzzu"), std::string::npos) << t;
        EXPECT_EQ(t.find("sssU"), std::string::npos) << t;
      }
  }
  // Pictures are not kept per language: one list of 13 runs parallel to the texts, and an empty
  // name means no picture.
  EXPECT_EQ(n().pics.size(), 13u);
  // Gathered as title1, then title2 ..: the first morning text opens array 4.
  EXPECT_EQ(n().titles[0][10], "Good morning \U0001F60B");
  EXPECT_EQ(n().contents[0][0], "Come back now and collect a free gift \u2728");
  // The id starts at -1 and is raised before use, so the first pass runs with id 0.
  EXPECT_EQ(n().id, -1);
}

// A system language without texts of its own falls back to index 0, and so does plain "Chinese",
// which names neither script.
TEST_F(Notifications, LanguageFromTheSystemLanguage) {
  const std::vector<std::pair<std::string, int>> cases = {
      {"English", 0}, {"Spanish", 1}, {"Portuguese", 2}, {"ChineseSimplified", 3}, {"ChineseTraditional", 4},
      {"German", 0},  {"Chinese", 0},
  };
  for (const auto& [language, index] : cases) {
    w.h.world().app().SetSystemLanguage(language);
    n().Init();
    EXPECT_EQ(n().languageId, index) << language;
  }
  // A pass speaks the player's language.
  n().RegisterQuitNotifi();
  EXPECT_EQ(scheduled().at("quit-min-5").title, n().titles[0][0]);
  w.h.world().app().SetSystemLanguage("Spanish");
  n().Init();
  n().RegisterQuitNotifi();
  // The second pass has id 1, so its five-minute row takes text 1, now from the Spanish list. The
  // id goes on counting across the repeated Init.
  EXPECT_EQ(scheduled().at("quit-min-5").title, n().titles[1][1]);
}

TEST_F(Notifications, PassesChooseTextsByIdAndSchedulePerRow) {
  struct Pass {
    int texts[4];
  };
  // id 0 (the first pass after install) .. 4.
  const Pass passes[] = {{{0, 4, 7, 10}}, {{1, 5, 8, 11}}, {{2, 6, 9, 12}}, {{3, 4, 7, 10}}, {{0, 5, 8, 11}}};
  const int64_t delays[] = {300, 600, 1800};
  const int64_t intervals[] = {900, 900, 0, 0};
  for (int id = 0; id < 5; ++id) {
    n().EnterBack();
    EXPECT_EQ(n().id, id);
    EXPECT_EQ(store().GetInt(SlotNotification::kIdKey, -1), id);
    EXPECT_EQ(store().GetInt(SlotNotification::kQuitTimeKey, 0), now());
    ASSERT_EQ(scheduled().size(), 4u);
    for (int r = 0; r < 4; ++r) {
      const sdk::Notification& got = scheduled().at(kTags[r]);
      const int t = passes[id].texts[r];
      SCOPED_TRACE(fmt::format("id {} row {}", id, kTags[r]));
      EXPECT_EQ(got.title, n().titles[0][t]);
      EXPECT_EQ(got.subtitle, n().contents[0][t]);
      EXPECT_EQ(got.bigText, "");
      EXPECT_EQ(got.smallIcon, "s_icon.png");
      const std::string& pic = n().pics[t];
      EXPECT_EQ(got.largeIcon, pic.empty() ? "" : "test_icon" + pic + ".png");
      EXPECT_EQ(got.bigPicture, pic.empty() ? "" : "test_picture" + pic + ".jpg");
      // The morning row's delay depends on the time of day, so it is left to the next test.
      if (r < 3) {
        EXPECT_EQ(got.pushTime, delays[r]);
      }
      EXPECT_EQ(got.interval, intervals[r]);
      EXPECT_TRUE(got.autoCancel);
      EXPECT_FALSE(got.repeat);
    }
  }
  // Five passes of four notifications each.
  EXPECT_EQ(w.sdk().calls().Count("pushNotificationTask"), 20);
}

TEST_F(Notifications, NextMorningIsEightOClockTomorrowLocalTime) {
  struct Case {
    int32_t utcOffset;
    int64_t localSecondsOfDay;
    int64_t delay;
  };
  // The target is the next calendar day's 8:00, even when today's is still ahead: from 7:00 the
  // wait is 25 hours, from 23:00 it is 9, and at exactly 8:00 a full 24.
  const Case cases[] = {
      {0, 23 * 3600, 9 * 3600},         {0, 7 * 3600, 25 * 3600}, {8 * 3600, 23 * 3600, 9 * 3600},
      {-5 * 3600, 7 * 3600, 25 * 3600}, {0, 8 * 3600, 24 * 3600},
  };
  constexpr int64_t kDay = 1784505600;  // 2026-07-20 00:00 UTC
  for (const Case& c : cases) {
    core::Clock::Get().SetUtcOffset(c.utcOffset);
    // The offset is subtracted so that the local clock shows the wanted time: 7:00 at UTC-5 is set
    // as 12:00 UTC.
    core::Clock::Get().Set(kDay + c.localSecondsOfDay - c.utcOffset);
    n().RegisterQuitNotifi();
    EXPECT_EQ(scheduled().at("quit-day-1").pushTime, c.delay) << c.utcOffset << " " << c.localSecondsOfDay;
  }
}

TEST_F(Notifications, GiftOnlyInsideTheWindowForRemainderTwoOrThree) {
  struct Case {
    int distance;
    bool inside;
  };
  // Both ends of the window are exclusive: 300 and 420 seconds give nothing, 301 and 419 do. A
  // negative distance, from a clock set back, gives nothing either.
  const Case distances[] = {{300, false}, {301, true}, {419, true}, {420, false}, {0, false}, {-5, false}};
  for (const Case& c : distances) {
    for (int id = 0; id < 8; ++id) {
      // Both flags are cleared by hand because CheckEnter can set a flag but does not take back
      // one already set. Ids 0 to 7 run twice through the remainders of 4.
      n().getPrize1 = n().getPrize2 = false;
      n().id = id;
      store().SetInt(SlotNotification::kQuitTimeKey, now() - c.distance);
      n().CheckEnter();
      SCOPED_TRACE(fmt::format("distance {} id {}", c.distance, id));
      EXPECT_EQ(n().getPrize1, c.inside && id % 4 == 2);
      EXPECT_EQ(n().getPrize2, c.inside && id % 4 == 3);
    }
  }
  // Nothing is scheduled: no time, no gift.
  n().id = 2;
  n().getPrize1 = false;
  store().SetInt(SlotNotification::kQuitTimeKey, 0);
  n().CheckEnter();
  EXPECT_FALSE(n().getPrize1);
}

TEST_F(Notifications, BothPendingTheFixedGiftComesFirstThenTheRandomOne) {
  n().getPrize1 = n().getPrize2 = true;
  n().CheckPrize(false);
  w.h.Step(30);
  ASSERT_TRUE(w.Shown(kGift));
  // The flag falls when its window opens, and the other gift stays pending for the next
  // CheckPrize.
  EXPECT_FALSE(n().getPrize1);
  EXPECT_TRUE(n().getPrize2);
  EXPECT_EQ(w.Text(std::string("window:") + kGift + "/n4/n6"), "10M");
  ASSERT_TRUE(w.h.Tap(std::string("window:") + kGift + "/bt_collect"));
  EXPECT_EQ(w.Gold(), num::BigInt(10001000));
  // A second tap pays nothing more.
  w.h.Tap(std::string("window:") + kGift + "/bt_collect");
  w.h.Advance(5);
  EXPECT_FALSE(w.Shown(kGift));
  EXPECT_EQ(w.Gold(), num::BigInt(10001000));

  n().CheckPrize(false);
  w.h.Step(30);
  ASSERT_TRUE(w.Shown(kGift));
  EXPECT_FALSE(n().getPrize2);
  ASSERT_TRUE(w.h.Tap(std::string("window:") + kGift + "/bt_collect"));
  const num::BigInt random = w.Gold() - num::BigInt(10001000);
  // The random gift is checked by its range alone, 20M to 46M with both ends allowed.
  EXPECT_GE(random, num::BigInt(20000000));
  EXPECT_LE(random, num::BigInt(46000000));
  w.h.Advance(5);
  EXPECT_FALSE(w.Shown(kGift));

  // None pending: nothing opens.
  n().CheckPrize(false);
  w.h.Step(30);
  EXPECT_FALSE(w.Shown(kGift));
}

TEST_F(Notifications, ReturnChecksGivesTheGiftLaterAndCancels) {
  n().id = 1;  // the next pass is id 2: the fixed gift
  n().EnterBack();
  ASSERT_EQ(scheduled().size(), 4u);
  // 360 seconds lie inside the window of 301 to 419, so the return with id 2 earns the fixed gift.
  core::Clock::Get().Shift(360);
  n().ExitBack();
  EXPECT_TRUE(scheduled().empty());
  EXPECT_EQ(store().GetInt(SlotNotification::kQuitTimeKey, -1), 0);
  EXPECT_TRUE(w.h.log().Contains("noti time dis is360"));
  // The gift waits 0.2 s.
  w.h.Advance(0.1);
  EXPECT_FALSE(w.Shown(kGift));
  w.h.Advance(0.3);
  EXPECT_TRUE(w.Shown(kGift));
}

TEST_F(Notifications, ColdStartInsideTheWindowKeepsTheGiftForTheLobby) {
  n().id = 2;
  n().EnterBack();  // id 3: the random gift
  core::Clock::Get().Shift(400);
  // A new process: a fresh manager over the kept keys, in the boot's order.
  core::Lazy<SlotNotification>::Reset();
  n().Init();
  // The fresh manager has read the id back from the store; starting again at -1 would lose which
  // gift belongs to this absence.
  EXPECT_EQ(n().id, 3);
  n().CheckEnter();
  n().ResetQuitNotifi();
  EXPECT_TRUE(n().getPrize2);
  EXPECT_TRUE(scheduled().empty());
  EXPECT_EQ(store().GetInt(SlotNotification::kQuitTimeKey, -1), 0);
  // The lobby, once loaded.
  n().CheckEnter();
  n().CheckPrize(false);
  w.h.Step(30);
  EXPECT_TRUE(w.Shown(kGift));
}

TEST_F(Notifications, SwitchOffSchedulesAndCancelsNothing) {
  w.sdk().SetRemoteBool("local_notification", false);
  n().Init();
  EXPECT_FALSE(n().open);
  store().SetInt(SlotNotification::kQuitTimeKey, 1234);
  n().EnterBack();
  n().ExitBack();
  n().ResetQuitNotifi();
  EXPECT_EQ(w.sdk().calls().Count("pushNotificationTask"), 0);
  EXPECT_EQ(w.sdk().calls().Count("cancelNotification"), 0);
  // The unusual default of -7 comes back just when the key was never written, which tells "not
  // stored" apart from a stored -1.
  EXPECT_EQ(store().GetInt(SlotNotification::kIdKey, -7), -7);
  EXPECT_EQ(store().GetInt(SlotNotification::kQuitTimeKey, 0), 1234);
  EXPECT_EQ(n().id, -1);
}

TEST(NotificationConfig, BadConfigIsLoggedAndTheSchedulingStopsWhereTextsEnd) {
  struct Case {
    const char* name;
    std::optional<std::string> text;
    const char* logged;
    size_t scheduled;  // rows scheduled before a text is missing
  };
  // One language with two texts and pictures: the five-minute row only for
  // ids 0 and 1, then the ten-minute text 4 is missing.
  const std::string shortConfig =
      R"([{"title1":[{"l":"a zzzu2757"},{"l":"b"}],"content1":[{"l":"A"},{"l":"B"}]},{},{},{},{},)"
      R"({"config":[{"pic":"1"},{"pic":""}]}])";
  const Case cases[] = {
      {"missing", std::nullopt, "is missing", 0},
      {"not json", std::string("[{\"title1\": "), "is not a JSON array", 0},
      {"an object", std::string("{\"title1\": []}"), "is not a JSON array", 0},
      {"short", shortConfig, "language 0 has 2 titles and 2 bodies", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testkit::TempDir dir;
    core::Files::MakeDirs(dir.path() + "/Configs");
    if (c.text) std::ofstream(dir.path() + "/Configs/notification.json") << *c.text;
    testkit::HarnessOptions o;
    o.resourcesDir = dir.path();
    testkit::Harness h(o);
    OrvelSdk::Instance().Init();
    h.sdk()->SetRemoteBool("local_notification", true);
    SlotNotification& n = SlotNotification::Inst();
    n.Init();
    EXPECT_TRUE(h.log().Contains(c.logged));
    n.EnterBack();
    // A pass stops at the first row whose text is missing: with the short config the five-minute
    // row finds text 0, and the ten-minute row asks for text 4 of 2.
    EXPECT_EQ(h.sdk()->notifications().size(), c.scheduled);
    EXPECT_TRUE(h.log().Contains("notifi register failed: no "));
    // The quit time is stored all the same, so the return check still runs.
    EXPECT_EQ(SlotDB::Inst("default").GetInt(SlotNotification::kQuitTimeKey, 0),
              core::Clock::Get().NowUnix());
    if (c.scheduled) {
      EXPECT_EQ(h.sdk()->notifications().at("quit-min-5").title, "a \u2757");
    }
  }
}

}  // namespace
