#pragma once
// BetProgressActivity: the base of the Athena and Creepy twins: an ordered
// trigger rule whose progress is kept per bet, a fly-and-unlock display of
// up to four staged objects, and a saved JSON record of the progress.
//
// Record body (no white space, members in this order):
// {"stepTotalStage":2,"trSaveData":{"_ruleIndex":0,"_curIDOccurCount":2},
//  "betStageSnapshots":{"50000":2},"betRuleIndexSnapshots":{"50000":0},
//  "betCurCountSnapshots":{"50000":2},"currentBet":50000}

#include <cstdint>
#include <memory>
#include <string>

#include "ThemeGame/SlotGame/SlotOrderedMap.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Activity/SlotActivity.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/TriggerAnimation/TAFactory.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/TriggerRule/OrderedPosTriggerRule.h"

class FlyAndUnlockAnimation;
class BetProgressActivity;

// Bets (as decimal text) to a value, in the order they were first stored.
using BetSnapshots = SlotOrderedMap<std::string, int32_t>;

struct BetProgressData {
  int32_t stepTotalStage = 0;
  // The live record of the trigger rule: the rule works on this very object.
  std::shared_ptr<OrderedPosTriggerRule::SaveData> trSaveData =
      std::make_shared<OrderedPosTriggerRule::SaveData>();
  BetSnapshots betStageSnapshots;
  BetSnapshots betRuleIndexSnapshots;
  BetSnapshots betCurCountSnapshots;
  uint64_t currentBet = 0;

  std::string ToJson() const;
  // Null (logged) for text that is not a JSON object; snapshot keys that are
  // not decimal bets and values that are not integers are dropped.
  static std::shared_ptr<BetProgressData> FromJson(const std::string& text, const std::string& recordId);
};

class BetProgressActivityParas : public SlotActivityParas {
 public:
  static constexpr RuleFactory::Rule FEATURE_TRIGGER_RULE = RuleFactory::Rule::OrderedPos;
  static constexpr const char* kHitParticle = "FX_Trail_lizi_athena";

  BetProgressActivityParas(std::string json, SlotGame* slot)
      : SlotActivityParas(std::move(json), FEATURE_TRIGGER_RULE, slot) {}

  // The ordered rule on the activity's saved record, its hits placing the particle.
  std::shared_ptr<SlotActivityTriggerRule> CreateFeatureGameTriggerRule() override;

  // Set by the host theme right after the activity is made.
  std::weak_ptr<BetProgressActivity> _activity;

 private:
  void OnPosGotShot(int row, int col);
};

class BetProgressActivity : public SlotActivity {
 public:
  std::shared_ptr<SlotExtraGame> featureGame() override;
  void Save() override;
  void OnBetChanged(uint64_t bet) override;
  void OnUILoadComplete() override;
  void OnEnterFreeGame() override { SetActivityUIVisible(false); }
  void OnLeaveFreeGame() override { SetActivityUIVisible(true); }
  task::Task<> StepFeatureProgress() override;

  // Read on first use.
  BetProgressData& saveData() const;
  uint64_t currentBet() const { return _currentBet; }
  FlyAndUnlockAnimation* display() const { return _athenaStepAnimation.get(); }
  // The game has no view to show the display on (the headless game): the
  // progress is kept without one, so bets and saves still find it.
  void EnsureModel();
  // The progress the bet shows (0: every bet's), as comparable text.
  void AddStateDigest(std::string& out, uint64_t bet) const;

  virtual const char* SAVE_ID() const = 0;
  virtual TAFactory::TATheme artSet() const = 0;
  // The stats feature name ("athena activity").
  virtual const char* statsName() const = 0;

 protected:
  void OnRuleFired() override;
  // The wheel feature game; none until it is installed.
  virtual std::shared_ptr<SlotExtraGame> CreateFeatureGame() { return nullptr; }
  void SetActivityUIVisible(bool visible);

 private:
  void TakeSnapshot();
  int32_t LiveStage() const;

  mutable std::shared_ptr<BetProgressData> _saveData;
  uint64_t _currentBet = 0;
  std::shared_ptr<FlyAndUnlockAnimation> _athenaStepAnimation;
  std::shared_ptr<SlotExtraGame> _athenaFeatureGame;
};
