#pragma once
// Input: person-like pointer gestures. A tap reaches an object only when it
// and its ancestors are shown and touchable, the root is touchable and no
// modal window (or the modal wait) lies above it. Gestures are queued and
// delivered in the input step of the next frames, one at a time.

#include <deque>
#include <memory>
#include <string>

#include "platform/ui/Object.h"

namespace ui {

class Button;

class Input {
 public:
  // Each answers false, with the blocker logged, when the object cannot be
  // reached now; the gesture is checked again when it is delivered.
  static bool Tap(const Ptr<Object>& obj);
  // Held for `secs` of real time, then released.
  static bool Press(const Ptr<Object>& obj, double secs);
  // From `a` to `b` (in the object's space) over `frames` frames.
  static bool Drag(const Ptr<Object>& obj, Vec2 a, Vec2 b, int frames);

  // Why `obj` cannot be tapped now ("" when it can).
  static std::string Blocker(const Object& obj);

  // One input step: delivers due gesture events.
  void Pump(double unscaledDt);
  bool idle() const { return queue_.empty(); }

 private:
  enum class Kind { Tap, Press, Drag };
  struct Gesture {
    Kind kind = Kind::Tap;
    std::weak_ptr<Object> target;
    Vec2 from, to;  // target space
    double hold = 0;
    int frames = 1;
    // progress
    bool begun = false;
    double held = 0;
    int frame = 0;
    bool longFired = false;
    bool moved = false;
    Vec2 last;  // global
  };
  bool Queue(Gesture g);
  // Runs one frame of the front gesture; true when it is over.
  bool Step(Gesture& g, double dt);
  void Begin(Object& target, Vec2 global);
  void Move(Object& target, Vec2 global);
  void End(Object& target, Vec2 global, bool click);

  std::deque<Gesture> queue_;
};

}  // namespace ui
