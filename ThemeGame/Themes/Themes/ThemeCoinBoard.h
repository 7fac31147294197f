#pragma once
// ThemeCoinBoard: the coin hold-and-respin board the coin themes share. A
// trigger spin turns the reels into single cells; a landed coin sticks, every
// new coin gives the respins back, and when they run out the coins are
// collected column by column (top row first) and paid.
//
// How a member theme plugs in:
// - derive from ThemeCoinBoard and fill `member` (its row of the member
//   table: board size, coin symbol and frame, respins per reset, whether a
//   full board wins the grand, its feature's name in the figures);
// - enter the board its own way (a respin listener, PlayFeatureGame, a popup)
//   and call EnterBoard(), which plays the switch and starts the respins;
// - override the member steps: SelectControllerIndexByProbability (coin
//   kinds), CoinLanded, CollectJackpotCoin, ShowJackpot_Grand, PayFeature.
// Each cell's value lives in `board` and what the feature owes in `ledger`:
// the texts only show them, the ledger is what is paid.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameTheme.h"
#include "platform/task/CompletionSource.h"

namespace ui {
class Controller;
class SkeletonLoader;
class Transition;
class Window;
}  // namespace ui
class RespinController;
class SlotReel;

class ThemeCoinBoard : public SlotGameTheme<ThemeCoinBoard> {
 public:
  // One member's row of the member table.
  struct Member {
    int32_t columns = 5;
    int32_t rows = 4;
    // The coin on the normal reels, and the frame a respin cell shows for it.
    int32_t coinSymbol = 5;
    int32_t coinFrame = 4;
    int32_t respins = 3;
    // Coins that fill the board and win the grand; 0 when a full board wins nothing.
    int32_t grandCoins = 20;
    // The feature's name in the figures it publishes.
    std::string feature = "coin respin";
    // The end popup's text "in".
    std::string endText;
  };

  // A cell as the feature knows it. Kind: 0 plain coin, 1..3 the jackpot
  // coins of `jackpotName` 1..3 (major, minor, mini).
  struct Cell {
    bool coin = false;
    int32_t kind = 0;
    uint64_t value = 0;
  };

  // What the feature owes: the plain coins and each jackpot (in `jackpotName` order).
  struct Ledger {
    uint64_t coins = 0;
    std::array<uint64_t, 4> jackpots{};
    uint64_t Total() const;
  };

  static constexpr int32_t kPlainCoin = 0;

  ThemeCoinBoard();
  ~ThemeCoinBoard() override;

  // ---- hooks ----

  void OnGameLoad() override;
  void InitSlotGame(View gameView, View effectRoot) override;
  void BindJackpot(View gameView) override;
  task::Task<> CollectAniPlay() override;
  void OnRespinStart() override {}
  void SpectialResetableSymbolReset(std::shared_ptr<ui::MovieClip> symbol, std::shared_ptr<ui::Object> mask,
                                    std::shared_ptr<ui::TextField> coinText, uint64_t coins,
                                    ResetableSymbol& resetable, bool end, bool isReel2) override;
  void KnowSymOnReelDown(ResetableSymbol& symbol, bool isreel2) override;
  void OnRespinSingleEnd() override;
  void OnGameExit() override;
  // The board's cells are the view's: a coin is a cell's drawn frame.
  bool FeaturesNeedScreen() const override { return true; }

  // ---- the skeleton ----

  // Looks up the UI items of the game view; a missing one is logged once.
  virtual void Get_UIComponent(View gameView);
  // The switch to the board: the transition "trans" (its hook "mid" shows the
  // banner), then the respin board and the first respin.
  void EnterBoard();
  void SetRespinReels();
  // The trigger's coins, with the values the engine's plan gave them.
  void SetCoinText();
  // Reads the trigger's coins from the engine's plan into the board's model.
  void TakeTriggerCoins();
  void StartRespinGame();
  void KeepReSpin();
  // One respin of every free cell.
  void KeepReSpinRoll();
  task::Task<> JudgeRespinOver();
  bool IsHaveCoin();
  // A new coin: the respins are given back.
  virtual void HaveCoin();
  // The respins ran out: the coins are collected and the end popup shown.
  virtual task::Task<> RespinGameOver();
  virtual task::Task<> CollectCoins();
  // The coin cells in collection order: column by column, the top row first.
  std::vector<std::pair<int32_t, int32_t>> CollectionOrder() const;
  virtual void ShowPopupRespinEnd();
  // The end popup's collect, once: the member's payment.
  void CollectFeatureCoin();
  void SetNormalReel();
  // After the payment: the normal reels and an empty board, ledger and total.
  void ClearBoard();

  // ---- member steps ----

