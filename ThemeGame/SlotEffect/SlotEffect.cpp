// Index: [SECTION] helpers · [SECTION] binding · [SECTION] presentation ·
// [SECTION] cell animations · [SECTION] uneven board · [SECTION] tear-down

#include "ThemeGame/SlotEffect/SlotEffect.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

#include "SlotCore/SlotCore/Assets/AssetManager.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "ThemeGame/SlotBingoFeature/SlotClimbFeature.h"
#include "ThemeGame/SlotBingoFeature/SlotStickyFeature.h"
#include "ThemeGame/SlotGame/SlotCollectConfig.h"
#include "ThemeGame/SlotGame/SlotEffectDef.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/Target/TargetController.h"
#include "ThemeGame/SlotReel/SlotReel.h"
#include "ThemeGame/SlotReel/SymbolNode.h"
#include "platform/anim/SkeletonState.h"
#include "platform/core/Lazy.h"
#include "platform/core/Log.h"
#include "platform/fx/Particle.h"
#include "platform/tween/TweenClock.h"
#include "platform/ui/Component.h"
#include "platform/ui/Graph.h"
#include "platform/ui/MovieClip.h"
#include "platform/ui/PackageRegistry.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/Transition.h"

// ---- [SECTION] helpers ----

namespace {

constexpr float kEffectCellSize = 200;
// The all-lines phase, and its length when the spin placed 3 or more scatters.
constexpr double kAllLinesWait = 2.0;
// The longer wait needs a scatter list of at least 3: with 2 scatters, or with no game or
// controller to ask, Play waits 2 s; with 3 it waits 4 s.
constexpr double kAllLinesWaitScatter = 4.0;
constexpr double kLineCycleStep = 1.5;

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
  return s;
}

// False when no theme is running, so ResetPose then does its full reset.
bool RemoveSetupPos() {
  SlotGameTheme<>* theme = SlotGame::RunningTheme();
  return theme && theme->removeSetupPos();
}

// Null for a null cell, for a cell without a "skeleton1" child, and for a child of that name that
// is not a skeleton loader. Callers test that one result.
ui::Ptr<ui::SkeletonLoader> SkeletonOf(const ui::Ptr<ui::Component>& cell) {
  return cell ? std::dynamic_pointer_cast<ui::SkeletonLoader>(cell->FindChild("skeleton1")) : nullptr;
}

// Plays `name` once when the loader's skeleton has it; otherwise logs and
// completes at once, so a missing animation never stalls its caller.
bool SafelyPlayOnce(ui::SkeletonLoader& loader, const std::string& name,
                    const std::function<void()>& complete) {
  const auto& data = loader.skeleton();
  if (!data || !data->FindAnimation(name)) {
    core::Log::Errorf("skeleton {} has no animation {}", loader.Path(), name);
    if (complete) complete();
    return false;
  }
  loader.SetVisible(true);
  loader.SetAnimation(name, false);
  // Read after SetAnimation, so the entry on track 0 is the one just started and the completion
  // hook goes on the right play.
  anim::TrackEntryPtr entry = loader.statePtr() ? loader.statePtr()->Current(0) : nullptr;
  // Without an entry nothing would ever fire onComplete, so the completion runs here. The result
  // is still true: false is kept for an animation the skeleton lacks.
  if (!entry) {
    if (complete) complete();
    return true;
  }
  // The callback is captured by copy, since `complete` is a reference that may be gone by the time
  // the animation ends.
  entry->onComplete = [complete](anim::TrackEntry&) {
    if (complete) complete();
  };
  return true;
}

}  // namespace

SlotEffect::SlotEffect() = default;

// The callbacks of both sequences capture this, so neither may outlive the presenter.
SlotEffect::~SlotEffect() {
  waitSeq_.Kill();
  cycleSeq_.Kill();
}

SlotEffect& SlotEffect::Inst() {
  return core::Lazy<SlotEffect>::Inst();
}

