/*
 * Checks the stateless helpers of SlotTools and ConversionTools: local days, the reference bet,
 * text, lists, CSV files, byte buffers, delayed calls and screen positions. Tests that need a
 * clock, storage, log or tween clocks create a testkit::Harness first, and those reading the
 * player's records call SlotDB::InitWithUUID before any lookup. Most are tables of cases, with a
 * new harness for each case where settings or stored values would otherwise carry over.
 */
#include "SlotCore/SlotCore/SlotTools.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "SlotCore/SlotCore/ConversionTools.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Clock.h"
#include "platform/core/EngineRandom.h"
#include "platform/testing/Harness.h"
#include "platform/tween/TweenClock.h"
#include "platform/ui/Root.h"

namespace {

// A new harness also starts its clock at this moment; the day number and login tests count on that
// and read the time without setting it first.
constexpr int64_t kEpoch = 1767225600;  // 2026-01-01 00:00:00 UTC

// The offset is in seconds east of UTC: 28800 is eight hours ahead, -18000 five hours behind.
testkit::HarnessOptions WithOffset(int32_t offset) {
  testkit::HarnessOptions o;
  o.utcOffset = offset;
  return o;
}

// ---- clock and days ----

TEST(SlotTools, TodayIsTheLocalStartOfDayAtOrBeforeNow) {
  struct Case {
    int32_t offset;
    int64_t now;
    int64_t today;  // expected Today()
  };
  // At offset -18000, kEpoch is 19:00 on the previous local day, so local midnight lies 19 hours,
  // or 68400 s, earlier: kEpoch - 86400 + 18000. The last row is the final second of that same
  // local day and must give the same midnight.
  const Case cases[] = {
      {0, kEpoch, kEpoch},
      {0, kEpoch + 86399, kEpoch},
      {28800, kEpoch, kEpoch - 28800},           // 08:00 local on Jan 1st
      {28800, kEpoch + 57600, kEpoch + 57600},   // local midnight of Jan 2nd
      {-18000, kEpoch, kEpoch - 86400 + 18000},  // 19:00 local on Dec 31st
      {-18000, kEpoch + 18000 - 1, kEpoch - 86400 + 18000},
  };
  for (const auto& c : cases) {
    testkit::Harness h(WithOffset(c.offset));
    core::Clock::Get().Set(c.now);
    EXPECT_EQ(SlotTools::GetNowTime(), c.now);
    EXPECT_EQ(SlotTools::Today(), c.today) << "offset " << c.offset << " now " << c.now;
    EXPECT_LE(SlotTools::Today(), SlotTools::GetNowTime());
    EXPECT_LT(SlotTools::GetNowTime() - SlotTools::Today(), 86400);
    // The time of day is added to local midnight, here 45005 s, and the result may lie after the
    // current time.
    EXPECT_EQ(SlotTools::Today(12, 30, 5), c.today + 12 * 3600 + 30 * 60 + 5);
  }
}

TEST(SlotTools, DayNumberCountsUtcDays) {
  testkit::Harness h(WithOffset(-18000));
  // kEpoch / 86400 is exactly 20454. With this offset the local date is still the day before, so a
  // count of local days would give 20453.
  EXPECT_EQ(SlotTools::GetDay(), 20454);
  core::Clock::Get().Set(kEpoch - 1);
  EXPECT_EQ(SlotTools::GetDay(), 20453);
}

TEST(SlotTools, HasPassedDateFromLocalMidnightOn) {
  struct Case {
    int32_t offset;
    int64_t now;
    int year, month, day;
    bool passed;
  };
  // The date counts as passed from its first local second. At offset 28800 local midnight of
  // January 1st falls at kEpoch - 28800, so that instant passes and the one a second earlier does
  // not.
  const Case cases[] = {
      {0, kEpoch, 2026, 1, 1, true},
      {0, kEpoch - 1, 2026, 1, 1, false},
      {0, kEpoch, 2026, 1, 2, false},
      {0, kEpoch, 2025, 12, 31, true},
      {-18000, kEpoch, 2026, 1, 1, false},  // still Dec 31st locally
      {-18000, kEpoch + 18000 - 1, 2026, 1, 1, false},
      {-18000, kEpoch + 18000, 2026, 1, 1, true},
      {28800, kEpoch - 28800, 2026, 1, 1, true},
      {28800, kEpoch - 28801, 2026, 1, 1, false},
      {0, kEpoch, 2024, 2, 29, true},
  };
  for (const auto& c : cases) {
    testkit::Harness h(WithOffset(c.offset));
    core::Clock::Get().Set(c.now);
    EXPECT_EQ(SlotTools::HasPassedDate(c.year, c.month, c.day), c.passed)
        << c.year << "-" << c.month << "-" << c.day << " offset " << c.offset << " now " << c.now;
  }
}

TEST(SlotTools, LoginDayIsSecondsSinceFirstLogin) {
  testkit::Harness h;
  SlotDB::InitWithUUID("player");
  // With no first login stored the start counts as 0, so the result is the whole current time.
  EXPECT_EQ(SlotTools::LoginDay(), static_cast<int32_t>(kEpoch));
  SlotDB::Inst("default").SetInt("first-login-time", static_cast<int32_t>(kEpoch - 3 * 86400 - 5));
  // The result is in seconds despite the method's name: three days and five seconds give 259205.
  EXPECT_EQ(SlotTools::LoginDay(), 3 * 86400 + 5);
}

// ---- reference bet ----

TEST(SlotTools, HistoryBetDefaultsTo2000) {
  testkit::Harness h;
  SlotDB::InitWithUUID("player");
  EXPECT_EQ(SlotTools::HistoryBet(), 2000u);
  // This value does not fit in 32 bits, so it would come back changed if the bet were narrowed on
  // the way.
  SlotDB::Inst("default").SetLong("hisb", 123456789012ull);
  EXPECT_EQ(SlotTools::HistoryBet(), 123456789012ull);
}

TEST(SlotTools, FixedHisBetClampsToTheFixedRangeWhateverTheBounds) {
  struct Case {
    bool set;
    uint64_t hisb;
    uint64_t expected;
  };
  // The range is 8000 to 500000. The first row stores nothing, and its 8000 is the lower limit,
  // not the 2000 that HistoryBet falls back to.
  const Case cases[] = {
      {false, 0, 8000},       {true, 5000, 8000},     {true, 8000, 8000},
      {true, 100000, 100000}, {true, 500000, 500000}, {true, 2000000, 500000},
  };
  for (const auto& c : cases) {
    testkit::Harness h;
    SlotDB::InitWithUUID("player");
    if (c.set) SlotDB::Inst("default").SetLong("hisb", c.hisb);
    EXPECT_EQ(SlotTools::FixedHisBet(), c.expected) << c.hisb;
    EXPECT_EQ(SlotTools::FixedHisBet(10000, 500000), c.expected) << c.hisb;
    // Bounds of 1 and 2 would force every result to 2 at most if they were applied; the expected
    // value stays the same, so callers cannot narrow or widen the range.
    EXPECT_EQ(SlotTools::FixedHisBet(1, 2), c.expected) << c.hisb;
  }
}

// ---- text ----

TEST(SlotTools, TrimsStripWhiteSpaceRuns) {
  struct Case {
    const char* in;
    const char* l;
    const char* r;
    const char* both;
  };
  // Blanks inside the text survive, as in "a b", and text made of blanks alone becomes empty from
  // either side.
  const Case cases[] = {
      {"  CODE1 ", "CODE1 ", "  CODE1", "CODE1"},
      {"\t\r\n a b \n", "a b \n", "\t\r\n a b", "a b"},
      {"   ", "", "", ""},
      {"", "", "", ""},
      {"x", "x", "x", "x"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SlotTools::LTrim(c.in), c.l);
    EXPECT_EQ(SlotTools::RTrim(c.in), c.r);
    EXPECT_EQ(SlotTools::Trim(c.in), c.both);
  }
}

// ---- lists ----

TEST(SlotTools, ConvertInt2CharKeepsTheLow16Bits) {
  const std::vector<int32_t> in = {0, 5, 0x12345, -1, 65535, 65536};
  // 0x12345 keeps 0x2345, -1 becomes 0xFFFF, and 65536 wraps to 0, so distinct inputs can end up
  // equal.
  EXPECT_EQ(SlotTools::ConvertInt2Char(in), (std::vector<uint16_t>{0, 5, 0x2345, 0xFFFF, 65535, 0}));
  EXPECT_TRUE(SlotTools::ConvertInt2Char({}).empty());
}

TEST(ConversionTools, FrontAndBackAreBothTheFirstElement) {
  std::vector<int> cells = {7, 3, 9};
  EXPECT_EQ(ConversionTools::ListFront(cells), 7);
  EXPECT_EQ(ConversionTools::ListBack(cells), 7);
  // Draining with ListBack/ListPopBack takes the cells in the order drawn.
  std::vector<int> taken;
  // ListPopBack has to remove the first element too, matching what ListBack returns. If it dropped
  // the real last one, the loop would collect 7 three times.
  while (!cells.empty()) {
    taken.push_back(ConversionTools::ListBack(cells));
    ConversionTools::ListPopBack(cells);
  }
  EXPECT_EQ(taken, (std::vector<int>{7, 3, 9}));

  std::vector<std::string> names = {"a", "b"};
  ConversionTools::ListPopFront(names);
  EXPECT_EQ(names, (std::vector<std::string>{"b"}));
}

// ---- files and buffers ----

class SlotToolsCsv : public ::testing::Test {
 protected:
  // Writes into the harness's data directory and returns the full path, ready to hand to the
  // reader. The bytes go out unchanged, so a test controls line ends and a leading byte order
  // mark.
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = h_.dataDir() + "/" + name;
    EXPECT_TRUE(core::AtomicWrite(path, core::Bytes(text.begin(), text.end())));
    return path;
  }
  testkit::Harness h_;
};

