/*
 * Spins a wheel component onto a sector drawn by weight. SetWeights must come first, because it
 * stores the weights and derives the sector count that Start needs. Start draws the result before
 * anything moves, then plays a delay and a turn as one sequence and reports the sector at its end.
 * lastIdx links the spins, since each turn is measured from the previous target.
 */
#include "SlotCore/SlotCore/Wheel.h"

#include <fmt/format.h>

#include <memory>
#include <string>
#include <utility>

#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "SlotCore/SlotCore/TweenHelper.h"
#include "platform/core/Log.h"
#include "platform/tween/TweenClock.h"

namespace {

// Degrees of whole turns added to every spin.
constexpr double kTurnsFull = 3600;
constexpr double kTurnsShort = 2160;
// The tick accumulator's threshold.
constexpr double kTickAt = 400;

}  // namespace

Wheel::Wheel(const ui::Ptr<ui::Component>& root, ItemListener listener)
    : setItemListener(std::move(listener)), wheel_(root) {}

void Wheel::SetWeights(std::vector<int32_t> ws, int32_t total, int32_t pointerIdx, int32_t step_,
                       int32_t offset_) {
  // The casts pick the 16-bit overload; without them this would call itself.
  SetWeights(std::move(ws), total, static_cast<uint16_t>(pointerIdx), static_cast<uint16_t>(step_),
             static_cast<uint16_t>(offset_));
}

void Wheel::SetWeights(std::vector<int32_t> ws, int32_t total, uint16_t pointerIdx, uint16_t step_,
                       uint16_t offset_) {
  weights = std::move(ws);
  totalWeights = total;
  step = step_;
  offset = offset_;
  // Whole sectors only: 7 entries with step 2 give 3. A zero step gives no sectors instead of a
  // division by zero.
  count = step != 0 ? static_cast<uint16_t>(weights.size() / step) : 0;
  if (!setItemListener) return;
  ui::Ptr<ui::Component> root = wheel_.lock();
  // Copied: the listener may replace itself.
  ItemListener listener = setItemListener;
  int32_t index = 0;
  auto visit = [&](int j) {
    // A missing child is passed on as null and still uses up an index, so later sectors keep their
    // numbers.
    ui::Ptr<ui::Object> item = ui::Alive(root) ? root->FindChild(fmt::format("n{}", j)) : nullptr;
    listener(*this, item, index++);
  };
  // With count 5 and pointerIdx 3 the two loops visit n3, n4, n5, n1, n2 as sectors 0 to 4.
  for (int j = pointerIdx; j <= count; ++j)
    visit(j);
  for (int j = 1; j < pointerIdx; ++j)
    visit(j);
}

void Wheel::Start(bool clockWise, StopListener listener, float delay, float duration, bool soundFull,
                  bool /*sound*/) {
  if (count == 0) {
    core::Log::Error("Wheel: no sectors to turn (set the weights first); answers sector 0");
    if (listener) listener(0);
    return;
  }
  ui::Ptr<ui::Component> root = wheel_.lock();
  if (!ui::Alive(root)) {
    core::Log::Warning("Wheel: the wheel component is gone; not turned");
    return;
  }
  const auto target = static_cast<uint16_t>(SlotTools::RandomSelect(weights, totalWeights, step, offset));
  if (soundFull) SlotAudio::Inst().PlaySoundIsolate("wheel");

  // A negative rotation keeps a negative remainder.
  const int currentRot = static_cast<int>(root->rotation()) % 360;
  // Going clockwise from sector 2 to 5 of 8 adds 3 * 45 = 135 degrees to the whole turns: 3735
  // with soundFull, 2295 without.
  double deltaRot = (soundFull ? kTurnsFull : kTurnsShort) +
                    360.0 / count * (static_cast<int>(target) - static_cast<int>(lastIdx));
  if (!clockWise) deltaRot = -deltaRot;
  // Stored before the turn plays, so during a spin it already names the target.
  lastIdx = target;

  const double seconds = TweenHelper::Seconds(duration);
  // The tick comes every so many updates, whatever the ease: so only
  // clockwise spins tick, and at a rate set by the spin's length.
  const double tickStep = seconds > 0 ? deltaRot / (seconds * seconds) : 0;
  // Shared by pointer, so copies of the setter add to one sum. A 2295 degree turn over 4 s adds
  // about 143 per update and passes 400 on every third.
  auto tick = std::make_shared<double>(0);
  std::weak_ptr<ui::Component> weak = root;
  auto turn = tween::TweenClock::lib().To<float>(
      0.0f, static_cast<float>(seconds), seconds,
      [weak, currentRot, deltaRot, seconds, tickStep, tick, soundFull](float v) {
        auto w = weak.lock();
        if (!ui::Alive(w)) return;
        const double part = seconds > 0 ? v / seconds : 1.0;
        // Set from the start angle and the share done, not added up per frame, so skipped frames
        // cause no drift.
        w->SetRotation(static_cast<float>(currentRot + part * deltaRot));
        *tick += tickStep;
        if (*tick >= kTickAt) {
          *tick = 0;
          if (!soundFull) SlotAudio::Inst().PlaySoundLong("wheel_inter");
        }
      });
  turn.SetEase(tween::Ease::InOutCirc);
  tween::Sequence seq = tween::TweenClock::lib().NewSequence();
  seq.AppendInterval(delay > 0 ? TweenHelper::Seconds(delay) : 0.0).Append(turn).SetTarget(root);
  seq.OnComplete([target, listener = std::move(listener)] {
    SlotAudio::Inst().PlaySoundLong("wheel_get");
    if (listener) listener(target);
  });
}

// A second call finds no component and just clears the fields again.
void Wheel::Dispose() {
  if (ui::Ptr<ui::Component> root = wheel_.lock(); ui::Alive(root)) {
    root->RemoveFromParent();
    root->Dispose();
  }
  wheel_.reset();
  setItemListener = nullptr;
}
