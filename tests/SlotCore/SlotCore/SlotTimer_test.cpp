/*
 * Checks a registry of named countdown timers: its arithmetic on a virtual clock, its reports to a
 * ui node, and the record it keeps through SlotDB. Time moves only when a test sets or advances
 * it, so the expected values are exact seconds. The arithmetic tests build a local SlotTimer,
 * while the Tick and record tests use the shared SlotTimer::Inst(), which Relaunch drops so that
 * the next use reads the file again. Tick tests pass time through h_.Step and h_.Advance, which
 * also run the tween loops that send the reports.
 */
#include "SlotCore/SlotCore/SlotTimer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SlotCore/SlotCore/SlotDB.h"
#include "platform/core/Clock.h"
#include "platform/core/Files.h"
#include "platform/core/Lazy.h"
#include "platform/core/Paths.h"
#include "platform/testing/Harness.h"
#include "platform/tween/TweenClock.h"
#include "platform/ui/Object.h"

namespace {

constexpr int64_t kEpoch = 1767225600;  // 2026-01-01 00:00:00 UTC

using testkit::At;

// A harness on the virtual clock with the player's storage root set.
class SlotTimerTest : public ::testing::Test {
 protected:
  // The harness is a member, so its virtual clock exists before this runs. Logging in gives SlotDB
  // a player whose file the registry can read; the login test at the end covers the time before
  // that.
  void SetUp() override { SlotDB::InitWithUUID("player"); }

  // Absolute, so a table of steps can give seconds from kEpoch and no step depends on the one
  // before it.
  void SetNow(int64_t t) { core::Clock::Get().Set(t); }
  // Relative to the present time, so calls add up: Pass(20) and then Pass(100) make 120 seconds.
  void Pass(int64_t seconds) { core::Clock::Get().Set(core::Clock::Get().NowUnix() + seconds); }
  // A new process: the registry is dropped and reads "gamestl" again.
  SlotTimer& Relaunch() {
    // A reference from an earlier Inst() belongs to the dropped registry, so callers must go on
    // with the one returned here. Changes that were not saved are lost.
    core::Lazy<SlotTimer>::Reset();
    return SlotTimer::Inst();
  }