TEST_F(SlotToolsCsv, ColumnsByHeaderNameSkippingMisfitLines) {
  const auto csv = SlotTools::ReadCsvWithHeaders(
      Write("t.csv", "\xEF\xBB\xBFid,name,id\n1,a,2\nbad line\n3, b ,4\r\n,,\n5,6\n7,c,8"));
  using Col = std::vector<std::string>;
  // Two columns, not three, also shows that the byte order mark is removed; left in place, it
  // would make the first "id" a different name.
  ASSERT_EQ(csv.size(), 2u);
  // A repeated name keeps one list, fed by both of its columns; no trimming.
  EXPECT_EQ(csv.at("id"), (Col{"1", "2", "3", "4", "", "", "7", "8"}));
  EXPECT_EQ(csv.at("name"), (Col{"a", " b ", "", "c"}));
  EXPECT_EQ(h_.log().Errors(), 0);
}

TEST_F(SlotToolsCsv, HeaderOnlyEmptyAndMissingFiles) {
  const auto header = SlotTools::ReadCsvWithHeaders(Write("h.csv", "a,b\n"));
  ASSERT_EQ(header.size(), 2u);
  EXPECT_TRUE(header.at("a").empty());
  EXPECT_TRUE(SlotTools::ReadCsvWithHeaders(Write("e.csv", "")).empty());
  // An empty file is a valid table without columns and logs nothing; only the unreadable path
  // below counts as an error.
  EXPECT_EQ(h_.log().Errors(), 0);

  const std::string missing = h_.dataDir() + "/none.csv";
  EXPECT_TRUE(SlotTools::ReadCsvWithHeaders(missing).empty());
  EXPECT_EQ(h_.log().Errors(), 1);
  EXPECT_TRUE(h_.log().ContainsAt(core::LogLevel::Error, "ReadCsvWithHeaders: cannot read " + missing));
}

