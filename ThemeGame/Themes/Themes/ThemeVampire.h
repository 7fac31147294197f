#pragma once
// ThemeVampire ("theme_vampire"): symbols of winning lines fill a castle of 8
// stages. Every completed level grows the castle and pays the new level's
// coin reward in a popup; the 7th also starts "Double", 10 spins beside a
// multiplier strip. Free games play on 2 to 4 extra reel sets with wild
// reels, both drawn by a two-wheel popup.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameThemeRegister.h"

namespace ui {
class Window;
}
class ExtraReelSetSpins;
class MultiplierSpins;
class Wheel;

class ThemeVampire : public SlotGameTheme<ThemeVampire> {
 public:
  THEME_ID(ThemeVampire, "theme_vampire")

  static constexpr int kLevels = 8;
  static constexpr int kFinalLevel = 7;
  static constexpr int kDoubleSpins = 10;
  static constexpr int kFreeAdSpins = 3;
  // (value, weight) pairs out of 100, in the wheels' segment order.
  static constexpr std::array<int32_t, 16> kSetCounts = {1, 0, 3, 10, 4, 5, 2, 35, 1, 0, 3, 10, 4, 5, 2, 35};
  static constexpr std::array<int32_t, 16> kLayouts = {1,  22, 13, 10, 14, 10, 15, 10,
                                                       24, 10, 5,  22, 45, 8,  12, 8};
  static constexpr std::array<int32_t, 4> kDoubleValues = {2, 3, 4, 5};
  static constexpr std::array<int32_t, 4> kDoubleWeights = {35, 35, 15, 15};

  // The wild reels (0-based) of a layout drawn by the "Big" wheel. Its keys
  // only name the wheel's segments: most do not spell their reels.
  static std::vector<int> WildReels(int layout);

  ThemeVampire();
  ~ThemeVampire() override;

  void OnGameLoad() override;
  void OnGameExit() override;
  void InitSlotCollect(View gameView, SlotCollectConfig& config, SlotCollect& collect) override;
  void InitSlotGame(View gameView, View effectRoot) override;
  void BindFreeGame(View gameView) override;
  void AddStateDigest(std::string& out, uint64_t bet) const override;

  // The castle shown on a tap of the meter icon; false (nothing shown) in
  // auto-spin, while spinning, while symbols fly or while it shows.
  bool TapCastle();

  // The running free game's draw: reel sets and layout (0 until drawn).
  int setCount() const { return setCount_; }
  int layout() const { return layout_; }
  const std::shared_ptr<ExtraReelSetSpins>& reelSets() const { return sets_; }
  const std::shared_ptr<MultiplierSpins>& doubleStrip() const { return double_; }

 private:
  void BindView(View gameView);
  bool Alive() const { return alive_ != nullptr; }
  std::shared_ptr<SlotCollect> Meter() const;

  // A theme popup shown; null without a screen or without the item (logged).
  ui::Ptr<ui::Window> OpenPopup(const std::string& comp);
  // fn runs once, on a tap of the popup's button, or at once without the popup or the button.
  void OnButton(const ui::Ptr<ui::Window>& win, const std::string& button, std::function<void()> fn);
  // After seconds on the screen; on the next frame without one.
  void Later(float seconds, std::function<void()> fn);
  // Without a screen nobody taps the engine's popup: it is tapped on the next frame.
  void TapWhenHeadless(const std::string& comp);

  void Arrival();
  void DisableTouchShowMapWin(std::function<void()> after);
  void ShowMapWin(std::function<void()> after);
  void PayLevel(std::function<void()> after);
  void FinalLevel(std::function<void()> after);

  void StartDouble();
  void DoubleResult();

  void OnFreeGameWon(int count, uint64_t win);
  void SpinWheels();
  void StartFreeGames();
  void EndFreeGames();

  // Reset to a new token at load: a delayed step of a game left finds it gone.
  std::shared_ptr<bool> alive_;
  bool headless_ = true;
  View gameView_;
  View mainWheel_;
  View wheelBg_;
  View bg_;
  ui::Ptr<ui::Object> loadingLight_;
  ui::Ptr<ui::Object> icon_;
  bool castleBusy_ = false;

  int freeCount_ = 0;
  int setCount_ = 0;
  int layout_ = 0;
  // What the running free game plays on, for the won-again popup.
  int runningWild_ = 0;
  int runningSets_ = 0;
  std::unique_ptr<Wheel> small_;
  std::unique_ptr<Wheel> big_;
  std::shared_ptr<ExtraReelSetSpins> sets_;
  std::shared_ptr<MultiplierSpins> double_;
};
