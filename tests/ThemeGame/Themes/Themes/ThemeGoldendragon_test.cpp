// Goldendragon without a screen: the random jackpot's check in the spin end,
// the feature's board played with its landings scripted step by step, and
// the ball pick over many seeds.

#include "ThemeGame/Themes/Themes/ThemeGoldendragon/ThemeGoldendragon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "SlotCore/ABTest/ABTestManager.h"
#include "SlotCore/SlotCore/Assets/AssetManager.h"
#include "SlotCore/SlotCore/Data/SlotGameData.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "ThemeGame/Common/StepTaskManager.h"
#include "ThemeGame/SlotGame/RespinController.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SlotWin_.h"
#include "ThemeGame/SlotGame/Target/SlotJackpot.h"
#include "ThemeGame/SlotGame/Target/TargetController.h"
#include "ThemeGame/SlotRespin/SlotRespinMaster.h"
#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameThemeRegister.h"
#include "platform/core/Log.h"
#include "tests/ThemeGame/SlotGame/SlotGameTestWorld.h"

namespace {

constexpr const char* kTheme = "theme_goldendragon";
using Pos = std::pair<int32_t, int32_t>;  // (column, row), row 0 at the bottom

// The theme with its draws scripted: the random jackpot's draw answers
// `jackpot`, and respin step n lands coins on steps[n - 1] (none after).
class ScriptedGd : public ThemeGoldendragon {
 public:
  THEME_ID(ScriptedGd, "theme_goldendragon")
  static inline ScriptedGd* live = nullptr;
  ScriptedGd() { live = this; }
  ~ScriptedGd() override {
    if (live == this) live = nullptr;
  }

  bool jackpot = false;
  int draws = 0;
  std::vector<std::set<Pos>> steps;
  size_t step = 0;

  void RespinStep() override {
    ++step;
    ThemeGoldendragon::RespinStep();
  }
  bool DrawRandomJackpot() override {
    ++draws;
    return jackpot;
  }
  int32_t DrawCellFrame(int32_t column, int32_t row, int32_t) override {
    return step > 0 && step <= steps.size() && steps[step - 1].count({column, row}) ? kCoinFrame : 0;
  }
};

struct QuietLog {
  QuietLog() { core::Log::SetMinLevel(core::LogLevel::Error); }
  ~QuietLog() { core::Log::SetMinLevel(core::LogLevel::Info); }
};

task::Task<> Capture(task::Task<bool> t, std::optional<bool>* out) {
  *out = co_await std::move(t);
}

struct World {
  World() {
    SlotGameThemeRegister::UseThemeClasses({SLOT_THEME_CLASS(ScriptedGd)});
    ABTestManager::Instance().InitAbTest();
    player = SlotPlayer::Create(slotgametest::kPlayer);
    player->SetGold(num::BigInt(1000000000));
    game().AfterLogin();
    for (const char* pkg : {"common", "gameui", kTheme})
      AssetManager::AddPackageToUi(pkg);
    EXPECT_TRUE(game().TryLoadGame(kTheme));
    game().UpdateBetLevel(false, false, true, false);
  }
  SlotGame& game() { return w.game(); }
  ScriptedGd& theme() { return *ScriptedGd::live; }
  // The hook's answer once its task has run.
  std::optional<bool> Answer(task::Task<bool> t) {
    std::optional<bool> out;
    StepTaskManager::Instance().StartManagedStepTask(Capture(std::move(t), &out));
    w.h.RunUntil([&out] { return out.has_value(); }, 60);
    return out;
  }
  // A spin with this grid has stopped: the hook's first answer.
  std::optional<bool> SpinEnd(std::vector<uint16_t> grid, bool wonRespin) {
    theme().OnSpinStart();
    game()._resultSymbols = std::move(grid);
    game()._slotWin = std::make_shared<SlotWin_>();
    game()._slotWin->_hasRespin = wonRespin;
    SlotRespinMaster::Inst()._frames.clear();
    return Answer(theme().AfterReelDoneWinRespinGame());
  }
  // The feature from its start, its steps scripted, until it has paid.
  bool PlayFeature(std::vector<std::set<Pos>> steps) {
    ScriptedGd& t = theme();
    t.steps = std::move(steps);
    t.step = 0;
    credited = 0;
    const num::BigInt before = player->GetGold();
    t.isFeature = false;
    ended = false;
    t.PlayFeatureGame([this] { ended = true; });
    const bool done = w.h.RunUntil([this] { return ended; }, 60 * 60);
    credited = static_cast<uint64_t>((player->GetGold() - before).ToDouble());
    return done;
  }

