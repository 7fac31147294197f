#pragma once
// ThemeGoldendragon ("theme_goldendragon", 5 x 4): six coins from the outcome
// generator start the golden dragon feature, a coin respin on a 5 x 8 board
// whose upper rows open at 6, 9, 14, 19 and 25 counted coins (a full board of
// 40 also wins the grand); after a spin showing jackpot symbols their balls
// fly into the dragon, and one spin in a hundred of those opens a 12-ball
// pick steered to a jackpot drawn before the first pick. The base game and
// the ball pick are in ThemeGoldendragon.cpp, the feature in
// ThemeGoldendragonFeature.cpp.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameThemeRegister.h"
#include "ThemeGame/Themes/Themes/RowUnlocks.h"
#include "ThemeGame/Themes/Themes/ThemeCoinBoard.h"

namespace ui {
class Button;
class TextField;
class Window;
}  // namespace ui

class ThemeGoldendragon : public ThemeCoinBoard {
 public:
  THEME_ID(ThemeGoldendragon, "theme_goldendragon")

  static constexpr uint16_t JackpotSym = 4;
  static constexpr uint16_t FeatureSym = 5;
  static constexpr float JackpotTriggerRate = 0.01f;
  static constexpr int32_t kColumns = 5;
  static constexpr int32_t kRows = 4;
  static constexpr int32_t kFeatureRows = 8;
  static constexpr int32_t kCoinFrame = 4;
  // Frames of the board cells' clip when no clip is shown: one in 12 is the coin.
  static constexpr int32_t kCellFrames = 12;
  static constexpr int32_t kBalls = 12;
  static constexpr const char* kFeature = "golden dragon";
  static constexpr const char* kJackpot = "ball pick";

  ThemeGoldendragon();
  ~ThemeGoldendragon() override;

  // ---- base game ----

  void PlayShowFreeSoundStart() override;
  void PlayShowFreeSoundEnd() override;
  void OnGameLoad() override;
  void OnGameExit() override;
  void InitSlotGame(View gameView, View effectRoot) override;
  void OnSpinStart() override;
  void AfterProduceWinResult(Grid& grid) override;
  task::Task<bool> AfterReelDoneWinRespinGame() override;
  void BindJackpot(View gameView) override;
  void PlayFeatureGame(Action next) override;
  task::Task<> CollectAniPlay() override;
  void RandomFeature() override;
  bool ForceFeature(std::string_view kind, std::string_view type) override;

  task::Task<bool> TryTriggerRandomJackpot();
  void PlayGoldenDragonEndTransition(std::function<void()> complete);
  // The 0.01 draw (tests script it).
  virtual bool DrawRandomJackpot();

  bool isFeature = false;
  bool isCheckingRandomJackpot = false;
  bool hasCheckedRandomJackpotThisSpin = false;
  View _gameview;
  Action nextAction;

  // ---- the golden dragon feature ----

  void SpectialResetableSymbolReset(std::shared_ptr<ui::MovieClip> symbol, std::shared_ptr<ui::Object> mask,
                                    std::shared_ptr<ui::TextField> coinText, uint64_t coins,
                                    ResetableSymbol& resetable, bool end, bool isReel2) override;
  void KnowSymOnReelDown(ResetableSymbol& symbol, bool isreel2) override;
  void OnRespinSingleEnd() override;

  void StartFeature();
  void StartGoldenDragonFeature();
  bool TryInitFeatureUI();
  void ResetGoldenDragonFeature();
  uint64_t GetGoldenDragonFeatureGrandCoin() const;
  void SetGoldenDragonFeatureRespinArea();
  void SetGoldenDragonFeatureReels();
  void ClearGoldenDragonFeatureStates();
  void PlayGoldenDragonGameMode(int32_t respinCount);
  // The replacement chance of a drawn coin by the rows opened so far.
  static float ReplaceChance(int32_t unlockIndex);
  bool ShouldReplaceGoldenDragonFeatureSymbol();
  task::Task<> JudgeGoldenDragonFeatureOver();
  bool CollectNewGoldenDragonCoins();
  void UpdateGoldenDragonFeatureUnlocks();
  void UpdateGoldenDragonLockText();
  void StartNextGoldenDragonRespin();
  task::Task<> GoldenDragonFeatureGameOver();
  task::Task<> CollectGoldenDragonFeatureCoins();
  task::Task<> CollectGoldenDragonFeatureGrandReward();
  void ShowGoldenDragonFeatureResult();
  void ExitGoldenDragonFeature();
  void RestoreGoldenDragonNormalReels();
  // One respin step of every free cell of the board.
  virtual void RespinStep();
  // The frame a rolling cell lands (the coin replaced by the rows' chance).
  int32_t DrawFeatureFrame(int32_t column, int32_t row, int32_t frames);
  // The row-opening animation of threshold t and what follows it.
  void PlayUnlock(int32_t t);
  // After a row's animation: its coins count, then the next threshold.
  void AfterUnlock(int32_t t);

