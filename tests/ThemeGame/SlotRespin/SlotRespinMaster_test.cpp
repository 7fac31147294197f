/*
 * Checks the respin feature in two halves: Reset scripts a whole game in advance as a list of
 * frames, and playback then walks through that list as cells report that they are done. The
 * scripting tests run many random seeds and test rules that hold for any draw, mainly through
 * CheckScript, while the playback tests fill the frames by hand. All of them work on the one
 * SlotRespinMaster instance and set its fields directly. The last test pins the exact order of
 * random draws with a hash.
 */
#include "ThemeGame/SlotRespin/SlotRespinMaster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <set>
#include <vector>

#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "ThemeGame/SlotGame/Target/TargetController.h"
#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameTheme.h"
#include "platform/core/EngineRandom.h"
#include "platform/testing/Harness.h"

namespace {

// The main test derives 40 different totals from the seed, so 600 seeds try each total 15 times.
constexpr int kSeeds = 600;

struct CountingTheme : SlotGameTheme<CountingTheme> {
  int randomFeatures = 0;
  void RandomFeature() override { ++randomFeatures; }
};

struct RespinFixture : ::testing::Test {
  testkit::Harness h;
  SlotRespinMaster& m = SlotRespinMaster::Inst();

  static uint64_t Sum(const std::vector<GoldFrame>& frames) {
    uint64_t s = 0;
    // The start value s is 64 bits wide and sets the type of the running sum, so large amounts are
    // not added up as int.
    for (const auto& f : frames)
      s = std::accumulate(f._golds.begin(), f._golds.end(), s);
    return s;
  }
  static size_t Coins(const std::vector<GoldFrame>& frames) {
    size_t n = 0;
    for (const auto& f : frames)
      n += f._ids.size();
    return n;
  }

  // The invariants every script keeps, whatever the area and amounts.
  void CheckScript(uint64_t bet, const std::set<int32_t>& area, size_t firstCoins) {
    // A failed ASSERT returns from this helper only, so the calling test goes on with its own
    // checks.
    const auto& frames = m._frames;
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames[0]._ids.size(), firstCoins);
    std::set<int32_t> used;
    size_t coins = 0;
    int empties = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
      const GoldFrame& f = frames[i];
      ASSERT_EQ(f._ids.size(), f._golds.size());
      ASSERT_EQ(f._ids.size(), f._jpns.size());
      ASSERT_TRUE(f._boosts.empty());
      // The first frame holds the trigger coins and may fill the area; a later respin lands three
      // at most.
      ASSERT_LE(f._ids.size(), i == 0 ? area.size() : 3u);
      for (size_t k = 0; k < f._ids.size(); ++k) {
        ASSERT_TRUE(area.count(f._ids[k])) << f._ids[k];
        ASSERT_TRUE(used.insert(f._ids[k]).second) << "cell used twice";
        ASSERT_GE(f._golds[k], bet);
        // The divisor is at least 1, which keeps the remainder defined for a bet of 0.
        ASSERT_EQ(f._golds[k] % std::max<uint64_t>(bet, 1), 0u);
        ASSERT_TRUE(f._jpns[k].empty());
      }
      coins += f._ids.size();
      // Three empty respins in a row end the game: never while coins remain.
      if (f._ids.empty()) {
        ++empties;
      } else {
        ASSERT_LT(empties, 3) << "frame " << i;
        empties = 0;
      }
      // The count left is 3 at the start and after each frame with coins, and one less after an
      // empty frame. Coins, empty, empty, coins therefore shows 3, 3, 2, 1, and the frame after
      // that shows 3 again.
      const int expectLeft = i == 0 ? 3 : (frames[i - 1]._ids.empty() ? frames[i - 1]._leftCount - 1 : 3);
      ASSERT_EQ(f._leftCount, expectLeft) << "frame " << i;
    }
    // Only 15 coins, the full grid, end the script on a coin frame. Any smaller number is followed
    // by exactly three empty frames, even when a small custom area is already full, so the
    // shortest such script has four frames.
    if (coins == 15) {
      EXPECT_FALSE(frames.back()._ids.empty());
    } else {
      ASSERT_GE(frames.size(), 4u);
      const size_t n = frames.size();
      EXPECT_TRUE(frames[n - 1]._ids.empty() && frames[n - 2]._ids.empty() && frames[n - 3]._ids.empty());
      EXPECT_FALSE(frames[n - 4]._ids.empty());
      EXPECT_EQ(frames[n - 3]._leftCount, 3);
      EXPECT_EQ(frames[n - 2]._leftCount, 2);
      EXPECT_EQ(frames[n - 1]._leftCount, 1);
    }
  }
};

