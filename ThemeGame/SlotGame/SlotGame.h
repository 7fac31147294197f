#pragma once
// SlotGame: the one controller of the running slot game. The lobby side sees
// it only as ILegacySlotGame; the slot side reaches it through SlotGame::Inst.
//
// Index: static members · lobby interface · theme load, leave and pause ·
// per-theme save record · accessors · wins · spin · after the reels stop ·
// features · bets (kept by SlotBet) · fields

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "SlotCore/LegacyThemeAdapter/ILegacySlotGame.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotEvent/SlotNextAction.h"
#include "ThemeGame/SlotGame/SlotBet.h"
#include "ThemeGame/SlotGame/SlotCollect.h"
#include "ThemeGame/SlotGame/SlotEffectDef.h"
#include "ThemeGame/SlotGame/SlotFreeGame.h"
#include "ThemeGame/SlotGame/SlotGameType.h"
#include "ThemeGame/SlotGame/SlotMergeConfig.h"
#include "ThemeGame/SlotGame/SlotOrderedMap.h"
#include "ThemeGame/SlotGame/SlotWin_.h"
#include "ThemeGame/SlotGame/Target/SlotJackpot.h"
#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameTheme.h"
#include "platform/json/Node.h"
#include "platform/num/BigInt.h"
#include "platform/task/Task.h"
#include "platform/task/TaskHost.h"

namespace core {
class ByteReader;
class ByteWriter;
}  // namespace core
namespace ui {
class Button;
class Component;
class Object;
class Window;
}  // namespace ui
class TargetController;
class SlotReel;
class SlotEffect;
class SlotCollectConfig;
class SpinBehavior;
class SymbolNode;
class SlotHotMaster;
class SlotRandContainer;
class SlotPlayer;
struct CollectHotItem_;

class SlotGame : public ILegacySlotGame {
 public:
  // The per-theme record's version.
  static constexpr int32_t kSaveVersion = 7;

  SlotGame();
  ~SlotGame() override;
  SlotGame(const SlotGame&) = delete;
  SlotGame& operator=(const SlotGame&) = delete;

  // ---- static members ----

  // The lobby's installed controller when it is a SlotGame; null before the start-up hook ran.
  static SlotGame* Inst();
  // The installed controller's theme and game id; none without a controller.
  static SlotGameTheme<>* RunningTheme();
  static std::string RunningGameId();
  // Fills the fixed collect slot of the per-theme record: symbol -1, target
  // 0, reward 0, empty type, step 10.
  static SlotCollect& _dummy_collect();

  // ---- lobby interface (ILegacySlotGame, in the design's member order) ----