  testkit::Harness h_{At(kEpoch, 28800)};
};

// Travel adds its delta to the time still left, and counts that time as zero once the end has
// passed. With 70 of 100 s gone, 30 + 100 gives 130; with 500 gone, the 400 s of delay are not
// subtracted and 100 are left from now. A name without a timer gets one whose duration is the
// delta.
TEST_F(SlotTimerTest, TravelAddsToTimeLeftOrRestartsAnOverdueTimer) {
  struct Case {
    const char* what;
    int32_t duration;
    int64_t elapsed;  // before Travel
    int32_t delta;
    int32_t left;  // right after Travel
  };
  const Case cases[] = {
      {"running, 30 left", 100, 70, 100, 130},
      {"just run out", 100, 100, 100, 100},
      {"overdue", 100, 500, 100, 100},
      {"negative delta", 100, 50, -20, 30},
  };
  for (const auto& c : cases) {
    // Each row starts at the same time with a new registry, so Create meets no "t" from the row
    // before.
    SetNow(kEpoch);
    SlotTimer timers;
    timers.Create("t", c.duration);
    Pass(c.elapsed);
    timers.Travel("t", c.delta);
    EXPECT_EQ(timers.GetLeftTime("t"), c.left) << c.what;
    EXPECT_EQ(timers.GetEndTimestamp("t"), core::Clock::Get().NowUnix() + c.left) << c.what;
  }

  SlotTimer timers;
  timers.Travel("new", 45);
  EXPECT_TRUE(timers.Has("new"));
  EXPECT_EQ(timers.GetLeftTime("new"), 45);
  EXPECT_EQ(timers.GetSeconds("new"), 45);
}

// The first call creates the timer and answers true. Later calls only compare the clock with the
// end: at 9 s one second is left, at 10 s none, so the end itself already counts as run out.
TEST_F(SlotTimerTest, RunTimerWithoutLoopAnswersWhetherItStillRuns) {
  SlotTimer timers;
  struct Step {
    int64_t at;  // seconds after creation
    bool answer;
  };
  EXPECT_TRUE(timers.RunTimer("daily", 10));
  const Step steps[] = {{0, true}, {9, true}, {10, false}, {500, false}};
  for (const auto& s : steps) {
    SetNow(kEpoch + s.at);
    EXPECT_EQ(timers.RunTimer("daily", 10), s.answer) << "at " << s.at;
  }
  EXPECT_EQ(timers.GetEndTimestamp("daily"), kEpoch + 10) << "never restarted";
}

// A restart needs both the duration and the interval to pass: 100 + 60 = 160 s. The call that
// restarts the timer still answers false, although the end has already moved to 160 + 100 = 260;
// the call at 161 is the first to answer true again.
TEST_F(SlotTimerTest, LoopingRunTimerRestartsAnIntervalAfterItsEnd) {
  SlotTimer timers;
  ASSERT_TRUE(timers.RunTimer("loop", 100, true, 60));
  struct Step {
    int64_t at;
    bool answer;
    int64_t end;  // end timestamp after the call
  };
  const Step steps[] = {
      {50, true, kEpoch + 100},         {100, false, kEpoch + 100},  // up
      {159, false, kEpoch + 100},                                    // up, interval not over
      {160, false, kEpoch + 160 + 100},                              // restarted with its duration
      {161, true, kEpoch + 260},
  };
  for (const auto& s : steps) {
    SetNow(kEpoch + s.at);
    EXPECT_EQ(timers.RunTimer("loop", 100, true, 60), s.answer) << "at " << s.at;
    EXPECT_EQ(timers.GetEndTimestamp("loop"), s.end) << "at " << s.at;
  }
}

// The left time stays at 100 - 10 = 90 through the 50 s of the pause. Resume moves the start
// forward by those 50 s, so the timer ends 150 s after its creation instead of 100.
TEST_F(SlotTimerTest, PauseFreezesAndResumeShiftsTheStart) {
  SlotTimer timers;
  timers.Create("p", 100);
  Pass(10);
  timers.Pause("p");
  Pass(50);
  EXPECT_EQ(timers.GetLeftTime("p"), 90);
  timers.Resume("p");
  EXPECT_EQ(timers.GetLeftTime("p"), 90);
  Pass(90);
  EXPECT_TRUE(timers.IsUp("p"));
}

TEST_F(SlotTimerTest, LookupsOfMissingNamesLogAndAnswerZero) {
  SlotTimer timers;
  EXPECT_EQ(timers.GetLeftTime("none"), 0);
  EXPECT_EQ(timers.GetEndTimestamp("none"), 0);
  EXPECT_EQ(timers.GetSeconds("none"), 0);
  EXPECT_FALSE(timers.IsUp("none"));
  timers.Pause("none");
  timers.Resume("none");
  // One error for each of the six calls above, the two that would change a timer included.
  EXPECT_EQ(h_.log().Errors(), 6);
  EXPECT_TRUE(h_.log().Contains("SlotTimer::GetLeftTime: no timer \"none\""));
  EXPECT_FALSE(timers.Has("none")) << "lookups create nothing";
  // IsTick is the quiet test.
  h_.log().Clear();
  EXPECT_FALSE(timers.IsTick("none"));
  EXPECT_EQ(h_.log().Errors(), 0);
}

// The second Create is refused as a whole: with 40 of 100 s gone, 60 are left and the duration is
// still 100, so neither start nor length comes from the second call.
TEST_F(SlotTimerTest, CreateOnAnExistingNameLogsAndKeepsTheTimer) {
  SlotTimer timers;
  timers.Create("t", 100);
  Pass(40);
  timers.Create("t", 5);
  EXPECT_TRUE(h_.log().Contains("SlotTimer::Create: timer \"t\" already exists"));
  EXPECT_EQ(timers.GetLeftTime("t"), 60);
  EXPECT_EQ(timers.GetSeconds("t"), 100);
}

// For an existing timer IsUp and IsTick are opposites and change over when the left time reaches
// 0. GetLeftTime does not stop there: 3 s past the end it gives -3, so code that shows it must
// expect negative values.
TEST_F(SlotTimerTest, IsUpAndIsTickAroundTheEnd) {
  SlotTimer timers;
  timers.Create("t", 2);
  struct Step {
    int64_t at;
    bool up, tick;
    int32_t left;
  };
  const Step steps[] = {{0, false, true, 2}, {1, false, true, 1}, {2, true, false, 0}, {5, true, false, -3}};
  for (const auto& s : steps) {
    SetNow(kEpoch + s.at);
    EXPECT_EQ(timers.IsUp("t"), s.up) << s.at;
    EXPECT_EQ(timers.IsTick("t"), s.tick) << s.at;
    EXPECT_EQ(timers.GetLeftTime("t"), s.left) << s.at;
  }
}

// 90061 s is 1 day, 1 hour, 1 minute and 1 second. HMS folds the day into 25 hours, while MS drops
// days and hours and keeps 01:01. Two digits are a minimum, so 100 hours and 123 days print in
// full. A field value without a format gives the plain number of seconds.
TEST(SlotTimerText, FormatAndParse) {
  struct Case {
    int32_t seconds;
    SlotTimerField field;
    const char* text;
  };
  const Case cases[] = {
      {90061, SlotTimerField::DHMS, "01:01:01:01"},
      {90061, SlotTimerField::HMS, "25:01:01"},
      {90061, SlotTimerField::MS, "01:01"},
      {0, SlotTimerField::DHMS, "00:00:00:00"},
      {3599, SlotTimerField::HMS, "00:59:59"},
      {360000, SlotTimerField::HMS, "100:00:00"},
      {86400 * 123 + 5, SlotTimerField::DHMS, "123:00:00:05"},
      {90061, static_cast<SlotTimerField>(7), "90061"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SlotTimer::Format(c.seconds, c.field), c.text) << c.seconds << " " << static_cast<int>(c.field);

  // Starting from -1 shows that Parse writes all four outputs, also those that come out as 0.
  int32_t d = -1, hr = -1, m = -1, s = -1;
  SlotTimer::Parse(3599, d, hr, m, s);
  EXPECT_EQ((std::vector<int32_t>{d, hr, m, s}), (std::vector<int32_t>{0, 0, 59, 59}));
  SlotTimer::Parse(90061, d, hr, m, s);
  EXPECT_EQ((std::vector<int32_t>{d, hr, m, s}), (std::vector<int32_t>{1, 1, 1, 1}));
}

// ---- Tick ----

class SlotTimerTickTest : public SlotTimerTest {
 protected:
  // A loop belongs to a node, not to a timer name: Looping looks it up by this node.
  std::shared_ptr<ui::Object> node_ = std::make_shared<ui::Object>();
  std::vector<int32_t> reports_;
  SlotTimer::OnTick Record() {
    return [this](int32_t v) { reports_.push_back(v); };
  }
  bool Looping() const { return tween::TweenClock::lib().IsTweening(core::WeakDisposable(node_)); }
};

TEST_F(SlotTimerTickTest, MissingOrRunOutTimerReportsZeroOnceAndStartsNoLoop) {
  auto& timers = SlotTimer::Inst();
  timers.Create("done", 5);
  Pass(5);
  for (const char* name : {"missing", "done"}) {
    reports_.clear();
    timers.Tick(node_, name, Record());
    EXPECT_FALSE(Looping()) << name;
    // Three more seconds without a second entry show that the single 0 came from the call itself.
    h_.Advance(3.0);
    EXPECT_EQ(reports_, (std::vector<int32_t>{0})) << name;
  }
}

// The value 3 appears twice because Tick reports once during the call and its loop reports again
// on the first frame. Then comes one report a second down to 0, which ends the loop, although the
// test runs for longer than the timer.
TEST_F(SlotTimerTickTest, ReportsEverySecondThenZeroThenStops) {
  auto& timers = SlotTimer::Inst();
  timers.Create("t", 3);
  timers.Tick(node_, "t", Record());
  EXPECT_EQ(reports_, (std::vector<int32_t>{3})) << "at once";
  EXPECT_TRUE(Looping());
  h_.Step();
  EXPECT_EQ(reports_, (std::vector<int32_t>{3, 3})) << "the loop's first report";
  h_.Advance(5.0);
  EXPECT_EQ(reports_, (std::vector<int32_t>{3, 3, 2, 1, 0}));
  EXPECT_FALSE(Looping());
}

// Starting "b" on the same node ends the loop of "a" after its two reports of 100. Remove takes
// "b" out of the registry only, so its loop still counts 2, 1, 0.
TEST_F(SlotTimerTickTest, LaterTickOnTheNodeReplacesTheLoopAndRemoveDoesNotStopIt) {
  auto& timers = SlotTimer::Inst();
  timers.Create("a", 100);
  timers.Create("b", 2);
  std::vector<int32_t> first;
  timers.Tick(node_, "a", [&](int32_t v) { first.push_back(v); });
  h_.Step();
  timers.Tick(node_, "b", Record());
  timers.Remove("b");
  EXPECT_FALSE(timers.Has("b"));
  h_.Advance(4.0);
  EXPECT_EQ(first, (std::vector<int32_t>{100, 100})) << "replaced";
  EXPECT_EQ(reports_, (std::vector<int32_t>{2, 2, 1, 0})) << "the loop keeps its removed timer";
  EXPECT_EQ(tween::TweenClock::lib().ActiveCount(), 0);
}

TEST_F(SlotTimerTickTest, DisposedNodeEndsTheLoop) {
  auto& timers = SlotTimer::Inst();
  timers.Create("t", 100);
  timers.Tick(node_, "t", Record());
  h_.Advance(1.5);
  // Taken at 1.5 s, between two reports, so a loop that survived Dispose would show up as a larger
  // count.
  const size_t before = reports_.size();
  node_->Dispose();
  h_.Advance(3.0);
  EXPECT_EQ(reports_.size(), before);
  EXPECT_EQ(tween::TweenClock::lib().ActiveCount(), 0);
}

// Tick2 has the timing of Tick but reports a state instead of seconds. For 2 s that is 1 during
// the call, 1 on the first frame, 1 after a second, then 0 at the end.
TEST_F(SlotTimerTickTest, Tick2ReportsOneWhileRunningThenZero) {
  auto& timers = SlotTimer::Inst();
  timers.Create("t", 2);
  timers.Tick2(node_, "t", Record());
  h_.Advance(3.5);
  EXPECT_EQ(reports_, (std::vector<int32_t>{1, 1, 1, 0}));
}

// ---- "gamestl" ----

TEST_F(SlotTimerTest, RecordRoundTripKeepsEveryTimer) {
  auto& timers = SlotTimer::Inst();
  timers.Create("bonus", 3600);
  timers.Create("wheel", 60);
  timers.Create("paused", 500);
  Pass(20);
  timers.Pause("paused");
  ASSERT_TRUE(timers.Save());
  timers.Remove("bonus");
  EXPECT_FALSE(timers.Has("bonus")) << "gone from memory at once";

  Pass(100);  // the app was closed meanwhile
  auto& back = Relaunch();
  ASSERT_TRUE(back.Has("bonus")) << "the file keeps it until the next Save";
  // Running timers lose the 20 s before the Save and the 100 s after it: 3600 - 120, and 60 - 120
  // = -60. The paused one stopped at 500 - 20 = 480 and stays there across the restart.
  EXPECT_EQ(back.GetLeftTime("bonus"), 3600 - 120);
  EXPECT_EQ(back.GetLeftTime("wheel"), -60);
  EXPECT_EQ(back.GetLeftTime("paused"), 480);
  EXPECT_EQ(back.GetSeconds("paused"), 500);
  back.Resume("paused");
  EXPECT_EQ(back.GetLeftTime("paused"), 480);

  // Only Remove followed by Save takes a timer out of the file.
  back.Remove("bonus");
  ASSERT_TRUE(back.Save());
  EXPECT_FALSE(Relaunch().Has("bonus"));
}

TEST_F(SlotTimerTest, RecordOfAnotherVersionOrCutShortLeavesWhatItCan) {
  // Version 2 is not read at all.
  SlotDB::SaveDB(SlotTimer::kFile, 2, [](core::ByteWriter& w, int32_t, int32_t salt) {
    // The record is a salted count, then for each timer its name, written without salt, and three
    // salted ints, the second being the duration. A change of this order must be made here and in
    // SlotTimer together.
    SlotDB::WriteInt(w, SlotDB::AddSalt(1, salt));
    SlotDB::WriteUTF8(w, "t");
    for (int32_t v : {static_cast<int32_t>(kEpoch), 100, 0})
      SlotDB::WriteInt(w, SlotDB::AddSalt(v, salt));
  });
  EXPECT_FALSE(Relaunch().Has("t"));

  // Three timers announced, one and a half written; a repeated name replaces the earlier one.
  SlotDB::SaveDB(SlotTimer::kFile, 1, [](core::ByteWriter& w, int32_t, int32_t salt) {
    // Reading ends where the data does, whatever the count says: "cut" has a name and one int, so
    // it is dropped, and the complete timers before it stay. The duration of 200 shows that the
    // later "t" won.
    SlotDB::WriteInt(w, SlotDB::AddSalt(3, salt));
    SlotDB::WriteUTF8(w, "t");
    for (int32_t v : {static_cast<int32_t>(kEpoch), 100, 0})
      SlotDB::WriteInt(w, SlotDB::AddSalt(v, salt));
    SlotDB::WriteUTF8(w, "t");
    for (int32_t v : {static_cast<int32_t>(kEpoch), 200, 0})
      SlotDB::WriteInt(w, SlotDB::AddSalt(v, salt));
    SlotDB::WriteUTF8(w, "cut");
    SlotDB::WriteInt(w, SlotDB::AddSalt(static_cast<int32_t>(kEpoch), salt));
  });
  auto& timers = Relaunch();
  EXPECT_EQ(timers.GetSeconds("t"), 200);
  EXPECT_FALSE(timers.Has("cut"));
}

// Versions 2 and 0 stand on either side of the readable version 1. Both cost one error and the
// file leaves its place; the registry goes on empty and can save a new record.
TEST_F(SlotTimerTest, ANewerRecordIsKeptAsideAndAStaleOneIsDamage) {
  for (int32_t version : {2, 0}) {
    SCOPED_TRACE(version);
    SlotDB::SaveDB(SlotTimer::kFile, version, [](core::ByteWriter& w, int32_t, int32_t salt) {
      SlotDB::WriteInt(w, SlotDB::AddSalt(0, salt));
    });
    h_.log().Clear();
    auto& timers = Relaunch();
    EXPECT_EQ(h_.log().Errors(), 1);
    EXPECT_FALSE(SlotDB::IsFileExist(SlotTimer::kFile)) << "moved aside, so a save cannot bury it";
    timers.Create("t", 5);
    EXPECT_TRUE(timers.Save());
  }
}

// Asked for before login the registry reads nothing; it must neither keep
// that empty view after login nor write it over the player's timers.
TEST_F(SlotTimerTest, UsedBeforeLoginItReadsThePlayersTimersOnceLoggedIn) {
  SetNow(kEpoch);
  SlotTimer::Inst().Create("bonus", 3600);
  ASSERT_TRUE(SlotTimer::Inst().Save());
  // Path and bytes are taken while the player is logged in, to compare with after the refused
  // Save.
  const std::string file = SlotDB::FilePath(SlotTimer::kFile);
  const auto saved = core::Files::ReadAll(file);

  core::ResetAllSingletons();
  // Set to the same directory again after the reset, so the later login finds the file saved
  // above.
  core::Paths::SetDataDir(h_.dataDir());
  h_.log().Clear();
  SlotTimer& early = SlotTimer::Inst();
  EXPECT_FALSE(early.Has("bonus"));
  early.Create("early", 10);
  EXPECT_FALSE(early.Save());
  EXPECT_EQ(core::Files::ReadAll(file), saved);

  SlotDB::InitWithUUID("player");
  SlotTimer& timers = SlotTimer::Inst();
  // The object stays the same across the login and only its contents change, so a reference taken
  // early remains usable. "bonus" comes in from the file and "early" goes.
  EXPECT_EQ(&timers, &early);
  EXPECT_EQ(timers.GetSeconds("bonus"), 3600);
  EXPECT_FALSE(timers.Has("early"));
  EXPECT_TRUE(h_.log().ContainsAt(core::LogLevel::Warning, "timers set before login are dropped"));
  ASSERT_TRUE(timers.Save());
  EXPECT_TRUE(Relaunch().Has("bonus"));
}

}  // namespace
