#pragma once
// ProgressBarHelper: progress bars that move to a value over time (UI clock).

#include <functional>

#include "platform/ui/Object.h"

namespace ui {
class ProgressBar;
}

class ProgressBarHelper {
 public:
  using Callback = std::function<void()>;

  ProgressBarHelper() = delete;

  // To value + addValue, clamped to the bar's range; an absent bar does nothing.
  static void AnimateProgress(const ui::Ptr<ui::ProgressBar>& bar, double addValue, float duration,
                              Callback callback = {});
  // Down to the bar's min.
  static void ResetProgress(const ui::Ptr<ui::ProgressBar>& bar, float duration, Callback callback = {});
};