  bool& isWQ() override { return props_.isWQ; }
  bool& isOnGameOpenPage() override { return props_.isOnGameOpenPage; }
  std::string& _gameId() override { return props_._gameId; }
  const std::string& _gameId() const { return props_._gameId; }
  bool _isPortrait() const override { return props_._isPortrait; }
  const std::vector<std::pair<int, uint64_t>>& _betLevels() const override {
    return SlotBet::Inst()._betLevels;
  }
  std::shared_ptr<ui::Object> _sCoinPosition() const override { return props_._sCoinPosition; }
  std::shared_ptr<ui::Object>& _sCoinPosition() { return props_._sCoinPosition; }
  std::shared_ptr<ui::Object>& _sTicketPosition() override { return props_._sTicketPosition; }
  std::shared_ptr<ui::Object> _sDiamondPosition() const override { return props_._sDiamondPosition; }
  std::shared_ptr<ui::Object>& _sDiamondPosition() { return props_._sDiamondPosition; }
  std::shared_ptr<ui::Component> _gameView() const override { return props_._gameView; }
  std::shared_ptr<ui::Component>& _gameView() { return props_._gameView; }
  std::vector<std::shared_ptr<ui::Window>>& _RetainWindows() override { return props_._RetainWindows; }
  int& _spinTime() override { return props_._spinTime; }
  GameStatu& _gs() override { return props_._gs; }
  void GameToMianClearAction() override;
  bool& initialized() override { return props_.initialized; }
  // Loads the theme; see TryLoadGame.
  bool LoadGame(const std::string& gameId) override;
  void LoadMain() override;
  void StartLoadGame(ContentListener startListener, ContentListener listener, const std::string& gameId,
                     std::shared_ptr<ui::Component> mainContent, const std::string& enter) override;
  void Pause() override;
  void AfterLogin() override;
  void HandNextSpinEndHandler() override;
  uint64_t GetBet() const override { return SlotBet::Inst().GetBet(); }
  const std::string& GetGameId() const override { return props_._gameId; }
  int GetGameType() const override;
  void OnRefreshHotMaster(const std::vector<std::shared_ptr<SlotHotMaster>>& hotMasters) override {
    (void)hotMasters;
  }
  // "Pack_EasterCarnival", "pack_christmas" and "pack_bingo" make their
  // activity from j; any other name gives null.
  std::shared_ptr<SlotHotMaster> CreateHotMaster(const std::string& comp, const json::Node& j) override;
  uint64_t GetMaxBetPerLine(int lv = -1) const override { return SlotBet::Inst().GetMaxBetPerLine(lv); }
  void AfterReelDoneReCheck() override;
  void StopEffectInGame() override;
  void OnPlayerTypeChanged() override;
  void OnPaidUserChanged() override;
  int GetMaxBetLevel() const override { return SlotBet::Inst().GetMaxBetLevel(); }
  MakeArrangementsDataTheme* GetMAData() override;
  MakeArrangementsDataDay* GetMADataDay() override;
  std::shared_ptr<ui::Component> GetEffectRootObj() override;
  void EffectStopShowLineSound() override;
  void PopupTigerReelSlot(int count, std::function<void()> onComplete) override;
  void DestroySlotGameUI() override;
  std::shared_ptr<ui::Object> SlotGameUITicketGO() const override;
  void SlotGameUIBindShop(std::shared_ptr<ui::Object> btn, bool isMainUI) override;
  void SlotGameUIBindGold(std::shared_ptr<ui::Component> root) override;
  // The bet last recorded by the hold-and-spin master.
  uint64_t GetHistoryBet() override;

  // ---- theme load, leave and pause ----

  // LoadGame's steps in order. False, with one logged error and nothing of
  // the game changed, when no theme class is registered for the id.
  bool TryLoadGame(const std::string& gameId);
  // When the game screen is destroyed: saves, then drops everything of the
  // loaded theme. Nothing when no theme is loaded.
  void Clear();
  // The theme's exit hook, once per loaded theme: before the game's state goes.
  void RunExitHook();
  // Disposes the main columns (and a second set stacked on them) and forgets them.
  void ResetReels();

  // ---- game screen entry (System/ReelSystem.cpp) ----

  // The screen part of StartLoadGame: the reels of either layout ("MainWheel"
  // with "Wheel_Bg", or "main_reel"/the view with "r1", "r2", ...), SetReels,
  // then the game screen around the view.
  void StartGameScreen(const std::string& gameId, std::shared_ptr<ui::Component> mainContent);
  // Columns from the reel components (reels2 may be empty), the win
  // presentation and the collect meters bound to the view; a tap on
  // effectRoot sends SPIN. Themes call it to rebuild their reels.
  void SetReels(std::shared_ptr<ui::Component> gameView, std::shared_ptr<ui::Component> effectRoot,
                const std::vector<std::shared_ptr<ui::Component>>& reels,
                const std::vector<std::shared_ptr<ui::Component>>& reels2);
  // One binding per meter, registered with the meter manager and handed to
  // the theme's InitSlotCollect, then given to the shared presenter. The
  // items are looked up in gameView; with none (the headless game, bound at
  // load) the bindings have no items and the meters still count and complete.
  void BindCollects(std::shared_ptr<ui::Component> gameView);
  void SetReels(std::vector<std::shared_ptr<SlotReel>> list);
  void SetReels2(std::vector<std::shared_ptr<SlotReel>> list);
  const std::vector<std::shared_ptr<SlotReel>>& GetReels() const { return _reels; }
  // The theme's OnUIStageLoadComplete hook.
  void OnUIStageLoadComplete();
  // The theme's OnLoadDone hook.
  void LoadComplete();
  // The actions run one at a time when a spin ends, last pushed first.
  void PushSpinEndHandler(std::function<void()> handler);

