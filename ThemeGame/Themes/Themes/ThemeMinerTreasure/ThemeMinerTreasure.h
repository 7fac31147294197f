#pragma once
// ThemeMinerTreasure: a collect meter whose every full level starts the
// planned coin respin on the feature board (coin symbol 8), then shows and
// pays the planned reward in the feature popup.

#include <memory>

#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameThemeRegister.h"
#include "ThemeGame/Themes/Themes/ThemeMinerTreasure/StartRespinController.h"

namespace ui {
class Window;
class SkeletonLoader;
class TextField;
}  // namespace ui

class ThemeMinerTreasure : public SlotGameTheme<ThemeMinerTreasure> {
 public:
  THEME_ID(ThemeMinerTreasure, "theme_minertreasure")

  static constexpr uint16_t kCoinSymbol = 8;
  // The figures it publishes in a simulation.
  static constexpr const char* kFeature = "feature respin";

  ThemeMinerTreasure();
  ~ThemeMinerTreasure() override;

  void OnGameLoad() override;
  void OnGameExit() override;
  void InitSlotGame(View gameView, View effectRoot) override;
  void InitSlotCollect(View gameView, SlotCollectConfig& config, SlotCollect& collect) override;
  task::Task<bool> PreReelDoneHandler() override;
  void BindFreeGame(View gameView) override;

  bool _respinFeatureStarted = false;
  Action _respinListener;

 private:
  struct Screen;

  void OnMeterFull(std::shared_ptr<SlotCollect> meter, Action listener);
  void StartSteps(std::shared_ptr<SlotCollect> meter, Action listener);
  void OnComplete(uint64_t coins, Action listener);
  void Finish(uint64_t coins, Action listener);
  // fn, run only while this theme is still the loaded one.
  std::function<void()> Guard(std::function<void(ThemeMinerTreasure&)> fn);

  std::shared_ptr<Screen> screen_;
  std::shared_ptr<int> alive_;
};
