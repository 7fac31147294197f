#pragma once
// SlotActivityParas: what an activity is built from: the text of the
// theme's "FeatureTR.json", the rule kind and the running slot game.

#include <any>
#include <memory>
#include <string>

#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Activity/LumoActivity.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/TriggerRule/RuleFactory.h"

class SlotGame;

class SlotActivityParas : public LumoActivityParas {
 public:
  SlotActivityParas(std::string featureGameTRJson, RuleFactory::Rule rule, SlotGame* slot)
      : _featureGameTRJson(std::move(featureGameTRJson)), _featureGameTRRule(rule), _slot(slot) {}

  const std::string& featureGameTRJson() const { return _featureGameTRJson; }
  RuleFactory::Rule featureGameTRRule() const { return _featureGameTRRule; }
  SlotGame* Slot() const { return _slot; }

  // The thing the progress display flies on each hit (a UI object); empty
  // until an activity makes it.
  std::any stepAnimationSourceObj;

  virtual std::shared_ptr<SlotActivityTriggerRule> CreateFeatureGameTriggerRule();

 private:
  std::string _featureGameTRJson;
  RuleFactory::Rule _featureGameTRRule;
  SlotGame* _slot = nullptr;
};
