/*
 * Checks how a finished grid turns into wins: line runs, scatters, bonus symbols, climb coins and
 * jackpots, each kept as one result per kind in a win map. Most tests fill the fixture's grid and
 * cell lists, evaluate them at a bet and read the map, while the return value tells whether no
 * line paid. Line pays are worked out from the grid, the other kinds from their cell lists, so a
 * test can set one without the other. The last test runs the same evaluation through a game object
 * and its controller.
 */
#include "ThemeGame/SlotGame/System/WinSystem.h"

#include "ThemeGame/SlotBingoFeature/SlotClimbFeature.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ThemeGame/SlotGame/SlotBet.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/Target/SlotJackpot.h"
#include "ThemeGame/SlotGame/Target/TargetController.h"
#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameTheme.h"
#include "platform/testing/Harness.h"
#include "tests/ThemeGame/SlotGame/CoreLinksFake.h"

namespace {

// The ids are distinct so that a cell can match one rule only. D gets no pay list in the fixture,
// which makes it the symbol for lookups that find nothing.
constexpr uint16_t A = 1, B = 2, C = 3, D = 4, W = 10, S = 11, J = 12, R = 13, BO = 14, X = 15, CB = 16;
// Never in the pay table: fills cells off the line under test.
constexpr uint16_t F1 = 21, F2 = 22;

// The default of 0 matches none of the symbols used here, so nothing is excluded until a test sets
// it.
struct ExcludingTheme : SlotGameTheme<ExcludingTheme> {
  uint16_t excluded = 0;
  bool IsExcludeSymbol(uint16_t s) override { return s == excluded; }
};

using Grid = std::vector<uint16_t>;
using Lines = std::vector<std::vector<int32_t>>;

// A 5x3 grid whose middle row holds `mid`, the other rows fillers that make no run.
Grid MiddleRow(const std::vector<uint16_t>& mid) {
  // Cells are stored row by row, index = row * 5 + column, so the middle row takes indices 5 to 9.
  Grid g(15);
  for (int c = 0; c < 5; ++c) {
    // The fillers alternate by column, and the two outer rows start with different ones, so
    // neither row holds two equal neighbours.
    g[static_cast<size_t>(c)] = c % 2 ? F1 : F2;
    g[static_cast<size_t>(5 + c)] = mid[static_cast<size_t>(c)];
    g[static_cast<size_t>(10 + c)] = c % 2 ? F2 : F1;
  }
  return g;
}

// gtest builds a new fixture for each test, so changes to the pays, lines or lists in one test do
// not reach the next.
struct WinFixture : ::testing::Test {
  // Declared first, so it is built before the other members and destroyed after them.
  testkit::Harness h;
  CoreLinksFake core;
  SlotOrderedMap<int32_t, std::vector<int32_t>> pays;
  // A line gives the row for each column; this one runs straight through row 1, the row that
  // MiddleRow fills.
  Lines lines = {{1, 1, 1, 1, 1}};
  Grid grid;
  SlotCells scatters, bonuses, climb, jackpots;
  SlotOrderedMap<std::string, std::shared_ptr<SlotJackpot>> jackpotMap;
  SlotWin_ win;
  std::vector<uint64_t> lost;
  ExcludingTheme theme;

  void SetUp() override {
    core.Install();
    // Entry i pays a run of i + 2: A pays 0 for two, 10 for three, 20 for four and 50 for five. Of
    // these lists only the wild's pays for a run of two.
    pays.Set(A, {0, 10, 20, 50});
    pays.Set(B, {0, 5, 10, 20});
    pays.Set(C, {0, 3, 6, 9});
    pays.Set(W, {2, 30, 60, 100});
    pays.Set(S, {0, 2, 10, 50});
    SlotWinLinks::Inst().shopOnLost = [this](uint64_t v) { lost.push_back(v); };
  }

  // The spin points at the fixture's members instead of holding copies, so the fixture must
  // outlive it, and a list changed before the evaluation is seen by it.
  SlotWinEvaluator::Spin MakeSpin(uint64_t bet = 100) {
    SlotWinEvaluator::Spin s;
    s.grid = &grid;
    s.col = 5;
    s.payLines = &lines;
    s.payTable = &pays;
    s.scatter = S;
    s.wild = W;
    s.jackpot = J;
    s.respin = R;
    s.bonus = BO;
    s.climbBuff = CB;
    s.bet = bet;
    s.scatters = &scatters;
    s.bonuses = &bonuses;
    s.climb = &climb;
    s.jackpots = &jackpots;
    s.jackpotMap = &jackpotMap;
    s.theme = &theme;
    return s;
  }

