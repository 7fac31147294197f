#pragma once
// "theme_happythanksgiving": the engine's hold-and-spin round, in which one
// planned coin may become a jackpot coin, and a free-game trigger that opens
// a 5-second tap game in place of the usual window: taps on the turkey earn
// free spins and sticky wilds, and the free spins run with the earned wilds
// placed afresh before every spin. Nothing of it is saved.

#include <cstdint>
#include <memory>
#include <vector>

#include "ThemeGame/SlotRespin/SlotRespinMaster.h"
#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameThemeRegister.h"

namespace ui {
class Button;
}
class SlotJackpot;

class ThemeThanksGiving : public SlotGameTheme<ThemeThanksGiving> {
 public:
  THEME_ID(ThemeThanksGiving, "theme_happythanksgiving")

  // The main game's wild; the free game's, placed only by the theme.
  static constexpr int32_t kMainWild = 14;
  static constexpr int32_t kFreeWild = 13;
  // Free spins and wilds a tap game can earn.
  static constexpr int32_t kMaxSpins = 15;
  static constexpr int32_t kMaxWilds = 5;
  static constexpr float reflectTime = 0.2f;
  static constexpr float allTime = 5.0f;
  // A tap's spin or wild shows this long after the tap.
  static constexpr float kShowDelay = 0.5f;

  // One trigger's tap game; held apart so delayed calls outlive nothing.
  struct TapGame {
    int32_t wildCount = 0;
    int32_t freeCount = 0;
    bool endT = false;
    bool left = false;
    bool counting = false;
    // Free spins started.
    int32_t spins = 0;
    // The grid, kept when the game ends.
    int32_t r = 0;
    int32_t c = 0;
    ui::Ptr<ui::Button> turkey;
  };

  void OnGameLoad() override;
  void InitSlotGame(View gameView, View effectRoot) override;
  // The entry set-up binds the features' listeners and the tap game is the view's.
  bool FeaturesNeedScreen() const override { return true; }
  bool UseAlternativeCoinAnimation() override { return false; }

  // Turns one planned coin into a jackpot coin: each jackpot's `_rate` x 10
  // is added up in order and the first sum that reaches a uniform draw wins;
  // the coin is counted from the end of each frame. A jackpot of rate 0 is never chosen.
  static void PlaceJackpotOnCoin(std::vector<GoldFrame>& frames, int32_t count,
                                 const std::vector<std::shared_ptr<SlotJackpot>>& jackpots);
  void OnRespinGameWon();
  void OnFreeGameWon(int count, uint64_t win);

  // The tap game's steps, in the order a trigger plays them.
  void OnTurkeyTap();
  void clicked();
  void endTurkey();
  void NextTurkeyFreeSpin();

  const std::shared_ptr<TapGame>& tapGame() const { return tap_; }

 private:
  void AddFreeSpin();
  void AddWild();
  void ShowFreeSpin();
  void CollectTurkeyFreeGame();

  View gameView_;
  std::shared_ptr<TapGame> tap_;
};
