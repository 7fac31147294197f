#pragma once
// ScrollPane: the scroll position of a list over its content, moved by code
// (at once or animated on the UI clock) or by dragging.

#include "platform/tween/TweenClock.h"
#include "platform/ui/Event.h"
#include "platform/ui/Object.h"

namespace ui {

class List;

class ScrollPane {
 public:
  explicit ScrollPane(List& owner);

  float posX() const { return pos_.x; }
  float posY() const { return pos_.y; }
  // Clamped to the content; an animated move takes `kAnimSeconds` of UI time.
  void SetPosX(float x, bool animated = false);
  void SetPosY(float y, bool animated = false);
  float maxX() const;
  float maxY() const;
  Vec2 viewSize() const;

  bool isDragged() const { return dragged_; }
  bool atLeftEnd() const;
  bool atRightEnd() const;
  bool atTopEnd() const;
  bool atBottomEnd() const;
  // Moves by `steps` times scrollStep (one item and its gap when 0).
  void ScrollLeft(float steps = 1, bool animated = false);
  void ScrollRight(float steps = 1, bool animated = false);
  float scrollStep = 0;

  // After an animated move or a drag ends.
  Event<> onScrollEnd;

  static constexpr double kAnimSeconds = 0.3;
  static constexpr float kDragThreshold = 10;

  // Touches that reached the list (bubbled from its items).
  void TouchBegin(const TouchEvent& e);
  void TouchMove(const TouchEvent& e);
  void TouchEnd(const TouchEvent& e);

 private:
  friend class List;
  void MoveTo(Vec2 target, bool animated);
  void Apply(Vec2 p);
  float Step() const;

  List& owner_;
  Vec2 pos_{0, 0};
  tween::Tween anim_;
  bool animating_ = false;
  Vec2 target_{0, 0};
  bool touching_ = false;
  bool dragged_ = false;
  Vec2 touchStart_, lastTouch_;
};

}  // namespace ui