// Rows are checked against their own column, as columns may differ in length: on the 3 + 1 + 3
// uneven board, column 1 row 0 is a cell and column 1 row 1 gives null.
ui::Ptr<ui::Component> SlotEffect::EffectCell(const Grid& grid, int column, int row) const {
  if (column < 0 || row < 0 || column >= static_cast<int>(grid.size())) return nullptr;
  const auto& cells = grid[column];
  return row < static_cast<int>(cells.size()) ? cells[row] : nullptr;
}

// The pointer is borrowed from symbolNodes and null outside the grid or for an empty slot. Don't
// keep it across a call that clears or replaces symbolNodes.
SymbolNode* SlotEffect::SymbolCell(int column, int row) const {
  if (column < 0 || row < 0 || column >= static_cast<int>(symbolNodes.size())) return nullptr;
  const auto& cells = symbolNodes[column];
  return row < static_cast<int>(cells.size()) ? cells[row].get() : nullptr;
}

// ---- [SECTION] binding ----

void SlotEffect::Init(ui::Ptr<ui::Component> view, const std::vector<std::shared_ptr<SlotReel>>& reels,
                      std::shared_ptr<SlotEffectDef> def, int rows, int columns) {
  // Nothing of an earlier board may reach this one.
  DropBoard();
  // Set after DropBoard, which still needs the previous rootNode to cancel the tweens targeted at
  // it. The two fields start equal but end apart: Clear resets rootNode, which marks the presenter
  // unbound, while rootObj stays until ReleaseTheme or the next Init.
  rootNode = view;
  rootObj = view;
  effectDef = std::move(def);
  if (!view) {
    core::Log::Error("SlotEffect: no effect root to bind");
    return;
  }

  // A "bg" child belongs to the view and is just borrowed; ownsBackdrop_ records this so that
  // Destroy and DropBoard dispose a backdrop made here and leave a borrowed one alone.
  if (auto bg = view->FindChild("bg")) {
    blackBg = std::move(bg);
    ownsBackdrop_ = false;
  } else {
    auto graph = std::make_shared<ui::Graph>();
    graph->name = "bg_normal";
    graph->DrawRect(view->width(), view->height(), 0, {0, 0, 0, 1}, {0, 0, 0, 0.5f});
    // Added before the cell holders of the loop below, so the effect cells are drawn over the
    // backdrop.
    view->AddChild(graph);
    blackBg = graph;
    ownsBackdrop_ = true;
  }
  blackBg->SetVisible(false);

  symbolNodes.clear();
  slotCells.clear();
  symbolSize = reels.empty() || !reels[0] ? 0 : reels[0]->GetReelSize();
  for (const auto& reel : reels) {
    std::vector<std::shared_ptr<SymbolNode>> column;
    std::vector<ui::Ptr<ui::Component>> cells;
    for (int r = 0; r < rows; ++r) {
      // A null reel still gives a column of null nodes and hidden cells, which keeps symbolNodes
      // and effectNodes the same shape, so one [column][row] pair addresses both.
      column.push_back(reel ? reel->GetSymbolNode(r) : nullptr);
      auto cell = std::make_shared<ui::Component>();
      cell->SetSize(kEffectCellSize, kEffectCellSize);
      cell->SetVisible(false);
      // The holder carries the board position and the cell sits at (0, 0) inside it, so a cell
      // that is moved can be put back without asking the reel again. Tear-down disposes the
      // holders through slotCells.
      auto holder = std::make_shared<ui::Component>();
      view->AddChild(holder);
      if (reel) holder->SetPosition(view->GlobalToLocal(reel->GetSymbolWorldPosition(r)));
      holder->AddChild(cell);
      cell->SetPosition(0, 0);
      slotCells.push_back(holder);
      cells.push_back(std::move(cell));
    }
    symbolNodes.push_back(std::move(column));
    effectNodes.push_back(std::move(cells));
  }
  // Flattens the grid row by row: with 5 columns, row 1 column 2 becomes index 7. Missing cells
  // are skipped, so the index formula holds as long as columns is not above the number of reels.
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      if (auto cell = EffectCell(effectNodes, c, r)) effectNodes2.push_back(cell);
    }
  }

  // The stuck symbols of the current bet, drawn under the backdrop.
  const std::string pkg = Lower(SlotGame::RunningGameId());
  SlotStickyFeature::Inst().Apply([&](int32_t index, uint16_t symbol, uint16_t) {
    if (columns <= 0) return;
    auto coin =
        std::dynamic_pointer_cast<ui::Component>(ui::PackageRegistry::Inst().CreateObject(pkg, "GameCoin"));
    if (!coin) return;
    view->AddChildAt(coin, view->GetChildIndex(*blackBg));
    // The index is row-major: with 5 columns, 7 gives column 2 and row 1. When that cell has no
    // symbol node or the node has no root, the coin keeps the position it was created with.
    if (SymbolNode* node = SymbolCell(index % columns, index / columns); node && node->GetRoot()) {
      const ui::Object& o = *node->GetRoot();
      // The centre goes through global coordinates because the symbol lives under the reel and the
      // coin under the view. The position then set is the coin's corner, hence the half sizes: a
      // centre x of 300 and a width of 100 give 250.
      const ui::Vec2 centre = view->GlobalToLocal(o.LocalToGlobal({o.width() / 2, o.height() / 2}));
      coin->SetPosition(centre.x - coin->width() / 2, centre.y - coin->height() / 2);
    }
    // Frames count from 0 and symbols from 1, so symbol 5 shows frame 4; symbol 0 is clamped to
    // frame 0.
    if (auto sym = std::dynamic_pointer_cast<ui::MovieClip>(coin->FindChild("sym")))
      sym->SetFrame(std::max(static_cast<int>(symbol) - 1, 0));
    if (auto text = coin->FindChild("coin")) text->SetVisible(false);
  });
}

