/*
 * Drives a SlotEffect bound over a reel board through simulated time and checks what a win
 * presentation shows, hides, plays and schedules. Play covers the winning symbols with effect
 * cells and, after the all-lines phase, calls a completion function whose answer decides whether
 * the lines then cycle one by one. Those delayed steps are tweens on the effect root, so looking
 * for tweens there tells whether a presentation is still running. Stop cancels them and puts the
 * symbols back, except where merge or no-play marks hold a cell. The clock runs at 60 frames a
 * second, so 120 steps equal two seconds.
 */
#include "ThemeGame/SlotEffect/SlotEffect.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ThemeGame/SlotGame/SlotCollectConfig.h"
#include "ThemeGame/SlotGame/SlotEffectDef.h"
#include "ThemeGame/SlotGame/Target/TargetController.h"
#include "platform/json/Node.h"
#include "platform/tween/TweenClock.h"
#include "platform/ui/Graph.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/Transition.h"
#include "tests/ThemeGame/SlotReel/ReelBoard.h"

namespace {

using reeltest::kCols;
using reeltest::kRows;
using reeltest::RecordingTheme;

// A line of cells given as (row, column); each cell shows symbol 1 + column.
SlotLineResult Line(int index, const std::vector<std::pair<int, int>>& cells) {
  auto list = std::make_shared<SlotCells>();
  for (const auto& [r, c] : cells)
    list->push_back({static_cast<uint16_t>(r), static_cast<uint16_t>(c), static_cast<uint16_t>(1 + c)});
  return SlotLineResult(index, 1, 10, list);
}

// The total is fixed at 500 and is not the sum of the lines, so tests using it should not draw
// conclusions from the amounts.
SlotWinResult Win(std::vector<SlotLineResult> lines) {
  SlotWinResult r;
  r._totalWin = 500;
  r._winLines = std::move(lines);
  return r;
}

class SlotEffectTest : public reeltest::Board {
 protected:
  void SetUp() override {
    Board::SetUp();
    theme = &UseTheme();
    BuildReels();
    def = std::make_shared<SlotEffectDef>();
    // Only symbols 1 to 10 get an entry, with the number padded to two digits: 9 gives
    // skeletons/s09 and 10 gives skeletons/s10. The PlayOnce test relies on symbol 42 having none.
    for (int s = 1; s <= 10; ++s)
      def->_animations[s] = {"skeletons/s" + std::string(s < 10 ? "0" : "") + std::to_string(s), "win"};
    effectRoot = std::dynamic_pointer_cast<ui::Component>(screen->FindChild("effect"));
    fx.Init(effectRoot, reels, def, kRows, kCols);
    // Looked up before any Play and kept as a pointer, because a later search for "big" would miss
    // the loader once it is called "show" or "stand".
    big = screen->FindChild("big");
    fx.SetEffects(screen->GetTransition("win"), {big, screen->FindChild("small")});
  }

  // Takes column first, while the pairs given to Line are row first: the pair {1, 0} is checked as
  // Cell(0, 1).
  ui::Ptr<ui::Component> Cell(int c, int r) { return fx.GetEffectNodes()[c][r]; }
  bool Shown(int c, int r) { return Cell(c, r)->visible(); }
  bool SymbolShown(int c, int r) { return reels[c]->GetSymbolNode(r)->GetRoot()->visible(); }
  int ShownCells() {
    int n = 0;
    for (int c = 0; c < kCols; ++c)
      for (int r = 0; r < kRows; ++r)
        n += Shown(c, r);
    return n;
  }
  // Installs a new outcome generator holding n copies of one scatter cell. The tests depend on how
  // many there are, not on where they lie.
  void Scatters(size_t n) {
    game->_controller = std::make_shared<TargetController>(json::Parse("{}"));
    game->_controller->_scatters->assign(n, SlotCell{0, 0, 11});
  }
  // True while a tween is bound to the fixture's effect root. It keeps watching that root even
  // after fx is bound to another component.
  bool Pending() { return tween::TweenClock::lib().IsTweening(core::WeakDisposable(effectRoot)); }