  // The handlers AfterLogin registers, callable on their own.
  // "spinning-stop": stops every column on the spin's symbols.
  void StopAllReels();
  // "window-closed" of "sale_firstpurchase": free coins for a rewarded video.
  void OfferFreeCoins();
  // "game-loaded": the VIP card, the how-to-play window, the visit count.
  void OnGameLoaded();

  // ---- per-theme save record ----

  // Writes the record named after the theme, then the other per-theme saves.
  // Nothing when no theme is loaded.
  void Save();
  // Restores the record when there is one. A damaged record gives what was
  // read whole before the damage; the rest keeps its load-time values.
  void Read();
  // The record's body after the store's header.
  void WriteRecord(core::ByteWriter& writer, int32_t salt) const;
  // Reads a body of version v, applying each part read whole; false when it
  // is damaged.
  bool ReadRecord(core::ByteReader& reader, int32_t version, int32_t salt);

  // ---- accessors ----

  const json::Node& GetBuffer() const { return buffer; }
  SlotOrderedMap<std::string, std::shared_ptr<SlotJackpot>>& GetJackpots() { return _jackpots; }
  std::shared_ptr<SlotJackpot> GetJackpot(const std::string& name) const;
  SlotOrderedMap<std::string, std::shared_ptr<SlotFreeGame>>& GetFreeGames() { return _freeGames; }
  // The free game named _currentFreeGameName; null when there is none.
  std::shared_ptr<SlotFreeGame> GetFreeGame() const;
  GameStatu GetCurrentLocation() const { return props_._gs; }
  // Null before login.
  SlotPlayer* Player() const;
  // Null when j is not an object.
  std::shared_ptr<TargetController> CreateTargetController(const json::Node& j) const;
  // Coins for reaching level lv (-1: the player's next level): lv x 2500 + 2500.
  uint64_t GetUpgradeReward(int lv = -1) const;
  std::shared_ptr<SlotWin_> GetSlotWin() const { return _slotWin; }
  bool IsThemeLoaded() const { return _effectDef != nullptr; }

  // ---- wins (System/WinSystem.cpp) ----

  // Turns the current grid into _slotWin's results and sets _pureLost;
  // freeGame is not used.
  void CheckWinResult(bool freeGame);
  // The pay multiple of a run of nLink of symbol: element nLink - 2 of its
  // pay list; 0 without a list or past its end.
  int32_t CalcReward(int32_t symbol, int32_t nLink) const;
  // The unlocked jackpot with the most coins that count symbols trigger; null when none.
  std::shared_ptr<SlotJackpot> TriggerJackpot(int32_t count) const;
  bool HasFullLink() const;
  WinType GetWinType(uint64_t win) const;
  // 10, 20 and 30 times the bet for t = 0, 1, 2; 0 otherwise.
  uint64_t GetTypeCoin(int32_t t) const;
  bool MorethanBigWin(uint64_t gold) const;
  // The spin was paid: not a free spin, and the player has no free spins.
  bool TriggerGold() const;
  // Answers _normalWin and clears it.
  bool IsNormalWin();
  void SetNormalWin(bool b);

  // ---- spin (System/SpinSystem.cpp) ----

  // Starts one spin: true when it started; false, with nothing taken or
  // rolled, when the coins do not cover the bet or the theme cannot spin (no
  // outcome generator). completeListener runs when the whole spin has ended.
  bool Spin(std::function<void()> completeListener, bool isLong = false, bool isResetBlackBg = true,
            bool isFeatureChangeHeigthReels = false);
  // Grows every progressive jackpot by one paid bet.
  void Progressive(uint64_t bet);
  // "spin" with ("spin", "free", theme, 1).
  void TriggerFreeSpin();
  // Brackets a feature game: stops the win presentation and disables the spin button.
  void BeforeStartFeature();
  void AfterFinishFeature();
  void DisableSpin(bool dis) { _spinDisabled = dis; }
  bool IsSpinDisabled() const { return _spinDisabled; }
  void OnFeatureBuy(bool yes) { _featureBuy = yes; }
  bool IsFeatureBuy() const { return _featureBuy; }

