#pragma once
// ThemeSamba ("theme_sambamania"): a four-level unlock meter. Each level
// waits for its own symbol in the middle cell of the first reel; the fourth
// full meter starts the wild-reel wheel (ThemeSambaWheel.cpp) and the levels
// begin again. The current level is stored; every other bet's lives only
// while the game runs. Free games expand every wild to its whole reel.
//
// Index: rules · hooks · meter · wheel feature · state

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameThemeRegister.h"
#include "platform/ui/Object.h"

namespace ui {
class Window;
}
class ExtraReelSetSpins;
class SlotCollect;
class SlotCollectConfig;
class Wheel;

class ThemeSamba : public SlotGameTheme<ThemeSamba> {
 public:
  THEME_ID(ThemeSamba, "theme_sambamania")

  // ---- rules ----

  static constexpr const char* kLevelKey = "sambaMania-collect-level";
  static constexpr const char* kHowToKey = "Theme_SambaMania_how_to";
  static constexpr int kLevels = 4;
  // The cell that collects: the middle of the first reel.
  static constexpr int kCollectCell = 5;
  static constexpr uint16_t kNoSymbol = 100;
  // The unlock symbol of level 0..3.
  static constexpr std::array<uint16_t, kLevels> kUnlockSymbols = {5, 6, 2, 4};
  static constexpr int kFeatureSpins = 7;
  static constexpr int kFreeAdSpins = 5;
  // The wheels' (value, weight) pairs out of 100, in segment order.
  static constexpr std::array<int32_t, 16> kReelSets = {1, 0, 4, 5, 3, 10, 2, 35, 1, 0, 4, 5, 3, 10, 2, 35};
  static constexpr std::array<int32_t, 16> kWildCodes = {1,  10, 5,  10, 45, 10, 24, 8,
                                                         15, 22, 14, 22, 13, 8,  12, 10};

  // The stored level; a value outside 0..3 reads as 0 (logged unless quiet).
  static int ReadLevel(bool quiet = false);
  // The board the meters see: only the collect cell, and only with the unlock symbol of `level`.
  static void FilterBoard(std::vector<uint16_t>& grid, int level);
  // "wildreels" of the start popup: a code of 10 or less names one reel.
  static int WildReelsShown(int code) { return code <= 10 ? 1 : 2; }
  // The unlock panel's "unlock_progress" index for a meter's count of its
  // target: four steps, the last a full meter, the first three in proportion.
  static int ProgressIndex(int32_t count, int32_t target);

  // ---- hooks ----

  ThemeSamba();
  ~ThemeSamba() override;
  void OnGameLoad() override;
  void OnGameExit() override;
  View GetTargetAgency(View gameView) override;
  void InitSlotCollect(View gameView, SlotCollectConfig& config, SlotCollect& collect) override;
  void OnLoadDone() override;
  bool triggerWinOnCollected() const override { return false; }
  bool ForceFeature(std::string_view kind, std::string_view type) override;
  void AddStateDigest(std::string& out, uint64_t bet) const override;

  // ---- meter ----

  // Draws the unlock panel from the level and the meters' counts.
  void RefreshCollectUI();
  // The bet change (rule of the first call for a new bet).
  void OnBetChanged();

  int32_t collectLevel = 0;

  // ---- wheel feature (ThemeSambaWheel.cpp) ----

  int reelCount() const { return reelCount_; }
  int wildCount() const { return wildCount_; }
  const std::shared_ptr<ExtraReelSetSpins>& reelSets() const { return freeReels_; }
  // The level every bet the game knows is at (the current one included).
  std::map<uint64_t, int32_t> BetLevels() const;

 private:
  void Arrival(SlotCollect& meter);
  void MeterFull(SlotCollect& meter, std::function<void()> next);
  float Fly(SlotCollectConfig& config, int row, int column, std::function<void()> arrived, ui::Vec2 target,
            float maxDistance);
  void ShowHint();
  void ToggleHint();
  ui::Ptr<ui::Component> Panel(int type) const;
  SlotCollect* MeterOf(int type) const;

  void PrepareWheelFeature();
  void Intro();
  void Wheels();
  void SpinWheels();
  void WheelPartDone();
  void FreeSpinStart();
  void ReelSetsStart();
  void ReelSetsEnd();
  void ResetLock();

  // Wraps a callback of a later frame: it runs only while this theme is loaded.
  std::function<void()> Guard(std::function<void()> a) const;
  void Later(float seconds, std::function<void()> fn) const;

  View gameView_;
  View _unlockComp;
  std::map<int32_t, std::weak_ptr<SlotCollect>> _collectByLevel;
  std::map<uint64_t, int32_t> _betCollectLevelSnapshots;
  uint64_t _currentBet = 0;
  bool hintHandled_ = false;
  std::shared_ptr<int> life_;

  // The wheel feature, from the fourth full meter to its end.
  int reelCount_ = 0;
  int wildCount_ = 0;
  std::unique_ptr<Wheel> reelWheel_;
  std::unique_ptr<Wheel> wildWheel_;
  ui::Ptr<ui::Window> banner_;
  ui::Ptr<ui::Window> wheelWin_;
  bool wheelSpun_ = false;
  // The two wheel stops and the light's animation still awaited before the start.
  int wheelParts_ = 0;
  std::shared_ptr<ExtraReelSetSpins> freeReels_;
};
