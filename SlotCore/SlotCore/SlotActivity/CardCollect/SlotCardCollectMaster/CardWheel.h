#pragma once
// The album's free wheel: its eight slots' prizes and the rules of a spin.

#include <cstdint>
#include <string>

class RoundWheel;

namespace cardwheel {

inline constexpr const char* kName = "card_free_pack";
inline constexpr const char* kCountdown = "card_free_countdown";

// Prize level of a slot (the bag level less one); slot 7 is the top slot.
inline int32_t PrizeLevel(int32_t slot) {
  static constexpr int32_t kLevels[] = {0, 1, 0, 1, 0, 1, 0, 2};
  return slot >= 0 && slot < 8 ? kLevels[slot] : 0;
}

// The winning slot: the top slot on the round's last spin and never before.
int32_t ProduceId(const RoundWheel& w);
// Steps of the pointer run from lastId to the winner's position among s slots.
int32_t StepTotal(int32_t slots, int32_t position, int32_t lastId);
// "{0:F1}%".
std::string Percent(float rate);

}  // namespace cardwheel
