#include "ThemeGame/Themes/Themes/ThemeThanksGiving.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "ThemeGame/GameUI/BotChoices.h"
#include "ThemeGame/GameUI/GameUILinks.h"
#include "ThemeGame/GameUI/ScreenBot.h"
#include "ThemeGame/SlotBingoFeature/SlotStickyFeature.h"
#include "ThemeGame/SlotGame/SpinPipeline.h"
#include "ThemeGame/SlotGame/Target/SlotJackpot.h"
#include "tests/ThemeGame/GameUI/ScreenTestWorld.h"

namespace {

using screentest::Options;
using screentest::ScreenWorld;

constexpr const char* kTheme = "theme_happythanksgiving";
constexpr const char* kFreeSwitch = "Test_Ani_free2";

std::shared_ptr<SlotJackpot> Jackpot(const char* name, float rate, uint64_t coins) {
  auto j = std::make_shared<SlotJackpot>();
  j->_name = name;
  j->_rate = rate;
  j->_progressived = coins;
  return j;
}

// Frame 0 with three trigger coins, a later frame with two.
std::vector<GoldFrame> Frames() {
  std::vector<GoldFrame> f(3);
  f[0]._ids = {0, 1, 2};
  f[0]._golds = {10, 11, 12};
  f[2]._ids = {3, 4};
  f[2]._golds = {13, 14};
  return f;
}

// The coins that changed, as "frame:index=jackpot".
std::set<std::string> Changed(const std::vector<GoldFrame>& frames) {
  std::set<std::string> out;
  const std::vector<GoldFrame> before = Frames();
  for (size_t i = 0; i < frames.size(); ++i)
    for (size_t k = 0; k < frames[i]._golds.size(); ++k)
      if (frames[i]._golds[k] != before[i]._golds[k])
        out.insert(std::to_string(i) + ":" + std::to_string(k) + "=" + frames[i]._jpns.at(k));
  return out;
}

TEST(ThemeThanksGiving, PlaceJackpotOnCoinTurnsAtMostOneCoinByTheCumulativeRates) {
  testkit::Harness h;
  SlotRandom::SeedForTests(3);
  struct Case {
    const char* what;
    std::vector<std::shared_ptr<SlotJackpot>> jackpots;
    int32_t count;
    // Every round changes exactly one coin, to this jackpot; empty: none ever changes.
    std::string always;
  };
  const Case cases[] = {
      {"rates 0", {Jackpot("mini", 0, 7), Jackpot("minor", 0, 8), Jackpot("major", 0, 9)}, 5, ""},
      {"a first rate of 0.1", {Jackpot("mini", 0.1f, 7), Jackpot("minor", 0.5f, 8)}, 5, "mini"},
      {"no coins", {Jackpot("mini", 0.1f, 7)}, 0, ""},
      {"no jackpots", {}, 5, ""},
  };
  for (const Case& c : cases) {
    std::set<std::string> hit;
    for (int round = 0; round < 400; ++round) {
      std::vector<GoldFrame> frames = Frames();
      ThemeThanksGiving::PlaceJackpotOnCoin(frames, c.count, c.jackpots);
      const std::set<std::string> changed = Changed(frames);
      if (c.always.empty()) {
        EXPECT_TRUE(changed.empty()) << c.what;
        continue;
      }
      ASSERT_EQ(changed.size(), 1u) << c.what;
      EXPECT_NE(changed.begin()->find("=" + c.always), std::string::npos) << c.what;
      hit.insert(changed.begin()->substr(0, 3));
    }
    // Every coin can be hit, the trigger coins of frame 0 among them.
    if (!c.always.empty()) {
      EXPECT_EQ(hit, (std::set<std::string>{"0:0", "0:1", "0:2", "2:0", "2:1"})) << c.what;
    }
  }
  // The won jackpot's pool starts again.
  auto mini = Jackpot("mini", 0.1f, 7777);
  std::vector<GoldFrame> frames = Frames();
  ThemeThanksGiving::PlaceJackpotOnCoin(frames, 5, {mini});
  EXPECT_EQ(Changed(frames).size(), 1u);
  EXPECT_EQ(mini->_progressived, 0u);
  // No frames at all change nothing either.
  std::vector<GoldFrame> none;
  ThemeThanksGiving::PlaceJackpotOnCoin(none, 3, {Jackpot("mini", 0.1f, 7)});
  EXPECT_TRUE(none.empty());
}

Options Thanks() {
  Options o;
  o.theme = kTheme;
  o.scripted = false;
  o.coins = 100000000;
  o.enter = false;
  return o;
}

struct TapGame : ::testing::Test {
  void SetUp() override { Start(); }
  // A fresh game screen, entered.
  void Start() {
    bot.reset();
    s.reset();
    s = std::make_unique<ScreenWorld>(Thanks());
    s->player->SetLevel(95);
    s->game().UpdateMaxBetLevel();
    s->player->UpdateTodadyStartCoin();
    // No activity icon: at this level the card album's first drop would hold the spin for its bag.
    GameUILinks::Inst().dressHotIcons = [](const std::vector<ui::Ptr<ui::Button>>&, bool) { return 0; };
    s->Enter();
    theme = dynamic_cast<ThemeThanksGiving*>(s->game().gameTheme.get());
    ASSERT_NE(theme, nullptr);
    BotChoices::Inst().Clear();
    bot = std::make_unique<ScreenBot>(s->game());
  }

