#pragma once
// ThemeMegaFortune ("theme_megafortune"): the coin map with its multiplier
// spins and wild-reel free games (CoinMap), dressed with the fortune god and
// its gold intro, on its own wild wheel.

#include <memory>
#include <string>

#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameThemeRegister.h"
#include "ThemeGame/Themes/Themes/ThemeDragonFuryCoinMap.h"

class ThemeMegaFortune : public SlotGameTheme<ThemeMegaFortune> {
 public:
  THEME_ID(ThemeMegaFortune, "theme_megafortune")

  static CoinMap::Variant MakeVariant();

  ThemeMegaFortune();
  void OnGameLoad() override;
  void OnGameExit() override;
  void InitSlotCollect(View gameView, SlotCollectConfig& config, SlotCollect& collect) override;
  void AddStateDigest(std::string& out, uint64_t bet) const override;

  CoinMap& map() { return *map_; }

 private:
  std::unique_ptr<CoinMap> map_;
};
