#pragma once
// SlotReel: one reel column on the game screen: rolls its cells towards the
// column's part of the drawn grid, stops with an overshoot and settle, plays
// the stop sound and the anticipation effect, and reports when it stopped.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/tween/Tween.h"
#include "platform/ui/Object.h"

namespace ui {
class Component;
class SkeletonLoader;
}  // namespace ui
class SymbolNode;

// Geometry: node 0 is the lowest cell and node `row` the highest; the extra
// node above the visible cells only ever shows fillers. Screen y grows
// downwards: the roll moves every node down and a node that passes yOut
// re-enters at yIn. The cell index of node i is reelIdx + i x col.
//
// The spin decides before the roll; the column only shows the outcome. Roll
// and End take one symbol id per visible row, bottom row first.
class SlotReel {
 public:
  using SymbolSetter = std::function<void(SymbolNode& node, uint16_t sym, uint16_t idx, bool end)>;
  using Action = std::function<void()>;

  // Builds the column from the component `reel`. With spectialSetSymbol the
  // theme's SetSymbol hook sets every symbol, else the column's own SetSymbol.
  SlotReel(ui::Ptr<ui::Component> reel, int reelIdx, uint16_t row, uint16_t col, bool spectialSetSymbol);
  ~SlotReel();
  SlotReel(const SlotReel&) = delete;
  SlotReel& operator=(const SlotReel&) = delete;

  // Rolls COUNT = reelIdx + 4 (35 when long) + nearWinCoef laps at three laps
  // a second, then settles for 0.2 s. `listener` (may be empty) runs once
  // when the column has stopped.
  void Roll(const std::vector<uint16_t>& syms, Action listener, bool isLongRoll);
  // Quick stop onto `syms`. True: `listener` runs when the column has
  // stopped and the roll's own listener never does. False (no roll, or too
  // late to gain time): nothing changed, the roll calls its own listener.
  bool End(const std::vector<uint16_t>& syms, Action listener);

  // The column's own symbol setter.
  void SetSymbol(SymbolNode& n, uint16_t sym, uint16_t idx, bool end);
  // A filler: 0 .. symbolFrameCount, redrawn while excluded in this phase.
  int RandomSymbol();
  // Under the climb feature: the cell's "n6" mark, and the climbing symbol drawn on top.
  void ShowClimbMark(SymbolNode& n, bool climbing);
  void SetNearWinCoef(float time) { nearWinCoef = time; }
  void BeginNotifyReelEffect();
  void EndNotifyReelEffect();

  // Screen position of node idx's pivot point.
  ui::Vec2 GetSymbolWorldPosition(int idx) const;
  // The component's width, truncated.
  int GetReelSize() const;
  const std::vector<std::shared_ptr<SymbolNode>>& GetSymbols() const { return symbols; }
  // Null past the last node.
  std::shared_ptr<SymbolNode> GetSymbolNode(int row) const;
  std::shared_ptr<SymbolNode> GetSymbolNode(uint16_t row) const {
    return GetSymbolNode(static_cast<int>(row));
  }
  const ui::Ptr<ui::Component>& GetRootComp() const { return rootComp; }
  const ui::Ptr<ui::Object>& GetNotifyEffect() const { return notifyEffect; }
  int GetReelIdx() const { return reelIdx; }
  uint16_t GetRow() const { return row; }
  uint16_t GetSymCount() const { return symCount; }
  const std::vector<uint16_t>& GetAlternativeReelSymbols() const { return alternativeReelSymbols; }
  void AddSymCount(int plus) { symCount = static_cast<uint16_t>(symCount + plus); }
  void SetSymCount(int n) { symCount = static_cast<uint16_t>(n); }
  void SetSymCount(uint16_t n) { symCount = n; }
  void SetAtnReelSymbols(const std::vector<int32_t>& list);
  void SetAtnReelSymbols(std::vector<uint16_t> list) { alternativeReelSymbols = std::move(list); }
  // Shows or hides the loader of node `row` in `stickys`.
  void StickNotify(int row, bool yes);
  // Passes every node to the clear listener of SlotSymbolController.
  void ClearSymbols();
  void ResetSymbolListener();
  // Moves every node back to its start y and empties the node list.
  void Dispose();
  // Clears the hold-and-spin mini reel of every node; called before each spin.
  void Reset();
  // Redraws the coin text of every visible cell showing the respin symbol
  // (the stored multiple times the current bet); run on every bet change.
  void UpdateRespinGold();

