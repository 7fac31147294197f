/*
 * Tests a registry of named flags, each with a time window, a rule on its count and an optional
 * cool-down, saved to a file per player. A test builds the harness and logs in, then moves the
 * clock by hand and checks what the registry answers. Day tests run in several time zones, because
 * windows follow local midnight. The later tests cover the saved record: round trip, damaged and
 * other-version files, and use before login.
 */
#include "SlotCore/SlotCore/SlotOnce.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "SlotCore/SDK/OrvelSdk.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "platform/core/Clock.h"
#include "platform/core/Files.h"
#include "platform/core/Lazy.h"
#include "platform/core/Paths.h"
#include "platform/testing/Harness.h"
#include "sdk_bridge/SimulatedSdk.h"

namespace {

constexpr int64_t kEpoch = 1767225600;  // 2026-01-01 00:00:00 UTC
constexpr int64_t kDay = 86400;

using testkit::At;

// The zones the day tests run in: the flags must turn at local midnight.
constexpr int32_t kOffsets[] = {0, 28800, -18000};

// The harness comes first because the login relies on the clock and data directory it sets up. The
// caller must hold the returned pointer for the whole test.
std::unique_ptr<testkit::Harness> HarnessAt(int32_t offset) {
  auto h = std::make_unique<testkit::Harness>(At(kEpoch, offset));
  SlotDB::InitWithUUID("player");
  return h;
}

// Local midnight that starts the local day holding the epoch.
int64_t Midnight() {
  // The epoch is midnight in UTC. At +28800 it is 08:00 local, so this gives kEpoch - 28800; at
  // -18000 it is 19:00 on the day before, so it gives kEpoch - 68400.
  return core::Clock::Get().LocalMidnight(kEpoch);
}

void SetNow(int64_t t) {
  core::Clock::Get().Set(t);
}

// A new process: the registry is dropped and reads "tevrin" again.
SlotOnce& Relaunch() {
  // References to the earlier registry must not be used after this, so callers copy what they want
  // to compare.
  core::Lazy<SlotOnce>::Reset();
  return SlotOnce::Inst();
}

TEST(SlotOnce, AmountMatchesByItsCode) {
  struct Case {
    Amount amount;
    int32_t below, at, above;  // matches for t-1, t, t+1
  };
  // Each row lists the answers for 2, 3 and 4 against a threshold of 3. The last row shows that an
  // unknown code matches nothing.
  const Case cases[] = {
      {Amount::L(3), 1, 0, 0}, {Amount::LE(3), 1, 1, 0}, {Amount::E(3), 0, 1, 0},
      {Amount::G(3), 0, 0, 1}, {Amount::GE(3), 0, 1, 1}, {Amount(3, 'x'), 0, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.amount.Match(2), c.below == 1) << static_cast<char>(c.amount._type);
    EXPECT_EQ(c.amount.Match(3), c.at == 1) << static_cast<char>(c.amount._type);
    EXPECT_EQ(c.amount.Match(4), c.above == 1) << static_cast<char>(c.amount._type);
  }
  // The codes are written into the saved record, so changing one would make existing files mean
  // something else.
  EXPECT_EQ(Amount::LE(1)._type, 126);
  EXPECT_EQ(Amount::GE(1)._type, 33);
}

TEST(SlotOnce, TriggerTodayEventCountNeedsThatManyCallsEachLocalDay) {
  for (int32_t offset : kOffsets) {
    auto h = HarnessAt(offset);
    auto& once = SlotOnce::Inst();
    const int64_t midnight = Midnight();
    struct Call {
      int64_t at;  // seconds after the first local midnight
      bool answer;
      int32_t count;
    };
    // On the first day the creating call leaves the count at 0, so the fourth call is the first to
    // answer true. On the next day the flag already exists, so its first call restarts the count
    // at 1 and the third answers true. The times start at kDay + 1 because the window still
    // includes kDay itself.
    const Call calls[] = {
        // First day: the call that creates the flag is not counted.
        {100, false, 0},
        {200, false, 1},
        {300, false, 2},
        {kDay - 1, true, 3},
        {kDay - 1, true, 3},  // done: answers true without counting
        // The next local day: the third call answers true.
        {kDay + 1, false, 1},
        {kDay + 2, false, 2},
        {kDay + 3, true, 3},
        {kDay + 4, true, 3},
    };
    for (const auto& c : calls) {
      SetNow(midnight + c.at);
      EXPECT_EQ(once.TriggerTodayEvent("today-login-count", 3), c.answer)
          << "offset " << offset << " at " << c.at;
      // Read after the trigger, so the expected count includes the call just made.
      EXPECT_EQ(once.GetCount("today-login-count"), c.count) << "offset " << offset << " at " << c.at;
    }
  }
}

TEST(SlotOnce, TriggerTodayEventAmountCountsTheFirstCallOfADay) {
  auto h = HarnessAt(28800);
  auto& once = SlotOnce::Inst();
  const int64_t midnight = Midnight();
  struct Call {
    int64_t at;
    bool answer;
  };
  // Unlike the plain-number overload, this one counts the creating call: the count is 1, which
  // meets LE(1), and the second call makes it 2, which does not. The next local day starts again
  // at 1.
  const Call calls[] = {{10, true}, {20, false}, {kDay - 1, false}, {kDay + 1, true}, {kDay + 2, false}};
  for (const auto& c : calls) {
    SetNow(midnight + c.at);
    EXPECT_EQ(once.TriggerTodayEvent("show-ticket", Amount::LE(1)), c.answer) << c.at;
  }
}

TEST(SlotOnce, IsTodayIsFalseOnTheFirstCallOfEachDay) {
  for (int32_t offset : kOffsets) {
    auto h = HarnessAt(offset);
    auto& once = SlotOnce::Inst();
    const int64_t midnight = Midnight();
    struct Call {
      int64_t at;
      bool answer;
    };
    // The answer is false once per local day, on the call that starts the day's window, and true
    // until that window has passed.
    const Call calls[] = {{5, false}, {6, true}, {kDay - 1, true}, {kDay + 1, false}, {kDay + 2, true}};
    for (const auto& c : calls) {
      SetNow(midnight + c.at);
      EXPECT_EQ(once.IsToday("_sc_today_"), c.answer) << "offset " << offset << " at " << c.at;
    }
  }
}

// IsToday keeps the entry it found: a removed flag starts its day again.
TEST(SlotOnce, IsTodayAfterRemoveIsTheFirstCallAgain) {
  auto h = HarnessAt(0);
  auto& once = SlotOnce::Inst();
  SetNow(Midnight() + 5);
  EXPECT_FALSE(once.IsToday("_sc_today_"));
  EXPECT_TRUE(once.IsToday("_sc_today_"));
  // Adding another flag must not disturb the entry IsToday has kept.
  once.Add("other", Scope::TODAY(), Amount::GE(1));
  EXPECT_TRUE(once.IsToday("_sc_today_"));
  once.Remove("_sc_today_");
  // Remove has to drop the kept entry as well, or this call would still answer true from a flag
  // that is gone.
  EXPECT_FALSE(once.IsToday("_sc_today_"));
  EXPECT_TRUE(once.IsToday("_sc_today_"));
}

TEST(SlotOnce, TodayScopeIncludesBothEnds) {
  auto h = HarnessAt(-18000);
  auto& once = SlotOnce::Inst();
  const int64_t midnight = Midnight();
  SetNow(midnight + 3600);
  once.Add("f", Scope::TODAY(), Amount::GE(1));
  // The flag was added at 01:00 local time, yet its window starts at midnight and not at the
  // moment of adding.
  EXPECT_EQ(once.events.at("f")._s._start, midnight);
  EXPECT_EQ(once.events.at("f")._s._end, midnight + kDay);
  struct Case {
    int64_t at;
    bool expired;
  };
  // The end is inclusive: the next midnight, kDay, still belongs to the old window, and the flag
  // expires one second later.
  const Case cases[] = {{0, false}, {kDay - 1, false}, {kDay, false}, {kDay + 1, true}};
  for (const auto& c : cases) {
    SetNow(midnight + c.at);
    EXPECT_EQ(once.Expired("f"), c.expired) << c.at;
    // Window times are 32-bit seconds, hence the cast; the dates used here fit.
    EXPECT_EQ(once.events.at("f")._s.Match(static_cast<int32_t>(midnight + c.at)), !c.expired) << c.at;
  }
}

TEST(SlotOnce, TriggerCountNeverResets) {
  auto h = HarnessAt(0);
  auto& once = SlotOnce::Inst();
  std::vector<int32_t> counts;
  // The braced list needs a single element type, so the zero is spelled as int64_t to match kDay.
  for (int64_t at : {int64_t{0}, kDay, 400 * kDay}) {
    SetNow(kEpoch + at);
    counts.push_back(once.TriggerCount("opentime"));
  }
  EXPECT_EQ(counts, (std::vector<int32_t>{1, 2, 3}));
  // Counting alone does not complete such a flag, however often it is triggered.
  EXPECT_FALSE(once.IsDone("opentime"));
}

TEST(SlotOnce, MissingNamesAnswerWithoutCreating) {
  auto h = HarnessAt(0);
  auto& once = SlotOnce::Inst();
  EXPECT_FALSE(once.Trigger("none"));
  EXPECT_EQ(once.GetCount("none"), 0);
  EXPECT_FALSE(once.IsDone("none"));
  // A missing flag counts as expired and not alive, so code that tests either one treats it like a
  // flag whose window is over.
  EXPECT_TRUE(once.Expired("none"));
  EXPECT_FALSE(once.IsAlive("none"));
  once.Reset("none", Scope::TODAY());
  once.Remove("none");
  // None of the calls above, Reset included, may create an entry as a side effect.
  EXPECT_TRUE(once.events.empty());
}

TEST(SlotOnce, AddKeepsAnExistingFlagAndUnknownCodeIsNeverDone) {
  auto h = HarnessAt(0);
  auto& once = SlotOnce::Inst();
  once.Add("f", Scope::ANY_TIME(), Amount(1, '?'));
  EXPECT_FALSE(once.Trigger("f"));
  // Add on an existing name changes nothing: the '?' rule stays and the count from the first
  // trigger is kept.
  once.Add("f", Scope::TODAY(), Amount::GE(1));
  EXPECT_EQ(once.events.at("f")._a._type, '?');
  EXPECT_EQ(once.GetCount("f"), 1);
  // The call is counted, but an unknown code matches no count, so the flag cannot become done.
  EXPECT_FALSE(once.Trigger("f"));
  EXPECT_FALSE(once.IsDone("f"));
}

TEST(SlotOnce, StepOpensACoolDownAfterEachTrigger) {
  auto h = HarnessAt(0);
  auto& once = SlotOnce::Inst();
  // The last argument is the cool-down in seconds. A trigger at +10 opens a window from +10 to
  // +70, during which the flag is not alive.
  once.Add("cd", Scope::ANY_TIME(), Amount::GE(1), 60);
  EXPECT_TRUE(once.IsAlive("cd"));
  SetNow(kEpoch + 10);
  EXPECT_TRUE(once.Trigger("cd"));
  const OnceEvent& e = once.events.at("cd");
  EXPECT_EQ(e._doneTime, kEpoch + 10);
  EXPECT_EQ(e._t._start, kEpoch + 10);
  EXPECT_EQ(e._t._end, kEpoch + 70);
  EXPECT_FALSE(once.IsAlive("cd"));
  // One second past the end of the cool-down, where the flag is alive again.
  SetNow(kEpoch + 71);
  EXPECT_TRUE(once.IsAlive("cd"));
}

TEST(SlotOnce, ThisVersionStartsWhenTheVersionIsFirstSeen) {
  auto h = HarnessAt(0);
  SlotDB& store = SlotDB::Inst("default");

  // Without the SDK the version key is the empty text, which works the same way.
  SetNow(kEpoch + 7);
  // A version seen for the first time stores the current time as its start, under the version text
  // as key.
  EXPECT_EQ(Scope::THIS_VERSION()._start, kEpoch + 7);
  EXPECT_EQ(store.GetString("*last-version*"), "");
  EXPECT_EQ(store.GetInt(""), kEpoch + 7);

  h->sdk()->SetRemoteString("CONFIG_KEY_VERSION_NAME", "1.2.0");
  OrvelSdk::Instance().Init();
  ASSERT_TRUE(OrvelSdk::Instance().up());
  // Plants an earlier version with its own start, so that the switch to 1.2.0 has something to
  // remove.
  store.SetInt("1.1.0", 1000);
  store.SetString("*last-version*", "1.1.0");
  SetNow(kEpoch + 50);
  const Scope s = Scope::THIS_VERSION();
  EXPECT_EQ(s._start, kEpoch + 50);
  // The largest 32-bit time, so the window has no practical end.
  EXPECT_EQ(s._end, 2147483647);
  EXPECT_FALSE(store.HasInt("1.1.0")) << "the older version's start is dropped";
  EXPECT_TRUE(store.HasInt("")) << "only the one named by *last-version*";
  EXPECT_EQ(store.GetString("*last-version*"), "1.2.0");
  EXPECT_EQ(store.GetInt("1.2.0"), kEpoch + 50);

  // Known already: the stored start, nothing else touched.
  store.SetString("*last-version*", "other");
  SetNow(kEpoch + 5000);
  EXPECT_EQ(Scope::THIS_VERSION()._start, kEpoch + 50);
  EXPECT_EQ(store.GetString("*last-version*"), "other");

  // A flag keeps its window across an update; only new flags get the new start.
  SlotOnce::Inst().Add("max-level-spin", Scope::THIS_VERSION(), Amount::GE(20));
  h->sdk()->SetRemoteString("CONFIG_KEY_VERSION_NAME", "1.3.0");
  SetNow(kEpoch + 9000);
  // The scope is worked out before Add runs, so this line already records the start of 1.3.0, even
  // though Add then keeps the old flag and its window.
  SlotOnce::Inst().Add("max-level-spin", Scope::THIS_VERSION(), Amount::GE(20));
  SlotOnce::Inst().Add("new-flag", Scope::THIS_VERSION(), Amount::GE(20));
  EXPECT_EQ(SlotOnce::Inst().events.at("max-level-spin")._s._start, kEpoch + 50);
  EXPECT_EQ(SlotOnce::Inst().events.at("new-flag")._s._start, kEpoch + 9000);
}

TEST(SlotOnce, RecordRoundTripKeepsEveryField) {
  auto h = HarnessAt(28800);
  auto& once = SlotOnce::Inst();
  SetNow(kEpoch + 100);
  // The first call only creates the flag and the second counts 1, which is why the count expected
  // at the end is 1 and the flag is not done.
  once.TriggerTodayEvent("watch-reward-ad", 4);
  once.TriggerTodayEvent("watch-reward-ad", 4);
  once.TriggerCount("opentime");
  // Unusual bounds, rule and step, so that a field lost or swapped in the record shows up as a
  // difference.
  once.Add("cd", Scope{5, 500}, Amount::LE(7), 30);
  once.Trigger("cd");
  ASSERT_TRUE(once.Save());

  // A copy, because Relaunch destroys the registry that owns the events.
  const auto before = once.events;
  auto& back = Relaunch();
  ASSERT_EQ(back.events.size(), before.size());
  for (const auto& [name, e] : before) {
    ASSERT_TRUE(back.Has(name)) << name;
    const OnceEvent& r = back.events.at(name);
    // The fields are compared as one list, so a failure prints them all. A field added to the
    // record must be added to both lists.
    EXPECT_EQ((std::vector<int32_t>{r._s._start, r._s._end, r._t._start, r._t._end, r._a._count, r._a._type,
                                    r._count, r._doneTime, r._step}),
              (std::vector<int32_t>{e._s._start, e._s._end, e._t._start, e._t._end, e._a._count, e._a._type,
                                    e._count, e._doneTime, e._step}))
        << name;
  }
  EXPECT_EQ(back.GetCount("watch-reward-ad"), 1);
  EXPECT_FALSE(back.IsDone("watch-reward-ad"));
}

TEST(SlotOnce, RecordReadKeepsTheFirstOfARepeatedNameAndDropsACutRecord) {
  auto h = HarnessAt(0);
  // Writes one record by hand: the name, then nine salted numbers, of which the seventh is the
  // count. The name itself is not salted.
  auto flag = [](core::ByteWriter& w, int32_t salt, const char* name, int32_t count) {
    SlotDB::WriteUTF8(w, name);
    for (int32_t v : {0, 2147483647, 0, 2147483647, 100, int32_t{'!'}, count, 0, 0})
      SlotDB::WriteInt(w, SlotDB::AddSalt(v, salt));
  };
  SlotDB::SaveDB(SlotOnce::kFile, 1, [&](core::ByteWriter& w, int32_t, int32_t salt) {
    // Announces three records, though the third is cut short after its first number. The reader
    // must notice the end of the data and keep what it has already read.
    SlotDB::WriteInt(w, SlotDB::AddSalt(3, salt));
    flag(w, salt, "a", 1);
    flag(w, salt, "a", 2);
    SlotDB::WriteUTF8(w, "cut");
    SlotDB::WriteInt(w, SlotDB::AddSalt(0, salt));
  });
  auto& once = Relaunch();
  // The repeated record must still be read to its end, or the one after it would start in the
  // wrong place, but its count of 2 is ignored.
  EXPECT_EQ(once.GetCount("a"), 1);
  EXPECT_FALSE(once.Has("cut"));
  EXPECT_EQ(once.events.size(), 1u);
}

TEST(SlotOnce, OlderVersionsAreReadAndANewerOneIsKeptAside) {
  auto h = HarnessAt(0);
  // Versions below the current one, even a negative one, are read with the same layout. Only a
  // higher one is refused.
  for (int32_t version : {0, -3, 2}) {
    SCOPED_TRACE(version);
    SlotDB::SaveDB(SlotOnce::kFile, version, [&](core::ByteWriter& w, int32_t, int32_t salt) {
      SlotDB::WriteInt(w, SlotDB::AddSalt(1, salt));
      SlotDB::WriteUTF8(w, "a");
      for (int32_t v : {0, 2147483647, 0, 2147483647, 100, int32_t{'!'}, 4, 0, 0})
        SlotDB::WriteInt(w, SlotDB::AddSalt(v, salt));
    });
    // Cleared after writing, so the error count below covers only the load.
    h->log().Clear();
    auto& once = Relaunch();
    const bool newer = version > SlotOnce::kVersion;
    EXPECT_EQ(once.GetCount("a"), newer ? 0 : 4);
    EXPECT_EQ(h->log().Errors(), newer ? 1 : 0);
    // A newer file leaves its usual path, so a later save cannot overwrite data this code does not
    // understand.
    EXPECT_EQ(SlotDB::IsFileExist(SlotOnce::kFile), !newer);
  }
}

// Asked for before login the registry reads nothing; it must neither keep
// that empty view after login nor write it over the player's flags.
TEST(SlotOnce, UsedBeforeLoginItReadsThePlayersFlagsOnceLoggedIn) {
  auto h = HarnessAt(0);
  SlotOnce::Inst().TriggerCount("opentime");
  SlotOnce::Inst().TriggerCount("opentime");
  ASSERT_TRUE(SlotOnce::Inst().Save());
  const std::string file = SlotDB::FilePath(SlotOnce::kFile);
  // The raw bytes are kept to show later that the early Save did not touch the file.
  const auto saved = core::Files::ReadAll(file);

  core::ResetAllSingletons();
  // Set again after the reset, so that the login below finds the player's file.
  core::Paths::SetDataDir(h->dataDir());
  h->log().Clear();
  SlotOnce& early = SlotOnce::Inst();
  EXPECT_FALSE(early.Has("opentime"));
  // Before login the count starts from an empty view, so it gives 1 although the file holds 2.
  EXPECT_EQ(early.TriggerCount("opentime"), 1);
  EXPECT_FALSE(early.Save());
  EXPECT_EQ(core::Files::ReadAll(file), saved);

  SlotDB::InitWithUUID("player");
  SlotOnce& once = SlotOnce::Inst();
  // The object is the same one, so references taken before login stay valid; only its contents are
  // reloaded.
  EXPECT_EQ(&once, &early);
  // The count is 2 from the file, not 3: the early trigger is discarded, not merged.
  EXPECT_EQ(once.GetCount("opentime"), 2);
  EXPECT_TRUE(h->log().ContainsAt(core::LogLevel::Warning, "flags set before login are dropped"));
  EXPECT_EQ(once.TriggerCount("opentime"), 3);
  ASSERT_TRUE(once.Save());
  // Reads the file afresh, which proves that saving works again after login.
  EXPECT_EQ(Relaunch().GetCount("opentime"), 3);
}

}  // namespace
