#pragma once
// ThemeDragonLegend ("theme_dragonlegend"): a base game with two features of
// its own. More than five bonus symbols start a prize wheel of 8 sectors and
// 3 spins (coins, jackpots, one more spin). Free games draw on two rolling
// strips how many 3x5 reel sets they play on and which whole columns are
// wild on all of them.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameThemeRegister.h"

class ExtraReelSetSpins;
class SlotSimpleReel;
class Wheel;

class ThemeDragonLegend : public SlotGameTheme<ThemeDragonLegend> {
 public:
  THEME_ID(ThemeDragonLegend, "theme_dragonlegend")

  static constexpr int32_t kBonusSymbol = 9;
  static constexpr int kWheelSpins = 3;
  static constexpr int kMoreSpinSector = 6;
  static constexpr int kFreeAdSpins = 5;
  // (sector number, weight) pairs out of 10000, in sector order.
  static constexpr std::array<int32_t, 16> kWheel = {1, 13, 2, 3000, 3, 980, 4, 2000,
                                                     5, 2,  6, 2500, 7, 5,   8, 1500};
  // (reel sets, weight) pairs out of 100: one set is never drawn.
  static constexpr std::array<int32_t, 16> kReelSets = {1, 0, 2, 43, 3, 5, 4, 2, 1, 0, 2, 43, 3, 5, 4, 2};
  // (wild code, weight) pairs out of 100; a code's digits are its wild columns, 1-based.
  static constexpr std::array<int32_t, 16> wildws = {15, 10, 24, 8, 45, 10, 5,  30,
                                                     1,  22, 12, 5, 13, 5,  14, 10};

  // What a wheel sector pays: times the history bet, or a jackpot's name.
  struct Prize {
    int times = 0;
    std::string_view jackpot;
  };
  static Prize SectorPrize(int sector);
  // The sector's amount now; 0 for the extra spin or a missing jackpot (logged).
  static uint64_t PrizeAmount(int sector);
  // The 0-based wild columns of a code.
  static std::vector<int> stickReels(int code);
  // "wildreels" of the free-game window: one column for a one-digit code.
  static int WildReelsShown(int code) { return code <= 10 ? 1 : 2; }

  ThemeDragonLegend();
  ~ThemeDragonLegend() override;

  bool removeSetupPos() const override { return true; }
  void OnGameLoad() override;
  void OnGameExit() override;
  void InitSlotGame(View gameView, View effectRoot) override;
  void AfterProduceWinResult(Grid& grid) override;
  bool ForceFeature(std::string_view kind, std::string_view type) override;

  // The running free game's draw.
  int reelCount() const { return reelCount_; }
  int wildCount() const { return wildCount_; }
  const std::vector<int32_t>& rresult() const { return rresult_; }
  const std::vector<int32_t>& wresult() const { return wresult_; }
  const std::shared_ptr<ExtraReelSetSpins>& freeReels() const { return freeReels_; }
  // The running bonus game's wheel; null outside it.
  Wheel* wheel() const { return wheel_.get(); }

 private:
  void Listen();
  Action Guard(Action a) const;
  View Panel(std::string_view name) const;

  // ---- bonus wheel ----
  void BonusGame();
  void WheelStart();
  void WheelSpin();
  void WheelStopped(int sector);
  void AfterPrize(int sector);
  void WheelEnd();
  void OfferSpin();

  // ---- free games ----
  void FreeGameDraw(int count);
  void StripStart();
  void StripSpin();
  void StripStopped();
  void FreeGameStart();
  void FreeSpinsStart();
  void FreeSpinsEnd();

  std::shared_ptr<int> life_;
  View gameView_;
  bool forceBonus_ = false;

  std::unique_ptr<Wheel> wheel_;
  bool wheelBusy_ = false;

  int freeCount_ = 0;
  int reelCount_ = 0;
  int wildCount_ = 0;
  std::vector<int32_t> rresult_;
  std::vector<int32_t> wresult_;
  std::unique_ptr<SlotSimpleReel> reelStrip_;
  std::unique_ptr<SlotSimpleReel> wildStrip_;
  bool stripSpun_ = false;
  std::shared_ptr<ExtraReelSetSpins> freeReels_;
};
