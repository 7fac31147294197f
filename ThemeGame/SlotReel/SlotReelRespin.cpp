// The column's hold-and-spin operations: every cell of the grid is its own
// mini reel while the columns stand still.

#include <algorithm>
#include <memory>
#include <string>

#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotReel/SingleReel.h"
#include "ThemeGame/SlotReel/SlotReel.h"
#include "ThemeGame/SlotReel/SymbolNode.h"
#include "ThemeGame/SlotRespin/SlotRespinMaster.h"
#include "platform/tween/TweenClock.h"
#include "platform/ui/Component.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/Transition.h"

namespace {

// Seconds between two collected coins.
constexpr double kCollectGap = 0.5;

// Null while no game or no theme exists, so callers test the result before use.
SlotGameTheme<>* Theme() {
  SlotGame* game = SlotGame::Inst();
  return game ? game->gameTheme.get() : nullptr;
}

// Symbol ids start at 1 and frames at 0, so a respin symbol with id 9 matches frame 8. The mini
// reel is tested first, and a cell whose coin value is 0 doesn't count even when it shows the
// respin symbol.
bool HoldsCoin(const SymbolNode& node) {
  const int32_t respin = SlotRespinMaster::Inst()._symbol;
  return node._reel && respin > 0 && node.GetFrame() + 1 == respin && node.GetDataCount() != 0;
}

// The coin's first resettable symbol, its "boost" loader and "sym" picture.
struct CoinParts {
  std::shared_ptr<ResetableSymbol> symbol;
  ui::Ptr<ui::SkeletonLoader> loader;
  ui::Ptr<ui::Object> sym;
};

// Only the first symbol is looked at, also in a cell that has two. Parts that can't be found stay
// null: all three without a mini reel or symbols, the loader and picture without a root.
CoinParts CoinOf(const SymbolNode& node) {
  CoinParts p;
  if (!node._reel || node._reel->_symbols.empty()) return p;
  p.symbol = node._reel->_symbols[0];
  if (p.symbol->_root) {
    p.loader = std::dynamic_pointer_cast<ui::SkeletonLoader>(p.symbol->_root->FindChild("boost"));
    p.sym = p.symbol->_root->FindChild("sym");
  }
  return p;
}

// Without a theme the answer is false, and the coin picture stays visible under the animation.
bool HideSymbol() {
  SlotGameTheme<>* theme = Theme();
  return theme && theme->ShouldHideCoinSymbolOnCoinAnimation();
}

bool AlternativeCoinAnimation() {
  SlotGameTheme<>* theme = Theme();
  return theme && theme->UseAlternativeCoinAnimation();
}

}  // namespace

void SlotReel::Respin(int& respinIdx) {
  // Node symCount - 1 is the filler above the visible cells, so it's left out: a symCount of 4
  // gives nodes 0 to 2. The second bound keeps the loop inside the node list when symCount was set
  // higher.
  const int visible = std::min<int>(symCount - 1, static_cast<int>(symbols.size()));
  for (int i = 0; i < visible; ++i) {
    SymbolNode& node = *symbols[static_cast<size_t>(i)];
    if (!node._reel) continue;
    const bool started = node.Start(
        respinIdx, [] { SlotRespinMaster::Inst().OnSpinDone(); }, true);
    // Only a started cell uses up a number, so the sequence has no gaps. If column 1 receives 0
    // and starts three cells, they take 0, 1 and 2, and column 2 continues at 3.
    if (started && reelIdx != 0) ++respinIdx;
  }
}

void SlotReel::NewRespin(int& respinIdx, int _col, Action callback, int noFullIndex, float hight,
                         bool isReel2) {
  // Each started cell gets its own copy of `done`, and the cells finish after this method has
  // returned. The shared pointer makes all copies advance one counter.
  auto count = std::make_shared<int>(0);
  auto done = [count, _col, noFullIndex, hight, isReel2, callback] {
    if (_col != noFullIndex) return;
    ++*count;
    // The exact comparison lets the end calls run once, on the cell that brings the count to
    // `hight`; later cells go past it. A `hight` of 0 or with a fraction never matches, because
    // the count is whole and starts at 1.
    if (!isReel2 || static_cast<float>(*count) != hight) return;
    if (callback) callback();
    if (SlotGameTheme<>* theme = Theme()) theme->OnRespinSingleEnd();
  };
  const int visible = std::min<int>(symCount - 1, static_cast<int>(symbols.size()));
  for (int i = 0; i < visible; ++i) {
    SymbolNode& node = *symbols[static_cast<size_t>(i)];
    if (!node._reel) continue;
    const bool started = node.Start(respinIdx, done, isReel2);
    if (started && reelIdx != 0) ++respinIdx;
  }
}