void SlotEffect::SetEffects(const ui::Ptr<ui::Transition>& transition,
                            std::vector<ui::Ptr<ui::Object>> loaders) {
  // Held weakly: the presenter does not keep the transition alive, and Play and StopEffect lock it
  // first and skip it once it is gone.
  winTransition = transition;
  winEffects = std::move(loaders);
  StopEffect();
}

void SlotEffect::SetCollectConfigs(std::vector<std::shared_ptr<SlotCollectConfig>> configs) {
  collectConfigs = std::move(configs);
  for (const auto& config : collectConfigs) {
    if (!config) continue;
    // Brings the meter's display up to date as it is bound. SetSlotCollectConfig stores a list
    // without this refresh.
    config->RefreshReward();
    config->RefreshProgress();
  }
}

void SlotEffect::SetWayPoints(const std::vector<std::vector<int32_t>>& paylines, int rows, int columns) {
  (void)paylines, (void)rows, (void)columns;
}

// ---- [SECTION] presentation ----

void SlotEffect::Play(const SlotWinResult& result, std::function<bool()> completeListener) {
  // A StopShowLineSound call therefore lasts no longer than the next Play.
  showLineSound = true;
  // Must come first: Stop hides the backdrop, names the loaders "stand" and sets stopped, all of
  // which the lines below turn round again for the new result.
  Stop(true);
  result_ = result;
  for (auto& loader : winEffects) {
    if (loader) loader->name = "show";
  }
  if (auto t = winTransition.lock()) t->Play({}, 0);
  if (blackBg) blackBg->SetVisible(true);
  stopped = false;
  // The first cycle step hides whatever this list holds, so it has to start empty and collect just
  // the cells of this result.
  showingNodes.clear();

  SlotAudio::Inst().PlaySound("s_win1");
  // "s_win1" has just played for the all-lines phase, so the line cycle goes on from 2.
  soundCounter_ = 2;
  for (const SlotLineResult& line : result_._winLines)
    ShowLine(true, line);

  SlotGame* game = SlotGame::Inst();
  const bool manyScatters =
      game && game->_controller && game->_controller->_scatters && game->_controller->_scatters->size() >= 3;
  auto& clock = tween::TweenClock::lib();
  // The callback compares this number with playCount_. If completeListener starts another result,
  // say play is 4 and the counter has become 5, the callback returns and leaves the new sequences
  // alone.
  const uint64_t play = ++playCount_;
  waitSeq_ = clock.NewSequence()
                 .AppendInterval(manyScatters ? kAllLinesWaitScatter : kAllLinesWait)
                 .AppendCallback([this, play, completeListener = std::move(completeListener)] {
                   if (SlotGame* g = SlotGame::Inst()) g->_normalWin = false;
                   // Without a listener the line cycle starts, as if it had answered true.
                   const bool goOn = completeListener ? completeListener() : true;
                   // The complete function may have stopped the presentation
                   // itself, or gone on to the next result's: killing the
                   // tweens below would drop that one's completion.
                   if (!goOn || stopped || play != playCount_ || result_._winLines.empty()) return;
                   lineIndex = 0;
                   // Has to happen before cycleSeq_ is made: that sequence targets rootNode too
                   // and would be killed with the rest.
                   if (rootNode) tween::TweenClock::lib().KillByTarget(rootNode);
                   // Shows the first line at once, as the sequence below begins with its interval.
                   // After a 2 s wait, lines change at 2.0, 3.5, 5.0 s and so on.
                   CycleStep();
                   cycleSeq_ = tween::TweenClock::lib()
                                   .NewSequence()
                                   .AppendInterval(kLineCycleStep)
                                   .AppendCallback([this] { CycleStep(); })
                                   .SetLoops(-1)
                                   .SetTarget(rootNode);
                 })
                 .SetTarget(rootNode);
}

