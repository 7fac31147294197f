#pragma once
// ConversionTools: small static list helpers, and the animation helpers the
// game screen and the themes share: tween sequences from mixed lists, safe
// skeleton playback with typed callbacks, clamped movie-clip frames and the
// display text of symbol values.

#include <any>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Object.h"

namespace anim {
struct AnimationEvent;
}
namespace ui {
class MovieClip;
class SkeletonLoader;
}  // namespace ui

class ConversionTools {
 public:
  ConversionTools() = delete;

  // ---- [lists] Front and back both mean index 0: the respin producers
  // drain their drawn cells with ListBack/ListPopBack and so take them in the
  // order they were drawn. Callers never pass an empty list. ----

  template <class List>
  static auto& ListFront(List& list) {
    SLOT_ASSERT(!list.empty());
    return *list.begin();
  }
  template <class List>
  static auto& ListBack(List& list) {
    SLOT_ASSERT(!list.empty());
    return *list.begin();
  }
  template <class List>
  static void ListPopFront(List& list) {
    SLOT_ASSERT(!list.empty());
    list.erase(list.begin());
  }
  template <class List>
  static void ListPopBack(List& list) {
    SLOT_ASSERT(!list.empty());
    list.erase(list.begin());
  }

  // ---- [animation] ----

  // A pause of f seconds in CreateTweenSequence's list.
  struct SequenceDelayTime {
    float f = 0;
    static SequenceDelayTime Create(float f) { return SequenceDelayTime{f}; }
  };

  // Only EventType_Complete and EventType_Event are ever reported.
  enum class SkeletonEventType : int32_t {
    EventType_Start = 0,
    EventType_Interrupt = 1,
    EventType_End = 2,
    EventType_Complete = 3,
    EventType_Dispose = 4,
    EventType_Event = 5,
  };
  // The event is null for EventType_Complete.
  using SkeletonListener = std::function<void(SkeletonEventType, const anim::AnimationEvent*)>;

  // A new sequence on the library clock: each tween (or sequence) of the list
  // in order, a pause for each SequenceDelayTime; anything else, empty tween
  // handles included, is skipped. It plays from the next tween update unless
  // it is appended to another sequence or killed first.
  static tween::Sequence CreateTweenSequence(const std::vector<std::any>& items);
  static void PlayTweenSequence(tween::Sequence sequence);
  // A 16-bit character (a symbol id) as its numeric code; any other value as its own text.
  static std::string ToString(const std::any& o);
  // Loops, or plays once, through SkeletonLoaderExtend's safe forms.
  static void SetAnimationName(const ui::Ptr<ui::SkeletonLoader>& g, const std::string& anim,
                               bool loop = true);
  // Played once, the listener hears EventType_Complete at the end and
  // EventType_Event for each skeleton event; looped, it hears nothing.
  static void SetAnimationName(const ui::Ptr<ui::SkeletonLoader>& g, const std::string& anim, bool loop,
                               SkeletonListener listener);
  // The frame clamped to 0 .. frame count - 1 (0 on a clip without frames).
  static void SafelySetFrame(const ui::Ptr<ui::MovieClip>& m, int frame);
};
