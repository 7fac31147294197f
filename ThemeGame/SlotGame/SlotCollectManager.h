#pragma once
// SlotCollectManager: the collect meter bindings of the running game, which
// follow every bet change together.

#include <cstdint>
#include <memory>
#include <vector>

class SlotCollectConfig;

// Per thread, made on first use; survives games (UnregisterAll empties it).
class SlotCollectManager {
 public:
  static SlotCollectManager& Inst();

  // Ignores none and a binding already listed; a binding registered after
  // a bet change takes that bet at once.
  void Register(const std::shared_ptr<SlotCollectConfig>& config);
  void Unregister(const std::shared_ptr<SlotCollectConfig>& config);
  // The game is left.
  void UnregisterAll();
  // A bet already held reaches no meter.
  void OnBetChanged(uint64_t newBet);
  // Every meter forgets its per-bet state and holds the current bet anew.
  void ResetAll();

  const std::vector<std::shared_ptr<SlotCollectConfig>>& configs() const { return _configs; }
  uint64_t lastBet() const { return _lastBet; }

 private:
  std::vector<std::shared_ptr<SlotCollectConfig>> _configs;
  uint64_t _lastBet = 0;
};
