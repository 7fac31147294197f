#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SlotCore/SlotCore/SlotActivity/SlotHotMaster.h"
#include "ThemeGame/SlotEffect/SlotEffect.h"
#include "ThemeGame/SlotGame/System/SpinLinks.h"
#include "platform/ui/Component.h"
#include "platform/ui/Root.h"
#include "tests/ThemeGame/SlotGame/SpinTestWorld.h"

namespace {

using spintest::SpinWorld;
using Log = std::vector<std::string>;

// Six bonus symbols win the bonus game. With the theme's listener it plays
// and continues the stack when done; without one the spin still ends, with
// one logged error.
TEST(ChainBonusGame, ThemeListenerPlaysItAndWithoutOneTheSpinEnds) {
  const spintest::ScriptedTheme::Rows sixBonuses = {{9, 9, 3, 9, 5}, {1, 2, 9, 4, 3}, {9, 6, 7, 8, 9}};
  for (const bool listener : {true, false}) {
    SpinWorld s;
    SlotGame& g = s.game();
    g._BONUS = 9;
    int played = 0;
    if (listener) {
      SpinPipeline::Main()->onBonusGameListener = [&] {
        ++played;
        s.pending.push_back([&g] { g.HandNextSpinEndHandler(); });  // the game's own end
      };
    }
    s.log.clear();
    ASSERT_TRUE(s.SpinAndSettle({sixBonuses}));
    EXPECT_EQ(s.Only("BONUS_GAME_ANIMATION").size(), 1u) << listener;
    EXPECT_EQ(s.Only("win bonusgame 1").size(), 1u) << listener;
    EXPECT_EQ(played, listener ? 1 : 0);
    EXPECT_EQ(s.ended, 1) << listener;
    EXPECT_EQ(slotgametest::CountLines(s.h().log(), core::LogLevel::Error, "no theme listener plays"),
              listener ? 0 : 1);
  }
}

// Items handed to the game during a spin fly one per run of the sequence,
// the last one first, from a cell of the bound board to the top bar's
// target; the spin ends once every flight has landed, and the activities'
// own items go to them.
TEST(ChainHotItems, TheLaterItemFliesFirstAndActivityItemsGoToTheirActivity) {
  SpinWorld s;
  SlotGame& g = s.game();
  s.BuildReels();
  auto effect = std::make_shared<ui::Component>();
  ui::Root::Inst().AddChild(effect);
  SlotEffect::Inst().Init(effect, g._reels, g._effectDef, spintest::kRows, spintest::kCols);
  auto target = std::make_shared<ui::Component>();
  target->SetPosition(400, 20);
  ui::Root::Inst().AddChild(target);
  g.InitCollectHotItem(target);
  Log fragments;
  SlotEvent::RegisterEvent("collect-fragments",
                           [&](const UniValue& v) { fragments.push_back(v.ToString()); });
  SlotEvent::Trigger("collect-hot-item", std::any(SlotHotItem{"common", "ticket", 3}));
  SlotEvent::Trigger("collect-hot-item", std::any(SlotHotItem{"common", "gem", 1}));
  ASSERT_EQ(g._hotItem_s.size(), 2u);

  int resumed = 0;
  EXPECT_TRUE(g.CollectHotItem([&] { ++resumed; }));
  ASSERT_EQ(g._hotItem_s.size(), 1u);
  EXPECT_EQ(g._hotItem_s.front()->it.comp, "ticket");
  EXPECT_EQ(resumed, 0) << "the sequence waits for the flight";
  s.h().Advance(5);
  EXPECT_EQ(resumed, 1);

  ASSERT_TRUE(s.SpinAndSettle({spintest::kLosing}));
  ASSERT_GE(s.StepUntilIdle(600), 0);
  EXPECT_TRUE(g._hotItem_s.empty());
  EXPECT_EQ(s.ended, 1);

  // A wheel item is the wheel activity's to fly; it resumes the game itself.
  SlotEvent::Trigger("collect-hot-item", std::any(SlotHotItem{"act", "wheel", 1}));
  EXPECT_TRUE(g.CollectHotItem([] {}));
  EXPECT_EQ(fragments, (Log{"wheel"}));
  EXPECT_FALSE(g.CollectHotItem([] {}));
}

// Without a bound board there is no cell to fly from: the item is collected
// where it is and the spin goes on.
TEST(ChainHotItems, WithoutABoardItemsAreCollectedWithoutAFlight) {
  SpinWorld s;
  SlotGame& g = s.game();
  g.InitCollectHotItem(nullptr);
  SlotEvent::Trigger("collect-hot-item", std::any(SlotHotItem{"common", "ticket", 2}));
  ASSERT_TRUE(s.SpinAndSettle({spintest::kLosing}));
  EXPECT_TRUE(g._hotItem_s.empty());
  EXPECT_EQ(s.ended, 1);
}

TEST(ChainRespinGame, TheChanceNeedsARespinSymbol) {
  SpinWorld s;
  SlotGame& g = s.game();
  g._RESPIN = -1;
  g._respinRate = 1.0f;
  for (int i = 0; i < 50; ++i)
    EXPECT_FALSE(g.HasRespinGame());
  g._RESPIN = 13;
  int yes = 0;
  for (int i = 0; i < 50; ++i)
    yes += g.HasRespinGame() ? 1 : 0;
  EXPECT_EQ(yes, 50);
  g._respinRate = 0.0f;
  for (int i = 0; i < 50; ++i)
    EXPECT_FALSE(g.HasRespinGame());
  // Without coin symbols on the reels no entry animation plays.
  EXPECT_EQ(g.ShowRespinEnterAnimation(), 0.0f);
}

}  // namespace
