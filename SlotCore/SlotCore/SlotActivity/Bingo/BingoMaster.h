#pragma once
// BingoMaster: the bingo timed activity. Bets fill a meter on its in-game
// icon; each full meter queues a pack of 5 balls, spent in its window on a
// 5x5 card through ten stages of patterns, with chests, four steps and a
// final reward, in three-day cycles. All lasting state is in the "default"
// store under keys of package + suffix + start time; the object is made anew
// at every registry rebuild.
//
// Index: the rules (card, chests, stages, draw, marking, completion, series)
// are in BingoMaster.cpp with the activity (meter, icons, cycle); the main
// window, the draw and the marking in BingoMasterWindow.cpp; the reward,
// step, sale, gift, how-to-play and start windows in BingoMasterPopups.cpp.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "SlotCore/SlotCore/SlotActivity/SlotHotMaster.h"
#include "SlotCore/SlotCore/SlotDBCommit.h"
#include "platform/num/BigInt.h"
#include "platform/tween/Tween.h"

namespace ui {
class Button;
class Component;
class Object;
class ProgressBar;
class Window;
}  // namespace ui
class UniValue;

class BingoMaster : public SlotHotMaster {
 public:
  // ---- tables ----
  static constexpr int32_t CycleDurationSeconds = 259200;
  static constexpr int32_t MaxSpinCollectBallCount = 30;
  static constexpr int32_t IntroBallRewardCount = 5;
  static constexpr int32_t UnlockShownLevel = 10;
  static constexpr int kStages = 10;
  static constexpr int kCells = 24;
  static constexpr std::array<const char*, 5> BoardColumns = {"B", "I", "N", "G", "O"};
  static constexpr std::array<int, kStages> StageRewardMultipliers = {5, 5, 6, 4, 6, 7, 5, 5, 7, 7};
  static constexpr std::array<int, kStages> StageChestCounts = {2, 2, 3, 2, 3, 3, 2, 3, 3, 3};
  static constexpr std::array<int, kStages> StageChestRewardMultipliers = {2, 2, 3, 2, 3, 3, 2, 3, 3, 3};
  // The "type" transition of "module_table" each stage plays.
  static constexpr std::array<int, kStages> StageDisplayTransitions = {1, 1, 2, 3, 4, 4, 5, 6, 6, 6};
  static constexpr std::array<int, 4> BigStageCompleteCounts = {1, 3, 6, 10};
  static constexpr std::array<int, 4> StepRewardMultipliers = {5, 8, 12, 14};
  static constexpr int FinalRewardMultiplier = 40;
  static constexpr int FinalDoubleTicketCount = 2;
  static constexpr int FinalDiamondCount = 40;
  static constexpr float BallMoveDuration = 0.5f;
  static constexpr float LatestBallScale = 1.4f;
  static constexpr float BallClickDuration = 3.0f;
  static constexpr float AutoPlayInterval = 0.2f;
  static constexpr float LongPressSeconds = 0.3f;
  static constexpr int kTraySlots = 6;
  // The sale's packs in binding order: name, balls, coin multiplier, bill.
  struct SalePack {
    const char* name;
    int balls;
    int coinMultiplier;
    int billId;
  };
  static constexpr std::array<SalePack, 3> SalePacks = {
      {{"pack_2", 15, 15, 2}, {"pack_3", 30, 30, 3}, {"pack_1", 5, 5, 1}}};

  // The 33 winning patterns (cell codes, 1-based pattern numbers index them
  // less one) and each stage's patterns, as pattern numbers.
  static const std::vector<std::vector<int>>& WinningPatterns();
  static const std::vector<int>& StageWinningLines(int p);
  // "B_1".."O_5" of card index 0..23; the centre is "N_3".
  static std::string CellName(int cardIndex);
  // The card index of a cell code, -1 for the centre or no cell.
  static int CardIndexOfCode(int code);
  // The first complete pattern of stage p on that card with those marks, -1
  // when none: the rule the window's test applies.
  static int CompletedLine(int p, const std::vector<int>& board, const std::vector<int>& marks);
  // A stored card: 24 numbers, each column in its range, no repeat.
  static bool ValidBoard(const std::vector<int>& board);
  // Decimal numbers joined by ","; anything that does not parse reads as empty.
  static std::vector<int> ParseList(std::string_view text);
  static std::string JoinList(const std::vector<int>& list);
  // The meter's progress carried to a new size, in double precision, held below it.
  static uint64_t RescaleProgress(uint64_t progress, uint64_t oldSize, uint64_t newSize);

  explicit BingoMaster(const json::Node& entry);
  ~BingoMaster() override;

