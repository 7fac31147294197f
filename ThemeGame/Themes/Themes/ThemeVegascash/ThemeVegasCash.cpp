#include "ThemeGame/Themes/Themes/ThemeVegascash/ThemeVegasCash.h"

#include <algorithm>

#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/GameUI/SlotGameUI.h"
#include "ThemeGame/SlotBingoFeature/SlotExcludeFeature.h"
#include "ThemeGame/SlotEffect/SlotEffect.h"
#include "ThemeGame/SlotGame/RespinController.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotRespin/SlotRespinMaster.h"
#include "platform/core/Log.h"
#include "platform/ui/Component.h"
#include "platform/ui/Window.h"

// [SECTION] hooks

void ThemeVegasCash::OnGameLoad() {
  // Replaces the base hook: the particle layer is left as it is.
  IsPlayFeatureGame = true;
  IsNeedKnowSymOnReelDown = true;
  IsSpectialResetableSymbolReset = true;
  SlotExcludeFeature::Inst().AddSym(12, SlotGameType::FREE_GAME);
  SlotExcludeFeature::Inst().AddSym(13, SlotGameType::FREE_GAME);
}

void ThemeVegasCash::InitSlotGame(View gameView, View effectRoot) {
  (void)effectRoot;
  gameView_ = gameView;
  SlotEffect::Inst().SetSkeletonScale(ui::Vec2{0.111f, 0.111f});
  if (!featurePopup_) featurePopup_ = SlotTools::CreatePopupWindow(gameId, "popup_featuregame");
  if (!jackpotPopup_) jackpotPopup_ = SlotTools::CreatePopupWindow(gameId, "jackpot_trigger");
}

void ThemeVegasCash::OnGameExit() {
  for (ui::Ptr<ui::Window>* popup : {&featurePopup_, &jackpotPopup_}) {
    if (ui::Alive(*popup)) {
      SlotTools::ClosePopupWindow(*popup, false);
      (*popup)->Dispose();
    }
    popup->reset();
  }
  gameView_.reset();
}

void ThemeVegasCash::BindJackpot(View gameView) {
  SlotGameUI::Inst().BindClickSpinJackpot(std::move(gameView), false);
}

SlotGameTheme<>::View ThemeVegasCash::ReelHolder() const {
  if (!gameView_) return nullptr;
  if (auto holder = std::dynamic_pointer_cast<ui::Component>(gameView_->FindChild("main_reel")))
    return holder;
  return gameView_;
}

// [SECTION] the feature's draws

void ThemeVegasCash::SetRespinSymCount() {
  int32_t total = 0;
  for (const auto& [cap, weight] : kCapWeights)
    total += weight;
  const int32_t r = SlotRandom::GetSlotRandom(total);
  int32_t sum = 0;
  for (const auto& [cap, weight] : kCapWeights) {
    sum += weight;
    if (sum > r) {
      respinCount = cap;
      return;
    }
  }
  respinCount = kCapWeights.back().first;
}

void ThemeVegasCash::UpdateCoin() {
  jackpotCoin.clear();
  SlotGame* game = SlotGame::Inst();
  for (const std::string& name : jackpotName) {
    std::shared_ptr<SlotJackpot> jackpot = game ? game->GetJackpot(name) : nullptr;
    if (!jackpot) {
      core::Log::Errorf("{}: the data has no \"{}\" jackpot; its coins count 0", gameId, name);
      jackpotCoin[name] = 0;
      continue;
    }
    jackpotCoin[name] = jackpot->ClickCoins(name, false, false, true);
  }
}

uint64_t ThemeVegasCash::PlainCoinValue(uint64_t bet) {
  const float u = SlotRandom::GetSlotRandom();
  const float m = u < 0.6f ? 0.5f : u < 0.8f ? 1.0f : u < 0.95f ? 1.5f : 2.0f;
  return static_cast<uint64_t>(static_cast<float>(bet) * m);
}

ThemeVegasCash::Coin ThemeVegasCash::SpawnDifRespin() const {
  const float r = SlotRandom::GetSlotRandom();
  if (!hasGrand) {
    for (const auto& [threshold, name] : kJackpotThresholds) {
      if (r > threshold) continue;
      auto it = jackpotCoin.find(name);
      return Coin{name, it == jackpotCoin.end() ? 0 : it->second};
    }
  }
  return Coin{"coin", PlainCoinValue(SlotRespinMaster::Inst()._bet)};
}

std::string ThemeVegasCash::GetJackpotControllerIndex(uint64_t gold) const {
  for (const char* name : {"grand", "minor", "major", "mini"}) {
    auto it = jackpotCoin.find(name);
    // A missing jackpot counts 0: no coin is taken for it.
    if (it != jackpotCoin.end() && it->second != 0 && it->second == gold) return name;
  }
  return "coin";
}

bool ThemeVegasCash::IsJackpot(std::string_view name) {
  return name == "mini" || name == "minor" || name == "major" || name == "grand";
}

int ThemeVegasCash::LabelPage(std::string_view label) {
  auto it = std::find(kLabelPages.begin(), kLabelPages.end(), label);
  return it == kLabelPages.end() ? 0 : static_cast<int>(it - kLabelPages.begin());
}
