/*
 * Moves a progress bar's value over time. Both public calls work out a target inside the bar's
 * range and hand it to one shared tween routine, which starts from the value the bar has at that
 * moment. A bar that is not alive returns before any tween exists, so its callback does not run
 * either.
 */
#include "SlotCore/Helper/ProgressBarHelper.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "SlotCore/SlotCore/TweenHelper.h"
#include "platform/tween/TweenClock.h"
#include "platform/ui/ProgressBar.h"

namespace {

void TweenTo(const ui::Ptr<ui::ProgressBar>& bar, double target, float duration,
             ProgressBarHelper::Callback callback) {
  // The step function holds the bar weakly and checks it again on each step, because the bar can
  // go away mid-tween.
  std::weak_ptr<ui::ProgressBar> weak = bar;
  tween::Tween t = tween::TweenClock::ui().To<double>(bar->value(), target, TweenHelper::Seconds(duration),
                                                      [weak](double v) {
                                                        if (auto b = weak.lock(); ui::Alive(b))
                                                          b->SetValue(v);
                                                      });
  t.SetTarget(bar);
  if (callback) t.OnComplete(std::move(callback));
}

}  // namespace

void ProgressBarHelper::AnimateProgress(const ui::Ptr<ui::ProgressBar>& bar, double addValue, float duration,
                                        Callback callback) {
  if (!ui::Alive(bar)) return;
  // With a range of 0 to 100, a value of 90 and addValue 25 give a target of 100. The inner max
  // keeps the bounds in order, since std::clamp is undefined when the upper bound is below the
  // lower.
  TweenTo(bar, std::clamp(bar->value() + addValue, bar->min(), std::max(bar->min(), bar->max())), duration,
          std::move(callback));
}

void ProgressBarHelper::ResetProgress(const ui::Ptr<ui::ProgressBar>& bar, float duration,
                                      Callback callback) {
  if (!ui::Alive(bar)) return;
  TweenTo(bar, bar->min(), duration, std::move(callback));
}
