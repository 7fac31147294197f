/*
 * Checks boss fights whose progress is kept per boss and per bet. A hurt takes blood according to
 * the boss, the win over the bet and the level gap, while spins use up a counter. A change of bet
 * parks the running fight as a snapshot and brings back the one of the new bet, and the master
 * leads through three bosses in a cycle. The tests that touch saved state build a GameWorld first,
 * because the master, the bet table and the store are shared instances.
 */
#include "ThemeGame/Themes/BossBattle/BossBattle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "ThemeGame/SlotGame/SlotBet.h"
#include "platform/core/Lazy.h"
#include "tests/ThemeGame/SlotGame/SlotGameTestWorld.h"

namespace {

using slotgametest::GameWorld;

// The store that holds the fights' "boss-battle-" keys; the digit at the end of a key is the
// boss's number.
SlotDB& Store() {
  return SlotDB::Inst("default");
}

// Worked values of the hurt rule, the floor of 5x and the bet-0 mend.
TEST(BossBattle, DamageFollowsTheToughnessTable) {
  // Rows for boss 0 with no level gap fit multiple / 240 * 0.6: 10x gives 0.025 and the 5x floor
  // 0.0125. Boss 2 divides by 600 and has a bracket of 0.4.
  struct Case {
    int id;
    uint64_t win, bet;
    int levels;
    double damage;
  } cases[] = {
      {0, 0, 2000, 0, 0.0125},     // a losing spin that still hurts counts as 5x
      {0, 2000, 2000, 0, 0.0125},  // 1x hurts as 5x
      {0, 20000, 2000, 0, 0.025},  // 10x
      {0, 40000, 2000, 0, 0.05},   // 20x
      {2, 40000, 2000, 0, 20.0 / 600 * 0.4},
      {0, 20000, 2000, 14, 10.0 / 240},  // fourteen levels up: the bracket is 1
      {0, 20000, 0, 0, 0.0125},          // bet 0: the floor, not a division by zero
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id * 1000 + c.levels);
    EXPECT_NEAR(BossBattle::Damage(c.id, false, c.win, c.bet, c.levels), c.damage, 1e-9);
  }
}

TEST(BossBattle, HurtEndsNearZeroAndNeverSavesNaN) {
  GameWorld w;
  BossBattle boss(0, 100, "magic_witch");
  boss.blood = 0.0175f;  // one 5x hurt leaves 0.005
  boss.OnHurt(0, 2000);
  // The remaining 0.005 is cut to exactly 0, so the boss is dead instead of living on with an
  // invisible rest. lastBlood keeps the value from before the hurt.
  EXPECT_EQ(boss.blood, 0.0f);
  EXPECT_FLOAT_EQ(boss.lastBlood, 0.0175f);
  EXPECT_TRUE(boss.IsDead());

  BossBattle atZero(0, 100, "magic_witch");
  // Win and bet are both 0, and 0 / 0 would be NaN, which would then stay in the blood; the 5x
  // floor applies instead.
  atZero.OnHurt(0, 0);
  EXPECT_FALSE(std::isnan(atZero.blood));
  EXPECT_FLOAT_EQ(atZero.blood, 1.0f - 0.0125f);
}

TEST(BossBattle, EachBetKeepsItsOwnFight) {
  GameWorld w;
  BossBattle boss(1, 100, "magic_witch");
  // Gives the fight its bet, so that the later change has a key under which to park 0.6 and 37.
  boss.InitBet(2000);
  boss.blood = 0.6f;
  boss.leftSpinCount = 37;
  boss.OnBetChanged(5000);  // never played: a full boss
  EXPECT_EQ(boss.blood, 1.0f);
  EXPECT_EQ(boss.lastBlood, 1.0f);
  EXPECT_EQ(boss.leftSpinCount, 100);
  // This spin belongs to the fight at 5000: it shows up as 99 there at the end, while the one at
  // 2000 keeps its 37.
  boss.OnSpin();
  boss.OnBetChanged(2000);
  EXPECT_EQ(boss.blood, 0.6f);
  EXPECT_EQ(boss.lastBlood, 0.6f);
  EXPECT_EQ(boss.leftSpinCount, 37);
  boss.OnBetChanged(5000);
  EXPECT_EQ(boss.leftSpinCount, 99);
}

// Three victories bring boss 0 back fresh, one life up; each new boss fights
// at the bet played, so a bet change and back keeps its progress.
TEST(BossBattleMaster, CycleOfBossesStartsEachAtTheBetPlayed) {
  GameWorld w;
  SlotBet::Inst()._betLevels = {{0, 2000}, {0, 5000}};
  SlotBet::Inst()._maxBetLevel = 1;
  BossBattleMaster& m = BossBattleMaster::Inst();
  const uint64_t bet = w.game().GetBet();
  ASSERT_NE(bet, 0u);
  m.InitBet(bet);
  m.CurrentBoss().blood = 0.3f;
  // Read before the victories, since the count is compared once boss 0 has come round again.
  const int lives = m.bossBattles[0].liveCount;
  for (int i = 0; i < 3; ++i)
    m.OnBossDead();
  EXPECT_EQ(m.currentBossIdx, 0);
  // Fetched only now, because CurrentBoss depends on the index that the victories moved 0, 1, 2
  // and back to 0.
  BossBattle& boss = m.CurrentBoss();
  EXPECT_EQ(boss.liveCount, lives + 1);
  EXPECT_EQ(boss.blood, 1.0f);
  EXPECT_EQ(boss.leftSpinCount, 100);
  EXPECT_EQ(boss._currentBet, bet);

  m.OnBossDead();  // boss 1 comes on
  m.CurrentBoss().blood = 0.7f;
  m.CurrentBoss().leftSpinCount = 60;
  const uint64_t other = bet == 2000 ? 5000 : 2000;
  m.OnBetChanged(other);
  m.OnBetChanged(bet);
  EXPECT_EQ(m.CurrentBoss().blood, 0.7f);
  EXPECT_EQ(m.CurrentBoss().leftSpinCount, 60);
}