  // ---- after the reels stop (System/ReelDoneSystem.cpp) ----

  // The last column stopped: level-up, the context's reel-done step, then the sequence.
  void OnReelDone();
  // One run of the after-reel-done sequence (returns once it waits or ends).
  void AfterReelDone();
  // Credits one result to the player and starts its presentation; nextAction
  // runs when the presentation lets the sequence go on.
  void OnWinHandler(SlotWinResult r, SlotNextAction nextAction, bool reverse);
  void TriggerWinEvent(uint64_t gold);
  void OnSpinComplete();
  bool HurtBoss();
  bool UpdateBoss();
  // Books coins outside the result flow (win doubling, themes).
  void UpdateReward(uint64_t coins, bool add);
  uint64_t GetTotalWin();
  void SetTotalWin(uint64_t coin);

  // ---- features (System/FreeSpinSystem.cpp, RespinSystem.cpp, HotMasterSystem.cpp) ----

  // Queues the start of a won free game of count spins.
  void OnWinFreeGame(int count, uint64_t win);
  // Starts playing the queued free game (the free-game window's start).
  void OnFreeGameStart(bool isSpectial);
  void UpdateFreeSpin(int32_t count);
  void UpdateFreeSpin(int16_t count);
  void OnEnterFreeGame();
  void OnLeaveFreeGame();
  void OnWinBonusGame();
  void OnWinRespinGame();
  // The chance of a respin game for this spin.
  bool HasRespinGame();
  void StartRespin();
  void NewStartRespin(int ii, int jj, std::function<void()> callback, float hight);
  void StopRespin();
  void ClearReels();
  void CollectRespinGold();
  // The longest coin animation started, in seconds (0 when none).
  float ShowRespinEnterAnimation();
  void RespinCollected(int idx);
  void InitCollectHotItem(std::shared_ptr<ui::Object> targetPos);

  // ---- theme free-game popups (System/FreeGamePopups.cpp): component comp
  // of the theme's package; bindListener dresses the content, startListener
  // starts the theme's free game, collectedListener runs after the win display ----

  void PopupWinFreeGame(int count, int adCount, std::function<void()> startListener,
                        std::function<void(std::shared_ptr<ui::Component>)> bindListener,
                        const std::string& comp, bool isFreeGame);
  void PopupWinFreeGameNew(int count, int adCount, std::function<void()> startListener,
                           std::function<void(std::shared_ptr<ui::Component>)> bindListener,
                           const std::string& comp);
  void PopupCollectFreeGame(int freeSpinCount, std::function<void()> collectedListener,
                            const std::string& comp, bool isSpectial);
  void PopupCollectFreeGameNew(int freeSpinCount, std::function<void()> collectedListener,
                               const std::string& comp);
  // Flies the newest pending activity item; false when none is pending.
  bool CollectHotItem(std::function<void()> a);

  // ---- bets: the fields and rules live in SlotBet ----

  uint64_t GetVipBet() const { return SlotBet::Inst().GetVipBet(); }
  void UpdateBetLevel(bool shouldIncrement, bool shouldMaximize, bool shouldInitialize, bool isManual) {
    SlotBet::Inst().UpdateBetLevel(shouldIncrement, shouldMaximize, shouldInitialize, isManual);
  }
  void UpdateVipBetLevel(bool max, bool increment) { SlotBet::Inst().UpdateVipBetLevel(max, increment); }
  void UpdateMaxBetLevel() { SlotBet::Inst().UpdateMaxBetLevel(); }
  int GetMinBetLevel() const { return SlotBet::Inst().GetMinBetLevel(); }
  bool IsMaxBetLevel() const { return SlotBet::Inst().IsMaxBetLevel(); }
  bool IsMaxVipLevel() const { return SlotBet::Inst().IsMaxVipLevel(); }
  void OnBetChanged() { SlotBet::Inst().OnBetChanged(); }
  static uint64_t HistoryBet() { return SlotBet::HistoryBet(); }
  static void HistroyBet(uint64_t bet) { SlotBet::HistroyBet(bet); }
  void OnHistoryBet(uint64_t bet) { SlotBet::Inst().OnHistoryBet(bet); }
  // The lines the evaluation pays; the generator plans its wins on the same ones.
  void UsePayLines(std::vector<std::vector<int32_t>> lines);
  uint64_t GetBigWinGold() const { return SlotBet::Inst().GetBigWinGold(); }

