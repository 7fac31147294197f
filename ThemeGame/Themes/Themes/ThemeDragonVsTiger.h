#pragma once
// ThemeDragonVsTiger ("theme_dragonvstiger"): a 5 x 3 line game with two
// rival hold-and-spin features. Every grid is thinned and shaped so that each
// column holds at most one dragon and one tiger; the dragons and tigers that
// land fly into their bowls, whose three-stage meters are kept per bet and
// may fire. Three dragons or a firing dragon bowl start the dragon respin on
// a 5 x 8 board whose upper rows open at 6, 9, 14, 19 and 25 counted coins
// (a full board of 40 wins the grand); three tigers or a firing tiger bowl
// start the tiger respin on the base reels.
//
// The respins run on the coin board skeleton: its cell model, ledger and
// collection order; the board is 5 x 8 while the dragon respin runs and
// 5 x 3 otherwise. Where the skeleton's steps do not fit (the entry, the
// judging with its row openings, the collection, the popups and the
// payment) the theme has its own.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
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
}  // namespace ui

class ThemeDragonVsTiger : public ThemeCoinBoard {
 public:
  THEME_ID(ThemeDragonVsTiger, "theme_dragonvstiger")

  static constexpr uint16_t kCoin = 3;
  static constexpr uint16_t kDragon = 4;
  static constexpr uint16_t kFree = 13;
  static constexpr uint16_t kTiger = 14;
  static constexpr uint16_t kSubstitute = 15;
  // Clip frames of the symbols (frame = id - 1).
  static constexpr int32_t kCoinFrame = 2;
  static constexpr int32_t kDragonFrame = 3;
  static constexpr int32_t kTigerFrame = 13;
  // The board cells' clip: one frame in 15 is the coin.
  static constexpr int32_t kCellFrames = 15;
  static constexpr int32_t kColumns = 5;
  static constexpr int32_t kRows = 3;
  static constexpr int32_t kDragonRows = 8;
  static constexpr const char* kDragonFeature = "dragon respin";
  static constexpr const char* kTigerFeature = "tiger respin";
  static constexpr const char* kSwitch = "dragonvstriger";

  // One kind's bowl meter.
  enum class Kind { Dragon, Tiger };

  ThemeDragonVsTiger();
  ~ThemeDragonVsTiger() override;

  // ---- hooks ----

  void OnGameLoad() override;
  void OnGameExit() override;
  void InitSlotGame(View gameView, View effectRoot) override;
  void OnBeforeSpin() override;
  void AfterProduceWinResult(Grid& grid) override;
  void ReduceDragonTiger(Grid& grid) override;
  void StopSpinInEnd(Grid& grid, Action nextAction) override;
  void KnowSymOnReelDown(ResetableSymbol& symbol, bool isreel2) override;
  void OnRespinSingleEnd() override;
  void OnSaveGame() override;
  bool ForceFeature(std::string_view kind, std::string_view type) override;
  void AddStateDigest(std::string& out, uint64_t bet) const override;

  // ---- base game ----

  void Get_UIComponent(View gameView) override;
  void RestoreControllerIndex();
  void SaveControllerIndex();
  void OnBetChanged(uint64_t newBet);
  void AdjustSymbolDistribution(Grid& grid);
  bool CheckSymbolDistribution(const Grid& grid) const;
  int32_t GetAlternativeSymbol(int32_t symbol);
  void CheckRespinStart(Action nextAction);
  void CollectDT_Anim(const Grid& grid, std::vector<uint16_t> symbolTypes, Action onComplete);
  void OnCollectionComplete();
  void Disable_Button();
  void Enable_Button();

  static std::string DragonStepKey(uint64_t bet);
  static std::string DragonStep1Key(uint64_t bet);
  static std::string TigerStepKey(uint64_t bet);
  static std::string TigerStep1Key(uint64_t bet);
  static std::string DragonCtrlKey(uint64_t bet);
  static std::string TigerCtrlKey(uint64_t bet);

  // A meter's stage: 0, 1 or 2.
  int32_t Stage(Kind kind) const;

  // ---- the respins ----

  void Dragon_Triggle(Action next);
  void ContinueDragonTriggle(Action next);
  void Tiger_Triggle(Action next);
  void ContinueTigerTriggle(Action next);
  void OpenRespin(bool dragon);
  void Bind_Grand();
  void SetDragonReels();
  void SetTigerReels();
  void Dragon_RespinStart();
  void Dragon_KeepRespin();
  void Tiger_RespinStart();
  void Tiger_KeepRespin();
  // One respin step of every free cell of the running feature's board.
  virtual void RespinStep();
  task::Task<> JudgeRespinOver();
  bool IsHaveCoin();
  void HaveCoin() override;
  task::Task<> Dragon_RespinGameOver();
  task::Task<> Tiger_RespinGameOver();
  task::Task<> CollectCoins() override;
  task::Task<> Get_GrandReward();
  void ShowPopupRespinEnd() override;
  void PayFeature() override;
  void ResetAllNums();
  bool dragonRunning() const { return _DragonrespinStarted; }
  bool tigerRunning() const { return _TigerrespinStarted; }

