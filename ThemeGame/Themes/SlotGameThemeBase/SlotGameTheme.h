#pragma once
// SlotGameTheme: the base of every slot theme: behaviour flags the engine
// reads and the hooks it calls while loading, spinning, stopping, respinning,
// in free games, on wins, when saving and when leaving.
//
// Index: flags · properties · load and set-up · spin · reel-done chain ·
// wins · respin · free games · collect and bingo · save and exit

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/task/Task.h"
#include "platform/ui/Object.h"

namespace ui {
class Component;
class MovieClip;
class TextField;
}  // namespace ui
class SlotCollect;
class SlotCollectConfig;
class SlotGame;
class SlotWin_;
class SlotRespinMaster;
class SlotWinResult;
class TargetController;
class SymbolNode;
class ResetableSymbol;
class SingleReel;

template <class T = void>
class SlotGameTheme;

// The abstract base, written SlotGameTheme<>. A theme overriding nothing
// plays as a plain line slot. Symbol grids are the current result's 16-bit
// symbol codes, row-major.
template <>
class SlotGameTheme<void> {
 public:
  using Grid = std::vector<uint16_t>;
  using Action = std::function<void()>;
  using View = std::shared_ptr<ui::Component>;

  virtual ~SlotGameTheme() = 0;

  // ---- flags (all false, RespinChangeCount 0, until a theme sets them) ----

  // The theme id, also its asset package's name; set by OnConstruct.
  std::string gameId;
  // True from OnSpinStart to OnSpinEnd.
  bool spinning = false;

  static constexpr const char* KEY_NEW_USER_SPIN_COUNT = "NewUser_SpinCount";
  static constexpr const char* KEY_NEW_USER_BIGWIN_COUNT = "NewUser_BigWinCount";
  static constexpr const char* KEY_NEW_USER_PHASE1_DONE = "NewUser_Phase1Done";
  static constexpr const char* KEY_NEW_USER_PHASE2_DONE = "NewUser_Phase2Done";

  // The symbol the quick-fire step collects.
  int quickFireCollectSym = 0;
  // Set by the spin button on the first tap in this game, before OnFirstClickSpin.
  bool isHaveClickSpin = false;
  bool isUseEffectNodesUneven = false;
  // A respin trigger grants RespinChangeCount respins instead of 6.
  bool IsChangeRespinCount = false;
  int RespinChangeCount = 0;
  bool isMustWinInFree = false;
  // A full collect meter is reset by the theme, not by the engine.
  bool IsCollectLate = false;
  // The reel-done chain calls StopSpinInEnd instead of the merge presentation.
  bool IsStopSpinInEnd = false;
  bool IsSetStop = false;
  // A won respin game starts through PlayFeatureGame instead of the respin window.
  bool IsPlayFeatureGame = false;
  bool IsSpectialResetableSymbolReset = false;
  bool IsShowFirstRespin = false;
  bool IsNeedKnowSymOnReelDown = false;
  // The generator calls ReduceDragonTiger; a won respin plays no "ring".
  bool isDragonVsTiger = false;
  bool IsOnBingoComplete = false;

  // ---- properties ----

  virtual bool winRespinSwitchUseVideo() const { return false; }
  virtual bool hasQuickFire() const { return false; }
  virtual bool triggerWinOnCollected() const { return true; }
  virtual std::string BingoCoinAnimName() const { return "SnowWhite_coins1"; }
  virtual std::string BingoCenterCellPage() const { return "wild"; }
  virtual ui::Vec2 BingoCellTargetOffset() const { return {20, 0}; }
  virtual int PosOff() const { return 4; }
  virtual float BingoCoinFlyDuration() const { return 1.0f; }
  virtual float BingoCoinFlyDurationBefore() const { return 1.2f; }
  virtual bool PlayBingoCoinAnimBeforeFly() const { return false; }
  virtual bool RotateBingoCoinOnFly() const { return false; }
  virtual bool ScaleBingoCellOnCollect() const { return false; }
  virtual bool removeSetupPos() const { return false; }
  virtual bool returnOnWinEffectStop() const { return false; }

  // ---- load and set-up ----

  virtual void PlayLoadingEffect() {}
  // Called only by themes, to add and remove their own event handlers.
  virtual void OnAddEvent() {}
  virtual void OnRemoveEvent() {}
  // The current spin context's total win; every reader of the total goes through here.
  virtual uint64_t GetTotalWin();
  virtual void SetTotalWin(uint64_t win) { (void)win; }
  // By the registry, right after creating the object.
  virtual void OnConstruct(const std::string& themeId) { gameId = themeId; }
  virtual void PlayShowFreeSoundStart() {}
  virtual void PlayShowFreeSoundEnd() {}
  // Both dispose the shared particle layer.
  virtual void OnGameLoad();
  virtual void OnGameExit();
  virtual void InitSlotCollect(View gameView, SlotCollectConfig& config, SlotCollect& collect) {
    (void)gameView, (void)config, (void)collect;
  }
  virtual void InitSlotGame(View gameView, View effectRoot) { (void)gameView, (void)effectRoot; }
  // Shows the level challenge's start popup.
  virtual void OnLoadDone();
  virtual void OnUIStageLoadComplete() {}
  virtual void BindFreeGame(View gameView);
  virtual void BindJackpot(View view);
  // The component holding the collect meters' items.
  virtual View GetTargetAgency(View gameView) { return gameView; }
  virtual std::string GetParticleName(int reelIndex) {
    (void)reelIndex;
    return "FX_Notify";
  }