TEST(BossBattleMaster, KeysRoundTrip) {
  GameWorld w;
  {
    // The block ends this reference before the reset below discards the instance behind it.
    BossBattleMaster& m = BossBattleMaster::Inst();
    m.currentBossIdx = 2;
    BossBattle& b = m.bossBattles[2];
    b.InitBet(2000);
    b.blood = 0.25f;
    b.leftSpinCount = 12;
    b.liveCount = 4;
    // Leaving 2000 parks 0.25 and 12 there; the 0.5 set next belongs to 8000.
    b.OnBetChanged(8000);
    b.blood = 0.5f;
    m.Save();
  }
  // Dropping the instance forces the next Inst to build the master anew from the stored keys.
  core::Lazy<BossBattleMaster>::Reset();
  BossBattleMaster& m = BossBattleMaster::Inst();
  EXPECT_EQ(m.currentBossIdx, 2);
  const BossBattle& b = m.bossBattles[2];
  EXPECT_EQ(b.blood, 0.5f);
  EXPECT_EQ(b.liveCount, 4);
  EXPECT_EQ(b._currentBet, 8000u);
  // The bet played parks a snapshot only when the player leaves it.
  ASSERT_EQ(b._betSnapshots.size(), 1u);
  EXPECT_EQ(b._betSnapshots.at(2000).blood, 0.25f);
  EXPECT_EQ(b._betSnapshots.at(2000).leftSpinCount, 12);
  EXPECT_EQ(Store().GetInt("boss-battle-sn2"), 1);
}

TEST(BossBattle, SaveFromBeforeSnapshotsBelongsToTheHighestBet) {
  GameWorld w;
  SlotBet::Inst()._betLevels = {{0, 2000}, {0, 5000}, {0, 9000}};
  // The level is an index, so the highest bet open to the player is 5000, not the 9000 at the end
  // of the table.
  SlotBet::Inst()._maxBetLevel = 1;
  // Only blood and spins are stored, with neither a bet nor a snapshot count, which is how Load
  // recognises the older form.
  Store().SetFloat("boss-battle-bl0", 0.4f);
  Store().SetInt("boss-battle-sp0", 55);
  BossBattle boss(0, 100, "magic_witch");
  boss.Load();
  EXPECT_EQ(boss._currentBet, 5000u);
  ASSERT_EQ(boss._betSnapshots.size(), 1u);
  EXPECT_EQ(boss._betSnapshots.at(5000).blood, 0.4f);
  EXPECT_EQ(boss._betSnapshots.at(5000).leftSpinCount, 55);
}

TEST(BossBattle, BadKeysReadSafely) {
  // Each row pairs a snapshot count out of range with a bad blood value. NaN reads as full, 2.5 is
  // cut to 1 and -0.5 to 0.
  struct Case {
    int32_t count;
    float blood;
    float read;
  } cases[] = {
      {-3, std::numeric_limits<float>::quiet_NaN(), 1.0f},
      {1 << 30, 2.5f, 1.0f},
      {BossBattle::kMaxSnapshots + 1, -0.5f, 0.0f},
  };
  for (const auto& c : cases) {
    // A new world for each row keeps one row's warnings out of the next row's count.
    GameWorld w;
    Store().SetInt("boss-battle-sn1", c.count);
    Store().SetFloat("boss-battle-bl1", c.blood);
    Store().SetLong("boss-battle-cb1", 3000);
    BossBattle boss(1, 100, "magic_witch");
    boss.Load();
    EXPECT_EQ(boss.blood, c.read);
    EXPECT_LE(boss._betSnapshots.size(), 1u);  // only a legacy snapshot when the blood is below full
    // Both the count and the blood are bad in each row, hence at least two warnings.
    EXPECT_GE(slotgametest::CountLines(w.h.log(), core::LogLevel::Warning, "BossBattle"), 2);
  }
}

TEST(BossBattle, RewardsAndExtraSpins) {
  // The reward is a multiple of the bet plus an amount per life: 600000 + 1500000 here, and 200000
  // + 3 * 2000000 in the next line.
  EXPECT_EQ(BossBattle::VictoryReward(1, 1, 40000), 15u * 40000 + 1500000);
  EXPECT_EQ(BossBattle::VictoryReward(2, 3, 10000), 20u * 10000 + 3 * 2000000u);
  int spins[5];
  for (int i = 0; i < 5; ++i)
    spins[i] = BossBattle::ExtraSpins(0.25f, i);
  // Each step of the second argument adds 10 spins until the total stops at 50.
  EXPECT_EQ(std::vector<int>(spins, spins + 5), (std::vector<int>{20, 30, 40, 50, 50}));
  // The limits include their upper end: exactly 0.5 still gives 30, and just above it the next
  // bracket gives 40.
  EXPECT_EQ(BossBattle::ExtraSpins(0.5f, 0), 30);
  EXPECT_EQ(BossBattle::ExtraSpins(0.51f, 0), 40);
}

}  // namespace
