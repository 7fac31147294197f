// The collect flight: symbols of the spin fly from their cells to the collect
// meters, one meter per call of OnCollect; and the general flight of one
// effect cell to a screen point.
//
// The meter's count, its cap and its completion are decided here whether or
// not a board is bound: without one (the headless game) every symbol lands
// at once and the meter is settled at once, so a simulation fills and pays
// the meters as the screen would.

#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/TaskEvent.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/SlotEffect/SlotEffect.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/SlotCollect.h"
#include "ThemeGame/SlotGame/SlotCollectConfig.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/System/TaskRaise.h"
#include "platform/core/Log.h"
#include "platform/tween/TweenClock.h"
#include "platform/ui/Component.h"

namespace {

// Seconds between a meter's settling and its "collect_down" sound with the completion. Only a
// bound board waits them, and only when the meter is full.
constexpr double kSettleSoundDelay = 0.5;

// The meter's figures in a simulation: "meter " + its type.
std::string StatName(const SlotCollect& m) {
  // Returns a string of its own, so a name can be held across a call that may book other figures.
  // StatNameNow's view can't.
  return "meter " + m._type;
}

// The same, in one buffer reused from call to call: for a figure booked at once.
std::string_view StatNameNow(const SlotCollect& m) {
  // The view returned points into this buffer, so the next call on the same thread overwrites it.
  // Use it within the same expression and never store it.
  thread_local std::string name;
  name.assign("meter ");
  name += m._type;
  return name;
}

// Up to this many cells and meters are copied on the stack.
constexpr size_t kStackCells = 64;
// A longer meter list or a larger grid goes to a heap vector instead, so these are limits of the
// fast path, not of the game.
constexpr size_t kStackMeters = 8;

// Gives the offset from b to a as a vector; pass it to Length for the distance.
ui::Vec2 Distance(ui::Vec2 a, ui::Vec2 b) {
  return {a.x - b.x, a.y - b.y};
}

float Length(ui::Vec2 v) {
  return std::sqrt(v.x * v.x + v.y * v.y);
}

}  // namespace

// Flies the effect cell itself, not a copy, and puts it back hidden when the flight ends. The
// target is a screen point, and landed may be empty.
void SlotEffect::FlyCell(const ui::Ptr<ui::Component>& cell, ui::Vec2 target, float duration,
                         std::function<void()> landed) {
  // Read before the tween moves the cell, since the last step needs it to put the cell back for
  // later effects.
  const ui::Vec2 home = cell->position();
  // SetPosition works in the parent's coordinates, so the screen point is converted first.
  const ui::Vec2 end = cell->parent() ? cell->parent()->GlobalToLocal(target) : target;
  // The tweens hold the cell weakly, so a flight doesn't keep a disposed cell alive, and each step
  // checks it again.
  std::weak_ptr<ui::Component> weak = cell;
  auto& clock = tween::TweenClock::lib();
  tween::Tween move = SlotTools::GetFlyTween(home, end, duration, [weak](ui::Vec2 p) {
    if (auto c = weak.lock(); ui::Alive(c)) c->SetPosition(p);
  });
  tween::Tween shrink = clock
                            .To<float>(1.0f, 0.5f, duration,
                                       [weak](float s) {
                                         if (auto c = weak.lock(); ui::Alive(c)) c->SetScale(s, s);
                                       })
                            .SetEase(tween::Ease::Linear);
  clock.NewSequence()
      .Append(move)
      .Join(shrink)
      .AppendCallback([weak, home, landed = std::move(landed)] {
        if (auto c = weak.lock(); ui::Alive(c)) {
          // Hidden before it is moved home, so the full-size cell isn't seen jumping back.
          c->SetVisible(false);
          c->SetPosition(home);
          c->SetScale(1, 1);
        }
        // Called after the reset, so landed may use the same cell again. It runs even if the cell
        // has gone by then.
        if (landed) landed();
      })
      .SetTarget(cell);
}

