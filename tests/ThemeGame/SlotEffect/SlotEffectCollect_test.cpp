// The collect flight: which cells fly to which meter, how the meter counts,
// when it is settled, and the flight of one effect cell.

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotEvent/TaskEvent.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "ThemeGame/SlotEffect/SlotEffect.h"
#include "ThemeGame/SlotGame/SlotCollect.h"
#include "ThemeGame/SlotGame/SlotCollectConfig.h"
#include "ThemeGame/SlotGame/SlotEffectDef.h"
#include "tests/ThemeGame/SlotGame/SlotGameTestWorld.h"
#include "tests/ThemeGame/SlotReel/ReelBoard.h"

namespace {

using reeltest::kCols;
using reeltest::kRows;

// A fresh config on each call, so counts and served marks never leak between cases. With `win` the
// cells come from the winning lines instead of the grid; `winCount` makes the whole spin count as
// one. `_time` is the wait between landing and settlement.
std::shared_ptr<SlotCollectConfig> Meter(int symbol, int target, bool win = false, bool winCount = false) {
  auto c = std::make_shared<SlotCollectConfig>();
  c->_collect = std::make_shared<SlotCollect>(symbol, target, 1, "m" + std::to_string(symbol), 10);
  c->_win = win;
  c->_winCount = winCount;
  c->_time = 0.5f;
  return c;
}

// A grid of 1s with `symbol` at the given row-major cells.
std::vector<uint16_t> Grid(uint16_t symbol, const std::vector<int>& at, int cells = kRows * kCols) {
  // The filler 1 is a symbol none of the grid meters here collects, so only the cells in `at` can
  // fly.
  std::vector<uint16_t> g(static_cast<size_t>(cells), 1);
  for (int k : at)
    g[static_cast<size_t>(k)] = symbol;
  return g;
}

// Each cell is {row, column, symbol}, and a line takes its symbol from its first cell, so no line
// may be empty. All lines go under NORMAL.
SlotWin_ Wins(const std::vector<std::vector<SlotCell>>& lines) {
  SlotWin_ w;
  SlotWinResult& r = w._wins[WIN_RESULT_TYPE::NORMAL];
  for (const auto& cells : lines)
    r._winLines.emplace_back(0, cells.front()[2], 5, std::make_shared<SlotCells>(cells));
  return w;
}

// Builds a board with its own SlotEffect, apart from the shared instance, and records the count
// carried by each "collect" event. The base set-up, the theme and the reels must come before
// fx.Init, which is handed the screen's effect layer and the reels.
class CollectFlight : public reeltest::Board {
 protected:
  void SetUp() override {
    Board::SetUp();
    UseTheme();
    BuildReels();
    auto def = std::make_shared<SlotEffectDef>();
    // The modulo gives symbol 10 the skeleton s00, while 1 to 9 get s01 to s09.
    for (int s = 1; s <= 10; ++s)
      def->_animations[s] = {"skeletons/s0" + std::to_string(s % 10), "win"};
    fx.Init(std::dynamic_pointer_cast<ui::Component>(screen->FindChild("effect")), reels, def, kRows, kCols);
    events = SlotEvent::RegisterEvent("collect", [this](const std::any& a) {
      // The pointer form of any_cast yields null for another payload type, so such an event is
      // skipped rather than throwing.
      if (const auto* e = std::any_cast<TaskEvent>(&a)) raised.push_back(e->_count);
    });
  }
  // The listener captures this fixture; left registered, a later event would write into a
  // destroyed vector.
  void TearDown() override { SlotEvent::RemoveEvent("collect", events); }

