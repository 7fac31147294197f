#pragma once
// ThemeVero777 ("theme_vero777"): quick-fire symbol 12 on every base spin,
// five or more paid through its jackpot popup; the engine's own free games,
// each collected one lighting a star of the current bet. The tenth star
// offers a feature free game of 7 spins (12 after a rewarded video) in
// which every spin wins and symbols 1, 2, 6, 7 and 8 are not drawn; its end
// puts that bet's stars back to 0.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameThemeRegister.h"
#include "ThemeGame/Themes/Themes/QuickFirePays.h"

namespace ui {
class Window;
}

class ThemeVero777 : public SlotGameTheme<ThemeVero777> {
 public:
  THEME_ID(ThemeVero777, "theme_vero777")

  static constexpr int FeatureStarCount = 10;
  static constexpr int FeatureFreeSpinCount = 7;
  static constexpr int FeatureAdExtraSpinCount = 5;
  static constexpr int FeatureStartPageNoAd = 1;
  static constexpr int FeatureStartPageAd = 2;
  static constexpr int FeatureCompletePage = 0;
  static constexpr int kQuickSymbol = 12;
  static constexpr int kExcluded[] = {1, 2, 6, 7, 8};
  static constexpr const char* kFeature = "vero777 stars";

  ThemeVero777();
  ~ThemeVero777() override;

  bool hasQuickFire() const override { return true; }
  void OnGameLoad() override;
  void OnGameExit() override;
  void InitSlotGame(View gameView, View effectRoot) override;
  void OnLoadDone() override;
  void OnBeforeSpin() override;
  task::Task<bool> PreReelDoneHandler() override;
  void OnReelDownStart() override;
  void OnEnterFreeGame() override;
  void OnLeaveFreeGame() override;
  void OnEndFreeGame() override;
  void OnEndFreeGame2() override;
  void SuperFreeGameEnd() override;
  void OnSaveGame() override;
  void PlayShowFreeSoundStart() override;
  void PlayShowFreeSoundEnd() override;
  bool ForceFeature(std::string_view kind, std::string_view type) override;
  void AddStateDigest(std::string& out, uint64_t bet) const override;

  void OnBetChanged(uint64_t newBet);
  static std::string GetCollectKey(uint64_t bet);
  void LoadCollectProgress(uint64_t bet);
  void SaveCollectProgress();
  void RefreshCollectStars();
  void SetFeatureStar(int index, int selectedIndex, bool isStart);
  void ResetFeatureStars();
  static void ExcludeFeature();
  static void RmSymFeature();
  void ShowVero777FeatureStart();
  void StartVero777FeatureFreeGame(int spinCount);
  void ShowVero777FeatureComplete();

  int stars() const { return nowCollect; }
  uint64_t starBet() const { return _currentCollectBet; }
  bool featureRunning() const { return _isVero777FeatureFreeGame; }
  bool featureWaiting() const { return _waitingVero777FeatureStart; }
  int featureSpins() const { return spinCountSuper; }

 private:
  Action Guard(Action a) const;
  void Later(float seconds, Action fn);
  void AwardStar();
  void MeterFull();
  void Offer();
  void FinishFeature();
  QuickFirePays::Popup JackpotLook() const;
  void SetUiTouchable(bool yes);
  void BindQuickFire();

  std::shared_ptr<int> life_;
  View gameview;
  View collect_item;
  View jackpot;
  int32_t nowCollect = 0;
  uint64_t _currentCollectBet = 0;
  bool _isVero777FeatureFreeGame = false;
  bool _waitingVero777FeatureStart = false;
  int32_t spinCountSuper = 0;
  bool headlessPending_ = false;
  // The spin that lit the tenth star is held until the feature starts.
  bool holdingSpin_ = false;
  bool spinHeld_ = false;
  bool animationsDone_ = false;
  std::weak_ptr<ui::Window> offer_;
};
