/*
 * Checks how a SlotCollect meter counts, pays and saves. OnCollect raises the count, OnComplete
 * raises the level, and OnBetChanged parks the live state in _betSnapshots under the old bet
 * before taking up the state of the new one. Coin rewards also depend on a history bet, which the
 * fixture stores in SlotDB before each test. The save tests write a block with Save or by hand and
 * Read it into a new meter, including old versions and damaged or shortened bytes.
 */
#include "ThemeGame/SlotGame/SlotCollect.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <utility>
#include <vector>

#include "SlotCore/SlotCore/SlotDB.h"
#include "ThemeGame/SlotGame/SlotBet.h"
#include "platform/core/ByteReader.h"
#include "platform/core/ByteWriter.h"
#include "platform/testing/Harness.h"
#include "tests/ThemeGame/SlotGame/CoreLinksFake.h"

namespace {

// The harness is a member, so it exists before SetUp installs the core links. The fake stays
// reachable, so a test can set the player level it reports.
struct CollectFixture : ::testing::Test {
  testkit::Harness h;
  CoreLinksFake core;

  void SetUp() override {
    core.Install();
    // Coin rewards are multiplied by this value: a base of 2 pays 2 x 100000 = 200000 at level 0.
    SlotDB::Inst("default").SetLong("hisb", 100000);
  }
};

TEST_F(CollectFixture, TargetsGrowByTheStepUpToTheTopCount) {
  // Base target 20 and step 10: one completion gives 30, and later ones leave both the target and
  // CurrentLevel where they are.
  SlotCollect meter(7, 20, 0, "coin", 10);
  std::vector<int32_t> targets;
  for (int cycle = 0; cycle < 4; ++cycle) {
    targets.push_back(meter.GetTargetCount());
    meter.OnComplete();
  }
  EXPECT_EQ(targets, (std::vector<int32_t>{20, 30, 30, 30}));
  EXPECT_EQ(meter.CurrentLevel(), 1);
}

TEST_F(CollectFixture, LoopModeFallsBackToTheBaseAfterTheLastLevel) {
  struct Case {
    int levels;
    int completions;
    int32_t level;
  };
  // With 8 levels the valid ones are 0 to 7, so the eighth completion gives 0 and the ninth 1. A
  // loop length of 0 sets no last level: twelve completions give level 12 and a target of 5 + 10 x
  // 12 = 125.
  const Case cases[] = {{8, 7, 7}, {8, 8, 0}, {8, 9, 1}, {0, 12, 12}};
  for (const Case& c : cases) {
    SlotCollect meter(7, 5, 0, "wheel", 10);
    meter.SetLoop(c.levels);
    for (int i = 0; i < c.completions; ++i)
      meter.OnComplete();
    EXPECT_EQ(meter._completeCount, c.level) << c.levels << " levels, " << c.completions << " completions";
    EXPECT_EQ(meter.GetTargetCount(), 5 + 10 * c.level);
  }
}

TEST_F(CollectFixture, CoinAndDiamondRewardsScaleWithTheHistoryBetAndTheLevel) {
  struct Case {
    const char* type;
    uint64_t cycle0, cycle1;
  };
  // "coin" and "diamond1" pay base x history bet x (level + 1), so 2 x 100000 x 2 = 400000 after
  // one completion. "wheel" and "diamond" pay the plain base at both levels.
  const Case cases[] = {
      {"coin", 200000, 400000}, {"diamond1", 200000, 400000}, {"wheel", 2, 2}, {"diamond", 2, 2}};
  for (const Case& c : cases) {
    SlotCollect meter(7, 20, 2, c.type, 10);
    EXPECT_EQ(meter.GetReward(), c.cycle0) << c.type;
    meter.OnComplete();
    EXPECT_EQ(meter.GetReward(), c.cycle1) << c.type;
    EXPECT_EQ(meter.GetOriginReward(), 2u);
  }
}

TEST_F(CollectFixture, CountingStopsAtAPositiveTarget) {
  struct Case {
    int32_t target;
    int collects;
    int32_t count;
    bool done;
  };
  // A positive target caps the count: nine collects toward 3 stop at 3. Target 0 is done yet goes
  // on counting, and target -1 counts to 4 without being done.
  const Case cases[] = {
      {3, 2, 2, false}, {3, 3, 3, true}, {3, 9, 3, true}, {0, 9, 9, true}, {-1, 4, 4, false}};
  for (const Case& c : cases) {
    SlotCollect meter(7, c.target, 0, "coin", 10);
    for (int i = 0; i < c.collects; ++i)
      meter.OnCollect();
    EXPECT_EQ(meter.CurrentCount(), c.count) << "target " << c.target;
    EXPECT_EQ(meter.IsDone(), c.done) << "target " << c.target;
  }
  SlotCollect meter(7, 4, 0, "coin", 10);
  meter.OnCollect();
  EXPECT_FLOAT_EQ(meter.Progress(), 0.25f);
  meter.OnCollect();
  meter._grids = {true, false, true};
  // OnComplete unmarks the grid but keeps its length, and leaves the count of 2 for Clear to
  // reset.
  meter.OnComplete();
  EXPECT_EQ(meter.CurrentCount(), 2);  // the binding clears it
  EXPECT_EQ(meter._grids, (std::vector<bool>{false, false, false}));
  meter.Clear();
  EXPECT_EQ(meter.CurrentCount(), 0);
}

TEST_F(CollectFixture, EachBetKeepsItsOwnState) {
  SlotCollect meter(7, 20, 1, "coin", 10);
  meter._grids = {false, false, false, false};
  meter.InitBet(100);
  meter.OnCollect();
  meter.OnCollect();
  meter.OnComplete();
  // Set after OnComplete, which would have wiped the mark. Bet 100 now holds count 2, level 1 and
  // one mark.
  meter._grids[1] = true;

  meter.OnBetChanged(500);  // first visit: fresh, marks of the same length
  EXPECT_EQ(meter.CurrentCount(), 0);
  EXPECT_EQ(meter._completeCount, 0);
  EXPECT_EQ(meter._grids, (std::vector<bool>(4, false)));
  EXPECT_EQ(meter.GetReward(), 100000u);
  meter.OnCollect();

  meter.OnBetChanged(100);
  EXPECT_EQ(meter.CurrentCount(), 2);
  EXPECT_EQ(meter._completeCount, 1);
  EXPECT_EQ(meter._grids, (std::vector<bool>{false, true, false, false}));
  EXPECT_EQ(meter.GetReward(), 200000u);
  EXPECT_EQ(meter._currentBet, 100u);

  meter.OnBetChanged(100);  // same bet: nothing moves
  EXPECT_EQ(meter.CurrentCount(), 2);

  meter.OnBetChanged(500);
  EXPECT_EQ(meter.CurrentCount(), 1);
}

// A bet still at level 0 with nothing collected is what an unplayed bet
// holds: it is left out, so a fresh bet floor after a reload loses nothing,
// while a bet with any progress is listed and its loss shows.
TEST_F(CollectFixture, StateByBetListsOnlyBetsWithProgress) {
  SlotCollect meter(7, 20, 1, "coin", 10);
  meter.InitBet(100);
  meter.OnComplete();
  meter.OnBetChanged(200);
  meter.OnCollect();
  meter.OnBetChanged(500);  // the risen floor: nothing yet
  using State = std::map<uint64_t, std::pair<int32_t, int32_t>>;
  auto listed = [&meter] {
    State out;
    for (const auto& [bet, s] : meter.StateByBet())
      out[bet] = {s.level, s.count};
    return out;
  };
  EXPECT_EQ(listed(), (State{{100, {1, 0}}, {200, {0, 1}}}));
  // Bet 500 is still the live bet, so its collect is listed without a bet change to park it.
  meter.OnCollect();
  EXPECT_EQ(listed(), (State{{100, {1, 0}}, {200, {0, 1}}, {500, {0, 1}}}));
  meter._betSnapshots.erase(100);  // a lost level
  EXPECT_EQ(listed(), (State{{200, {0, 1}}, {500, {0, 1}}}));
}

TEST_F(CollectFixture, AMeterWithoutABetParksUnderBetZero) {
  SlotCollect meter(7, 20, 1, "coin", 10);
  meter.InitBet(100);
  meter.OnCollect();
  meter.ClearAllSnapshots();
  EXPECT_EQ(meter._currentBet, 0u);
  EXPECT_TRUE(meter._betSnapshots.empty());
  EXPECT_TRUE(meter._grids.empty());
  meter.OnCollect();  // played with no bet held
  meter.OnBetChanged(100);
  EXPECT_EQ(meter.CurrentCount(), 0);  // bet 100's old state went with the snapshots
  ASSERT_EQ(meter._betSnapshots.count(0), 1u);
  // The count is 1, not 2: ClearAllSnapshots also zeroed the live count left from the collect at
  // bet 100.
  EXPECT_EQ(meter._betSnapshots[0].collectCount, 1);
}

// ---- save block ----

core::ByteWriter SaveOf(const SlotCollect& m, int32_t salt) {
  core::ByteWriter w;
  m.Save(w, 1, salt);  // the version passed is not used
  return w;
}

TEST_F(CollectFixture, ASavedBlockReadsBackWithItsSnapshots) {
  // The largest int pushes count + salt past the int32 range, so salting has to wrap and unwrap
  // without loss.
  for (int32_t salt : {0, 12345, -99, std::numeric_limits<int32_t>::max()}) {
    SlotCollect meter(7, 20, 1, "coin", 10);
    meter._grids = {true, false};
    meter.InitBet(100);
    meter.OnCollect();
    meter.OnBetChanged(300);
    meter.OnCollect();
    meter.OnCollect();
    meter.OnComplete();
    // Three marks here against two in the snapshot of bet 100: each state needs its own mark count
    // in the block.
    meter._grids = {false, true, true};
    core::ByteWriter w = SaveOf(meter, salt);

    SlotCollect back(7, 20, 1, "coin", 10);
    core::ByteReader r(w.bytes());
    back.Read(r, SlotCollect::kSaveVersion, salt);
    EXPECT_TRUE(r.ok());
    // Another meter's block can follow in a theme record, so Read must consume exactly what Save
    // wrote.
    EXPECT_EQ(r.remaining(), 0u);
    EXPECT_EQ(back._collectCount, 2) << salt;
    EXPECT_EQ(back._completeCount, 1);
    EXPECT_EQ(back._realReward, meter._realReward);
    EXPECT_EQ(back._grids, meter._grids);
    EXPECT_EQ(back._currentBet, 300u);
    ASSERT_EQ(back._betSnapshots.size(), 1u);  // bet 300's state is the live one
    EXPECT_EQ(back._betSnapshots[100].collectCount, 1);
    EXPECT_EQ(back._betSnapshots[100].completeCount, 0);
    EXPECT_EQ(back._betSnapshots[100].grids, (std::vector<bool>{true, false}));
  }
}

TEST_F(CollectFixture, ANegativeBaseTargetSavesItsCountAsZero) {
  SlotCollect meter(7, -1, 0, "coin", 10);
  meter.OnCollect();
  meter.OnCollect();
  core::ByteWriter w = SaveOf(meter, 5);
  core::ByteReader r(w.bytes());
  // The count is the first field. The live count is 2, but 0 is saved, so the salted value is 0 +
  // 5 = 5 and not 7.
  EXPECT_EQ(SlotDB::ReadInt(r), 5);
}

TEST_F(CollectFixture, OldRecordsParkTheirStateAtTheMaxBetLevelsBet) {
  SlotBet::Inst()._betLevels = {{1, 100}, {1, 200}, {5, 500}};
  core.level = 1;
  SlotBet::Inst().UpdateMaxBetLevel();  // max bet level 1: bet 200
  struct Case {
    int32_t version;
    int32_t count, level;
    bool grids;
    bool parked;
  };
  // These versions carry no bet, and only version 6 has marks. A nonzero count or level gets the
  // state parked; the third row has marks alone, so its meter stays at bet 0.
  const Case cases[] = {
      {4, 3, 0, false, true}, {6, 0, 2, true, true}, {6, 0, 0, true, false}, {1, 0, 0, false, false}};
  for (const Case& c : cases) {
    const int32_t salt = 77;
    core::ByteWriter w;
    SlotDB::WriteInt(w, SlotDB::AddSalt(c.count, salt));
    SlotDB::WriteInt(w, SlotDB::AddSalt(c.level, salt));
    SlotDB::WriteUlong(w, 9);
    if (c.grids) {
      SlotDB::WriteInt(w, SlotDB::AddSalt(2, salt));
      SlotDB::WriteBool(w, true);
      SlotDB::WriteBool(w, false);
    }
    SlotCollect meter(7, 20, 1, "coin", 10);
    core::ByteReader r(w.bytes());
    meter.Read(r, c.version, salt);
    EXPECT_EQ(r.remaining(), 0u) << "version " << c.version;
    EXPECT_EQ(meter._collectCount, c.count);
    EXPECT_EQ(meter._completeCount, c.level);
    EXPECT_EQ(meter._realReward, 9u);
    EXPECT_EQ(meter._grids.size(), c.grids ? 2u : 0u);
    if (c.parked) {
      EXPECT_EQ(meter._currentBet, 200u) << "version " << c.version;
      // The state is copied: it stands in the live fields and in the snapshot of bet 200 alike.
      ASSERT_EQ(meter._betSnapshots.count(200), 1u);
      EXPECT_EQ(meter._betSnapshots[200].collectCount, c.count);
      EXPECT_EQ(meter._betSnapshots[200].completeCount, c.level);
    } else {
      EXPECT_EQ(meter._currentBet, 0u) << "version " << c.version;
      EXPECT_TRUE(meter._betSnapshots.empty());
    }
  }
}

TEST_F(CollectFixture, ADamagedCountReadsNoFurtherThanTheBytesThere) {
  core::ByteWriter w;
  SlotDB::WriteInt(w, 1);
  SlotDB::WriteInt(w, 0);
  SlotDB::WriteUlong(w, 0);
  // Only two marks follow this huge count. Read has to keep those two and stop at the end of the
  // data.
  SlotDB::WriteInt(w, std::numeric_limits<int32_t>::max());  // grid count
  SlotDB::WriteBool(w, true);
  SlotDB::WriteBool(w, true);
  SlotCollect meter(7, 20, 1, "coin", 10);
  core::ByteReader r(w.bytes());
  meter.Read(r, SlotCollect::kSaveVersion, 0);
  EXPECT_EQ(meter._grids, (std::vector<bool>{true, true}));
  EXPECT_FALSE(r.ok());  // the missing snapshot count fails the reader for the record's owner to see
  EXPECT_TRUE(meter._betSnapshots.empty());

  core::ByteWriter neg;
  for (int32_t v : {0, 0})
    SlotDB::WriteInt(neg, v);
  SlotDB::WriteUlong(neg, 0);
  SlotDB::WriteInt(neg, 0);   // no grids
  SlotDB::WriteInt(neg, -5);  // snapshot count: negative is none
  SlotDB::WriteUlong(neg, 40);
  SlotCollect other(7, 20, 1, "coin", 10);
  core::ByteReader rn(neg.bytes());
  other.Read(rn, SlotCollect::kSaveVersion, 0);
  EXPECT_TRUE(rn.ok());
  EXPECT_TRUE(other._betSnapshots.empty());
  // The 8 bytes after the negative count are taken as the current bet, so that count consumes no
  // snapshot data.
  EXPECT_EQ(other._currentBet, 40u);
}

TEST_F(CollectFixture, EveryCutOfASavedBlockReadsWithoutRunningPastIt) {
  SlotCollect meter(7, 20, 1, "coin", 10);
  meter._grids = {true, false, true};
  meter.InitBet(100);
  meter.OnCollect();
  meter.OnBetChanged(200);
  core::ByteWriter w = SaveOf(meter, 31);
  const core::Bytes& full = w.bytes();
  // The complete block is left out because it reads well. Each shorter prefix lacks at least part
  // of the last field, the current bet, so the reader must end up failed.
  for (size_t cut = 0; cut < full.size(); ++cut) {
    core::Bytes part(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(cut));
    SlotCollect back(7, 20, 1, "coin", 10);
    core::ByteReader r(part);
    back.Read(r, SlotCollect::kSaveVersion, 31);
    EXPECT_FALSE(r.ok()) << "cut at " << cut;
    // The block holds three marks and one snapshot; a cut may yield fewer but not more.
    EXPECT_LE(back._grids.size(), 3u);
    EXPECT_LE(back._betSnapshots.size(), 1u);
  }
}

}  // namespace
