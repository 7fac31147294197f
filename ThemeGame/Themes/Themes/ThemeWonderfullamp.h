#pragma once
// ThemeWonderfullamp ("theme_wonderfullamp"): a lamp meter of five steps a
// level, one step a spin that brings its symbol. A full meter opens a pick of
// three gifts; whichever is picked, one of three rewards is drawn alike: 5
// free games, a coin prize, or a prize wheel of 5 spins paying coins or
// double tickets.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameThemeRegister.h"
#include "platform/ui/Object.h"

namespace ui {
class Button;
class Window;
}  // namespace ui
class SlotCollect;
class SlotCollectConfig;
class Wheel;

class ThemeWonderfullamp : public SlotGameTheme<ThemeWonderfullamp> {
 public:
  THEME_ID(ThemeWonderfullamp, "theme_wonderfullamp")

  // The package of the theme's popups (the theme id once lower-cased).
  static constexpr const char* kPackage = "Theme_WonderfulLamp";
  static constexpr int kTarget = 5;
  static constexpr int kFreeGames = 5;
  static constexpr int kWheelSpins = 5;
  // (label, weight) pairs out of 100, sector k is pair k.
  static constexpr std::array<int32_t, 20> kWheel = {1, 3, 2, 20, 3, 15, 4, 15, 5,  15,
                                                     6, 2, 7, 15, 8, 5,  9, 5,  10, 5};
  static constexpr std::array<int32_t, 10> kMul = {1, 20, 15, 15, 15, 2, 15, 5, 5, 5};
  enum class Reward { FreeGames = 0, Wheel = 1, CoinPrize = 2 };

  // The sector's label 1 or 6 pays double tickets (1 or 2), any other coins.
  static bool TicketSector(int label) { return label == 1 || label == 6; }
  static int32_t Tickets(int label) { return kMul[static_cast<size_t>(label - 1)]; }
  static uint64_t SectorCoins(int label, uint64_t bet) {
    return bet * static_cast<uint64_t>(kMul[static_cast<size_t>(label - 1)]);
  }

  ThemeWonderfullamp();
  ~ThemeWonderfullamp() override;
  void OnGameLoad() override;
  void OnGameExit() override;
  void InitSlotCollect(View gameView, SlotCollectConfig& config, SlotCollect& collect) override;
  void BindFreeGame(View gameView) override;

  // The reward drawn for a full meter: the free games are awarded, the others pushed for the spin's end.
  void DrawReward();
  // What the running wheel has paid in coins.
  uint64_t wheelTotal() const;

 private:
  void ShowCount();
  void Step();
  void GiftPick(std::function<void()> next);
  void Pick(std::function<void()> next);
  void Picked(std::function<void()> next);
  void CoinPrize();
  void BuildWheel();
  void WheelStart();
  void WheelSpin();
  void WheelStop(int sector);
  void WheelSpinDone();
  void TapWhenHeadless(const std::string& comp);
  std::function<void()> Guard(std::function<void()> a) const;
  void Later(float seconds, std::function<void()> fn) const;

  View gameView_;
  View meterComp_;
  ui::Ptr<ui::Object> lamp_;
  std::weak_ptr<SlotCollect> meter_;
  std::shared_ptr<int> life_;

  ui::Ptr<ui::Window> pick_;
  std::vector<ui::Ptr<ui::Button>> gifts_;
  int choose = 0;
  bool picked_ = false;

  ui::Ptr<ui::Window> wheelWin_;
  std::unique_ptr<Wheel> wheel_;
  ui::Ptr<ui::Button> spin_;
  bool wheelBusy_ = false;
};
