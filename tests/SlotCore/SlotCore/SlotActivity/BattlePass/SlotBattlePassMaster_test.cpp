/*
 * Checks the battle pass master directly: points turning into levels, the thirty-day season, coin
 * payouts, the list of uncollected prizes, the saved record and the points event. Tests set its
 * underscore fields to reach a state quickly, then call the method under test. The master is a
 * lazily created singleton, so a fresh start is made by resetting or relaunching it.
 */
#include "SlotCore/SlotCore/SlotActivity/BattlePass/SlotBattlePassMaster.h"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "platform/core/Files.h"
#include "platform/json/Node.h"
#include "tests/SlotCore/SlotCore/SlotActivity/Mission/MissionWorld.h"

namespace {

using missiontest::MissionWorld;

// A table of `n` levels: level i's free prize is coin i + 1, its premium prize diamond i + 1.
std::vector<Level> Table(int n) {
  std::vector<Level> levels;
  for (int i = 0; i < n; ++i) {
    const std::string free = "[{\"prizeName\": \"coin\", \"count\": " + std::to_string(i + 1) + "}]";
    const std::string vip = "[{\"prizeName\": \"diamond\", \"count\": " + std::to_string(i + 1) + "}]";
    levels.emplace_back(json::Parse(free), json::Parse(vip));
  }
  return levels;
}

TEST(SlotBattlePassMaster, PointsRaiseLevelsAndStopAtTheTop) {
  MissionWorld w;
  SlotBattlePassMaster& pass = SlotBattlePassMaster::Inst();
  pass.AddBp(250, false);
  // 250 points at 100 a level make two levels with 50 left over.
  EXPECT_EQ(pass.GetNowLevel(), 2);
  EXPECT_EQ(pass.GetBp(), 50);
  pass._nowLevel = 97;
  // 97 + 5 would be 102; the level is held at 99 and the bar is filled.
  pass.UpdateLevel(5);
  EXPECT_EQ(pass.GetNowLevel(), 99);
  EXPECT_EQ(pass.GetBp(), 100) << "the bar shows full";
  pass.AddBp(500, false);
  EXPECT_EQ(pass.GetNowLevel(), 99);
  EXPECT_EQ(pass.GetBp(), 100);
  // Points that carry a level past the top end with the bar full, never loop.
  pass._nowLevel = 98;
  pass._bp = 0;
  // The first 100 points lift level 98 to 99, and the other 350 have nowhere to go.
  pass.AddBp(450, false);
  EXPECT_EQ(pass.GetNowLevel(), 99);
  EXPECT_EQ(pass.GetBp(), 100);
  // A boost doubles the points of tasks only.
  pass._nowLevel = 0;
  pass._bp = 0;
  pass.StartBooster();
  pass.AddBp(30, true);
  pass.AddBp(30, false);
  // 30 task points doubled to 60, plus 30 others left as they are.
  EXPECT_EQ(pass.GetBp(), 90);
}

TEST(SlotBattlePassMaster, ASeasonRollsOverOnlyOnceItsThirtyDaysArePast) {
  MissionWorld w;
  // 2592000 seconds is exactly 30 days, so the season still stands at that age and rolls over one
  // second later.
  for (const auto& [age, rolls] : {std::pair{2592000, false}, std::pair{2592001, true}}) {
    // Drops the singleton so that the second age does not start from the first one's state.
    core::Lazy<SlotBattlePassMaster>::Reset();
    SlotBattlePassMaster& pass = SlotBattlePassMaster::Inst();
    pass._levels = Table(3);
    pass._levels[0].SetCollectF(true);
    pass._nowLevel = 2;
    pass._guideId = 4;
    pass._seasonStartTime = static_cast<int32_t>(MissionWorld::Now() - age);
    pass.CheckStatu();
    EXPECT_EQ(pass.GetNowLevel(), rolls ? 0 : 2) << age;
    EXPECT_EQ(pass._levels[0].IsCollectF(), !rolls) << age;
    // The guide step belongs to the player rather than the season, so it survives a rollover.
    EXPECT_EQ(pass.GetGuideId(), 4) << age;
  }
}

TEST(SlotBattlePassMaster, CoinPrizesScaleWithTheReferenceBet) {
  MissionWorld w;
  SlotBattlePassMaster& pass = SlotBattlePassMaster::Inst();
  const num::BigInt before = w.player->GetGold();
  pass.Collect(Prize(10, "coin"), nullptr, {}, false, false);
  // 10 coins at a reference bet of 2000 pay 20000. The gold is compared with the same starting
  // amount below, so the second payment of 10 x 8000 = 80000 brings the difference to 100000.
  EXPECT_EQ(w.player->GetGold() - before, num::BigInt(20000));
  pass.Collect(Prize(10, "coin"), nullptr, {}, false, true);
  EXPECT_EQ(w.player->GetGold() - before, num::BigInt(100000)) << "the limited bet's floor is 8000";
}

TEST(SlotBattlePassMaster, FruitsListEachReachedLevelPremiumFirst) {
  MissionWorld w;
  SlotBattlePassMaster& pass = SlotBattlePassMaster::Inst();
  pass._levels = Table(5);
  pass._nowLevel = 1;
  std::vector<std::string> got;
  for (const Prize& p : pass.GetFruits())
    got.push_back(p._type + std::to_string(p._count));
  // Levels count from 0 and the current one is included, so level 1 gives two levels of two prizes
  // each.
  EXPECT_EQ(got, (std::vector<std::string>{"diamond1", "coin1", "diamond2", "coin2"}));
  pass._levels[1].SetCollectV(true);
  EXPECT_EQ(pass.GetCollectCount(), 3);
  pass._nowLevel = 99;
  // Five levels hold ten prizes and one is collected; level 99 must be cut to the table's length.
  EXPECT_EQ(pass.GetCollectCount(), 9) << "no lookup past the table";
}

TEST(SlotBattlePassMaster, AShortTableKeepsTheFlagsOfLevelsItDidNotLoad) {
  MissionWorld w;
  SlotBattlePassMaster& pass = SlotBattlePassMaster::Inst();
  pass._levels = Table(100);
  pass._levels[70].SetCollectF(true);
  pass._levels[99].SetCollectV(true);
  pass._nowLevel = 80;
  ASSERT_TRUE(pass.Save());
  const core::Bytes full = core::Files::ReadAll(SlotDB::FilePath(SlotBattlePassMaster::kFile)).value();
  // Without "dailytask" the next start has no table at all.
  SlotBattlePassMaster& again = MissionWorld::Relaunch<SlotBattlePassMaster>();
  EXPECT_TRUE(again._levels.empty());
  EXPECT_EQ(again.GetNowLevel(), 80);
  EXPECT_EQ(again.GetCollectCount(), 0);
  // This save has no levels to take flags from, so it must write back the ones it read, or the
  // flags of levels 70 and 99 would be lost.
  ASSERT_TRUE(again.Save());
  SlotBattlePassMaster& third = MissionWorld::Relaunch<SlotBattlePassMaster>();
  third._levels = Table(100);
  // The relaunch read the record while the table was empty; reading again with 100 levels in place
  // puts the flags on them.
  third.Read();
  EXPECT_TRUE(third._levels[70].IsCollectF());
  EXPECT_TRUE(third._levels[99].IsCollectV());
  EXPECT_FALSE(third._levels[71].IsCollectF());
  EXPECT_EQ(core::Files::ReadAll(SlotDB::FilePath(SlotBattlePassMaster::kFile)).value().size(), full.size());
}

TEST(SlotBattlePassMaster, ListensToPassPointsOnce) {
  MissionWorld w;
  SlotBattlePassMaster& pass = SlotBattlePassMaster::Inst();
  pass.CheckStatu();
  pass.CheckStatu();
  // CheckStatu ran twice, so a second registration would give 80 points. The handler takes an
  // int32_t payload only, and the string "40" adds nothing.
  SlotEvent::Trigger("battle_pass_add", std::any(int32_t{40}));
  SlotEvent::Trigger("battle_pass_add", std::any(std::string("40")));
  EXPECT_EQ(pass.GetBp(), 40);
}

}  // namespace
