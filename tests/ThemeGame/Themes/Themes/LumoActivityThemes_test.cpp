// The activity host themes: the spin's end waits for the activity, free
// spins do not, and the total win follows the latest spin context.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "ThemeGame/GameUI/GameUILinks.h"
#include "ThemeGame/SlotGame/SlotSimulation.h"
#include "ThemeGame/SlotGame/SlotWin_.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Activity/AthenaActivity.h"
#include "ThemeGame/Themes/Themes/LumoActivityThemes.h"
#include "platform/core/Log.h"
#include "platform/task/TaskHost.h"
#include "tests/ThemeGame/SlotGame/SlotGameTestWorld.h"

namespace {

// A load of the theme on the running game, as the registry makes it.
template <class Theme>
std::unique_ptr<Theme> Load(const std::string& id) {
  auto theme = std::make_unique<Theme>();
  theme->OnConstruct(id);
  theme->OnGameLoad();
  return theme;
}

}  // namespace

TEST(LumoActivityThemes, TheSpinEndRunsTheActivityOutsideFreeSpins) {
  slotgametest::GameWorld w;
  SlotGame& game = w.game();
  game._row = 3;
  game._col = 5;
  game._resultSymbols.assign(15, 1);
  game._slotWin = std::make_shared<SlotWin_>();
  SlotBet::Inst()._betLevels = {{1, 1000}};
  auto theme = Load<ThemeLegendOfAthena>("theme_legendofathena");
  auto* activity = dynamic_cast<AthenaActivity*>(theme->activity().get());
  ASSERT_NE(activity, nullptr);
  // Its own package's rule: the first step's cell and symbol.
  const auto* rule = dynamic_cast<OrderedPosTriggerRule*>(activity->featureGameTRRule());
  ASSERT_NE(rule, nullptr);
  const auto first = *rule->currentPosRule();
  game._resultSymbols[static_cast<size_t>(first.gridCoord.row * 5 + first.gridCoord.col)] =
      static_cast<uint16_t>(first.id);

  auto host = AssetManager::Instance()->sceneObject();
  bool ended = false;
  game._slotWin->_isFreeSpin = true;
  host->host().Start(theme->AfterReelDonePostHandler(), [&ended] { ended = true; });
  EXPECT_TRUE(ended);  // at once, nothing stepped
  EXPECT_EQ(activity->saveData().trSaveData->_curIDOccurCount, 0);

  game._slotWin->_isFreeSpin = false;
  ended = false;
  host->host().Start(theme->AfterReelDonePostHandler(), [&ended] { ended = true; });
  EXPECT_TRUE(w.h.RunUntil([&ended] { return ended; }, 100));
  EXPECT_EQ(activity->saveData().trSaveData->_curIDOccurCount, 1);
  EXPECT_FALSE(theme->OnWinIgnoreSlotEffect());

  // The bet bar reaches the theme through its row.
  int rows = 0;
  for (auto& row : GameUILinks::Inst().betReactions)
    if (row.matches && row.matches(*theme)) ++rows;
  EXPECT_EQ(rows, 1);
  theme->GameToMianClear();
}

TEST(LumoActivityThemes, TheTotalFollowsTheLatestContextAndOneHandlerStays) {
  slotgametest::GameWorld w;
  auto first = Load<ThemeCreepyhalloween>("theme_creepyhalloween");
  SlotEvent::Trigger("win-update-total", UniValue(uint64_t{300}));
  EXPECT_EQ(first->GetTotalWin(), 300u);
  first->SetTotalWin(900);
  EXPECT_EQ(first->GetTotalWin(), 900u);
  // Leaving and entering again: only the new theme object hears the total.
  first->GameToMianClear();
  auto second = Load<ThemeCreepyhalloween>("theme_creepyhalloween");
  SlotEvent::Trigger("win-update-total", UniValue(uint64_t{40}));
  EXPECT_EQ(second->GetTotalWin(), 40u);
  EXPECT_EQ(first->GetTotalWin(), 900u);
  first.reset();
  SlotEvent::Trigger("win-update-total", UniValue(uint64_t{41}));
  EXPECT_EQ(second->GetTotalWin(), 41u);
  second->GameToMianClear();
}

TEST(LumoActivityThemes, MergeGameHostsHoldNoActivity) {
  slotgametest::GameWorld w;
  ThemeMonkeyking monkey;
  ThemePinataParty pinata;
  for (int s : {1, 5, 6, 7, 13}) {
    EXPECT_EQ(monkey.ReduceSymWinProbability(s), s == 6) << s;
    EXPECT_FALSE(pinata.ReduceSymWinProbability(s)) << s;
  }
  EXPECT_EQ(monkey.activity(), nullptr);
  // Without an activity every forwarding hook does nothing.
  bool ended = false;
  AssetManager::Instance()->sceneObject()->host().Start(monkey.AfterReelDonePostHandler(),
                                                        [&ended] { ended = true; });
  EXPECT_TRUE(ended);
  EXPECT_FALSE(pinata.OnWinIgnoreSlotEffect());
  pinata.OnSaveGame();
  // The effect layer moves to the place its own child count gives it.
  auto parent = std::make_shared<ui::Component>();
  auto effect = std::make_shared<ui::Component>();
  for (int i = 0; i < 3; ++i)
    parent->AddChild(std::make_shared<ui::Object>());
  parent->AddChildAt(effect, 0);
  effect->AddChild(std::make_shared<ui::Object>());
  effect->AddChild(std::make_shared<ui::Object>());
  monkey.InitSlotGame(parent, effect);
  EXPECT_EQ(parent->GetChildIndex(*effect), 1);
  parent->Dispose();
}

// Played by the simulator, headless and on the game screen, with bet moves and
// restarts: each bet's rule fires once per twelve hits at that bet, and the
// progress comes back exactly after every restart and bet move.
TEST(LumoActivityThemes, SimulatedPlayKeepsEachBetsProgress) {
  core::Log::SetMinLevel(core::LogLevel::Warning);
  struct Case {
    const char* theme;
    const char* stats;
    bool full;
  } cases[] = {{"theme_legendofathena", "athena activity", false},
               {"theme_creepyhalloween", "creepy activity", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.theme);
    SlotSimulationSetup setup;
    setup.themeId = c.theme;
    setup.seed = 4;
    setup.full = c.full;
    setup.betSwitchEvery = 150;
    setup.restartEvery = 250;
    const SlotSimulationResult r = RunSlotSimulation(setup, c.full ? 900 : 3000, 1);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.restartMismatches, 0u) << (r.mismatchNotes.empty() ? "" : r.mismatchNotes[0]);
    EXPECT_EQ(r.betMismatches, 0u) << (r.mismatchNotes.empty() ? "" : r.mismatchNotes[0]);
    EXPECT_TRUE(r.ledgerExact);
    EXPECT_EQ(r.uiMisses, 0u);
    const auto& counts = r.features.at(c.stats).counts;
    uint64_t hits = 0, fires = 0;
    for (const auto& [name, n] : counts) {
      if (name.rfind("hits at bet ", 0) != 0) continue;
      const std::string bet = name.substr(12);
      const auto fired = counts.find("fires at bet " + bet);
      EXPECT_EQ(fired == counts.end() ? 0 : fired->second, n / 12) << bet;
      hits += n;
      fires += fired == counts.end() ? 0 : fired->second;
    }
    EXPECT_GT(fires, 0u);
    EXPECT_GT(hits, 12 * fires - 1);
  }
  core::Log::SetMinLevel(core::LogLevel::Info);
}
