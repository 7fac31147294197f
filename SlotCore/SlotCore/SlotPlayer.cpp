#include "SlotCore/SlotCore/SlotPlayer.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <typeinfo>

#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotOnce.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/core/Lazy.h"
#include "platform/core/Log.h"

namespace {

struct PlayerHolder {
  std::unique_ptr<SlotPlayer> player;
};

// Once-flags of the segment rules.
constexpr const char* kWatchRewardAd = "watch-reward-ad";
constexpr const char* kMaxLevelSpin = "max-level-spin";
constexpr const char* kTodayLoginCount = "today-login-count";

SlotDB& Store() {
  return SlotDB::Default();
}

int64_t Now() {
  return SlotTools::GetNowTime();
}

bool IsPaid(SlotPlayerType t) {
  return t >= SlotPlayerType::PAY1_PLAYER && t <= SlotPlayerType::PAY4_PLAYER;
}

bool IsNormalOrLoyal(SlotPlayerType t) {
  return t == SlotPlayerType::NORMAL_PLAYER || t == SlotPlayerType::LOYAL_PLAYER;
}

// A count + salt, then one bool per entry. Entries past the list are read and
// dropped; a count the bytes cannot hold marks the file damaged instead of
// looping over it.
void ReadFlags(core::ByteReader& r, int32_t salt, std::vector<bool>& flags, const char* what) {
  const int32_t count = SlotDB::SubSalt(SlotDB::ReadInt(r), salt);
  if (!r.ok()) return;
  if (count < 0 || static_cast<size_t>(count) > r.remaining()) {
    SlotDB::MarkDamaged(r, fmt::format("{} count {} does not fit the file", what, count));
    return;
  }
  for (int32_t i = 0; i < count; ++i) {
    const bool b = SlotDB::ReadBool(r);
    if (static_cast<size_t>(i) < flags.size()) flags[i] = b;
  }
}

// The total spend of a "paid" event: a float as the shop raises it, or any
// other number type; none when the value is not a number.
std::optional<float> PaidTotal(const UniValue& v) {
  const std::type_info& t = v.type();
  if (t == typeid(float)) return v.Get<float>();
  if (t == typeid(double)) return static_cast<float>(v.Get<double>());
  if (t == typeid(int32_t)) return static_cast<float>(v.Get<int32_t>());
  if (t == typeid(uint32_t)) return static_cast<float>(v.Get<uint32_t>());
  if (t == typeid(int64_t)) return static_cast<float>(v.Get<int64_t>());
  if (t == typeid(uint64_t)) return static_cast<float>(v.Get<uint64_t>());
  return std::nullopt;
}

void WriteFlags(core::ByteWriter& w, int32_t salt, const std::vector<bool>& flags) {
  SlotDB::WriteInt(w, SlotDB::AddSalt(static_cast<int32_t>(flags.size()), salt));
  for (bool b : flags)
    SlotDB::WriteBool(w, b);
}

}  // namespace

// ---- creation ----

SlotPlayer* SlotPlayer::Create(const std::string& uuid) {
  auto& holder = core::Lazy<PlayerHolder>::Inst();
  if (holder.player) {
    core::Log::Errorf("SlotPlayer: a player exists already ({}); {} is not created", holder.player->_uuid,
                      uuid);
    return holder.player.get();
  }
  auto player = std::make_unique<SlotPlayer>();
  player->_uuid = uuid;
  SlotDB::InitWithUUID(uuid);
  player->Read();
  player->RegisterEvents();
  holder.player = std::move(player);
  SlotPlayer* p = holder.player.get();
  p->playerName = Store().GetString(kNameKey, "Player Name");
  p->playerIcon = Store().GetInt(kIconKey, 1);
  return p;
}

SlotPlayer* SlotPlayer::Inst() {
  if (!core::Lazy<PlayerHolder>::Exists()) return nullptr;
  return core::Lazy<PlayerHolder>::Inst().player.get();
}

// ---- wallet ----

