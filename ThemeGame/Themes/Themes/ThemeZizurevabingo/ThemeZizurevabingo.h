#pragma once
// ThemeZizurevabingo ("theme_zizurevabingo"), the quack-pot bingo theme: a
// 5 x 5 line slot on the bingo card with a sticky centre wild. Balls
// (symbol 4) land with coin values, each bet keeps its card, and a complete
// card pays its line cells itself; a card completed through the centre then
// opens a five-spin bonus on two grids, planned in full before it starts. In
// free spins a line through the centre wild is multiplied by 2 to 5.
//
// Index: [ThemeZizurevabingo.cpp] load, bets, card payout, centre wild ·
// [ThemeZizurevabingoPlan.cpp] the planner · [ThemeZizurevabingoBonus.cpp]
// the bonus model and its screen.

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameThemeRegister.h"

namespace ui {
class MovieClip;
class SkeletonLoader;
class TextField;
class Transition;
class Window;
}  // namespace ui
class ResetableSymbol;
class RespinController;
class SlotLineResult;
class SymbolNode;

class ThemeZizurevabingo : public SlotGameTheme<ThemeZizurevabingo> {
 public:
  THEME_ID(ThemeZizurevabingo, "theme_zizurevabingo")

  static constexpr uint16_t kBall = 4;
  static constexpr int FEATURE_LINE_COUNT = 5;
  static constexpr int kBonusSpins = 5;
  static constexpr int kCells = 25;
  static constexpr const char* kCardFeature = "quack-pot card";
  static constexpr const char* kBonusFeature = "quack-pot bonus";
  static constexpr const char* kWildFeature = "centre wild";
  static constexpr const char* PATRICLE = "FX_TuoWei01";

  // Feature-grid cells: 5 x row + column, row 0 the top row.
  using Line = std::array<int, 5>;
  using Mask = std::array<bool, kCells>;
  using Masks = std::array<Mask, kBonusSpins>;
  static const std::array<Line, 12> ALL_LINES;

  // (probability, bet multiple) pairs.
  static const std::vector<float>& BallTable();

  // ---- the plan (class-wide: one at a time, made when a bonus starts; one
  // per thread, as every game of a simulation runs on a thread of its own) ----

  static thread_local Masks _allMasksReel1;
  static thread_local Masks _allMasksReel2;
  static thread_local int32_t _currentSpinIndex;
  static thread_local int32_t _featureJackpotCellIdx;
  static thread_local bool _featureJackpotIsReel2;
  static thread_local int32_t _featureJackpotControllerIndex;
  static thread_local bool _featureJackpotApplied;
  // The planned lines of each grid (indices of ALL_LINES) and the spin each completes on.
  static thread_local std::vector<int> _planLines1;
  static thread_local std::vector<int> _planLines2;
  static thread_local std::vector<int> _planSpins1;
  static thread_local std::vector<int> _planSpins2;

  static void GenerateFinalPatterns(int minLines);
  static void SelectFeatureJackpotCell(const std::vector<int>& grid1Lines,
                                       const std::vector<int>& grid2Lines);
  static Masks BuildProgressiveMasks(const std::vector<int>& lines, const std::vector<int>& completeSpins);
  static void AddFillerCells(Masks& masks1, Masks& masks2, const std::set<int>& lineCells);
  static void LogCompleteLines(const Mask* mask, const std::string& reelName);
  // The lines of ALL_LINES every cell of which is set in mask.
  static std::vector<int> CompleteLines(const Mask& mask);

  // ---- the bonus, decided when it is planned ----

  struct Ball {
    int cell = 0;
    uint64_t coins = 0;
    // A placed initial ball, showing from the start.
    bool initial = false;
  };
  struct BonusGrid {
    // The balls showing, by cell; coins 0 where none.
    std::array<bool, kCells> ball{};
    std::array<uint64_t, kCells> coins{};
  };
  // One payment of the payout, in order.
  struct BonusPay {
    bool grid2 = false;
    int cell = 0;
    // Empty: the ball's coins; else the feature jackpot it pays instead.
    std::string jackpot;
    uint64_t coins = 0;
  };
  struct Bonus {
    uint64_t bet = 0;
    // What one ball's draw of 1, 2 or 3 multiplies: the line bet.
    uint64_t ballUnit = 0;
    uint64_t jackpotCoins = 0;
    std::array<BonusGrid, 2> start;
    // The grids after each spin.
    std::array<std::array<BonusGrid, 2>, kBonusSpins> after;
    std::vector<BonusPay> pays;
    uint64_t total = 0;
    int initialBalls = 0;
  };

