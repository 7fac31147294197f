#include "ThemeGame/Themes/Themes/ThemeMegaFortune.h"

#include <utility>

CoinMap::Variant ThemeMegaFortune::MakeVariant() {
  CoinMap::Variant v;
  v.stats = "mega fortune";
  v.wilds = {15, 10, 14, 10, 13, 10, 12, 8, 1, 22, 5, 22, 45, 8, 24, 10};
  v.stickReels = {{1, {0}},     {5, {4}},     {12, {0, 1}}, {13, {0, 2}},
                  {15, {0, 4}}, {24, {1, 3}}, {45, {3, 4}}, {14, {0, 3}}};
  v.winScale = 1.5f;
  v.burst = "god3";
  v.idle = "god2";
  v.tapPages = true;
  v.goldBeforeWheel = true;
  v.prizeAnim = "turntable";
  return v;
}

ThemeMegaFortune::ThemeMegaFortune() : map_(std::make_unique<CoinMap>("theme_megafortune", MakeVariant())) {
  // The map completes the meter itself, once it has read the level it shows.
  IsCollectLate = true;
}

void ThemeMegaFortune::OnGameLoad() {
  SlotGameTheme<>::OnGameLoad();
  map_->OnGameLoad();
}

void ThemeMegaFortune::OnGameExit() {
  map_->OnGameExit();
  SlotGameTheme<>::OnGameExit();
}

void ThemeMegaFortune::InitSlotCollect(View gameView, SlotCollectConfig& config, SlotCollect& collect) {
  map_->InitSlotCollect(std::move(gameView), config, collect);
}

void ThemeMegaFortune::AddStateDigest(std::string& out, uint64_t bet) const {
  map_->AddStateDigest(out, bet);
}
