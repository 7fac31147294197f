#pragma once
// SlotPlayer: the device's one player: coins, level and experience, bet
// level, segment, daily-bonus bookkeeping, name and icon.
//
// Index: SlotPlayerType · SlotPlayer (creation, wallet, level, bet and free
// spins, segment, daily bookkeeping, profile, persistence)

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "SlotCore/SlotCore/SlotDB.h"
#include "platform/core/ByteReader.h"
#include "platform/core/ByteWriter.h"
#include "platform/num/BigInt.h"

// The player segment; the slot engine picks its outcome targets by it.
enum class SlotPlayerType : int32_t {
  UNKNOWN_PLAYER = -1,
  NEW_PLAYER = 0,
  NORMAL_PLAYER = 1,
  GAME_PLAYER = 2,
  LOYAL_PLAYER = 3,
  PAY1_PLAYER = 4,
  PAY2_PLAYER = 5,
  PAY3_PLAYER = 6,
  PAY4_PLAYER = 7,
  LOST_PLAYER = 8,
};

// The one player (Inst), made at login by Create. Balance, level and
// experience live in the "default" store and are written there at every
// change; the bet level and the daily bookkeeping live in the record "gamepl",
// written by Save at the game's pause.
class SlotPlayer {
 public:
  static constexpr const char* kFile = "gamepl";
  static constexpr int32_t kVersion = 4;

  // Keys of the "default" store.
  static constexpr const char* kGoldKey = "_player_gold_";
  static constexpr const char* kLevelKey = "_player_level_";
  static constexpr const char* kExpKey = "_player_exp_";
  static constexpr const char* kNameKey = "Slot_player_name";
  static constexpr const char* kIconKey = "Slot_player_icon";

  static constexpr int kDayFlags = 30;
  static constexpr int kBoxFlags = 4;

  // ---- creation ----

  // Sets the storage root for uuid, reads the player and registers its event
  // handlers. Once per process: a second call logs an error and answers the
  // player already made.
  static SlotPlayer* Create(const std::string& uuid);
  // Null before login.
  static SlotPlayer* Inst();

  SlotPlayer() = default;
  SlotPlayer(const SlotPlayer&) = delete;
  SlotPlayer& operator=(const SlotPlayer&) = delete;

  const std::string& GetUUID() const { return _uuid; }
  const std::string& GetUUid() const { return _uuid; }

  // ---- wallet ----

  const num::BigInt& GetGold() const { return _gold; }
  const num::BigInt& getGold() const { return _gold; }
  // Adds (add) or subtracts delta; saves the balance to the store and raises
  // "gold-changed" with delta as given, zero included. A change that would
  // take the balance below 0 is refused (false, logged) and changes nothing.
  bool UpdateGold(const num::BigInt& delta, bool add = true);
  // The same for an unsigned amount, without a BigInt made of it unless
  // someone listens; signed integers still go the BigInt way.
  template <std::unsigned_integral T>
  bool UpdateGold(T delta, bool add) {
    return UpdateGoldBy(static_cast<uint64_t>(delta), add);
  }
  // Replaces and saves the balance; raises nothing. A negative balance is
  // refused (logged) and 0 is kept in its place.
  void SetGold(const num::BigInt& gold);
  void SaveGold();

  // ---- level and experience ----

  int GetLevel() const { return _level; }
  void SetLevel(int level);
  void UpdateLevel(int delta);
  uint64_t GetExp() const { return _exp; }
  void SetExp(uint64_t exp);
  // Unsigned arithmetic: subtracting past zero wraps.
  void UpdateExp(uint64_t amount, bool add = true);
  // Spins per level (15, 20, 25 or 30 by level) times the running game's
  // largest bet per line at the player's level.
  uint64_t NextLevelExp() const;
  int GetSpinLevelUpCount() const;
  // At most one level per call; the surplus is dropped when it would already
  // pay for the next. False while no game is running to price the level.
  bool UpgradeLevel();