TEST(SlotTools, JsonBufferStartsAfterTheLeadingInt) {
  const core::Bytes bytes = {1, 0, 0, 0, 0x2A, 0, 0, 0};
  core::ByteReader reader = SlotTools::GetJsonBuffer(bytes);
  // The first four bytes are skipped, so reading resumes at 0x2A, which is 42 in little-endian
  // order.
  EXPECT_EQ(reader.position(), 4u);
  EXPECT_EQ(reader.ReadInt32(), 42);
  EXPECT_TRUE(reader.ok());
}

// ---- scheduling ----

TEST(SlotTools, DelayCallFiresOnceOnTheUiClock) {
  testkit::Harness h;
  int calls = 0;
  SlotTools::DelayCall(0.5f, [&] { ++calls; });
  EXPECT_EQ(tween::TweenClock::ui().ActiveCount(), 1);
  EXPECT_EQ(tween::TweenClock::lib().ActiveCount(), 0);
  h.Advance(0.45);
  EXPECT_EQ(calls, 0);
  h.Advance(0.1);
  EXPECT_EQ(calls, 1);
  h.Advance(1.0);
  EXPECT_EQ(calls, 1);

  SlotTools::DelayCall(0.1f, nullptr);
  // A null callback schedules nothing. The zero also shows that the earlier call left the clock
  // once it had fired.
  EXPECT_EQ(tween::TweenClock::ui().ActiveCount(), 0);
}