  // True means that no line paid, even when another kind of win was found. The win object is
  // shared between calls, so tests that evaluate again and expect a kind to be absent clear the
  // map first.
  bool Eval(uint64_t bet = 100) { return SlotWinEvaluator::Shared().Evaluate(MakeSpin(bet), win); }

  // Null when no line paid; the pointer leads into the map, so it must not be used after the map
  // is cleared.
  const SlotWinResult* Normal() const {
    auto it = win._wins.find(WIN_RESULT_TYPE::NORMAL);
    return it == win._wins.end() ? nullptr : &it->second;
  }
};

// ---- paylines ----

TEST_F(WinFixture, LineRunsFollowWildAndBlockerRules) {
  struct Case {
    const char* name;
    std::vector<uint16_t> mid;
    int32_t symbol;  // 0: no paying line
    int32_t reward;
    size_t cells;
  };
  // For example, W W A A B counts as four of A, which reads entry 2 of A's list and pays 20. W W S
  // stops after two wilds and falls back on the wild's own entry 0, which pays 2.
  const std::vector<Case> cases = {
      {"leading wilds pay as the symbol after them", {W, W, A, A, B}, A, 20, 4},
      {"wilds inside a run", {A, W, W, B, C}, A, 10, 3},
      {"all wilds pay the wild's own run", {W, W, W, W, W}, W, 100, 5},
      {"wild then scatter is a run of one", {W, S, A, A, A}, 0, 0, 0},
      {"two wilds then scatter pay the wild's 2-run", {W, W, S, A, A}, W, 2, 2},
      {"a bonus start pays nothing", {BO, W, W, W, W}, 0, 0, 0},
      {"a jackpot start pays nothing", {J, J, J, J, J}, 0, 0, 0},
      {"a respin start pays nothing", {R, R, R, A, A}, 0, 0, 0},
      {"a climb buff start pays nothing", {CB, CB, CB, A, A}, 0, 0, 0},
      {"a theme-excluded start pays nothing", {X, X, X, X, X}, 0, 0, 0},
      {"a wild before an excluded symbol ends the run", {W, X, X, X, X}, 0, 0, 0},
      {"a symbol without a 2-run pay", {A, A, B, B, B}, 0, 0, 0},
      {"a symbol without a pay list", {D, D, D, D, D}, 0, 0, 0},
      {"only the run from the leftmost column counts", {B, C, A, A, A}, 0, 0, 0},
  };
  theme.excluded = X;
  // The excluded symbol gets a paying list, so a zero can come only from the exclusion and not
  // from a missing pay.
  pays.Set(X, {0, 50, 50, 50});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    win._wins.clear();
    grid = MiddleRow(c.mid);
    const bool pureLost = Eval();
    const SlotWinResult* r = Normal();
    if (c.symbol == 0) {
      EXPECT_TRUE(pureLost);
      EXPECT_EQ(r, nullptr);
      continue;
    }
    ASSERT_NE(r, nullptr);
    EXPECT_FALSE(pureLost);
    ASSERT_EQ(r->_winLines.size(), 1u);
    const SlotLineResult& l = r->_winLines[0];
    EXPECT_EQ(l._lineIndex, 0);
    EXPECT_EQ(l._symbol, c.symbol);
    EXPECT_EQ(l._reward, c.reward);
    ASSERT_EQ(l._symbols->size(), c.cells);
    for (size_t k = 0; k < c.cells; ++k) {
      // Each cell keeps the symbol that lies on the grid: a wild that counts as A is still listed
      // as a wild.
      EXPECT_EQ((*l._symbols)[k], (SlotCell{1, static_cast<uint16_t>(k), c.mid[k]}));
    }
  }
}