std::set<int32_t> Cells(int32_t n) {
  std::set<int32_t> s;
  for (int32_t i = 0; i < n; ++i)
    s.insert(i);
  return s;
}

// ---- scripting ----

TEST_F(RespinFixture, ScriptsPlaceEveryCoinAndPayTheTotalExactly) {
  std::set<size_t> counts;
  for (int seed = 1; seed <= kSeeds; ++seed) {
    core::EngineRandom::SeedAll(static_cast<uint64_t>(seed));
    // Totals run from 6 to 45 bets. Six bets is the least that pays six trigger coins one bet
    // each, so the sum can match the total exactly.
    const uint64_t total = 100u * static_cast<uint64_t>(6 + seed % 40);
    m.Reset(100, total);
    SCOPED_TRACE(seed);
    CheckScript(100, Cells(15), 6);
    ASSERT_EQ(Sum(m._frames), total);
    const size_t coins = Coins(m._frames);
    ASSERT_GE(coins, 6u);
    ASSERT_LE(coins, 15u);
    counts.insert(coins);
    EXPECT_EQ(m._frameId, 0);
    EXPECT_EQ(m._bet, 100u);
  }
  EXPECT_EQ(counts.size(), 10u);  // every count from 6 to 15 occurs
}

// Each coin is worth at least one bet, so 1000 at a bet of 100 can pay for ten coins and no more,
// although the grid has room for 15.
TEST_F(RespinFixture, ATotalOfTenBetsScriptsAtMostTenCoins) {
  for (int seed = 1; seed <= kSeeds; ++seed) {
    core::EngineRandom::SeedAll(static_cast<uint64_t>(seed));
    m.Reset(100, 1000);
    ASSERT_LE(Coins(m._frames), 10u) << seed;
    ASSERT_EQ(Sum(m._frames), 1000u);
  }
}

// The trigger coins come before the total: 250 would pay for two coins, yet six are placed at one
// bet each, so the script pays 600.
TEST_F(RespinFixture, ATotalBelowTheTriggerStillScriptsTriggerCoinsOfOneBet) {
  core::EngineRandom::SeedAll(3);
  m.Reset(100, 250);
  CheckScript(100, Cells(15), 6);
  EXPECT_EQ(Coins(m._frames), 6u);
  EXPECT_EQ(Sum(m._frames), 600u);
  // A bet of 0 pays nothing but still scripts the trigger.
  m.Reset(0, 5000);
  EXPECT_EQ(Coins(m._frames), 6u);
  EXPECT_EQ(Sum(m._frames), 0u);
}

// The first frame gets the smaller of the trigger count and the number of cells. With three cells,
// three coins must carry all 400, so single coins are worth several bets.
TEST_F(RespinFixture, SmallCustomAreasAreClampedToTheirCells) {
  struct Case {
    std::vector<int32_t> area;
    size_t firstCoins;
  };
  const std::vector<Case> cases = {
      {{3, 4, 5, 6, 7, 8, 9, 10}, 6},  // 8 cells: 6 to 8 coins
      {{3, 4, 5, 6, 7}, 5},            // 5 cells: no range for extra coins
      {{12, 13, 14}, 3},               // fewer cells than the trigger
  };
  for (const auto& c : cases) {
    m._customRespinArea = c.area;
    const std::set<int32_t> area(c.area.begin(), c.area.end());
    for (int seed = 1; seed <= 200; ++seed) {
      core::EngineRandom::SeedAll(static_cast<uint64_t>(seed));
      m.Reset(10, 10 * 40);
      SCOPED_TRACE(testing::Message() << c.area.size() << " cells, seed " << seed);
      CheckScript(10, area, c.firstCoins);
      ASSERT_LE(Coins(m._frames), c.area.size());
      ASSERT_EQ(Sum(m._frames), 400u);
    }
  }
}

