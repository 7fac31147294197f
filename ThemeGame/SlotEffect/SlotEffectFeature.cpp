// Feature effects over the board: merged columns, bingo coins flying to the
// bingo board, the boss attack of a special symbol, sticky overlays and picks.
//
// Each effect calls its continuation exactly once. Without a bound board the
// effects have nothing to show and go on at once; what the features decide
// (the card's payout) still happens, in the model.

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/SlotBingoFeature/SlotBingoBoard.h"
#include "ThemeGame/SlotBingoFeature/SlotBingoFeature.h"
#include "ThemeGame/SlotEffect/SlotEffect.h"
#include "ThemeGame/SlotGame/SlotEffectDef.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SlotMergeConfig.h"
#include "ThemeGame/SlotReel/SlotSymbolController.h"
#include "ThemeGame/SlotReel/SymbolNode.h"
#include "platform/anim/SkeletonData.h"
#include "platform/anim/SkeletonState.h"
#include "platform/core/Log.h"
#include "platform/task/FrameAllocator.h"
#include "platform/tween/TweenClock.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/PackageRegistry.h"
#include "platform/ui/SkeletonLoader.h"

namespace {

// Seconds until the spin goes on when a merge has a single animation: it loops, so it has no end
// to wait for.
constexpr float kMergeOneAnimWait = 0.5f;
// Seconds from the launch of the coins to the board's completion when the card is complete;
// otherwise the theme's own wait is used.
constexpr float kBingoCompleteWait = 2.2f;
// A bingo coin played on its reel cell before it flies, and the flying one's
// own run through the same animation, which only has to reach its end.
constexpr float kReelCoinTimeScale = 1.4f;
constexpr float kFlyingCoinTimeScale = 100.0f;
constexpr float kBingoCoinTurn = 1080.0f;

// Plays anim once at that time scale; complete at its end (at once when it is missing).
void PlayOnceAt(const ui::Ptr<ui::SkeletonLoader>& loader, const std::string& anim, float timeScale,
                std::function<void()> complete) {
  // The time scale belongs to the track entry, so it can be set only once the animation has
  // started, and it changes this one play alone.
  if (!SkeletonLoaderExtend::SafelyPlayOnce(loader, anim, std::move(complete))) return;
  anim::SkeletonState* state = loader->statePtr();
  if (anim::TrackEntryPtr entry = state ? state->Current(0) : nullptr) entry->timeScale = timeScale;
}

// Runs fn the first time only.
std::function<void()> OnceOnly(std::function<void()> fn) {
  // Copies of a std::function would each hold their own target. The shared holder makes all copies
  // of the result spend the same single run.
  auto held = task::MakePooledShared<std::function<void()>>(std::move(fn));
  return task::Pooled([held] {
    if (!*held) return;
    // Taken out and cleared before it runs, so a call made from inside fn finds nothing left to
    // run.
    auto run = std::move(*held);
    *held = nullptr;
    run();
  });
}

std::string LowerId() {
  SlotGame* game = SlotGame::Inst();
  std::string id = game ? game->_gameId() : std::string();
  // std::tolower is undefined for negative values, hence the unsigned char. Without a game the id
  // is empty.
  std::transform(id.begin(), id.end(), id.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return id;
}

// "a/b/name.json" -> "name".
std::string FileStem(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // Only the last dot is cut, so "a/b.c.json" gives "b.c".
  const size_t dot = name.find_last_of('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

// Null for a null cell, for a missing child and for a child of another type, so callers test one
// result.
ui::Ptr<ui::SkeletonLoader> SkeletonChild(const ui::Ptr<ui::Component>& cell) {
  return cell ? std::dynamic_pointer_cast<ui::SkeletonLoader>(cell->FindChild("skeleton1")) : nullptr;
}

// Plays anims[i..] once each in turn, then last.
void PlayChain(const ui::Ptr<ui::SkeletonLoader>& loader, std::vector<std::string> anims, size_t i,
               std::function<void()> last) {
  if (i >= anims.size()) {
    if (last) last();
    return;
  }
  // Copied out because the call below moves anims into its own callback.
  const std::string name = anims[i];
  std::weak_ptr<ui::SkeletonLoader> weak = loader;
  SkeletonLoaderExtend::SafelyPlayOnce(loader, name, [weak, anims = std::move(anims), i, last]() mutable {
    auto l = weak.lock();
    // A loader that has gone ends the chain early, but last still runs, or the spin would wait for
    // ever.
    if (!ui::Alive(l)) {
      if (last) last();
      return;
    }
    PlayChain(l, std::move(anims), i + 1, std::move(last));
  });
}

}  // namespace

// ---- merged columns ----

void SlotEffect::OnMerge(const std::vector<uint16_t>& grids, std::function<void()> nextAction) {
  // A column merges when every row holds the config's symbol. The first such column leads: it
  // alone carries nextAction, and the others only show their animation.
  auto next = OnceOnly(std::move(nextAction));
  // Cleared before the early return, so columns of the spin before don't remain when nothing can
  // merge.
  mergedCols.clear();
  SlotGame* game = SlotGame::Inst();
  if (!mergeConfig || !mergeConfig->col || !game) {
    next();
    return;
  }
  const int rows = game->_row;
  const int columns = game->_col;
  const uint16_t symbol = mergeConfig->symbol;
  bool led = false;
  for (int c = 0; c < columns; ++c) {
    // A board without rows has no full column, and a grid shorter than the board counts as not
    // full.
    bool full = rows > 0;
    for (int r = 0; r < rows && full; ++r) {
      const size_t k = static_cast<size_t>(c + r * columns);
      full = k < grids.size() && grids[k] == symbol;
    }
    if (!full) continue;
    // Recorded before the cell is looked up, so the merge is known without a screen too.
    mergedCols[static_cast<uint16_t>(c)] = true;
    const bool leading = !led;
    led = true;
    // The merge is shown on row 1, or on row 0 when the board has a single row.
    auto cell = EffectCell(effectNodes, c, std::min(1, rows - 1));
    if (!cell) {
      // The leading column must call next on every way out, as no later column will do it.
      if (leading) next();
      continue;
    }
    cell->SetVisible(true);
    SetSkeleton(symbol, cell, true);
    if (auto p0 = cell->FindChild("p0")) p0->SetVisible(false);
    mergedNodes[cell] = true;
    auto loader = SkeletonChild(cell);
    const auto& anims = mergeConfig->anims;
    if (!loader || anims.empty()) {
      core::Log::Warningf("SlotEffect: merge of symbol {} has {}; column {} shows no merge", symbol,
                          anims.empty() ? "no animation" : "no animation entry", c);
      if (leading) next();
      continue;
    }
    // Two or more animations play in turn, and the end of the last one goes on. A single one is
    // looped and the wait is timed instead.
    if (anims.size() >= 2) {
      PlayChain(loader, anims, 0, leading ? next : std::function<void()>{});
    } else {
      loader->SetAnimation(anims.front(), true);
      if (leading) SlotTools::LaterCall(kMergeOneAnimWait, next);
    }
  }
  if (!led) next();
}

// ---- bingo flights ----

void SlotEffect::OnTriggerBingo(const std::vector<uint16_t>& grids, std::function<void()> listener) {
  // Each marked symbol sends a coin to its cell on the bingo board, which shows the mark when the
  // coin lands. The spin goes on after a timed wait, through the board's completion if the card is
  // full.
  auto done = OnceOnly(std::move(listener));
  SlotBingoFeature& card = SlotBingoFeature::Inst();
  SlotBingoBoard& board = SlotBingoBoard::Inst();
  SlotGame* game = SlotGame::Inst();
  const int rows = game ? game->_row : 0;
  const int columns = game ? game->_col : 0;
  if (rows == 0) {
    card.ClearBingo();
    done();
    return;
  }
  // Read here, ahead of every ClearBingo below that follows it.
  const uint16_t sym = card.GetSym();
  const bool any = std::find(grids.begin(), grids.end(), sym) != grids.end();
  SlotGameTheme<>* theme = SlotGame::RunningTheme();
  if (!rootNode || !board.bound()) {
    // Nothing to fly: the board (when there is one) shows the marked cells at once.
    card.ClearBingo();
    if (!any) {
      done();
      return;
    }
    for (size_t k = 0; k < grids.size() && columns > 0; ++k) {
      if (grids[k] == sym) board.OnCollect(static_cast<int>(k) / columns, static_cast<int>(k) % columns);
    }
    // A complete card hands done to the board, which then goes on with the spin; otherwise it is
    // called here.
    if (card.IsComplete()) {
      board.OnCollected(done);
    } else {
      done();
    }
    return;
  }

  const auto* entry = effectDef ? effectDef->Find(sym) : nullptr;
  // The definition's key is a file path; its stem names the item in the game's own package.
  const std::string url = entry ? "ui://" + LowerId() + "/" + FileStem(entry->first) : std::string();
  const std::string coinAnim = theme ? theme->BingoCoinAnimName() : std::string("SnowWhite_coins1");
  const float flyTime = theme ? theme->BingoCoinFlyDuration() : 1.0f;
  const bool before = theme && theme->PlayBingoCoinAnimBeforeFly();
  const bool rotate = theme && theme->RotateBingoCoinOnFly();
  const bool scale = theme && theme->ScaleBingoCellOnCollect();
  // Used as a divisor, so a theme's 0 is replaced by 4.
  const int posOff = theme && theme->PosOff() != 0 ? theme->PosOff() : 4;
  const ui::Vec2 offset = theme ? theme->BingoCellTargetOffset() : ui::Vec2{20, 0};
  // Shared by all the coins of this call, so the landing sounds are played for the first one only.
  auto landedOnce = std::make_shared<bool>(false);
  bool flySoundPlayed = false;
  const ui::Ptr<ui::Component> boardRoot = board.root;

  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const size_t k = static_cast<size_t>(r * columns + c);
      if (k >= grids.size() || grids[k] != sym) continue;
      auto target = board.GetCell(r, c);
      auto from = EffectCell(effectNodes, c, r);
      if (!target || !from || !boardRoot) {
        // A cell the screen lacks: the mark still shows on the board.
        board.OnCollect(r, c);
        continue;
      }
      auto loader = std::make_shared<ui::SkeletonLoader>();
      if (!url.empty()) loader->SetUrl(url);
      boardRoot->AddChild(loader);
      // The coin is a child of the bingo board, so both ends of the flight are converted from the
      // reel's and the cell's places to the board's coordinates.
      const ui::Vec2 start = boardRoot->GlobalToLocal(from->LocalToGlobal({0, 0}));
      // With a cell 120 wide and a divisor of 4 the coin starts 30 to the left of the cell's
      // origin.
      loader->SetPosition(start.x - from->width() / static_cast<float>(posOff),
                          start.y - from->height() / static_cast<float>(posOff));
      const ui::Vec2 cellAt = boardRoot->GlobalToLocal(target->LocalToGlobal({0, 0}));
      // A cell at x 200 that is 80 wide, with an offset of 20, gives an end of 200 - 40 + 20 =
      // 180.
      const ui::Vec2 end{cellAt.x - target->width() / 2 + offset.x,
                         cellAt.y - target->height() / 2 + offset.y};

      std::weak_ptr<ui::SkeletonLoader> weakLoader = loader;
      std::weak_ptr<ui::Object> weakCell = target;
      // Runs at the end of each flight. remove tells whether the coin must be disposed here or is
      // left to its own animation's end.
      auto land = [weakLoader, weakCell, landedOnce, r, c, scale](bool remove) {
        if (!*landedOnce) {
          *landedOnce = true;
          SlotAudio::Inst().PlaySoundLong("bingo_down");
          SlotAudio::Inst().PlaySound("coin_hit");
        }
        SlotBingoBoard::Inst().OnCollect(r, c);
        if (auto cell = weakCell.lock(); scale && ui::Alive(cell)) {
          // A short pulse to 1.2 times the cell's scale and back, 0.12 s each way. The x scale is
          // used for both axes, so 0.8 goes to 0.96 and returns to 0.8.
          const ui::Vec2 s = cell->scale();
          auto& clock = tween::TweenClock::lib();
          auto set = [weakCell](float v) {
            if (auto o = weakCell.lock(); ui::Alive(o)) o->SetScale(v, v);
          };
          clock.NewSequence()
              .Append(clock.To<float>(s.x, s.x * 1.2f, 0.12, set).SetEase(tween::Ease::OutQuad))
              .Append(clock.To<float>(s.x * 1.2f, s.x, 0.12, set).SetEase(tween::Ease::InQuad))
              .SetTarget(cell);
        }
        if (auto l = weakLoader.lock(); remove && ui::Alive(l)) {
          l->RemoveFromParent();
          l->Dispose();
        }
      };
      // The flight outlives its loader (a short coin animation disposes it
      // first); the board's leaving ends it.
      std::weak_ptr<ui::Component> weakBoard = boardRoot;
      // Starts from the coin's present position, so it must be called after the coin is placed. If
      // the coin has already gone it lands at once, and the mark still appears.
      auto fly = [weakLoader, weakBoard, end, flyTime, rotate, land](bool remove) {
        auto l = weakLoader.lock();
        if (!ui::Alive(l)) {
          land(remove);
          return;
        }
        const ui::Vec2 from = l->position();
        // The coin spins three whole turns on its way when the theme asks and a skeleton is there to turn.
        const float turnFrom = l->rotation();
        const bool turns = rotate && l->statePtr() != nullptr;
        auto& clock = tween::TweenClock::lib();
        clock.NewSequence()
            .Append(clock
                        .To<float>(0.0f, 1.0f, flyTime,
                                   [weakLoader, from, end, turns, turnFrom](float t) {
                                     // The sequence belongs to the board, not to the coin, so it
                                     // runs on to its landing when the coin is gone; only the
                                     // drawing is skipped.
                                     auto o = weakLoader.lock();
                                     if (!ui::Alive(o)) return;
                                     o->SetPosition(from.x + (end.x - from.x) * t,
                                                    from.y + (end.y - from.y) * t);
                                     // Added to the rotation the coin started with: halfway, at t
                                     // = 0.5, it has turned 540 degrees.
                                     if (turns) o->SetRotation(turnFrom + kBingoCoinTurn * t);
                                   })
                        .SetEase(tween::Ease::Linear))
            .AppendCallback([land, remove] { land(remove); })
            .SetTarget(weakBoard.lock());
      };
      if (before) {
        // On this path the sound is played once for all coins; on the other one it is played for
        // each coin.
        if (!flySoundPlayed) SlotAudio::Inst().PlaySoundLong("bingo_fly");
        flySoundPlayed = true;
        loader->SetVisible(false);
        std::shared_ptr<SymbolNode> node;
        // symbolNodes goes by column, then row. Both sizes are checked, as the list may be shorter
        // than the board.
        if (static_cast<size_t>(c) < symbolNodes.size() && static_cast<size_t>(r) < symbolNodes[c].size())
          node = symbolNodes[c][r];
        auto holder = node ? std::dynamic_pointer_cast<ui::Component>(node->GetRoot()) : nullptr;
        auto reelLoader =
            holder ? std::dynamic_pointer_cast<ui::SkeletonLoader>(holder->FindChild("bingo")) : nullptr;
        // The reel's own cell plays the coin on its second page first.
        ui::Ptr<ui::Controller> page = holder ? holder->GetController(0) : nullptr;
        if (page) page->SetSelectedIndex(1);
        std::weak_ptr<ui::Controller> weakPage = page;
        // The flying coin runs through its own animation at once, out of sight.
        PlayOnceAt(loader, coinAnim, kFlyingCoinTimeScale, [weakLoader] {
          if (auto l = weakLoader.lock(); ui::Alive(l)) {
            if (auto* state = l->statePtr()) state->ClearTrack(0);
            l->SetVisible(false);
          }
        });
        // Hidden again after the play call, so the coin stays out of sight until the reel's own
        // coin has finished.
        loader->SetVisible(false);
        PlayOnceAt(reelLoader, coinAnim, kReelCoinTimeScale, [weakLoader, weakPage, fly] {
          // Puts the reel cell back on its first page before the coin takes off, so the coin isn't
          // seen in both places.
          if (auto p = weakPage.lock()) p->SetSelectedIndex(0);
          if (auto l = weakLoader.lock(); ui::Alive(l)) l->SetVisible(true);
          // Nothing else disposes the coin on this path, so its landing has to.
          fly(true);
        });
      } else {
        // The end of this animation disposes the coin, which may be before or after the landing;
        // hence fly(false) below.
        SkeletonLoaderExtend::SafelyPlayOnce(loader, coinAnim, [weakLoader] {
          if (auto l = weakLoader.lock(); ui::Alive(l)) {
            l->RemoveFromParent();
            l->Dispose();
          }
        });
        SlotAudio::Inst().PlaySoundLong("bingo_fly");
        fly(false);
      }
    }
  }
  card.ClearBingo();
  if (!any) {
    done();
    return;
  }
  std::weak_ptr<ui::Component> weakRoot = rootObj;
  // Decided now and carried into the timer, so the wait and the branch taken after it agree.
  const bool complete = card.IsComplete();
  // Timed from the launch and not tied to the landings, so a theme that changes its flight time
  // has to keep this wait in step.
  const float wait = complete ? kBingoCompleteWait : (theme ? theme->BingoCoinFlyDurationBefore() : 1.2f);
  SlotTools::LaterCall(wait, [weakRoot, complete, done] {
    if (!ui::Alive(weakRoot.lock())) return;  // the game was left
    if (complete) {
      SlotBingoBoard::Inst().OnCollected(done);
    } else {
      done();
    }
  });
}

// ---- boss attack ----

void SlotEffect::OnSpecialAttack(const SlotWin_& results, std::function<void(bool)> callBack) {
  // The attack event and the animation's end both hold this call. The shared holder lets only the
  // first one through, as OnceOnly does for functions without an argument.
  auto held = std::make_shared<std::function<void(bool)>>(std::move(callBack));
  auto call = [held](bool hit) {
    if (!*held) return;
    auto run = std::move(*held);
    *held = nullptr;
    run(hit);
  };
  SlotGame* game = SlotGame::Inst();
  // Points into results, which belongs to the caller, so it is used only within this call and not
  // captured by the callbacks.
  const SlotLineResult* found = nullptr;
  for (const auto& [kind, result] : results._wins) {
    for (const SlotLineResult& line : result._winLines) {
      if (game && game->_specialSymbols.count(line._symbol)) {
        found = &line;
        break;
      }
    }
    if (found) break;
  }
  if (!found) {
    // False tells the caller that no winning line has a special symbol. Every other way out
    // reports true, even when nothing can be shown.
    call(false);
    return;
  }
  const auto* entry = effectDef ? effectDef->Find(found->_symbol) : nullptr;
  if (!rootNode || !entry) {
    if (rootNode) core::Log::Warningf("SlotEffect: special symbol {} has no animation entry", found->_symbol);
    call(true);
    return;
  }
  // Found by name, so the loader made by the first attack is reused by the later ones.
  auto loader = std::dynamic_pointer_cast<ui::SkeletonLoader>(rootNode->FindChild("specialAttack"));
  if (!loader) {
    loader = std::make_shared<ui::SkeletonLoader>();
    const std::string item = FileStem(entry->first);
    // An item without a skeleton leaves the loader empty; it is still added and the attack goes
    // on.
    if (auto it = ui::PackageRegistry::Inst().GetItem(LowerId(), item); it && it->skeleton) {
      const ui::Vec2 size = it->node.size.value_or(ui::Vec2{});
      loader->SetSkeleton(it->skeleton, size.x, size.y, {0, 0});
    }
    loader->name = "specialAttack";
    rootNode->AddChild(loader);
    loader->SetPosition(rootNode->width() / 2, rootNode->height() / 2);
  }
  auto attacked = std::make_shared<bool>(false);
  if (blackBg) blackBg->SetVisible(true);
  // One name serves both the sound and the animation: an entry "lion" plays "lion_big".
  const std::string anim = entry->second + "_big";
  SlotAudio::Inst().PlaySound(anim);
  loader->SetVisible(true);
  std::weak_ptr<ui::SkeletonLoader> weak = loader;
  SkeletonLoaderExtend::SafelyPlayOnce(
      loader, anim,
      [attacked, call, weak] {
        // If the animation had no "byattack" event, its end reports the hit.
        if (!*attacked) call(true);
        if (auto l = weak.lock(); ui::Alive(l)) l->SetVisible(false);
      },
      [attacked, call](anim::TrackEntry&, const anim::AnimationEvent& e) {
        // The hit is reported at the animation's own moment of impact while the rest plays on; a
        // second event is ignored.
        if (e.name != "byattack" || *attacked) return;
        *attacked = true;
        call(true);
      });
}

// ---- sticky overlays ----

bool SlotEffect::StickSymbol(uint16_t index, std::function<void(ui::Ptr<ui::Object>)> action) {
  // True only when a new overlay was made. A cell that already has one keeps it, so repeated
  // indices do no harm.
  if (stickSyms.count(index)) return false;
  auto obj = ui::PackageRegistry::Inst().CreateObject(LowerId(), "GameCoin");
  if (!obj) {
    core::Log::Warningf("SlotEffect: no \"GameCoin\" in {}; cell {} gets no overlay", LowerId(), index);
    return false;
  }
  // With the pivot in the middle as its anchor, the position set below places the overlay's
  // centre.
  obj->SetPivot(0.5f, 0.5f, true);
  auto node = std::make_shared<SymbolNode>(index, 0, obj, -1);
  // Shows whatever stickSym holds at this moment, so it must be set before the call, as
  // StickSymbols does.
  node->SetFrame(stickSym, false);
  // Kept before the action runs and whether or not a cell can show it, so ClearStickSymbols finds
  // every overlay.
  stickSyms[index] = node;
  if (action) {
    action(obj);
  } else {
    SlotSymbolController::Inst().OnHit(*node);
  }
  if (index < effectNodes2.size()) {
    if (auto cell = std::dynamic_pointer_cast<ui::Component>(effectNodes2[index])) {
      cell->AddChild(obj);
      cell->SetVisible(true);
      // Centred on its symbol: the cell sits at the symbol's pivot, which may be a corner.
      const int columns = static_cast<int>(effectNodes.size());
      // effectNodes has one entry per column, so with five of them index 7 is column 2, row 1.
      SymbolNode* node = columns > 0 ? SymbolCell(index % columns, index / columns) : nullptr;
      if (node && node->GetRoot()) {
        const ui::Object& o = *node->GetRoot();
        // The symbol's centre goes through screen coordinates into the cell's own, as the two have
        // different parents.
        obj->SetPosition(cell->GlobalToLocal(o.LocalToGlobal({o.width() / 2, o.height() / 2})));
      }
    }
  }
  return true;
}

void SlotEffect::StickSymbols(const std::vector<uint16_t>& indices, uint16_t symbol) {
  // Set before the loop, since each StickSymbol call draws this symbol.
  stickSym = symbol;
  if (blackBg) blackBg->SetVisible(true);
  for (uint16_t index : indices)
    StickSymbol(index, {});
}

void SlotEffect::ClearStickSymbols() {
  if (blackBg) blackBg->SetVisible(false);
  // Hides the whole second layer, not only the cells that carry an overlay.
  for (const auto& cell : effectNodes2) {
    if (cell) cell->SetVisible(false);
  }
  for (auto& [index, node] : stickSyms) {
    if (!node) continue;
    // The root is taken from its cell before the node is disposed; the map is emptied last, when
    // no node is needed any more.
    if (auto obj = node->GetRoot()) obj->RemoveFromParent();
    node->Dispose();
  }
  stickSyms.clear();
}

// ---- picks ----

int SlotEffect::PickIndex(ui::Vec2 local) const {
  // Turns a point local to the root into a cell index, or -1 off the board. Points count from the
  // top and rows from the bottom: with 3 rows, 5 columns and size 100, (250, 40) is column 2 of
  // the top row, 2 + 5 * 2 = 12.
  SlotGame* game = SlotGame::Inst();
  const int rows = game ? game->_row : 0;
  const int columns = game ? game->_col : 0;
  // Negative points are refused before the casts, which cut towards zero and would turn -0.5 into
  // cell 0. The size test also guards the division.
  if (symbolSize <= 0 || rows <= 0 || columns <= 0 || local.x < 0 || local.y < 0) return -1;
  // A point right of the last column counts as that column: with 5 columns of 100, x = 620 gives
  // 4.
  const int column = std::min(static_cast<int>(local.x / static_cast<float>(symbolSize)), columns - 1);
  const int fromTop = static_cast<int>(local.y / static_cast<float>(symbolSize));
  // A tap below the bottom row is off the board, not on another row's cell.
  if (fromTop >= rows) return -1;
  return column + columns * (rows - 1 - fromTop);
}

void SlotEffect::StartPick() {
  // The overlays are made clickable even when there is no root to take the taps.
  for (auto& [index, node] : stickSyms) {
    if (node) SlotSymbolController::Inst().OnClickable(*node);
  }
  if (!rootObj) return;
  std::weak_ptr<ui::Component> weak = rootObj;
  // Stays on the root until StopPick or ResetRootObjListener clears it. The root is held weakly,
  // as a handler owning it would keep it alive.
  rootObj->onTouchEnd.Add([this, weak](const ui::TouchEvent& e) {
    auto root = weak.lock();
    if (!ui::Alive(root)) return;
    const int index = PickIndex(root->GlobalToLocal(e.position));
    if (index < 0) return;
    // Only cells with an overlay react; a tap on any other cell is ignored.
    auto it = stickSyms.find(static_cast<uint16_t>(index));
    if (it != stickSyms.end() && it->second) SlotSymbolController::Inst().OnClick(*it->second);
  });
}

// Switches touch alone and keeps the pick handler, so picking resumes with PausePick(false).
void SlotEffect::PausePick(bool yes) {
  if (rootObj) rootObj->SetTouchable(!yes);
}

void SlotEffect::StopPick() {
  if (!rootObj) return;
  // Clears every touch-end handler, the spin one included; ResetRootObjListener brings tap-to-spin
  // back.
  rootObj->onTouchEnd.Clear();
  // Undoes a PausePick(true) that may still be in force, or the root would stay deaf to touch.
  rootObj->SetTouchable(true);
}

void SlotEffect::ResetRootObjListener() {
  if (!rootObj) return;
  // Cleared first, so a pick handler doesn't remain and repeated calls leave a single spin
  // handler.
  rootObj->onTouchEnd.Clear();
  rootObj->onTouchEnd.Add([](const ui::TouchEvent&) { SlotUIMaster::Inst().Trigger(SlotUIMSG::SPIN); });
}
