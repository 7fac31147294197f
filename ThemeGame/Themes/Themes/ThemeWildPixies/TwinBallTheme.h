#pragma once
// TwinBallTheme: what the twins "theme_wildpixies" and "theme_legendofnezha"
// share: the ball respin game on its 5 x 5 board (BallBoard), its end popup
// and payout, the super free game of 10 spins (15 after a video) that a
// per-bet meter opens, and its whole-reel wilds. Each twin fills `twin` and
// decides when its meter is full.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameTheme.h"
#include "ThemeGame/Themes/Themes/ThemeWildPixies/BallBoard.h"

namespace ui {
class SkeletonLoader;
class TextField;
class Window;
}  // namespace ui
class ResetableSymbol;
class RespinController;
class SingleReel;
class SymbolNode;
class SlotCollect;
class SpinPipeline;
class ThemeLegendofnezha;

class TwinBallTheme : public SlotGameTheme<ThemeLegendofnezha> {
 public:
  // What differs between the twins.
  struct Twin {
    BallBoard::Rules rules;
    int mainRows = 4;
    // The engine's outcome type follows the feature (respin, super free).
    bool setsGameType = true;
    // Animation names of the whole-reel wilds by h; the last is the whole reel.
    std::vector<std::string> animList;
    std::string feature = "ball respin";
    // The super free popup's sounds: the announcement, the offer, the result.
    std::string announceSound = "popup_freestart";
    std::string offerSound = "popup_super";
    std::string resultSound = "popup_collect";
    // The board's animations ("state" of a cell, "GameMode", the burst) and sounds.
    std::string startOnce = "sym_feature_green2";
    std::string startLoop = "sym_feature_green1";
    std::string blueIdle = "sym_feature_green";
    std::string redMarked = "sym_feature_red";
    std::string redBig = "sym_feature_red";
    std::string blueBig = "sym_feature_green";
    std::string redToBlue = "sym_feature_red1";
    std::string blueSound = "green_appear";
    std::string newBlueSound;
    std::string enlargePrefix = "green_enlarge";
    std::string collectSound = "collect";
    std::string redToBlueSound = "red_change";
    std::string blastLoader = "n7";
    std::string blastAnim = "wp_coin_bg3";
    // Respins-left animations for 1, 2 and 3 respins left.
    std::vector<std::string> gameModeList = {"spin_1", "spin_2", "spin_3"};
    // A drawn frame 9 shows as frame 5.
    bool nineAsFive = true;
    // One feature popup made once and kept; the board opens through
    // transition 2 and is set up at "start" (else transition 0's "trans").
    bool keptPopup = false;
    float endWait = 1.5f;
    // Every cell the board's roll sets shows symbol 3.
    bool boardSymbol3 = false;
    // The whole-reel animation plays on each reel's own "wild" loader, moved
    // into the effect layer (else on the effect cells' loaders).
    bool movesWildLoaders = true;
    // One super free popup kept; its announcement closes and the choice
    // opens after the game view's transition 0.
    bool superThroughTransition = false;
  };

  static constexpr const char* kSuperFree = "super free";
  static constexpr int kSuperSpins = 10;
  static constexpr int kVideoSpins = 15;

  TwinBallTheme();
  ~TwinBallTheme() override;

  void OnGameLoad() override;
  void OnGameExit() override;
  void InitSlotGame(View gameView, View effectRoot) override;
  void BindJackpot(View view) override;
  void OnFirstClickSpin() override;
  task::Task<> CollectAniPlay() override;
  void PlayFeatureGame(Action next) override;
  void StopSpinInEnd(Grid& grid, Action next) override;
  void SpectialResetableSymbolReset(std::shared_ptr<ui::MovieClip> symbol, std::shared_ptr<ui::Object> mask,
                                    std::shared_ptr<ui::TextField> coinText, uint64_t coins,
                                    ResetableSymbol& resetable, bool end, bool isReel2) override;
  void KnowSymOnReelDown(ResetableSymbol& symbol, bool isReel2) override;
  void OnRespinSingleEnd() override;
  void SetSymbol(SymbolNode& node, uint16_t symbol, int index, bool end) override;
  void SuperFreeGameEnd() override;
  bool ForceFeature(std::string_view kind, std::string_view type) override;

  // ---- the ball game ----

  // The board set-up (the respin master's start listener).
  void StartRespinListener();
  // The board comes up: its set-up, the game view's page 2, every cell masked.
  void BeginBoard();
  // The start balls and the respins; without a screen the whole game at once.
  void FeatureGame();
  // One respin of every cell without a ball.
  void RespinStep();
  task::Task<> JudgeIsOver();
  // The red ball's collection and its change to blue.
  task::Task<> PlayAnimation();
  void RespinGameOver();
  // The end popup's collect: pays the total once and gives the spin back.
  void RespinEndClick();