TEST(SlotTools, LaterCallFiresOnceOnTheLibraryClock) {
  testkit::Harness h;
  int calls = 0;
  SlotTools::LaterCall(1.0f, [&] { ++calls; });
  // Unlike DelayCall, this one runs on the library clock, so the two counts are the reverse of
  // those in the test above.
  EXPECT_EQ(tween::TweenClock::lib().ActiveCount(), 1);
  EXPECT_EQ(tween::TweenClock::ui().ActiveCount(), 0);
  h.Advance(0.95);
  EXPECT_EQ(calls, 0);
  h.Advance(0.1);
  EXPECT_EQ(calls, 1);
  h.Advance(1.0);
  EXPECT_EQ(calls, 1);
}

// ---- positions, logging, scrambler ----

TEST(SlotTools, LogicPosUndoesTheRootScale) {
  testkit::Harness h;
  EXPECT_EQ(SlotTools::GetLogicPos({270, 480}), (ui::Vec2{270, 480}));
  h.world().app().SetScreen({540, 960, {0, 0, 540, 960}});
  // On this screen the root scale is one half, so 270 / 0.5 gives 540 and 480 / 0.5 gives 960.
  EXPECT_EQ(SlotTools::GetLogicPos({270, 480}), (ui::Vec2{540, 960}));
}

TEST(SlotTools, SlotLogReportsTheKeyAndMessage) {
  testkit::Harness h;
  SlotTools::SlotLog("cpw", "Popup_Tip");
  EXPECT_EQ(h.log().Errors(), 1);
  EXPECT_TRUE(h.log().ContainsAt(core::LogLevel::Error, "SlotLog cpw: Popup_Tip"));
}

TEST(SlotTools, DecodeBundleIsItsOwnInverseWithAPositionalKey) {
  core::Bytes data(300);
  // The cast wraps at 256: index 7 gives 270, stored as 14. At 300 bytes the buffer is longer than
  // any key period accepted below, so the round trip also covers the key's repeat.
  for (size_t i = 0; i < data.size(); ++i)
    data[i] = static_cast<uint8_t>(i * 37 + 11);
  const core::Bytes scrambled = SlotTools::DecodeBundle(data);
  ASSERT_EQ(scrambled.size(), data.size());
  EXPECT_NE(scrambled, data);
  EXPECT_EQ(SlotTools::DecodeBundle(scrambled), data);

  // On zeros the output is the key itself: it depends on the position only and repeats.
  const core::Bytes key = SlotTools::DecodeBundle(core::Bytes(512, 0));
  EXPECT_EQ(key[0], 0);
  size_t period = 1;
  // Finds the smallest shift at which the key matches itself over the rest of the 512 bytes. If
  // none below 256 fits, the loop stops at 256 and the check after it fails.
  while (period < 256 && !std::equal(key.begin() + period, key.end(), key.begin()))
    ++period;
  EXPECT_LT(period, 256u);
  EXPECT_TRUE(SlotTools::DecodeBundle({}).empty());
}

}  // namespace
