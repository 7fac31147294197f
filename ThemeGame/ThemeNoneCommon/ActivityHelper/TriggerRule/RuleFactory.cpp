/*
 * Turns a rule's JSON text into a ready rule object. ReadConfig rejects unusable text with a log
 * entry, and the creators pass that on as null, so callers must check the result. Inside a valid
 * object the reading is lenient: absent or mistyped fields fall back to zero or an empty list
 * rather than failing.
 */
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/TriggerRule/RuleFactory.h"

#include <optional>
#include <string>

#include "ThemeGame/ThemeNoneCommon/ActivityHelper/TriggerRule/CountTriggerRule.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/TriggerRule/OrderedPosTriggerRule.h"
#include "platform/core/Log.h"
#include "platform/json/Node.h"

namespace {

// The configuration object; missing (logged) for text that is blank, not
// JSON or not an object.
json::Node ReadConfig(std::string_view text, std::string_view kind) {
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
    core::Log::Errorf("trigger rule {}: FeatureTR.json is missing or empty; the activity never fires", kind);
    return {};
  }
  std::string err;
  json::Node root = json::Parse(text, &err);
  if (!root.IsObject()) {
    core::Log::Errorf("trigger rule {}: FeatureTR.json is not a JSON object; the activity never fires", kind);
    return {};
  }
  return root;
}

// Zero stands for anything that is not a number, so a mistyped field cannot be told from a real 0.
int32_t ReadInt(const json::Node& n) {
  return n.IsNumber() ? static_cast<int32_t>(n.AsInt64()) : 0;
}

}  // namespace

std::shared_ptr<SlotActivityTriggerRule> RuleFactory::CreateRule(Rule kind, std::string_view json) {
  switch (kind) {
    case Rule::OrderedPos:
      return CreateOrderedPosRule(json);
    case Rule::Count:
      return CreateCountRule(json);
  }
  // Reached by an enum value cast from a number outside the listed kinds.
  core::Log::Errorf("create rule failed!\nrule is {}\njson is {}", static_cast<int32_t>(kind), json);
  return nullptr;
}

std::shared_ptr<CountTriggerRule> RuleFactory::CreateCountRule(std::string_view json) {
  // The parameter `json` does not hide the namespace here, because name lookup before `::` ignores
  // variables.
  const json::Node root = ReadConfig(json, "Count");
  if (root.IsMissing()) return nullptr;
  CountTriggerRule::CountTRConfig config;
  if (root["idPool"].IsArray())
    for (const json::Node& id : root["idPool"])
      config.idPool.push_back(ReadInt(id));
  config.count = ReadInt(root["count"]);
  return std::make_shared<CountTriggerRule>(std::move(config));
}

std::shared_ptr<OrderedPosTriggerRule> RuleFactory::CreateOrderedPosRule(std::string_view json) {
  const json::Node root = ReadConfig(json, "OrderedPos");
  if (root.IsMissing()) return nullptr;
  OrderedPosTriggerRule::OrderedPosRule rules;
  if (root["arr"].IsArray())
    for (const json::Node& step : root["arr"]) {
      OrderedPosTriggerRule::OrderedPosSingle single;
      // Coordinates are used directly as grid indices, so they count from zero and row 0, col 0 is
      // the first cell. They are not checked against a grid here; StepForward throws if they fall
      // outside it.
      single.gridCoord.row = ReadInt(step["gridCoord"]["row"]);
      single.gridCoord.col = ReadInt(step["gridCoord"]["col"]);
      single.id = ReadInt(step["id"]);
      single.count = ReadInt(step["count"]);
      rules.arr.push_back(single);
    }
  // The null save makes the rule start on a fresh record of its own; SetSaveData can swap in a
  // stored one later.
  return std::make_shared<OrderedPosTriggerRule>(std::move(rules), nullptr);
}