TEST_F(RespinFixture, TheThemesRespinCountSetsTheTriggerAndIsClampedToTheGrid) {
  CountingTheme theme;
  m.theme = &theme;
  theme.IsChangeRespinCount = true;
  theme.RespinChangeCount = 8;
  EXPECT_EQ(m.triggerRespinCount(), 8);
  core::EngineRandom::SeedAll(1);
  m.Reset(10, 10 * 100);
  EXPECT_EQ(m._frames[0]._ids.size(), 8u);
  EXPECT_EQ(theme.randomFeatures, 1);

  // 20 is cut to the 15 cells of the grid. Every cell is then filled in the first frame, which
  // leaves no respins to script and puts the whole total there.
  theme.RespinChangeCount = 20;
  m.Reset(10, 10 * 100);
  EXPECT_EQ(m._frames[0]._ids.size(), 15u);
  EXPECT_EQ(Coins(m._frames), 15u);
  EXPECT_EQ(m._frames.size(), 1u);  // a full grid ends the game at once
  EXPECT_EQ(Sum(m._frames), 1000u);

  theme.IsChangeRespinCount = false;
  EXPECT_EQ(m.triggerRespinCount(), 6);
}

TEST_F(RespinFixture, ResetListenerSeesTheScriptAndCoinCount) {
  size_t seen = 0;
  int32_t coins = -1;
  // The listener has to run after the script is complete, since it is handed the frames and the
  // total number of coins in them.
  m._resetListener = [&](std::vector<GoldFrame>& frames, int32_t n) {
    seen = frames.size();
    coins = n;
  };
  core::EngineRandom::SeedAll(11);
  m.Reset(50, 50 * 30);
  EXPECT_EQ(seen, m._frames.size());
  EXPECT_EQ(static_cast<size_t>(coins), Coins(m._frames));
}

// ---- playback ----

TEST_F(RespinFixture, PlaybackAdvancesAfterEveryCellOfAFrameReported) {
  std::vector<SlotUIMSG> messages;
  for (SlotUIMSG msg : {SlotUIMSG::ON_RESPIN_FRAME_DONE, SlotUIMSG::ON_RESPIN_COMPLETE}) {
    SlotUIMaster::Inst().BindUI(
        msg, [&messages, msg](const std::any&, SlotNextAction) { messages.push_back(msg); });
  }
  // Frame 0 is the trigger, so StartRespin moves to frame 1. Each 15 reports, one for each cell,
  // advance one frame; with three frames, 30 reports take the index to 3 and the game is done.
  m._frames.resize(3);
  int started = 0;
  m._startRespinListener = [&] { ++started; };
  m.StartRespin();
  EXPECT_EQ(m._frameId, 1);
  EXPECT_EQ(started, 1);
  for (int i = 0; i < 14; ++i)
    m.OnSpinDone();
  EXPECT_EQ(m._frameId, 1);
  EXPECT_TRUE(messages.empty());
  m.OnSpinDone();
  EXPECT_EQ(m._frameId, 2);
  EXPECT_EQ(messages, std::vector<SlotUIMSG>{SlotUIMSG::ON_RESPIN_FRAME_DONE});
  for (int i = 0; i < 15; ++i)
    m.OnSpinDone();
  EXPECT_TRUE(m.Done());
  EXPECT_EQ(messages.back(), SlotUIMSG::ON_RESPIN_COMPLETE);

  // Pirate mode: a frame is as many cells as the theme says.
  m._isPirateTheme = true;
  // AddSpinCountMax adds to the value set before it, so 4 + 2 = 6 reports complete a frame here
  // instead of 15.
  m.SetSpinCountMax(4);
  m.AddSpinCountMax(2);
  m._frameId = 0;
  for (int i = 0; i < 6; ++i)
    m.OnSpinDone();
  EXPECT_EQ(m._frameId, 1);
}

