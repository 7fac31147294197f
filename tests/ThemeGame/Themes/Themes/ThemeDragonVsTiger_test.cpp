// DragonVsTiger without a screen: the grid shaping, the bowl meters with
// their draws scripted, the per-bet records, and both respins played to
// their payment with the cells' landings scripted step by step.

#include "ThemeGame/Themes/Themes/ThemeDragonVsTiger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "SlotCore/ABTest/ABTestManager.h"
#include "SlotCore/SlotCore/Assets/AssetManager.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/ThemeDB.h"
#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameThemeRegister.h"
#include "platform/core/Log.h"
#include "tests/ThemeGame/SlotGame/SlotGameTestWorld.h"

namespace {

// Drives the theme's rules directly, with no view, by scripting the draws that decide meters and
// coin landings. World loads the game with ScriptedDvt as its theme, and the tests hand it grids
// built by Place or start a feature through Play. A grid is shaped first and then judged at the
// spin's end, where a meter may fire a respin that holds the spin's continuation until it has
// paid. Stages live in the theme's flags and, per bet, in ThemeDB, so the record tests switch bets
// and reload the game to compare the two.
constexpr const char* kTheme = "theme_dragonvstiger";
using Grid = std::vector<uint16_t>;
using Pos = std::pair<int32_t, int32_t>;  // (column, row), row 0 at the bottom
constexpr uint16_t D = ThemeDragonVsTiger::kDragon;
constexpr uint16_t G = ThemeDragonVsTiger::kTiger;
constexpr uint16_t F = ThemeDragonVsTiger::kFree;
// In the win check W stands in for ordinary symbols, but not for D, G or F.
constexpr uint16_t W = ThemeDragonVsTiger::kSubstitute;

// The theme with its draws scripted: meter draws from `meter`, and respin
// step n lands coins on steps[n - 1] (nothing once the list runs out).
class ScriptedDvt : public ThemeDragonVsTiger {
 public:
  THEME_ID(ScriptedDvt, "theme_dragonvstiger")
  static inline ScriptedDvt* live = nullptr;
  ScriptedDvt() { live = this; }
  ~ScriptedDvt() override {
    // Reloading may build a new theme before the old one is gone; the old one must then leave the
    // pointer alone.
    if (live == this) live = nullptr;
  }

  // Draws are taken from the front, so what is left after a spin end shows how many were not asked
  // for.
  std::deque<int32_t> meter;
  std::vector<std::set<Pos>> steps;
  int step = 0;
  // While true, DrawThin answers false whatever the chance, so the symbols a test places are not
  // thinned out at random.
  bool noThinning = true;

