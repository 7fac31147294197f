#include "ThemeGame/Themes/Themes/ThemeMagicunicorn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "SlotCore/ABTest/ABTestManager.h"
#include "SlotCore/SlotCore/Assets/AssetManager.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "ThemeGame/SlotGame/HeadlessUiBinding.h"
#include "ThemeGame/SlotGame/SlotCollect.h"
#include "ThemeGame/SlotGame/SlotCollectConfig.h"
#include "platform/core/Log.h"
#include "platform/testing/Harness.h"
#include "tests/ThemeGame/SlotGame/SlotGameTestWorld.h"

namespace {

using Grid = std::vector<uint16_t>;
constexpr uint16_t k13 = ThemeMagicunicorn::kFeatureSymbol;

int Thirteens(const Grid& g) {
  return static_cast<int>(std::count(g.begin(), g.end(), k13));
}

// The theme loaded without a screen: its popup is skipped and collected at once.
struct UnicornWorld {
  explicit UnicornWorld(int64_t gold) {
    core::Log::SetMinLevel(core::LogLevel::Warning);
    ABTestManager::Instance().InitAbTest();
    SlotPlayer* player = SlotPlayer::Create(slotgametest::kPlayer);
    player->SetGold(num::BigInt(gold));
    game().AfterLogin();
    for (const char* pkg : {"common", "gameui", "theme_magicunicorn"})
      AssetManager::AddPackageToUi(pkg);
    EXPECT_TRUE(game().TryLoadGame("theme_magicunicorn"));
    game().UpdateBetLevel(false, false, true, false);
    binding = std::make_unique<HeadlessUiBinding>(game());
  }
  ~UnicornWorld() { core::Log::SetMinLevel(core::LogLevel::Info); }
  SlotGame& game() { return w.game(); }
  SlotCollectConfig& config(const std::string& type) {
    for (size_t i = 0; i < game()._collects.size(); ++i)
      if (game()._collects[i]->_type == type) return *game()._collectConfigs.at(i);
    ADD_FAILURE() << "no meter " << type;
    return *game()._collectConfigs.at(0);
  }
  void Settle(int frames) {
    for (int i = 0; i < frames; ++i) {
      binding->Pump();
      w.h.Advance(1.0 / 60);
    }
  }
  slotgametest::GameWorld w;
  std::unique_ptr<HeadlessUiBinding> binding;
};

}  // namespace

// A full meter lets the filling spin go on at once; a feature spin the coins cannot cover ends the
// feature with nothing paid instead of waiting for ever.
TEST(ThemeMagicunicorn, FullMeterContinuesOnceAndARefusedSpinEnds) {
  UnicornWorld s(0);
  int continued = 0;
  int ended = 0;
  s.game().PushSpinEndHandler([&ended] { ++ended; });
  EXPECT_TRUE(s.config("lotus").OnCollected([&continued] { ++continued; }));
  EXPECT_EQ(continued, 1);
  EXPECT_EQ(ended, 0);
  s.game().HandNextSpinEndHandler();
  s.Settle(600);
  EXPECT_EQ(continued, 1);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(SlotPlayer::Inst()->GetGold(), num::BigInt(0));
}

TEST(ThemeMagicunicorn, MushroomTurnsAtMostNDrawnCellsInto13) {
  struct Case {
    Grid grid;
    int n;
    int fewest;
    int most;
  };
  const Grid none(15, 1);
  Grid twelve(15, k13);
  twelve[0] = twelve[5] = twelve[9] = 2;
  const std::vector<Case> cases = {
      {none, 5, 1, 5},      // repeats may leave fewer than five
      {twelve, 4, 15, 15},  // fewer candidates than n: all of them
      {Grid(15, k13), 6, 15, 15},
  };
  SlotRandom::SeedForTests(11);
  bool repeated = false;
  for (const Case& c : cases) {
    for (int round = 0; round < 200; ++round) {
      Grid g = c.grid;
      ThemeMagicunicorn::Mushroom(g, c.n);
      const int got = Thirteens(g);
      EXPECT_GE(got, c.fewest);
      EXPECT_LE(got, c.most);
      for (size_t i = 0; i < g.size(); ++i)
        if (g[i] != k13) EXPECT_EQ(g[i], c.grid[i]);
      if (&c == &cases[0] && got < c.n) repeated = true;
    }
  }
  EXPECT_TRUE(repeated) << "draws over the candidates may repeat";
}

TEST(ThemeMagicunicorn, LotusDropSkipsAReachedCell) {
  testkit::Harness h;
  ThemeMagicunicorn theme;
  EXPECT_TRUE(theme.Drop(2, 1));
  EXPECT_FALSE(theme.Drop(2, 1));
  EXPECT_TRUE(theme.Drop(1, 2));
  EXPECT_EQ(theme.posList().size(), 2u);
}
