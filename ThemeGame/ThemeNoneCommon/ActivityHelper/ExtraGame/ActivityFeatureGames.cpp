// The Athena and Creepy activities play the wheel feature game; their view
// hides while one slot plays on the theme's own reels.
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Activity/AthenaActivity.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/ExtraGame/SlotExtraGame.h"

std::shared_ptr<SlotExtraGame> AthenaActivity::CreateFeatureGame() {
  std::weak_ptr<SlotActivity> weak = weak_from_this();
  return SlotExtraMultipleSpin::ForActivity(ConfigExtend::GetAthenaFeatureParas(), [weak](bool visible) {
    if (auto a = std::static_pointer_cast<AthenaActivity>(weak.lock())) a->SetActivityUIVisible(visible);
  });
}

std::shared_ptr<SlotExtraGame> CreepyActivity::CreateFeatureGame() {
  std::weak_ptr<SlotActivity> weak = weak_from_this();
  return SlotExtraMultipleSpin::ForActivity(ConfigExtend::GetCreepyFeatureParas(), [weak](bool visible) {
    if (auto a = std::static_pointer_cast<CreepyActivity>(weak.lock())) a->SetActivityUIVisible(visible);
  });
}
