/*
 * Keeps a list's scroll position inside its content and hands it to the list as a negative child
 * offset. Position setters and step scrolling meet in MoveTo, which jumps or starts a tween, while
 * drags come in through the touch handlers; both paths end in Apply. A move or a new touch first
 * kills the running tween, so the old tween and the new input do not compete for the position.
 */
#include "platform/ui/ScrollPane.h"

#include <algorithm>
#include <cmath>

#include "platform/tween/TweenClock.h"
#include "platform/ui/List.h"

namespace ui {

namespace {
constexpr float kEps = 0.01f;
}

ScrollPane::ScrollPane(List& owner) : owner_(owner) {}

Vec2 ScrollPane::viewSize() const {
  return {owner_.width(), owner_.height()};
}

float ScrollPane::maxX() const {
  // Content smaller than the view gives 0, since std::clamp needs an upper bound that is not below
  // its lower one.
  return std::max(0.0f, owner_.contentSize().x - owner_.width());
}
float ScrollPane::maxY() const {
  return std::max(0.0f, owner_.contentSize().y - owner_.height());
}

bool ScrollPane::atLeftEnd() const {
  return pos_.x <= kEps;
}
bool ScrollPane::atRightEnd() const {
  return pos_.x >= maxX() - kEps;
}
bool ScrollPane::atTopEnd() const {
  return pos_.y <= kEps;
}
bool ScrollPane::atBottomEnd() const {
  return pos_.y >= maxY() - kEps;
}

void ScrollPane::SetPosX(float x, bool animated) {
  // During an animated move the other axis keeps its destination; pos_.y would strand it halfway.
  MoveTo({x, animating_ ? target_.y : pos_.y}, animated);
}
void ScrollPane::SetPosY(float y, bool animated) {
  MoveTo({animating_ ? target_.x : pos_.x, y}, animated);
}

float ScrollPane::Step() const {
  if (scrollStep > 0) return scrollStep;
  if (owner_.numChildren() > 0) {
    const auto& first = owner_.children().front();
    return (owner_.layout == List::Layout::Row ? first->width() : first->height()) + owner_.gap;
  }
  return owner_.layout == List::Layout::Row ? owner_.width() : owner_.height();
}

void ScrollPane::ScrollLeft(float steps, bool animated) {
  // Counts from the destination of a running move: two quick calls with a step of 110 from 300 end
  // at 80.
  Vec2 base = animating_ ? target_ : pos_;
  MoveTo({base.x - steps * Step(), base.y}, animated);
}

void ScrollPane::ScrollRight(float steps, bool animated) {
  Vec2 base = animating_ ? target_ : pos_;
  MoveTo({base.x + steps * Step(), base.y}, animated);
}

void ScrollPane::MoveTo(Vec2 target, bool animated) {
  target = {std::clamp(target.x, 0.0f, maxX()), std::clamp(target.y, 0.0f, maxY())};
  anim_.Kill();
  animating_ = false;
  if (!animated || owner_.disposed()) {
    Apply(target);
    return;
  }
  animating_ = true;
  target_ = target;
  // The tween aims at the list, so the list's tweens stop with it.
  anim_ = tween::TweenClock::ui()
              .To<Vec2>(pos_, target, kAnimSeconds, [this](Vec2 v) { Apply(v); })
              .SetEase(tween::Ease::OutQuad)
              .SetTarget(owner_.weak_from_this())
              .OnComplete([this] {
                animating_ = false;
                onScrollEnd.Fire();
              });
}

void ScrollPane::Apply(Vec2 p) {
  // The limits are read again on each call, as the content may change size while a tween runs.
  pos_ = {std::clamp(p.x, 0.0f, maxX()), std::clamp(p.y, 0.0f, maxY())};
  owner_.SetChildOffset({-pos_.x, -pos_.y});
  if (owner_.isVirtual()) owner_.LayoutVirtual();
}

void ScrollPane::TouchBegin(const TouchEvent& e) {
  anim_.Kill();
  animating_ = false;
  touching_ = true;
  dragged_ = false;
  touchStart_ = lastTouch_ = e.position;
}

void ScrollPane::TouchMove(const TouchEvent& e) {
  if (!touching_) return;
  const bool horizontal = owner_.layout == List::Layout::Row;
  Vec2 a = owner_.GlobalToLocal(lastTouch_), b = owner_.GlobalToLocal(e.position);
  Vec2 s = owner_.GlobalToLocal(touchStart_);
  float total = horizontal ? b.x - s.x : b.y - s.y;
  // Once set, the flag holds until the touch ends, even if the finger returns. lastTouch_ advances
  // before that too, so local moves to 4, 8 and 12 scroll by just the last 4, without a jump.
  if (!dragged_ && std::fabs(total) >= kDragThreshold) dragged_ = true;
  if (dragged_) {
    Vec2 d = b - a;
    Apply(horizontal ? Vec2{pos_.x - d.x, pos_.y} : Vec2{pos_.x, pos_.y - d.y});
  }
  lastTouch_ = e.position;
}

void ScrollPane::TouchEnd(const TouchEvent&) {
  if (!touching_) return;
  touching_ = false;
  if (dragged_) {
    // Cleared before the event, so listeners already read isDragged() as false. A tap that never
    // became a drag fires nothing.
    dragged_ = false;
    onScrollEnd.Fire();
  }
}

}  // namespace ui
