#pragma once
// ThemeLegendofnezha ("theme_legendofnezha"): 5 reels of 3 rows. A won
// respin game plays the ball respin of TwinBallTheme with blue and red balls
// kept at a fixed chance. Every ordinary free game finished at a bet moves
// that bet's bar one step; the tenth opens the super free game at once.

#include <memory>

#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameThemeRegister.h"
#include "ThemeGame/Themes/Themes/ThemeWildPixies/TwinBallTheme.h"

namespace ui {
class ProgressBar;
class SkeletonLoader;
}  // namespace ui

class ThemeLegendofnezha : public TwinBallTheme {
 public:
  THEME_ID(ThemeLegendofnezha, "theme_legendofnezha")

  static constexpr int kBarFull = 10;

  ThemeLegendofnezha();

  void OnGameLoad() override;
  void OnGameExit() override;
  void OnAddEvent() override;
  void OnRemoveEvent() override;
  void InitSlotCollect(View gameView, SlotCollectConfig& config, SlotCollect& collect) override;
  // The engine's free-game end hook: without a screen the command never comes.
  void OnEndFreeGame() override;
  // The engine's own stop-respin step: the main reels rebuilt as at game start.
  void OnRespinEnd() override;
  bool ForceFeature(std::string_view kind, std::string_view type) override;
  void ClearMeter() override;
  std::shared_ptr<SlotCollect> MeterRecord() const override { return slotCollect; }

  // The handler of the command OnEndFreeGame: one finished free game at this bet.
  void OnEndFreeGameCommand();
  void OnProgressAdd();
  // The bar follows the now current bet's count.
  void OnBetChanged();
  int Count() const;

  std::shared_ptr<SlotCollect> slotCollect;
  int E_OnEndFreeGame = -1;

 private:
  ui::Ptr<ui::ProgressBar> nowProgressBar;
  ui::Ptr<ui::SkeletonLoader> progressN3;
};
