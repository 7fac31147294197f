// SlotTools: number rolls. Frames are 1/60 s; the gap of the integer roll is
// measured in single precision, as the counters always were, and its last
// update is exact.

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>

#include "SlotCore/SlotCore/ConversionTools.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/tween/TweenClock.h"
#include "platform/ui/TextField.h"

namespace {

using tween::TweenClock;

constexpr double kFrame = 1.0 / 60.0;
constexpr double kHold = 0.5;

// Converting NaN or an out-of-range float to an integer is undefined in C++, so those cases are
// settled before the cast: NaN gives 0, the rest clamp. The bound is written as 2^31 because the
// largest int32 has no exact float.
int32_t TruncToInt32(float f) {
  if (std::isnan(f)) return 0;
  if (f >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
  if (f <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(f);
}

// Non-negative values only; 2^64 and above saturate.
uint64_t TruncToUInt64(float f) {
  // Written as a negated comparison so that NaN lands here too, along with zero and negatives.
  if (!(f > 0)) return 0;
  if (f >= 18446744073709551616.0f) return std::numeric_limits<uint64_t>::max();
  return static_cast<uint64_t>(f);
}

// Frames of a roll over `area` at minStep a frame, at most maxFrame; never negative.
float RollFrames(float area, float minStep, int32_t maxFrame) {
  float frames;
  // Less than one step is no roll. The result is 0, or a negative maxFrame that the return line
  // lifts to 0.
  if (area < minStep) {
    frames = std::min(0.0f, static_cast<float>(maxFrame));
  } else {
    frames = area / minStep;
    // A minStep of 0 divides to infinity, or to NaN when area is 0 as well, and a negative one
    // gives a negative quotient; these all take the full maxFrame. With minStep 10 and maxFrame
    // 120, an area of 500 takes 50 frames, while 5000 would take 500 and is cut to 120.
    if (std::isnan(frames) || frames > static_cast<float>(maxFrame) || frames < 0)
      frames = static_cast<float>(maxFrame);
  }
  return frames < 0 ? 0 : frames;
}

// The field is held weakly so that a running roll does not keep it alive; an update arriving after
// it is gone is dropped.
void SetGoldText(const std::weak_ptr<ui::TextField>& weak, const num::BigInt& value) {
  if (auto text = weak.lock(); ui::Alive(text)) text->SetText(SlotTools::FormatGoldUnit(value, 0, 11));
}

}  // namespace

tween::Sequence SlotTools::CreateFlipNumberAction(int32_t minStep, int32_t maxFrame, const num::BigInt& from,
                                                  const num::BigInt& to,
                                                  std::function<void(const num::BigInt&)> updateListener,
                                                  std::function<void()> completeListener) {
  // Saturated one short of the lowest value, so that its magnitude exists.
  const int64_t gap = std::max((to - from).ToInt64(), -std::numeric_limits<int64_t>::max());
  // A float holds 24 significant bits, so a large gap is rounded here: 16777217 becomes 16777216.
  // The roll may therefore end slightly off, which the closing callback with the exact value makes
  // good.
  const float areaF = std::fabs(static_cast<float>(gap));
  const uint64_t area = TruncToUInt64(areaF);
  const float frames = RollFrames(static_cast<float>(area), static_cast<float>(minStep), maxFrame);

  // Both the roll and the closing callback need the listener, so they share one function object
  // and any state it keeps.
  auto update = std::make_shared<std::function<void(const num::BigInt&)>>(std::move(updateListener));
  tween::Sequence seq = TweenClock::lib().NewSequence();
  // No frames, no roll: the exact end value comes at once.
  if (frames > 0) {
    seq.Append(TweenClock::lib()
                   .To<float>(0.0f, 1.0f, frames * kFrame,
                              // The value's digits are reused from frame to frame.
                              [update, from, gap, area, value = num::BigInt()](float f) mutable {
                                // Truncated, so the step stays within area while f is at most 1:
                                // area 500 at f = 0.5 gives 250. The step is unsigned; the sign of
                                // gap picks the direction below.
                                const auto step = static_cast<uint64_t>(static_cast<double>(area) * f);
                                value = from;
                                if (gap > 0) {
                                  value += step;
                                } else {
                                  value -= step;
                                }
                                if (*update) (*update)(value);
                              })
                   .SetEase(tween::Ease::Linear));
  }
  // Runs with or without a roll, and hands over the given end value itself instead of one computed
  // from the rounded area.
  seq.AppendCallback([update, to] {
    if (*update) (*update)(to);
  });
  // The final number stands for half a second before completeListener runs; the pause is there
  // without a listener too.
  seq.AppendInterval(kHold);
  if (completeListener) seq.AppendCallback(std::move(completeListener));
  return seq;
}

tween::Sequence SlotTools::CreateFlipNumberAction(int32_t minStep, float maxFrame, const num::BigInt& from,
                                                  const num::BigInt& to,
                                                  std::function<void(const num::BigInt&)> updateListener,
                                                  std::function<void()> completeListener) {
  // The truncated count is an int32_t, which selects the integer overload; passing the float on
  // would call this same function again.
  return CreateFlipNumberAction(minStep, TruncToInt32(maxFrame), from, to, std::move(updateListener),
                                std::move(completeListener));
}

tween::Sequence SlotTools::CreateFlipFloatAction(float minStep, int32_t maxFrame, float from, float to,
                                                 std::function<void(float)> updateListener,
                                                 std::function<void()> completeListener) {
  const float gap = to - from;
  const float area = std::fabs(gap);
  // Unlike the integer roll, no closing callback with the end value follows: the update at f = 1
  // is the last one.
  const float frames = RollFrames(area, minStep, maxFrame);
  tween::Sequence seq = TweenClock::lib().NewSequence();
  // A roll of no length still updates once, at f = 1, with the end value.
  seq.Append(TweenClock::lib()
                 .To<float>(0.0f, 1.0f, frames * kFrame,
                            [updateListener = std::move(updateListener), from, gap, area](float f) {
                              if (updateListener) updateListener(gap > 0 ? from + area * f : from - area * f);
                            })
                 .SetEase(tween::Ease::Linear));
  seq.AppendInterval(kHold);
  if (completeListener) seq.AppendCallback(std::move(completeListener));
  return seq;
}

// The time is an upper limit in seconds, not a fixed length, since the step is 1 a frame. With
// time 2, a gap of 1000 is cut to 120 frames and takes 2 s, but a gap of 30 is over in 30 frames,
// half a second.
void SlotTools::FlipGoldText(const ui::Ptr<ui::TextField>& text, float time, uint64_t from, uint64_t to,
                             std::function<void()> completeListener) {
  std::weak_ptr<ui::TextField> weak = text;
  tween::Sequence seq = CreateFlipNumberAction(
      1, time * 60.0f, num::BigInt(from), num::BigInt(to),
      [weak](const num::BigInt& v) { SetGoldText(weak, v); }, std::move(completeListener));
  ConversionTools::PlayTweenSequence(seq);
}

void SlotTools::FilpNum(const ui::Ptr<ui::TextField>& text, const num::BigInt& count,
                        const num::BigInt& addCount, bool coinSpecial) {
  if (!ui::Alive(text)) return;
  // A roll left from an earlier call would go on writing its own numbers over the new one.
  // SetTarget below is what lets this find it.
  TweenClock::lib().KillByTarget(text);
  TweenClock::ui().KillByTarget(text);
  num::BigInt shown = count;
  if (!addCount.IsZero()) {
    // A negative amount added counts as none.
    const uint64_t add = addCount.ToUInt64();
    const uint64_t addF = TruncToUInt64(static_cast<float>(add));
    // With nothing to add, or more added than count holds, there is no roll and the text is just
    // set.
    if (add != 0 && count >= num::BigInt(add)) {
      // Rounding a large amount up in single precision may pass count: start at 0 then.
      num::BigInt start = count - num::BigInt(addF);
      if (start.Sign() < 0) start = num::BigInt(0);
      std::weak_ptr<ui::TextField> weak = text;
      tween::Sequence seq = CreateFlipNumberAction(10, 120, start, count,
                                                   [weak](const num::BigInt& v) { SetGoldText(weak, v); });
      seq.SetTarget(text);
      seq.Play();
    }
    if (coinSpecial) shown = num::BigInt(addF);
  }
  // Set in each case, also when a roll has begun; the roll's later updates then overwrite it. With
  // coinSpecial the added amount, after its float rounding, is shown instead of count.
  text->SetText(FormatGoldUnit(shown, 0, 11));
}