  QuietLog quiet;
  slotgametest::GameWorld w;
  SlotPlayer* player = nullptr;
  bool ended = false;
  uint64_t credited = 0;
};

std::vector<uint16_t> Grid(int jackpots) {
  std::vector<uint16_t> g = {1, 2, 3, 6, 7, 8, 9, 1, 2, 3, 6, 7, 8, 9, 1, 2, 3, 6, 7, 8};
  for (int k = 0; k < jackpots; ++k)
    g[static_cast<size_t>(k * 3)] = ThemeGoldendragon::JackpotSym;
  return g;
}

// Every cell of the open rows (0 .. rows - 1).
std::set<Pos> Rows(int from, int to) {
  std::set<Pos> s;
  for (int c = 0; c < 5; ++c)
    for (int r = from; r < to; ++r)
      s.insert({c, r});
  return s;
}

}  // namespace

// ---- random jackpot ----

TEST(GoldendragonRandomJackpot, OneDrawAfterTheBallsOnlyWithJackpotSymbolsAndNoRespin) {
  World w;
  struct Case {
    const char* name;
    int jackpots;
    bool wonRespin;
    bool draw;
    std::optional<bool> answer;
    int draws;
  };
  const std::vector<Case> cases = {
      {"no jackpot symbol: no draw", 0, false, true, false, 0},
      {"one symbol, the draw fails", 1, false, false, false, 1},
      {"three symbols: still one draw", 3, false, false, false, 1},
      {"the draw wins: the chain is taken over", 2, false, true, true, 1},
      {"a won respin never checks", 3, true, true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedGd& t = w.theme();
    t.jackpot = c.draw;
    t.draws = 0;
    EXPECT_EQ(w.SpinEnd(Grid(c.jackpots), c.wonRespin), c.answer);
    EXPECT_EQ(t.draws, c.draws);
    EXPECT_EQ(t.isFeature, c.answer == std::optional<bool>(true));
    EXPECT_FALSE(t.isCheckingRandomJackpot);
    // The chain re-entered in the same spin checks nothing again.
    if (c.answer != std::optional<bool>(true)) {
      EXPECT_EQ(w.Answer(t.AfterReelDoneWinRespinGame()), std::optional<bool>(false));
      EXPECT_EQ(t.draws, c.draws);
    }
    t.isFeature = false;
  }
  // A re-entry while the check runs stops at once.
  ScriptedGd& t = w.theme();
  t.OnSpinStart();
  w.game()._slotWin = std::make_shared<SlotWin_>();
  t.isCheckingRandomJackpot = true;
  EXPECT_EQ(w.Answer(t.AfterReelDoneWinRespinGame()), std::optional<bool>(true));
}

TEST(GoldendragonRandomJackpot, FeatureGameRoutesByTheLastDecision) {
  World w;
  ScriptedGd& t = w.theme();
  // A reset of the respin master (a respin won from the outcome) clears the jackpot's mark.
  t.isFeature = true;
  t.RandomFeature();
  EXPECT_FALSE(t.isFeature);
  EXPECT_EQ(t.RespinChangeCount, 6);
  EXPECT_EQ(w.game()._controller->_RESPIN, ThemeGoldendragon::FeatureSym);
  // A won jackpot plays the pick and pays the drawn jackpot's pick prize with
  // the pool it has gathered, which is won with it.
  t.isFeature = true;
  for (int n = 0; n < 50; ++n)
    SlotGameData::AddLastBetGetCoin(1000000);
  std::array<uint64_t, 4> pools{};
  for (size_t j = 0; j < 4; ++j)
    pools[j] = SlotGameData::GetLastBetGetCoin(ThemeGoldendragon::jackpotRewardNames[j]);
  const num::BigInt before = w.player->GetGold();
  bool ended = false;
  t.PlayFeatureGame([&ended] { ended = true; });
  ASSERT_TRUE(w.w.h.RunUntil([&ended] { return ended; }, 600));
  EXPECT_TRUE(t.jackpotFinished);
  const auto won = static_cast<size_t>(t.jackpotFinalResult);
  EXPECT_GT(pools[won], 0u);
  EXPECT_EQ(static_cast<uint64_t>((w.player->GetGold() - before).ToDouble()),
            t.JackpotPrize(t.jackpotFinalResult) + pools[won]);
  EXPECT_EQ(SlotGameData::GetLastBetGetCoin(ThemeGoldendragon::jackpotRewardNames[won]), 0u);
  EXPECT_FALSE(t.featureRespinStarted);
}

// ---- the feature ----

TEST(GoldendragonFeature, ReplacementChanceGrowsWithTheRowsOpened) {
  const std::vector<std::pair<int, float>> cases = {{0, 0.0f}, {1, 0.0f}, {2, 0.4f},
                                                    {3, 0.5f}, {4, 0.6f}, {5, 0.8f}};
  for (const auto& [rows, chance] : cases)
    EXPECT_FLOAT_EQ(ThemeGoldendragon::ReplaceChance(rows), chance) << rows;
}

TEST(GoldendragonFeature, CountsOpenRowsOpensThemInTurnAndPaysWhatWasCounted) {
  struct Case {
    const char* name;
    std::vector<std::set<Pos>> steps;
    int coins;
    int rowsOpened;
    bool grand;
  };
  std::set<Pos> five = Rows(0, 1);
  five.insert({0, 3});
  std::set<Pos> eight = Rows(0, 1);
  eight.insert({{0, 1}, {1, 1}, {2, 1}});
  const std::set<Pos> sixMore = {{3, 1}, {4, 1}, {0, 2}, {1, 2}, {2, 2}, {3, 2}};
  std::set<Pos> allBut = Rows(0, 8);
  allBut.erase({4, 7});
  const std::vector<Case> cases = {
      {"nothing lands", {}, 0, 0, false},
      {"a coin in a row never opened is not paid", {{{0, 0}, {2, 5}}}, 1, 0, false},
      {"a locked row's coin counts once the 6th coin opens it", {five, {{0, 1}}}, 7, 1, false},
      {"8 then 14: two thresholds in one step open two rows", {eight, sixMore}, 14, 3, false},
      {"the full board ends at once with the grand", {Rows(0, 8)}, 40, 5, true},
      {"39 coins pay no grand", {allBut}, 39, 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    ScriptedGd& t = w.theme();
    ASSERT_TRUE(w.PlayFeature(c.steps));
    EXPECT_EQ(t.featureCoinCount, c.coins);
    EXPECT_EQ(t.featureUnlockedRows, c.rowsOpened);
    EXPECT_EQ(t.featureUnlockIndex, c.rowsOpened);
    // Three steps without a new counted coin end it (the full board ends at once).
    const size_t lastCoinStep = c.steps.size();
    EXPECT_EQ(t.step, c.grand ? 1u : lastCoinStep + 3) << "steps played";
    // Paid once: the counted coins' stored values and, with a full board, the grand.
    const uint64_t bet = SlotRespinMaster::Inst()._bet;
    const uint64_t grand = c.grand ? t.featureGrandCoin : 0;
    EXPECT_EQ(w.credited, t.featureWinCoin);
    EXPECT_GE(w.credited, grand + static_cast<uint64_t>(c.coins) * bet / 2);
    EXPECT_LE(w.credited, grand + static_cast<uint64_t>(c.coins) * bet * 2);
    if (c.grand) {
      EXPECT_GT(grand, 0u);
    }
    EXPECT_FALSE(w.game().IsSpinDisabled());
    EXPECT_EQ(t.member.rows, ThemeGoldendragon::kRows);
    // A row animation still running when the feature ended counts nothing.
    const int coins = t.featureCoinCount;
    RespinController::Inst().RespinCount = 0;
    t.AfterUnlock(0);
    EXPECT_EQ(t.featureCoinCount, coins);
    EXPECT_EQ(RespinController::Inst().RespinCount, 0);
  }
}

// ---- the ball pick ----

TEST(GoldendragonBallPick, PicksAreSteeredToTheDrawnJackpotOnPickEightOrNine) {
  World w;
  ScriptedGd& t = w.theme();
  std::set<int> winClicks;
  std::set<int> outcomes;
  for (uint64_t seed = 1; seed <= 400; ++seed) {
    SCOPED_TRACE(seed);
    SlotRandom::SeedForTests(seed);
    t.InitJackpotBalls();
    const int f = t.jackpotFinalResult;
    const int win = t.jackpotWinClick;
    winClicks.insert(win);
    outcomes.insert(f);
    ASSERT_TRUE(win == 8 || win == 9);
    ASSERT_EQ(t.jackpotEarlyWinClicks.size(), 2u);
    EXPECT_NE(t.jackpotEarlyWinClicks[0], t.jackpotEarlyWinClicks[1]);
    for (int k : t.jackpotEarlyWinClicks) {
      EXPECT_GE(k, 1);
      EXPECT_LE(k, win - 4);
    }
    // Picks in a seed-dependent order; the counts are read after each one.
    std::vector<int> order = t.jackpotAvailableBalls;
    std::rotate(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(seed % order.size()), order.end());
    int picks = 0;
    for (int ball : order) {
      if (t.jackpotFinished) break;
      ASSERT_TRUE(t.PickJackpotBall(ball));
      ++picks;
      if (t.jackpotFinished) break;
      for (int j = 0; j < 4; ++j)
        EXPECT_LE(t.jackpotCounts[static_cast<size_t>(j)], 2) << "pick " << picks << " jackpot " << j;
      // A picked ball and a pick after the end change nothing.
      EXPECT_FALSE(t.PickJackpotBall(ball));
    }
    EXPECT_EQ(picks, win);
    // The outcome shows on its two early picks and on the win pick.
    for (int k : t.jackpotEarlyWinClicks)
      EXPECT_EQ(t.jackpotOpenedBalls[order[static_cast<size_t>(k - 1)]], f) << "pick " << k;
    EXPECT_EQ(t.jackpotOpenedBalls[order[static_cast<size_t>(win - 1)]], f);
    EXPECT_FALSE(t.PickJackpotBall(order.back()));
    ASSERT_TRUE(w.w.h.RunUntil([&t] { return t.jackpotAvailableBalls.empty(); }, 60));
    // The reveal fills every jackpot up to three.
    for (int j = 0; j < 4; ++j)
      EXPECT_EQ(t.jackpotCounts[static_cast<size_t>(j)], 3) << j;
    int shownF = 0;
    for (const auto& [ball, j] : t.jackpotOpenedBalls)
      shownF += j == f ? 1 : 0;
    EXPECT_EQ(shownF, 3);
    w.w.h.RunUntil([] { return false; }, 5);
  }
  EXPECT_EQ(winClicks, (std::set<int>{8, 9}));
  EXPECT_TRUE(outcomes.count(0) && outcomes.count(1));
}

TEST(GoldendragonBallPick, TheOutcomeDrawSplitsAndThePrizeIsTheJackpotsPickValue) {
  World w;
  ScriptedGd& t = w.theme();
  SlotRandom::SeedForTests(7);
  std::vector<int> seen(4, 0);
  constexpr int kDraws = 20000;
  for (int n = 0; n < kDraws; ++n)
    ++seen[static_cast<size_t>(t.GetJackpotFinalResult())];
  EXPECT_NEAR(seen[0] / double(kDraws), 0.9, 0.01);
  EXPECT_NEAR(seen[1] / double(kDraws), 0.09, 0.01);
  EXPECT_NEAR(seen[2] / double(kDraws), 0.009, 0.004);
  for (int j = 0; j < 4; ++j) {
    const std::string name = ThemeGoldendragon::jackpotRewardNames[static_cast<size_t>(j)];
    std::shared_ptr<SlotJackpot> jp = w.game().GetJackpot(name);
    ASSERT_TRUE(jp) << name;
    EXPECT_EQ(t.JackpotPrize(j), jp->ClickCoins(name, false, false, true)) << name;
    EXPECT_GT(t.JackpotPrize(j), 0u) << name;
  }
}
