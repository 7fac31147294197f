#pragma once
// ProgressBar: a value between min and max, set at once or tweened.

#include "platform/ui/Component.h"

namespace ui {

class ProgressBar : public Component {
 public:
  const char* typeName() const override { return "progress"; }

  double value() const { return value_; }
  // Stops a value tween still running.
  void SetValue(double v);
  double min() const { return min_; }
  void SetMin(double v) { min_ = v; }
  double max() const { return max_; }
  void SetMax(double v) { max_ = v; }
  bool reverse = false;
  // The shown share of the bar, 0..1.
  double percent() const;

  // Tweens the value on the UI clock; a running value tween is replaced.
  void TweenValue(double v, double seconds);

  bool hitsSelf() const override { return true; }

 private:
  double value_ = 50;
  double min_ = 0;
  double max_ = 100;
  bool tweening_ = false;
};

}  // namespace ui
