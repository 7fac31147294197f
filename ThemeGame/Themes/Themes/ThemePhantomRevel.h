#pragma once
// ThemePhantomRevel ("theme_phantomrevel"): the coin board on 5 x 4 cells. Its
// coins are plain or, by a fixed table, major, minor and mini jackpot coins;
// once a jackpot coin has landed the table keeps plain coins only for the
// rest of the visit. A full board of 20 coins wins the grand. Each jackpot is
// owed when its popup is collected.

#include <cstdint>
#include <utility>
#include <vector>

#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameThemeRegister.h"
#include "ThemeGame/Themes/Themes/ThemeCoinBoard.h"

class ThemePhantomRevel : public ThemeCoinBoard {
 public:
  THEME_ID(ThemePhantomRevel, "theme_phantomrevel")

  ThemePhantomRevel();

  void InitSlotGame(View gameView, View effectRoot) override;

  int32_t SelectControllerIndexByProbability() override;
  void DisableAllJackpotProbability();
  void NormalizeProbabilities();
  void ResetSpecialRewardState() override;
  void Bind_Jackpot_Reward() override;
  void CoinLanded(const Cell& cell) override;
  task::Task<> CollectJackpotCoin(ResetableSymbol* symbol, const Cell& cell) override;
  task::Task<> ShowJackpot_Grand() override;

  // Waits until the jackpot popup is collected; `jackpot` indexes jackpotName.
  task::Task<> WaitForJackpotCollect(int32_t jackpot, uint64_t coin);
  void SetupJackpotCollectButton(int32_t jackpot, uint64_t coin);
  void OnJackpotCollectClicked();

  // (kind, probability), in draw order.
  std::vector<std::pair<int32_t, double>> indexProbabilities;

 private:
  void OpenJackpotPopup(int32_t page);
};
