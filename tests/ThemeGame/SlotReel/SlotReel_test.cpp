/*
 * Checks how a SlotReel column is built from its cells, rolls, settles, stops early and picks
 * filler symbols. The fixture tests start columns with Roll, step a simulated clock of 60 frames a
 * second, then read listeners, sounds, log and node positions; the two SlotReelBuild tests
 * assemble their own component so that its geometry is known. Roll receives the final symbols up
 * front, and End may replace them while the column still rolls. Lap rate, lap count and settle
 * time feed many of the expected frame numbers, so changing one of them moves many expectations
 * together.
 */
#include "ThemeGame/SlotReel/SlotReel.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "ThemeGame/SlotBingoFeature/SlotCoinFeature.h"
#include "ThemeGame/SlotBingoFeature/SlotExcludeFeature.h"
#include "ThemeGame/SlotGame/SlotBet.h"
#include "ThemeGame/SlotReel/SlotSymbolController.h"
#include "ThemeGame/SlotReel/SymbolNode.h"
#include "platform/testing/Harness.h"
#include "platform/ui/Graph.h"
#include "platform/ui/MovieClip.h"
#include "platform/ui/TextField.h"
#include "tests/ThemeGame/SlotReel/ReelBoard.h"

namespace {

using reeltest::Board;
using reeltest::kCols;
using reeltest::kRows;
using reeltest::RecordingTheme;
using Syms = std::vector<uint16_t>;

class SlotReelTest : public Board {
 protected:
  // Steps frame by frame: the number of frames after which `done` first holds, or -1.
  int FramesUntil(const std::function<bool()>& done, int maxFrames) {
    // The clock moves before done is tested, so a condition that already holds still gives 1, not
    // 0. A timeout gives -1, which matches no expected frame and fails the caller's comparison.
    for (int f = 1; f <= maxFrames; ++f) {
      h.Step();
      if (done()) return f;
    }
    return -1;
  }
};

// A stop at T = COUNT / 3 + 0.2 s lands on frame 60 x T at 60 frames a second.
TEST_F(SlotReelTest, EachColumnStopsAfterItsLapsAtThreeLapsASecond) {
  // Column c rolls 4 + c laps, plus nearWin more. Column 3 with nearWin 6 makes 13 laps: 13 / 3 +
  // 0.2 = 4.533 s, which is frame 272.
  struct Case {
    const char* what;
    int column;
    bool isLong;
    float nearWin;
    int stopFrame;
  };
  const Case cases[] = {
      {"column 0: 4 laps, 1.533 s", 0, false, 0, 92},
      {"column 1: 5 laps, 1.867 s", 1, false, 0, 112},
      {"column 2: 6 laps, 2.2 s", 2, false, 0, 132},
      {"column 3: 7 laps, 2.533 s", 3, false, 0, 152},
      {"column 4: 8 laps, 2.867 s", 4, false, 0, 172},
      {"column 3 after a second scatter in column 2: 6 laps more", 3, false, 6, 272},
      {"column 4 likewise: 12 laps more", 4, false, 12, 412},
      {"a long roll of column 0: 35 / 3 + 0.2 s", 0, true, 0, 712},
  };
  BuildReels();
  for (const auto& c : cases) {
    SlotReel& reel = *reels[c.column];
    // The coefficient lasts for one roll and is back at 0 after the stop, so each case sets its
    // own before Roll and the reels can be reused.
    reel.SetNearWinCoef(c.nearWin);
    int stops = 0;
    reel.Roll(
        {1, 2, 3}, [&] { ++stops; }, c.isLong);
    EXPECT_EQ(FramesUntil([&] { return stops > 0; }, 800), c.stopFrame) << c.what;
    h.Step(30);
    EXPECT_EQ(stops, 1) << c.what;
    EXPECT_EQ(reel.nearWinCoef, 0) << c.what;
  }
}

// The end flag in the theme's record tells a drawn symbol from a filler. A symbol changed during
// the settle would be seen to swap in place, so every drawn one has to be set by the last wrap.
TEST_F(SlotReelTest, DrawnSymbolsLandBottomRowFirstOnTheLastWrapAndNothingChangesInTheSettle) {
  RecordingTheme& theme = UseTheme();
  BuildReels(/*themeSetsSymbols=*/true);
  theme.sets.clear();
  const std::vector<Syms> syms = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 1, 2}, {3, 4, 5}};
  for (int c = 0; c < kCols; ++c)
    reels[c]->Roll(syms[c], {}, false);

  // Column 0 settles from 4 / 3 s (frame 80) to its stop at frame 92.
  auto column0Sets = [&] {
    return std::count_if(theme.sets.begin(), theme.sets.end(),
                         [](const auto& s) { return s.index % kCols == 0; });
  };
  // Frame 81 is just past the start of the settle and 11 more frames reach the stop, so the two
  // counts bracket the settle.
  h.Step(81);
  const auto before = column0Sets();
  h.Step(11);
  EXPECT_EQ(column0Sets(), before);
  h.Advance(3.0);

  std::map<int, uint16_t> drawn;
  for (const auto& s : theme.sets) {
    if (!s.end) continue;
    EXPECT_EQ(drawn.count(s.index), 0u) << "cell " << s.index << " got its drawn symbol twice";
    drawn[s.index] = s.sym;
  }
  ASSERT_EQ(drawn.size(), static_cast<size_t>(kRows * kCols));
  for (int c = 0; c < kCols; ++c) {
    for (int i = 0; i < kRows; ++i) {
      auto node = reels[c]->GetSymbolNode(i);
      // Cell numbers run across the rows: with five columns, column 1 row 2 is cell 1 + 2 * 5 = 11
      // and holds syms[1][2] = 6, shown as frame 5.
      EXPECT_EQ(drawn[c + i * kCols], syms[c][i]) << "column " << c << " row " << i;
      EXPECT_EQ(node->GetSymbol(), syms[c][i]);
      EXPECT_EQ(node->GetFrame(), syms[c][i] - 1);
      EXPECT_FLOAT_EQ(node->GetY(), reels[c]->oposes[i].y);
    }
  }
  // Row 0 is the bottom row on screen.
  EXPECT_GT(reels[0]->GetSymbolNode(0)->GetY(), reels[0]->GetSymbolNode(1)->GetY());
}