namespace {
const SlotEvent::Name& GoldChanged() {
  thread_local const SlotEvent::Name name("gold-changed");
  return name;
}

void RefuseDebit(const num::BigInt& balance, const std::string& change) {
  core::Log::Warningf("SlotPlayer: a change of {} coins would take the balance of {} below 0; refused",
                      change, balance.ToString());
}

}  // namespace

bool SlotPlayer::UpdateGold(const num::BigInt& delta, bool add) {
  // In place and undone when refused: a spin's win makes no new number.
  if (add) {
    _gold += delta;
  } else {
    _gold -= delta;
  }
  if (_gold < 0) {
    if (add) {
      _gold -= delta;
    } else {
      _gold += delta;
    }
    RefuseDebit(_gold, (add ? delta : -delta).ToString());
    return false;
  }
  // Every spin passes here: the line is made only when it is kept.
  if (core::Log::MinLevel() <= core::LogLevel::Info) core::Log::Info("coin changed" + delta.ToString());
  SaveGold();
  const SlotEvent::Name& goldChanged = GoldChanged();
  if (SlotEvent::Heard(goldChanged)) SlotEvent::Trigger(goldChanged, UniValue(delta));
  return true;
}

bool SlotPlayer::UpdateGoldBy(uint64_t delta, bool add) {
  if (add) {
    _gold += delta;
  } else if (_gold < delta) {
    RefuseDebit(_gold, "-" + std::to_string(delta));
    return false;
  } else {
    _gold -= delta;
  }
  if (core::Log::MinLevel() <= core::LogLevel::Info) core::Log::Info("coin changed" + std::to_string(delta));
  SaveGold();
  const SlotEvent::Name& goldChanged = GoldChanged();
  if (SlotEvent::Heard(goldChanged)) SlotEvent::Trigger(goldChanged, UniValue(num::BigInt(delta)));
  return true;
}

void SlotPlayer::SetGold(const num::BigInt& gold) {
  if (gold < 0) {
    core::Log::Errorf("SlotPlayer: a balance of {} is refused; the balance is 0", gold.ToString());
    _gold = num::BigInt();
  } else {
    _gold = gold;
  }
  SaveGold();
}

void SlotPlayer::SaveGold() {
  // Every gold change writes it: the entry is looked up once.
  thread_local const SlotDB::BigKey key{kGoldKey};
  Store().SetBigInteger(key, _gold);
}

// ---- level and experience ----

void SlotPlayer::SetLevel(int level) {
  _level = level;
  Store().SetInt(kLevelKey, _level);
}

void SlotPlayer::UpdateLevel(int delta) {
  SetLevel(_level + delta);
}

void SlotPlayer::SetExp(uint64_t exp) {
  _exp = exp;
  // Every spin writes it: the entry is looked up once.
  thread_local const SlotDB::LongKey key{std::string(kExpKey)};
  Store().SetLong(key, _exp);
}

void SlotPlayer::UpdateExp(uint64_t amount, bool add) {
  SetExp(add ? _exp + amount : _exp - amount);
}

int SlotPlayer::GetSpinLevelUpCount() const {
  if (_level < 20) return 15;
  if (_level < 60) return 20;
  if (_level < 90) return 25;
  return 30;
}

uint64_t SlotPlayer::NextLevelExp() const {
  const ILegacySlotGame* game = LegacySlot::SlotGame::Inst();
  if (!game) return 0;
  return static_cast<uint64_t>(GetSpinLevelUpCount()) * game->GetMaxBetPerLine(-1);
}