  // ---- fields, in declared order (the bet fields are SlotBet's) ----

  std::vector<std::shared_ptr<ui::Object>> _disableButtons;
  std::shared_ptr<TargetController> _controller;
  std::vector<std::shared_ptr<SlotJackpot>> _resetSymbolJackPots;
  bool _pureLost = false;
  int32_t _collectIdx = 0;
  int32_t _WILD = -1;
  int32_t _SCATTER = -1;
  int32_t _JACKPOT = -1;
  int32_t _BONUS = -1;
  // Cell index -> coin value shown on the coin symbol there.
  std::map<uint16_t, uint64_t> _coins;
  std::shared_ptr<SlotEffect> _featureEffect;
  // Set from load to Clear: a theme is loaded.
  std::shared_ptr<SlotEffectDef> _effectDef;
  std::vector<std::vector<int32_t>> _payLines;
  std::map<int32_t, bool> _specialSymbols;
  std::vector<std::shared_ptr<SlotCollectConfig>> _collectConfigs;
  std::shared_ptr<SlotMergeConfig> _mergeConfig;
  bool isNextSpin = false;
  std::vector<std::shared_ptr<SlotJackpot>> _jackpotList;
  std::shared_ptr<SlotRandContainer> _randContainer;
  std::vector<int32_t> _customArea;
  std::vector<int32_t> _customScatterArea;
  int32_t _disableSymbol = -1;
  std::shared_ptr<ui::Button> _spinBtn;
  std::function<void()> _spinListener;
  std::shared_ptr<SpinBehavior> sb;
  bool _hasBingoFeature = false;
  SlotOrderedMap<std::string, std::shared_ptr<SlotJackpot>> _jackpots;
  SlotOrderedMap<int32_t, std::vector<int32_t>> _payTable;
  std::vector<std::shared_ptr<SlotReel>> _featureReels;
  bool _collectable = true;
  bool _hasBattle = false;
  bool _order = false;
  bool _isNewStrategy = false;
  std::vector<std::shared_ptr<SlotCollect>> _collects;
  bool _needUpdateBoss = false;
  bool _needHurtBoss = false;
  bool _featureBuy = false;
  // Per column, bottom row first.
  std::vector<std::vector<uint16_t>> _symss;
  bool _spinDisabled = false;
  std::string _containerlevel = "easy";
  std::map<uint16_t, bool> _occupiedCells;
  std::function<void()> _respinListener;
  // The back is the top.
  std::vector<std::function<void()>> spinCompleteHandlerStack;
  int32_t royalGameQuickFireCount = 0;
  std::vector<std::shared_ptr<SymbolNode>> royalNodeList;
  std::unique_ptr<SlotGameTheme<>> gameTheme;
  // The loaded theme's OnGameExit has yet to run: it runs once per leave.
  bool _exitHookDue = false;
  // The theme's data file as read at load.
  json::Node buffer;
  std::unique_ptr<MakeArrangementsDataTheme> maData;
  std::unique_ptr<MakeArrangementsDataDay> maDataDay;
  SlotOrderedMap<std::string, std::shared_ptr<SlotFreeGame>> _freeGames;
  std::vector<std::shared_ptr<SlotFreeGame>> _freeGameList;
  std::string _currentFreeGameName = "mini";
  std::vector<std::shared_ptr<CollectHotItem_>> _hotItem_s;
  // The package of the activity item handed to its activity, until it resumes the spin.
  std::string _hotItemWaiting;
  std::vector<std::shared_ptr<SlotReel>> _reels;
  std::vector<std::shared_ptr<SlotReel>> _reels2;
  int32_t _row = 3;
  int32_t _col = 5;
  // Row-major.
  std::vector<uint16_t> _resultSymbols;
  float _respinRate = 0.0f;
  int32_t _RESPIN = -1;
  std::vector<int32_t> _customRespinArea;
  uint64_t _stepTotalWin = 0;
  std::shared_ptr<SlotWin_> _slotWin;
  bool _normalWin = false;

