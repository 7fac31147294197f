/*
 * Counts matching cells over the whole grid, wherever they lie, and compares the sum with the
 * configured minimum.
 */
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/TriggerRule/CountTriggerRule.h"

#include <algorithm>
#include <stdexcept>

#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Activity/SlotActivityParas.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Extend/SlotGameExtend.h"

bool CountTriggerRule::RuleTriggered(const SlotActivityParas& paras) {
  if (!_config) throw std::runtime_error("CountTRConfig is empty");
  if (!paras.Slot()) throw std::runtime_error("slot is empty");
  const auto grid = SlotGameExtend::RetrieveIDGrid(*paras.Slot());
  const auto& pool = _config->idPool;
  int n = 0;
  // A cell counts once even if its id is repeated in the pool. With pool {7, 8} and count 3, cells
  // 7, 7 and 8 fire.
  for (const auto& row : grid)
    for (int id : row)
      if (std::find(pool.begin(), pool.end(), id) != pool.end()) ++n;
  return n >= _config->count;
}
