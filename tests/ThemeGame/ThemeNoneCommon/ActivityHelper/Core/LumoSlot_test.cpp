/*
 * Drives a slot's timed reel spin on a small generated board, stepping the engine world by hand so
 * that the frame times are known exactly. Rig starts the Spin sequence on the view's host, steps
 * the world until the completion callback fires, then reads the reels back as a grid. The last
 * tests leave the sequence out and call SetReelParas, Step or ResetSpinData themselves, to hold
 * the reels at a chosen moment or to look at the ids they are fed.
 */
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Core/LumoSlot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Core/LumoSlotCreateHelper.h"
#include "platform/engine/World.h"
#include "platform/task/TaskHost.h"
#include "platform/testing/Harness.h"
#include "platform/ui/MovieClip.h"
#include "tests/ThemeGame/ThemeNoneCommon/ActivityHelper/Core/MiniSlotBoard.h"

namespace {

using ActivityHelper::Core::LumoSlot;
using ActivityHelper::Core::LumoSlotCreateHelper;
using ActivityHelper::Core::Reel;
using ActivityHelper::Core::SpinLumoSlotParas;
using Grid = std::vector<std::vector<int>>;

// Members are built in declaration order, so the harness exists before the view, and the view
// before the slot made from it; destruction runs the other way.
struct Rig {
  testkit::Harness h;
  ui::Ptr<ui::Component> view = minislot::SlotComp("slot");
  std::shared_ptr<LumoSlot> slot = LumoSlotCreateHelper::CreateDefaultSlot(view, {});

  // Spins on the view's runner, stepping the world by the given frame times in turn; the frames it took.
  int Spin(SpinLumoSlotParas p, const std::vector<double>& steps, int maxFrames = 2000) {
    p.tslot = slot;
    bool done = false;
    view->host().Start(LumoSlot::Spin(std::move(p)), [&done] { done = true; });
    int frames = 0;
    while (!done && frames < maxFrames) {
      // The list of steps repeats and so must not be empty: with four entries, frames 2 and 6 both
      // take entry 2.
      h.world().Step(steps[static_cast<size_t>(frames) % steps.size()]);
      ++frames;
    }
    // A fatal assertion needs a void function, so a spin that runs out of frames is reported here
    // and the test goes on.
    EXPECT_TRUE(done);
    return frames;
  }

  // Row 0 the top row.
  Grid Shown() const {
    const auto& reels = slot->reels();
    // Symbol 0 is the lowest visible one, so row r reads symbol v - 1 - r: with three cells, row 0
    // reads symbol 2. Reel 0 stands for the height of all the reels.
    const int v = reels[0]->validCount();
    Grid g(static_cast<size_t>(v), std::vector<int>(reels.size()));
    for (size_t c = 0; c < reels.size(); ++c)
      for (int r = 0; r < v; ++r)
        g[static_cast<size_t>(r)][c] = reels[c]->GetValidSymbol(v - 1 - r).id();
    return g;
  }

  // Every visible symbol sits on a designed cell (the strip stopped dead).
  bool OnCells() const {
    // For k = 0, 1 and 2 the expected y is 200, 100 and 0, which is where a four-cell board reel
    // places n1, n2 and n3.
    for (const auto& reel : slot->reels())
      for (int k = 0; k < reel->validCount(); ++k)
        if (std::fabs(reel->GetValidSymbol(k).y() - static_cast<float>(2 - k) * minislot::kCell) > 0.01f)
          return false;
    return true;
  }
};

// The remainder keeps ids within 1 to 9, the frame count of the board's clips. Result(1) has 2, 5,
// 8, 2, 5 as its top row.
Grid Result(int seed) {
  Grid g(3, std::vector<int>(5));
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 5; ++c)
      g[static_cast<size_t>(r)][static_cast<size_t>(c)] = 1 + (seed + r * 5 + c * 3) % 9;
  return g;
}

SpinLumoSlotParas Paras(Grid rows, int rounds = 9, float secPerRound = 0.25555554f) {
  SpinLumoSlotParas p;
  p.rounds = rounds;
  p.secPerRound = secPerRound;
  p.resultIDs = std::move(rows);
  p.playSound = false;
  return p;
}

TEST(LumoSlot, ReelsStopOneRoundApartAndTheSpinEndsAFrameLater) {
  Rig rig;
  ASSERT_TRUE(rig.slot);
  std::vector<int> finishes(5, 0);
  std::vector<double> at(5, 0);
  double now = 0;
  int lastFinishFrame = -1;
  int frame = 0;
  rig.slot->onReelSpinFinish = [&](int i, LumoSlot&, Reel&) {
    ++finishes[static_cast<size_t>(i)];
    at[static_cast<size_t>(i)] = now;
    lastFinishFrame = frame;
  };
  SpinLumoSlotParas p = Paras(Result(1), 4, 0.5f);
  p.tslot = rig.slot;
  bool done = false;
  int doneFrame = -1;
  rig.view->host().Start(LumoSlot::Spin(std::move(p)), [&] {
    done = true;
    doneFrame = frame;
  });
  const double dt = 1.0 / 60;
  for (frame = 1; frame < 600 && !done; ++frame) {
    // The clock moves before the step, so a callback raised during the step records the time at
    // which that step ends.
    now += dt;
    rig.h.world().Step(dt);
  }
  ASSERT_TRUE(done);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(finishes[static_cast<size_t>(i)], 1) << "reel " << i;
    // Reel i is due after 4 + i rounds: 2.0 s for reel 0, 4.0 s for reel 4. The bounds below allow
    // for rounding in the summed time and for a stop that is noticed on the following frame.
    const double due = (4 + i) * 0.5;
    EXPECT_GE(at[static_cast<size_t>(i)], due - 1e-6) << "reel " << i;
    EXPECT_LT(at[static_cast<size_t>(i)], due + 1.5 * dt) << "reel " << i;
  }
  // The frame after the last stop finds every reel finished; the sequence ends at its next resume.
  EXPECT_EQ(doneFrame, lastFinishFrame + 2);
}

