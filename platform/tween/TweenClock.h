#pragma once
// TweenClock: owns running tweens and advances them once a frame. Each World has
// two, ui() and lib(), stepped in the frame's two tween phases.
//
// A tween created before its clock advances takes part in that advance; one
// created during the advance (from a tween callback) first moves on the next.
// Lookups and kills by id or target also find the tweens inside sequences
// (killing one leaves the rest of its sequence playing); KillAll and
// ActiveCount deal with top-level tweens, which own the nested ones.

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Disposable.h"
#include "platform/tween/Tween.h"

namespace tween {

// Creates, finds, kills and advances the tweens of one clock.
class TweenClock {
 public:
  // The UI clock and the library clock of the current World, made on first use.
  static TweenClock& ui();
  static TweenClock& lib();

  TweenClock() = default;
  TweenClock(const TweenClock&) = delete;
  TweenClock& operator=(const TweenClock&) = delete;

  // Interpolates from `from` to `to` over `duration` seconds, calling `setter`
  // on every update. Works for float, double and any vector type with +, - and
  // * float.
  template <detail::Tweenable T>
  Tween To(T from, T to, double duration, std::type_identity_t<std::function<void(T)>> setter) {
    auto core = std::make_shared<detail::ValueCore<T>>();
    core->from = std::move(from);
    core->to = std::move(to);
    core->setter = std::move(setter);
    return Add(core, duration);
  }
  // As above, starting from `getter()` read when the delay is over.
  template <detail::Tweenable T>
  Tween To(std::type_identity_t<std::function<T()>> getter,
           std::type_identity_t<std::function<void(T)>> setter, T to, double duration) {
    auto core = std::make_shared<detail::ValueCore<T>>();
    core->getter = std::move(getter);
    core->setter = std::move(setter);
    core->to = std::move(to);
    return Add(core, duration);
  }

  // Calls `onComplete` once, `seconds` from now.
  Tween Delay(double seconds, std::function<void()> onComplete = {});
  // Calls `onEach` every `seconds`, `count` times (endless when negative), then
  // `onComplete` right after the last one. A count of 0 only completes.
  Tween Interval(double seconds, int count, std::function<void()> onEach,
                 std::function<void()> onComplete = {});
  Sequence NewSequence();

  // The first active tween with this id, or an empty handle (always for "").
  Tween ById(std::string_view id) const;
  bool IsTweening(std::string_view id) const;
  bool IsTweening(const core::WeakDisposable& target) const;
  // Each returns how many tweens it killed. Tweens whose target is already gone
  // die without completing even when `complete` is set.
  int KillById(std::string_view id, bool complete = false);
  int KillByTarget(const core::WeakDisposable& target, bool complete = false);
  int KillAll(bool complete = false);
  // Active top-level tweens, paused ones included.
  int ActiveCount() const;
  // ActiveCount() > 0, stopping at the first.
  bool HasActive() const;

  // One frame: each tween moves by `delta`, or by `unscaledDelta` when it
  // ignores the time scale.
  void Advance(double delta, double unscaledDelta);

 private:
  Tween Add(std::shared_ptr<detail::Core> core, double duration);
  template <class Pred>
  int KillWhere(bool nested, Pred pred, bool complete);
  // Calls fn(core) on live tweens until it returns true; `nested` reaches into sequences.
  template <class Fn>
  void ForEachLive(bool nested, Fn fn) const;

  std::vector<std::shared_ptr<detail::Core>> active_;
  std::vector<std::shared_ptr<detail::Core>> pending_;  // made since the last advance began
  bool advancing_ = false;
};

}  // namespace tween