void SlotEffect::CycleStep() {
  const int n = static_cast<int>(result_._winLines.size());
  // Also guards the modulo below against a division by zero.
  if (n == 0) return;
  // With 3 lines the steps play "s_win2", "s_win3" and "s_win4", then lineIndex wraps to 0 and the
  // counter becomes -1. With 12 lines "s_win10" plays for the ninth; the counter then reaches 11,
  // and 11 % 11 = 0 silences the rest. A single line plays none.
  if (soundCounter_ > 0 && n >= 2) {
    // The flag is read from the shared presenter, so a secondary board's cycle follows that flag
    // and not its own. A muted step still advances the counter.
    if (Inst().showLineSound) SlotAudio::Inst().PlaySound("s_win" + std::to_string(soundCounter_));
    ++soundCounter_;
  }
  ShowLine(false, result_._winLines[static_cast<size_t>(lineIndex % n)]);
  lineIndex = (lineIndex + 1) % n;
  // One sound per line in the first pass, "s_win10" at most; silent after.
  soundCounter_ = lineIndex == 0 ? -1 : soundCounter_ % 11;
}

void SlotEffect::ShowLine(bool keepOthers, const SlotLineResult& line) {
  // Columns marked in mergedCols are left alone in both directions: their cells are neither hidden
  // here nor given a win animation.
  const auto merged = [this](int column) {
    auto it = mergedCols.find(static_cast<uint16_t>(column));
    return it != mergedCols.end() && it->second;
  };
  if (!keepOthers) {
    // Goes through each cell shown since Play, not just the previous line's, because the first
    // cycle step has to clear the whole all-lines display. Hiding comes before showing, so a cell
    // shared by the old and the new line ends up visible.
    for (auto& [cell, at] : showingNodes) {
      if (merged(at.c)) continue;
      if (cell) cell->SetVisible(false);
      if (SymbolNode* node = SymbolCell(at.c, at.r)) node->SetVisible(true);
    }
  }
  if (!line._symbols) return;
  SlotGameTheme<>* theme = SlotGame::RunningTheme();
  const Grid& grid = theme && theme->isUseEffectNodesUneven ? effectNodesUneven : effectNodes;
  for (const SlotCell& s : *line._symbols) {
    // The triple is row, column, symbol: {1, 2, 7} is symbol 7 in column 2, row 1. EffectCell and
    // SymbolCell take the column first.
    const uint16_t r = s[0], c = s[1], symbol = s[2];
    if (merged(c) || NoPlayEffect.count(c)) continue;
    auto cell = EffectCell(grid, c, r);
    if (!cell) continue;
    cell->SetVisible(true);
    cell->SetAlpha(1);
    showingNodes.Set(cell, Showing{r, c});
    // The effect cell stands in for the symbol; the next cycle step or Stop makes the symbol
    // visible again.
    if (SymbolNode* node = SymbolCell(c, r)) node->SetVisible(false);
    SetSkeleton(symbol, cell, true);
    if (theme) theme->OnWinEffect(c, r, symbol, cell);
    SetSkeletonRotate(symbol, cell, true);
  }
}

