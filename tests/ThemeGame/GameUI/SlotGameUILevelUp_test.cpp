#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotOnce.h"
#include "tests/ThemeGame/GameUI/ScreenTestWorld.h"

namespace {

using screentest::ScreenWorld;

// The level-up window by the level reached: the bet it raises, what it pays,
// how the spin flow goes on.
TEST(LevelUp, Table) {
  struct Case {
    const char* name;
    int level;  // 0-based, already raised when the message comes
    bool vip;
    bool startAtMax;
    bool video;
    bool levelChallenge;
    const char* tap;
    bool betToMax;       // the bet is at the maximum after showing
    int maxBetTips;      // MAX_BET_TIP sent
    int rateUs;          // RATEUS sent
    uint64_t paidTimes;  // reward multiples credited
    double resumeAfter;  // seconds from the fly's end to the continuation
  };
  const Case cases[] = {
      {"L 20 raises the bet", 19, false, false, false, false, "bt_collect", true, 0, 0, 1, 0},
      {"L 21 shows the tip", 20, false, false, false, false, "bt_collect", false, 1, 0, 1, 0},
      {"L 21 at the maximum shows none", 20, false, true, false, false, "bt_collect", true, 0, 0, 1, 0},
      {"a VIP room neither", 19, true, false, false, false, "bt_collect", false, 0, 0, 1, 0},
      {"the video pays twice", 12, false, false, true, false, "bt_collect_2", true, 0, 0, 2, 0},
      {"level 7 asks for a rating first", 7, false, false, false, false, "bt_collect", true, 0, 1, 1, 0},
      {"the level challenge waits 3.5 s", 12, false, false, false, true, "bt_collect", true, 0, 0, 1, 3.5},
  };
  for (const auto& c : cases) {
    ScreenWorld s;
    s.player->SetLevel(c.level);
    s.player->_isVip = c.vip;
    s.game().UpdateMaxBetLevel();
    if (c.startAtMax) s.game().UpdateBetLevel(true, true, false, true);
    s.sdk().SetRewardedAvailable(c.video);
    if (c.levelChallenge) {
      // The day's challenge runs and this level is 3 above its start.
      SlotDB::Inst("default").SetBool("lvIsCanGetReward", true);
      SlotDB::Inst("default").SetInt("LevelActivityStartLevel", c.level + 1 - 3);
    }
    int tips = 0;
    int rates = 0;
    SlotUIMaster::Inst().BindUI(SlotUIMSG::MAX_BET_TIP, [&tips](const std::any&, SlotNextAction) { ++tips; });
    if (c.rateUs) {
      SlotUIMaster::Inst().BindUI(SlotUIMSG::RATEUS, [&rates](const std::any&, SlotNextAction next) {
        ++rates;
        if (next) next();
      });
    }
    s.Listen({"level-up", "close-level-up"});
    const num::BigInt before = s.player->GetGold();
    const uint64_t reward = s.game().GetUpgradeReward(-1);
    int nexts = 0;
    SlotUIMaster::Inst().Trigger(SlotUIMSG::LEVEL_UPGRADE, {}, [&nexts] { ++nexts; });
    EXPECT_TRUE(s.Showing("Level_UP")) << c.name;
    EXPECT_EQ(s.Text("window:Level_UP/level"), std::to_string(c.level + 1)) << c.name;
    EXPECT_EQ(s.game().IsMaxBetLevel(), c.betToMax) << c.name;
    EXPECT_EQ(tips, c.maxBetTips) << c.name;
    ASSERT_TRUE(s.h().Tap(std::string("window:Level_UP/") + c.tap)) << c.name;
    // A second tap while paying pays nothing more.
    s.h().Tap("window:Level_UP/bt_collect");
    EXPECT_EQ(s.player->GetGold(), before + num::BigInt(reward * c.paidTimes)) << c.name;
    ASSERT_TRUE(s.h().RunUntil([&s] { return !s.Showing("Level_UP"); }, 600)) << c.name;
    EXPECT_EQ(rates, c.rateUs) << c.name;
    EXPECT_EQ(nexts, c.resumeAfter > 0 ? 0 : 1) << c.name;
    if (c.resumeAfter > 0) {
      s.h().Advance(c.resumeAfter - 0.1);
      EXPECT_EQ(nexts, 0) << c.name;
      s.h().Advance(0.2);
      EXPECT_EQ(nexts, 1) << c.name;
    }
    EXPECT_EQ(s.Count("level-up level-up level theme_fixturefreejackpot " + std::to_string(c.level + 1)), 1)
        << c.name;
    EXPECT_EQ(s.Count("close-level-up 0"), c.paidTimes == 1 ? 1 : 0) << c.name;
    s.h().Advance(5);
    EXPECT_EQ(nexts, 1) << c.name;
  }
}

// The unlock page: the level of a bet-table entry shows the previous tier's
// bet and the new one; the table's first entry has no previous tier and
// shows the plain page.
TEST(LevelUp, TheUnlockPage) {
  ScreenWorld s;
  // One level per entry, so that level 1 matches entry 0 alone.
  SlotBet::Inst()._betLevels = {{1, 2000}, {3, 5000}, {5, 10000}, {8, 20000}};
  const auto& table = s.game()._betLevels();
  struct Case {
    size_t entry;
    int page;
  };
  for (const Case& c : {Case{0, 0}, Case{1, 1}}) {
    s.player->SetLevel(table[c.entry].first - 1);
    int nexts = 0;
    SlotUIMaster::Inst().Trigger(SlotUIMSG::LEVEL_UPGRADE, {}, [&nexts] { ++nexts; });
    const auto& content = s.top().levelUp()->content;
    EXPECT_EQ(content->ControllerAt(0)->selectedIndex(), c.page) << c.entry;
    if (c.page == 1) {
      EXPECT_EQ(s.Text("window:Level_UP/normal/bet"), std::to_string(table[c.entry - 1].second));
      EXPECT_EQ(s.Text("window:Level_UP/max/bet"), std::to_string(s.game().GetMaxBetPerLine(-1)));
    }
    ASSERT_TRUE(s.h().Tap("window:Level_UP/bt_collect"));
    ASSERT_TRUE(s.h().RunUntil([&nexts] { return nexts == 1; }, 600));
  }
}

// Spins that level up go on only after the window is collected.
TEST(LevelUp, TheSpinWaitsForTheWindow) {
  ScreenWorld s;
  s.player->SetExp(s.player->NextLevelExp() - 1);
  const int level = s.player->GetLevel();
  ASSERT_TRUE(s.TapSpin());
  s.h().Advance(5);
  EXPECT_TRUE(s.Showing("Level_UP"));
  EXPECT_TRUE(s.bar().spinning);
  EXPECT_EQ(s.player->GetLevel(), level + 1);
  ASSERT_TRUE(s.h().Tap("window:Level_UP/bt_collect"));
  ASSERT_TRUE(s.SettleSpin(10));
}

}  // namespace