  int32_t DrawMeter() override {
    // 10000 is above the widest band tested (5500 for the tiger at stage 0), so a spin with no
    // scripted draw moves no meter.
    if (meter.empty()) return 10000;
    const int32_t d = meter.front();
    meter.pop_front();
    return d;
  }
  bool DrawThin(float chance) override { return !noThinning && ThemeDragonVsTiger::DrawThin(chance); }
  int32_t DrawCellFrame(int32_t column, int32_t row, int32_t frames) override {
    (void)frames;
    // step is raised after the base call, so it is still 0 during the first step and indexes steps
    // without an offset.
    const auto n = static_cast<size_t>(step);
    return n < steps.size() && steps[n].count({column, row}) ? kCoinFrame : 0;
  }
  void RespinStep() override {
    ThemeDragonVsTiger::RespinStep();
    ++step;
  }
};

// Keeps messages below Error out of the test output; the destructor sets Info whatever level was
// in force before.
struct QuietLog {
  QuietLog() { core::Log::SetMinLevel(core::LogLevel::Error); }
  ~QuietLog() { core::Log::SetMinLevel(core::LogLevel::Info); }
};

// A loaded game with a rich player and no screen. The theme class has to be registered before
// TryLoadGame, which creates the theme that theme() returns.
struct World {
  explicit World(const std::function<void()>& before = {}) {
    SlotGameThemeRegister::UseThemeClasses({SLOT_THEME_CLASS(ScriptedDvt)});
    ABTestManager::Instance().InitAbTest();
    player = SlotPlayer::Create(slotgametest::kPlayer);
    player->SetGold(num::BigInt(1000000000));
    game().AfterLogin();
    for (const char* pkg : {"common", "gameui", kTheme})
      AssetManager::AddPackageToUi(pkg);
    EXPECT_TRUE(game().TryLoadGame(kTheme));
    game().UpdateBetLevel(false, false, true, false);
    if (before) {
      // What an older save left, read as on the first start with it.
      before();
      // The theme has already loaded its state by now, so it must read again to see what the
      // callback stored.
      theme().RestoreControllerIndex();
    }
  }
  SlotGame& game() { return w.game(); }
  // Valid only while a theme is loaded. After a reload it gives the new instance, so a reference
  // taken earlier must not be used any more.
  ScriptedDvt& theme() { return *ScriptedDvt::live; }
  // Gives -1 for a key that was never stored, which keeps a missing record apart from a stored 0.
  int32_t Stored(const std::string& key) { return ThemeDB::Inst().GetData(key, -1); }
  uint64_t MaxBet() {
    // An index outside the table falls back to the last level: with 5 levels, an index of 7 or -1
    // gives levels[4]. The table must not be empty.
    const auto& levels = game()._betLevels();
    const int i = game().GetMaxBetLevel();
    return levels[i >= 0 && static_cast<size_t>(i) < levels.size() ? static_cast<size_t>(i)
                                                                   : levels.size() - 1]
        .second;
  }
  // A spin end on this grid: shaped, then judged; `next` counts how often the spin went on.
  void SpinEnd(Grid grid) {
    // The order matters: shaping sets the counts and start flags that StopSpinInEnd judges, and
    // the game must hold the shaped grid by then. The grid is a copy, so the caller's stays as it
    // was.
    ScriptedDvt& t = theme();
    t.AdjustSymbolDistribution(grid);
    game()._resultSymbols = grid;
    t.StopSpinInEnd(grid, [this] { ++next; });
  }
  // Frames until the running feature has paid.
  bool Finish() {
    // The limit is 7200 frames; false means a feature was still running then. With none running it
    // returns true without waiting for a payment.
    return w.h.RunUntil([this] { return !theme().dragonRunning() && !theme().tigerRunning(); }, 60 * 120);
  }

