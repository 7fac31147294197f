/*
 * Builds the treasure's step table, either one default step at a time or from JSON text, and picks
 * display colours for a step's kinds. Parsing checks each step by itself, so a bad one is skipped
 * without losing the rest. Both ways of adding a step number it from the current list size.
 */
#include "SlotCore/SO/PassConfigSO.h"

#include "platform/core/Log.h"
#include "platform/json/Node.h"

PassLevelData::Color PassLevelData::GetTypeColor() const {
  switch (type) {
    case PassType::free:
      return {0.4f, 1.0f, 0.4f, 1.0f};
    case PassType::ad:
      return {1.0f, 0.9f, 0.4f, 1.0f};
    case PassType::purchase:
      return {1.0f, 0.6f, 0.4f, 1.0f};
  }
  return {1.0f, 1.0f, 1.0f, 1.0f};
}

PassLevelData::Color PassLevelData::GetRewardColor() const {
  switch (rewardType) {
    case PassRewardType::coin:
      return {1.0f, 0.9f, 0.3f, 1.0f};
    case PassRewardType::doubleCard:
      return {1.0f, 0.5f, 0.8f, 1.0f};
    case PassRewardType::diamond:
      return {0.4f, 0.8f, 1.0f, 1.0f};
    case PassRewardType::card1:
      return {0.6f, 1.0f, 0.6f, 1.0f};
    case PassRewardType::card2:
      return {0.4f, 0.9f, 0.5f, 1.0f};
    case PassRewardType::card3:
      return {0.2f, 0.8f, 0.4f, 1.0f};
    case PassRewardType::wheel:
      return {0.9f, 0.7f, 0.4f, 1.0f};
    case PassRewardType::slot:
      return {0.8f, 0.5f, 1.0f, 1.0f};
  }
  return {1.0f, 1.0f, 1.0f, 1.0f};
}

void PassConfigSO::AddLevel() {
  PassLevelData d;
  d.id = static_cast<int32_t>(levels.size()) + 1;
  levels.push_back(d);
}

std::optional<PassConfigSO> PassConfigSO::Parse(std::string_view text) {
  const json::Node root = json::Parse(text);
  const json::Node list = root["levels"];
  // An empty array passes this test and yields a table with no steps, which differs from nullopt.
  if (!list.IsArray()) return std::nullopt;
  PassConfigSO so;
  for (size_t i = 0; i < list.size(); ++i) {
    const json::Node s = list[i];
    // The -1 defaults make a step without a kind fail the range test below instead of passing as
    // 0, a valid kind.
    const int type = s["type"].AsInt(-1);
    const int reward = s["rewardType"].AsInt(-1);
    const int amount = s["rewardAmount"].AsInt(0);
    // These bounds mirror the enums' ranges, 0 to 2 and 0 to 7, and keep the casts below valid; a
    // new enumerator needs its bound raised too.
    if (type < 0 || type > 2 || reward < 0 || reward > 7 || amount <= 0) {
      core::Log::Warningf("SO/PassConfig: step {} (kind {}, reward {}, amount {}) is dropped", i + 1, type,
                          reward, amount);
      continue;
    }
    PassLevelData d;
    // The text's own "id" is not read. If the second of three steps is dropped, the kept ones get
    // ids 1 and 2, while the warning names position 2 in the text.
    d.id = static_cast<int32_t>(so.levels.size()) + 1;
    d.type = static_cast<PassType>(type);
    d.rewardType = static_cast<PassRewardType>(reward);
    d.rewardAmount = amount;
    d.price = s["price"].AsInt(0);
    so.levels.push_back(d);
  }
  return so;
}
