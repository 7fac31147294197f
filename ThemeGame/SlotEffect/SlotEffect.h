#pragma once
// SlotEffect: the win presenter of one board of reels: an effect cell over
// every symbol cell, a dark backdrop, the looping win animations of winning
// symbols and the win-line cycle.
//
// Index: shared instance and binding · presentation · cell animations ·
// uneven board · scales and getters · tear-down · fields

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ThemeGame/SlotGame/SlotOrderedMap.h"
#include "ThemeGame/SlotGame/SlotWin_.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Object.h"

namespace ui {
class Component;
class MovieClip;
class SkeletonLoader;
class Transition;
}  // namespace ui
class SlotEffectDef;
class SlotCollectConfig;
class SlotMergeConfig;
class SlotReel;
class SymbolNode;

// The board position of one effect cell the presentation has shown.
class Showing {
 public:
  uint16_t r = 0;
  uint16_t c = 0;
};

// Every wait of a presentation is a tween sequence targeted at rootNode, so
// Stop cancels them together. Effect-cell grids are indexed [column][row].
// The shared instance serves the main reels; secondary boards make their own.
class SlotEffect {
 public:
  using Grid = std::vector<std::vector<ui::Ptr<ui::Component>>>;

  SlotEffect();
  ~SlotEffect();
  SlotEffect(const SlotEffect&) = delete;
  SlotEffect& operator=(const SlotEffect&) = delete;

  // ---- shared instance and binding ----

  // The shared presenter, made on first use (per thread).
  static SlotEffect& Inst();

  // Binds to a board: an effect cell of 200 x 200 over each symbol cell of
  // rows 0 .. rows - 1 of every reel. Whatever an earlier board left is
  // dropped first.
  void Init(ui::Ptr<ui::Component> view, const std::vector<std::shared_ptr<SlotReel>>& reels,
            std::shared_ptr<SlotEffectDef> def, int rows, int columns);
  // Keeps the win transition and the win-effect loaders, then StopEffect.
  void SetEffects(const ui::Ptr<ui::Transition>& transition, std::vector<ui::Ptr<ui::Object>> loaders);
  void SetWinText(ui::Ptr<ui::Object> text) { winCoinText = std::move(text); }
  void SetCollectConfigs(std::vector<std::shared_ptr<SlotCollectConfig>> configs);
  void SetSlotCollectConfig(std::vector<std::shared_ptr<SlotCollectConfig>> configs) {
    collectConfigs = std::move(configs);
  }
  const std::vector<std::shared_ptr<SlotCollectConfig>>& GetSlotCollectConfig() const {
    return collectConfigs;
  }
  void SetMergeConfig(std::shared_ptr<SlotMergeConfig> config) { mergeConfig = std::move(config); }
  // Accepts and keeps nothing.
  void SetWayPoints(const std::vector<std::vector<int32_t>>& paylines, int rows, int columns);

  // ---- presentation ----

  // Shows every winning line at once with the backdrop, "s_win1" and the
  // looping win transition; after 2 s (4 s with 3 or more scatters) calls
  // completeListener. False keeps that display until Stop; true (and not
  // stopped meanwhile) starts the line cycle: one line every 1.5 s, endless.
  // The result is copied: the caller may drop it.
  void Play(const SlotWinResult& result, std::function<bool()> completeListener);
  // Ends the presentation: cancels its pending steps, hides the effect cells
  // (merge cells and NoPlayEffect columns stay), shows the symbols.
  void Stop(bool isResetBlackBg);
  // Names the win-effect loaders "stand" and stops the win transition.
  void StopEffect();
  // Per-spin reset; then Stop.
  void OnSpin(bool isResetBlackBg);
  // Every meter may be served again (the start of a spin).
  void ClearCollected();
  bool IsStopped() const { return stopped; }
  void StopShowLineSound() { showLineSound = false; }
  void ResetShowLineSound() { showLineSound = true; }

  // ---- collect flight ----

