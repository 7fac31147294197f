#pragma once
// ThemeSnowWhite ("theme_snowwhite"): a 5 x 5 line slot on the bingo card
// with a sticky centre wild; balls (symbol 5) land with coin values, each bet
// keeps its own card, and a complete card pays through the card's own
// completion.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameThemeRegister.h"

class ThemeSnowWhite : public SlotGameTheme<ThemeSnowWhite> {
 public:
  THEME_ID(ThemeSnowWhite, "theme_snowwhite")

  static constexpr uint16_t kBall = 5;
  static constexpr const char* kFeature = "snow-white card";
  // (probability, bet multiple) pairs.
  static const std::vector<float>& BallTable();

  void OnGameLoad() override;
  void InitSlotGame(View gameView, View effectRoot) override;
  void AfterProduceWinResult(Grid& grid) override;
  void OnBeforeSpin() override;
  void OnGameExit() override;
  void OnEnterFreeGame() override;
  void OnLeaveFreeGame() override;
  bool ForceFeature(std::string_view kind, std::string_view type) override;
  void AddStateDigest(std::string& out, uint64_t bet) const override;

  // The bet bar's report of the bet (after every change and every spin stop).
  void OnBetChanged(uint64_t newBet);
  void RefreshBingoUI();
  void StickNotify(int index, bool yes);

  uint64_t currentBet() const { return _currentBet; }
  const std::vector<ui::Ptr<ui::Object>>& stickyImages() const { return stickys; }

 private:
  uint64_t _currentBet = 0;
  // Bets whose card no spin has played since it was made.
  std::set<uint64_t> freshBets_;
  std::vector<ui::Ptr<ui::Object>> stickys;
  std::shared_ptr<std::vector<float>> values_;
  bool forceCard_ = false;
};
