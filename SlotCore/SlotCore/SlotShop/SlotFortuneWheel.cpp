/*
 * Picks a wheel record by player level and draws a weighted prize from it; Sort must run once on a
 * record before Random, which reads the running sums Sort leaves.
 */
#include "SlotCore/SlotCore/SlotShop/SlotFortuneWheel.h"

#include <utility>

#include "SlotCore/SlotCore/SlotPlayer.h"
#include "platform/core/EngineRandom.h"
#include "platform/core/Lazy.h"

void FortuneWheelConfigShop::Sort() {
  const int n = static_cast<int>(_golds.size());
  if (n >= 2) {
    for (int i = 0; i < n; ++i) {
      const int j = core::EngineRandom::Range(0, n - 1);
      std::swap(_golds[static_cast<size_t>(i)], _golds[static_cast<size_t>(j)]);
      std::swap(_weights[static_cast<size_t>(i)], _weights[static_cast<size_t>(j)]);
    }
  }
  // Weights 50, 30, 20 become 50, 80, 100; a second run would add up the sums again.
  float sum = 0;
  for (float& w : _weights) {
    sum += w;
    w = sum;
  }
}

int32_t FortuneWheelConfigShop::Random() const {
  if (_weights.empty()) return -1;
  if (_weights.size() == 1) return 0;
  const float draw = core::EngineRandom::Range(0.0f, 100.0f);
  for (size_t i = 0; i < _weights.size(); ++i) {
    // With 50, 80, 100 a draw of 60 gives index 1.
    if (_weights[i] > draw) return static_cast<int32_t>(i);
  }
  return static_cast<int32_t>(_weights.size() - 1);
}

SlotFortuneWheel& SlotFortuneWheel::Inst() {
  return core::Lazy<SlotFortuneWheel>::Inst();
}

const FortuneWheelConfigShop* SlotFortuneWheel::GetConfig() const {
  if (_configs.empty()) return nullptr;
  const SlotPlayer* player = SlotPlayer::Inst();
  const int level = player ? player->GetLevel() : 0;
  // With levels 10, 20 and -1, a level 10 player gets the second record and a level 25 player the
  // last.
  for (const auto& c : _configs) {
    if (c._lv > level || c._lv == -1) return &c;
  }
  return &_configs.front();
}
