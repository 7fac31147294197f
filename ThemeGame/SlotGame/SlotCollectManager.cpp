#include "ThemeGame/SlotGame/SlotCollectManager.h"

#include <algorithm>

#include "ThemeGame/SlotGame/SlotCollect.h"
#include "ThemeGame/SlotGame/SlotCollectConfig.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "platform/core/Lazy.h"

SlotCollectManager& SlotCollectManager::Inst() {
  return core::Lazy<SlotCollectManager>::Inst();
}

void SlotCollectManager::Register(const std::shared_ptr<SlotCollectConfig>& config) {
  if (!config || std::find(_configs.begin(), _configs.end(), config) != _configs.end()) return;
  _configs.push_back(config);
  if (_lastBet != 0) config->OnBetChanged(_lastBet);
}

void SlotCollectManager::Unregister(const std::shared_ptr<SlotCollectConfig>& config) {
  _configs.erase(std::remove(_configs.begin(), _configs.end(), config), _configs.end());
}

void SlotCollectManager::UnregisterAll() {
  _configs.clear();
  _lastBet = 0;
}

void SlotCollectManager::OnBetChanged(uint64_t newBet) {
  if (newBet == _lastBet) return;
  _lastBet = newBet;
  // A copy: a meter's display may register another.
  const auto configs = _configs;
  for (const auto& config : configs)
    config->OnBetChanged(newBet);
}

void SlotCollectManager::ResetAll() {
  SlotGame* game = SlotGame::Inst();
  const uint64_t bet = game ? game->GetBet() : 0;
  for (const auto& config : _configs) {
    if (config->_collect) {
      config->_collect->ClearAllSnapshots();
      // Left at bet 0 the meter would park its progress under 0 at the next
      // bet change and lose it: it holds the bet in play instead.
      if (bet != 0) config->_collect->InitBet(bet);
    }
    config->RefreshProgress();
  }
  _lastBet = 0;
}