// End succeeds only while the column rolls and has not already been told to stop. On success its
// symbols and listener replace those given to Roll; on false the passed listener must stay
// uncalled, so quickStops ends at 1 after three calls.
TEST_F(SlotReelTest, QuickStopLandsItsSymbolsSoonerAndReplacesTheRollsListener) {
  BuildReels();
  SlotReel& reel = *reels[0];
  int rollStops = 0, quickStops = 0;
  EXPECT_FALSE(reel.End({4, 5, 6}, [&] { ++quickStops; })) << "nothing rolls yet";
  reel.Roll(
      {1, 1, 1}, [&] { ++rollStops; }, false);
  h.Step(30);
  ASSERT_TRUE(reel.End({4, 5, 6}, [&] { ++quickStops; }));
  EXPECT_FALSE(reel.End({7, 7, 7}, [&] { ++quickStops; })) << "a quick stop is not found again";
  // 1080 px done at 2160 px/s: two laps short of three, 0.5 s plus the settle, 0.06 s early in column 0.
  EXPECT_FLOAT_EQ(reel.endLength, 1080);
  EXPECT_FLOAT_EQ(reel.endTime, 0.64f);
  EXPECT_EQ(FramesUntil([&] { return quickStops > 0; }, 200), 39);
  // Column 0 would have stopped by itself at frame 92. These frames run well past that, so a
  // leftover of the first roll would still be noticed.
  h.Step(120);
  EXPECT_EQ(quickStops, 1);
  EXPECT_EQ(rollStops, 0);
  for (int i = 0; i < kRows; ++i) {
    EXPECT_EQ(reel.GetSymbolNode(i)->GetSymbol(), 4 + i);
    EXPECT_NEAR(reel.GetSymbolNode(i)->GetY(), reel.oposes[i].y, 1.0);
  }
}

