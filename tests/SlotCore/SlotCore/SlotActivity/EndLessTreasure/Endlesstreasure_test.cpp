/*
 * Checks the step ladder: how a JSON table becomes steps, how step ids run past the end of the
 * table, and what paying a step does to the player and the level. Both tests write the parsed
 * table straight into the PassConfig singleton, so the table has to be set before a step is asked
 * for or paid.
 */
#include "SlotCore/SlotCore/SlotActivity/EndLessTreasure/Endlesstreasure.h"

#include <gtest/gtest.h>

#include "SlotCore/SlotCore/SlotShop/SlotShop.h"
#include "tests/SlotCore/SlotCore/SlotActivity/Mission/MissionWorld.h"

namespace {

using missiontest::MissionWorld;

TEST(PassConfig, TheLadderRepeatsItsTableAndDropsBrokenSteps) {
  MissionWorld w;
  auto so = PassConfigSO::Parse(R"({"levels": [
      {"type": 0, "rewardType": 0, "rewardAmount": 5},
      {"type": 1, "rewardType": 2, "rewardAmount": 30},
      {"type": 7, "rewardType": 0, "rewardAmount": 5},
      {"type": 2, "rewardType": 1, "rewardAmount": 0, "price": 3},
      {"type": 2, "rewardType": 6, "rewardAmount": 1, "price": 3}]})");
  ASSERT_TRUE(so);
  // Five entries go in and three are kept, so the ids below count kept steps and not rows of the
  // JSON.
  ASSERT_EQ(so->levels.size(), 3u);
  PassConfig& config = PassConfig::GetInstance();
  config.so = *so;
  EXPECT_EQ(config.GetLevelById(1).rewardAmount, 5);
  EXPECT_EQ(config.GetLevelById(3).rewardType, PassRewardType::wheel);
  EXPECT_EQ(config.GetLevelById(4).rewardAmount, 5) << "step n shows entry 0 again";
  // Id 5 wraps over the three steps to the second one, which reports its own id 2 and not the 5
  // asked for.
  EXPECT_EQ(config.GetLevelById(5).id, 2);
  EXPECT_FALSE(PassConfigSO::Parse("[1, 2]"));
}

TEST(Endlesstreasure, ATakenStepPaysAndMovesOnBeforeItsShow) {
  MissionWorld w;
  PassConfig& config = PassConfig::GetInstance();
  config.so = *PassConfigSO::Parse(
      R"({"levels": [{"type": 0, "rewardType": 0, "rewardAmount": 5}, {"type": 0, "rewardType": 2, "rewardAmount": 30}]})");
  const num::BigInt before = w.player->GetGold();
  bool done = false;
  Endlesstreasure::GetInstance().PayStep(0, nullptr, [&] { done = true; });
  EXPECT_EQ(w.player->GetGold() - before, num::BigInt(10000)) << "coin 5 at a reference bet of 2000";
  EXPECT_EQ(config.GetLevel(), 1);
  EXPECT_TRUE(done);
  const int32_t diamonds = SlotShop::Inst().getDiamondCount();
  Endlesstreasure::GetInstance().PayStep(1, nullptr, {});
  EXPECT_EQ(SlotShop::Inst().getDiamondCount() - diamonds, 30);
  EXPECT_EQ(config.GetLevel(), 2);
}

}  // namespace
