#pragma once
// The level challenge: from level 5, once a day, a start popup arms a
// countdown of at most an hour in which 3, 5 and 10 levels above the day's
// start level pay 10, 30 and 50 history bets (the last also 2 tickets).

#include <cstdint>
#include <string>

#include "SlotCore/SlotCore/Activity/LevelActivityData.h"
#include "platform/ui/Component.h"
#include "platform/ui/Window.h"

class LevelActivity {
 public:
  static constexpr const char* kPackage = "pack_levelchallenge";
  static constexpr const char* kCountdownKey = "FIRST_LOGIN_CD";

  // Made on first use; the constructor registers the level-up handler.
  static LevelActivity& GetInstance();
  LevelActivity();
  LevelActivity(const LevelActivity&) = delete;
  LevelActivity& operator=(const LevelActivity&) = delete;

  // The shown level is above 4.
  static bool IsValid();
  // The day's start popup, once a day, which arms the challenge.
  void ShowPopupStart();
  // The challenge window on page isBtn; below level 5 a toast only.
  void ShowLV(bool isBtn);
  // Binds a challenge view (the events tab's item) and fills it.
  void SetLVData(ui::Ptr<ui::Component> view);
  // Pays the step in data.NowUpGradeLevel.
  void GetReward();
  // 10 history bets, or 945,000,000 when its float text runs to 10 characters.
  static uint64_t GetBetMoneyLimit(int count = 0);
  // Seconds to the next local midnight, at most 3600.
  static int GetCountDownToMidnightOrOneHour();

  LevelActivityData data;
  ui::Ptr<ui::Window> lvWindow;
  ui::Ptr<ui::Window> startWindow;
  ui::Ptr<ui::Component> gameview;
  ui::Ptr<ui::Component> gameview2;
  // A reward is being paid: the next step waits for its end.
  bool paying = false;

 private:
  void OnLevelUp();
  // Pays the next step reached, if any, with its window.
  void PayNextStep();
  void CreateLV();
  bool IsShowPopupStart();
  void StartCountdown(const ui::Ptr<ui::Component>& view);
  void OnCountdownEnd();
  void CloseLV();
  void FinishPay();

  void UpdataLevel();
  void UpdateReward();
  void UpdateSlider();
  void UpdataTime();
  void UpdataText();
  void UpdataTip();
  void UpdateAll();
};