bool SlotPlayer::UpgradeLevel() {
  if (!LegacySlot::SlotGame::Inst()) return false;
  SlotDB& store = Store();
  // Read at every spin's end: the entries are looked up once.
  thread_local const SlotDB::IntKey quicklyKey{"upgrade_quickly"};
  thread_local const SlotDB::IntKey cheapKey{"upgrade_quickly222"};
  const bool quickly = store.GetBool(quicklyKey, false);
  const bool everyLevelCheap = store.GetBool(cheapKey, false);
  const uint64_t needed = (quickly || everyLevelCheap) ? 1 : NextLevelExp();
  if (_exp < needed) return false;
  if (quickly) {
    SetLevel(_level + 200);
    store.SetBool("upgrade_quickly", false);
  } else {
    SetLevel(_level + 1);
  }
  SetExp(_exp - needed);
  if (_exp >= NextLevelExp()) SetExp(0);
  return true;
}

// ---- segment ----

void SlotPlayer::CheckType() {
  SlotPlayerType type = SlotPlayerType::NORMAL_PLAYER;
  if (Store().HasInt("paid-user")) {
    type = static_cast<SlotPlayerType>(Store().GetInt("paid-user"));
  } else if (IsNewUser()) {
    type = SlotPlayerType::NEW_PLAYER;
  } else if (IsGameUser()) {
    type = SlotPlayerType::GAME_PLAYER;
  } else if (IsLoyalUser()) {
    type = SlotPlayerType::LOYAL_PLAYER;
  }
  const SlotPlayerType previous = _playerType;
  _playerType = type;
  if (previous != type) {
    if (ILegacySlotGame* game = LegacySlot::SlotGame::Inst()) game->OnPlayerTypeChanged();
  }
}

bool SlotPlayer::IsPaidUser() const {
  return Store().HasInt("paid-user");
}

bool SlotPlayer::IsNewUser() const {
  return Now() - Store().GetInt("first-login-time", 0) <= 86399 && _level < 10;
}

bool SlotPlayer::IsGameUser() {
  if (Now() - Store().GetInt("login-time", 0) >= 172801) {
    OnClearGameUserType();
    return false;
  }
  SlotOnce& once = SlotOnce::Inst();
  return once.IsDone(kWatchRewardAd) || once.IsDone(kMaxLevelSpin);
}

bool SlotPlayer::IsLoyalUser() const {
  return Now() - Store().GetInt("login-time", 0) < 172800 || SlotOnce::Inst().IsDone(kTodayLoginCount);
}

void SlotPlayer::OnClearGameUserType() {
  SlotOnce::Inst().Remove(kMaxLevelSpin);
  SlotOnce::Inst().Remove(kWatchRewardAd);
}

void SlotPlayer::OnPaidUserSpin() {
  if (!_isVip) return;
  const int32_t left = Store().GetInt("paid-user-spin-time", 0) - 1;
  if (left > 0) {
    Store().SetInt("paid-user-spin-time", left);
    return;
  }
  Store().RemoveInt("paid-user-spin-time");
  Store().RemoveInt("paid-user");
  CheckType();
}

void SlotPlayer::RegisterEvents() {
  // The handlers find the player at dispatch time, so none outlives it.
  SlotEvent::RegisterEvent("watch-reward-video", [](const UniValue&) {
    if (SlotPlayer* p = Inst()) p->OnWatchRewardVideo();
  });
  SlotEvent::RegisterEvent("spin", [](const UniValue&) {
    if (SlotPlayer* p = Inst()) p->OnSpin();
  });
  SlotEvent::RegisterEvent("paid", [](const UniValue& v) {
    SlotPlayer* p = Inst();
    if (!p) return;
    if (const auto total = PaidTotal(v)) {
      p->OnPaid(*total);
    } else {
      core::Log::Errorf("SlotPlayer: \"paid\" carries {}, not the total spend; ignored",
                        UniValue::TypeName(v.type()));
    }
  });
  SlotEvent::RegisterEvent("lost", [](const UniValue&) {
    if (SlotPlayer* p = Inst()) p->OnLost();
  });
}

void SlotPlayer::OnWatchRewardVideo() {
  SlotOnce::Inst().TriggerTodayEvent(kWatchRewardAd, 4);
  if (IsNormalOrLoyal(_playerType)) CheckType();
}