  // ---- draws (tests script them) ----

  // 1 .. 10000, one per dragon or tiger at the meter step.
  virtual int32_t DrawMeter();
  // Whether a cell of the thinning pass is replaced.
  virtual bool DrawThin(float chance);

  // ---- state (declared names) ----

  int32_t _isDragon = 0;
  int32_t _isTiger = 0;
  bool _isFreeGame = false;
  bool _isWin = false;
  bool dragon_start = false;
  bool tiger_start = false;
  bool dragon_step = false;
  bool dragon_step1 = false;
  bool tiger_step = false;
  bool tiger_step1 = false;
  bool limit = false;
  bool playtrigger = false;
  uint64_t _currentBet = 0;
  bool isCollecting = false;
  int32_t totalSymbolsToCollect = 0;
  int32_t collectedSymbolsCount = 0;
  Action collectCompleteCallback;
  bool _DragonrespinStarted = false;
  bool _TigerrespinStarted = false;
  uint64_t _GrandCoin = 0;
  uint64_t _DragonWinCoin = 0;
  uint64_t _TigerWinCoin = 0;
  const std::vector<int32_t> _targetSymbols{1, 2, 5, 6, 7, 8, 9, 10, 11, 12, 15};
  RowUnlocks unlocks;
  std::vector<ui::Ptr<ui::SkeletonLoader>> coin_states;

 private:
  struct Bowl {
    View root;
    ui::Ptr<ui::SkeletonLoader> loader;
    ui::Ptr<ui::Controller> page;
  };
  // What a forced spin must bring.
  enum class Force { None, DragonRespin, TigerRespin, DragonMeter, TigerMeter };

  bool& StepFlag(Kind kind) { return kind == Kind::Dragon ? dragon_step : tiger_step; }
  bool& Step1Flag(Kind kind) { return kind == Kind::Dragon ? dragon_step1 : tiger_step1; }
  Bowl& BowlOf(Kind kind) { return kind == Kind::Dragon ? dragonBowl_ : tigerBowl_; }
  // The meter shown at a stage: flags, page and loop.
  void ShowStage(Kind kind, int32_t stage, bool animate);
  // The meter step of one dragon or tiger.
  void MeterStep(Kind kind, const Action& nextAction);
  void Fire(Kind kind, Action nextAction);
  void StartFeature(Kind kind, Action nextAction);
  void SaveMeters(uint64_t bet);
  void LoadMeters(uint64_t bet);
  void ApplyForce(Grid& grid);
  void UseBoard(bool dragon);
  void FlyToBowl(int32_t column, int32_t row, uint16_t symbol, const View& target);
  void PlayUnlock(int32_t opened);
  void ShowLockText();
  void CollectAnimPlay(uint16_t symbol, const std::string& anim, bool hideCoinText);
  void ClearGold(int32_t rows);
  void ShowBaseGrid();
  void PlayCounter(const std::string& anim);
  // A popup of the running feature, from the theme's package.
  ui::Ptr<ui::Window> FeatureWindow() const;
  void Later(float seconds, std::function<void()> fn);
  task::Task<> Wait(int ms);
  // The pause before a step is judged.
  task::Task<> Settle();
  bool headless() const { return !gameView_; }
  // The kept continuation of the spin a feature took over.
  Action featureNext_;
  Force force_ = Force::None;
  bool forcedFire_ = false;

  View dragonView_;
  std::vector<View> dragonReels_;
  ui::Ptr<ui::Controller> _dragon_ctrl;
  ui::Ptr<ui::TextField> _locknum;
  View dragonMode_;
  ui::Ptr<ui::SkeletonLoader> _dragonMode3D;
  ui::Ptr<ui::SkeletonLoader> _Lock3D;
  std::vector<ui::Ptr<ui::Transition>> clock_trans;
  Bowl dragonBowl_;
  Bowl tigerBowl_;
  View effectLayer_;
  ui::Ptr<ui::Window> _dragonWindow;
  ui::Ptr<ui::Window> _tigerWindow;
  ui::Ptr<ui::Window> _Grand_Win;
  ui::Ptr<ui::Button> spinButton_;
  std::vector<ui::Ptr<ui::Button>> betButtons_;
  // What Disable_Button found, for Enable_Button to give back.
  int spinPage_ = 0;
  std::vector<bool> touchable_;
  bool disabled_ = false;
  // Cells that spun this step, for the coin figures.
  int32_t spinning_ = 0;
};