TEST_F(WinFixture, WildWithoutPayListPaysNothingForAFullWildLine) {
  // Without a list the wild has no run of its own to pay, and a full wild line has no other symbol
  // to stand in for.
  pays.Remove(W);
  grid = MiddleRow({W, W, W, W, W});
  EXPECT_TRUE(Eval());
  EXPECT_EQ(Normal(), nullptr);
}

TEST_F(WinFixture, LinePaysUseTheBetPerLineWithRemainderDropped) {
  struct Case {
    size_t lineCount;
    uint64_t total;
  };
  // Line 0 pays a 3-run of 10; the other lines run through the bottom row, which pays nothing.
  for (const Case& c : {Case{20, 500}, Case{30, 330}}) {
    // With 20 lines the bet per line is 1000 / 20 = 50, and the 3-run pays 50 * 10 = 500. With 30
    // lines it is 33 after integer division, so the win is 330 and the shop hears of 670.
    lines.assign(c.lineCount, {0, 0, 0, 0, 0});
    lines[0] = {1, 1, 1, 1, 1};
    grid = MiddleRow({A, A, A, B, C});
    win._wins.clear();
    lost.clear();
    EXPECT_FALSE(Eval(1000));
    ASSERT_NE(Normal(), nullptr);
    EXPECT_EQ(Normal()->_totalWin, c.total) << c.lineCount << " lines";
    // A win below the bet tells the shop of the rest.
    EXPECT_EQ(lost, (std::vector<uint64_t>{1000 - c.total}));
  }
}

// A data file's line shorter than the grid is kept: the evaluation and the
// generator's line pay both stop at its end, and it still counts in the bet
// per line.
TEST_F(WinFixture, AShortLinePaysTheColumnsItCoversAndCountsInTheBetPerLine) {
  // The row holds five of A, but the line covers three columns, so the run ends at three. The
  // second line pays nothing yet halves the bet per line.
  lines = {{1, 1, 1}, {0, 0, 0, 0, 0}};
  grid = MiddleRow({A, A, A, A, A});
  EXPECT_FALSE(Eval(1000));
  ASSERT_NE(Normal(), nullptr);
  ASSERT_EQ(Normal()->_winLines.size(), 1u);
  EXPECT_EQ(Normal()->_winLines[0]._symbols->size(), 3u);
  EXPECT_EQ(Normal()->_totalWin, 500u * 10);  // a 3-run of A at 1000 / 2 per line

  TargetController generator(json::Parse("{}"));
  generator.SetSize(3, 5);
  generator.SetSymbols(S, W, J, R, pays);
  generator.SetPaylines(lines);
  // The generator's figure is the plain pay of 10, with no bet multiplied in.
  EXPECT_EQ(generator.Rewards(grid), 10);
}

TEST_F(WinFixture, ResultsListLinesInOrderAndSumThem) {
  lines = {{0, 0, 0, 0, 0}, {1, 1, 1, 1, 1}, {2, 2, 2, 2, 2}};
  // Written from row 0 up: three of B, then five of A, then fillers. Each line stakes 300 / 3 =
  // 100, so the total is 5500, above the bet, and the shop hears nothing.
  grid = {B, B, B, F1, F2, A, A, A, A, A, F1, F2, F1, F2, F1};
  EXPECT_FALSE(Eval(300));
  const SlotWinResult* r = Normal();
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(r->_winLines.size(), 2u);
  EXPECT_EQ(r->_winLines[0]._lineIndex, 0);
  EXPECT_EQ(r->_winLines[0]._reward, 5);
  EXPECT_EQ(r->_winLines[1]._lineIndex, 1);
  EXPECT_EQ(r->_winLines[1]._reward, 50);
  EXPECT_EQ(r->_totalWin, 100u * (5 + 50));
  EXPECT_TRUE(win._hasFullLink);
  EXPECT_TRUE(lost.empty());
}

TEST_F(WinFixture, NoPayingLineTellsTheShopOfTheWholeBet) {
  grid = MiddleRow({A, B, C, A, B});
  // The grid holds no scatter; the evaluation takes them from this list. The shop is told of the
  // full 700 although the scatters win, since that report follows the line wins alone.
  scatters = {{0, 0, S}, {1, 1, S}, {2, 2, S}};
  EXPECT_TRUE(Eval(700));
  EXPECT_EQ(lost, (std::vector<uint64_t>{700}));
  EXPECT_EQ(Normal(), nullptr);
  // The scatter win stands beside the pure loss.
  EXPECT_TRUE(win._wins.contains(WIN_RESULT_TYPE::FREEGAME));
}

