#pragma once
// ThemeHalloWeen ("theme_happyhalloween"): a pumpkin meter and a candy meter.
// A full pumpkin meter knocks the game into its feature mode (symbol 7 may
// land, 13 may not); a full candy meter offers two boxes holding a prize
// built from the bets played since the last one, and the game returns to
// normal mode (13 may land, 7 may not).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameThemeRegister.h"

class ThemeHalloWeen : public SlotGameTheme<ThemeHalloWeen> {
 public:
  THEME_ID(ThemeHalloWeen, "theme_happyhalloween")

  static constexpr int kModeSymbol = 7;
  static constexpr int kNormalSymbol = 13;

  struct CandyPrize {
    uint64_t prize = 0;
    uint64_t other = 0;
  };
  // The two boxes for a total, by the draw r in [0, 1]: 0.8 of it below 0.5,
  // else all of it. The total's flat 1,000,000 is 5 history bets below a
  // history bet of 200,000.
  static CandyPrize Candy(uint64_t historyBets, uint64_t historyBet, float r);

  ThemeHalloWeen();
  ~ThemeHalloWeen() override;

  bool triggerWinOnCollected() const override { return false; }
  void OnGameLoad() override;
  void OnGameExit() override;
  void InitSlotCollect(View gameView, SlotCollectConfig& config, SlotCollect& collect) override;

  uint64_t historyBets() const { return historyBets_; }
  bool featureMode() const { return feature_; }

 private:
  using Next = std::function<void()>;
  void Knock(const std::weak_ptr<ui::Object>& target, Next next);
  void Knocked(const std::weak_ptr<ui::Object>& target, Next next);
  void CandyPrizeOpen(Next next);
  void CandyResult(uint64_t prize, Next next);
  void Later(float seconds, Next fn);
  void OfferHowToClose();

  std::shared_ptr<bool> alive_;
  View gameView_;
  uint64_t historyBets_ = 0;
  bool feature_ = false;
  int spinHandle_ = -1;
};
