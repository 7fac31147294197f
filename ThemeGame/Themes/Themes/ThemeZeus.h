#pragma once
// ThemeZeus ("theme_zeus"): crowns on the grid fill a meter of 15 levels
// shown as a map of 15 steps. Each completed level advances the map one step
// and plays the step's feature at the spin's end: a game of 1 to 5 spins on
// the classic 3x3 slot on an ordinary step, 5 multiplier spins on a key point.
// After the 15th step the map starts again.
//
// Index: rules · hooks · map · features · state

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameThemeRegister.h"
#include "platform/ui/Object.h"

namespace ui {
class Component;
class SkeletonLoader;
class Window;
}  // namespace ui
class MultiplierSpins;
class SlotCollect;
class SlotCollectConfig;
class TigerReelController;

class ThemeZeus : public SlotGameTheme<ThemeZeus> {
 public:
  THEME_ID(ThemeZeus, "theme_zeus")

  // ---- rules ----

  static constexpr int kSteps = 15;
  static constexpr int kMultiplierSpins = 5;
  static constexpr int kMultiplierAdSpins = 3;
  static constexpr const char* kProduceCountKey = "tiger_produceCount_23";

  // The step numbers shown as key points, then one entry per step (1 a key
  // point), the classic spins of each ordinary step and the multiples of each
  // key point, in map order.
  static const std::vector<int>& stagePoints();
  static const std::vector<int>& routePoints();
  static const std::vector<int>& routeTiger();
  static const std::vector<std::vector<int32_t>>& routeMul();
  static const std::vector<float>& winBets();

  // What a completed step (1..15) plays.
  struct StepFeature {
    bool keyPoint = false;
    // Index into routeTiger (ordinary) or routeMul (key point).
    int id = 0;
    // Classic spins; the multiplier spins' count on a key point.
    int spins = 0;
  };
  static StepFeature FeatureOf(int step);
  // The key point's multiplier weights out of 100, index for index with its multiples.
  static std::vector<int32_t> MultiplierWeights(size_t multiples);
  // The step completed when the meter's level `level` fills (1..15); a level
  // outside the map is taken modulo its steps.
  static int StepCompleted(int level);
  // A classic spin's pay: the bet times the multiple, rounded down.
  static uint64_t ClassicWin(uint64_t bet, float multiple);

  // ---- hooks ----

  ThemeZeus();
  ~ThemeZeus() override;
  void OnGameLoad() override;
  void OnGameExit() override;
  void InitSlotCollect(View gameView, SlotCollectConfig& config, SlotCollect& collect) override;
  void AddStateDigest(std::string& out, uint64_t bet) const override;

  // ---- map ----

  // The map; `next` is the collect step's continuation of a completed level,
  // none for a tap on the crown.
  void showMap(Action next);

  // Steps completed in the current cycle of the map, 0..14, of the current bet.
  int nowlevel = 0;
  int effectCount = 0;

 private:
  void OnArrival();
  void OnBetChanged();
  void StepDone(const ui::Ptr<ui::Window>& window, const View& map, int step, Action next);
  void triggerFeature(Action next);
  void classicalTiger(int id);
  void ClassicSpin();
  void ClassicWon();
  void ClassicEnd();
  void freeMultiple(int id);
  std::shared_ptr<SlotCollect> Meter() const;
  Action Guard(Action a) const;

  View gameView_;
  std::weak_ptr<SlotCollect> meter_;
  ui::Ptr<ui::SkeletonLoader> mapBtnEffect_;
  std::shared_ptr<int> life_;
  std::unique_ptr<TigerReelController> tiger_;
  std::shared_ptr<MultiplierSpins> multiplier_;
};
