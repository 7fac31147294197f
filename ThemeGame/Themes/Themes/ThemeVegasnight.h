#pragma once
// ThemeVegasnight ("theme_vegasnight"): a coin meter beside a dancer. Each
// fill pays the meter's reward, flown from its text, while the dancer on
// stage dances her big win and hands over to the other; the meter then
// moves on a second level, so fills pay 1, 3, 5, ... times its base.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameThemeRegister.h"
#include "platform/ui/Object.h"

namespace ui {
class SkeletonLoader;
}
class SlotCollect;
class SlotCollectConfig;

class ThemeVegasnight : public SlotGameTheme<ThemeVegasnight> {
 public:
  THEME_ID(ThemeVegasnight, "theme_vegasnight")

  static constexpr const char* kDancerKey = "VegasNight_girl";
  static constexpr float kFlightTime = 0.3f;

  ThemeVegasnight();
  void InitSlotCollect(View gameView, SlotCollectConfig& config, SlotCollect& collect) override;
  void BindFreeGame(View gameView) override;
  void OnGameExit() override;
  void AddStateDigest(std::string& out, uint64_t bet) const override;

  // The dancer on stage (0 or 1; a stored other value is kept until the next change).
  int id = 0;

 private:
  struct Alive {};
  void Full(SlotCollectConfig& config, std::function<void()> continuation);
  void AfterFlight(const std::shared_ptr<SlotCollectConfig>& config, std::function<void()> continuation);
  std::shared_ptr<SlotCollectConfig> Config(const SlotCollect& collect) const;

  std::shared_ptr<Alive> alive_;
  ui::Ptr<ui::SkeletonLoader> girl_;
  ui::Ptr<ui::SkeletonLoader> loadingLight_;
};
