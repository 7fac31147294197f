/*
 * Turns the level files' strings into task and prize types, and keeps one task's target, progress,
 * texts and saved form. The bet and the base count are the inputs, and Init derives the target
 * from them, so it has to run after either one changes. AddCount then moves the progress towards
 * that target and never past it. Only progress and bet are saved.
 */
#include "SlotCore/ZephActivity/MapTask.h"

#include <algorithm>
#include <array>
#include <utility>

#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/core/ByteReader.h"
#include "platform/core/ByteWriter.h"
#include "platform/num/BigInt.h"

namespace Zeph::Activity {
namespace {

// Names must match exactly, spaces and underscores included. FEATURE_TIME, FREE_TIME and
// FEATURE_COIN have no row, so parsing never yields them and their name is empty.
constexpr std::array<std::pair<std::string_view, MapTaskType>, 12> kTaskNames{{
    {"win coin", MapTaskType::WIN_COIN},
    {"bet", MapTaskType::BET_COIN},
    {"spin", MapTaskType::SPIN_TIME},
    {"collect_item", MapTaskType::COLLECT_ITEM},
    {"max bet time", MapTaskType::MAX_BET_TIME},
    {"freegame", MapTaskType::FREE_TRIGGER},
    {"featuregame", MapTaskType::FEATURE_TRIGGER},
    {"freegamecoin", MapTaskType::FREE_COIN},
    {"bonusgame", MapTaskType::BONUS_TIME},
    {"bingotime", MapTaskType::BINGO_TIME},
    {"big win", MapTaskType::BIG_WIN_TIME},
    {"win time", MapTaskType::WIN_TIME},
}};

// The position is the enum value: "double" at index 2 becomes TICKET and "card" at 6 becomes
// SCRATCHCARD. Reordering the list changes the meaning of level files.
constexpr std::array<std::string_view, 9> kPrizeNames{
    "coin", "diamond", "double", "luckycard1", "luckycard2", "luckycard3", "card", "wheel", "box"};

}  // namespace

std::optional<MapTaskType> ParseMapTaskType(std::string_view text) {
  for (const auto& [name, type] : kTaskNames) {
    if (name == text) return type;
  }
  return std::nullopt;
}

std::optional<MapPrizeType> ParseMapPrizeType(std::string_view text) {
  for (size_t i = 0; i < kPrizeNames.size(); ++i) {
    if (kPrizeNames[i] == text) return static_cast<MapPrizeType>(i);
  }
  return std::nullopt;
}

std::string_view MapTaskTypeName(MapTaskType type) {
  for (const auto& [name, t] : kTaskNames) {
    if (t == type) return name;
  }
  return {};
}

// Decides two things: whether Init multiplies the target by the bet, and whether GetDesc writes it
// as a gold amount.
bool MapTask::IsCoin() const {
  return type == MapTaskType::WIN_COIN || type == MapTaskType::BET_COIN || type == MapTaskType::FREE_COIN ||
         type == MapTaskType::FEATURE_COIN;
}

std::string MapTask::GetDesc() const {
  const char* prefix = nullptr;
  const char* suffix = nullptr;
  switch (type) {
    case MapTaskType::WIN_COIN:
      prefix = "Win a total of ";
      suffix = " coins";
      break;
    case MapTaskType::BET_COIN:
      prefix = "Bet ";
      suffix = " coins";
      break;
    case MapTaskType::SPIN_TIME:
      prefix = "Spin ";
      suffix = " time";
      break;
    case MapTaskType::COLLECT_ITEM:
      prefix = "Collect ";
      suffix = " items";
      break;
    case MapTaskType::MAX_BET_TIME:
      prefix = "Spin ";
      suffix = " times with Max Bet";
      break;
    case MapTaskType::FREE_TRIGGER:
      prefix = "Trigger ";
      suffix = " Free Games";
      break;
    case MapTaskType::FEATURE_TRIGGER:
      prefix = "Trigger ";
      suffix = " Feature Games";
      break;
    case MapTaskType::FREE_COIN:
      prefix = "Win ";
      suffix = " coins in Free Game";
      break;
    case MapTaskType::BONUS_TIME:
      prefix = "Trigger ";
      suffix = " Bonus Games";
      break;
    case MapTaskType::BINGO_TIME:
      prefix = "Get Bingo ";
      suffix = " Times";
      break;
    case MapTaskType::BIG_WIN_TIME:
      prefix = "Get ";
      suffix = " Big Win";
      break;
    case MapTaskType::WIN_TIME:
      prefix = "Win ";
      suffix = " times";
      break;
    // Types without wording give an empty text, before any target is formatted.
    default:
      return {};
  }
  const std::string target =
      IsCoin() ? SlotTools::FormatGoldUnit(num::BigInt(targetCount), 2) : std::to_string(targetCount);
  return prefix + target + suffix;
}

std::string MapTask::GetIconUrl() const {
  switch (type) {
    case MapTaskType::WIN_COIN:
    case MapTaskType::FREE_COIN:
      return "ui://common/task_win_coin";
    case MapTaskType::BET_COIN:
    case MapTaskType::MAX_BET_TIME:
      return "ui://common/task_bet";
    case MapTaskType::SPIN_TIME:
      return "ui://common/task_spin_time";
    case MapTaskType::COLLECT_ITEM:
    case MapTaskType::WIN_TIME:
      return "ui://common/task_win_time";
    case MapTaskType::FREE_TRIGGER:
    case MapTaskType::FEATURE_TRIGGER:
    case MapTaskType::BONUS_TIME:
    case MapTaskType::BINGO_TIME:
      return "ui://common/task_feature";
    case MapTaskType::BIG_WIN_TIME:
      return "ui://common/task_bigwin";
    // Types with no picture of their own share the general event icon.
    default:
      return "ui://name/event_icon";
  }
}

// Leaves targetCount as it was; the new bet reaches the target only through Init.
void MapTask::Reset() {
  bet = SlotTools::HistoryBet();
  collectCount = 0;
}

// Read must take the values in this order, count and then bet, with the same salt. The target is
// not written, so after a Read it has to be rebuilt by Init.
void MapTask::Save(core::ByteWriter& w, int32_t salt) const {
  SlotDB::WriteUlong(w, SlotDB::AddSalt(collectCount, salt));
  SlotDB::WriteUlong(w, SlotDB::AddSalt(bet, salt));
}

void MapTask::Read(core::ByteReader& r, int32_t salt) {
  collectCount = SlotDB::SubSalt(SlotDB::ReadUlong(r), salt);
  bet = SlotDB::SubSalt(SlotDB::ReadUlong(r), salt);
}

void MapTask::Init() {
  // A negative base count is raised to 0 first, as the unsigned cast would make it huge. With bet
  // 5000 and base 20 a coin task needs 100000, a spin task just 20.
  const uint64_t base = static_cast<uint64_t>(std::max(baseCount, 0));
  targetCount = IsCoin() ? bet * base : base;
}

void MapTask::AddCount(uint64_t n) {
  // Compares with what is left instead of adding first, so a large n cannot wrap the sum. At 95 of
  // 100, adding 10 gives 100 and adding 3 gives 98. The first test keeps the subtraction from
  // going below zero.
  collectCount =
      collectCount >= targetCount || targetCount - collectCount <= n ? targetCount : collectCount + n;
}

float MapTask::GetProgress() const {
  // A zero target counts as full, in line with IsCompleted, and avoids dividing by zero. Otherwise
  // 1 of 4 gives 25.
  if (targetCount == 0) return 100.0f;
  return static_cast<float>(static_cast<double>(collectCount) / static_cast<double>(targetCount) * 100.0);
}

}  // namespace Zeph::Activity