  // ---- hold-and-spin operations (SlotReelRespin.cpp) ----
  // The counters are shared by every column of one call sequence: the caller
  // sets them to 0 and passes the same variable to each column in order.

  // Starts the respin roll of every visible cell; column 0's cells all take
  // respinIdx, a later column's started cells take it and advance it.
  void Respin(int& respinIdx);
  // The same for a second respin grid: callback (then the theme's
  // OnRespinSingleEnd) once `hight` cells of column noFullIndex are done.
  void NewRespin(int& respinIdx, int _col, Action callback, int noFullIndex, float hight, bool isReel2);
  // Plays the coin animation on every coin cell; the longest play in
  // seconds, 0 when none played, -1 when the theme plays its own.
  float TryShowCoinAnimation();
  // Collects the coin cells one after another, 0.5 s apart, numbered through idx.
  void CollectRespinGold(int& idx);
  // The mini reel of node `row` holds its coin or boost.
  bool CellStuck(int row) const;

  // ---- fields, in declared order ----

  std::vector<ui::Vec2> oposes;
  // Frame numbers themes set; the hold-and-spin cells draw their fillers from it.
  std::vector<uint16_t> alternativeReelSymbols;
  ui::Ptr<ui::Component> root;
  // Whole laps added to the roll and the switch for the anticipation effect;
  // cleared when a roll or quick stop completes.
  float nearWinCoef = 0;
  // False when a stand listener claimed a node at the stop: the completion
  // call then waits 0.3 s.
  bool stopped = true;
  uint16_t symbolFrameCount = 0;
  float yIn = 0;
  float yOut = 0;
  // One lap: yOut - yIn.
  float yStep = 0;
  // Travel of the current roll in pixels.
  float S = 0;
  // Nodes taking part, counted from node 0.
  uint16_t symCount = 0;
  uint16_t row = 0;
  uint16_t col = 0;
  // Target of the roll tweens.
  ui::Ptr<ui::Component> rootComp;
  ui::Ptr<ui::Object> notifyEffect;
  int reelIdx = 0;
  // Laps completed by node 0 in the current roll or stop.
  int iterSymbolCount = 0;
  bool playSound = true;
  std::vector<std::shared_ptr<SymbolNode>> symbols;
  // Child "effect_" + (i + 1) for node i; null where it is missing.
  std::vector<ui::Ptr<ui::SkeletonLoader>> stickys;
  float endTime = 0;
  float endLength = 0;
  bool notifyStarted = false;
  SymbolSetter setSymbolListener;

 private:
  // What one roll or quick stop moves towards, fixed when it starts.
  struct Plan {
    std::vector<uint16_t> syms;
    int count = 0;
    double duration = 0;  // T, or endTime
    float length = 0;     // S, or endLength
    float overshot = 0;
    double winCoefTime = 0;
    bool hasFreeSymbol = false;
    bool hasBonusSymbol = false;
    bool quick = false;
    std::vector<float> startY;  // the roll's start positions, or the quick stop's snapshot
    // Per node: its object, read and moved every frame, and the wrap's quotient of the last frame.
    struct Cell {
      ui::Object* root = nullptr;
      int32_t laps = 0;
    };
    mutable std::vector<Cell> cells;
  };

  int Parts() const;
  std::vector<Plan::Cell> Cells() const;
  void Step(const Plan& plan, double f);
  void PlayStopSounds(const Plan& plan);
  void OfferStand();
  void Finish(Action listener);
  void Setter(SymbolNode& n, uint16_t sym, uint16_t idx, bool end);

  tween::Tween rollTween_;   // carries the id "roll" + reelIdx
  tween::Tween stopTween_;   // the quick stop; no id
  tween::Tween delayTween_;  // the 0.3 s held completion
};