  // ---- slots ----
  void Init() override;
  void Dispose() override;
  void Show() override;
  void CheckCatch() override;
  void InitIcon(std::shared_ptr<ui::Button> button, bool inTheme) override;
  std::shared_ptr<ui::Button> GetPopupStartButton(const std::shared_ptr<ui::Component>& content) override;
  void InitPopupStartContent(const std::shared_ptr<ui::Window>& popup) override;
  void OnPopupStartClosed() override;
  std::string GetPopupStartComponentName() override { return "Popup_start"; }

  // ---- activity ----
  bool IsCatch() const;
  // Shown level 10 or more: this fixed test stands for "unlock-level" inside the activity.
  bool IsUnlocked() const;
  bool IsCatchBingo() const;
  std::string Key(std::string_view suffix) const;
  void AddAvailableBallCount(int count);
  void EnsureCycleState();
  void RestartActivityCycle(int32_t now);
  uint64_t GetCurrentSpinRewardProgressMax() const;
  void EnsureSpinRewardProgressMax();
  void OnSpinBet(const UniValue& data);
  void UpdateSpinRewardProgress();
  void OnCollectSpinReward(const UniValue& data);
  void UpdateHotIcon();
  void UpdateThemeHotIcon();
  void UpdateMainHotIcon();
  void PlayBingoSound(const std::string& name);
  void PlayBingoNumberSound(int n);
  void PlayBingoMusic();
  void RestoreBingoMusic();
  // Balls the shop kept under "bg-cnt" (a campaign's "ball" prize) become the bingo's.
  void TakeShopBalls();

  // ---- rules ----
  int GetTableProgressIndex() const {
    return completeCount < 9 ? (completeCount < 0 ? 0 : completeCount) : 9;
  }
  std::vector<int> GetOrCreateBoardNumbers();
  std::vector<int> GetOrCreateChestPositions(int p);
  void InitBallState(int p);
  int CreateRandomBallNumberForCurrentBoard();
  // The draw with the repeat guard against the tray.
  int DrawBallNumber();
  void SaveBallPlan(int p);
  void SaveDrawnNumbers(int p);
  int FindCompletedLineIndex(int p);
  bool IsTargetLineComplete(int p);
  std::array<int, 76> CreatePositionNumberMap();
  static bool IsBigStageCompleteCount(int n);
  void CompleteBingo();
  void ClearStageProgressData();
  int GetCompletedBigStageCount() const;
  int GetPendingStepRewardIndex() const;
  int GetCurrentStage() const;
  int GetCurrentStageStep() const;
  void ResetActivityProgressAfterFinalReward();
  // A tap may mark that number now (the marking rule, less the cell's own state).
  bool IsMarkable(int number) const;

  // ---- main window ----
  void CloseWindow();
  void OnWindowClosed();
  void InitBoardNumbers();
  void InitTableProgress();
  void InitBtn();
  void RefreshPlayButtonState();
  void UpdateAvailableBallCountText();
  void UpdateStepButtonState();
  void RefreshBoardHits();
  void OnPlayButtonClick();
  void StartAutoPlay();
  void StopAutoPlay();
  void ContinueAutoPlayOrEnableButton(std::shared_ptr<ui::Button> playButton);
  void RefreshStepCountdown();
  void StopStepCountdown();
  void StartStepCountdown();

  // ---- draw and marking ----
  void SpinBall();
  void RefreshBallSlots();
  static void SetBallData(const std::shared_ptr<ui::Component>& ball, int number);
  void StartPendingBallClick(int p, int number, std::shared_ptr<ui::Button> playButton);
  void FinishBallWait();
  void ClearPendingBallClick();
  void StopPendingBallTimer();
  void MaybeShowSaleIfNoBalls(bool playNoBallsSound);
  void OnBoardCellClick(const std::shared_ptr<ui::Component>& cell);
  void HandleBoardNumberResult(int p, std::shared_ptr<ui::Button> spinButton, bool hitChest, bool pendingHit);
  // A mark's turn is over: what it paid goes in with this frame.
  void EndBoardClickResolve() {
    boardClickResolving = false;
    SlotCommit::Release(this);
  }
  bool FindBoardNumberCell(int number, std::shared_ptr<ui::Component>& hitCell);
  void StartFinishedLineFlow(int p);

  // ---- reward and step windows ----
  void ShowReward(uint64_t rewardCoins, bool completesStage, std::function<void()> collectedCallback);
  // The id a chest's coins are owed under (PrizeDebt) while its window is open.
  std::string DebtId() const;
  void ShowStageReward(int p, bool completesStage);
  void ShowChestReward(uint64_t rewardCoins, std::function<void()> collectedCallback);
  void OpenChestRewardWindow(const std::shared_ptr<ui::Component>& content);
  void ShowFinalReward();
  void CollectChestReward(bool doubleCoins);
  void CollectChestRewardByAd();
  void CollectFinalReward(bool doubleCoins);
  void RefreshRewardCoinText(bool doubleCoins);
  void CloseChestRewardWindow(bool force);
  void ShowStep(bool manualOpen);
  void InitStepRewards(int pendingRewardIndex);
  void RefreshStepStates(int pendingRewardIndex);
  void ShowFinishedStepSkeletonStatic();
  void AutoCollectStepReward(int stepIndex);
  void CloseStepWindow();
  void ShowSaleAfterStepRewardIfNeeded();

