#pragma once
// ThemeWildpixiex ("theme_wildpixies"): 5 reels of 4 rows. A won respin game
// plays the ball respin of TwinBallTheme with green (blue) and red balls,
// whose keep chance falls as the board fills. Its collect meter (20 symbols a
// level, kept per bet) waits full until an ordinary free game ends at its bet
// (or the next visit) and then opens the super free game.

#include <memory>

#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameThemeRegister.h"
#include "ThemeGame/Themes/Themes/ThemeWildPixies/TwinBallTheme.h"

class SlotCollectConfig;

class ThemeWildpixiex : public TwinBallTheme {
 public:
  THEME_ID(ThemeWildpixiex, "theme_wildpixies")

  ThemeWildpixiex();

  void OnGameLoad() override;
  void InitSlotCollect(View gameView, SlotCollectConfig& config, SlotCollect& collect) override;
  void InitSlotGame(View gameView, View effectRoot) override;
  void PlayShowFreeSoundStart() override;
  void PlayShowFreeSoundEnd() override;
  // The end of an ordinary free game: screen and headless.
  void OnEndFreeGame2() override;
  void OnEndFreeGame() override;
  void ClearMeter() override;
  std::shared_ptr<SlotCollect> MeterRecord() const override;

  // A full meter's super free game is still to come.
  bool LateSuperFreegame = false;

 private:
  void StartPending();
  // The current bet's meter stands full.
  bool MeterFull() const;
  SlotCollectConfig* _config = nullptr;
  std::shared_ptr<SlotCollect> _collect;
};
