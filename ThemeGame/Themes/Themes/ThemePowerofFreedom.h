#pragma once
// ThemePowerofFreedom: a progress-bar meter (60 to 500 by 20, starting over
// after its top level) whose every full level plays the transition video and
// then the planned coin respin on the feature board (coin symbol 5); every
// stuck coin then flies a particle to the win field before the result popup
// shows and pays the planned reward.

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameThemeRegister.h"
#include "ThemeGame/Themes/Themes/ThemeMinerTreasure/StartRespinController.h"

namespace ui {
class Button;
class ProgressBar;
class SkeletonLoader;
class TextField;
class Window;
}  // namespace ui

class ThemePowerofFreedom : public SlotGameTheme<ThemePowerofFreedom> {
 public:
  THEME_ID(ThemePowerofFreedom, "theme_poweroffreedom")

  using RespinIcon = StartRespinController::Icon;
  using RespinFrame = StartRespinController::Frame;
  // A stuck coin's start point for the flight: the centre of its loader "state", and the loader.
  using Symbol5Data = std::pair<ui::Vec2, std::weak_ptr<ui::SkeletonLoader>>;

  static constexpr uint16_t kCoinSymbol = 5;
  static constexpr uint16_t kFeatureExcluded = 12;
  static constexpr int32_t kTopTarget = 500;
  static constexpr const char* kFeature = "feature respin";
  static const std::string PATRICLE;

  // The power of freedom's column of the difference table.
  static const StartRespinController::Rules& Rules();

  ThemePowerofFreedom();
  ~ThemePowerofFreedom() override;

  void OnGameLoad() override;
  void OnGameExit() override;
  void InitSlotGame(View gameView, View effectRoot) override;
  void InitSlotCollect(View gameView, SlotCollectConfig& config, SlotCollect& collect) override;
  task::Task<bool> PreReelDoneHandler() override;
  void BindFreeGame(View gameView) override;

  // The planner on the theme's own records: new ones for every plan.
  bool ApplyRespin(const SlotCollect& collect, const StartRespinController::Listener& listener);
  void InitializeRespinData();

  // Records where a stuck coin's particle starts (nothing without a node).
  void CollectSymbol5Position(SymbolNode* node);
  void ClearSymbol5Positions();
  // The meter back at level 0 (target 60), its bar and text following.
  void ResetCollectSystem(SlotCollect& collect);

  // The transition video in the window's "video_player"; onComplete once it
  // has played (or 1 s on, without a playable clip).
  void PlayMP4Video(const ui::Ptr<ui::Window>& window, Action onComplete);
  // Every recorded coin flies to "Win_Coin", 0.2 s apart; done after the last wait.
  void PlayCoinMoveAnimation(Action done);

  bool _respinFeatureStarted = false;
  Action _respinListener;
  // _respinIcons, _respinFrames and _respinReward.
  StartRespinController::Plan _respin;
  ui::Ptr<ui::ProgressBar> _respinProgress;
  ui::Ptr<ui::SkeletonLoader> _respinProgressBar;
  ui::Ptr<ui::TextField> _progress_Text;
  ui::Ptr<ui::TextField> _respinCoin_Text;
  std::vector<Symbol5Data> _symbol5DataList;
  std::map<uint16_t, Symbol5Data> _symbol5DataDict;
  std::map<uint16_t, std::shared_ptr<SymbolNode>> _symbolNodes;
  // The meter stood at its top target when a symbol was last collected.
  bool istop_Collect = false;

 private:
  struct Screen;

  void OnMeterFull(std::shared_ptr<SlotCollect> meter, Action listener);
  void StartSteps(std::shared_ptr<SlotCollect> meter, Action listener);
  void OnRespinComplete(uint64_t coins, std::shared_ptr<SlotCollect> meter, Action listener);
  void ShowRespinResult(uint64_t coins, std::shared_ptr<SlotCollect> meter, Action listener);
  // Pays the reward into the books and the player, once.
  void BookReward(uint64_t coins);
  // The result's collect: the meter's reset at the top, the screen back, the win shown, the spin on.
  void Collected(uint64_t coins, std::shared_ptr<SlotCollect> meter, Action listener);
  void UpdateSpinCount(int hitCount);
  std::function<void()> Guard(std::function<void(ThemePowerofFreedom&)> fn);

  std::shared_ptr<Screen> screen_;
  std::shared_ptr<int> alive_;
};