  // The frame a rolling cell shows, uniform over its clip's frames.
  virtual int32_t DrawCellFrame(int32_t column, int32_t row, int32_t frames);
  // The kind of a coin drawn in a rolling cell.
  virtual int32_t SelectControllerIndexByProbability() { return kPlainCoin; }
  // Refreshes the jackpot values before a cell is set up.
  virtual void Bind_Jackpot_Reward() {}
  // The value a jackpot coin of this kind holds.
  virtual uint64_t JackpotCoinValue(int32_t kind) const;
  // A coin has stopped in a cell (after it is held and counted in the model).
  virtual void CoinLanded(const Cell& cell) { (void)cell; }
  // A jackpot coin's turn in the collection; the step owes it to the ledger.
  virtual task::Task<> CollectJackpotCoin(ResetableSymbol* symbol, const Cell& cell);
  // After the coins: the grand of a full board.
  virtual task::Task<> ShowJackpot_Grand();
  // The end popup's collect: pays the ledger and hands the game back.
  virtual void PayFeature();
  virtual void ResetSpecialRewardState() {}

  // ---- state (declared names) ----

  Member member;
  RespinController* respinController = nullptr;
  std::set<std::pair<int32_t, int32_t>> CoinPairs;
  std::vector<std::string> _animsList{"spin_1", "spin_2", "spin_3"};
  uint64_t respinCollectCoin = 0;
  std::vector<std::string> jackpotName{"grand", "major", "minor", "mini"};
  std::array<bool, 4> _Judgejackpot{};
  uint64_t _grand = 0;
  uint64_t _major = 0;
  uint64_t _minor = 0;
  uint64_t _mini = 0;
  int32_t _isGrand = 0;
  bool hasTriggeredJackpot = false;
  task::CompletionSource<bool> _jackpotPauseSource;
  bool _respinStarted = false;

  // Column-major: board[column x rows + row].
  std::vector<Cell> board;
  Ledger ledger;

  // ---- for the steps and the tests ----

  Cell& CellAt(int32_t column, int32_t row);
  // The first symbol of a cell; null without the cell view.
  ResetableSymbol* FirstSymbol(int32_t column, int32_t row) const;
  // The cell a symbol belongs to; false when it is on no cell of the board.
  bool CellOf(const ResetableSymbol& symbol, int32_t& column, int32_t& row) const;
  // A cell symbol's "state" skeleton (its coin animations); null without one.
  static ui::Ptr<ui::SkeletonLoader> CellState(const ResetableSymbol* s);
  // A trigger cell with the plain look: the coin frame and its value, or
  // frame 0 masked and free.
  void ShowTriggerCell(ResetableSymbol& s, const Cell& cell) const;
  // A plain coin stopped in a rolling cell: shown, held and counted in the
  // model, with its landing sound. Anything else is left as it is.
  void HoldPlainCoin(ResetableSymbol& symbol, const std::string& sound);
  // Adds to the ledger (and books it) and to the shown running total.
  void AddCoinToLedger(uint64_t value);
  void AddJackpotToLedger(int32_t jackpot, uint64_t value);
  // What the named jackpot pays now; 0 (logged) when the theme data has none.
  uint64_t JackpotCoins(const std::string& name) const;
  // The banner's respins-left animation.
  void PlayGameCoin(const std::string& anim);
  // A UI item of the game view or a popup; a miss is logged once a name.
  void Missing(const std::string& what);
  // Offers a popup's button to the screen bot while it waits on it.
  static void OfferTap(const std::string& window, const std::string& button);
  static void WithdrawTap(const std::string& window);
  // Runs a step of the feature on the game's task runner; it stops with the theme.
  void Run(task::Task<> step);
  bool alive(const std::weak_ptr<int>& life) const { return !life.expired(); }
  std::weak_ptr<int> life() const { return life_; }

  View gameView_;
  View gameMode_;
  ui::Ptr<ui::SkeletonLoader> gameCoin_;
  ui::Ptr<ui::TextField> winCoin_;
  ui::Ptr<ui::Transition> trans_;
  ui::Ptr<ui::SkeletonLoader> transLoader_;
  ui::Ptr<ui::Controller> viewPage_;
  ui::Ptr<ui::Window> endPopup_;
  ui::Ptr<ui::Window> jackpotPopup_;
  std::vector<View> reelViews_;

 protected:
  // The popups' component names, per member.
  std::string endPopupName_ = "popup_featuregame";
  std::string jackpotPopupName_ = "jackpot_trigger";

 private:
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
  bool paying_ = false;
  std::set<std::string> missed_;
  // The kind each rolling symbol drew last.
  std::map<const ResetableSymbol*, int32_t> drawnKind_;
};