// ---- scatter, bonus, climb, jackpot ----

TEST_F(WinFixture, ScattersPayTheWholeBetAndStartFreeGames) {
  grid = MiddleRow({A, B, C, A, B});
  struct Case {
    size_t count;
    bool result;
    uint64_t total;
    bool fullLink;
  };
  // Scatter pays multiply the whole bet, not the bet per line: three pay 2 * 100, four 10 * 100
  // and five 50 * 100. Two make no result at all, and five also count as a full link.
  for (const Case& c : {Case{2, false, 0, false}, Case{3, true, 200, false}, Case{4, true, 1000, false},
                        Case{5, true, 5000, true}}) {
    scatters.clear();
    for (size_t k = 0; k < c.count; ++k)
      scatters.push_back({0, static_cast<uint16_t>(k), S});
    win._wins.clear();
    Eval(100);
    auto it = win._wins.find(WIN_RESULT_TYPE::FREEGAME);
    ASSERT_EQ(it != win._wins.end(), c.result) << c.count;
    EXPECT_EQ(win._hasFullLink, c.fullLink) << c.count;
    if (!c.result) continue;
    const SlotWinResult& r = it->second;
    EXPECT_EQ(r._winType, WIN_RESULT_TYPE::FREEGAME);
    EXPECT_EQ(r._count, c.count);
    EXPECT_EQ(r._totalWin, c.total);
    ASSERT_EQ(r._winLines.size(), 1u);
    // Line index -1 marks a win that lies on no payline.
    EXPECT_EQ(r._winLines[0]._lineIndex, -1);
    EXPECT_EQ(r._winLines[0]._symbol, S);
    EXPECT_EQ(*r._winLines[0]._symbols, scatters);
  }
}

TEST_F(WinFixture, ThreeScattersWithNoPayStillGiveAFreeGameResult) {
  // The result must exist even at zero coins, since it is what carries the free games.
  pays.Set(S, {0, 0, 0, 0});
  grid = MiddleRow({A, B, C, A, B});
  scatters = {{0, 0, S}, {0, 1, S}, {0, 2, S}};
  Eval();
  ASSERT_TRUE(win._wins.contains(WIN_RESULT_TYPE::FREEGAME));
  EXPECT_EQ(win._wins.at(WIN_RESULT_TYPE::FREEGAME)._totalWin, 0u);
}

TEST_F(WinFixture, SixBonusSymbolsMakeABonusResultFiveDoNot) {
  grid = MiddleRow({A, B, C, A, B});
  for (size_t n : {5u, 6u}) {
    // The same cell is repeated, so what decides is the length of the list and not the positions
    // in it.
    bonuses.assign(n, SlotCell{0, 0, BO});
    win._wins.clear();
    Eval();
    ASSERT_EQ(win._wins.contains(WIN_RESULT_TYPE::BONUS), n == 6) << n;
  }
  const SlotWinResult& r = win._wins.at(WIN_RESULT_TYPE::BONUS);
  EXPECT_EQ(r._count, 6);
  EXPECT_EQ(r._totalWin, 0u);
  EXPECT_EQ(r._winLines[0]._symbol, BO);
  EXPECT_EQ(r._winLines[0]._symbols->size(), 6u);
}

TEST_F(WinFixture, OneClimbCoinPaysItsBetsOnlyAtTheFirstStep) {
  grid = MiddleRow({A, B, C, A, B});
  climb = {{1, 2, CB}};
  // The first number is the step, the second the bets a coin is worth: at step 1 the win is 7 *
  // 100 = 700.
  SlotClimbFeature::Inst().nowCoinData = {1, 7};
  Eval(100);
  const SlotWinResult& r = win._wins.at(WIN_RESULT_TYPE::CLIMBCOIN);
  EXPECT_EQ(r._count, 1);
  EXPECT_EQ(r._totalWin, 700u);
  EXPECT_EQ(r._winLines[0]._symbol, CB);

  // Evaluated without clearing the map, so the zero also shows that the earlier 700 was replaced
  // and not added to.
  SlotClimbFeature::Inst().nowCoinData = {2, 7};
  Eval(100);
  EXPECT_EQ(win._wins.at(WIN_RESULT_TYPE::CLIMBCOIN)._totalWin, 0u);

  climb.push_back({0, 0, CB});
  // The earlier result must go first, or the check for its absence would find the old entry.
  win._wins.clear();
  Eval(100);
  EXPECT_FALSE(win._wins.contains(WIN_RESULT_TYPE::CLIMBCOIN));
}