  // Serves the next meter not yet served this spin that has something to
  // collect: flies its symbols (grid mode: every cell of the meter's symbol
  // in grids; win mode: the cells of the winning lines) and settles it after
  // the longest flight plus its _time; true then, and completeListener runs
  // once (through the meter's completion when it is full). False: nothing
  // left to collect, completeListener is not called.
  bool OnCollect(const std::vector<uint16_t>& grids, const SlotWin_& results,
                 std::function<void()> completeListener);
  // Flies effect cell [column][row] of grid to the global point target;
  // duration <= 0: distance / 1000, clamped to 0.3 .. 1.2 s.
  void FlyEffectNode(const Grid& grid, int row, int column, int symbol, ui::Vec2 target,
                     std::function<void()> callback, float duration);
  // The same by row-major cell index.
  void FlyEffectNodeById(const Grid& grid, int index, int symbol, ui::Vec2 target,
                         std::function<void()> callback, float duration);
  // Moves cell along the fly curve to global `target` while it shrinks to
  // half, then hides it back where it was and calls landed.
  static void FlyCell(const ui::Ptr<ui::Component>& cell, ui::Vec2 target, float duration,
                      std::function<void()> landed);

  // ---- feature effects ----

  // Full columns of the merge symbol play the merge animation; nextAction
  // runs once (at once when no column is full).
  void OnMerge(const std::vector<uint16_t>& grids, std::function<void()> nextAction);
  // Bingo symbols of the grid fly to the bingo board; listener runs once.
  void OnTriggerBingo(const std::vector<uint16_t>& grids, std::function<void()> listener);
  // The first winning line of a special symbol attacks; callBack runs once:
  // false when none, true at the attack's "byattack" event (or its end).
  void OnSpecialAttack(const SlotWin_& results, std::function<void(bool)> callBack);
  // A sticky overlay on the cell; false when one is there already.
  bool StickSymbol(uint16_t index, std::function<void(ui::Ptr<ui::Object>)> action);
  void StickSymbols(const std::vector<uint16_t>& indices, uint16_t symbol);
  void ClearStickSymbols();
  // Taps on the board pick the overlay under them.
  void StartPick();
  void PausePick(bool yes);
  void StopPick();
  // A tap on the board spins again.
  void ResetRootObjListener();
  // The overlay cell a tap at this point of rootObj picks; -1 off the board.
  int PickIndex(ui::Vec2 local) const;

  // ---- cell animations ----

  // Shows (render) or hides the symbol's looping win animation in the cell.
  void SetSkeleton(int symbol, const ui::Ptr<ui::Component>& cell, bool render);
  // Shows or hides the cell's particle "p0", made on first use.
  void SetSkeletonRotate(int symbol, const ui::Ptr<ui::Component>& cell, bool render);
  bool IsParticleExist(const ui::Ptr<ui::Component>& cell) const;
  void SetAllEffectParticleVisisble(bool visible);
  // Plays `animation` once in effect cell [a][b] (column a, row b).
  void PlayOnce(const std::string& animation, int symbol, int a, int b, std::function<void()> complete);
  // Plays a cell animation looped or once; an empty name or "<empty>" means
  // the symbol's own animation. `listener` runs at the end of a single play.
  void PlayAnim(int symbol, int row, int column, bool render, const std::string& animation,
                std::function<void()> listener, bool loop);

  // ---- uneven board (3 + 1 + 3 cells) ----

  void InitUneven(const ui::Ptr<ui::Component>& mainReel);
  void ClearUneven();

  // ---- scales and getters ----

  void SetParticleScale(ui::Vec2 scale) { particleScale = scale; }
  void SetSkeletonScale(float scale) { skeletonScale = {scale, scale}; }
  void SetSkeletonScale(ui::Vec2 scale) { skeletonScale = scale; }
  // Answers the particle scale, as the game always has.
  ui::Vec2 GetSkeletonScale() const { return particleScale; }
  const ui::Ptr<ui::Object>& GetBlackBG() const { return blackBg; }
  const ui::Ptr<ui::Component>& GetRootObj() const { return rootObj; }
  const Grid& GetEffectNodes() const { return effectNodes; }
  const std::vector<std::vector<std::shared_ptr<SymbolNode>>>& GetSymbolNode() const { return symbolNodes; }
  const std::map<uint16_t, std::shared_ptr<SymbolNode>>& GeteStickSyms() const { return stickSyms; }
  bool IsCollectOnFly() const { return collectOnFly; }
  void SetSymbolNodes(std::vector<std::vector<std::shared_ptr<SymbolNode>>> grid) {
    symbolNodes = std::move(grid);
  }
  void ResetSymbolNodes() { symbolNodes.clear(); }