void SlotEffect::Stop(bool isResetBlackBg) {
  SlotClimbFeature::Inst().StopEffect();
  // Read by the callback in Play, which must not start the line cycle when its completeListener
  // has stopped the presentation.
  stopped = true;
  if (rootNode) tween::TweenClock::lib().KillByTarget(rootNode);
  // Killed by handle as well, since the kill by target is skipped when rootNode is null.
  waitSeq_.Kill();
  cycleSeq_.Kill();
  for (size_t c = 0; c < effectNodes.size(); ++c) {
    for (const auto& cell : effectNodes[c]) {
      if (!cell) continue;
      // Merge cells keep their animation through this Stop. Their marks are cleared further down,
      // after the loop has used them, so the next Stop hides them unless they are marked again.
      if (mergedNodes.count(cell) || NoPlayEffect.count(static_cast<int32_t>(c))) continue;
      // Hiding ignores the symbol, so -1 is just a placeholder here.
      SetSkeleton(-1, cell, false);
      cell->SetVisible(false);
    }
  }
  for (const auto& column : effectNodesUneven) {
    for (const auto& cell : column) {
      if (!cell) continue;
      SetSkeleton(-1, cell, false);
      cell->SetVisible(false);
    }
  }
  for (const auto& column : symbolNodes) {
    for (const auto& node : column) {
      if (node) node->SetVisible(true);
    }
  }
  if (isResetBlackBg && blackBg) blackBg->SetVisible(false);
  mergedNodes.clear();
  StopEffect();
}

void SlotEffect::StopEffect() {
  SlotGameTheme<>* theme = SlotGame::RunningTheme();
  for (auto& loader : winEffects) {
    if (!loader) continue;
    // Such a theme keeps its win effects (and the transition) running.
    if (theme && theme->returnOnWinEffectStop()) return;
    loader->name = "stand";
  }
  if (auto t = winTransition.lock()) t->Stop();
}

void SlotEffect::ClearCollected() {
  for (auto& config : collectConfigs) {
    if (config) config->_collected = false;
  }
}

void SlotEffect::OnSpin(bool isResetBlackBg) {
  ClearCollected();
  // Cleared before Stop, which would otherwise spare the merge cells: a new spin hides them too.
  mergedNodes.clear();
  Stop(isResetBlackBg);
}

// ---- [SECTION] cell animations ----

void SlotEffect::ResetPose(ui::SkeletonLoader& loader) const {
  // Themes that answer true here carry the current pose into the next animation.
  if (RemoveSetupPos()) return;
  if (anim::SkeletonState* state = loader.statePtr()) {
    state->SetToSetupPose();
    // Empties track 0, the one the animations here play on, so nothing of the previous symbol's
    // animation runs on under the next.
    state->SetEmptyAnimation(0, 0);
  }
}

