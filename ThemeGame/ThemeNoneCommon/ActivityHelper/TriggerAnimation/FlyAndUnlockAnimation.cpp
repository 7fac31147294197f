/*
 * Shows a running total of hits as stages filled across a row of objects, either at once or
 * animated. The constructor and SetStage spread the total over the row immediately, while Step
 * flies a particle and then moves the same objects on stage by stage. Both paths work on `_index`,
 * the object being filled: those before it are full and those after it stay locked.
 */
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/TriggerAnimation/FlyAndUnlockAnimation.h"

#include <utility>

#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Extend/SlotGameExtend.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Extend/UiExtend.h"
#include "ThemeGame/ThemeNoneCommon/Lumo/Animation/BezierCurve.h"
#include "ThemeGame/ThemeNoneCommon/Lumo/Animation/EaseFunction.h"
#include "ThemeGame/ThemeNoneCommon/Lumo/Math/MathUtility.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/task/Awaitables.h"

FlyAndUnlockAnimation::FlyAndUnlockAnimation(int totalStage,
                                             std::vector<std::shared_ptr<ISingleUnlockObject>> unlockObjs)
    : _unlockObjs(std::move(unlockObjs)), _totalStage(totalStage) {
  UpdateProgress();
}

ISingleUnlockObject* FlyAndUnlockAnimation::currentUnlockObj() const {
  return finished() || _index < 0 ? nullptr : _unlockObjs[static_cast<size_t>(_index)].get();
}

void FlyAndUnlockAnimation::SetStage(int stage) {
  _totalStage = stage;
  UpdateProgress();
}

void FlyAndUnlockAnimation::ResetProgress() {
  SetStage(0);
}

void FlyAndUnlockAnimation::Reset() {
  SetStage(0);
}

// With three stages per object, a total of 4 fills the first (4 - 3 = 1 left), sets the second to
// 1 (1 - 3 = -2) and locks the rest. A total of 3 leaves exactly 0, so the second is unlocked but
// empty.
void FlyAndUnlockAnimation::UpdateProgress() {
  int remaining = _totalStage;
  _index = 0;
  for (auto& obj : _unlockObjs) {
    if (!obj) continue;
    if (remaining < 0) {
      obj->SetStage(-1);
      continue;
    }
    if (remaining < obj->maxStage()) {
      obj->SetStage(remaining);
    } else {
      obj->SetStage(obj->maxStage());
      ++_index;
    }
    remaining -= obj->maxStage();
  }
}

task::Task<> FlyAndUnlockAnimation::Step(int step, std::any source) {
  // The cast matches the exact held type, so a pointer to a derived UI class must be converted
  // before it is put in the any.
  if (const auto* obj = std::any_cast<ui::Ptr<ui::Object>>(&source)) {
    co_await Step(step, *obj);
  }
}

task::Task<> FlyAndUnlockAnimation::Step(int step, ui::Ptr<ui::Object> fly) {
  if (step <= 0 || !ui::Alive(fly) || !currentUnlockObj()) co_return;
  auto self = weak_from_this().lock();  // the activity may let go of this display mid-flight
  _totalStage += step;
  auto target = currentUnlockObj()->targetGObj();
  if (ui::Alive(target) && target->parent()) {
    UiExtend::ChangeParent(fly, target->parent()->As<ui::Component>());
    fly->SetVisible(true);
    const fx::Vec3 end = UiExtend::GetUICenterPos(*target);
    const Lumo::FlyBezier2d curve(fly->position(), {end.x, end.y});
    SlotGameExtend::PlaySound("collect_fly");
    float elapsed = 0;
    for (;;) {
      // Clamping makes the last pass place the particle before the loop ends. Without a world, one
      // wait adds the full flight time.
      const float a = Lumo::EaseFunction::EaseInSine(Lumo::MathUtility::Clamp01(elapsed / kFlySeconds));
      if (ui::Alive(fly)) fly->SetPosition(curve.Step(a));
      if (a >= 1) break;
      co_await task::NextFrame();
      elapsed += engine::World::Current() ? static_cast<float>(engine::Time::Get().delta()) : kFlySeconds;
    }
    SlotGameExtend::PlaySound("collect_down");
    if (ui::Alive(fly)) fly->SetVisible(false);
  }
  while (step > 0) {
    if (auto* obj = currentUnlockObj()) {
      auto keep = _unlockObjs[static_cast<size_t>(_index)];
      co_await keep->StepForward();
      if (keep->maxed()) {
        ++_index;
        // Unlocking the next object (-1 to 0) uses up none of `step`, which matches how
        // UpdateProgress shows an exact fill.
        if (auto* next = currentUnlockObj(); next && next->locked()) {
          SlotGameExtend::PlaySound("collect_unlock");
          auto nextKeep = _unlockObjs[static_cast<size_t>(_index)];
          co_await nextKeep->StepForward();
        }
      }
      (void)obj;
    }
    --step;
    if (finished()) SlotGameExtend::PlaySound("collect_success");
  }
  onAnimationFinish.Fire(fly);
}
