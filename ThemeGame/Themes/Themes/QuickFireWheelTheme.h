#pragma once
// QuickFireWheelTheme: the design two quick-fire themes share (royal Ganesh,
// Thanksgiving party). Base spins place quick-fire symbols and pay five or
// more through a popup; free games become a wheel of two strips (how many
// 3x5 reel sets, 1 to 4, and which columns are wild on all of them), then
// every free spin plays all sets at once with a quick-fire count shared
// among them. Each theme differs only by its Look.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameThemeRegister.h"
#include "ThemeGame/Themes/Themes/QuickFirePays.h"

class ExtraReelSetSpins;
class SlotSimpleReel;
namespace ui {
class Object;
}

class QuickFireWheelTheme : public SlotGameTheme<> {
 public:
  // The table of what sets the two themes apart.
  struct Look {
    int quickSymbol = 9;
    // As the popup maker is given it; it lowers the name.
    std::string popupPackage;
    float effectScale = 1;
    // The landing pop, times the presenter's particle scale.
    float popFrom = 0.75f;
    float popTo = 1.5f;
    // False: the pop runs once a base spin, not at every entry of the reel-done chain.
    bool popEveryEntry = true;
    // Before the quick-fire popup; empty: none.
    std::string popupSound;
    // The frame highlight, the turkey, the entrance by "gc", the free-spin sounds.
    bool thanksgiving = false;
    // The strip cell that decides the reel sets and the wild layout: cell 2
    // holds the count table's pick, the others a uniform 1..4.
    int decidingCell = 2;
    // The figures' prefix: "<feature> quick fire", "<feature> free games".
    std::string feature;
  };

  // (reel sets, weight) pairs out of 100: one set never comes from it.
  static constexpr std::array<int32_t, 16> kReelSets = {1, 0, 2, 40, 3, 5, 4, 5, 1, 0, 2, 40, 3, 5, 4, 5};
  // (layout key, weight) pairs out of 100; a key's digits are its wild columns counted from 1.
  static constexpr std::array<int32_t, 16> kWildLayouts = {15, 10, 24, 10, 45, 8,  5,  22,
                                                           1,  22, 12, 8,  13, 10, 14, 10};
  static constexpr int kAdSpins = 3;

  explicit QuickFireWheelTheme(Look look);
  ~QuickFireWheelTheme() override;

  bool hasQuickFire() const override { return true; }
  void OnGameLoad() override;
  void OnGameExit() override;
  void InitSlotGame(View gameView, View effectRoot) override;
  void BindFreeGame(View gameView) override;
  void OnLoadDone() override;
  void OnBeforeSpin() override;
  task::Task<bool> PreReelDoneHandler() override;
  void NowWillFreeGameInLastReel(int reelIndex) override;
  void PlayAniBeforeQuickFire() override;
  bool ForceFeature(std::string_view kind, std::string_view type) override;

  // The 0-based wild columns of a layout key.
  static std::vector<int> WildColumns(int key);
  // "wildreels" of the free popup: one column for a one-digit key.
  static int WildReelsShown(int key) { return key <= 10 ? 1 : 2; }
  // The free game's five strip cells: reel-set counts and layout keys.
  static std::vector<int32_t> DrawReelStrip();
  static std::vector<int32_t> DrawWildStrip();

  const Look& look() const { return look_; }
  // The running free game's draw.
  int reelCount() const { return reelCount_; }
  int wildKey() const { return wildKey_; }
  const std::vector<int32_t>& reelStrip() const { return rresult_; }
  const std::vector<int32_t>& wildStrip() const { return wresult_; }
  const std::shared_ptr<ExtraReelSetSpins>& freeReels() const { return freeReels_; }
  // The last free spin's drawn count and the sets' shares of it.
  int freeQuickCount() const { return freeQuick_; }
  const std::vector<uint16_t>& shares() const { return shares_; }
  int realQuickAll() const { return realQuickAll_; }

 private:
  Action Guard(Action a) const;
  View Panel(std::string_view name) const;
  void Listen();
  void BindQuickFire();
  QuickFirePays::Popup PopupLook() const;
  std::string FreeFeature() const { return look_.feature + " free games"; }
  void PayBaseQuickFire(int count, Action next);

  // ---- wheel free game ----
  void Award(int count);
  void Wheel();
  void WheelSpin();
  void WheelStopped();
  void FreePopup();
  void FreeSpinsStart();
  std::vector<uint16_t> ShareQuickFire();
  void QuickFirePop(Action next);
  void QuickFireCheck(Action next);
  void FreeSpinsEnd();

  Look look_;
  std::shared_ptr<int> life_;
  View gameView_;
  bool isSpin_ = false;
  bool headlessPending_ = false;
  int realQuickAll_ = 1;
  // The next quick-fire pay is a free spin's: booked apart from the base game's.
  bool freeSpinPay_ = false;
  std::weak_ptr<ui::Object> frame_;

  int freeCount_ = 0;
  int reelCount_ = 0;
  int wildKey_ = 0;
  std::vector<int32_t> rresult_;
  std::vector<int32_t> wresult_;
  std::unique_ptr<SlotSimpleReel> reelStrip_;
  std::unique_ptr<SlotSimpleReel> wildStrip_;
  bool stripSpun_ = false;
  std::shared_ptr<ExtraReelSetSpins> freeReels_;
  int freeQuick_ = 0;
  std::vector<uint16_t> shares_;
};