  // ---- bet and free spins ----

  int GetBetLevel() const { return _betLevel; }
  void SetBetLevel(int level) { _betLevel = level; }
  void UpdateBetLevel(int delta) { _betLevel += delta; }
  // Memory only.
  int GetFreeSpin() const { return _freeSpinCount; }
  int GetFreeSpinCount() const { return _freeSpinCount; }
  void SetFreeSpin(int count) { _freeSpinCount = count; }
  void UpdateFreeSpin(int delta) { _freeSpinCount += delta; }
  bool HasFreeSpin() const { return false; }

  // ---- segment ----

  SlotPlayerType GetPlayerType() const { return _playerType; }
  // Sets the segment without telling anyone.
  void SetType(SlotPlayerType type) { _playerType = type; }
  // Paid, new, game, loyal or normal, the first that holds; tells the running
  // game when the segment changes.
  void CheckType();
  bool IsPaidUser() const;
  bool IsNewUser() const;
  // Forgets the game-player flags when the previous login is 172801 seconds
  // or more ago.
  bool IsGameUser();
  bool IsLoyalUser() const;
  void OnClearGameUserType();
  // A spin of a paying player on a VIP theme uses up one of the paid spins.
  void OnPaidUserSpin();
  bool Vip() const { return _isVip; }

  // ---- daily bookkeeping ----

  void CollectTodayBonus(const num::BigInt& coins);
  // Breaks the seven-day streak when the last collection is 172800 s or more ago.
  bool IsTodayCollected();
  int GetLoginDay() const { return _day; }
  int32_t GetLastLoginTime() const { return static_cast<int32_t>(_lastLoginTime); }
  // Whole days since the 30-day calendar began; starts a calendar when none runs.
  int GetDailyBonusLoginDay30();
  void ResetDaily();
  int GetDailyCollectDayCount() const;
  const num::BigInt& GetTStartCoin() const { return todayStartCoin; }
  void UpdateTodadyStartCoin() { todayStartCoin = _gold; }
  // The balance is below 30% of today's starting balance.
  bool IsLostMore() const;

  // ---- profile ----

  const std::string& GetPlayerName() const { return playerName; }
  void SetPlayerName(const std::string& name);
  int GetPlayerIcon() const { return playerIcon; }
  void SetPlayerIcon(int icon);

  // ---- persistence ----

  // Writes "gamepl" (version 4); true when the file was written. Refused
  // (logged) when the record was there at login but could not be read.
  bool Save() const;

  // The balance at the start of today's play; 0 until known.
  num::BigInt todayStartCoin;
  // The balance at start-up, for the game screen's rescue prize.
  num::BigInt rescureCoinStart = num::BigInt(10000000);
  int rescurePellorCount = 0;
  std::string playerName;
  int playerIcon = 1;
  // The 30-day calendar's collected days and opened boxes.
  std::vector<bool> dailyCollects = std::vector<bool>(kDayFlags, false);
  std::vector<bool> dailyBoxCollects = std::vector<bool>(kBoxFlags, false);
  // The running theme is a VIP theme; set and cleared by the slot game.
  bool _isVip = false;

 private:
  bool UpdateGoldBy(uint64_t delta, bool add);
  void Read();
  void ReadRecord(core::ByteReader& r, int32_t version, int32_t salt);
  void RegisterEvents();
  void OnWatchRewardVideo();
  void OnSpin();
  void OnPaid(float total);
  void OnLost();

  num::BigInt _gold;
  int _freeSpinCount = 0;
  int _betLevel = 0;
  int _level = 0;
  uint64_t _exp = 0;
  // Local midnight of the day the daily bonus was last collected; 0 when none.
  int64_t _lastLoginTime = 0;
  int _day = 0;
  std::string _uuid;
  SlotPlayerType _playerType = SlotPlayerType::UNKNOWN_PLAYER;
  SlotDBSource source_;
};
