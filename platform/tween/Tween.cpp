/*
 * Advances tweens by time steps and plays sequences of them. Core::Step uses up the delay, starts
 * the tween once, then calls Apply and the callbacks for each loop that the step covers. A
 * SequenceCore is itself a Core whose Apply turns its own position into steps for its children, so
 * sequences can nest. Tween and Sequence are handles that forward to a shared core and do nothing
 * when empty. Callbacks may kill the tween that is running them, which is why running() is checked
 * again after nearly every call out.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Log.h"

namespace tween {

namespace detail {

namespace {
// Durations and delays from callers: negative or NaN means none.
double NonNegative(double s) {
  return s > 0 ? s : 0;
}
}  // namespace

void ReportCallbackError(const char* what) {
  core::Log::Errorf("tween callback failed: {}", what);
}

// [Core]

void Core::SetTarget(const core::WeakDisposable& t) {
  // Comparing owners tells a pointer that never had a target from one whose target has expired;
  // lock() gives null for both. An expired target still sets hasTarget.
  const core::WeakDisposable none;
  target = t;
  hasTarget = t.owner_before(none) || none.owner_before(t);  // anything but an empty pointer
  targetRaw = t.lock().get();
}

void Core::Step(double dt) {
  if (!running()) return;
  if (delayLeft > 0) {
    if (dt + kEpsilon < delayLeft) {
      delayLeft -= dt;
      return;
    }
    // Time beyond the delay goes into playing: with 0.3 left and a step of 0.5, the tween starts
    // and advances by 0.2.
    dt = std::max(0.0, dt - delayLeft);
    delayLeft = 0;
  } else if (!(dt > 0) && started && duration > 0) {
    return;
  }
  if (!started) {
    started = true;
    Start();
    if (!running()) return;
  }
  if (duration <= 0) {
    StepZeroLength();
    return;
  }
  // A long step can cover several loops: with duration 1 and pos at 2.5, two loops finish with
  // their callbacks and the third is applied at 0.5. kEpsilon keeps rounding in summed steps from
  // delaying the end by a frame.
  pos += dt;
  while (pos + kEpsilon >= duration) {
    Apply(duration);
    if (!running()) return;
    Invoke(onUpdate);
    if (!running()) return;
    if (EndLoop()) return;
    pos = std::max(0.0, pos - duration);
    Restart();
    if (!running()) return;
  }
  Apply(pos);
  if (!running()) return;
  Invoke(onUpdate);
}

// A tween of no length plays all its loops at once; an endless one plays one
// loop per step so a frame always ends.
void Core::StepZeroLength() {
  for (;;) {
    Apply(0);
    if (!running()) return;
    Invoke(onUpdate);
    if (!running()) return;
    if (EndLoop()) return;
    Restart();
    if (!running() || loops < 0) return;
  }
}

// Returns true when stepping must stop, either because the last loop is done or because a callback
// ended the tween. The state becomes Complete before the callbacks run, so they see a finished
// tween and a Kill from them has no effect.
bool Core::EndLoop() {
  ++completedLoops;
  if (loops >= 0 && completedLoops >= LoopCount()) {
    pos = duration;
    state = State::Complete;
    Invoke(onStepComplete);
    Invoke(onComplete);
    return true;
  }
  Invoke(onStepComplete);
  return !running();
}

void Core::Kill(bool complete) {
  // The finishing check stops a callback run by Finish from entering Finish again.
  if (!running() || finishing) return;
  // With the target gone there is nothing to apply the end values to, so even a completing kill
  // just marks the tween killed.
  if (complete && !TargetLost()) {
    Finish();
    return;
  }
  MarkKilled();
}

// Reaches down through nested sequences and runs no callbacks.
void Core::MarkKilled() {
  if (!running()) return;
  state = State::Killed;
  if (const SequenceCore* seq = AsSequence()) {
    for (const auto& e : seq->elements) {
      if (e.tween) e.tween->MarkKilled();
    }
  }
}

// Jumps to the end of the current loop and skips the remaining ones: onUpdate and onComplete fire
// once, onStepComplete not at all. A tween that has not begun is started first, so Apply has its
// start values.
void Core::Finish() {
  finishing = true;
  delayLeft = 0;
  if (!started) {
    started = true;
    Start();
  }
  if (running()) Apply(duration);
  if (running()) {
    pos = duration;
    Invoke(onUpdate);
  }
  finishing = false;
  if (!running()) return;
  completedLoops = loops < 0 ? completedLoops + 1 : LoopCount();
  state = State::Complete;
  Invoke(onComplete);
}

double Core::Elapsed(bool includeLoops) const {
  if (!includeLoops) return pos;
  // On completion pos stays at duration while that loop is already counted, so one is taken off: 3
  // loops of 2 seconds give 2 * 2 + 2 = 6.
  const int whole = state == State::Complete ? completedLoops - 1 : completedLoops;
  return std::max(whole, 0) * duration + pos;
}

double Core::Duration(bool includeLoops) const {
  if (!includeLoops) return duration;
  if (loops < 0) return duration > 0 ? std::numeric_limits<double>::infinity() : 0;
  return duration * LoopCount();
}

void Core::Reset() {
  // Completed children become playable again for the next loop; killed ones stay killed.
  if (state == State::Complete) state = State::Running;
  started = false;
  delayLeft = delay;
  pos = 0;
  completedLoops = 0;
}

// [SequenceCore]

bool SequenceCore::Locked() const {
  return started || !running();
}

void SequenceCore::Extend(double end) {
  duration = std::max(duration, end);
}

void SequenceCore::Insert(Element e) {
  // Keeps elements sorted by time, which Apply's early break relies on. Inserting after equal
  // times makes simultaneous elements run in the order they were added.
  auto it = std::upper_bound(elements.begin(), elements.end(), e.at,
                             [](double at, const Element& x) { return at < x.at; });
  elements.insert(it, std::move(e));
  firstOpen_ = 0;
}

bool SequenceCore::AddTween(double at, const std::shared_ptr<Core>& tween) {
  if (!tween) {
    core::Log::Warning("tween: an empty tween handle was added to a sequence");
    return false;
  }
  if (tween->parent) {
    core::Log::Error("tween: a tween already in a sequence was added to another");
    return false;
  }
  // Walks up through the parents, so adding an enclosing sequence is refused as well as adding the
  // sequence to itself.
  for (const Core* c = this; c; c = c->parent) {
    if (c == tween.get()) {
      core::Log::Error("tween: a sequence cannot contain itself");
      return false;
    }
  }
  tween->parent = this;
  Element e;
  e.at = NonNegative(at);
  e.tween = tween;
  lastStart = e.at;
  Extend(e.at + Length(*tween));
  Insert(std::move(e));
  return true;
}

// Leaves lastStart alone, so a Join after a callback still lines up with the last added tween.
void SequenceCore::AddCallback(double at, std::function<void()> fn) {
  Element e;
  e.at = NonNegative(at);
  e.callback = std::move(fn);
  Extend(e.at);
  Insert(std::move(e));
}

void SequenceCore::Apply(double p) {
  // Elements before the first open one are all done: they are not walked again.
  while (firstOpen_ < elements.size() && elements[firstOpen_].done)
    ++firstOpen_;
  for (auto it = elements.begin() + static_cast<std::ptrdiff_t>(firstOpen_); it != elements.end(); ++it) {
    Element& e = *it;
    if (p + kEpsilon < e.at) break;
    if (e.done) continue;
    if (!e.tween) {
      // Marked before the call, so the callback cannot fire twice in one loop.
      e.done = true;
      Invoke(e.callback);
      if (!running()) return;
      continue;
    }
    Core& c = *e.tween;
    if (!c.running() || c.TargetLost()) {
      c.MarkKilled();
      e.done = true;
      continue;
    }
    const double local = std::clamp(p - e.at, 0.0, Length(c));
    c.Step(local - e.given);
    e.given = local;
    if (!running()) return;
    if (!c.running()) e.done = true;
  }
}

// The next loop starts from the start values, as a fresh play would.
void SequenceCore::Restart() {
  // Must come before ResetElements, which clears the started flags that Rewind checks.
  Rewind();
  ResetElements();
}

void SequenceCore::Rewind() {
  // Goes backwards so that, where children drive the same value, the earliest one restores it
  // last.
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
    if (it->tween && it->tween->started) it->tween->Rewind();
  }
}

void SequenceCore::ResetElements() {
  firstOpen_ = 0;
  for (Element& e : elements) {
    e.done = false;
    e.given = 0;
    if (e.tween) e.tween->Reset();
  }
}

void SequenceCore::Reset() {
  Core::Reset();
  ResetElements();
}

}  // namespace detail

// [Tween]

Tween& Tween::SetEase(Ease ease) {
  if (core_) core_->ease = ease;
  return *this;
}

Tween& Tween::SetDelay(double seconds) {
  if (!core_) return *this;
  if (core_->started) {
    core::Log::Warning("tween: SetDelay after the tween started is ignored");
    return *this;
  }
  core_->delay = detail::NonNegative(seconds);
  // Refills the countdown too, since Step reads delayLeft and not delay.
  core_->delayLeft = core_->delay;
  return *this;
}

Tween& Tween::SetLoops(int loops) {
  // Any negative count means endless and is stored as -1; 0 is raised to 1.
  if (core_) core_->loops = loops < 0 ? -1 : std::max(loops, 1);
  return *this;
}

Tween& Tween::SetId(std::string id) {
  if (core_) core_->id = std::move(id);
  return *this;
}

Tween& Tween::SetTarget(const core::WeakDisposable& target) {
  if (core_) core_->SetTarget(target);
  return *this;
}

Tween& Tween::IgnoreTimeScale(bool ignore) {
  if (core_) core_->ignoreTimeScale = ignore;
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
  if (core_) core_->onUpdate = std::move(fn);
  return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> fn) {
  if (core_) core_->onStepComplete = std::move(fn);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
  if (core_) core_->onComplete = std::move(fn);
  return *this;
}

void Tween::Pause() {
  if (core_) core_->paused = true;
}

void Tween::Play() {
  if (core_) core_->paused = false;
}

void Tween::Kill(bool complete) {
  if (!core_) return;
  auto keep = core_;  // callbacks may drop the last other handle
  keep->Kill(complete);
}

double Tween::Elapsed(bool includeLoops) const {
  return core_ ? core_->Elapsed(includeLoops) : 0;
}
double Tween::Duration(bool includeLoops) const {
  return core_ ? core_->Duration(includeLoops) : 0;
}
int Tween::CompletedLoops() const {
  return core_ ? core_->completedLoops : 0;
}
bool Tween::IsActive() const {
  return core_ && core_->running();
}
bool Tween::IsPlaying() const {
  return IsActive() && !core_->paused;
}

const std::string& Tween::id() const {
  // Gives an empty handle a string that outlives the returned reference.
  static const std::string kNone;
  return core_ ? core_->id : kNone;
}

// [Sequence]

bool Sequence::CanEdit(const char* what) const {
  if (!core_) return false;
  if (seq()->Locked()) {
    core::Log::Warningf("tween: {} on a sequence that already started is ignored", what);
    return false;
  }
  return true;
}

Sequence& Sequence::Append(const Tween& tween) {
  if (CanEdit("Append")) seq()->AddTween(seq()->duration, tween.core_);
  return *this;
}

Sequence& Sequence::AppendInterval(double seconds) {
  // Adds no element, only length, so the next Append starts after the gap.
  if (CanEdit("AppendInterval")) seq()->Extend(seq()->duration + detail::NonNegative(seconds));
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  if (CanEdit("AppendCallback")) seq()->AddCallback(seq()->duration, std::move(fn));
  return *this;
}

Sequence& Sequence::Insert(double at, const Tween& tween) {
  if (CanEdit("Insert")) seq()->AddTween(at, tween.core_);
  return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
  // Starts together with the most recently added tween, wherever that one was placed.
  if (CanEdit("Join")) seq()->AddTween(seq()->lastStart, tween.core_);
  return *this;
}

}  // namespace tween