  RecordingTheme* theme = nullptr;
  std::shared_ptr<SlotEffectDef> def;
  ui::Ptr<ui::Component> effectRoot;
  // A win-effect loader; the presentation renames it.
  ui::Ptr<ui::Object> big;
  SlotEffect fx;
};

TEST_F(SlotEffectTest, BindingLaysAnEffectCellOverEverySymbolCell) {
  ASSERT_EQ(fx.GetEffectNodes().size(), static_cast<size_t>(kCols));
  ASSERT_EQ(fx.effectNodes2.size(), static_cast<size_t>(kRows * kCols));
  EXPECT_EQ(fx.symbolSize, 180);
  for (int c = 0; c < kCols; ++c) {
    ASSERT_EQ(fx.GetEffectNodes()[c].size(), static_cast<size_t>(kRows));
    for (int r = 0; r < kRows; ++r) {
      auto cell = Cell(c, r);
      // The flat list holds the same cell objects row by row. With five columns, column 2 of row 1
      // is at 1 * 5 + 2 = 7.
      EXPECT_EQ(fx.effectNodes2[r * kCols + c], cell);
      EXPECT_EQ(fx.GetSymbolNode()[c][r], reels[c]->GetSymbolNode(r));
      EXPECT_EQ(cell->size(), (ui::Vec2{200, 200}));
      EXPECT_FALSE(cell->visible());
      // Both positions are compared in global coordinates, since the effect cell and the symbol
      // have different parents.
      const ui::Vec2 at = cell->LocalToGlobal({0, 0});
      const ui::Vec2 want = reels[c]->GetSymbolWorldPosition(r);
      EXPECT_FLOAT_EQ(at.x, want.x);
      EXPECT_FLOAT_EQ(at.y, want.y);
    }
  }
  // Row 0 of column 2 is the bottom cell of the third reel.
  EXPECT_EQ(reels[2]->GetSymbolWorldPosition(0), (ui::Vec2{90 + 360, 660 + 360}));
  auto bg = std::dynamic_pointer_cast<ui::Graph>(fx.GetBlackBG());
  ASSERT_NE(bg, nullptr);
  EXPECT_EQ(bg->name, "bg_normal");
  EXPECT_FALSE(bg->visible());
  EXPECT_FLOAT_EQ(bg->fillColor().a, 0.5f);
  EXPECT_EQ(bg->size(), effectRoot->size());
}

// A backdrop found in the view is borrowed, so Dispose must leave it alive; one the presenter made
// itself is disposed with it. Both pointers are held by the test, so their state can still be read
// afterwards.
TEST_F(SlotEffectTest, AViewsOwnBackdropIsUsedAndSurvivesTearDown) {
  SlotEffect other;
  auto view = std::make_shared<ui::Component>();
  auto bg = std::make_shared<ui::Graph>();
  bg->name = "bg";
  view->AddChild(bg);
  other.Init(view, reels, def, kRows, kCols);
  EXPECT_EQ(other.GetBlackBG(), bg);
  other.Dispose();
  EXPECT_FALSE(bg->disposed());
  EXPECT_EQ(other.rootNode, nullptr);
  other.Dispose();  // unbound: nothing
  // The presenter's own backdrop goes with it.
  auto own = fx.GetBlackBG();
  fx.Dispose();
  EXPECT_TRUE(own->disposed());
  EXPECT_TRUE(fx.GetEffectNodes().empty());
}

// Binding again, without a Clear between, starts from the new board alone:
// the old cells are disposed, and nothing of the old board's marks stays.
TEST_F(SlotEffectTest, BindingAgainStartsFromTheNewBoardAlone) {
  // A copy of the list, so the old cells can still be examined after Init has replaced the
  // presenter's own list.
  const auto oldCells = fx.slotCells;
  const auto oldBackdrop = fx.GetBlackBG();
  // Leaves shown cells and a pending completion step behind, which gives the second Init something
  // real to clean up.
  fx.Play(Win({Line(0, {{1, 0}, {1, 1}, {1, 2}})}), [] { return true; });
  fx.NoPlayEffect.insert(3);
  fx.mergedCols[2] = true;
  auto other = std::make_shared<ui::Component>();
  fx.Init(other, reels, def, kRows, kCols);
  EXPECT_EQ(fx.slotCells.size(), static_cast<size_t>(kRows * kCols));
  EXPECT_EQ(fx.effectNodes.size(), static_cast<size_t>(kCols));
  EXPECT_EQ(fx.effectNodes2.size(), static_cast<size_t>(kRows * kCols));
  for (const auto& cell : oldCells)
    EXPECT_TRUE(cell->disposed());
  EXPECT_TRUE(oldBackdrop->disposed());
  EXPECT_TRUE(fx.NoPlayEffect.empty());
  EXPECT_TRUE(fx.mergedCols.empty());
  EXPECT_TRUE(fx.showingNodes.empty());
  EXPECT_FALSE(Pending());  // the old board's steps were cancelled
}

// Every meter can be served again in the next spin.
TEST_F(SlotEffectTest, ASpinClearsEveryMetersCollectedFlag) {
  auto a = std::make_shared<SlotCollectConfig>();
  auto b = std::make_shared<SlotCollectConfig>();
  a->_collected = b->_collected = true;
  // The null entry checks that a gap in the list is skipped when the flags are cleared.
  fx.SetCollectConfigs({a, b, nullptr});
  fx.OnSpin(true);
  EXPECT_FALSE(a->_collected || b->_collected);
}

TEST_F(SlotEffectTest, PlayShowsEveryWinningLineAtOnce) {
  fx.Play(Win({Line(0, {{1, 0}, {1, 1}, {1, 2}}), Line(3, {{0, 0}, {1, 1}, {2, 2}})}), [] { return true; });
  EXPECT_TRUE(fx.GetBlackBG()->visible());
  EXPECT_EQ(Plays("s_win1"), 1);
  EXPECT_FALSE(fx.IsStopped());
  // Two lines of three cells share (1, 1), so 3 + 3 - 1 = 5 cells are visible. The theme's hook is
  // still called for each line's cell, which makes six calls.
  EXPECT_EQ(ShownCells(), 5);
  for (auto [c, r] : std::vector<std::pair<int, int>>{{0, 1}, {1, 1}, {2, 1}, {0, 0}, {2, 2}}) {
    EXPECT_TRUE(Shown(c, r)) << c << "," << r;
    EXPECT_FALSE(SymbolShown(c, r)) << c << "," << r;
    auto skel = std::dynamic_pointer_cast<ui::SkeletonLoader>(Cell(c, r)->FindChild("skeleton1"));
    ASSERT_NE(skel, nullptr);
    EXPECT_EQ(skel->animation(), "win");
    EXPECT_TRUE(skel->loop());
    EXPECT_TRUE(skel->meshEnabled);
    ASSERT_NE(skel->skeleton(), nullptr) << "the theme package's skeleton item";
    EXPECT_NE(Cell(c, r)->FindChild("p0"), nullptr);
  }
  EXPECT_TRUE(SymbolShown(3, 1));
  EXPECT_EQ(theme->winEffects.size(), 6u) << "cell (1, 1) lies on both lines";
  EXPECT_EQ(big->name, "show");
  EXPECT_TRUE(screen->GetTransition("win")->playing());
}

TEST_F(SlotEffectTest, AllLinesPhaseLastsTwoSecondsOrFourWithThreeScatters) {
  struct Case {
    int scatters;  // -1: no outcome generator
    int frames;
  };
  // The case without a generator has to come first, because Scatters installs one that stays for
  // the later cases. Two scatters keep the 120 frames; three and five both give 240.
  for (const Case c : {Case{-1, 120}, Case{2, 120}, Case{3, 240}, Case{5, 240}}) {
    if (c.scatters >= 0) Scatters(static_cast<size_t>(c.scatters));
    // Set again for each case, since the completion of the previous one cleared it.
    game->_normalWin = true;
    int calls = 0;
    fx.Play(Win({Line(0, {{1, 0}})}), [&] {
      ++calls;
      return false;
    });
    h.Step(c.frames - 1);
    EXPECT_EQ(calls, 0) << c.scatters;
    EXPECT_TRUE(game->_normalWin);
    h.Step();
    EXPECT_EQ(calls, 1) << c.scatters;
    EXPECT_FALSE(game->_normalWin) << "a spin tap no longer skips the win";
  }
}

TEST_F(SlotEffectTest, ACompleteFunctionDecidesWhetherTheLinesCycle) {
  struct Case {
    const char* what;
    bool answer;
    bool stopsItself;
    int cellsAfter;
    bool cycles;
  };
  const Case cases[] = {
      {"false keeps every line shown", false, false, 4, false},
      {"true cycles one line at a time", true, false, 2, true},
      {"stopped and true ends without a cycle", true, true, 0, false},
  };
  for (const auto& c : cases) {
    // Sound counts add up over the cases, and s_win2 is expected exactly once in the cycling case
    // alone.
    audio().Clear();
    fx.Play(Win({Line(0, {{1, 0}, {1, 1}}), Line(1, {{0, 0}, {0, 1}})}), [&] {
      if (c.stopsItself) fx.Stop(true);
      return c.answer;
    });
    h.Advance(2.0);
    EXPECT_EQ(ShownCells(), c.cellsAfter) << c.what;
    EXPECT_EQ(Plays("s_win2") == 1, c.cycles) << c.what;
    EXPECT_EQ(Pending(), c.cycles) << c.what;
    // Each line has two cells, so the count stays at 2 whichever line the cycle has reached.
    h.Advance(10.0);
    EXPECT_EQ(ShownCells(), c.cellsAfter) << c.what;
  }
}

// The sequence's next result is often presented from the previous one's
// completion: that presentation still completes.
TEST_F(SlotEffectTest, AResultPresentedFromTheLastOnesCompletionStillCompletes) {
  int second = 0;
  // The inner Play schedules its steps while the outer completion is still running. The outer
  // answer of true must then neither cancel those steps nor start a cycle of the old lines.
  fx.Play(Win({Line(0, {{1, 0}, {1, 1}})}), [&] {
    fx.Play(Win({Line(1, {{0, 0}, {0, 1}})}), [&] {
      ++second;
      return true;
    });
    return true;
  });
  // The outer result completes at 2.0 s, which starts the inner one; that is due near 4.0 s, so it
  // is still open at 2.1 and done at 4.2.
  h.Advance(2.1);
  EXPECT_EQ(second, 0);
  h.Advance(2.1);
  EXPECT_EQ(second, 1);
}

TEST_F(SlotEffectTest, TheFirstPassPlaysOneSoundPerLineUpToTheTenthAndEachStepShowsOnlyItsLine) {
  std::vector<SlotLineResult> lines;
  for (int k = 0; k < 12; ++k)
    lines.push_back(Line(k, {{k % 3, k % 5}}));
  fx.Play(Win(lines), [] { return true; });
  h.Step(120);
  // Runs two full passes of 90 frames, or 1.5 s, per line. The second pass must be silent, which
  // is why each sound below is counted exactly once.
  for (int step = 0; step < 24; ++step) {
    const int k = step % 12;
    EXPECT_EQ(ShownCells(), 1) << "step " << step;
    EXPECT_TRUE(Shown(k % 5, k % 3)) << "step " << step;
    EXPECT_FALSE(SymbolShown(k % 5, k % 3));
    h.Step(90);
  }
  for (int n = 2; n <= 10; ++n)
    EXPECT_EQ(Plays("s_win" + std::to_string(n)), 1) << n;
  EXPECT_FALSE(h.log().Contains("s_win11"));
  EXPECT_FALSE(h.log().Contains("s_win0"));
}

TEST_F(SlotEffectTest, ASingleLineCyclesSilently) {
  fx.Play(Win({Line(0, {{2, 3}})}), [] { return true; });
  // Long enough for several cycle steps after the first phase. The step stays pending although one
  // line has nothing to alternate with and plays no line sound.
  h.Advance(2.0 + 1.5 * 4);
  EXPECT_TRUE(Shown(3, 2));
  EXPECT_EQ(ShownCells(), 1);
  for (int n = 2; n <= 10; ++n)
    EXPECT_EQ(Plays("s_win" + std::to_string(n)), 0);
  EXPECT_TRUE(Pending());
}

TEST_F(SlotEffectTest, TheSharedSwitchSilencesEveryPresentersCycle) {
  // Must be called on the shared instance: on fx it would have no effect, as Play sets that
  // presenter's own switch again. The opening s_win1 is not part of the cycle and still plays.
  SlotEffect::Inst().StopShowLineSound();
  fx.Play(Win({Line(0, {{1, 0}}), Line(1, {{0, 1}})}), [] { return true; });
  h.Advance(2.0 + 1.5 * 3);
  EXPECT_TRUE(fx.showLineSound) << "Play turns its own switch back on";
  EXPECT_EQ(Plays("s_win2") + Plays("s_win3"), 0);
  EXPECT_EQ(Plays("s_win1"), 1);
}

TEST_F(SlotEffectTest, StopCancelsThePendingStepsAndShowsTheSymbolsAgain) {
  int calls = 0;
  fx.Play(Win({Line(0, {{1, 0}, {1, 1}, {1, 2}})}), [&] {
    ++calls;
    return true;
  });
  // Stops halfway through the 120 frame phase, so the completion is still due and must be dropped,
  // not called early.
  h.Step(60);
  ASSERT_TRUE(Pending());
  fx.Stop(false);
  EXPECT_FALSE(Pending());
  EXPECT_TRUE(fx.IsStopped());
  EXPECT_EQ(ShownCells(), 0);
  EXPECT_TRUE(SymbolShown(1, 1));
  EXPECT_TRUE(fx.GetBlackBG()->visible()) << "the backdrop stays unless reset";
  EXPECT_EQ(big->name, "stand");
  EXPECT_FALSE(screen->GetTransition("win")->playing());
  auto skel = std::dynamic_pointer_cast<ui::SkeletonLoader>(Cell(1, 1)->FindChild("skeleton1"));
  EXPECT_FALSE(skel->meshEnabled);
  h.Advance(5.0);
  EXPECT_EQ(calls, 0);
  fx.OnSpin(true);
  EXPECT_FALSE(fx.GetBlackBG()->visible());
}

TEST_F(SlotEffectTest, MergedAndNoPlayColumnsShowNoCellsButThePresentationRuns) {
  // Column 0 is held back by the merge mark and column 1 by the no-play mark, which covers both
  // cells of the line. The backdrop, sound and completion do not depend on any cell being shown.
  fx.mergedCols[0] = true;
  fx.NoPlayEffect.insert(1);
  int calls = 0;
  fx.Play(Win({Line(0, {{1, 0}, {1, 1}})}), [&] {
    ++calls;
    return true;
  });
  EXPECT_EQ(ShownCells(), 0);
  EXPECT_TRUE(SymbolShown(0, 1));
  EXPECT_TRUE(fx.GetBlackBG()->visible());
  EXPECT_EQ(Plays("s_win1"), 1);
  h.Advance(2.0);
  EXPECT_EQ(calls, 1);
}

TEST_F(SlotEffectTest, StopLeavesMergeCellsAndNoPlayColumnsForTheThemeUntilTheNextStop) {
  Cell(0, 0)->SetVisible(true);  // a merge animation
  // The merge mark spares the cell for one Stop only, so the second Stop hides it. The no-play
  // mark on column 4 outlasts both.
  fx.mergedNodes[Cell(0, 0)] = true;
  Cell(4, 2)->SetVisible(true);  // a theme's grown wild
  fx.NoPlayEffect.insert(4);
  fx.Stop(true);
  EXPECT_TRUE(Shown(0, 0));
  EXPECT_TRUE(Shown(4, 2));
  fx.Stop(true);
  EXPECT_FALSE(Shown(0, 0));
  EXPECT_TRUE(Shown(4, 2));
}

TEST_F(SlotEffectTest, AThemeThatKeepsItsWinEffectsKeepsTheTransitionToo) {
  theme->keepWinEffects = true;
  fx.Play(Win({Line(0, {{1, 0}})}), [] { return true; });
  fx.Stop(true);
  EXPECT_EQ(big->name, "show");
  EXPECT_TRUE(screen->GetTransition("win")->playing());
}

TEST_F(SlotEffectTest, PlayOnceCompletesEvenWithoutItsAnimation) {
  struct Case {
    const char* what;
    int symbol;
    const char* animation;
    int frames;  // until complete
    const char* logged;
  };
  const Case cases[] = {
      {"the symbol's animation", 2, "win", 60, nullptr},
      {"an animation the skeleton lacks", 3, "explode", 0, "has no animation explode"},
      {"a symbol without an entry", 42, "win", 0, "has no skeleton1 in cell 4 1"},
  };
  for (const auto& c : cases) {
    int done = 0;
    fx.PlayOnce(c.animation, c.symbol, 4, 1, [&] { ++done; });
    if (c.frames == 0) {
      EXPECT_EQ(done, 1) << c.what;
    } else {
      h.Step(c.frames - 1);
      EXPECT_EQ(done, 0) << c.what;
      // Two frames rather than one leave a frame of tolerance at the end of the one second
      // animation.
      h.Step(2);
      EXPECT_EQ(done, 1) << c.what;
    }
    if (c.logged) {
      EXPECT_TRUE(h.log().Contains(c.logged)) << c.what;
    }
    // Every case uses the same cell. Without this the last one would find the skeleton1 left by an
    // earlier case and not log that it is missing.
    Cell(4, 1)->RemoveChildren(true);
  }
}

TEST_F(SlotEffectTest, AnUnevenBoardLogsEachMissingCellAndBuildsTheRest) {
  auto mainReel = std::dynamic_pointer_cast<ui::Component>(screen->FindChild("main_reel"));
  fx.InitUneven(mainReel);
  EXPECT_TRUE(h.log().Contains("InitUneven: 找不到 cell -> reel:1 row:0"));
  ASSERT_EQ(fx.effectNodesUneven.size(), 3u);
  EXPECT_EQ(fx.effectNodesUneven[0].size(), 3u);
  // The reel without cells keeps an empty entry, so reel 2 is still found at index 2.
  EXPECT_EQ(fx.effectNodesUneven[1].size(), 0u);
  EXPECT_EQ(fx.effectNodesUneven[2].size(), 3u);
  auto cell = fx.effectNodesUneven[2][0];
  EXPECT_EQ(cell->parent(), effectRoot.get());
  fx.ClearUneven();
  EXPECT_TRUE(cell->disposed());
  EXPECT_TRUE(fx.effectNodesUneven.empty());
}

}  // namespace
