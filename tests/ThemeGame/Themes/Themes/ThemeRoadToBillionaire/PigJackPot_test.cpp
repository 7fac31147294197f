#include "ThemeGame/Themes/Themes/ThemeRoadToBillionaire/PigJackPot.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "SlotCore/SlotCore/SlotDB.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/ByteReader.h"
#include "platform/core/ByteWriter.h"
#include "platform/core/Files.h"
#include "tests/ThemeGame/SlotGame/SlotGameTestWorld.h"

namespace {

constexpr const char* kTheme = "theme_roadtobillionaire";

TEST(PigJackPot, PoolsGrowByOnePercentAndPayTheirBetMultiple) {
  struct Case {
    uint64_t bet;
    uint64_t added;
  } cases[] = {{199, 1}, {99, 0}, {100, 1}, {12345, 123}, {0, 0}};
  for (const Case& c : cases) {
    PigJackPot jp(7, 3, 4);
    jp.Onbet(c.bet);
    EXPECT_EQ(jp.progressived, c.added) << c.bet;
  }
  PigJackPot jp(14, 450, 500);
  jp.progressived = 77;
  EXPECT_EQ(jp.Coins(false, 1000), 77u + 450000u);
  EXPECT_EQ(jp.Coins(true, 1000), 77u + 500000u);
}

// The ladder from 7 to 14 pigs: 7 pays the first rung, 14 and more the
// last; paying one empties its pool alone.
TEST(PigJackPot, AnAwardEmptiesOnlyItsPool) {
  PigJackPots ladder;
  ladder.Onbet(10000);
  struct Case {
    int pigs;
    int level;
    uint64_t paid;
  } cases[] = {{7, 0, 100 + 3 * 10}, {8, 1, 100 + 10 * 10}, {14, 7, 100 + 450 * 10}, {16, 7, 0 + 450 * 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pigs);
    EXPECT_EQ(ladder.Award(c.pigs, false, 10), c.paid);
    EXPECT_EQ(ladder.jackPots[static_cast<size_t>(c.level)].progressived, 0u);
  }
  EXPECT_EQ(ladder.jackPots[2].progressived, 100u);
  EXPECT_EQ(ladder.jackPots[6].progressived, 100u);
}

// The record: the header and eight pools, 72 bytes, read back whole; a
// file cut short gives the pools it holds whole and 0 for the rest; no
// file leaves every pool at 0.
TEST(PigJackPot, TheRecordRoundTripsAndShortFilesReadWhatTheyHold) {
  slotgametest::GameWorld w;
  SlotDB::SeedSalts(7);
  PigJackPots saved;
  for (size_t i = 0; i < saved.jackPots.size(); ++i)
    saved.jackPots[i].progressived = 1000 * (i + 1) + 0x0102030405ULL * i;
  ASSERT_TRUE(saved.Save(kTheme));
  const core::Bytes bytes = w.RecordBytes(PigJackPots::FileName(kTheme));
  ASSERT_EQ(bytes.size(), 72u);
  PigJackPots read;
  EXPECT_TRUE(read.Load(kTheme));
  for (size_t i = 0; i < read.jackPots.size(); ++i)
    EXPECT_EQ(read.jackPots[i].progressived, saved.jackPots[i].progressived) << i;

  // 8 header bytes + two pools and half of a third.
  const core::Bytes cut(bytes.begin(), bytes.begin() + 8 + 8 * 2 + 4);
  ASSERT_TRUE(core::AtomicWrite(w.RecordPath(PigJackPots::FileName(kTheme)), core::ByteView(cut)));
  PigJackPots shortRead;
  shortRead.jackPots[5].progressived = 99;
  shortRead.Load(kTheme);
  for (size_t i = 0; i < shortRead.jackPots.size(); ++i)
    EXPECT_EQ(shortRead.jackPots[i].progressived, i < 2 ? saved.jackPots[i].progressived : 0u) << i;

  ASSERT_TRUE(SlotDB::DeleteDB(PigJackPots::FileName(kTheme)));
  PigJackPots missing;
  missing.jackPots[3].progressived = 5;
  EXPECT_FALSE(missing.Load(kTheme));
  for (const PigJackPot& jp : missing.jackPots)
    EXPECT_EQ(jp.progressived, 0u);
}

}  // namespace