  // Declared before the game world, so the log is quiet before that world is built and until after
  // it is destroyed.
  QuietLog quiet;
  slotgametest::GameWorld w;
  SlotPlayer* player = nullptr;
  int next = 0;
};

// A 5 x 3 grid of fillers no two of the first three columns share, with
// symbols placed at (column, row).
Grid Place(std::initializer_list<std::pair<Pos, uint16_t>> cells) {
  // Rows follow one another from the bottom. The first three columns hold 5 6 8, 9 10 11 and 12 1
  // 2, so the bare grid has no win.
  Grid g = {5, 9, 12, 1, 1, 6, 10, 1, 2, 2, 8, 11, 2, 5, 5};
  // Position (1, 2) becomes index 1 + 5 * 2 = 11. A position given twice keeps the later symbol.
  for (const auto& [pos, sym] : cells)
    g[static_cast<size_t>(pos.first + 5 * pos.second)] = sym;
  return g;
}

int Count(const Grid& g, uint16_t s) {
  return static_cast<int>(std::count(g.begin(), g.end(), s));
}

// ---- shaping ----

TEST(DragonVsTigerShaping, ColumnsHoldOneOfEachAndTheRivalCountsDecide) {
  World w;
  struct Case {
    const char* name;
    Grid grid;
    bool testSwitch;
    int dragons, tigers;
    bool dragonStart, tigerStart, free;
  };
  // One dragon goes when both sides reach three. From 3 against 3 the dragons drop to 2 and the
  // tiger starts; from 4 against 3 they still have 3, and the dragon starts alone although the
  // tigers also number 3.
  const std::vector<Case> cases = {
      {"two dragons in a column: the lower one stays", Place({{{1, 0}, D}, {{1, 2}, D}}), false, 1, 0, false,
       false, false},
      {"three and three: one dragon goes, the tiger starts",
       Place({{{0, 0}, D}, {{1, 0}, D}, {{2, 0}, D}, {{2, 1}, G}, {{3, 1}, G}, {{4, 1}, G}}), false, 2, 3,
       false, true, false},
      {"four and three: one dragon goes, the dragon starts",
       Place({{{0, 0}, D}, {{1, 0}, D}, {{2, 0}, D}, {{3, 0}, D}, {{0, 1}, G}, {{1, 1}, G}, {{2, 1}, G}}),
       false, 3, 3, true, false, false},
      {"the switch lays three dragons", Place({}), true, 3, 0, true, false, false},
      {"three free-game symbols", Place({{{0, 0}, F}, {{2, 1}, F}, {{4, 2}, F}}), false, 0, 0, false, false,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SlotDB::Inst("default").SetBool(ThemeDragonVsTiger::kSwitch, c.testSwitch);
    ScriptedDvt& t = w.theme();
    // The cases share one World, so the flags are cleared to keep one case's start out of the
    // next.
    t.dragon_start = t.tiger_start = false;
    Grid g = c.grid;
    t.AdjustSymbolDistribution(g);
    EXPECT_EQ(t._isDragon, c.dragons);
    EXPECT_EQ(t._isTiger, c.tigers);
    // The theme's own counts and the symbols really left in the grid are checked separately, since
    // a removal could update one and miss the other.
    EXPECT_EQ(Count(g, D), c.dragons);
    EXPECT_EQ(Count(g, G), c.tigers);
    EXPECT_EQ(t.dragon_start, c.dragonStart);
    EXPECT_EQ(t.tiger_start, c.tigerStart);
    EXPECT_EQ(t._isFreeGame, c.free);
    for (int col = 0; col < 5; ++col) {
      int d = 0, k = 0;
      for (int r = 0; r < 3; ++r) {
        d += g[static_cast<size_t>(col + 5 * r)] == D;
        k += g[static_cast<size_t>(col + 5 * r)] == G;
      }
      EXPECT_LE(d, 1);
      EXPECT_LE(k, 1);
    }
  }
  SlotDB::Inst("default").SetBool(ThemeDragonVsTiger::kSwitch, false);
  // The lower of two dragons in a column is the one kept; the other is an alternative.
  Grid g = Place({{{1, 0}, D}, {{1, 2}, D}});
  // The dragon at (1, 2), index 11, must turn into an ordinary symbol: another dragon or tiger
  // there could change the counts, and 0 would be no proper replacement.
  w.theme().AdjustSymbolDistribution(g);
  EXPECT_EQ(g[1], D);
  EXPECT_NE(g[11], D);
  EXPECT_NE(g[11], G);
  EXPECT_NE(g[11], 0);
}

TEST(DragonVsTigerShaping, WinCheckReadsTheFirstThreeColumns) {
  World w;
  struct Case {
    const char* name;
    Grid grid;
    bool win;
  };
  // A win needs one symbol, or W in its place, in columns 0, 1 and 2 in any rows. W in columns 0
  // and 1 always wins here because column 2 supplies the symbol, while W in column 0 alone needs
  // columns 1 and 2 to share one. Dragons, tigers and scatters do not count, even with W beside
  // them.
  const std::vector<Case> cases = {
      {"7 in columns 0, 1, 2, any rows", Place({{{0, 0}, 7}, {{1, 1}, 7}, {{2, 2}, 7}}), true},
      {"15 as the target in columns 0, 1, 2", Place({{{0, 2}, W}, {{1, 0}, W}, {{2, 1}, W}}), true},
      {"7 in columns 0 and 1 only", Place({{{0, 0}, 7}, {{1, 1}, 7}, {{3, 2}, 7}}), false},
      {"7 in columns 1, 2, 3", Place({{{1, 0}, 7}, {{2, 0}, 7}, {{3, 0}, 7}}), false},
      {"15 in columns 0 and 1", Place({{{0, 0}, W}, {{1, 2}, W}}), true},
      {"15 in columns 1 and 2", Place({{{1, 0}, W}, {{2, 0}, W}}), true},
      {"15 in column 0, 7 in 1 and 2", Place({{{0, 0}, W}, {{1, 0}, 7}, {{2, 2}, 7}}), true},
      {"15 in column 1, 0 in 0 and 2", Place({{{1, 0}, W}, {{0, 2}, 0}, {{2, 0}, 0}}), true},
      {"15 in column 2, 3 in 0 and 1", Place({{{2, 0}, W}, {{0, 1}, 3}, {{1, 1}, 3}}), true},
      {"15 in column 0, dragons in 1 and 2", Place({{{0, 0}, W}, {{1, 0}, D}, {{2, 0}, D}}), false},
      {"15 in column 0, tigers in 1 and 2", Place({{{0, 0}, W}, {{1, 0}, G}, {{2, 0}, G}}), false},
      {"15 in column 0, scatters in 1 and 2", Place({{{0, 0}, W}, {{1, 0}, F}, {{2, 0}, F}}), false},
      {"15 in column 0, nothing shared", Place({{{0, 0}, W}}), false},
      {"15 in columns 3 and 4", Place({{{3, 0}, W}, {{4, 1}, W}}), false},
      {"dragons across columns 0, 1, 2", Place({{{0, 0}, D}, {{1, 0}, D}, {{2, 0}, D}}), false},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(w.theme().CheckSymbolDistribution(c.grid), c.win);
  }
}

// ---- meters ----

TEST(DragonVsTigerMeters, DrawBandsMoveTheStagesAndFireOnlyWhenAllowed) {
  struct Case {
    const char* name;
    ThemeDragonVsTiger::Kind kind;
    int stage;
    int32_t draw;
    int stageAfter;
    bool fires;
  };
  using K = ThemeDragonVsTiger::Kind;
  // The draw is compared with a limit that depends on the stage, limits included. The dragon
  // starts up to 2700, advances up to 700 and fires up to 200; the tiger uses 5500, 1400 and 450.
  // At stage 2 a draw of 201 does nothing, although it would have advanced stage 1.
  const std::vector<Case> cases = {
      {"dragon 200 at stage 2 fires", K::Dragon, 2, 200, 0, true},
      {"dragon 201 leaves stage 2", K::Dragon, 2, 201, 2, false},
      {"dragon 200 at stage 1 advances", K::Dragon, 1, 200, 2, false},
      {"dragon 700 advances", K::Dragon, 1, 700, 2, false},
      {"dragon 701 does not advance", K::Dragon, 1, 701, 1, false},
      {"dragon 2700 starts", K::Dragon, 0, 2700, 1, false},
      {"dragon 2701 does nothing", K::Dragon, 0, 2701, 0, false},
      {"tiger 450 at stage 2 fires", K::Tiger, 2, 450, 0, true},
      {"tiger 451 leaves stage 2", K::Tiger, 2, 451, 2, false},
      {"tiger 1400 advances", K::Tiger, 1, 1400, 2, false},
      {"tiger 1401 does not advance", K::Tiger, 1, 1401, 1, false},
      {"tiger 5500 starts", K::Tiger, 0, 5500, 1, false},
      {"tiger 5501 does nothing", K::Tiger, 0, 5501, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new World for each case, so that no stage or running feature is carried over.
    World w;
    ScriptedDvt& t = w.theme();
    // A stage is two flags: the first is set from stage 1 on, the second at stage 2.
    const bool dragon = c.kind == K::Dragon;
    (dragon ? t.dragon_step : t.tiger_step) = c.stage >= 1;
    (dragon ? t.dragon_step1 : t.tiger_step1) = c.stage >= 2;
    // One draw is enough because the grid holds one dragon or one tiger.
    t.meter = {c.draw};
    w.SpinEnd(Place({{{0, 0}, dragon ? D : G}}));
    // A reference, so the check after Finish sees the calls made in the meantime.
    const int& next = w.next;
    // Read while a fired feature is still running: the stage falls to 0 at the firing, not at the
    // payment.
    EXPECT_EQ(t.Stage(c.kind), c.stageAfter);
    EXPECT_EQ(t.limit, c.fires);
    if (!c.fires) {
      EXPECT_EQ(next, 1) << "the spin goes on at once";
      continue;
    }
    EXPECT_EQ(next, 0) << "the feature holds the spin";
    EXPECT_TRUE(dragon ? t.dragonRunning() : t.tigerRunning());
    ASSERT_TRUE(w.Finish());
    EXPECT_EQ(next, 1) << "the spin ends once, after the payment";
  }
}

TEST(DragonVsTigerMeters, FiringWaitsForAQuietSpinAndOneFirePerSpin) {
  using K = ThemeDragonVsTiger::Kind;
  struct Case {
    const char* name;
    Grid grid;
    std::function<void(ScriptedDvt&)> set;
    bool fires;
  };
  // A draw of 1 at stage 2 is inside the firing band, so what differs between the cases is whether
  // the spin is quiet. In the second, the 6 of column 0 and the two W make a win.
  const std::vector<Case> cases = {
      {"a plain spin fires", Place({{{0, 0}, D}}), {}, true},
      {"a win check spin does not", Place({{{0, 0}, D}, {{1, 1}, W}, {{2, 1}, W}}), {}, false},
      {"a free-game spin does not", Place({{{0, 0}, D}, {{1, 1}, F}, {{2, 1}, F}, {{3, 1}, F}}), {}, false},
      {"a standing start flag does not", Place({{{0, 0}, D}}), [](ScriptedDvt& t) { t.tiger_start = true; },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    ScriptedDvt& t = w.theme();
    t.dragon_step = t.dragon_step1 = true;
    t.meter = {1};
    Grid g = c.grid;
    t.AdjustSymbolDistribution(g);
    // Runs between shaping and judging, so that shaping cannot overwrite the flag; this is why
    // SpinEnd is not used here.
    if (c.set) c.set(t);
    w.game()._resultSymbols = g;
    int next = 0;
    t.StopSpinInEnd(g, [&next] { ++next; });
    EXPECT_EQ(t.limit, c.fires);
    EXPECT_EQ(t.Stage(K::Dragon), c.fires ? 0 : 2);
    if (c.fires) {
      ASSERT_TRUE(w.Finish());
    }
    // Holds for both outcomes: a blocked fire lets the spin go on at once, a real one after its
    // payment.
    EXPECT_EQ(next, 1);
  }

  // Two dragons move a meter twice; after a fire nothing moves in that spin end.
  World w;
  ScriptedDvt& t = w.theme();
  // The first 500 is within 2700 and moves stage 0 to 1, the second is within 700 and moves 1 to
  // 2.
  t.meter = {500, 500};
  w.SpinEnd(Place({{{0, 0}, D}, {{3, 2}, D}}));
  EXPECT_EQ(t.Stage(K::Dragon), 2);
  t.tiger_step = false;
  // The dragon is still at stage 2 from the spin before and fires on the first 1; the second would
  // move the tiger if it were drawn.
  t.meter = {1, 1};
  w.SpinEnd(Place({{{0, 0}, D}, {{3, 2}, G}}));
  EXPECT_TRUE(t.limit);
  EXPECT_EQ(t.Stage(K::Tiger), 0) << "the tiger after the fire stays";
  EXPECT_EQ(t.meter.size(), 1u) << "no draw after the fire";
  ASSERT_TRUE(w.Finish());
}

// ---- per-bet records ----

TEST(DragonVsTigerRecords, StagesFollowTheBetAndOutliveARestart) {
  using K = ThemeDragonVsTiger::Kind;
  World w;
  ScriptedDvt& t = w.theme();
  const uint64_t a = w.game().GetBet();
  const uint64_t b = a * 7 + 1;  // a bet never played
  t.dragon_step = t.dragon_step1 = true;
  t.tiger_step = true;
  // Changing the bet stores the stages of the bet that is left and loads those of the new one,
  // which has none and so shows 0.
  t.OnBetChanged(b);
  EXPECT_EQ(t.Stage(K::Dragon), 0);
  EXPECT_EQ(t.Stage(K::Tiger), 0);
  EXPECT_EQ(w.Stored("dragon_index"), 0);
  EXPECT_EQ(w.Stored("tiger_index"), 0);
  EXPECT_EQ(w.Stored(ThemeDragonVsTiger::DragonStep1Key(a)), 1);
  t.OnBetChanged(a);
  EXPECT_EQ(t.Stage(K::Dragon), 2);
  EXPECT_EQ(t.Stage(K::Tiger), 1);

  // A stage reached after the last bet change survives a game that is saved and loaded again.
  t.tiger_step1 = true;
  std::string before;
  t.AddStateDigest(before, 0);
  // t belongs to the theme from before this call, so the reads after the reload go through
  // w.theme().
  w.game().Clear();
  ASSERT_TRUE(w.game().TryLoadGame(kTheme));
  std::string after;
  w.theme().AddStateDigest(after, 0);
  EXPECT_EQ(after, before);
  EXPECT_EQ(w.theme().Stage(K::Tiger), 2);
  // Makes sure the digest really names the stages; two digests without them would also be equal.
  EXPECT_NE(before.find("dragon 2 tiger 2"), std::string::npos) << before;
}

TEST(DragonVsTigerRecords, AnOlderSaveMovesOntoTheHighestBet) {
  struct Case {
    int32_t dragonIndex, tigerIndex;  // -1: not stored
    int dragon, tiger;
  };
  // An older save has one index per animal and no bet. It becomes the stage of the highest bet: a
  // missing index gives 0, and 5 is cut to 2.
  for (const Case& c : std::vector<Case>{{2, -1, 2, 0}, {-1, 2, 0, 2}, {1, 5, 1, 2}}) {
    SCOPED_TRACE(testing::Message() << c.dragonIndex << " " << c.tigerIndex);
    World w([&c] {
      ThemeDB& db = ThemeDB::Inst();
      if (c.dragonIndex >= 0) db.AddData("dragon_index", c.dragonIndex);
      if (c.tigerIndex >= 0) db.AddData("tiger_index", c.tigerIndex);
    });
    const uint64_t top = w.MaxBet();
    EXPECT_EQ(w.Stored(ThemeDragonVsTiger::DragonCtrlKey(top)), c.dragon);
    EXPECT_EQ(w.Stored(ThemeDragonVsTiger::TigerCtrlKey(top)), c.tiger) << "never page -1";
    // Stage 1 is stored as flags 1 and 0, stage 2 as 1 and 1.
    EXPECT_EQ(w.Stored(ThemeDragonVsTiger::DragonStepKey(top)), c.dragon > 0 ? 1 : 0);
    EXPECT_EQ(w.Stored(ThemeDragonVsTiger::DragonStep1Key(top)), c.dragon > 1 ? 1 : 0);
    EXPECT_EQ(w.Stored(ThemeDragonVsTiger::TigerStepKey(top)), c.tiger > 0 ? 1 : 0);
    EXPECT_EQ(w.Stored(ThemeDragonVsTiger::TigerStep1Key(top)), c.tiger > 1 ? 1 : 0);
    // On that bet the stages show; a flag stored as 2 reads as clear.
    ThemeDB::Inst().AddData(ThemeDragonVsTiger::DragonStepKey(top + 1), 2);
    // The control index of 9 must not show up as a stage either: with no flag that reads as set,
    // the stage is 0.
    ThemeDB::Inst().AddData(ThemeDragonVsTiger::DragonCtrlKey(top + 1), 9);
    ScriptedDvt& t = w.theme();
    t.OnBetChanged(top);
    EXPECT_EQ(t.Stage(ThemeDragonVsTiger::Kind::Dragon), c.dragon);
    EXPECT_EQ(t.Stage(ThemeDragonVsTiger::Kind::Tiger), c.tiger);
    t.OnBetChanged(top + 1);
    EXPECT_EQ(t.Stage(ThemeDragonVsTiger::Kind::Dragon), 0);
  }
}

// ---- the respins ----

std::set<Pos> Cells(int32_t count, int32_t firstRow = 0) {
  // Fills from the left, five to a row: Cells(6) is row 0 and (0, 1), Cells(4, 3) is columns 0 to
  // 3 of row 3.
  std::set<Pos> out;
  for (int32_t k = 0; k < count; ++k)
    out.insert({k % 5, firstRow + k / 5});
  return out;
}

// What one respin did. The board values are the last ones sampled while the feature was still
// running.
struct Played {
  uint64_t credited = 0;
  uint64_t counted = 0;  // what the counted cells hold
  int steps = 0;
  int rows = 0;      // rows counting at the end
  size_t coins = 0;  // cells counted
  size_t held = 0;   // cells holding a coin, counted or not
  int next = 0;      // the spin's continuation
  int nextWhileRunning = 0;
};

// A bowl-fired feature of that kind played to its payment with its landings scripted.
Played Play(World& w, bool dragon, std::vector<std::set<Pos>> steps) {
  ScriptedDvt& t = w.theme();
  t.steps = std::move(steps);
  // Starts the script again at steps[0] for this feature.
  t.step = 0;
  // The feature comes from a bowl, not from three symbols on the grid, so both counts are 0.
  t._isDragon = t._isTiger = 0;
  Played p;
  const num::BigInt before = w.player->GetGold();
  auto next = [&p] { ++p.next; };
  if (dragon) {
    t.Dragon_Triggle(next);
  } else {
    t.Tiger_Triggle(next);
  }
  const bool ended = w.w.h.RunUntil(
      [&] {
        // Tested before any sampling, so the emptied board after the payment never replaces the
        // last values.
        if (!t.dragonRunning() && !t.tigerRunning()) return true;
        p.nextWhileRunning = std::max(p.nextWhileRunning, p.next);
        // What the board holds just before the payment empties it.
        p.counted = 0;
        for (const Pos& pos : t.CoinPairs)
          p.counted += t.CellAt(pos.first, pos.second).value;
        p.coins = t.CoinPairs.size();
        // Looks at the whole board, locked rows included, whereas CoinPairs lists the counted
        // cells; a coin stuck in a locked row makes the two differ.
        p.held = static_cast<size_t>(
            std::count_if(t.board.begin(), t.board.end(), [](const auto& c) { return c.coin; }));
        // The tiger plays on the base board, where no row opens.
        p.rows = dragon ? t.unlocks.CountingRows() : 3;
        return false;
      },
      60 * 120);
  EXPECT_TRUE(ended);
  // The difference passes through a double, which is exact for whole numbers up to 2^53.
  p.credited = static_cast<uint64_t>((w.player->GetGold() - before).ToDouble());
  p.steps = t.step;
  // Gives a late or repeated continuation time to arrive while p, which the callback holds by
  // reference, still exists.
  w.w.h.Advance(0.1);
  return p;
}

TEST(DragonVsTigerRespin, DragonRowsOpenWithTheCountedCoins) {
  struct Case {
    const char* name;
    std::vector<std::set<Pos>> steps;
    int rows;
    size_t counted, held;
    int steps_;
  };
  // Five coins fill row 0, one short of the six that open row 3, so the added coin stays locked.
  std::set<Pos> withHigh = Cells(5);
  withHigh.insert({2, 5});  // row 5 is locked
  // Three empty steps in a row end the feature, so the step total is the last step with a landing
  // plus 3. Row 3 opens at 6 counted coins and row 4 at 9.
  const std::vector<Case> cases = {
      {"nothing lands: three empty steps", {}, 3, 0, 0, 3},
      {"six coins open row 3", {Cells(6)}, 4, 6, 6, 4},
      {"nine in one step open two rows", {Cells(9)}, 5, 9, 9, 4},
      {"a coin in a locked row sticks uncounted", {withHigh}, 3, 5, 6, 4},
      // 15 counted open rows 3 to 5, so the coin of row 5 counts (16); four more make 20 (row 6).
      {"the locked coin counts once its row opens", {withHigh, Cells(15), Cells(4, 3)}, 7, 20, 20, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    const Played p = Play(w, true, c.steps);
    EXPECT_EQ(p.rows, c.rows);
    EXPECT_EQ(p.coins, c.counted);
    EXPECT_EQ(p.held, c.held);
    EXPECT_EQ(p.steps, c.steps_);
    EXPECT_EQ(p.credited, p.counted) << "only the counted coins pay";
    EXPECT_EQ(p.nextWhileRunning, 0);
    EXPECT_EQ(p.next, 1) << "the spin goes on once, after the payment";
    EXPECT_EQ(w.theme().Stage(ThemeDragonVsTiger::Kind::Dragon), 0);
    EXPECT_EQ(w.theme().member.rows, 3) << "the base board is back";
  }
}

// 40 coins fill all 8 rows of 5. With 39 the cell (4, 7) stays empty, and the pay is the coins
// alone.
TEST(DragonVsTigerRespin, GrandOnlyForAFullBoard) {
  for (int32_t coins : {39, 40}) {
    SCOPED_TRACE(coins);
    World w;
    ScriptedDvt& t = w.theme();
    // Every coin lands in the first step: the rows open as the judging repeats.
    const Played p = Play(w, true, {Cells(coins)});
    EXPECT_EQ(p.coins, static_cast<size_t>(coins));
    const uint64_t grand = coins == 40 ? t._GrandCoin : 0;
    // A grand of 0 would make the two cases pay by the same rule and prove nothing.
    EXPECT_GT(t._GrandCoin, 0u);
    EXPECT_EQ(p.credited, p.counted + grand);
  }
}

TEST(DragonVsTigerRespin, TigerPlaysTheBaseBoardWithoutOpeningsOrGrand) {
  struct Case {
    const char* name;
    std::vector<std::set<Pos>> steps;
    size_t counted;
    int steps_;
  };
  // A landing starts the count of empty steps again. In the last case coins land in steps 1 and 3,
  // step 2 is empty, and steps 4 to 6 end it. A full board still plays its three empty steps.
  const std::vector<Case> cases = {
      {"no coin pays 0", {}, 0, 3},
      {"a full board runs to three empty steps", {Cells(15)}, 15, 4},
      {"coins reset the count", {Cells(2), {}, Cells(4, 1)}, 6, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    const Played p = Play(w, false, c.steps);
    EXPECT_EQ(p.coins, c.counted);
    EXPECT_EQ(p.steps, c.steps_);
    EXPECT_EQ(p.credited, p.counted);
    EXPECT_EQ(p.next, 1);
    if (c.counted == 0) {
      // Checked against 0 itself, since the comparison with the counted cells would also hold if
      // both were wrong alike.
      EXPECT_EQ(p.credited, 0u);
    }
  }
}

}  // namespace