 private:
  // The fields the lobby reaches through accessors.
  struct Properties {
    bool initialized = false;
    std::shared_ptr<ui::Object> _sCoinPosition;
    std::shared_ptr<ui::Object> _sTicketPosition;
    std::shared_ptr<ui::Object> _sDiamondPosition;
    bool isWQ = false;
    bool isOnGameOpenPage = false;
    std::string _gameId;
    int _spinTime = 0;
    bool _isPortrait = true;
    GameStatu _gs = GameStatu::GAMING;
    std::shared_ptr<ui::Component> _gameView;
    std::vector<std::shared_ptr<ui::Window>> _RetainWindows;
    // Where the theme's record was read from: it is saved only over a file it read.
    SlotDBSource _recordSource;
  };

  // Fills the spin pipeline's links to the loaded theme and this controller.
  void LinkSpinPipeline();
  // Points the outcome generator at this controller's state and the theme's hooks.
  void LinkTargetController();
  // Fans a bet change out to the hold-and-spin master and the held cells,
  // and a manual one to the player strategy.
  void LinkBets();

  // What of a spin's end happens once, whatever re-runs the sequence.
  struct SpinEndState {
    bool eventsRaised = false;
    bool rescueOffered = false;
    bool postHandled = false;
  };
  // A continuation that runs its action the first time only.
  static SlotNextAction Once(std::function<void()> action);
  // A continuation that runs the after-reel-done sequence again.
  SlotNextAction Rerun();
  // The reel-done chain's steps, each going on in place or, once it waits, in a task.
  task::Task<> ReelDoneAfterOpenPage();
  void ReelDoneLevelUp();
  task::Task<> ReelDoneAfterLevelUp(std::shared_ptr<bool> closed);
  void ReelDoneEnd();
  // Where a run of the after-reel-done sequence starts or goes on: the steps
  // between the theme's hooks.
  enum class ChainStep { kStart, kResults, kEnd, kComplete };
  void AfterReelDoneFrom(std::shared_ptr<SlotWin_> record, ChainStep from);
  task::Task<> AfterReelDoneHook(task::Task<bool> hook, std::shared_ptr<SlotWin_> record, ChainStep next);
  // True when the hook holds the run: it waits (and goes on from `next`) or it took the spin.
  bool HookHolds(task::Task<bool> hook, std::shared_ptr<SlotWin_>& record, ChainStep next);
  task::Task<> AfterReelDonePost(task::Task<> hook, std::shared_ptr<SlotWin_> record);
  // True when a step took the run over (it waits, or ran the sequence again).
  bool ResultSteps(SlotWin_& sw);
  bool EndSteps(SlotWin_& sw);
  task::Task<> QuickFireShow();
  // Hides the nodes, plays the symbol's animation twice on their effect
  // cells, restores them; done once every cell has played.
  void PlayQuickFireCollect(const std::vector<std::shared_ptr<SymbolNode>>& nodes, int symbol,
                            SlotNextAction done);
  task::Task<> ClimbCoinShow();
  void RollColumns(bool isLong, bool isFeatureChangeHeigthReels);
  void OutOfCoins();
  void FreeSpinStep(bool isSpectial);

  Properties props_;
  SpinEndState _spinEnd;
  // The results wins present, each reused once no presentation holds it
  // (a win presented inside another's presentation takes the next).
  std::vector<std::shared_ptr<SlotWinResult>> _winBoxes;
  // The theme id, copied once for the continuations that keep it.
  std::shared_ptr<const std::string> _gameIdNow;
  std::shared_ptr<const std::string> GameIdNow();
  std::shared_ptr<SlotWinResult> WinBox(const SlotWinResult& from);
  void OnWinShared(std::shared_ptr<SlotWinResult> result, SlotNextAction nextAction, bool reverse);
  // Last, so the chain's waiting steps go before anything they use.
  task::TaskHost _chainTasks;
};