// Each call settles at most one meter and returns true. Meters with nothing to collect are marked
// and passed over on the way. False means that none was left; completeListener isn't called then
// and the caller must go on by itself.
bool SlotEffect::OnCollect(const std::vector<uint16_t>& grids, const SlotWin_& results,
                           std::function<void()> completeListener) {
  if (collectConfigs.empty()) return false;
  // A copy: the filter may change it, and a flight's landing may change the grid.
  std::vector<uint16_t> filtered;
  std::array<uint16_t, kStackCells> cells{};
  std::span<const uint16_t> copy;
  // The filter edits its argument, so it needs a vector, and it gets the copy to leave the
  // caller's grid alone.
  if (filterationListener || grids.size() > kStackCells) {
    filtered = grids;
    if (filterationListener) filterationListener(filtered);
    copy = filtered;
  } else {
    std::copy(grids.begin(), grids.end(), cells.begin());
    copy = std::span<const uint16_t>(cells.data(), grids.size());
  }
  SlotGame* game = SlotGame::Inst();
  const int rows = game ? game->_row : 0;
  const int columns = game ? game->_col : 0;
  const bool bound = rootNode != nullptr;
  // During a feature the flying cells come from the feature's effect, while the backdrop and the
  // collectOnFly flag stay with this one.
  const SlotEffect& source = isUseFeature && game && game->_featureEffect ? *game->_featureEffect : *this;

  // Copies: a meter's completion may rebind the list.
  std::vector<std::shared_ptr<SlotCollectConfig>> heapConfigs;
  std::array<std::shared_ptr<SlotCollectConfig>, kStackMeters> stackConfigs;
  std::span<const std::shared_ptr<SlotCollectConfig>> configs;
  if (collectConfigs.size() > kStackMeters) {
    heapConfigs = collectConfigs;
    configs = heapConfigs;
  } else {
    std::copy(collectConfigs.begin(), collectConfigs.end(), stackConfigs.begin());
    configs = std::span<const std::shared_ptr<SlotCollectConfig>>(stackConfigs.data(), collectConfigs.size());
  }
  for (const auto& config : configs) {
    if (!config || config->_collected) continue;
    // Marked before anything else is checked, so a config without a meter or without symbols isn't
    // looked at again by the next call.
    config->_collected = true;
    if (!config->_collect) continue;
    std::shared_ptr<SlotCollectConfig> meter = config;
    SlotCollect& m = *meter->_collect;
    const int symbol = m._symbol;

    ui::Vec2 target{0, 0};
    if (meter->_target && ui::Alive(meter->_target)) {
      const ui::Object& t = *meter->_target;
      // Both forms give a screen point. An object not anchored at its pivot is aimed at by its
      // middle: 100 by 60 gives the local point (50, 30).
      target = t.pivotAsAnchor() ? t.LocalToGlobal({0, 0}) : t.LocalToGlobal({t.width() / 2, t.height() / 2});
    }
    float maxDistance = 0;
    // The effect cell in the last column and row sets the distance that takes the full _time. It
    // stays 0 without such a cell.
    if (auto last = EffectCell(source.effectNodes, columns - 1, rows - 1))
      maxDistance = Length(Distance(last->LocalToGlobal({0, 0}), target));

    int count = 0;
    float lastTime = 0;
    // One symbol's landing. The model counts first, so that the progress shown includes this
    // symbol.
    auto arrived = [meter] {
      SlotCollect& c = *meter->_collect;
      c.OnCollect();
      meter->PlayEffect();
      meter->SetProgress(c._collectCount, c.GetTargetCount());
    };
    int index = 0;
    auto launch = [&](int row, int column) {
      const int flight = index++;
      if (meter->_onCollect) {
        // A config with its own flight calls arrived itself and returns its duration. A return of
        // 0 doesn't count as a symbol, so a meter with only such returns isn't settled unless it
        // is forced.
        const float t = meter->_onCollect(symbol, row, column, arrived, target, maxDistance, flight);
        if (t > 0) ++count;
        lastTime = std::max(lastTime, t);
        return;
      }
      ++count;
      auto cell = bound ? EffectCell(source.effectNodes, column, row) : nullptr;
      if (!cell) {
        // Nothing to fly: the symbol lands at once.
        if (!meter->_winCount) arrived();
        return;
      }
      cell->SetVisible(true);
      SetSkeleton(symbol, cell, true);
      if (auto p0 = cell->FindChild("p0")) p0->SetVisible(false);
      float duration = meter->_realTime;
      // A _realTime other than 0 is used as it is. Otherwise time follows distance, so that all
      // cells fly at one speed: 300 of a maximum 900 with _time 0.6 gives 0.2 s.
      if (duration == 0) {
        const ui::Vec2 at = SlotTools::GetLogicPos(cell->LocalToGlobal({0, 0}));
        duration = maxDistance > 0 ? Length(Distance(at, target)) / maxDistance * meter->_time : meter->_time;
      }
      lastTime = std::max(lastTime, duration);
      // Only the first launch has flight 0, so this runs at most once per meter.
      if (flight == 0 && meter->_collectShow) meter->_collectShow();
      FlyCell(cell, target, duration, [meter, arrived] {
        if (!meter->_winCount) arrived();
      });
    };

    if (meter->_win) {
      // The cells taken: a bit each on the board, a set beyond it.
      std::bitset<kStackCells> takenOnBoard;
      std::set<int> takenBeyond;
      size_t taken = 0;
      // True the first time a cell is seen. A cell shared by two winning lines therefore flies and
      // counts once.
      auto take = [&](int cell) {
        if (cell >= 0 && static_cast<size_t>(cell) < kStackCells) {
          if (takenOnBoard.test(static_cast<size_t>(cell))) return false;
          takenOnBoard.set(static_cast<size_t>(cell));
        } else if (!takenBeyond.insert(cell).second) {
          return false;
        }
        ++taken;
        return true;
      };
      for (const auto& [kind, result] : results._wins) {
        for (const SlotLineResult& line : result._winLines) {
          if (symbol != -1 && line._symbol != symbol) continue;
          for (const SlotCell& s : *line._symbols) {
            // A winning line may hold cells of other symbols, and those stay behind. A meter
            // symbol of -1 takes every cell of every line.
            if (symbol != -1 && s[2] != symbol) continue;
            const int cell = s[0] * columns + s[1];
            if (!take(cell)) continue;
            // With _winCount the meter rises once for the whole win, at its first cell; the
            // landings of the flights then add nothing.
            if (taken == 1 && meter->_winCount) arrived();
            launch(s[0], s[1]);
          }
        }
      }
    } else if (columns > 0) {
      // Rows of the board's own width.
      for (size_t k = 0; k < copy.size(); ++k) {
        // With five columns k = 13 is row 2, column 3. A symbol of -1 matches nothing here, as
        // grid values are unsigned.
        if (copy[k] == symbol) launch(static_cast<int>(k) / columns, static_cast<int>(k) % columns);
      }
    }
    // Asked before the count is tested, so a forced fill settles the meter even on a spin without
    // its symbol.
    const bool forced = meter->_collect->TakeForceFill();
    if (count < 1 && !forced) continue;

    if (count > 0) {
      static const std::string kNoGame;
      RaiseTaskEvent("collect", "collect_item", game ? game->_gameId() : kNoGame,
                     static_cast<uint64_t>(count));
      FeatureStats::Inst().Count(StatNameNow(m), "landed", static_cast<uint64_t>(count));
    }
    if (bound && blackBg) blackBg->SetVisible(true);
    // Leaves one more _time after the longest flight before the meter is settled.
    lastTime += meter->_time;
    // Must be set before settle, which clears it and runs within this very call when there is no
    // board.
    collectOnFly = true;
    // Moving the listener inside the loop is sound only because the loop returns once settle is
    // started.
    auto settle = [this, meter, bound, forced, done = std::move(completeListener)]() mutable {
      collectOnFly = false;
      SlotCollect& c = *meter->_collect;
      const int32_t goal = c.GetTargetCount();
      if (forced && goal > 0) {
        // Fills through OnCollect, so it relies on each call raising _collectCount; without that
        // the loop wouldn't end.
        while (c._collectCount < goal)
          c.OnCollect();
        meter->SetProgress(c._collectCount, goal);
      }
      // A negative goal never completes. With a goal of 40, a count of 39 goes straight on and 40
      // completes.
      if (goal < 0 || c._collectCount < goal) {
        if (done) done();
        return;
      }
      auto complete = [meter, done = std::move(done)]() mutable {
        const std::string stat = StatName(*meter->_collect);
        // On true the completion has taken over done and must call it; on false it is called here.
        if (!meter->OnCollected(done)) {
          // Full but nothing to run (a theme may leave its meter so): the spin
          // goes on and the meter stays full.
          if (!meter->fullWithoutCompletion)
            core::Log::Infof("SlotEffect: meter {} is full but its theme has no completion; it stays full",
                             meter->_collect->_type);
          // Remembered on the config so that the message is logged once, not on every later spin.
          meter->fullWithoutCompletion = true;
          if (done) done();
          return;
        }
        FeatureStats::Inst().Count(stat, "completions");
      };
      if (!bound) {
        complete();
        return;
      }
      SlotTools::LaterCall(static_cast<float>(kSettleSoundDelay), [complete = std::move(complete)]() mutable {
        SlotAudio::Inst().PlaySoundLong("collect_down");
        complete();
      });
    };
    // Without a board the listener may have run, and even called OnCollect again, before this call
    // returns true.
    if (!bound) {
      settle();
    } else {
      SlotTools::LaterCall(lastTime, std::move(settle));
    }
    return true;
  }
  return false;
}