  // ---- sale, gift, how-to-play, start ----
  void ShowSale();
  void CloseSaleWindow();
  void CloseSaleWindowAndShowAdBalls();
  void ShowBallGift(bool fromSale = false);
  void CollectIntroBalls();
  void CollectIntroBallsByAd();
  void CloseBallGiftWindow();
  void ShowDetail();
  void CloseDetailWindow();
  void ShowCycleIntro();
  void RefreshPopupCountdown(const std::shared_ptr<ui::Window>& popup);
  void StopPopupCountdown();
  void StartPopupCountdown(const std::shared_ptr<ui::Window>& popup);

  // ---- fields ----
  int32_t cycleEndTime = 0;
  int32_t availableBallCount = 0;
  std::vector<int> drawnNumbers;
  std::vector<int> ballSlotNumbers;
  std::vector<int> stageBallPlan;
  int targetLineIndex = -1;
  bool ballMoving = false;
  bool ballSlotMoving = false;
  bool autoPlaying = false;
  int pendingBallNumber = 0;
  int pendingBallProgressIndex = -1;
  std::shared_ptr<ui::Button> pendingBallPlayButton;
  tween::Tween pendingBallTimer;
  bool showBallGiftAfterDetail = false;
  std::shared_ptr<ui::Window> window;
  std::shared_ptr<ui::Window> detailWindow;
  std::shared_ptr<ui::Window> itemAdGetWindow;
  std::shared_ptr<ui::Window> saleWindow;
  std::shared_ptr<ui::Window> chestRewardWindow;
  std::shared_ptr<ui::Window> stepWindow;
  tween::Tween stepCountdownTweener;
  tween::Tween popupCountdownTweener;
  tween::Tween autoPlayTweener;
  bool playLongPressGesture = false;
  std::shared_ptr<ui::Button> mainIcon;
  std::shared_ptr<ui::Button> themeIcon;
  std::shared_ptr<ui::ProgressBar> progressbar;
  uint64_t chestRewardCoins = 0;
  bool rewardCompletesStage = false;
  std::function<void()> rewardCollectedCallback;
  bool finalRewardActive = false;
  bool chestRewardCollecting = false;
  bool stepRewardCollecting = false;
  bool salePackCollecting = false;
  bool boardClickResolving = false;
  bool showSaleAfterStepReward = false;
  uint64_t spinRewardProgress = 0;
  uint64_t spinRewardProgressMax = 0;
  bool spinRewardEventRegistered = false;
  bool bingoMusicPlaying = false;
  // Hears every reward paid (the console's bot prints them): its kind, coins,
  // and for the final reward the tickets and diamonds.
  std::function<void(std::string_view kind, const num::BigInt& coins, int tickets, int diamonds)>
      paidListener;

 private:
  std::shared_ptr<ui::Component> Content() const;
  std::shared_ptr<ui::Component> Board() const;
  std::shared_ptr<ui::Component> Cell(int cardIndex) const;
  std::shared_ptr<ui::Button> PlayButton() const;
  std::shared_ptr<ui::Component> Tray() const;
  void SaveMeter();
  // Writes the "default" store to disk.
  static void SaveStore();
  // Coins paid to the player and booked for the simulation's ledger.
  void PayCoins(const num::BigInt& coins, std::string_view kind);
  void FlyCoins(const std::shared_ptr<ui::Object>& from, uint64_t coins, std::function<void()> done);
  void PlayChestOpenAnimation(const std::shared_ptr<ui::Component>& cell, std::function<void()> done);
  void FlashFinishedCells(int p, std::function<void()> done);
  void PlayBingoFinishAnimation(int p);
  void BindSalePack(const std::shared_ptr<ui::Component>& content, const SalePack& pack);
  void SetSaleWindowTouchable(bool touchable);
  void AutoCollectStepRewardFinish(int i);
  std::shared_ptr<ui::Component> StepItem(int i) const;

  // What the reward on show is booked as.
  const char* rewardKind_ = "stage reward";
  // Expires with the object and at Dispose: the delayed steps of a window
  // flow hold it and do nothing once it is gone.
  std::shared_ptr<bool> life_ = std::make_shared<bool>(true);
  std::weak_ptr<bool> Life() const { return life_; }
};
