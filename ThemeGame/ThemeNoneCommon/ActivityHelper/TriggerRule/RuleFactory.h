#pragma once
// RuleFactory: trigger rules from the text of "FeatureTR.json", read by
// exact, case-sensitive member names.

#include <cstdint>
#include <memory>
#include <string_view>

class SlotActivityTriggerRule;
class CountTriggerRule;
class OrderedPosTriggerRule;

class RuleFactory {
 public:
  enum class Rule : int32_t { Count = 0, OrderedPos = 1 };

  RuleFactory() = delete;

  // Null, logged, for an unknown kind and for text that is empty, not JSON
  // or not an object: such a rule could never be evaluated.
  static std::shared_ptr<SlotActivityTriggerRule> CreateRule(Rule kind, std::string_view json);
  static std::shared_ptr<CountTriggerRule> CreateCountRule(std::string_view json);
  static std::shared_ptr<OrderedPosTriggerRule> CreateOrderedPosRule(std::string_view json);
};
