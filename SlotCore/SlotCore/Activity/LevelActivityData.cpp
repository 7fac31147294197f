/*
 * Keeps a daily level-up challenge in the "default" store and works out from it which step is due
 * and where the progress display stands. IsSameDay resets the stored state on a new day, and the
 * getters build on what it leaves. Levels gained are the shown level minus the start level, or a
 * frozen level minus the start level once the day is over. IsGetTargetLevel only finds a due step:
 * the paid count must be raised through SetCollectCount, or the same step is found again.
 */
#include "SlotCore/SlotCore/Activity/LevelActivityData.h"

#include <algorithm>
#include <cmath>

#include "SlotCore/Helper/CountdownTimer.h"
#include "SlotCore/Helper/DailyResetHelper.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "platform/core/Log.h"
#include "platform/ui/Root.h"

namespace {

constexpr const char* kStartLevel = "LevelActivityStartLevel";
constexpr const char* kCollectCount = "LevelActivityCollectCount";
constexpr const char* kTodayOver = "LevelActivityIsTodayOver";
constexpr const char* kTodayOverLevel = "LevelActivityTodayOverLevel";
constexpr const char* kShown = "lvIsShowPopupStartToday";
constexpr const char* kArmed = "lvIsCanGetReward";
constexpr const char* kTimeOver = "LevelActivityTimeOver";
// The same string as LevelActivity::kCountdownKey. The two must stay equal for IsSameDay to clear
// the countdown of that name.
constexpr const char* kCountdown = "FIRST_LOGIN_CD";

SlotDB& Store() {
  return SlotDB::Inst("default");
}

}  // namespace

// With no player the result is 1, too low for GetStartLevel to store.
int LevelActivityData::ShownLevel() {
  const SlotPlayer* player = SlotPlayer::Inst();
  return (player ? player->GetLevel() : 0) + 1;
}

// This getter can write to the store. A stored 3 is read as 5, so the first paying level is then
// 8.
int LevelActivityData::GetStartLevel() const {
  const int level = ShownLevel();
  if (Store().GetInt(kStartLevel, 0) == 0 && level > 4) Store().SetInt(kStartLevel, level);
  return std::max(Store().GetInt(kStartLevel, 5), 5);
}

void LevelActivityData::SetStartLevel(int level) {
  Store().SetInt(kStartLevel, level);
}

int LevelActivityData::GetCollectCount() const {
  return Store().GetInt(kCollectCount, 0);
}

void LevelActivityData::SetCollectCount(int count) {
  Store().SetInt(kCollectCount, count);
}

int LevelActivityData::GetTodayOverLevel() const {
  return Store().GetInt(kTodayOverLevel, 0);
}

void LevelActivityData::SetTodayOverLevel(int level) {
  Store().SetInt(kTodayOverLevel, level);
}

bool LevelActivityData::GetIsTodayOver() const {
  return Store().GetBool(kTodayOver, false);
}

void LevelActivityData::SetIsTodayOver(bool over) {
  Store().SetBool(kTodayOver, over);
  // 0 means "not frozen yet". Without this clearing, the next day's end would keep the old level.
  if (!over) {
    SetTodayOverLevel(0);
  } else if (GetTodayOverLevel() == 0) {
    SetTodayOverLevel(ShownLevel());
  }
}

bool LevelActivityData::GetTimeOver() const {
  return Store().GetBool(kTimeOver, false);
}

void LevelActivityData::SetTimeOver(bool over) {
  Store().SetBool(kTimeOver, over);
}

bool LevelActivityData::GetIsCanGetReward() {
  IsCanGetReward = Store().GetBool(kArmed, false);
  return IsCanGetReward;
}

void LevelActivityData::SetIsCanGetReward(bool armed) {
  IsCanGetReward = armed;
  Store().SetBool(kArmed, armed);
}

bool LevelActivityData::GetIsShowPopupStartToday() {
  IsShowPopupStartToday = Store().GetBool(kShown, false);
  return IsShowPopupStartToday;
}

void LevelActivityData::SetIsShowPopupStartToday(bool shown) {
  IsShowPopupStartToday = shown;
  Store().SetBool(kShown, shown);
}

void LevelActivityData::InitStartLevel() {
  if (GetStartLevel() == 0) SetStartLevel(ShownLevel());
}

void LevelActivityData::IsSameDay() {
  DailyResetHelper::Init(kDayTag);
  if (!DailyResetHelper::IsNewDay(kDayTag)) {
    core::Log::Info("不是新一天");
    return;
  }
  SetTimeOver(false);
  // Stored as it is, even below 5; GetStartLevel raises it on reading.
  SetStartLevel(ShownLevel());
  core::Log::Info("Level Activity 新一天 → 重置数据");
  DailyResetHelper::SaveToday(kDayTag);
  SetIsShowPopupStartToday(false);
  SetIsCanGetReward(false);
  // Also zeroes the frozen level, so GetUpgradeLevel follows the shown level again.
  SetIsTodayOver(false);
  SetCollectCount(0);
  // The countdown's own day mark is the UTC day: a new local day on the same
  // UTC day would find yesterday's countdown run out and end the day at once.
  CountdownTimer::Clear(kCountdown);
}

// Start 7 and shown level 12 give 5; frozen at 10 they give 3, however far the player goes on.
int LevelActivityData::GetUpgradeLevel() const {
  // Levels lost with a damaged store are no levels gained below 0.
  if (GetIsTodayOver()) return std::max(0, GetTodayOverLevel() - GetStartLevel());
  return std::max(0, ShownLevel() - GetStartLevel());
}

bool LevelActivityData::IsGetTargetLevel() {
  // The stored flag: after a restart the memory copy has not been read yet.
  if (!GetIsCanGetReward()) return false;
  // The paid count is also the index into kSteps: with 1 paid, the step looked for is 5 levels.
  const int paid = GetCollectCount();
  if (paid < 0 || paid >= 3) return false;
  if (GetUpgradeLevel() < kSteps[paid]) return false;
  NowUpGradeLevel = kSteps[paid];
  return true;
}

// Both pieces meet at 5 levels: 4 gives 52, 5 gives 65 and 10 gives 100. There is no upper clamp,
// so 11 gives 107.
int LevelActivityData::GetProgressValue() const {
  const int g = GetUpgradeLevel();
  return g < 5 ? 13 * g : 7 * g + 30;
}

// Levels between the step last reached and the next one: 0 gives 3, 3 gives 2, 5 gives 5 and 10
// gives 0.
int LevelActivityData::GetDescLevel() const {
  const int n = NowUpGradeLevel;
  return (n < 3 ? 3 : n < 5 ? 5 : 10) - n;
}

// Interpolates linearly between fixed points, and y falls as the level rises. Level 4 lies halfway
// between 3 and 5, so it gives 1124 - 102 = 1022 before scaling.
int LevelActivityData::GetValueByLevel(int level) {
  struct Point {
    float x, y;
  };
  static constexpr Point kPoints[] = {{0, 1433}, {3, 1124}, {5, 920}, {10, 649}};
  float y = kPoints[0].y;
  if (level >= 10) {
    y = kPoints[3].y;
  } else if (level > 0) {
    for (int i = 0; i < 3; ++i) {
      const Point a = kPoints[i], b = kPoints[i + 1];
      if (static_cast<float>(level) <= b.x) {
        y = a.y + (b.y - a.y) * ((static_cast<float>(level) - a.x) / (b.x - a.x));
        break;
      }
    }
  }
  const float scaled = y * ui::Root::Inst().scale().y;
  return static_cast<int>(std::nearbyint(scaled));
}
