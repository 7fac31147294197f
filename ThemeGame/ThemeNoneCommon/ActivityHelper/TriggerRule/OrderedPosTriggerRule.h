#pragma once
// OrderedPosTriggerRule: ordered (cell, id, hits) steps; each spin adds at
// most one hit, on the current step's cell. Finished once past the last
// step, until Reset. Its progress record may be shared with a save.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "ThemeGame/ThemeNoneCommon/ActivityHelper/TriggerRule/OrderedTriggerRule.h"
#include "ThemeGame/ThemeNoneCommon/Lumo/Common/GridCoord.h"
#include "platform/ui/Event.h"

class OrderedPosTriggerRule : public OrderedTriggerRule {
 public:
  struct OrderedPosSingle {
    Lumo::GridCoord gridCoord;
    int32_t id = 0;
    int32_t count = 0;
  };
  struct OrderedPosRule {
    std::vector<OrderedPosSingle> arr;
  };
  struct SaveData {
    int32_t _ruleIndex = 0;
    int32_t _curIDOccurCount = 0;
  };

  OrderedPosTriggerRule(std::optional<OrderedPosRule> rules, std::shared_ptr<SaveData> save)
      : _posRules(std::move(rules)), _saveData(save ? std::move(save) : std::make_shared<SaveData>()) {}

  bool RuleTriggered(const SlotActivityParas& paras) override;
  int StepForward(const SlotActivityParas& paras) override;
  void Reset() override;
  // The current step; null when all are done.
  virtual const OrderedPosSingle* currentPosRule() const;
  virtual float totalProgress() const;
  bool allFinished() const;

  const std::shared_ptr<SaveData>& saveData() const { return _saveData; }
  void SetSaveData(std::shared_ptr<SaveData> save) {
    _saveData = save ? std::move(save) : std::make_shared<SaveData>();
  }
  const std::optional<OrderedPosRule>& posRules() const { return _posRules; }

  // (row, col) of every counted hit.
  ui::Event<int, int> onPosGotShot;

 private:
  int Steps() const { return _posRules ? static_cast<int>(_posRules->arr.size()) : 0; }

  std::optional<OrderedPosRule> _posRules;
  std::shared_ptr<SaveData> _saveData;
};