// The controller rolls every column, gives its reel-done listener to the
// last one only, and on a tap calls End on every column the same way.
TEST_F(SlotReelTest, OneAllStoppedNotificationPerSpinWhetherRolledOutOrStoppedEarly) {
  // stopAtFrame picks the phase of the spin. At 20 every column rolls; at 162 the last one is two
  // frames into its settle, which began at 160; at 200 all have stopped, the last at 172.
  struct Case {
    const char* what;
    int stopAtFrame;  // -1: no stop asked
    int reelDowns;
  };
  const Case cases[] = {
      {"rolled out", -1, 5},
      {"stopped early: one stop sound for the grid", 20, 1},
      {"stop asked while the last column settles", 162, 5},
      {"stop asked after every column stopped", 200, 5},
  };
  BuildReels();
  int endings = 0;
  // The handler captures a local by reference, so it is removed by its handle before that local
  // goes out of scope.
  const int handle = SlotEvent::RegisterEvent("spin-ending", [&](const UniValue&) { ++endings; });
  for (const auto& c : cases) {
    int done = 0;
    endings = 0;
    audio().Clear();
    const Syms syms = {2, 3, 4};
    // Roll and End both pass a listener that raises the same counter, so done is 1 whichever is in
    // force, and wrong if both fire or neither does.
    for (int col = 0; col < kCols; ++col)
      reels[col]->Roll(syms, col == kCols - 1 ? std::function<void()>([&] { ++done; }) : nullptr, false);
    if (c.stopAtFrame >= 0) {
      h.Step(c.stopAtFrame);
      for (int col = 0; col < kCols; ++col)
        reels[col]->End(syms, col == kCols - 1 ? std::function<void()>([&] { ++done; }) : nullptr);
    }
    h.Step(400);
    EXPECT_EQ(done, 1) << c.what;
    EXPECT_EQ(endings, kCols) << c.what;
    EXPECT_EQ(Plays("reel_down"), c.reelDowns) << c.what;
  }
  SlotEvent::RemoveEvent("spin-ending", handle);
}

// The game's scatter and bonus ids are set first because the stop sound is chosen by comparing the
// drawn symbols with them. A scatter wins even when a bonus comes before it, and a stop plays one
// sound, not the special one on top of the plain one.
TEST_F(SlotReelTest, StopSoundNamesTheScatterOrTheBonus) {
  struct Case {
    const char* what;
    Syms syms;
    const char* played;
  };
  game->_SCATTER = 9;
  game->_BONUS = 8;
  const Case cases[] = {
      {"plain", {1, 2, 3}, "reel_down"},
      {"a scatter", {1, 9, 3}, "scatter_down"},
      {"a scatter before a bonus", {8, 9, 3}, "scatter_down"},
  };
  BuildReels();
  for (const auto& c : cases) {
    audio().Clear();
    reels[0]->Roll(c.syms, {}, false);
    h.Advance(2.0);
    EXPECT_EQ(Plays(c.played), 1) << c.what;
    EXPECT_EQ(Plays("reel_down") + Plays("scatter_down"), 1) << c.what;
  }
  // The game screen's sounds carry no "bonus": its lookup is what shows.
  reels[0]->Roll({8, 1, 1}, {}, false);
  h.Advance(2.0);
  EXPECT_TRUE(h.log().Contains("sound not find bonus"));
}

