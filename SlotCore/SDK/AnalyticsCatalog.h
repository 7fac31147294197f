#pragma once
// AnalyticsCatalog: every analytics event of the game with its exact keys,
// built from values the caller hands in and sent through MakeArrangements.

#include <cstdint>
#include <string>

#include "platform/num/BigInt.h"

class MakeArrangementsDataTheme;

// One function per event. Coin amounts go out as digit counts (1 for zero
// and below); events marked P also carry "player_type".
class AnalyticsCatalog {
 public:
  AnalyticsCatalog() = delete;

  // enterSource: "House", "Event" or "WorldQuest".
  static void LevelStart(const std::string& themeId, const num::BigInt& coins,
                         const std::string& enterSource);
  // Spins of the visit, the digit count of coinsNow - coinsAtLoad, and the
  // visit's engine seconds rounded down.
  static void ThemeEnd(const std::string& themeId, const MakeArrangementsDataTheme& visit,
                       const num::BigInt& coinsNow, const num::BigInt& coinsAtLoad, double engineTimeNow);
  static void SpinAction(const std::string& themeId, bool autoSpin);
  static void OutOfCoins(const std::string& themeId, int16_t maxBetLevel);
  // Grade 0 "normalwin", 1 "nicewin", 2 and up "bigwin".
  static void WinTime(int winGrade, const std::string& themeId);
  static void LevelUp(int newLevel, const std::string& themeId);
  // The first-spin guide's steps 1 to 4.
  static void TutorialStep(int step);
  static void FirstTrigger(const std::string& actionType);
  static void EventParticipate(const std::string& eventTaskName);
  // condition "purchase_click" or "purchase_success"; a success of one of the
  // sale tags also sends "sale_purchase".
  static void Purchase(const std::string& condition, const std::string& purchaseMode);
  // kind "double" or "diamond"; the amount goes out positive.
  static void PropsUse(const std::string& kind, int64_t amount);
  // P. condition "show_button", "click_video", "show_video" or "success_video".
  static void AdsVideoTrigger(const std::string& condition, const std::string& videoMode);
  // P. featureName "featuregame" or "freegame".
  static void FeatureTrigger(const std::string& featureName, const num::BigInt& winAmount);

  static bool IsSaleTag(const std::string& purchaseMode);
};
