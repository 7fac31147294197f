#pragma once
// Fixture themes of the spin features: stand-ins for catalog themes until
// their own land. "theme_fixturemeter": a grid-mode meter of symbol 9, a
// win-mode meter counting winning spins, both paying their cycle reward, and
// a merge symbol 8 with two animations. "theme_fixturebingo": a 5 x 5 board
// with the bingo card (symbol 13, its value table), four jackpots and a card
// per bet.

#include <memory>
#include <vector>

#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameThemeRegister.h"

class ThemeFixtureMeter : public SlotGameTheme<ThemeFixtureMeter> {
 public:
  THEME_ID(ThemeFixtureMeter, "theme_fixturemeter")

  void OnGameLoad() override;
  void InitSlotCollect(View gameView, SlotCollectConfig& config, SlotCollect& collect) override;
};

class ThemeFixtureBingo : public SlotGameTheme<ThemeFixtureBingo> {
 public:
  THEME_ID(ThemeFixtureBingo, "theme_fixturebingo")

  static constexpr uint16_t kBingoSymbol = 13;

  void OnGameLoad() override;
  void InitSlotGame(View gameView, View effectRoot) override;
  std::string BingoCoinAnimName() const override { return "coin"; }

 private:
  // Pairs (probability, multiple of the bet), shared by the card and the coin feature.
  std::shared_ptr<std::vector<float>> values_;
};