// Flies one cell of the given grid. A missing cell still runs the callback, so the caller's
// sequence doesn't stall.
void SlotEffect::FlyEffectNode(const Grid& grid, int row, int column, int symbol, ui::Vec2 target,
                               std::function<void()> callback, float duration) {
  auto cell = EffectCell(grid, column, row);
  if (!cell) {
    core::Log::Warningf("SlotEffect: no effect cell at row {} column {} to fly", row, column);
    if (callback) callback();
    return;
  }
  cell->SetVisible(true);
  Inst().SetSkeleton(symbol, cell, true);
  if (auto p0 = cell->FindChild("p0")) p0->SetVisible(false);
  // Without a given duration it flies 1000 units a second, held between 0.3 and 1.2 s: 600 units
  // take 0.6 s, 100 take 0.3 and 2000 take 1.2.
  if (duration <= 0)
    duration = std::clamp(Length(Distance(cell->LocalToGlobal({0, 0}), target)) / 1000.0f, 0.3f, 1.2f);
  FlyCell(cell, target, duration, std::move(callback));
}

void SlotEffect::FlyEffectNodeById(const Grid& grid, int index, int symbol, ui::Vec2 target,
                                   std::function<void()> callback, float duration) {
  SlotGame* game = SlotGame::Inst();
  // Never 0, as the index is divided by it. With five columns index 7 is row 1, column 2.
  const int columns = game && game->_col > 0 ? game->_col : 1;
  FlyEffectNode(grid, index / columns, index % columns, symbol, target, std::move(callback), duration);
}
