#pragma once
// Tweens: value tweens, delays, repeating intervals and sequences, held through
// small handles that stay safe to use after the tween has ended.
//
// Timing rules, for every tween kind:
// - A tween advances by its clock's frame step (or the unscaled step when it
//   ignores the time scale); a step of 0 leaves it standing still.
// - A tween, delay or sequence of duration 0 completes on its clock's next
//   advance, whatever the step (so a zero delay still fires at time scale 0).
// - The delay runs once, before the first loop; loops restart from the start.
// - Callbacks fire in this order within a loop: OnUpdate, then OnStepComplete
//   at the end of each loop, then OnComplete after the last one. A tween is no
//   longer active when its OnComplete runs.
// - The default ease is OutQuad.

#include <concepts>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Disposable.h"
#include "platform/tween/Ease.h"

namespace tween {

class TweenClock;
class Sequence;

namespace detail {

// Sums of frame steps fall a hair short of round durations (60 x 1/60 < 1), so
// "reached" is tested with this much slack.
inline constexpr double kEpsilon = 1e-9;

void ReportCallbackError(const char* what);

// Runs user code; an exception is logged and goes no further, since the frame
// loop is the outermost caller.
template <class F>
void Guarded(F&& body) {
  try {
    body();
  } catch (const std::exception& e) {
    ReportCallbackError(e.what());
  } catch (...) {
    ReportCallbackError("unknown exception");
  }
}

// Calls a callback held in `slot`. It is moved out for the call so that the
// callback may replace or clear its own slot without destroying itself; it goes
// back unless the slot was given a new one.
inline void Invoke(std::function<void()>& slot) {
  if (!slot) return;
  std::function<void()> fn = std::move(slot);
  slot = nullptr;
  Guarded(fn);
  if (!slot) slot = std::move(fn);
}

enum class State : uint8_t { Running, Complete, Killed };

// The shared state behind a Tween handle. Plain data plus the stepping logic;
// the subclasses say what a position means.
class Core {
 public:
  virtual ~Core() = default;

  // What every frame reads comes first, in one cache line: a frame walks
  // many tweens and touches little else of each.

  // Progress.
  State state = State::Running;
  bool started = false;  // the delay is over and Start() ran
  bool finishing = false;
  // Settings.
  bool ignoreTimeScale = false;
  bool paused = false;
  bool hasTarget = false;
  Ease ease = Ease::OutQuad;
  Core* parent = nullptr;  // the sequence that owns this tween, if any
  double delayLeft = 0;
  double pos = 0;       // time into the current loop
  double duration = 0;  // one loop, seconds
  int loops = 1;        // < 0: endless
  int completedLoops = 0;
  const core::Disposable* targetRaw = nullptr;  // only read while `target` has not expired
  std::function<void()> onUpdate;               // asked every step, next in line
  double delay = 0;                             // before the first loop only
  core::WeakDisposable target;
  std::string id;
  std::function<void()> onStepComplete, onComplete;

  bool running() const { return state == State::Running; }
  bool TargetLost() const { return hasTarget && (target.expired() || targetRaw->disposed()); }
  // Loops a sequence makes room for: an endless tween gets one.
  int LoopCount() const { return loops > 1 ? loops : 1; }

  void SetTarget(const core::WeakDisposable& t);
  // Advances by `dt` seconds and fires the callbacks that fall due.
  void Step(double dt);
  // Stops the tween. With `complete`, first moves to the end of the current
  // loop and fires OnUpdate and OnComplete (not when the target is gone).
  void Kill(bool complete);
  // Killed without callbacks; a sequence takes its unfinished tweens with it.
  void MarkKilled();
  double Elapsed(bool includeLoops) const;
  double Duration(bool includeLoops) const;

  // Back to a fresh start, for a sequence beginning its next loop. A killed
  // tween stays killed.
  virtual void Reset();
  // Puts the start values back (sequence loops); no callbacks.
  virtual void Rewind() {}
  virtual const class SequenceCore* AsSequence() const { return nullptr; }

 protected:
  // Once, at the first step after the delay.
  virtual void Start() {}
  // Moves to `p` seconds into the current loop (0..duration).
  virtual void Apply(double p) = 0;
  // A new loop begins.
  virtual void Restart() {}

 private:
  void StepZeroLength();
  void Finish();
  bool EndLoop();  // true when that was the last loop
};

template <class T>
concept Tweenable = std::copy_constructible<T> && requires(const T& a, const T& b, float t) {
  { a + (b - a) * t } -> std::convertible_to<T>;
};

// Interpolates a value and hands it to a setter; the start value may come from
// a getter, read when the delay is over.
template <Tweenable T>
class ValueCore final : public Core {
 public:
  T from{}, to{};
  std::function<T()> getter;
  std::function<void(T)> setter;
  bool captured = false;

  void Rewind() override {
    if (started && setter) Guarded([&] { setter(from); });
  }

