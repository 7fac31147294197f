/*
 * Builds tween sequences and display texts from std::any values, and wraps skeleton and movie-clip
 * calls so that odd input does no harm. The std::any helpers test for exact types with the pointer
 * form of any_cast, which gives null on a mismatch instead of throwing. Both SetAnimationName
 * forms end in SkeletonLoaderExtend.
 */
#include "SlotCore/SlotCore/ConversionTools.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "platform/anim/SkeletonData.h"
#include "platform/num/BigInt.h"
#include "platform/tween/TweenClock.h"
#include "platform/ui/MovieClip.h"

namespace {

// Leaves out untouched on a mismatch, so a chain of calls can share one string.
template <class T>
bool Format(const std::any& o, std::string& out) {
  const T* p = std::any_cast<T>(&o);
  if (!p) return false;
  out = fmt::format("{}", *p);
  return true;
}

}  // namespace

tween::Sequence ConversionTools::CreateTweenSequence(const std::vector<std::any>& items) {
  tween::Sequence seq = tween::TweenClock::lib().NewSequence();
  for (const std::any& item : items) {
    if (const auto* t = std::any_cast<tween::Tween>(&item)) {
      if (*t) seq.Append(*t);
    } else if (const auto* s = std::any_cast<tween::Sequence>(&item)) {
      if (*s) seq.Append(*s);
    } else if (const auto* d = std::any_cast<SequenceDelayTime>(&item)) {
      seq.AppendInterval(d->f);
    }
  }
  return seq;
}

void ConversionTools::PlayTweenSequence(tween::Sequence sequence) {
  sequence.Play();
}

std::string ConversionTools::ToString(const std::any& o) {
  // The code itself is printed: u'A' gives "65".
  if (const auto* c = std::any_cast<char16_t>(&o)) return std::to_string(static_cast<int>(*c));
  if (const auto* b = std::any_cast<bool>(&o)) return *b ? "True" : "False";
  if (const auto* s = std::any_cast<const char*>(&o)) return *s ? *s : "";
  std::string out;
  // The chain stops at the first matching type. No conversions are tried, so a type not listed, or
  // an empty std::any, ends as empty text.
  if (Format<std::string>(o, out) || Format<int32_t>(o, out) || Format<int64_t>(o, out) ||
      Format<uint16_t>(o, out) || Format<uint32_t>(o, out) || Format<uint64_t>(o, out) ||
      Format<float>(o, out) || Format<double>(o, out) || Format<num::BigInt>(o, out))
    return out;
  return std::string();
}

void ConversionTools::SetAnimationName(const ui::Ptr<ui::SkeletonLoader>& g, const std::string& anim,
                                       bool loop) {
  if (loop)
    SkeletonLoaderExtend::SafelyPlayLoop(g, anim);
  else
    SkeletonLoaderExtend::SafelyPlayOnce(g, anim);
}

void ConversionTools::SetAnimationName(const ui::Ptr<ui::SkeletonLoader>& g, const std::string& anim,
                                       bool loop, SkeletonListener listener) {
  if (loop) {
    SkeletonLoaderExtend::SafelyPlayLoop(g, anim);
    return;
  }
  std::function<void()> complete;
  SkeletonLoaderExtend::EventCallback onEvent;
  // With an empty listener both callbacks stay empty too; wrapping it would throw
  // bad_function_call when the animation completes. Each lambda holds its own copy of the
  // listener.
  if (listener) {
    complete = [listener] { listener(SkeletonEventType::EventType_Complete, nullptr); };
    onEvent = [listener](anim::TrackEntry&, const anim::AnimationEvent& e) {
      listener(SkeletonEventType::EventType_Event, &e);
    };
  }
  SkeletonLoaderExtend::SafelyPlayOnce(g, anim, std::move(complete), std::move(onEvent));
}

void ConversionTools::SafelySetFrame(const ui::Ptr<ui::MovieClip>& m, int frame) {
  if (!ui::Alive(m)) return;
  const int last = m->frameCount() - 1;
  // With 10 frames, 12 becomes 9 and -3 becomes 0. Without frames last is -1, and std::clamp is
  // undefined when its upper bound is below the lower, so that case is split off.
  m->SetFrame(last < 0 ? 0 : std::clamp(frame, 0, last));
}