TEST_F(WinFixture, JackpotResultPaysTheRichestUnlockedCandidateThenResetsIt) {
  // A single bet level of 100; the level that unlocks jackpots comes from the fake's betLevel
  // instead.
  SlotBet::Inst()._betLevels = {{1, 100}};
  const auto make = [](const char* name, int16_t count, int16_t level, uint64_t pool) {
    auto jp = std::make_shared<SlotJackpot>();
    jp->_name = name;
    jp->_triggerCount = count;
    jp->_betLevel = level;
    jp->_progressived = pool;
    return jp;
  };
  // Two symbols are too few for these counts. At four, minor and twin tie at 400 and the one set
  // first wins. Grand has the largest pool, but it counts only once the bet level reaches 5.
  jackpotMap.Set("mini", make("mini", 3, 0, 100));
  jackpotMap.Set("minor", make("minor", 4, 0, 400));
  jackpotMap.Set("twin", make("twin", 4, 0, 400));
  jackpotMap.Set("grand", make("grand", 3, 5, 9000));  // locked below bet level 5

  EXPECT_EQ(SlotTriggerJackpot(jackpotMap, 2), nullptr);
  EXPECT_EQ(SlotTriggerJackpot(jackpotMap, 3)->_name, "mini");
  EXPECT_EQ(SlotTriggerJackpot(jackpotMap, 4)->_name, "minor");  // the earlier of equals
  core.betLevel = 5;
  EXPECT_EQ(SlotTriggerJackpot(jackpotMap, 3)->_name, "grand");
  // Locks grand again, so the evaluation below has to choose among the smaller pools.
  core.betLevel = 0;

  grid = MiddleRow({A, B, C, A, B});
  jackpots = {{0, 0, J}, {0, 1, J}, {0, 2, J}, {0, 3, J}};
  Eval(100);
  const SlotWinResult& r = win._wins.at(WIN_RESULT_TYPE::JACKPOT);
  // The pool of 400 is paid as 444 and is not multiplied by the bet. Paying also empties the pool,
  // so the name and amount must be read from the result afterwards.
  EXPECT_EQ(r._totalWin, 444u);  // the pool with its trailing zeros filled
  EXPECT_EQ(r._winLines[0]._symbol, J);
  EXPECT_EQ(*r._winLines[0]._symbols, jackpots);
  EXPECT_EQ(jackpotMap.Find("minor")->get()->_progressived, 0u);

  win._wins.clear();
  auto noJackpot = MakeSpin();
  // A theme without a jackpot symbol: the four cells are still listed, yet no result is made.
  noJackpot.jackpot = -1;
  SlotWinEvaluator::Shared().Evaluate(noJackpot, win);
  EXPECT_FALSE(win._wins.contains(WIN_RESULT_TYPE::JACKPOT));
}

// ---- pays and tiers ----

TEST_F(WinFixture, CalcRewardReadsThePayListAndPaysNothingPastItsEnd) {
  struct Case {
    int32_t symbol, nLink, pay;
  };
  // The list is read at nLink - 2, so valid runs of A are 2 to 5. Six would read index 4 of a list
  // of four, one would read -1; both give 0, as does a symbol with no list.
  for (const Case& c : {Case{A, 2, 0}, Case{A, 3, 10}, Case{A, 5, 50}, Case{A, 6, 0}, Case{A, 1, 0},
                        Case{A, -4, 0}, Case{D, 3, 0}}) {
    EXPECT_EQ(SlotCalcReward(pays, c.symbol, c.nLink), c.pay) << c.symbol << " x" << c.nLink;
  }
  // A run longer than the list on a wider grid pays nothing instead of reading past it.
  lines = {{1, 1, 1, 1, 1, 1}};
  // Three rows of six columns: the middle row now starts at index 6, and the run of six has no
  // entry in A's list.
  grid.assign(18, F1);
  for (int c = 0; c < 6; ++c)
    grid[static_cast<size_t>(6 + c)] = A;
  auto wide = MakeSpin();
  wide.col = 6;
  EXPECT_TRUE(SlotWinEvaluator::Shared().Evaluate(wide, win));
}

