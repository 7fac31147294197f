#pragma once
// BossBattle: one boss of a boss theme, its health and spin budget per bet;
// BossBattleMaster: the three bosses and which one fights. Saved in the
// store "default".

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class BossBattle {
 public:
  // The state a bet parks while another bet is played.
  struct BetSnapshot {
    float blood = 1.0f;
    int32_t leftSpinCount = 0;
  };

  static constexpr float kDeadBlood = 0.009f;
  // Snapshot counts above this read as none (a damaged key).
  static constexpr int32_t kMaxSnapshots = 4096;

  // Reads the spins left, the blood and the live count of this boss.
  BossBattle(int32_t id, int32_t spinCount, std::string skeletonName);

  void InitBet(uint64_t bet);
  BetSnapshot MakeSnapshot() const { return {blood, leftSpinCount}; }
  void OnBetChanged(uint64_t newBet);
  void Revive();
  void Init();
  void OnSpin() { --leftSpinCount; }
  void OnHurt(uint64_t win, uint64_t bet);
  bool IsDead() const { return blood <= kDeadBlood; }
  void OnDead() { ++liveCount; }
  void Save() const;
  void Load();

  // The damage a hurting spin of win at bet does to a boss of this id, with
  // the player's bet level levelsAboveMin levels above the game's lowest.
  static double Damage(int32_t id, bool freeSpin, uint64_t win, uint64_t bet, int32_t levelsAboveMin);

  // What beating boss index pays: history-bet multiples and a bonus per life.
  static uint64_t VictoryReward(int32_t index, int32_t liveCount, uint64_t historyBet);
  // Spins a video adds after a defeat at this blood, after watchAdCount videos in this fight.
  static int32_t ExtraSpins(float blood, int32_t watchAdCount);

  int32_t id = 0;
  float blood = 1.0f;
  float lastBlood = 1.0f;
  int32_t liveCount = 1;
  int32_t spinCount = 100;
  int32_t leftSpinCount = 100;
  std::string skeletonName;
  std::map<uint64_t, BetSnapshot> _betSnapshots;
  uint64_t _currentBet = 0;
};

class BossBattleMaster {
 public:
  static constexpr int32_t kBosses = 3;
  static constexpr int32_t kSpinCount = 100;

  // Reads the current index and makes and loads the three bosses.
  BossBattleMaster();
  // This thread's master, made on first use.
  static BossBattleMaster& Inst();

  BossBattle& CurrentBoss() { return bossBattles[static_cast<size_t>(currentBossIdx)]; }
  void OnBetChanged(uint64_t newBet);
  void InitBet(uint64_t bet);
  void Save() const;
  // The current boss was beaten: the next one comes on, fresh, at the bet played.
  void OnBossDead();

  std::vector<BossBattle> bossBattles;
  int32_t currentBossIdx = 0;
};