// A stand listener that returns true claims its node, and the column then reports its stop 18
// frames later, at 110 instead of 92. Cell 5 is row 1 of column 0: 0 + 1 * 5.
TEST_F(SlotReelTest, AClaimedCellHoldsTheCompletionForAThirdOfASecond) {
  struct Case {
    bool claim;
    int stopFrame;
  };
  BuildReels();
  for (const Case c : {Case{false, 92}, Case{true, 92 + 18}}) {
    int offered = 0;
    SlotSymbolController::Inst()._onStandListener = [&](SymbolNode& n) {
      ++offered;
      return c.claim && n.GetIdx() == 5;  // node 1 of column 0
    };
    int stops = 0;
    reels[0]->Roll(
        {1, 2, 3}, [&] { ++stops; }, false);
    EXPECT_EQ(FramesUntil([&] { return stops > 0; }, 200), c.stopFrame) << "claim " << c.claim;
    EXPECT_EQ(offered, kRows + 1) << "every node is offered, also after a claim";
  }
}

// With a count of 2, only nodes 0 and 1 are cleared and moved. The others, the spare node
// included, keep the position and frame they had before the roll.
TEST_F(SlotReelTest, NodesPastSymCountStandStill) {
  BuildReels();
  SlotReel& reel = *reels[0];
  reel.SetSymCount(2);
  std::vector<int> frames;
  for (int i = 0; i <= kRows; ++i)
    frames.push_back(reel.GetSymbolNode(i)->GetFrame());
  int cleared = 0;
  SlotSymbolController::Inst()._onClearListener = [&](SymbolNode&) { ++cleared; };
  reel.Roll({5, 5, 5}, {}, false);
  EXPECT_EQ(cleared, 2);
  // 50 frames at three laps a second make 2.5 laps, so a moving node is half a lap from home when
  // it is compared.
  h.Step(50);
  for (int i = 2; i <= kRows; ++i) {
    EXPECT_FLOAT_EQ(reel.GetSymbolNode(i)->GetY(), reel.oposes[i].y) << "node " << i;
    EXPECT_EQ(reel.GetSymbolNode(i)->GetFrame(), frames[i]) << "node " << i;
  }
  EXPECT_NE(reel.GetSymbolNode(0)->GetY(), reel.oposes[0].y);
}

TEST_F(SlotReelTest, AnticipationComesOnOnceBeforeTheStopWithItsHookAndSound) {
  RecordingTheme& theme = UseTheme();
  auto comp = ReelComp(3);
  auto effect = std::make_shared<ui::Graph>();
  effect->name = "particle1";  // made earlier by another column object on this component
  effect->SetVisible(false);
  comp->AddChild(effect);
  SlotReel reel(comp, 3, kRows, kCols, false);
  ASSERT_EQ(reel.GetNotifyEffect(), effect);

  reel.SetNearWinCoef(6);
  int stops = 0;
  reel.Roll(
      {1, 2, 3}, [&] { ++stops; }, false);
  // 13 laps stop at 4.533 s; the effect comes on 7 / 3 s before.
  EXPECT_EQ(FramesUntil([&] { return Plays("notify") > 0; }, 400), 272 - 140);
  EXPECT_TRUE(effect->visible());
  EXPECT_EQ(theme.lastReelNotices, std::vector<int>{3});
  EXPECT_TRUE(reel.notifyStarted);
  // FramesUntil counts afresh on each call: 132 frames led to the sound, and 140 more reach the
  // stop at 272.
  EXPECT_EQ(FramesUntil([&] { return stops > 0; }, 400), 140);
  EXPECT_EQ(Plays("notify"), 1);
  EXPECT_FALSE(effect->visible());
  EXPECT_FALSE(reel.notifyStarted);
}