TEST_F(RespinFixture, FramesOutsideTheScriptAreEmptyAndLogged) {
  // The capture is opened before the first read because both bad reads are counted: frame 0 of an
  // empty script, and index 2 in a script of two frames.
  core::LogCapture log;
  EXPECT_TRUE(m.GetFrame0()._ids.empty());
  m._frames.resize(2);
  m._frames[1]._ids = {4};
  m._frameId = 1;
  EXPECT_EQ(m.GetFrame()._ids, std::vector<int32_t>{4});
  EXPECT_EQ(m.GetFrameCount(), 1);
  m._frameId = 2;
  EXPECT_TRUE(m.Done());
  EXPECT_TRUE(m.GetFrame()._ids.empty());
  EXPECT_EQ(log.Errors(), 2);
}

TEST_F(RespinFixture, TheDefaultFrameWriterNumbersCellsColumnByColumnFromTheTop) {
  TargetController tc{json::Node(json::Document::object())};
  tc.SetSize(3, 5);
  tc._RESPIN = 13;
  m._frames.resize(1);
  // An id is column * 3 + row from the top, while the grid is stored row by row from the bottom.
  // Id 3 is column 1, top row, so it goes to 1 + 2 * 5 = 11. Id 15 would be column 5, which does
  // not exist; it is logged and nothing is written.
  m._frames[0]._ids = {0, 2, 3, 14, 15};  // 15 lies outside the grid
  std::vector<uint16_t> grid(15, 1);
  core::LogCapture log;
  m.ProduceWinReel(tc, grid);
  std::vector<uint16_t> want(15, 1);
  want[10] = 13;  // id 0: column 0, top row
  want[0] = 13;   // id 2: column 0, bottom row
  want[11] = 13;  // id 3: column 1, top row
  want[4] = 13;   // id 14: column 4, bottom row
  EXPECT_EQ(grid, want);
  EXPECT_EQ(log.Errors(), 1);
}

TEST_F(RespinFixture, ResetAndDestroyClearTheModesAndTheScript) {
  m._isPirateTheme = true;
  m._upBoost = 2;
  m._xBoost = 3;
  m._boost = 17;
  m._spinCount = 4;
  m._spinCountMax = 9;
  m._customRespinArea = {1, 2};
  m._frames.resize(3);
  m._startRespinListener = [] {};
  m._endRespinListener = [] {};
  m._resetListener = [](std::vector<GoldFrame>&, int32_t) {};
  m._isNeZhaTheme = true;
  m.Destroy();
  EXPECT_FALSE(m._isPirateTheme);
  EXPECT_EQ(m._upBoost + m._xBoost + m._spinCount + m._spinCountMax, 0);
  // The idle value of _boost is -1, not 0, so it is checked apart from the counters summed above.
  EXPECT_EQ(m._boost, -1);
  EXPECT_TRUE(m._customRespinArea.empty());
  EXPECT_TRUE(m._frames.empty());
  EXPECT_FALSE(m._startRespinListener || m._endRespinListener || m._resetListener);
  EXPECT_TRUE(m._isNeZhaTheme);  // not a mode Destroy touches
  m._upBoost = 1;
  m._xBoost = 1;
  m.Clear();
  EXPECT_EQ(m._upBoost + m._xBoost, 0);
}

}  // namespace

namespace {

// Seeded scripts replay exactly: a change to the draws' order changes this hash.
TEST_F(RespinFixture, ScriptDrawOrderIsStable) {
  // Seeding happens once, before the loop, so each script starts where the draws of the one before
  // ended. One extra draw early on shifts everything after it.
  core::EngineRandom::SeedAll(20260101);
  uint64_t h = 1469598103934665603ull;
  // Xor followed by multiply makes the result depend on the order of the values as well as on the
  // values. Unsigned overflow wraps, so the hash is the same on every platform.
  const auto mix = [&h](uint64_t v) {
    h ^= v;
    h *= 1099511628211ull;
  };
  for (int k = 0; k < 40; ++k) {
    m.Reset(100, 100u * static_cast<uint64_t>(6 + k));
    for (const auto& f : m._frames) {
      mix(static_cast<uint64_t>(f._leftCount));
      for (size_t i = 0; i < f._ids.size(); ++i) {
        mix(static_cast<uint64_t>(f._ids[i]));
        mix(f._golds[i]);
      }
    }
  }
  // A deliberate change to the order or number of draws needs a new value here; the rules in
  // CheckScript hold independently of it.
  EXPECT_EQ(h, 9801453567831128418ull);
}

}  // namespace