  RowUnlocks unlocks;
  std::set<std::pair<int32_t, int32_t>> featureCoinPairs;
  int32_t featureCoinCount = 0;
  int32_t featureUnlockIndex = 0;
  int32_t featureUnlockedRows = 0;
  bool featureRespinStarted = false;
  uint64_t featureGrandCoin = 0;
  uint64_t featureWinCoin = 0;
  std::vector<ui::Ptr<ui::Transition>> featureUnlockTransitions;
  const std::vector<std::string> featureGameModeAnims{"spin_3c", "spin_3b", "spin_3a"};
  View featureView;
  ui::Ptr<ui::Controller> featureController;
  ui::Ptr<ui::TextField> featureLockNum;
  ui::Ptr<ui::SkeletonLoader> featureLockLoader;
  ui::Ptr<ui::TextField> featureDownBarCoinText;
  ui::Ptr<ui::TextField> featureGrandText;
  View featureGameMode;
  ui::Ptr<ui::SkeletonLoader> featureGameMode3D;

  // ---- the ball pick ----

  void StartJackpot();
  void ResetJackpotTransition();
  // Sets up a new game: its outcome, its win pick and the balls of the board
  // (a ball is its index in board order, 0 .. 11).
  void InitJackpotBalls();
  int GetJackpotFinalResult();
  // One pick of ball; false when it is ignored.
  bool PickJackpotBall(int ball);
  int GetAssignedJackpotIndex();
  int GetRandomSafeJackpotIndex(bool allowTarget);
  bool CheckJackpotComplete();
  // Turns the balls left: each shows a jackpot other than w while it may.
  void RevealRemainingJackpotBalls(int w);
  int GetRandomRevealJackpotIndex(int w);
  uint64_t JackpotPrize(int w) const;
  void ShowJackpotReward(int w);

  static constexpr std::array<const char*, 4> jackpotRewardNames = {"mini", "minor", "major", "grand"};
  static constexpr std::array<const char*, 4> jackpotCoinAnimations = {"coin_1", "coin_2", "coin_3",
                                                                       "coin_4"};
  static constexpr std::array<const char*, 4> jackpotSelectNames = {"select_mini", "select_minor",
                                                                    "select_major", "select_grand"};
  static constexpr std::array<const char*, 4> jackpotLightNames = {"mini_light", "minor_light", "major_light",
                                                                   "grand_light"};
  int jackpotFinalResult = -1;
  std::array<int, 4> jackpotCounts{};
  std::array<int, 4> jackpotRemainingResults{3, 3, 3, 3};
  std::vector<int> jackpotAvailableBalls;
  std::map<int, int> jackpotOpenedBalls;
  int jackpotClickCount = 0;
  int jackpotWinClick = 8;
  std::vector<int> jackpotEarlyWinClicks;
  bool jackpotFinished = false;

 private:
  task::Task<bool> CheckRandomJackpot();
  task::Task<bool> StartScriptedRespin();
  void WinRandomJackpot();
  int CountJackpotSymbols() const;
  // The 0.01 draw once the balls are in: true when the jackpot is won.
  bool JudgeRandomJackpot();
  void OnJackpotBallClick(int ball);
  void SetJackpotBallsTouchable(bool on);
  void PlayJackpotCoin(int ball, int j, std::function<void()> complete);
  void UpdateJackpotCollect(int j);
  void PlayJackpotLight(int j);
  void ReplayWinningJackpotBalls(int w);
  void StopJackpotLights();
  void EndJackpot(uint64_t prize);
  ui::Ptr<ui::Button> Ball(int ball) const;
  void Later(float seconds, std::function<void()> fn);
  task::Task<> Wait(int ms);
  bool headless() const { return !_gameview; }

  bool forceBonus_ = false;
  int32_t spinning_ = 0;
  ui::Ptr<ui::Window> introPopup_;
  ui::Ptr<ui::Window> resultPopup_;
  ui::Ptr<ui::Window> grandPopup_;
  std::vector<ui::Ptr<ui::Button>> ballButtons_;
  ui::Ptr<ui::Component> jackpotFeature_;
  ui::Ptr<ui::Component> jackpotSelect_;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
