#pragma once
// The level challenge's day: the level it started from, the steps paid and
// whether its countdown ran out, all in the "default" store.

#include <cstdint>

class LevelActivityData {
 public:
  // DailyResetHelper's tag of the challenge's day.
  static constexpr const char* kDayTag = "LevelActivity";
  // Levels above the day's start level that pay, in paying order.
  static constexpr int kSteps[3] = {3, 5, 10};

  // The player's level as shown (the stored level + 1).
  static int ShownLevel();

  // Stores the shown level first when nothing is stored and it is above 4;
  // never below 5.
  int GetStartLevel() const;
  void SetStartLevel(int level);
  int GetCollectCount() const;
  void SetCollectCount(int count);
  int GetTodayOverLevel() const;
  void SetTodayOverLevel(int level);
  bool GetIsTodayOver() const;
  // false also clears TodayOverLevel; true fixes it at the shown level once.
  void SetIsTodayOver(bool over);
  bool GetTimeOver() const;
  void SetTimeOver(bool over);

  int GetTargetLevel1() const { return GetStartLevel() + kSteps[0]; }
  int GetTargetLevel2() const { return GetStartLevel() + kSteps[1]; }
  int GetTargetLevel3() const { return GetStartLevel() + kSteps[2]; }

  // The stored flags; reading refreshes the memory copies.
  bool GetIsCanGetReward();
  void SetIsCanGetReward(bool armed);
  bool GetIsShowPopupStartToday();
  void SetIsShowPopupStartToday(bool shown);
  void InitStartLevel();

  // A new local day clears the flags, the paid steps and the time-over mark,
  // restarts the countdown and takes the present level as the start.
  void IsSameDay();
  // Levels gained today, frozen when the countdown ran out.
  int GetUpgradeLevel() const;
  // Armed (the stored flag) and the next unpaid step is reached: that step
  // goes to NowUpGradeLevel. A level-up past several steps pays the lowest
  // unpaid one first.
  bool IsGetTargetLevel();
  int GetProgressValue() const;
  int GetDescLevel() const;
  // A vertical position for a number of levels, on the UI root's scale.
  static int GetValueByLevel(int level);

  bool IsCanGetReward = false;
  bool IsShowPopupStartToday = false;
  // The step last reached in this process (3, 5 or 10); never stored.
  int NowUpGradeLevel = 0;
};