  // Plans a bonus at the bet and decides all it shows and pays; a ball is
  // worth ballUnit x 1, 2 or 3.
  static Bonus PlanBonus(uint64_t bet, uint64_t ballUnit);
  // The line bet: the bet over the payline count, at least 1.
  static uint64_t BallUnit(uint64_t bet);
  // Grid's balls on complete lines, each once, by column then row (top first).
  static std::vector<int> GetCompleteLineSymbols(const BonusGrid& grid);
  static bool IsOnCompleteLine(int cell, const BonusGrid& grid);
  // 3 minor, 4 major, 5 grand; false for any other page.
  static bool TryGetFeatureJackpotName(int page, std::string& name);

  // ---- hooks ----

  ThemeZizurevabingo();
  ~ThemeZizurevabingo() override;

  std::string BingoCoinAnimName() const override { return "sym_ball2"; }
  std::string BingoCenterCellPage() const override { return "bonus"; }
  ui::Vec2 BingoCellTargetOffset() const override { return {48.5f, 21.6f}; }
  int PosOff() const override { return 2; }
  float BingoCoinFlyDuration() const override { return 0.8f; }
  float BingoCoinFlyDurationBefore() const override { return 2.2f; }
  bool PlayBingoCoinAnimBeforeFly() const override { return true; }
  bool RotateBingoCoinOnFly() const override { return true; }
  bool ScaleBingoCellOnCollect() const override { return true; }

  void OnGameLoad() override;
  void InitSlotGame(View gameView, View effectRoot) override;
  void BindJackpot(View gameView) override;
  void OnBeforeSpin() override;
  void AfterProduceWinResult(Grid& grid) override;
  void OnGameExit() override;
  void OnEnterFreeGame() override;
  void OnLeaveFreeGame() override;
  void OnBingoComplete(Action listener) override;
  task::Task<bool> AfterReelDoneWinRespinGame() override;
  void OnWin(SlotWinResult& r) override;
  bool PlayBeforeSlotEffect(SlotWinResult& r, Action playSlotEffect) override;
  void OnWinEffect(int c, int rr, uint16_t sym, View node) override;
  void PlayShowFreeSoundStart() override;
  void PlayShowFreeSoundEnd() override;
  bool ForceFeature(std::string_view kind, std::string_view type) override;
  void AddStateDigest(std::string& out, uint64_t bet) const override;
  // The bonus's face rule and landings on the two feature grids' mini reels.
  void SpectialResetableSymbolReset(std::shared_ptr<ui::MovieClip> symbol, std::shared_ptr<ui::Object> mask,
                                    std::shared_ptr<ui::TextField> coinText, uint64_t coins,
                                    ResetableSymbol& resetable, bool end, bool isReel2) override;
  void KnowSymOnReelDown(ResetableSymbol& symbol, bool isReel2) override;
  void OnRespinSingleEnd() override;
  void SetSymbol(SymbolNode& node, uint16_t symbol, int index, bool end) override;

  // ---- the card ----

  void OnBetChanged(uint64_t newBet);
  void EnsureCenterWild();
  void InitSelectLights();
  void SetSelectLight(int index, bool visible);
  void RefreshBingoUI();
  // The selected lines' cells in line order, each once, with their board
  // cells; on a screen a cell without one is left out.
  std::vector<std::pair<int, View>> GetCompletedLineCells() const;
  bool HasCompletedCenterLine() const;
  // A card cell's coins; 0 on the centre's page.
  uint64_t GetLineCellCoin(int cellId) const;
  void ResetGridTopForNextRound();

  // ---- centre wild ----

  static bool LineHasCenterWild(const SlotLineResult& line, int wild);
  bool IsCenterWildInWinLine(const SlotWinResult& r) const;
  // The multiplier draw: 2, 3, 4, 5 at 40/30/20/10 %.
  static int32_t RandomCenterWildMultiplier();
  void ApplyCenterWildMultiplier(SlotWinResult& r);
  bool Qualifies(const SlotWinResult& r) const;

