#pragma once
// SlotActivity: the base of the in-theme activities. Holds the parameter
// record, builds the trigger rule on first use and runs the per-spin
// sequence: advance the rule, animate the progress, and when the rule
// fires, run the feature game to its end.

#include <functional>
#include <memory>
#include <string_view>

#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Activity/LumoActivity.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Activity/SlotActivityParas.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/TriggerAnimation/IStepAnimation.h"
#include "platform/task/Task.h"

class SlotExtraGame;
class SlotActivityTriggerRule;

class SlotActivity : public LumoActivity, public std::enable_shared_from_this<SlotActivity> {
 public:
  // Refuses (std::invalid_argument) a record that is not a SlotActivityParas.
  void Init(std::shared_ptr<LumoActivityParas> record) override;
  std::shared_ptr<LumoActivityParas> paras() const override { return _paras; }
  // None until a feature game is installed: a fired rule then only resets.
  virtual std::shared_ptr<SlotExtraGame> featureGame() = 0;
  virtual IStepAnimation<>* featureStepAnimation() { return featureStepAnimation_.get(); }
  virtual void Save() = 0;
  virtual void OnBetChanged(uint64_t bet) { (void)bet; }
  // Made on first read; null when the record gives none (logged once).
  virtual SlotActivityTriggerRule* featureGameTRRule();
  virtual bool ShouldResetStepAnimation() { return true; }
  virtual void OnUILoadComplete() {}
  virtual void OnEnterFreeGame() {}
  virtual void OnLeaveFreeGame() {}
  // Always calls back, also when the rule's configuration fails.
  virtual task::Task<> OnSlotSpinCompelete(std::function<void()> callback);
  virtual task::Task<> StepFeatureProgress();
  virtual bool ShouldStepFeatGameProgress();
  // False, logged once, when the rule's configuration fails.
  virtual bool ShouldTriFeatGame();
  virtual task::Task<> TriggerFeatGame();

  SlotActivityParas* slotParas() const { return _paras.get(); }
  // Feature games this activity started.
  int featureGamesStarted() const { return featureGamesStarted_; }

 protected:
  // The rule fired this spin (before its reset and the feature game).
  virtual void OnRuleFired() {}
  // The progress steps the last StepFeatureProgress counted.
  int lastStep() const { return lastStep_; }

  // One error line per activity for a rule that does not fit the theme.
  void RuleFailed(std::string_view what);

  std::shared_ptr<SlotActivityTriggerRule> _featureGameTRRule;
  std::shared_ptr<SlotActivityParas> _paras;
  std::shared_ptr<IStepAnimation<>> featureStepAnimation_;

 private:
  bool ruleUnavailable_ = false;
  bool ruleErrorLogged_ = false;
  int featureGamesStarted_ = 0;
  int lastStep_ = 0;
};
