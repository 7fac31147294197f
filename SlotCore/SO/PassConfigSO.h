#pragma once
// The endless treasure's step table ("SO/PassConfig", built in) and its kinds.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

enum class PassType : int32_t { free = 0, ad = 1, purchase = 2 };

enum class PassRewardType : int32_t {
  coin = 0,
  doubleCard = 1,
  diamond = 2,
  card1 = 3,
  card2 = 4,
  card3 = 5,
  wheel = 6,
  slot = 7
};

// One step of the ladder.
struct PassLevelData {
  int32_t id = 0;
  PassType type = PassType::free;
  PassRewardType rewardType = PassRewardType::coin;
  // Coins: units of the reference bet; otherwise tickets, diamonds, bags or spins.
  int32_t rewardAmount = 0;
  // A purchase step's bill id in the shop's price list.
  int32_t price = 0;

  using Color = std::array<float, 4>;
  // The editor's colours of the step's kinds; white outside the kinds.
  Color GetTypeColor() const;
  Color GetRewardColor() const;
};

struct PassConfigSO {
  std::vector<PassLevelData> levels;
  void AddLevel();
  // The table of a JSON text: {"levels": [{"id", "type", "rewardType",
  // "rewardAmount", "price"}, ...]}. Steps of unknown kinds or without a
  // positive amount are dropped (logged); none when the text is no such table.
  static std::optional<PassConfigSO> Parse(std::string_view text);
};