float SlotReel::TryShowCoinAnimation() {
  if (AlternativeCoinAnimation()) return -1;
  const std::string anim = SlotRespinMaster::Inst().animPre + "_coin";
  float longest = 0;
  const int n = std::min<int>(symCount, static_cast<int>(symbols.size()));
  for (int i = 0; i < n; ++i) {
    const SymbolNode& node = *symbols[static_cast<size_t>(i)];
    if (!HoldsCoin(node)) continue;
    CoinParts p = CoinOf(node);
    if (!p.loader) continue;
    const bool hide = HideSymbol() && p.sym;
    if (hide) p.sym->SetVisible(false);
    // The callback runs when the play ends, by which time the cell's objects may be gone, so it
    // holds weak pointers. `hide` is captured too, so the picture is shown again exactly when it
    // was hidden here, whatever the theme answers by then.
    std::weak_ptr<ui::SkeletonLoader> loader = p.loader;
    std::weak_ptr<ui::Object> sym = p.sym;
    const float length = SkeletonLoaderExtend::SafelyPlayMultiTimes(p.loader, anim, 2, [loader, sym, hide] {
      if (auto l = loader.lock(); ui::Alive(l)) l->SetVisible(false);
      if (auto s = sym.lock(); hide && ui::Alive(s)) s->SetVisible(true);
    });
    // The coins play at the same time, so the longest play counts, not the sum: 0.8 s and 1.2 s
    // give 1.2.
    longest = std::max(longest, length);
  }
  return longest;
}

void SlotReel::CollectRespinGold(int& idx) {
  const std::string light = SlotRespinMaster::Inst().animPre + "_coinlight";
  const int visible = std::min<int>(symCount - 1, static_cast<int>(symbols.size()));
  for (int i = 0; i < visible; ++i) {
    const SymbolNode& node = *symbols[static_cast<size_t>(i)];
    if (!HoldsCoin(node)) continue;
    // Counted up before use: the first coin is number 1 and waits 0.5 s, and a column that
    // receives 2 starts with coin 3 at 1.5 s. The count comes before the skip below, so a skipped
    // coin still takes its time slot.
    const int number = ++idx;
    CoinParts p = CoinOf(node);
    if (AlternativeCoinAnimation() && i <= 2) continue;
    const double delay = number * kCollectGap;
    ui::Ptr<ui::Component> comp = p.symbol->_root;
    tween::Tween sound =
        tween::TweenClock::lib().Delay(delay, [] { SlotAudio::Inst().PlaySound("coin_collect"); });
    if (comp) sound.SetTarget(comp);

    std::weak_ptr<ResetableSymbol> weakSymbol = p.symbol;
    std::weak_ptr<ui::SkeletonLoader> loader = p.loader;
    std::weak_ptr<ui::Object> sym = p.sym;
    // Runs later, once per coin, with that coin's own number. If the symbol is gone, nothing is
    // paid or reported; if only the loader is gone, just the light animation is dropped.
    auto collected = [weakSymbol, loader, sym, light, number] {
      auto symbol = weakSymbol.lock();
      if (!symbol) return;
      symbol->XBoostStart();
      // Read only after XBoostStart, so a value changed by that call is the one paid.
      const uint64_t coins = symbol->_gold;
      if (SlotGame* game = SlotGame::Inst()) game->UpdateReward(coins, true);
      if (auto l = loader.lock(); ui::Alive(l)) {
        const bool hide = HideSymbol();
        auto s = sym.lock();
        if (hide && ui::Alive(s)) s->SetVisible(false);
        SkeletonLoaderExtend::SafelyPlayOnce(l, light, [sym, hide] {
          if (auto s2 = sym.lock(); hide && ui::Alive(s2)) s2->SetVisible(true);
        });
      }
      // The payload is stored as uint64_t, and std::any gives it back only to a cast to exactly
      // that type.
      SlotUIMaster::Inst().Trigger(SlotUIMSG::STEP_WIN, std::any(coins), [number] {
        if (SlotGame* game = SlotGame::Inst()) game->RespinCollected(number);
      });
    };
    ui::Ptr<ui::Transition> t = comp && comp->numTransitions() > 0 ? comp->GetTransition(0) : nullptr;
    if (t) {
      t->Play(collected, 1, delay);
    } else {
      // A cell without its transition is still collected, on time.
      tween::Tween later = tween::TweenClock::lib().Delay(delay, collected);
      if (comp) later.SetTarget(comp);
    }
  }
}

bool SlotReel::CellStuck(int row) const {
  // The range is tested while `row` is still signed; a negative value cast to size_t would become
  // a huge index.
  if (row < 0 || row >= static_cast<int>(symbols.size())) return false;
  const SymbolNode& node = *symbols[static_cast<size_t>(row)];
  return node._reel && node._reel->_stick;
}