 protected:
  void Start() override {
    if (getter && !captured) {
      captured = true;
      Guarded([&] { from = getter(); });
    }
  }
  void Apply(double p) override {
    if (!setter) return;
    const float e = static_cast<float>(Evaluate(ease, duration > 0 ? p / duration : 1.0));
    Guarded([&] { setter(static_cast<T>(from + (to - from) * e)); });
  }
};

// Only time: delays and repeating intervals.
class DelayCore final : public Core {
 protected:
  void Apply(double) override {}
};

// A timeline of tweens and callbacks. Its own timeline is linear; its tweens
// keep their eases. It cannot be changed once it has started playing.
class SequenceCore final : public Core {
 public:
  struct Element {
    double at = 0;
    std::shared_ptr<Core> tween;  // or
    std::function<void()> callback;
    double given = 0;  // time handed to the tween so far in this loop
    bool done = false;
  };
  std::vector<Element> elements;  // ordered by `at`, insertion order among equals
  double lastStart = 0;           // where Join places a tween

  // False (and logged) when the tween cannot be added here.
  bool AddTween(double at, const std::shared_ptr<Core>& tween);
  void AddCallback(double at, std::function<void()> fn);
  void Extend(double end);
  bool Locked() const;

  void Reset() override;
  void Rewind() override;
  const SequenceCore* AsSequence() const override { return this; }

 protected:
  void Apply(double p) override;
  void Restart() override;

 private:
  static double Length(const Core& c) { return c.delay + c.duration * c.LoopCount(); }
  void Insert(Element e);
  size_t firstOpen_ = 0;  // elements before it are done
  void ResetElements();
};

}  // namespace detail

// Handle to a tween. A default-constructed handle is empty; every call on an
// empty or ended tween is a harmless no-op. Setters chain.
class Tween {
 public:
  Tween() = default;

  explicit operator bool() const { return core_ != nullptr; }
  friend bool operator==(const Tween& a, const Tween& b) { return a.core_ == b.core_; }

  Tween& SetEase(Ease ease);
  // Only before the tween has started.
  Tween& SetDelay(double seconds);
  // Number of loops; -1 (any negative) loops endlessly, 0 counts as 1.
  Tween& SetLoops(int loops);
  Tween& SetId(std::string id);
  // The tween dies silently once the target has expired or been disposed.
  Tween& SetTarget(const core::WeakDisposable& target);
  Tween& IgnoreTimeScale(bool ignore = true);
  Tween& OnUpdate(std::function<void()> fn);
  Tween& OnStepComplete(std::function<void()> fn);
  Tween& OnComplete(std::function<void()> fn);

  void Pause();
  void Play();
  void Kill(bool complete = false);

  // Seconds played, without the delay; with `includeLoops` the completed loops
  // count too. Duration is one loop, or all loops (infinity when endless).
  double Elapsed(bool includeLoops = true) const;
  double Duration(bool includeLoops = true) const;
  int CompletedLoops() const;
  // Neither complete nor killed (a paused tween is active).
  bool IsActive() const;
  bool IsPlaying() const;
  const std::string& id() const;

 protected:
  friend class TweenClock;
  friend class Sequence;
  explicit Tween(std::shared_ptr<detail::Core> core) : core_(std::move(core)) {}
  std::shared_ptr<detail::Core> core_;
};

// Handle to a sequence: tweens, intervals and callbacks placed on one timeline.
class Sequence : public Tween {
 public:
  Sequence() = default;

  // At the current end of the sequence.
  Sequence& Append(const Tween& tween);
  Sequence& AppendInterval(double seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  // At `at` seconds from the start; the sequence grows to hold it.
  Sequence& Insert(double at, const Tween& tween);
  // At the start of the tween appended, inserted or joined last.
  Sequence& Join(const Tween& tween);

  Sequence& SetDelay(double seconds) { return Chain(Tween::SetDelay(seconds)); }
  Sequence& SetLoops(int loops) { return Chain(Tween::SetLoops(loops)); }
  Sequence& SetId(std::string id) { return Chain(Tween::SetId(std::move(id))); }
  Sequence& SetTarget(const core::WeakDisposable& t) { return Chain(Tween::SetTarget(t)); }
  Sequence& IgnoreTimeScale(bool ignore = true) { return Chain(Tween::IgnoreTimeScale(ignore)); }
  Sequence& OnUpdate(std::function<void()> fn) { return Chain(Tween::OnUpdate(std::move(fn))); }
  Sequence& OnStepComplete(std::function<void()> fn) { return Chain(Tween::OnStepComplete(std::move(fn))); }
  Sequence& OnComplete(std::function<void()> fn) { return Chain(Tween::OnComplete(std::move(fn))); }

 private:
  friend class TweenClock;
  explicit Sequence(std::shared_ptr<detail::SequenceCore> core) : Tween(std::move(core)) {}
  Sequence& Chain(Tween&) { return *this; }
  detail::SequenceCore* seq() const { return static_cast<detail::SequenceCore*>(core_.get()); }
  bool CanEdit(const char* what) const;
};

}  // namespace tween