  int32_t _centerWildMultiplier = 5;
  uint64_t currentBet() const { return _currentBet; }
  bool bonusRunning() const { return isRespining; }
  const std::vector<ui::Ptr<ui::Object>>& lights() const { return selectLights; }
  const Bonus& lastBonus() const { return bonus_; }
  // What the card's payout decided: the paid cells and their coins, in order.
  const std::vector<std::pair<int, uint64_t>>& lastCardPays() const { return cardPays_; }
  bool completePending() const { return static_cast<bool>(bingoComplete); }
  // The bonus rolls the engine's mini reels of both grids.
  bool gridsOnReels() const { return gridsOnReels_; }
  int currentSpin() const { return _currentSpinIndex; }
  // Cell shows a ball: its "icon" is visible on the grid's first symbol.
  bool ShowsBall(bool grid2, int cell) const;

 private:
  struct Life;
  // The card's payout and renewal, decided at once.
  void SettleCard(bool centreLine);
  void RenewCard(bool late);
  void CallBingoComplete();
  // Screen steps.
  void PlayCompletedLineIntro(const std::vector<std::pair<int, View>>& cells);
  void PlayLineCollect(std::vector<std::pair<int, View>> cells, bool triggerFeature);
  void PlayGridTopCenterBingoAnim();
  void OpenBonusPopup();
  void SetRespinReel();
  void FiveSpins();
  void Respin();
  void ShowSpin(int spin);
  // Builds both grids as the engine's reel lists; false when the package has no mini reels there.
  bool BuildFeatureGrids();
  void StartGridSpin();
  // Once grid 1 has reported the spin's end and every rolling cell has stopped.
  void TryEndGridSpin();
  void AfterSpin(int spin);
  bool CellOfSymbol(const ResetableSymbol& s, bool& grid2, int& cell, bool& first) const;
  ResetableSymbol* FirstSymbol(bool grid2, int cell) const;
  int FillerFace(int faces);
  void GameOver();
  void PlayLineCellCollect();
  void ShowBonusTotal();
  void SetNormalReel();
  void ShowJackpotTriggerPopup(const std::string& name, uint64_t coins, std::function<void()> done);
  void FlyCoin(const ui::Ptr<ui::Object>& from, std::function<void()> arrived);
  void Later(float seconds, std::function<void()> fn);
  View FeatureCell(bool grid2, int cell) const;
  void ShowFeatureCell(bool grid2, int cell, bool ball, uint64_t coins, int face);
  void ShowFace(View root, const std::shared_ptr<ui::MovieClip>& clip, int face);
  void SetRespinTime(int n);
  bool Alive() const;

  uint64_t _currentBet = 0;
  // Bets whose card no spin has played since it was made.
  std::set<uint64_t> freshBets_;
  View gameview;
  View MainWheel;
  View grid_top;
  ui::Ptr<ui::SkeletonLoader> bingo_hit;
  std::vector<ui::Ptr<ui::Object>> selectLights;
  Action bingoComplete;
  RespinController* respinController = nullptr;
  View FeatureWheel;
  ui::Ptr<ui::TextField> respin_time;
  bool isRespining = false;
  int32_t RespinCount = 0;
  std::vector<std::pair<int, uint16_t>> reel1;
  std::vector<std::pair<int, uint16_t>> reel2;
  bool gridsOnReels_ = false;
  // Cells still rolling in this spin, and whether grid 1 has reported its end.
  int rolling_ = 0;
  bool gridSpinEnded_ = false;
  bool gridSpinOver_ = true;
  uint32_t filler_ = 0;
  // The main reels' symbols when the bonus took the reels, shown again when they come back.
  std::vector<std::vector<uint16_t>> mainSymbols_;
  std::shared_ptr<std::vector<float>> values_;
  std::vector<std::pair<int, uint64_t>> cardPays_;
  uint64_t cardTotal_ = 0;
  Bonus bonus_;
  bool forceBonus_ = false;
  bool forceCard_ = false;
  bool centreLine_ = false;
  ui::Ptr<ui::Window> popup_;
  std::shared_ptr<int> life_;
};