  // ---- the super free game ----

  // Runs the announcement once the free game (or spin) whose end found the
  // meter full has ended: after the handler now on top of the spin-end stack.
  void StartSuperFreeAfterSpinEnd();
  // The announcement and the choice; then StartSuperFree(n).
  void OfferSuperFree();
  void OfferSuperFreeChoice();
  void StartSuperFree(int spins);
  // Switches the whole-reel wilds on or off on the current spin context.
  void BindFreeGameListener(bool isBind);
  void WildToWholeLine(const std::vector<std::pair<int, int>>& positions, Action next);
  void NextAnmi(int x, int h, bool isStretch, ui::Ptr<ui::Object> loader, ui::Ptr<ui::Component> node,
                bool isLast, std::shared_ptr<Action> next);
  // A reel's "wild" loader into the effect layer over its column, and back.
  ui::Ptr<ui::Object> MoveWildToEffect(int x);
  void MoveWildBackToReel(int x);
  ui::Ptr<ui::Component> EffectNode(int x, int row) const;
  // Main reel x's component, kept while the board stands in for it.
  ui::Ptr<ui::Component> MainReelView(int x) const;
  void SuperFreeCollect();
  // A twin's meter has been served: its count back to 0 for the bet.
  virtual void ClearMeter() {}
  // The meter record whose per-bet state the digest shows.
  virtual std::shared_ptr<SlotCollect> MeterRecord() const = 0;
  void AddStateDigest(std::string& out, uint64_t bet) const override;

  Twin twin;
  BallBoard board;
  bool isJudging = false;
  // The feature reels are the engine's reels.
  bool boardOnScreen = false;
  ui::Ptr<ui::Component> feature;
  ui::Ptr<ui::TextField> respinCoin;
  ui::Ptr<ui::SkeletonLoader> blast;
  ui::Ptr<ui::Component> GameMode;
  ui::Ptr<ui::SkeletonLoader> GameMode3D;
  RespinController* respinController = nullptr;
  bool isRespining = false;
  uint64_t respinCoinValue = 0;
  std::shared_ptr<SpinPipeline> spinPipeline;
  std::vector<std::pair<int, int>> _cachedWildPos;
  struct WildState {
    std::weak_ptr<ui::Component> parent;
    float x = 0;
    float y = 0;
  };
  std::map<int, WildState> _wildOriginalStates;
  uint16_t wildC = 0;
  // The next ball game's first respin lands a red ball (simulate's forcing).
  bool forceRed = false;
  bool superRunning = false;

 protected:
  bool OnScreen() const;
  void Later(float seconds, Action fn);
  // A theme package popup; null (logged) when the package has none.
  ui::Ptr<ui::Window> Popup(const std::string& name);
  ui::Ptr<ui::Component> gameView_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

 private:
  void EndBallGame();
  ui::Ptr<ui::Window> SuperPopup();
  void CloseSuperPopup();
  void ReportFigures();
  void PixiesEntry();
  void NezhaEntry();
  task::Task<> ShowPairsAsync();
  task::Task<> Wait(int ms);
  void Run(task::Task<> step);
  void AfterRespin();
  void PlayGameMode(int item);
  bool SetBoardReels();
  void SetMainReels();
  // Symbol 0 of a board cell and its mini reel; null off the board.
  ResetableSymbol* FirstSymbol(int column, int row) const;
  SingleReel* CellReel(int column, int row) const;
  ui::Ptr<ui::SkeletonLoader> CellState(int column, int row) const;
  ui::Ptr<ui::Object> CellRoot(int column, int row) const;
  // The cell of a board symbol; first tells symbol 0.
  bool CellOf(const ResetableSymbol& s, int& column, int& row, bool& first) const;
  // The model's cell on screen: frame, value, mask, coin text and hold.
  void ShowCell(int column, int row);
  void HoldBall(int column, int row, const std::string& loop);
  int FillerFrame(int frames);
  void Pulse(int column, int row, float from, float to);
  void FlyValue(int column, int row, uint64_t value);
  Action next_;
  std::vector<ui::Ptr<ui::Component>> mainReelViews_;
  int filler_ = 0;
  bool paid_ = true;
  bool tipHidden_ = false;
  ui::Ptr<ui::Window> featurePopup_;
  ui::Ptr<ui::Window> superPopup_;
};
