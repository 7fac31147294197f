#include "ThemeGame/SlotGame/SlotCollectManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SlotCore/SlotCore/SlotPlayer.h"
#include "ThemeGame/SlotGame/SlotCollect.h"
#include "ThemeGame/SlotGame/SlotCollectConfig.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/TextField.h"
#include "tests/ThemeGame/SlotGame/SlotGameTestWorld.h"

namespace {

// A meter of symbol 9 with a target of 10, counting how often it follows a bet.
struct Meter {
  std::shared_ptr<SlotCollectConfig> config = std::make_shared<SlotCollectConfig>();
  int betChanges = 0;
  Meter() {
    config->_collect = std::make_shared<SlotCollect>(9, 10, 2, "coin", 10);
    config->_onBetChangedUI = [this] { ++betChanges; };
  }
  SlotCollect& m() { return *config->_collect; }
};

TEST(SlotCollectManager, ABindingIsListedOnceAndABetHeldReachesNoMeter) {
  testkit::Harness h;
  SlotCollectManager& manager = SlotCollectManager::Inst();
  Meter a, b;
  manager.Register(a.config);
  manager.Register(a.config);
  manager.Register(nullptr);
  EXPECT_EQ(manager.configs().size(), 1u);
  EXPECT_EQ(a.betChanges, 0);  // no bet change yet: the meter keeps its loaded bet

  manager.OnBetChanged(5000);
  manager.OnBetChanged(5000);
  EXPECT_EQ(a.betChanges, 1);
  EXPECT_EQ(a.m()._currentBet, 5000u);

  // Registered after a bet change: it takes that bet at once, and only once.
  manager.Register(b.config);
  manager.Register(b.config);
  EXPECT_EQ(b.betChanges, 1);
  EXPECT_EQ(b.m()._currentBet, 5000u);

  manager.Unregister(a.config);
  manager.OnBetChanged(2000);
  EXPECT_EQ(a.betChanges, 1);
  EXPECT_EQ(b.betChanges, 2);
  manager.UnregisterAll();
  EXPECT_TRUE(manager.configs().empty());
  EXPECT_EQ(manager.lastBet(), 0u);
}

TEST(SlotCollectConfig, AReversedBarFillsFromTheOtherEndUnlessTheThemeSaysNo) {
  testkit::Harness h;
  struct Case {
    bool reverse, uniform, dontNowMax;
    double value;
    const char* text;
  };
  const Case cases[] = {
      {false, true, false, 3, "3/10"},
      {true, true, false, 7, "3/10"},
      {true, false, false, 3, "3/10"},
      {false, true, true, 3, "3"},
  };
  for (const Case& c : cases) {
    SlotCollectConfig config;
    config._progress = std::make_shared<ui::ProgressBar>();
    config._progress->reverse = c.reverse;
    config._progressText = std::make_shared<ui::TextField>();
    config.useUniformDirection = c.uniform;
    config.IsDontNowMax = c.dontNowMax;
    std::vector<int> seen;
    config._progressFn = [&seen](int now, int max) { seen = {now, max}; };
    config.SetProgress(3, 10);
    h.Advance(0.6);
    EXPECT_DOUBLE_EQ(config._progress->max(), 10) << c.reverse << c.uniform;
    EXPECT_DOUBLE_EQ(config._progress->value(), c.value) << c.reverse << c.uniform;
    EXPECT_EQ(config._progressText->text(), c.text);
    EXPECT_EQ(seen, (std::vector<int>{3, 10}));
  }
}

// A full meter completes through its theme's listener; without one it never
// does; a theme that completes late keeps it full until it clears it.
TEST(SlotCollectConfig, AFullMeterCompletesOnlyThroughItsListener) {
  slotgametest::GameWorld w;
  ASSERT_TRUE(w.game().TryLoadGame("theme_fixtureplain"));
  struct Case {
    bool listener, late;
    bool answer;
    int countAfter, levelAfter, calls;
  };
  const Case cases[] = {
      {false, false, false, 10, 0, 0},
      {true, false, true, 0, 1, 1},
      {true, true, true, 10, 0, 1},
  };
  for (const Case& c : cases) {
    Meter meter;
    meter.m()._collectCount = 10;
    int calls = 0;
    bool nextRan = false;
    if (c.listener) {
      meter.config->_onCollectedListener = [&calls](SlotCollectConfig::Action next) {
        ++calls;
        next();
      };
    }
    w.game().gameTheme->IsCollectLate = c.late;
    EXPECT_EQ(meter.config->OnCollected([&nextRan] { nextRan = true; }), c.answer);
    EXPECT_EQ(nextRan, c.listener);
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(meter.m()._collectCount, c.countAfter);
    EXPECT_EQ(meter.m()._completeCount, c.levelAfter);
    if (c.late) {
      meter.config->ClearProgress();
      EXPECT_EQ(meter.m()._collectCount, 0);
      EXPECT_EQ(meter.m()._completeCount, 1);
    }
  }
}

// After ResetAll each meter holds the bet in play, so the next bet change
// parks its progress under that bet and a round trip finds it again.
TEST(SlotCollectManager, ABetRoundTripAfterResetAllFindsTheProgress) {
  slotgametest::GameWorld w;
  SlotGame& g = w.game();
  SlotPlayer::Create(slotgametest::kPlayer);
  g.AfterLogin();
  ASSERT_TRUE(g.TryLoadGame("theme_fixturemeter"));
  SlotCollectManager& manager = SlotCollectManager::Inst();
  ASSERT_EQ(manager.configs().size(), 2u);
  const uint64_t bet = g.GetBet();
  ASSERT_GT(bet, 0u);
  SlotCollect& m = *manager.configs()[0]->_collect;
  m._collectCount = 5;
  manager.ResetAll();
  EXPECT_EQ(m._collectCount, 0);
  EXPECT_EQ(m._currentBet, bet);
  m._collectCount = 4;
  manager.OnBetChanged(bet * 3);
  EXPECT_EQ(m._collectCount, 0);
  manager.OnBetChanged(bet);
  EXPECT_EQ(m._collectCount, 4);
}

}  // namespace
