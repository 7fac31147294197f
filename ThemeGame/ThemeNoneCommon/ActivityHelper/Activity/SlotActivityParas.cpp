/*
 * Passes the stored rule kind and configuration text to RuleFactory, which makes the activity's
 * trigger rule.
 */
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Activity/SlotActivityParas.h"

#include "ThemeGame/ThemeNoneCommon/ActivityHelper/TriggerRule/SlotActivityTriggerRule.h"

std::shared_ptr<SlotActivityTriggerRule> SlotActivityParas::CreateFeatureGameTriggerRule() {
  return RuleFactory::CreateRule(_featureGameTRRule, _featureGameTRJson);
}
