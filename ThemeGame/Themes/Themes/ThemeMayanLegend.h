#pragma once
// ThemeMayanLegend ("theme_mayanlegend"): three meters with a lamp each. A full
// "diamond" or "coin" meter pays its reward in a prize popup; a full "wheel"
// meter spins a ten-sector coin wheel twice. The filling spin goes on once
// the prize is collected.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameThemeRegister.h"
#include "platform/num/BigInt.h"

namespace ui {
class Window;
}
class MeterLamp;
class Wheel;

class ThemeMayanLegend : public SlotGameTheme<ThemeMayanLegend> {
 public:
  THEME_ID(ThemeMayanLegend, "theme_mayanlegend")

  static constexpr int kSectors = 10;
  static constexpr int kWheelSpins = 2;
  static constexpr int kLowest = 30;
  static constexpr int kHighest = 60;

  ThemeMayanLegend();
  ~ThemeMayanLegend() override;

  void OnGameLoad() override;
  void OnGameExit() override;
  void InitSlotCollect(View gameView, SlotCollectConfig& config, SlotCollect& collect) override;

  // (sector number, weight) pairs for the wheel widget: ten sectors of 1000 in 10000.
  static std::vector<int32_t> WheelWeights();
  // A diamond reward as the shop takes it: above 32 bits it is clamped.
  static int32_t DiamondCount(uint64_t reward);

  // The running wheel's multiples (empty when none runs) and what it has collected.
  const std::vector<int>& multiples() const { return multiples_; }
  const num::BigInt& collected() const { return collected_; }

 private:
  using Next = std::function<void()>;
  void Open(const SlotCollect& meter, Next next);
  void Prize(const std::string& type, uint64_t reward, Next next);
  void WheelOpen(Next next);
  void WheelSpin();
  void WheelStopped(int sector);
  void WheelEnd();
  void WheelCollect(Next next);
  ui::Ptr<ui::Window> NewPopup(const std::string& comp);

  std::shared_ptr<bool> alive_;
  View gameView_;
  std::vector<std::shared_ptr<MeterLamp>> lamps_;

  std::vector<int> multiples_;
  num::BigInt collected_;
  uint64_t wheelBet_ = 0;
  bool wheelTurning_ = false;
  ui::Ptr<ui::Window> wheelWin_;
  std::unique_ptr<Wheel> wheel_;
  std::shared_ptr<class SpinPipeline> wheelContext_;
  Next wheelNext_;
};
