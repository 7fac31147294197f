/*
 * Tweens one factor from startScale to endScale and writes it to both axes of an object that is
 * held weakly, so steps after its end change nothing.
 */
#include "SlotCore/Helper/ScaleHelper.h"

#include <memory>
#include <utility>

#include "SlotCore/SlotCore/TweenHelper.h"
#include "platform/tween/TweenClock.h"

void ScaleHelper::ScaleTween(float startScale, float endScale, float time, const ui::Ptr<ui::Object>& obj,
                             std::function<void()> callback) {
  std::weak_ptr<ui::Object> weak = obj;
  tween::Tween t =
      tween::TweenClock::ui().To<float>(startScale, endScale, TweenHelper::Seconds(time), [weak](float s) {
        if (auto o = weak.lock(); ui::Alive(o)) o->SetScale(s, s);
      });
  // Attached whether or not the object is alive.
  if (callback) t.OnComplete(std::move(callback));
}