TEST(SlotGetWinType, StrictThresholdsInBets) {
  // A tier is reached only above its threshold: 200 at bet 100 is exactly 2 bets and stays normal,
  // 1000 is exactly 10 and stays big, 1100 passes it. A bet of 0 gives a normal win whatever the
  // coins.
  const std::vector<uint64_t> defines = {2, 4, 10, 20, 30};
  struct Case {
    uint64_t win, bet;
    WinType type;
  };
  const std::vector<Case> cases = {
      {200, 100, WinType::NORMAL_WIN}, {300, 100, WinType::NICE_WIN},  {500, 100, WinType::BIG_WIN},
      {1000, 100, WinType::BIG_WIN},   {1100, 100, WinType::MEGA_WIN}, {2100, 100, WinType::SUPER_WIN},
      {3000, 100, WinType::SUPER_WIN}, {3100, 100, WinType::EPIC_WIN}, {5000, 0, WinType::NORMAL_WIN},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SlotGetWinType(c.win, c.bet, defines), c.type) << c.win << "/" << c.bet;
  }
}

// ---- reuse ----

TEST_F(WinFixture, ASecondEvaluationReplacesTheResultsOfItsKinds) {
  lines = {{1, 1, 1, 1, 1}, {0, 0, 0, 0, 0}};
  grid = MiddleRow({A, A, A, A, A});
  Eval();
  ASSERT_EQ(Normal()->_winLines.size(), 1u);
  // Copies the shared pointer, so these cells have a second owner when the next evaluation fills
  // the same kind of result.
  const auto held = Normal()->_winLines[0]._symbols;  // a presenter keeping a line

  grid = MiddleRow({B, B, B, C, C});
  Eval();
  // The first result is overwritten: one line of three B remains, with nothing left from the five
  // A.
  ASSERT_EQ(win._wins.size(), 1u);
  ASSERT_EQ(Normal()->_winLines.size(), 1u);
  EXPECT_EQ(Normal()->_winLines[0]._symbol, B);
  EXPECT_EQ(Normal()->_winLines[0]._symbols->size(), 3u);
  // Cells still held elsewhere are never reused under the holder.
  EXPECT_EQ(held->size(), 5u);
  // Index 2 of a cell is its symbol, after row and column.
  EXPECT_EQ((*held)[0][2], A);
}

// ---- the win map ----

TEST(SlotWinMap, KeepsKindsInOrderAndReusesRemovedResults) {
  SlotWinMap m;
  // Inserted as 2, 0, 1 but walked as 0, 1, 2: the order follows the kind's number, not the
  // insertion.
  m[WIN_RESULT_TYPE::JACKPOT]._totalWin = 5;
  m.Reuse(WIN_RESULT_TYPE::NORMAL)._winLines.emplace_back();
  m.emplace(WIN_RESULT_TYPE::FREEGAME, SlotWinResult{});
  std::vector<int32_t> keys;
  for (const auto& [k, v] : m)
    keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(m.count(2), 1u);
  // Inserting a kind that is already there changes nothing, so the jackpot keeps its 5.
  EXPECT_FALSE(m.emplace(2, SlotWinResult{}).second);
  EXPECT_EQ(m.at(WIN_RESULT_TYPE::JACKPOT)._totalWin, 5u);
  EXPECT_THROW(m.at(WIN_RESULT_TYPE::BONUS), std::out_of_range);

  for (auto it = m.begin(); it != m.end();) {
    // Erasing gives back the next position, so the loop must not step once more after a removal.
    it = it->first == 1 ? m.erase(it) : std::next(it);
  }
  EXPECT_EQ(m.size(), 2u);
  EXPECT_EQ(m.erase(WIN_RESULT_TYPE::NORMAL), 1u);
  EXPECT_EQ(m.erase(WIN_RESULT_TYPE::NORMAL), 0u);

  // A result made after a removal is empty whatever the removed one held.
  SlotWinResult& again = m.Reuse(WIN_RESULT_TYPE::NORMAL);
  EXPECT_TRUE(again._winLines.empty());
  EXPECT_EQ(again._totalWin, 0u);
  // Plain indexing keeps what a kind holds, while Reuse empties it even when the kind is still in
  // the map.
  m[WIN_RESULT_TYPE::JACKPOT]._totalWin = 9;
  EXPECT_EQ(m.Reuse(WIN_RESULT_TYPE::JACKPOT)._totalWin, 0u);
  m.clear();
  EXPECT_TRUE(m.empty());
}

}  // namespace