  // A forced free game: the spin that wins it, up to the open tap game.
  void OpenTapGame() {
    SlotDB::Inst("default").SetBool(kFreeSwitch, true);
    ASSERT_TRUE(bot->Spin());
    ASSERT_TRUE(s->h().RunUntil([&] { return theme->tapGame() != nullptr; }, 60 * 60));
    EXPECT_EQ(s->PageIndex(s->Root()), 1);
    EXPECT_EQ(s->Text(s->Root() + "/freespin"), "0");
    ASSERT_FALSE(BotChoices::Inst().empty());
    EXPECT_EQ(BotChoices::Inst().offers()[0].path, s->Root() + "/turkey");
  }

  // Taps the turkey at these times (seconds from the game's opening) and
  // answers when the game ended, in seconds from the opening.
  double Taps(const std::vector<double>& at) {
    double t = 0;
    double ended = -1;
    size_t next = 0;
    for (int frame = 0; frame < 60 * 20 && ended < 0; ++frame) {
      while (next < at.size() && at[next] <= t + 1e-9) {
        EXPECT_TRUE(ui::Input::Tap(s->h().Find(s->Root() + "/turkey"))) << "tap at " << at[next];
        ++next;
      }
      s->h().Step();
      t += 1.0 / 60;
      if (theme->tapGame()->endT) ended = t;
    }
    return ended;
  }