ui::Ptr<ui::SkeletonLoader> SlotEffect::PrepareSkeleton(const std::pair<std::string, std::string>& entry,
                                                        const ui::Ptr<ui::Component>& cell) {
  // An existing loader is reused with the skeleton it has; the path in entry.first is read just
  // when the loader is made.
  auto loader = SkeletonOf(cell);
  if (!loader) {
    loader = std::make_shared<ui::SkeletonLoader>();
    const std::string& path = entry.first;
    // The package item is the last part of the path: "a/b/c" gives "c", and a path without a slash
    // is used whole.
    const size_t slash = path.find_last_of('/');
    const std::string item = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string pkg = Lower(SlotGame::RunningGameId());
    auto found = ui::PackageRegistry::Inst().GetItem(pkg, item);
    if (found && found->skeleton) {
      const ui::Vec2 size = found->node.size.value_or(ui::Vec2{});
      loader->SetSkeleton(found->skeleton, size.x, size.y, {0, 0});
    } else {
      core::Log::Errorf("SlotEffect: no skeleton {} in package {}", item, pkg);
    }
    // Named and added even when no skeleton was found, so later calls find this loader and neither
    // search nor log again.
    loader->name = "skeleton1";
    cell->AddChild(loader);
  }
  ResetPose(*loader);
  // Applied on each call, so a change through SetSkeletonScale reaches loaders that already exist
  // the next time they play.
  loader->SetScale(skeletonScale.x, skeletonScale.y);
  return loader;
}

void SlotEffect::SetSkeleton(int symbol, const ui::Ptr<ui::Component>& cell, bool render) {
  if (!cell) return;
  if (!render) {
    auto loader = SkeletonOf(cell);
    if (!loader) return;
    ResetPose(*loader);
    // The loader stays in the cell for reuse with its mesh off. The cell's own visibility is left
    // to the caller.
    loader->meshEnabled = false;
    return;
  }
  // A symbol without an animation entry shows nothing over its cell.
  const auto* entry = effectDef ? effectDef->Find(symbol) : nullptr;
  if (!entry) return;
  auto loader = PrepareSkeleton(*entry, cell);
  loader->SetAnimation(entry->second, true);
  SlotClimbFeature::Inst().PlayEffect(cell);
  // Needed because an earlier hide may have turned the mesh of this reused loader off.
  loader->meshEnabled = true;
}

void SlotEffect::SetSkeletonRotate(int symbol, const ui::Ptr<ui::Component>& cell, bool render) {
  (void)symbol;
  if (!cell) return;
  auto graph = std::dynamic_pointer_cast<ui::Graph>(cell->FindChild("p0"));
  if (!graph) {
    graph = std::make_shared<ui::Graph>();
    const std::string id = SlotGame::RunningGameId();
    // Graph "p0" is added to the cell with or without a particle in it, so loading is attempted
    // once a cell.
    if (!id.empty() && AssetManager::AssetReady(id, true)) {
      if (auto particle = AssetManager::GetInstantiateSceneObject(id, "FX_Rotate", ".fx.json")) {
        particle->localScale = {particle->localScale.x * 100, particle->localScale.y * 100, 1};
        particle->localRotation = {};
        particle->active = true;
        graph->SetNativeObject(std::move(particle));
      }
    }
    graph->name = "p0";
    // Index 1 is the place right after "skeleton1" when SetSkeleton has made that child first,
    // which is why ShowLine calls SetSkeleton before this method.
    cell->AddChildAt(graph, 1);
    // Set once, when the graph is made: a later SetParticleScale does not reach cells that already
    // have "p0".
    graph->SetScale(particleScale.x, particleScale.y);
  }
  graph->SetVisible(render);
}

bool SlotEffect::IsParticleExist(const ui::Ptr<ui::Component>& cell) const {
  return cell && std::dynamic_pointer_cast<ui::Graph>(cell->FindChild("p0")) != nullptr;
}

