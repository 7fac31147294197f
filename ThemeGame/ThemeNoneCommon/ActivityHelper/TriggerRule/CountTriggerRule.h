#pragma once
// CountTriggerRule: fires when at least `count` cells hold an id of `idPool`.
// Keeps no progress.

#include <cstdint>
#include <optional>
#include <vector>

#include "ThemeGame/ThemeNoneCommon/ActivityHelper/TriggerRule/SlotActivityTriggerRule.h"

class CountTriggerRule : public SlotActivityTriggerRule {
 public:
  struct CountTRConfig {
    std::vector<int32_t> idPool;
    int32_t count = 0;
  };

  explicit CountTriggerRule(std::optional<CountTRConfig> config) : _config(std::move(config)) {}

  bool RuleTriggered(const SlotActivityParas& paras) override;
  const std::optional<CountTRConfig>& config() const { return _config; }

 private:
  std::optional<CountTRConfig> _config;
};