// The effect stays null here, so BeginNotifyReelEffect has to work without one. A second call with
// no stop in between must not repeat the sound.
TEST_F(SlotReelTest, AMissingParticleIsLoggedAndTheNotifySoundStillPlays) {
  UseTheme();
  auto comp = ReelComp(2);
  auto holder = std::make_shared<ui::Graph>();
  holder->name = "particle";
  comp->AddChild(holder);
  SlotReel reel(comp, 2, kRows, kCols, false);
  EXPECT_TRUE(h.log().Contains("theme lack of particle FX_Notify"));
  EXPECT_EQ(reel.GetNotifyEffect(), nullptr);
  reel.BeginNotifyReelEffect();
  reel.BeginNotifyReelEffect();
  EXPECT_EQ(Plays("notify"), 1);
}

// A drawn symbol takes its text from the game's coin in that cell, while a filler uses the
// multiplier registered for its symbol times the bet: 3 x 1000 reads 3K.
TEST_F(SlotReelTest, CoinTextShowsTheCellsCoinOrTheFillersValue) {
  RecordingTheme& theme = UseTheme();
  BuildReels();
  SlotBet::Inst()._betLevels = {{0, 1000}};
  game->_coins[7] = 2000;
  SlotCoinFeature::Inst().AddSymbol(9, std::make_shared<std::vector<float>>(std::vector<float>{1.0f, 3.0f}));
  struct Case {
    const char* what;
    uint16_t sym;
    uint16_t idx;
    bool end;
    const char* text;  // nullptr: hidden
  };
  const Case cases[] = {
      {"a drawn symbol on a coin cell", 5, 7, true, "2K"},
      {"a drawn symbol elsewhere", 5, 8, true, nullptr},
      {"a coin filler: 3 x the bet", 9, 0, false, "3K"},
      {"another filler", 5, 0, false, nullptr},
  };
  SymbolNode& node = *reels[0]->GetSymbolNode(0);
  ASSERT_NE(node._coin, nullptr);
  for (const auto& c : cases) {
    theme.reelDown2.clear();
    // The text starts in the opposite state to the expected one, so a SetSymbol that leaves
    // visibility alone fails.
    node._coin->SetVisible(!c.text);
    reels[0]->SetSymbol(node, c.sym, c.idx, c.end);
    EXPECT_EQ(node.GetFrame(), c.sym - 1) << c.what;
    EXPECT_EQ(node._coin->visible(), c.text != nullptr) << c.what;
    if (c.text) {
      EXPECT_EQ(node._coin->text(), c.text) << c.what;
    }
    EXPECT_EQ(theme.reelDown2, c.end ? std::vector<int>{c.sym} : std::vector<int>{}) << c.what;
  }
}

// A ten-frame clip allows ids 0 to 10. Excluding 1 to 8 leaves 0, 9 and 10, and all three must
// come up in 300 draws, which also catches a range that ends too early.
TEST_F(SlotReelTest, FillersStayInTheClipsRangeAndSkipExcludedSymbols) {
  BuildReels();
  SlotReel& reel = *reels[0];
  ASSERT_EQ(reel.symbolFrameCount, 10);
  for (int s = 1; s <= 8; ++s)
    SlotExcludeFeature::Inst().AddSym(s, SlotGameType::MAIN_GAME);
  std::map<int, int> seen;
  for (int k = 0; k < 300; ++k)
    ++seen[reel.RandomSymbol()];
  for (const auto& [s, n] : seen) {
    EXPECT_TRUE(s == 0 || s == 9 || s == 10) << s;
  }
  EXPECT_EQ(seen.size(), 3u);
}

// The redraw is bounded: when the exclusions leave one frame it is still
// found, and when they leave none the filler logs and shows a frame anyway.
TEST_F(SlotReelTest, FillersEndWhenTheExclusionsLeaveOneFrameOrNone) {
  BuildReels();
  SlotReel& reel = *reels[0];
  ASSERT_EQ(reel.symbolFrameCount, 10);
  for (int s = 0; s <= 10; ++s) {
    if (s != 4) SlotExcludeFeature::Inst().AddSym(s, SlotGameType::MAIN_GAME);
  }
  for (int k = 0; k < 20; ++k)
    EXPECT_EQ(reel.RandomSymbol(), 4);
  EXPECT_EQ(h.log().Errors(), 0);
  SlotExcludeFeature::Inst().AddSym(4, SlotGameType::MAIN_GAME);
  const int s = reel.RandomSymbol();
  EXPECT_TRUE(s >= 0 && s <= 10) << s;
  // The failed pick logs one error in total, not one for each redraw.
  EXPECT_EQ(h.log().Errors(), 1);
}