void SlotEffect::SetAllEffectParticleVisisble(bool visible) {
  SlotGame* game = SlotGame::Inst();
  const int rows = game ? game->_row : 0;
  const int columns = game ? game->_col : 0;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      auto cell = EffectCell(effectNodes, c, r);
      // The check keeps this a pure switch, because SetSkeletonRotate would make a particle in a
      // cell that has none.
      if (IsParticleExist(cell)) SetSkeletonRotate(0, cell, visible);
    }
  }
}

void SlotEffect::PlayOnce(const std::string& animation, int symbol, int a, int b,
                          std::function<void()> complete) {
  for (const auto& column : symbolNodes) {
    for (const auto& node : column) {
      if (node) node->SetVisible(true);
    }
  }
  auto cell = EffectCell(effectNodes, a, b);
  if (cell) {
    cell->SetVisible(true);
    // Makes the loader if needed and starts the symbol's looping animation, which the single play
    // below replaces. If the requested animation is missing, the loop keeps running and complete
    // is called at once.
    SetSkeleton(symbol, cell, true);
  }
  // A cell off the grid gives a null loader too, so that case ends in the same log and completion.
  auto loader = SkeletonOf(cell);
  if (!loader) {
    core::Log::Errorf("PlayOnce: {} has no skeleton1 in cell {} {}", SlotGame::RunningGameId(), a, b);
    if (complete) complete();
    return;
  }
  SafelyPlayOnce(*loader, animation, complete);
}

void SlotEffect::PlayAnim(int symbol, int row, int column, bool render, const std::string& animation,
                          std::function<void()> listener, bool loop) {
  core::Log::Infof("PlayAnim row {} column {} of {} columns: {}", row, column, effectNodes.size(), animation);
  // The parameters come as row, column, while PlayOnce takes the column first and EffectCell
  // expects it first.
  auto cell = EffectCell(effectNodes, column, row);
  if (!cell) {
    // A single play that cannot start still runs its listener, so the caller's sequence goes on. A
    // looping call never runs it, nor does one with render false.
    if (!loop && listener) listener();
    return;
  }
  cell->SetVisible(true);
  if (!render) {
    SetSkeleton(symbol, cell, false);
    return;
  }
  const auto* entry = effectDef ? effectDef->Find(symbol) : nullptr;
  if (!entry) {
    if (!loop && listener) listener();
    return;
  }
  auto loader = PrepareSkeleton(*entry, cell);
  const std::string name = animation.empty() || animation == "<empty>" ? entry->second : animation;
  if (loop) {
    loader->SetAnimation(name, true);
  } else {
    SafelyPlayOnce(*loader, name, listener);
  }
  loader->meshEnabled = true;
}

// ---- [SECTION] uneven board ----

void SlotEffect::InitUneven(const ui::Ptr<ui::Component>& mainReel) {
  effectNodesUneven.clear();
  struct Column {
    const char* name;
    int count;
  };
  // The entries become columns 0, 1 and 2 of effectNodesUneven. The child nodes are named from 1,
  // so row 0 of a column is "n1".
  const Column columns[] = {{"r1", 3}, {"reel_feature", 1}, {"r5", 3}};
  for (int ci = 0; ci < 3; ++ci) {
    const Column& col = columns[ci];
    auto holder =
        mainReel ? std::dynamic_pointer_cast<ui::Component>(mainReel->FindChild(col.name)) : nullptr;
    std::vector<ui::Ptr<ui::Component>> list;
    for (int i = 0; i < col.count; ++i) {
      auto found = holder ? holder->FindChild("n" + std::to_string(i + 1)) : nullptr;
      if (!found || !rootObj) {
        core::Log::Errorf("InitUneven: 找不到 cell -> reel:{0} row:{1}", ci, i);
        continue;
      }
      auto cell = std::make_shared<ui::Component>();
      cell->SetSize(kEffectCellSize, kEffectCellSize);
      // The single cell stands for a whole column: 200 x 200 drawn at scale 3 covers 600 x 600.
      if (col.count == 1) cell->SetScale(3, 3);
      cell->SetPivot(0, 0, true);
      cell->SetPosition(
          rootObj->GlobalToLocal(found->LocalToGlobal({found->width() / 2, found->height() / 2})));
      rootObj->AddChild(cell);
      list.push_back(std::move(cell));
    }
    // Pushed even when empty, so a missing reel does not shift the indices of the columns after
    // it.
    effectNodesUneven.push_back(std::move(list));
  }
}

