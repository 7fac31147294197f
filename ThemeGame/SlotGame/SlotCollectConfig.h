#pragma once
// SlotCollectConfig: one collect meter's binding to its screen items and to
// the theme's callbacks, as the collect flight and the win presentation read it.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/ui/Object.h"

namespace ui {
class ProgressBar;
class TextField;
class Transition;
}  // namespace ui
class SlotCollect;

// The fields the controller, the theme and the collect flight fill; the
// screen items stay empty until a game screen binds them.
class SlotCollectConfig {
 public:
  using Action = std::function<void()>;

  // Bar to max, value now (max - now on a reversed bar), text "now/max"
  // (now alone with IsDontNowMax), then _progressFn.
  void SetProgress(int now, int max);
  // SetProgress with the meter's count and target.
  void RefreshProgress();
  // The reward text: the meter's cycle reward with unit suffixes.
  void RefreshReward();
  // The meter takes the new bet's state, then the display follows.
  void OnBetChanged(uint64_t newBet);
  // The hit transition, then the theme's extra effect.
  void PlayEffect();
  // The meter is full: the theme's listener takes next. False when the theme
  // has none (the meter then never completes here). Unless the theme
  // completes late, the meter starts its next cycle.
  bool OnCollected(Action next);
  // Completes and empties the meter (themes that complete late).
  void ClearProgress();

  // Where collected symbols fly: "effect_" + type, else "progress_" + type.
  ui::Ptr<ui::Object> _target;
  // "effect_" + type, played on each hit.
  std::weak_ptr<ui::Transition> _effect;
  ui::Ptr<ui::ProgressBar> _progress;
  ui::Ptr<ui::TextField> _reward;
  ui::Ptr<ui::TextField> _progressText;
  // The progress text shows the count alone, not count/target.
  bool IsDontNowMax = false;
  std::shared_ptr<SlotCollect> _collect;
  Action _playeffect;
  // The theme's feature when the meter is full; calls its continuation when done.
  std::function<void(Action next)> _onCollectedListener;
  // The meter was served in this spin; cleared for every meter when a spin starts.
  bool _collected = false;
  // Symbols come from the winning lines, not the whole grid.
  bool _win = true;
  // Base flight time in seconds (from the last row's last cell); also the
  // pause after the last flight.
  float _time = 0.8f;
  // When not 0, every flight lasts exactly this long.
  float _realTime = 0;
  std::function<void(int now, int target)> _progressFn;
  Action _collectShow;
  // Replaces the standard flight of one symbol; answers the flight's length in seconds.
  std::function<float(int symbol, int row, int column, Action arrived, ui::Vec2 target, float maxDistance,
                      int index)>
      _onCollect;
  // Landings do not add to the meter; in win mode it gains one per spin instead.
  bool _winCount = false;
  // A reversed progress bar fills from the other end.
  bool useUniformDirection = true;
  Action _onBetChangedUI;
  // The meter was found full with nothing to complete it (logged once).
  bool fullWithoutCompletion = false;
};
