#pragma once
// ThemeShiningDiamond: a 5 x 3 line slot with one coin meter. The engine's
// planned respin lands seven diamonds (symbol 2); they stick on a 5 x 4
// feature grid with three respins, given back by every roll that lands a
// diamond; then three picks among the stuck diamonds pay coins, and the
// diamond count pays a rung of the prize ladder.
//
// Index: hooks · respin · picks and payout · state
//
// The rules run on the model (cells, counts, icons); the feature board only
// shows them, so a game without a screen plays the same feature.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameThemeRegister.h"
#include "ThemeGame/Themes/Themes/SlotPigController.h"

namespace ui {
class SkeletonLoader;
class TextField;
class Window;
}  // namespace ui
class SlotEffect;
class SlotReel;
class SymbolNode;

class ThemeShiningDiamond : public SlotGameTheme<ThemeShiningDiamond> {
 public:
  THEME_ID(ThemeShiningDiamond, "theme_shiningdiamond")

  static constexpr uint16_t kDiamond = 2;
  static constexpr int kTrigger = 7;
  static constexpr int kFeatureRows = 4;
  static constexpr int kMainRows = 3;
  static constexpr int kColumns = 5;
  static constexpr int kRespins = 3;
  // The generator's respin count may be reset while this many or fewer are stuck.
  static constexpr size_t kResetBound = 9;
  static constexpr float kResetAbove = 0.7f;
  static constexpr uint16_t kPlaceholder = 50;
  static constexpr int kPicks = 3;
  static constexpr const char* kFeature = "diamond respin";
  static constexpr const char* kMeter = "meter";
  static constexpr const char* kPopup = "popup_featuregame";

  ThemeShiningDiamond();
  ~ThemeShiningDiamond() override;

  // ---- hooks ----

  void OnGameLoad() override;
  void OnGameExit() override;
  void InitSlotCollect(View gameView, SlotCollectConfig& config, SlotCollect& collect) override;
  void InitSlotGame(View gameView, View effectRoot) override;
  void BindFreeGame(View gameView) override;
  void PlayShowFreeSoundStart() override;
  void PlayShowFreeSoundEnd() override;
  void OnBeforeSpin() override;
  task::Task<> CollectAniPlay() override;
  void PlayFeatureGame(Action next) override;
  task::Task<bool> PreReelDoneHandler() override;
  void AddStateDigest(std::string& out, uint64_t bet) const override;

  // ---- respin ----

  void EnterRespin();
  void DoRespin();
  // The prize of D diamonds: 0 below 7, the last rung from 14 on.
  uint64_t LadderPrize(int diamonds, uint64_t bet) const;
  void UpdateLight();
  // The light of n diamonds (-1: none) after the last update's count; a
  // first reach of 7 also plays the board's sound.
  static int LightFor(int n, int& lastLight, bool& boardSound);
  // The landing rule over the rolled grid: each diamond on a feature cell
  // not stuck yet sticks and is closed to the draw. The new ones' count.
  int LandDiamonds();

  // ---- picks and payout ----

  void StartPick();
  // A tap on the stuck diamond of `cell`; false when it is not taken.
  bool PickCell(uint16_t cell);
  std::vector<uint16_t> Pickable() const;
  void OnPickComplete();
  // The payout; runs once a pick game, whoever calls it.
  void OnRespinEnd() override;
  void Collect();

  // ---- state (declared names) ----

  bool _respinFeatureStarted = false;
  int _respinTime = kRespins;
  int _hitCount = 0;
  std::vector<uint16_t> _stickyIdx;
  int moveupCount = 0;
  View featureGameView;
  int _pickTime = kPicks;
  int _pickCount = 0;
  std::vector<SlotPigIcon*> _pickedPigs;
  std::set<uint16_t> _pickedCells;
  std::map<uint16_t, View> _allStickNodes;
  std::vector<std::shared_ptr<SlotReel>> _mainReels;
  std::vector<int> jackPotsBet{4, 12, 24, 40, 60, 150, 300, 500};
  std::vector<ui::Ptr<ui::TextField>> jackpotCoin;
  std::vector<ui::Ptr<ui::SkeletonLoader>> jackpotLight;
  std::vector<uint16_t> _diamondSequence;
  bool _diamondSequenceRunning = false;
  int lastLight = 0;
  bool _isPickAnimPlaying = false;
  View _gameView;
  // T: the diamonds that can be picked in this pick game.
  int pickLimit = 0;

 private:
  std::function<void()> Guard(std::function<void(ThemeShiningDiamond&)> fn);
  void Later(float seconds, std::function<void(ThemeShiningDiamond&)> fn);
  void OnMeterFull(SlotCollectConfig* config, Action next);
  void UpdateRespinTimeUI();
  void UpdatePickTimeUI();
  void UpdateFeatureJackpot();
  void SetCoin(const View& node, const SlotPigIcon& icon, bool grey) const;
  void StartDiamondSequence(const std::vector<uint16_t>& cells);
  void PlayDiamondSequence(size_t p);
  void SyncNewDiamonds();
  void StopDiamondSequence();
  void SetDiamondFirstFrame(const View& node) const;
  void RollFeature();
  void RevealPick(uint16_t cell, const SlotPigIcon& icon);
  void PickFinished(bool more);
  void OfferPicks();
  void WithdrawPicks();
  void BackToBase();
  View NodeOf(uint16_t cell) const;
  std::shared_ptr<SlotEffect> FeatureEffect() const;

  std::shared_ptr<int> alive_;
  Action featureNext_;
  std::vector<std::string> offered_;
  int debugHandle_ = -1;
  bool payoutPending_ = false;
  bool collected_ = false;
  uint64_t ladderCoin_ = 0;
  uint64_t total_ = 0;
  ui::Ptr<ui::Window> popup_;
};
