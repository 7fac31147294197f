// The Athena / Creepy activity record and the trigger-rule file: any text
// gives a record or none, and a record reads back the same after writing it;
// any text gives a rule of either kind or none, without raising.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Activity/BetProgressActivity.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/TriggerRule/OrderedPosTriggerRule.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/TriggerRule/RuleFactory.h"
#include "platform/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (core::Log::ResetSinks(false), true);
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (auto record = BetProgressData::FromJson(text, "fuzz")) {
    const std::string once = record->ToJson();
    auto again = BetProgressData::FromJson(once, "fuzz");
    if (!again || again->ToJson() != once) std::abort();
  }
  RuleFactory::CreateRule(RuleFactory::Rule::Count, text);
  if (auto rule = RuleFactory::CreateOrderedPosRule(text)) {
    if (!rule->posRules() || !rule->saveData()) std::abort();
    if (rule->allFinished() != rule->posRules()->arr.empty()) std::abort();
  }
  return 0;
}
