/*
 * Walks through the steps by keeping two numbers in the save record: the step reached and the hits
 * counted on it. StepForward advances them from a spin's grid, and RuleTriggered merely reports
 * whether the last step has been passed, so StepForward must run first for a spin to count.
 */
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/TriggerRule/OrderedPosTriggerRule.h"

#include <stdexcept>

#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Activity/SlotActivityParas.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Extend/SlotGameExtend.h"
#include "fmt/format.h"

const OrderedPosTriggerRule::OrderedPosSingle* OrderedPosTriggerRule::currentPosRule() const {
  const int i = _saveData->_ruleIndex;
  if (!_posRules || i < 0 || i >= Steps()) return nullptr;
  return &_posRules->arr[static_cast<size_t>(i)];
}

bool OrderedPosTriggerRule::allFinished() const {
  return _saveData->_ruleIndex >= Steps();
}

// Hits within the current step do not show here: with four steps, the value stays 0.25 until the
// second is complete.
float OrderedPosTriggerRule::totalProgress() const {
  const int steps = Steps();
  return steps > 0 ? static_cast<float>(_saveData->_ruleIndex) / static_cast<float>(steps) : 0.0f;
}

bool OrderedPosTriggerRule::RuleTriggered(const SlotActivityParas&) {
  return allFinished();
}

void OrderedPosTriggerRule::Reset() {
  _saveData->_ruleIndex = 0;
  _saveData->_curIDOccurCount = 0;
}

int OrderedPosTriggerRule::StepForward(const SlotActivityParas& paras) {
  if (!_posRules) throw std::runtime_error("rules is empty");
  const OrderedPosSingle* step = currentPosRule();
  // Once all steps are done this returns before the slot is looked at, so no slot is needed then.
  if (!step) return 0;
  if (!paras.Slot()) throw std::runtime_error("slot is empty");
  const auto grid = SlotGameExtend::RetrieveIDGrid(*paras.Slot());
  const int row = step->gridCoord.row;
  const int col = step->gridCoord.col;
  const bool inside = row >= 0 && row < static_cast<int>(grid.size()) && col >= 0 &&
                      col < static_cast<int>(grid[static_cast<size_t>(row)].size());
  if (!inside) {
    throw std::runtime_error(fmt::format("{} or {} is out of range({}x{})", row, col, grid.size(),
                                         grid.empty() ? 0 : grid.front().size()));
  }
  if (grid[static_cast<size_t>(row)][static_cast<size_t>(col)] != step->id) return 0;
  const int32_t needed = step->count;
  // Listeners run before the hit is added, so they read the count without it.
  onPosGotShot.Fire(row, col);
  _saveData->_curIDOccurCount += 1;
  // For a step needing 2, the first hit leaves 1 and the second moves on and clears the count.
  // Spins that miss in between do not reset it.
  if (_saveData->_curIDOccurCount >= needed) {
    _saveData->_ruleIndex += 1;
    _saveData->_curIDOccurCount = 0;
  }
  return 1;
}