// The y axis points down, so node 0 is the child with the largest y, whatever its name. Three rows
// keep four nodes counted from the bottom, which drops a fifth child at -360.
TEST(SlotReelBuild, NodeZeroIsTheLowestChildAndOnlyRowPlusOneAreKept) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, float>> children;  // name, y
    std::vector<const char*> order;
  };
  const Case cases[] = {
      {"n1 lowest", {{"n1", 360}, {"n2", 180}, {"n3", 0}, {"n4", -180}}, {"n1", "n2", "n3", "n4"}},
      {"n1 highest is reversed",
       {{"n1", -180}, {"n2", 0}, {"n3", 180}, {"n4", 360}},
       {"n4", "n3", "n2", "n1"}},
      {"five cells on three rows drop the highest",
       {{"n1", 360}, {"n2", 180}, {"n3", 0}, {"n4", -180}, {"n5", -360}},
       {"n1", "n2", "n3", "n4"}},
      {"bare numbers", {{"1", 360}, {"2", 180}, {"3", 0}, {"4", -180}}, {"1", "2", "3", "4"}},
  };
  for (const auto& c : cases) {
    testkit::Harness h;
    auto comp = std::make_shared<ui::Component>();
    for (const auto& [name, y] : c.children) {
      auto clip = std::make_shared<ui::MovieClip>();  // a cell may itself be a clip
      clip->name = name;
      clip->SetFrameCount(8);
      clip->SetPosition(0, y);
      comp->AddChild(clip);
    }
    SlotReel reel(comp, 2, 3, 5, false);
    ASSERT_EQ(reel.GetSymbols().size(), c.order.size()) << c.what;
    for (size_t i = 0; i < c.order.size(); ++i) {
      EXPECT_EQ(reel.GetSymbols()[i]->GetRoot()->name, c.order[i]) << c.what;
      EXPECT_EQ(reel.GetSymbols()[i]->GetIdx(), 2 + i * 5) << c.what;
    }
    // yIn is the y of the highest kept node. yOut lies one 180 px spacing below the lowest, 360 +
    // 180 = 540, and yStep is the distance between them, one lap of four nodes.
    EXPECT_FLOAT_EQ(reel.yIn, -180) << c.what;
    EXPECT_FLOAT_EQ(reel.yOut, 540) << c.what;
    EXPECT_FLOAT_EQ(reel.yStep, 720) << c.what;
    EXPECT_EQ(reel.symbolFrameCount, 8) << c.what;
  }
}

// A single cell gives no spacing to scroll by. The roll must still call its listener, or a spin
// waiting for this column would never finish, while End finds nothing to stop.
TEST(SlotReelBuild, AColumnWithOneCellLogsAndStillCompletesItsRoll) {
  testkit::Harness h;
  auto comp = std::make_shared<ui::Component>();
  auto clip = std::make_shared<ui::MovieClip>();
  clip->name = "n1";
  comp->AddChild(clip);
  SlotReel reel(comp, 0, 3, 5, false);
  EXPECT_GE(h.log().Errors(), 1);
  int stops = 0;
  reel.Roll(
      {1, 2, 3}, [&] { ++stops; }, false);
  EXPECT_FALSE(reel.End({1, 2, 3}, {}));
  h.Advance(2.0);
  EXPECT_EQ(stops, 1);
  EXPECT_FLOAT_EQ(clip->y(), 0);
}

}  // namespace