  std::unique_ptr<ScreenWorld> s;
  ThemeThanksGiving* theme = nullptr;
  std::unique_ptr<ScreenBot> bot;
};

std::vector<double> Every(double gap, int n) {
  std::vector<double> at;
  for (int i = 0; i < n; ++i)
    at.push_back(gap * i);
  return at;
}

TEST_F(TapGame, TapsGiveSpinsThenWildsUntilTheCountdownOrTheFifteenthSpin) {
  struct Case {
    const char* what;
    std::vector<double> taps;
    int spins, wilds;
    // When the game ends, from the first tap.
    double end;
  };
  const Case cases[] = {
      {"one tap: a spin, then the countdown", {0}, 1, 0, 5.5},
      {"ten taps: five spins and five wilds", Every(0.25, 10), 5, 5, 5.5},
      {"two spins inside half a second still start the countdown", {0, 0.23, 0.46}, 2, 1, 5.5},
      // Tap 20 gives the 15th spin; the display of tap 19's spin, half a second
      // after it, already shows 15 and ends the game; taps after it give nothing.
      {"the fifteenth spin shown ends it", Every(0.25, 24), 15, 5, 18 * 0.25 + 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Start();
    OpenTapGame();
    const double ended = Taps(c.taps);
    // A tap counts on the frame after it.
    EXPECT_NEAR(ended, c.end + 1.0 / 60, 1.5 / 60);
    EXPECT_EQ(theme->tapGame()->freeCount, c.spins);
    EXPECT_EQ(theme->tapGame()->wildCount, c.wilds);
    EXPECT_TRUE(BotChoices::Inst().offers().empty() ||
                BotChoices::Inst().offers()[0].path.rfind("window:FreeGame/", 0) == 0);
    // The window after the switch animation shows the spins won.
    ASSERT_TRUE(s->h().RunUntil([&] { return s->Showing("FreeGame"); }, 60 * 3));
    EXPECT_EQ(s->Text("window:FreeGame/free_count"), std::to_string(c.spins));
    EXPECT_EQ(s->game()._WILD, ThemeThanksGiving::kFreeWild);
  }
}

TEST_F(TapGame, FreeSpinsRedrawTheWildsEachSpinAndCollectRestoresTheWild) {
  OpenTapGame();
  Taps(Every(0.25, 10));
  ASSERT_TRUE(s->h().RunUntil([&] { return s->Showing("FreeGame"); }, 60 * 3));
  std::vector<std::set<int32_t>> wilds;
  SlotEvent::RegisterEvent("spin", [&](const std::any&) {
    std::set<int32_t> cells;
    for (const auto& [cell, sym] : SlotStickyFeature::Inst().stickySymbols) {
      EXPECT_EQ(sym.symbol, ThemeThanksGiving::kFreeWild);
      cells.insert(cell);
    }
    wilds.push_back(cells);
    EXPECT_EQ(s->game()._WILD, ThemeThanksGiving::kFreeWild);
  });
  ASSERT_TRUE(s->h().Tap("window:FreeGame/start"));
  // The bot closes the big wins on the way.
  ASSERT_TRUE(s->h().RunUntil(
      [&] {
        bot->Tick();
        return s->Showing("FreeGame") && s->Page("window:FreeGame", "c1") == "result";
      },
      60 * 300));
  ASSERT_GE(wilds.size(), 5u);
  std::set<std::set<int32_t>> distinct;
  for (const auto& w : wilds) {
    EXPECT_EQ(w.size(), 5u);
    distinct.insert(w);
  }
  EXPECT_GT(distinct.size(), 1u) << "the wilds are drawn afresh";
  ASSERT_TRUE(s->h().Tap("window:FreeGame/collect"));
  ASSERT_TRUE(s->h().RunUntil(
      [&] {
        bot->Tick();
        return bot->idle();
      },
      60 * 60));
  EXPECT_EQ(s->game()._WILD, ThemeThanksGiving::kMainWild);
  EXPECT_TRUE(SlotStickyFeature::Inst().stickySymbols.empty());
  EXPECT_EQ(s->PageIndex(s->Root()), 0);
  EXPECT_TRUE(s->game().spinCompleteHandlerStack.empty());
}

TEST_F(TapGame, FreeGamesWonDuringFreeGamesOnlyShowTheWindow) {
  std::shared_ptr<SpinPipeline> free = SpinPipeline::Create(4, 0, true);
  free->additionalWin = true;
  theme->OnFreeGameWon(3, 0);
  EXPECT_EQ(theme->tapGame(), nullptr);
  EXPECT_EQ(s->PageIndex(s->Root()), 0);
  ASSERT_TRUE(s->Showing("FreeGame"));
  EXPECT_EQ(s->Text("window:FreeGame/free_count"), "3");
  ASSERT_TRUE(s->h().Tap("window:FreeGame/start"));
  s->h().Advance(0.5);
  EXPECT_FALSE(s->Showing("FreeGame"));
  EXPECT_EQ(free->spinTime, 4);
}

}  // namespace
