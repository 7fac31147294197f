#pragma once
// ThemeDragonFury ("theme_dragonfury"): the coin map with its multiplier
// spins and wild-reel free games (CoinMap), dressed with the dragon: a map
// light, the progress light and two particle scenes.

#include <memory>
#include <string>

#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameThemeRegister.h"
#include "ThemeGame/Themes/Themes/ThemeDragonFuryCoinMap.h"

class ThemeDragonFury : public SlotGameTheme<ThemeDragonFury> {
 public:
  THEME_ID(ThemeDragonFury, "theme_dragonfury")

  static CoinMap::Variant MakeVariant();

  ThemeDragonFury();
  void OnGameLoad() override;
  void OnGameExit() override;
  void InitSlotCollect(View gameView, SlotCollectConfig& config, SlotCollect& collect) override;
  void AddStateDigest(std::string& out, uint64_t bet) const override;

  CoinMap& map() { return *map_; }

 private:
  std::unique_ptr<CoinMap> map_;
};