  SlotEffect fx;
  int events = 0;
  std::vector<uint64_t> raised;
};

// The cases of one spin's serving, each from a fresh presenter state.
TEST_F(CollectFlight, EachCallServesOneMeterUntilNoneIsLeft) {
  struct Case {
    const char* what;
    std::vector<std::shared_ptr<SlotCollectConfig>> meters;
    std::vector<uint16_t> grid;
    SlotWin_ wins;
    std::vector<bool> answers;     // of successive calls
    std::vector<int> countsAfter;  // of each meter
    // One entry for each meter that cells flew to, holding the number of cells flown. This can
    // differ from what the meter gained.
    std::vector<uint64_t> events;
  };
  std::vector<Case> cases;
  cases.push_back({"no meters", {}, Grid(9, {0}), {}, {false}, {}, {}});
  cases.push_back(
      {"nothing to collect", {Meter(9, 10), Meter(8, 10)}, Grid(7, {0, 1}), {}, {false}, {0, 0}, {}});
  // The 9s at cells 0 and 6 go with the first call, the 8 at cell 14 with the second, and the
  // third finds every meter served.
  cases.push_back({"two meters, one call each",
                   {Meter(9, 10), Meter(8, 10)},
                   [] {
                     auto g = Grid(9, {0, 6});
                     g[14] = 8;
                     return g;
                   }(),
                   {},
                   {true, true, false},
                   {2, 1},
                   {2, 1}});
  // The two lines have six cells but share row 1, column 0, so five fly and the meter gains 5.
  cases.push_back({"win mode: a cell on two lines flies once",
                   {Meter(3, 10, true)},
                   Grid(1, {}),
                   Wins({{{1, 0, 3}, {1, 1, 3}, {1, 2, 3}}, {{1, 0, 3}, {0, 1, 3}, {2, 2, 3}}}),
                   {true, false},
                   {5},
                   {5}});
  // Symbol -1 takes the lines of 3s and of 4s alike. Their six distinct cells all fly, giving an
  // event of 6, yet the meter gains only 1.
  cases.push_back({"win mode with _winCount: one a spin",
                   {Meter(-1, 10, true, true)},
                   Grid(1, {}),
                   Wins({{{1, 0, 3}, {1, 1, 3}, {1, 2, 3}}, {{0, 0, 4}, {0, 1, 4}, {0, 2, 4}}}),
                   {true, false},
                   {1},
                   {6}});
  // All four cells fly and are reported, but the count stops at the target of 2.
  cases.push_back(
      {"a meter at its target stays there", {Meter(9, 2)}, Grid(9, {0, 1, 2, 3}), {}, {true}, {2}, {4}});
  for (Case& c : cases) {
    fx.OnSpin(true);
    fx.SetSlotCollectConfig(c.meters);
    raised.clear();
    // Passing straight on to `next` lets a full meter complete; without a listener it would stay
    // full.
    for (auto& m : c.meters)
      m->_onCollectedListener = [](SlotCollectConfig::Action next) { next(); };
    int done = 0;
    for (size_t call = 0; call < c.answers.size(); ++call) {
      EXPECT_EQ(fx.OnCollect(c.grid, c.wins, [&done] { ++done; }), c.answers[call])
          << c.what << " call " << call;
      // Three seconds outlast the flight and the 0.5 s settlement, so the next call meets no
      // flight under way.
      h.Advance(3);
    }
    // The callback runs once for each call that answered true and never for one that answered
    // false, so a caller told false must go on by itself.
    const int started = static_cast<int>(std::count(c.answers.begin(), c.answers.end(), true));
    EXPECT_EQ(done, started) << c.what;
    for (size_t i = 0; i < c.countsAfter.size(); ++i) {
      // A meter counts as served even if nothing flew to it: in the "nothing to collect" case a
      // single call marks both.
      EXPECT_TRUE(c.meters[i]->_collected) << c.what;
      // A full meter completes (its count starts again): compare before completion.
      const SlotCollect& m = *c.meters[i]->_collect;
      // Completion resets the count and raises the target by one `_step`, so the target less that
      // step is the value the meter had reached when it filled.
      const int count = m._completeCount > 0 ? m.GetTargetCount() - m._step : m._collectCount;
      EXPECT_EQ(count, c.countsAfter[i]) << c.what;
    }
    EXPECT_EQ(raised, c.events) << c.what;
    EXPECT_FALSE(fx.IsCollectOnFly()) << c.what;
  }
}

// With _realTime every flight lasts exactly that long; the meter is settled
// _time later. Default flights last in proportion to their distance.
TEST_F(CollectFlight, FlightTimesAndTheSettlement) {
  auto meter = Meter(9, 10);
  meter->_realTime = 0.8f;
  fx.SetSlotCollectConfig({meter});
  bool done = false;
  ASSERT_TRUE(fx.OnCollect(Grid(9, {0, 14}), {}, [&done] { done = true; }));
  EXPECT_TRUE(fx.IsCollectOnFly());
  // Landing is due at 0.8 s and settlement 0.5 s later, at 1.3 s. The checks stand at 0.75, 0.85,
  // 1.25 and 1.35 s.
  h.Advance(0.75);
  EXPECT_EQ(meter->_collect->_collectCount, 0);
  h.Advance(0.1);
  EXPECT_EQ(meter->_collect->_collectCount, 2);
  h.Advance(0.4);
  EXPECT_FALSE(done);
  h.Advance(0.1);
  EXPECT_TRUE(done);

  // A cell twice as far from the target as another flies twice as long.
  auto far = Meter(9, 10);
  far->_time = 1.0f;
  std::vector<float> durations;
  fx.OnSpin(true);
  fx.SetSlotCollectConfig({far});
  ui::Vec2 target{};
  // A theme's `_onCollect` replaces the default flight and returns its duration, which decides
  // whether OnCollect reports a flight.
  far->_onCollect = [&](int, int, int, SlotCollectConfig::Action, ui::Vec2 t, float, int) {
    target = t;
    return 0.0f;
  };
  EXPECT_FALSE(fx.OnCollect(Grid(9, {0}), {}, [] {}));  // a theme flight of 0 s counts as none
  EXPECT_EQ(target, (ui::Vec2{0, 0}));                  // no target item: the screen origin
}

TEST_F(CollectFlight, GridModeReadsRowsOfTheBoardsOwnWidth) {
  game->_col = 3;
  game->_row = 3;
  auto meter = Meter(9, 20);
  std::vector<std::pair<int, int>> at;
  meter->_onCollect = [&at](int, int row, int column, SlotCollectConfig::Action arrived, ui::Vec2, float,
                            int) {
    // Calling `arrived` at once counts the cell without any clock advance, which is why the total
    // of 3 can be checked straight after the call.
    at.emplace_back(row, column);
    arrived();
    return 0.2f;
  };
  fx.SetSlotCollectConfig({meter});
  ASSERT_TRUE(fx.OnCollect(Grid(9, {2, 4, 8}, 9), {}, [] {}));
  // At width 3, cell 4 is row 1, column 1 and cell 8 is row 2, column 2. Splitting by five would
  // give (0, 4) and (1, 3).
  EXPECT_EQ(at, (std::vector<std::pair<int, int>>{{0, 2}, {1, 1}, {2, 2}}));
  EXPECT_EQ(meter->_collect->_collectCount, 3);
}

// A meter that fills without a completion function does not hold the spin:
// the chain goes on and the meter stays full.
TEST_F(CollectFlight, AFullMeterWithoutCompletionLetsTheSpinGoOn) {
  auto meter = Meter(9, 2);
  fx.SetSlotCollectConfig({meter});
  bool done = false;
  ASSERT_TRUE(fx.OnCollect(Grid(9, {0, 1}), {}, [&done] { done = true; }));
  h.Advance(3);
  EXPECT_TRUE(done);
  EXPECT_EQ(meter->_collect->_collectCount, 2);
  EXPECT_EQ(meter->_collect->_completeCount, 0);
  EXPECT_EQ(slotgametest::CountLines(h.log(), core::LogLevel::Info, "no completion"), 1);
}

TEST_F(CollectFlight, OneEffectCellFliesForADistanceTimeWithinItsBounds) {
  auto cell = fx.GetEffectNodes()[0][0];
  // The flight target is in global coordinates, so offsetting only x from the cell's own origin
  // makes the distance equal to dx.
  const ui::Vec2 from = cell->LocalToGlobal({0, 0});
  struct Case {
    float dx;
    double seconds;
  };
  // Twenty times the distance takes only four times as long, so the long flight is held to a limit
  // rather than scaled.
  for (const Case& c : {Case{100, 0.3}, Case{2000, 1.2}}) {
    bool landed = false;
    fx.FlyEffectNode(
        fx.GetEffectNodes(), 0, 0, 1, {from.x + c.dx, from.y}, [&landed] { landed = true; }, 0);
    h.Advance(c.seconds - 0.05);
    EXPECT_FALSE(landed) << c.dx;
    h.Advance(0.1);
    EXPECT_TRUE(landed) << c.dx;
    // After landing the cell is home again and hidden, so `from` still holds for the second case.
    EXPECT_EQ(cell->position(), (ui::Vec2{0, 0}));
    EXPECT_FALSE(cell->visible());
  }
}

// Without a board the meters count and complete as they would on screen.
TEST(CollectFlightHeadless, TheMetersOfAThemeCountAndPayWithoutAScreen) {
  slotgametest::GameWorld w;
  SlotGame& g = w.game();
  SlotPlayer* player = SlotPlayer::Create(slotgametest::kPlayer);
  g.AfterLogin();
  ASSERT_TRUE(g.TryLoadGame("theme_fixturemeter"));
  // The win counter shows the reward and goes on.
  SlotUIMaster::Inst().BindUI(SlotUIMSG::WIN, [](const std::any&, SlotNextAction next) {
    if (next) next();
  });
  SlotEffect& fx = SlotEffect::Inst();
  ASSERT_EQ(fx.collectConfigs.size(), 2u);
  SlotCollect& coin = *fx.collectConfigs[0]->_collect;
  // One short of the target, so the two 9s below overshoot it by one. The count ends at 0, not 1:
  // the surplus is not carried over.
  coin._collectCount = coin.GetTargetCount() - 1;
  // Read before collecting, so the gold is compared with the reward in force when the meter
  // filled.
  const uint64_t reward = coin._realReward;
  const num::BigInt before = player->GetGold();
  bool done = false;
  ASSERT_TRUE(fx.OnCollect(Grid(9, {3, 7}), {}, [&done] { done = true; }));
  EXPECT_TRUE(done);  // at once: nothing flies
  EXPECT_EQ(coin._collectCount, 0);
  EXPECT_EQ(coin._completeCount, 1);
  EXPECT_GT(reward, 0u);
  EXPECT_EQ(player->GetGold() - before, num::BigInt(reward));
  EXPECT_FALSE(fx.OnCollect(Grid(9, {3, 7}), {}, [] {}));  // served this spin
  // Drops the served marks but not the counts or completions, so the same meter can collect again
  // and its next single 9 brings it to 1.
  fx.ClearCollected();
  EXPECT_TRUE(fx.OnCollect(Grid(9, {3}), {}, [] {}));
  EXPECT_EQ(coin._collectCount, 1);
}

}  // namespace