  // ---- tear-down ----

  // Disposes the effect cells and unbinds; the symbol cells, the view and
  // the sticky map stay.
  void Clear();
  // Disposes the presenter's own backdrop (one taken from the view stays).
  void Destroy();
  // Stop(true), Clear and Destroy when bound; nothing otherwise.
  void Dispose();
  // The game is left: Dispose, then drops what Dispose leaves (the symbol
  // cells, the view, the uneven, feature and sticky grids, the theme's
  // listener, scales and flags), so the next theme finds the presenter new.
  void ReleaseTheme();

  // ---- fields, in declared order ----

  Grid effectNodes;
  Grid effectNodesUneven;
  // On the shared presenter: the feature presenter plays the count-up-first wins.
  bool isUseFeature = false;
  Grid featrureEffectNodes;
  std::map<ui::Ptr<ui::Object>, ui::Ptr<ui::MovieClip>> lights;
  // The line-win text; kept, never written.
  ui::Ptr<ui::Object> winCoinText;
  // Non-null means bound; every tween of the presentation targets it.
  ui::Ptr<ui::Component> rootNode;
  // Parent of the effect cells, the backdrop and the overlays.
  ui::Ptr<ui::Component> rootObj;
  std::shared_ptr<SlotEffectDef> effectDef;
  std::vector<std::shared_ptr<SlotCollectConfig>> collectConfigs;
  std::shared_ptr<SlotMergeConfig> mergeConfig;
  std::vector<ui::Vec2> wayPoints;
  std::vector<ui::Ptr<ui::Object>> winEffects;
  std::weak_ptr<ui::Transition> winTransition;
  bool stopped = false;
  ui::Ptr<ui::Object> blackBg;
  std::vector<std::vector<std::shared_ptr<SymbolNode>>> symbolNodes;
  // The effect cells row by row: index = row x columns + column.
  std::vector<ui::Ptr<ui::Object>> effectNodes2;
  // Width of the first reel.
  int32_t symbolSize = 0;
  uint16_t stickSym = 0;
  std::map<uint16_t, std::shared_ptr<SymbolNode>> stickSyms;
  std::map<uint16_t, bool> mergedCols;
  int32_t lineIndex = 0;
  std::map<ui::Ptr<ui::Object>, bool> mergedNodes;
  // In the order the cells were first shown.
  SlotOrderedMap<ui::Ptr<ui::Component>, Showing> showingNodes;
  std::function<void(std::vector<uint16_t>&)> filterationListener;
  ui::Vec2 particleScale{1, 1};
  ui::Vec2 skeletonScale{1, 1};
  bool showLineSound = true;
  // The cell holders, column by column.
  std::vector<ui::Ptr<ui::Component>> slotCells;
  // Columns whose cells never show win animations and are not hidden by Stop.
  std::set<int32_t> NoPlayEffect;
  bool collectOnFly = false;

 private:
  // Stops a bound presentation and disposes and forgets every cell,
  // overlay and mark of the board (Init's fresh start).
  void DropBoard();
  void ShowLine(bool keepOthers, const SlotLineResult& line);
  void CycleStep();
  // The cell's "skeleton1", made from the symbol's animation entry when missing.
  ui::Ptr<ui::SkeletonLoader> PrepareSkeleton(const std::pair<std::string, std::string>& entry,
                                              const ui::Ptr<ui::Component>& cell);
  void ResetPose(ui::SkeletonLoader& loader) const;
  ui::Ptr<ui::Component> EffectCell(const Grid& grid, int column, int row) const;
  SymbolNode* SymbolCell(int column, int row) const;

  // The result being shown; its lines are walked by the cycle.
  SlotWinResult result_;
  // Numbers the next cycle sound "s_win" + n; -1 or 0 silences the cycle.
  int soundCounter_ = 0;
  tween::Sequence waitSeq_;   // the all-lines phase
  uint64_t playCount_ = 0;    // Play calls so far
  tween::Sequence cycleSeq_;  // the line cycle
  // blackBg is the presenter's own "bg_normal" graph.
  bool ownsBackdrop_ = false;
};