  // ---- spin ----

  virtual void OnBeforeSpin() {}
  // Applies the new-player guide.
  virtual void AfterProduceWinResult(Grid& grid);
  virtual void OnSpinStart() { spinning = true; }
  virtual void OnSpinEnd() { spinning = false; }
  virtual void OnReelDownStart() {}
  virtual void OnFirstClickSpin() {}
  virtual void NowWillFreeGameInLastReel(int reelIndex) { (void)reelIndex; }
  virtual void KnowSymOnReelDown2(int symbol) { (void)symbol; }
  virtual bool ReduceSymWinProbability(int symbol) {
    (void)symbol;
    return false;
  }
  virtual void NormalWin(TargetController& controller, Grid& grid, float targetMultiple) {
    (void)controller, (void)grid, (void)targetMultiple;
  }
  virtual void ReduceDragonTiger(Grid& grid) { (void)grid; }
  // True keeps the symbol from starting a paying line.
  virtual bool IsExcludeSymbol(uint16_t symbol) {
    (void)symbol;
    return false;
  }

  // ---- reel-done chain (awaited; the chain waits until each completes) ----

  // True: the theme has taken over the end of the spin.
  virtual task::Task<bool> PreReelDoneHandler();
  // True: a respin game was started and the chain re-entered.
  virtual task::Task<bool> AfterReelDoneWinRespinGame();
  virtual task::Task<> AfterReelDonePostHandler();
  virtual void StopSpinInEnd(Grid& grid, Action continuation) { (void)grid, (void)continuation; }
  virtual void PlayAniBeforeQuickFire() {}

  // ---- wins ----

  virtual void OnWin(SlotWinResult& result) { (void)result; }
  // True: only the win-counter message, no line presentation.
  virtual bool OnWinIgnoreSlotEffect() { return false; }
  // True: the theme runs `play` itself later; false: the engine runs it at once.
  virtual bool PlayBeforeSlotEffect(SlotWinResult& result, Action play) {
    (void)result, (void)play;
    return false;
  }
  virtual void OnWinEffect(int column, int row, uint16_t symbol, View symbolView) {
    (void)column, (void)row, (void)symbol, (void)symbolView;
  }
  virtual bool ShouldHideCoinSymbolOnCoinAnimation() { return false; }
  virtual bool UseAlternativeCoinAnimation() { return false; }

  // ---- respin ----

  virtual void OnSpinDone(SlotRespinMaster& master);
  virtual void OnRespinStart() {}
  virtual void OnRespinEnd() {}
  virtual void OnRespinSingleEnd() {}
  // Writes the respin symbol into the cells of the master's current gold frame.
  virtual void ProduceWinRespinResult(TargetController& controller, Grid& grid);
  virtual void PlayFeatureGame(Action continuation) { (void)continuation; }
  virtual void SetSymbol(SymbolNode& node, uint16_t symbol, int index, bool end) {
    (void)node, (void)symbol, (void)index, (void)end;
  }
  virtual void SpectialResetableSymbolReset(std::shared_ptr<ui::MovieClip> symbol,
                                            std::shared_ptr<ui::Object> mask,
                                            std::shared_ptr<ui::TextField> coinText, uint64_t coins,
                                            ResetableSymbol& resetable, bool end, bool isReel2) {
    (void)symbol, (void)mask, (void)coinText, (void)coins, (void)resetable, (void)end, (void)isReel2;
  }
  virtual void SetRespinReelDown(SingleReel& reel) { (void)reel; }
  virtual task::Task<> CollectAniPlay();
  virtual void KnowSymOnReelDown(ResetableSymbol& symbol, bool isreel2) { (void)symbol, (void)isreel2; }
  virtual void KnowSymOnReelDownUpDate(ResetableSymbol& symbol) { (void)symbol; }
  virtual void RandomFeature() {}

  // ---- free games ----

  virtual void OnEnterFreeGame() {}
  virtual void OnStartFreeGame() {}
  virtual void OnLeaveFreeGame() {}
  virtual void OnEndFreeGame() {}
  virtual void OnEndFreeGame2() {}
  virtual void SuperFreeGameEnd();
  virtual void OnFreeGameEnd() {}

  // ---- collect meters and bingo ----

  virtual void OnBingoComplete(Action listener) { (void)listener; }

  // ---- save and exit ----

  virtual void OnSaveGame() {}
  // The simulator's forcing at a draw of the theme's own (a feature the
  // outcome generator does not decide): the next paid spin triggers it.
  // False: the theme has no such feature.
  virtual bool ForceFeature(std::string_view kind, std::string_view type) {
    (void)kind;
    (void)type;
    return false;
  }
  // True when the theme's features play on its game screen's own items (a
  // board of cells, a reel set of the view): a run without the screen would
  // play some other feature, so the simulator plays it with the screen.
  virtual bool FeaturesNeedScreen() const { return false; }
  // The theme's stored state as comparable text (its keys and values),
  // which leaving and re-entering must leave as it was; with a bet, only
  // what it keeps for that bet, which a return to the bet must find again.
  virtual void AddStateDigest(std::string& out, uint64_t bet) const {
    (void)out;
    (void)bet;
  }
  virtual void GameToMianClear();

 private:
  // The default respin start once there is one to start.
  task::Task<bool> StartRespinGame(SlotGame* game, std::shared_ptr<SlotWin_> win);
};

// The generic base every concrete theme derives from with itself as T.
template <class T>
class SlotGameTheme : public SlotGameTheme<void> {};