void SlotPlayer::OnSpin() {
  if (IsPaid(_playerType)) {
    OnPaidUserSpin();
    return;
  }
  if (!IsNormalOrLoyal(_playerType)) return;
  const ILegacySlotGame* game = LegacySlot::SlotGame::Inst();
  if (!game) return;
  SlotOnce& once = SlotOnce::Inst();
  if (_betLevel != game->GetMaxBetLevel()) {
    // The 20 spins must come in a row at the maximum bet.
    once.Remove(kMaxLevelSpin);
    return;
  }
  if (!once.Has(kMaxLevelSpin)) once.Add(kMaxLevelSpin, Scope::THIS_VERSION(), Amount::GE(20), 0);
  once.Trigger(kMaxLevelSpin);
  CheckType();
}

void SlotPlayer::OnPaid(float total) {
  SlotPlayerType tier = SlotPlayerType::PAY4_PLAYER;
  if (total <= 5) {
    tier = SlotPlayerType::PAY1_PLAYER;
  } else if (total <= 20) {
    tier = SlotPlayerType::PAY2_PLAYER;
  } else if (total <= 50) {
    tier = SlotPlayerType::PAY3_PLAYER;
  }
  Store().SetInt("paid-user", static_cast<int32_t>(tier));
  CheckType();
  if (ILegacySlotGame* game = LegacySlot::SlotGame::Inst()) {
    game->OnPlayerTypeChanged();
    game->OnPaidUserChanged();
  }
}

void SlotPlayer::OnLost() {
  if (_gold >= 500000) return;
  _playerType = SlotPlayerType::LOST_PLAYER;
  if (ILegacySlotGame* game = LegacySlot::SlotGame::Inst()) game->OnPlayerTypeChanged();
}

// ---- daily bookkeeping ----

void SlotPlayer::CollectTodayBonus(const num::BigInt& coins) {
  UpdateGold(coins, true);
  _day = (_day + 1) % 7;
  const int64_t today = SlotTools::Today();
  if (_lastLoginTime < today) todayStartCoin = _gold;
  _lastLoginTime = today;
}

bool SlotPlayer::IsTodayCollected() {
  const int64_t gap = Now() - _lastLoginTime;
  if (gap < 86400) return true;
  if (gap > 172799) {
    _lastLoginTime = 0;
    _day = 0;
  }
  return false;
}

int SlotPlayer::GetDailyBonusLoginDay30() {
  const int32_t start = Store().GetInt("dailybonus-30days-start", 0);
  if (start == 0) {
    ResetDaily();
    return 0;
  }
  return static_cast<int>((int64_t{SlotTools::Today()} - start) / 86400);
}

void SlotPlayer::ResetDaily() {
  Store().SetInt("dailybonus-30days-start", SlotTools::Today());
  std::fill(dailyCollects.begin(), dailyCollects.end(), false);
  std::fill(dailyBoxCollects.begin(), dailyBoxCollects.end(), false);
}

int SlotPlayer::GetDailyCollectDayCount() const {
  return static_cast<int>(std::count(dailyCollects.begin(), dailyCollects.end(), true));
}

bool SlotPlayer::IsLostMore() const {
  const float limit = todayStartCoin.ToFloatSingle() * 0.3f;
  if (!(_gold.ToFloatSingle() < limit)) return false;
  // Losing a lot is part of play, not a fault.
  core::Log::Debug(fmt::format("now gold_{}_startCoin_{}", _gold.ToString(), limit));
  return true;
}

// ---- profile ----

void SlotPlayer::SetPlayerName(const std::string& name) {
  playerName = name;
  Store().SetString(kNameKey, name);
}

void SlotPlayer::SetPlayerIcon(int icon) {
  playerIcon = icon;
  Store().SetInt(kIconKey, icon);
}

// ---- persistence ----