void SlotEffect::ClearUneven() {
  for (const auto& column : effectNodesUneven) {
    for (const auto& cell : column) {
      if (!cell) continue;
      SetSkeleton(-1, cell, false);
      // Looked up directly, as SetSkeletonRotate would make a particle in a cell about to be
      // disposed.
      if (auto p0 = cell->FindChild("p0")) p0->SetVisible(false);
      cell->SetVisible(false);
      cell->RemoveFromParent();
      cell->Dispose();
    }
  }
  effectNodesUneven.clear();
}

// ---- [SECTION] tear-down ----

void SlotEffect::Clear() {
  // The effect cells are children of these holders, so effectNodes and effectNodes2 just drop
  // their references below.
  for (auto& holder : slotCells) {
    if (holder) holder->Dispose();
  }
  for (auto& column : effectNodes)
    column.clear();
  effectNodes.clear();
  mergedCols.clear();
  wayPoints.clear();
  lights.clear();
  slotCells.clear();
  effectNodes2.clear();
  winEffects.clear();
  winTransition.reset();
  effectDef.reset();
  // From here on the presenter counts as unbound, and a further Dispose returns at once.
  rootNode.reset();
  particleScale = {1, 1};
  skeletonScale = {1, 1};
}

void SlotEffect::Destroy() {
  if (ownsBackdrop_ && blackBg) {
    blackBg->Dispose();
    blackBg.reset();
    ownsBackdrop_ = false;
  }
  filterationListener = nullptr;
}

void SlotEffect::Dispose() {
  if (!rootNode) return;
  // Stop needs rootNode, the cells and the backdrop, so it runs before Clear and Destroy release
  // them.
  Stop(true);
  Clear();
  Destroy();
}

void SlotEffect::DropBoard() {
  // Runs while the cells and their marks are still in place. It is skipped after Clear, which has
  // already reset rootNode.
  if (rootNode) Stop(true);
  for (auto& holder : slotCells) {
    if (holder) holder->Dispose();
  }
  slotCells.clear();
  effectNodes.clear();
  effectNodes2.clear();
  ClearUneven();
  featrureEffectNodes.clear();
  symbolNodes.clear();
  stickSyms.clear();
  mergedCols.clear();
  mergedNodes.clear();
  showingNodes.clear();
  NoPlayEffect.clear();
  lineIndex = 0;
  if (ownsBackdrop_ && blackBg) blackBg->Dispose();
  // Cleared along with the backdrop, so a later Destroy cannot dispose the same graph twice.
  ownsBackdrop_ = false;
  blackBg.reset();
}

void SlotEffect::ReleaseTheme() {
  Dispose();
  // Does the whole board clean-up when Dispose returned early as unbound. Otherwise it takes what
  // Clear and Destroy leave: the uneven cells, the symbol and sticky maps and a borrowed backdrop.
  DropBoard();
  rootNode.reset();
  rootObj.reset();
  effectDef.reset();
  winEffects.clear();
  winTransition.reset();
  winCoinText.reset();
  lights.clear();
  wayPoints.clear();
  collectConfigs.clear();
  mergeConfig.reset();
  filterationListener = nullptr;
  // These flags and scales go back to the values their declarations start with; keep the two in
  // step when a default changes.
  isUseFeature = false;
  particleScale = {1, 1};
  skeletonScale = {1, 1};
  showLineSound = true;
  collectOnFly = false;
}
