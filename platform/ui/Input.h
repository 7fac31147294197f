#pragma once
// Input: one pointer, as a finger or a mouse drives it. Pointer events in
// screen pixels go through the root's hit test: what the point lands on gets
// the touch, which bubbles up to its ancestors (lists scroll on a drag,
// buttons click on a release over them, a button held past its long-press
// time fires that instead of the click). Events are queued and delivered in
// the input step of the next frame.
//
// Gestures on an object (Tap, Press, Drag) script the same pointer at the
// object's centre, so a hidden, covered or blocked object fails the way a
// finger would; they run one after another, one step a frame.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Object.h"

namespace ui {

class Button;
class TextInput;
class Window;

class Input {
 public:
  // [pointer] Screen pixels; delivered at the next input step, in order.
  static void PointerDown(Vec2 screen);
  static void PointerMove(Vec2 screen);
  static void PointerUp(Vec2 screen);

  // [gestures] Each answers false, with the blocker logged, when the object
  // cannot be reached now; the gesture is checked again when it is delivered.
  static bool Tap(const Ptr<Object>& obj);
  // Held for `secs` of real time, then released.
  static bool Press(const Ptr<Object>& obj, double secs);
  // From `a` to `b` (in the object's space as the drag begins) over
  // `frames` frames; the path stays put if the object moves meanwhile.
  static bool Drag(const Ptr<Object>& obj, Vec2 a, Vec2 b, int frames);

  // Why a finger at the centre of `obj` would not reach it now ("" when it would).
  static std::string Blocker(const Object& obj);
  // The centre of `obj` in screen pixels.
  static Vec2 CentreOf(const Object& obj);

  // [focus] The text input being typed into: null when none, or when it is
  // gone, hidden or covered now (the focus is then dropped).
  static Ptr<TextInput> Focused();
  static void Focus(const Ptr<TextInput>& field);
  // Leaves the focused field, which fires its onFocusOut.
  static void LeaveField();

  // [close] The button that closes `win`, recorded where its owner binds it.
  static void SetCloseButton(const Ptr<Window>& win, const Ptr<Button>& button);
  // The same for the window that holds `button` now (nothing when none does).
  static void SetCloseButton(const Ptr<Button>& button);
  // Null when none was recorded or it is gone.
  static Ptr<Button> CloseButtonOf(const Window& win);

  // [guide] What a guide on screen points at: its dimmed layer covers them
  // and takes a touch at them as the guided tap.
  static void SetGuided(std::vector<std::weak_ptr<Object>> targets);
  static std::vector<Ptr<Object>> Guided();
  // `obj` is (or lies inside) one of them.
  static bool IsGuided(const Object& obj);

  // One input step: delivers queued pointer events, advances a held press
  // and runs one step of the front gesture.
  void Pump(double unscaledDt);
  bool idle() const { return events_.empty() && gestures_.empty() && !touch_.down; }

 private:
  enum class Kind { Tap, Press, Drag };
  struct Gesture {
    Kind kind = Kind::Tap;
    std::weak_ptr<Object> target;
    Vec2 from, to;  // target space
    // A drag's path on screen, fixed when it begins: a dragged object that
    // follows the pointer must not move the path under it.
    Vec2 screenFrom, screenTo;
    double hold = 0;
    int frames = 1;
    // progress
    bool begun = false;
    double held = 0;
    int frame = 0;
  };
  enum class EventKind { Down, Move, Up };
  struct PointerEvent {
    EventKind kind;
    Vec2 at;
  };
  // The pointer while it is down: what it touched and how long it was held.
  struct Touch {
    bool down = false;
    std::weak_ptr<Object> target;
    Vec2 last;
    double held = 0;
    bool longFired = false;
    int64_t downStep = 0;  // the input step it went down in
  };

  bool Queue(Gesture g);
  // Runs one frame of the front gesture; true when it is over.
  bool Step(Gesture& g);
  void Deliver(const PointerEvent& e);
  void Down(Vec2 screen);
  void Move(Vec2 screen);
  void Up(Vec2 screen);
  void Hold(double dt);

  std::weak_ptr<TextInput> focus_;
  std::vector<std::pair<std::weak_ptr<Window>, std::weak_ptr<Button>>> closers_;
  std::deque<PointerEvent> events_;
  std::deque<Gesture> gestures_;
  Touch touch_;
  int64_t step_ = 0;
};

}  // namespace ui