// ---- the controller's win members ----

namespace {

// Here the bet comes from the bet levels and the scatters from the controller, as the game object
// gathers them itself before it evaluates.
TEST(SlotGameWins, CheckWinResultEvaluatesTheControllersGridAndCellLists) {
  testkit::Harness h;
  CoreLinksFake core;
  core.Install();
  SlotBet::Inst()._betLevels = {{1, 2000}};
  SlotGame game;
  game._slotWin = std::make_shared<SlotWin_>();
  game._controller = std::make_shared<TargetController>(json::Node(json::Document::object()));
  game._payLines = {{1, 1, 1, 1, 1}, {0, 0, 0, 0, 0}};
  game._payTable.Set(A, {0, 10, 20, 50});
  game._payTable.Set(S, {0, 3});
  game._SCATTER = S;
  game._WILD = W;
  // The leading wild joins three of A for a 4-run. The line win of 20000 is far above the bet of
  // 2000, so no loss is reported.
  game._resultSymbols = MiddleRow({W, A, A, A, B});
  *game._controller->_scatters = {{0, 0, S}, {0, 2, S}, {2, 4, S}};
  std::vector<uint64_t> lost;
  SlotWinLinks::Inst().shopOnLost = [&](uint64_t v) { lost.push_back(v); };

  game.CheckWinResult(false);
  EXPECT_FALSE(game._pureLost);
  EXPECT_FALSE(game.HasFullLink());
  const SlotWinMap& wins = game._slotWin->_wins;
  EXPECT_EQ(wins.at(WIN_RESULT_TYPE::NORMAL)._totalWin, 1000u * 20);  // 2000 / 2 lines x a 4-run of 20
  EXPECT_EQ(wins.at(WIN_RESULT_TYPE::FREEGAME)._totalWin, 2000u * 3);
  EXPECT_TRUE(lost.empty());
  EXPECT_EQ(game.CalcReward(A, 5), 50);
  EXPECT_EQ(game.CalcReward(A, 9), 0);

  game._resultSymbols = MiddleRow({A, B, A, B, A});
  // The controller's scatters stay in place, so clearing the map removes only the results, not
  // what they came from.
  game._slotWin->_wins.clear();
  game.CheckWinResult(false);
  EXPECT_TRUE(game._pureLost);
  EXPECT_EQ(lost, std::vector<uint64_t>{2000});

  // Both sides of the 10-bet threshold at a bet of 2000: 20000 is exactly 10 bets and stays big,
  // 22000 is 11 and becomes mega.
  EXPECT_EQ(game.GetWinType(20000), WinType::BIG_WIN);
  EXPECT_EQ(game.GetWinType(22000), WinType::MEGA_WIN);
  EXPECT_FALSE(game.MorethanBigWin(8000));
  EXPECT_TRUE(game.MorethanBigWin(10001));
  // Tier 0 starts at 10 bets and tier 2 at 30; an index outside the range gives 0 instead of
  // reading past the thresholds.
  EXPECT_EQ(game.GetTypeCoin(0), 20000u);
  EXPECT_EQ(game.GetTypeCoin(2), 60000u);
  EXPECT_EQ(game.GetTypeCoin(3), 0u);
  EXPECT_EQ(game.GetTypeCoin(-1), 0u);

  EXPECT_TRUE(game.TriggerGold());
  game._slotWin->_isFreeSpin = true;
  EXPECT_FALSE(game.TriggerGold());

  game.SetNormalWin(true);
  EXPECT_TRUE(game.IsNormalWin());
  // Reading the flag clears it, so a second caller gets false and one setting serves one reader.
  EXPECT_FALSE(game.IsNormalWin());
}

}  // namespace
