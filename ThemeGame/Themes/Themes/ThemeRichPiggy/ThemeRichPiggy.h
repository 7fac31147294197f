#pragma once
// ThemeRichPiggy ("theme_richpiggy"): the engine's own base and free games,
// with a counter of finished free games kept per bet (five pig marks). The
// fifth at one bet opens the heart reels: four 3x5 reels spun together for
// 15 feature spins; hearts landed on unlocked reels unlock the next ones at
// 10, 20 and 30 and bring whole wild columns.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameThemeRegister.h"

namespace ui {
class Window;
class Transition;
class TextField;
}  // namespace ui
class Reel;
class SpinPipeline;

class ThemeRichPiggy : public SlotGameTheme<ThemeRichPiggy> {
 public:
  THEME_ID(ThemeRichPiggy, "theme_richpiggy")

  static constexpr const char* Collect_CountData = "Collect_CountData";
  static constexpr const char* CollectName = "Pig_ui1";
  static constexpr const char* unlockNumTxt = "p_collect";
  static constexpr int HeartSymbol = 4;
  static constexpr int kFeatureSpins = 15;
  static constexpr int kMaxCount = 4;

  ThemeRichPiggy();
  ~ThemeRichPiggy() override;

  void OnGameLoad() override;
  void OnGameExit() override;
  void OnAddEvent() override;
  void InitSlotGame(View gameView, View effectRoot) override;
  // The heart reels are the view's own reel set.
  bool FeaturesNeedScreen() const override { return true; }
  void OnLoadDone() override;
  void OnEnterFreeGame() override;
  void OnLeaveFreeGame() override;
  void AddStateDigest(std::string& out, uint64_t bet) const override;

  void ReadData();
  void OnBetChanged(uint64_t newBet);
  // The "OnEndFreeGame" command's handler; not the base hook of that name,
  // which the engine calls for the same end.
  void OnFreeGameCounted();
  static std::string GetCollectKey(uint64_t bet);

  // Hearts arrived in the running feature.
  void AddCollectHeartCount(int n);
  void StartFeaturePrepare();
  void Spin();

  int count() const { return E_OnEndFreeGame; }
  uint64_t currentBet() const { return _currentBet; }
  int hearts() const { return featureCollectHeartCount; }
  int unlocked() const { return NowUnlockReelCount; }
  bool featureRunning() const { return featureRunning_; }
  const std::vector<std::unique_ptr<Reel>>& reels() const { return freeReels; }
  uint64_t resultTotal() const { return resultTotal_; }

  const std::vector<int> reelUnlockData = {0, 10, 20, 30};
  const std::map<int, std::vector<uint16_t>> wildReel = {{0, {}}, {1, {4}}, {2, {4}}, {3, {3, 4}}};
  const std::vector<std::string> unlockNames = {"unlock_2", "unlock_3", "unlock_4"};

 private:
  // ThemeRichPiggyUI
  void BindUI(View gameView);
  void RefreshProgressUI();
  void AddFreeGameProgress();
  void ResetReel();
  void ShowResult(uint64_t total);
  void OnFeatureCollectBtnClick();
  // ThemeRichPiggy2
  void ClearAllGameProgress();
  void StartFeature();
  void ClearFeatureData();
  void JudgeIsAddReel();
  void AddReel(int k);
  void GetHeart(std::function<void()> next);
  void WinStep();
  void FeatureFinish();
  void Later(float seconds, std::function<void()> fn);
  // Removes the feature's context when it is the current one.
  void DropContext();
  void Store(uint64_t bet, int count);
  int Load(uint64_t bet) const;

  std::shared_ptr<bool> alive_;
  bool headless_ = true;
  uint64_t _currentBet = 0;
  int E_OnEndFreeGame = 0;
  int featureCollectHeartCount = 0;
  int NowUnlockReelCount = 1;
  std::vector<std::unique_ptr<Reel>> freeReels;
  int landed_ = 0;
  bool featureRunning_ = false;
  bool finished_ = false;
  int featureStarts_ = 0;
  std::shared_ptr<SpinPipeline> context_;
  // What the feature spins credited so far.
  uint64_t credited_ = 0;
  uint64_t resultTotal_ = 0;

  View gameView;
  View effect_spades;
  ui::Ptr<ui::Transition> featureTransition;
  ui::Ptr<ui::TextField> progress_text_bonus;
  ui::Ptr<ui::Window> popup_featuregame;
  ui::Ptr<ui::TextField> free_win_gold;
  ui::Ptr<ui::Object> collectBtn;
  View collectTargetPos;
  int handler_ = -1;
};