TEST(LumoSlot, TheGridShownIsTheResultAtAnyFrameRate) {
  struct Case {
    const char* name;
    std::vector<double> steps;
  };
  const Case cases[] = {
      {"30 fps", {1.0 / 30}},
      {"60 fps", {1.0 / 60}},
      {"144 fps", {1.0 / 144}},
      // A hitch of half a second crosses more cells than a reel holds.
      {"hitch", {1.0 / 60, 1.0 / 60, 0.5, 1.0 / 60}},
      {"headless steps", {0.9}},
  };
  for (const Case& c : cases) {
    Rig rig;
    for (int spin = 0; spin < 3; ++spin) {
      // The seeds 2, 9 and 16 leave 2, 0 and 7 modulo 9, so successive spins want different grids
      // and a reel still showing the previous result fails.
      const Grid want = Result(spin * 7 + 2);
      rig.Spin(Paras(want), c.steps);
      EXPECT_EQ(rig.Shown(), want) << c.name << ", spin " << spin;
      EXPECT_TRUE(rig.OnCells()) << c.name;
    }
  }
}

TEST(LumoSlot, GridModeLandsTheFirstRowAtTheBottom) {
  Rig rig;
  const Grid bottomUp = {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 1}, {2, 3, 4, 5, 6}};
  SpinLumoSlotParas p = Paras(bottomUp);
  p.useGrid = true;
  rig.Spin(std::move(p), {1.0 / 60});
  EXPECT_EQ(rig.Shown(), (Grid{bottomUp[2], bottomUp[1], bottomUp[0]}));
}

TEST(LumoSlot, NullAndShortListsLeaveRandomIdsAbove) {
  Rig rig;
  rig.Spin(Paras({}), {1.0 / 60});
  for (const auto& row : rig.Shown())
    for (int id : row) {
      EXPECT_GE(id, 1);
      EXPECT_LE(id, 9);
    }
  // Grid mode with one row: it fills the bottom row only.
  SpinLumoSlotParas p = Paras({{7, 7, 7, 7, 7}});
  p.useGrid = true;
  rig.Spin(std::move(p), {1.0 / 60});
  EXPECT_EQ(rig.Shown()[2], (std::vector<int>{7, 7, 7, 7, 7}));
}

TEST(LumoSlot, AnEaseThatSwingsBackHoldsTheReel) {
  Rig rig;
  rig.slot->SetReelParas(Paras(Result(3), 2, 1.0f));
  Reel& reel = *rig.slot->reels()[0];
  // Forward to 0.6 of the way, back to 0.3, forward again.
  auto ease = [](float t) { return t < 0.5f ? t * 1.2f : (t < 0.75f ? 0.3f : t); };
  // Reel 0 runs for two rounds of 1 s. Time 0.9 is t = 0.45 and eases to 0.54, 1.2 is t = 0.6 and
  // eases back to 0.3, and 1.9 is t = 0.95 and moves past the old mark.
  rig.slot->Step(0.9f, ease);
  const int cells = reel.spinParas().lastTotalIndex;
  const float y = reel.GetValidSymbol(0).y();
  rig.slot->Step(1.2f, ease);
  EXPECT_EQ(reel.spinParas().lastTotalIndex, cells);
  EXPECT_EQ(reel.GetValidSymbol(0).y(), y);
  rig.slot->Step(1.9f, ease);
  EXPECT_GT(reel.spinParas().lastTotalIndex, cells);
}

TEST(LumoSlot, DisposePutsEverySymbolBack) {
  Rig rig;
  std::vector<ui::Vec2> before;
  for (const auto& reel : rig.slot->reels())
    for (const auto& s : reel->symbols())
      before.push_back(s->position());
  rig.Spin(Paras(Result(5)), {1.0 / 60, 0.3});
  // Stopped midway: some symbols off their cells.
  rig.slot->SetReelParas(Paras(Result(6)));
  // Step takes the time since the start, not a frame's length. The first reel is due at 9 rounds,
  // about 2.3 s, so at 1.37 s the reels are still under way.
  rig.slot->Step(1.37f, nullptr);
  rig.slot->Dispose();
  size_t i = 0;
  for (const auto& reel : rig.slot->reels())
    for (const auto& s : reel->symbols())
      EXPECT_EQ(s->position(), before[i++]);
}

TEST(LumoSlot, ResultIdsFeedInBottomFirstAfterTheRandomOnes) {
  // Three rows, nine rounds: 24 random symbols, then bottom, middle, top, then random again.
  Rig rig;
  Reel::SpinParas p;
  p.resultIDs = {1, 2, 3};
  p.hasResult = true;
  p.ResetSpinData(*rig.slot->reels()[0], 9, 0.25f);
  // Nine rounds of three rows make 27 symbols, and the last three are the result: 27 - 3 = 24.
  EXPECT_EQ(p.invalidSymbolCount, 24);
  std::vector<int> fed;
  for (int i = 0; i < 28; ++i)
    fed.push_back(p.GetResultID());
  // Each call moves on by one symbol. Calls 24 to 26 read the top-first list from its end, and -1
  // stands for a random id, both before and after the result.
  EXPECT_EQ(std::vector<int>(fed.begin() + 24, fed.end()), (std::vector<int>{3, 2, 1, -1}));
  EXPECT_EQ(fed[23], -1);
}

}  // namespace