void SlotPlayer::Read() {
  int32_t version = kVersion;
  const bool hadRecord = source_.Read(
      kFile,
      [this, &version](core::ByteReader& r, int32_t v, int32_t salt) {
        version = v;
        ReadRecord(r, v, salt);
      },
      kVersion);
  // Read even without a record: the store is written at every change and
  // saved after each purchase, while "gamepl" waits for the next pause, so a
  // first run that ends before it would otherwise lose what was bought.
  SlotDB& store = Store();
  if (hadRecord && (version == 2 || version == 3)) {
    // Older games kept the balance in the 64-bit map. It moves to the big
    // integer map, and the record becomes version 4 at once, store first:
    // until both are on disk a purchase saved before the next pause would
    // be lost by a crash, as the next start would read the old 64-bit value.
    _gold = num::BigInt(store.GetLong(kGoldKey, 0));
    SaveGold();
    if (store.Save() && !Save()) core::Log::Warning("gamepl: the upgraded record could not be written");
  } else {
    _gold = store.GetBigInteger(kGoldKey, num::BigInt());
  }
  if (_gold < 0) {
    // No change ever takes it there: the store is damaged.
    core::Log::Errorf("SlotPlayer: the stored balance {} is below 0; it reads as 0", _gold.ToString());
    _gold = num::BigInt();
    SaveGold();
  }
  _level = store.GetInt(kLevelKey, 0);
  _exp = store.GetLong(kExpKey, 0);
  if (todayStartCoin == 0) todayStartCoin = _gold;
  rescureCoinStart = _gold;
}

void SlotPlayer::ReadRecord(core::ByteReader& r, int32_t version, int32_t salt) {
  if (version < 2) {
    SlotDB::MarkDamaged(r, fmt::format("unknown version {}", version));
    return;
  }
  // A field is taken only when read whole: a record cut short leaves the
  // fields from the cut on at their defaults.
  auto take = [&r](auto value, auto& field) {
    if (r.ok()) field = std::move(value);
    return r.ok();
  };
  if (!take(SlotDB::SubSalt(SlotDB::ReadInt(r), salt), _betLevel)) return;
  if (!take(SlotDB::SubSalt(SlotDB::ReadLong(r), salt), _lastLoginTime)) return;
  if (!take(SlotDB::SubSalt(SlotDB::ReadInt(r), salt), _day)) return;
  SlotDB::ReadInt(r);  // the segment: the login step works it out again
  std::vector<bool> days = dailyCollects;
  ReadFlags(r, salt, days, "day flag");
  if (!take(std::move(days), dailyCollects)) return;
  std::vector<bool> boxes = dailyBoxCollects;
  ReadFlags(r, salt, boxes, "box flag");
  if (!take(std::move(boxes), dailyBoxCollects)) return;
  if (version == 2) return;
  num::BigInt start =
      version == 4 ? SlotDB::ReadBigInt(r) - salt : num::BigInt(SlotDB::SubSalt(SlotDB::ReadUlong(r), salt));
  if (!take(std::move(start), todayStartCoin)) return;
  take(SlotDB::SubSalt(SlotDB::ReadInt(r), salt), rescurePellorCount);
}

bool SlotPlayer::Save() const {
  if (!source_.MaySave(kFile)) return false;
  return SlotDB::SaveDB(kFile, kVersion, [this](core::ByteWriter& w, int32_t, int32_t salt) {
    SlotDB::WriteInt(w, SlotDB::AddSalt(static_cast<int32_t>(_betLevel), salt));
    SlotDB::WriteLong(w, SlotDB::AddSalt(_lastLoginTime, salt));
    SlotDB::WriteInt(w, SlotDB::AddSalt(static_cast<int32_t>(_day), salt));
    SlotDB::WriteInt(w, static_cast<int32_t>(_playerType));
    WriteFlags(w, salt, dailyCollects);
    WriteFlags(w, salt, dailyBoxCollects);
    SlotDB::WriteBigInt(w, todayStartCoin + salt);
    SlotDB::WriteInt(w, SlotDB::AddSalt(static_cast<int32_t>(rescurePellorCount), salt));
  });
}
