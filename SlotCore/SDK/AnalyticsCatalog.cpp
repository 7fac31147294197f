/*
 * Turns game moments into analytics events: each method fills a fresh ordered map and hands it to
 * MakeArrangements, with no state kept between calls. The ad-video and feature events go through
 * TrackEventWithPlayerInfo, the others through TrackEvent. Coin amounts pass through
 * SlotTools::GetDigitCount instead of being sent directly. Event names, keys and value strings are
 * what the receiver gets, so changing one changes the reported data.
 */
#include "SlotCore/SDK/AnalyticsCatalog.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "SlotCore/SDK/MakeArrangements.h"
#include "SlotCore/SDK/MakeArrangementsDataTheme.h"
#include "SlotCore/SlotCore/SlotTools.h"

void AnalyticsCatalog::LevelStart(const std::string& themeId, const num::BigInt& coins,
                                  const std::string& enterSource) {
  json::OrderedMap data;
  data.Set("theme_id", themeId);
  data.Set("current_coins", SlotTools::GetDigitCount(coins));
  data.Set("enter_source", enterSource);
  MakeArrangements::TrackEvent("level_start", data);
}

void AnalyticsCatalog::ThemeEnd(const std::string& themeId, const MakeArrangementsDataTheme& visit,
                                const num::BigInt& coinsNow, const num::BigInt& coinsAtLoad,
                                double engineTimeNow) {
  json::OrderedMap data;
  data.Set("theme_id", themeId);
  data.Set("total_spins", visit._spinCount);
  // Negative when the visit lost coins; GetDigitCount receives the difference with its sign.
  data.Set("net_win", SlotTools::GetDigitCount(coinsNow - coinsAtLoad));
  // Whole seconds, rounded down: a start at 100 and an end at 163.9 report 63. Both times have to
  // come from the same clock.
  data.Set("duration",
           static_cast<int32_t>(std::floor(engineTimeNow - static_cast<double>(visit._startTime))));
  MakeArrangements::TrackEvent("theme_end", data);
}

void AnalyticsCatalog::SpinAction(const std::string& themeId, bool autoSpin) {
  json::OrderedMap data;
  data.Set("theme_id", themeId);
  data.Set("spin_type", autoSpin ? "Auto" : "Manual");
  MakeArrangements::TrackEvent("spin_action", data);
}

void AnalyticsCatalog::OutOfCoins(const std::string& themeId, int16_t maxBetLevel) {
  json::OrderedMap data;
  data.Set("theme_id", themeId);
  data.Set("min_bet_required", maxBetLevel);
  MakeArrangements::TrackEvent("out_of_coins", data);
}

void AnalyticsCatalog::WinTime(int winGrade, const std::string& themeId) {
  json::OrderedMap data;
  // Grades 2 and up count as "bigwin" and 1 as "nicewin"; 0 and negative grades fall to
  // "normalwin".
  data.Set("win_type", winGrade >= 2 ? "bigwin" : winGrade == 1 ? "nicewin" : "normalwin");
  data.Set("theme_id", themeId);
  MakeArrangements::TrackEvent("win_time", data);
}

void AnalyticsCatalog::LevelUp(int newLevel, const std::string& themeId) {
  json::OrderedMap data;
  // Sent as text with a prefix: level 12 becomes "level_12".
  data.Set("new_level", "level_" + std::to_string(newLevel));
  data.Set("theme_id", themeId);
  MakeArrangements::TrackEvent("level_up", data);
}

void AnalyticsCatalog::TutorialStep(int step) {
  json::OrderedMap data;
  data.Set("guide_name", "newbie");
  data.Set("step_id", std::to_string(step));
  MakeArrangements::TrackEvent("tutorial_step", data);
}

void AnalyticsCatalog::FirstTrigger(const std::string& actionType) {
  json::OrderedMap data;
  data.Set("action_type", actionType);
  MakeArrangements::TrackEvent("first_trigger", data);
}

void AnalyticsCatalog::EventParticipate(const std::string& eventTaskName) {
  json::OrderedMap data;
  data.Set("event_task_name", eventTaskName);
  MakeArrangements::TrackEvent("event_participate", data);
}

// Exact, case-sensitive match. A new sale has to be added here, or its successful purchases send
// no "sale_purchase" event.
bool AnalyticsCatalog::IsSaleTag(const std::string& purchaseMode) {
  return purchaseMode == "sale_vegas_promotion" || purchaseMode == "sale_super_pack" ||
         purchaseMode == "sale_lucky_treasure" || purchaseMode == "sale_special_offer";
}

void AnalyticsCatalog::Purchase(const std::string& condition, const std::string& purchaseMode) {
  json::OrderedMap data;
  data.Set("purchase_condition", condition);
  data.Set("purchase_mode", purchaseMode);
  MakeArrangements::TrackEvent("purchase", data);
  // The "purchase" event goes out for every condition; the second one needs both a success and a
  // sale tag. "purchase_success" with "sale_super_pack" sends two events, any other condition just
  // one.
  if (condition != "purchase_success" || !IsSaleTag(purchaseMode)) return;
  json::OrderedMap sale;
  sale.Set("sale_action ", purchaseMode);  // the key ends with a space on the wire
  MakeArrangements::TrackEvent("sale_purchase", sale);
}

// Sends the size of the change without its sign, so -5 and 5 both report 5.
void AnalyticsCatalog::PropsUse(const std::string& kind, int64_t amount) {
  json::OrderedMap data;
  data.Set("props_use", kind);
  // The magnitude of INT64_MIN does not fit; it is sent as the largest that does.
  data.Set("props_num", amount == std::numeric_limits<int64_t>::min() ? std::numeric_limits<int64_t>::max()
                                                                      : std::llabs(amount));
  MakeArrangements::TrackEvent("props_use", data);
}

void AnalyticsCatalog::AdsVideoTrigger(const std::string& condition, const std::string& videoMode) {
  json::OrderedMap data;
  data.Set("video_condition", condition);
  data.Set("video_mode", videoMode);
  // The map is moved into the call, so nothing may read it afterwards.
  MakeArrangements::TrackEventWithPlayerInfo("ads_video_trigger", std::move(data));
}

void AnalyticsCatalog::FeatureTrigger(const std::string& featureName, const num::BigInt& winAmount) {
  json::OrderedMap data;
  data.Set("feature_name", featureName);
  data.Set("win_amount", SlotTools::GetDigitCount(winAmount));
  MakeArrangements::TrackEventWithPlayerInfo("feature_trigger", std::move(data));
}
