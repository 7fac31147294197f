#include "platform/ui/ProgressBar.h"

#include <algorithm>

#include "platform/tween/TweenClock.h"

namespace ui {

void ProgressBar::SetValue(double v) {
  // A value set at once wins over a tween still on its way.
  if (tweening_) {
    tween::TweenClock::ui().KillById("ui.progress." + id());
    tweening_ = false;
  }
  value_ = v;
}

double ProgressBar::percent() const {
  if (max_ <= min_) return 1;
  double p = std::clamp((value_ - min_) / (max_ - min_), 0.0, 1.0);
  return reverse ? 1 - p : p;
}

void ProgressBar::TweenValue(double v, double seconds) {
  auto& clock = tween::TweenClock::ui();
  const std::string id = "ui.progress." + this->id();
  clock.KillById(id);
  tweening_ = false;
  if (seconds <= 0) {
    value_ = v;
    return;
  }
  // A weak self keeps the setter safe when the bar goes before the tween.
  std::weak_ptr<Object> self = weak_from_this();
  clock
      .To<double>(value_, v, seconds,
                  [self](double x) {
                    if (auto o = self.lock()) static_cast<ProgressBar*>(o.get())->value_ = x;
                  })
      .OnComplete([self] {
        if (auto o = self.lock()) static_cast<ProgressBar*>(o.get())->tweening_ = false;
      })
      .SetId(id)
      .SetTarget(self);
  tweening_ = true;
}

}  // namespace ui
