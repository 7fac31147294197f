/*
 * Makes tweens, finds or kills them by id or target, and steps them in Advance. New tweens wait in
 * pending_ until the next Advance moves them to active_, so callbacks can create more without
 * disturbing the loop. Lookups and kills walk both lists through ForEachLive, which reaches tweens
 * owned by a sequence only through that sequence. Ended and adopted tweens may stay listed until
 * an Advance sweeps them out, so every walk tests for both.
 */
#include "platform/tween/TweenClock.h"

#include <algorithm>

#include "platform/task/FrameAllocator.h"

namespace tween {

namespace {
bool SameTarget(const core::WeakDisposable& a, const core::WeakDisposable& b) {
  // Compares owners, not pointers, so two handles to one object still match after it has expired.
  return !a.owner_before(b) && !b.owner_before(a);
}
}  // namespace

Tween TweenClock::Add(std::shared_ptr<detail::Core> core, double duration) {
  // Negative and NaN durations fail this test and become 0.
  core->duration = duration > 0 ? duration : 0;
  pending_.push_back(core);
  return Tween(std::move(core));
}

Tween TweenClock::Delay(double seconds, std::function<void()> onComplete) {
  // A delayed call is made every spin: its block comes from the free lists.
  auto core = task::MakePooledShared<detail::DelayCore>();
  core->onComplete = std::move(onComplete);
  return Add(std::move(core), seconds);
}

Tween TweenClock::Interval(double seconds, int count, std::function<void()> onEach,
                           std::function<void()> onComplete) {
  // Count 0 drops both seconds and onEach; onComplete still waits for the next advance instead of
  // running inside this call.
  if (count == 0) return Delay(0, std::move(onComplete));
  auto core = std::make_shared<detail::DelayCore>();
  core->loops = count < 0 ? -1 : count;
  core->onStepComplete = std::move(onEach);
  core->onComplete = std::move(onComplete);
  return Add(std::move(core), seconds);
}

Sequence TweenClock::NewSequence() {
  auto core = task::MakePooledShared<detail::SequenceCore>();
  // Queued without Add: a new sequence keeps its default duration of 0 until something is placed
  // on it.
  pending_.push_back(core);
  return Sequence(std::move(core));
}

namespace {

// Depth first, a sequence before its tweens, in timeline order.
template <class Fn>
bool VisitLive(const std::shared_ptr<detail::Core>& c, bool nested, Fn& fn) {
  if (!c->running()) return false;
  if (fn(c)) return true;
  if (!nested) return false;
  if (const detail::SequenceCore* seq = c->AsSequence()) {
    for (const auto& e : seq->elements) {
      if (e.tween && VisitLive(e.tween, nested, fn)) return true;
    }
  }
  return false;
}

}  // namespace

template <class Fn>
void TweenClock::ForEachLive(bool nested, Fn fn) const {
  // Tweens in active_ are older than those in pending_, so a search meets earlier top-level tweens
  // first.
  for (const auto* list : {&active_, &pending_}) {
    for (const auto& c : *list) {
      // A tween just put into a sequence can still sit in a list; without this test it would be
      // visited twice or counted as top-level.
      if (!c->parent && VisitLive(c, nested, fn)) return;
    }
  }
}

Tween TweenClock::ById(std::string_view id) const {
  Tween found;
  if (id.empty()) return found;  // "no id" names nothing
  ForEachLive(/*nested=*/true, [&](const std::shared_ptr<detail::Core>& c) {
    if (c->id != id) return false;
    found = Tween(c);
    return true;
  });
  return found;
}

bool TweenClock::IsTweening(std::string_view id) const {
  return static_cast<bool>(ById(id));
}

bool TweenClock::IsTweening(const core::WeakDisposable& target) const {
  bool any = false;
  ForEachLive(/*nested=*/true, [&](const std::shared_ptr<detail::Core>& c) {
    any = c->hasTarget && SameTarget(c->target, target);
    return any;
  });
  return any;
}

int TweenClock::ActiveCount() const {
  int n = 0;
  ForEachLive(/*nested=*/false, [&](const std::shared_ptr<detail::Core>&) {
    ++n;
    return false;
  });
  return n;
}

bool TweenClock::HasActive() const {
  bool any = false;
  ForEachLive(/*nested=*/false, [&](const std::shared_ptr<detail::Core>&) {
    any = true;
    return true;
  });
  return any;
}

// Completion callbacks may create tweens (they land at the end of pending_,
// past the snapshot, and survive) or kill others; the handles copied here keep
// every tween alive while it runs.
template <class Pred>
int TweenClock::KillWhere(bool nested, Pred pred, bool complete) {
  std::vector<std::shared_ptr<detail::Core>> victims;
  ForEachLive(nested, [&](const std::shared_ptr<detail::Core>& c) {
    if (pred(*c)) victims.push_back(c);
    return false;
  });
  int killed = 0;
  for (const auto& c : victims) {
    // An earlier victim's callback, or the kill of its sequence, may have ended this one already;
    // it is then not counted.
    if (!c->running()) continue;
    c->Kill(complete);
    ++killed;
  }
  return killed;
}

int TweenClock::KillById(std::string_view id, bool complete) {
  if (id.empty()) return 0;
  return KillWhere(/*nested=*/true, [&](const detail::Core& c) { return c.id == id; }, complete);
}

int TweenClock::KillByTarget(const core::WeakDisposable& target, bool complete) {
  return KillWhere(
      /*nested=*/true, [&](const detail::Core& c) { return c.hasTarget && SameTarget(c.target, target); },
      complete);
}

int TweenClock::KillAll(bool complete) {
  return KillWhere(/*nested=*/false, [](const detail::Core&) { return true; }, complete);
}

void TweenClock::Advance(double delta, double unscaledDelta) {
  // A nested run would change active_ under the outer loop and could free a tween whose OnComplete
  // is still running.
  if (advancing_) return;  // a callback stepping its own clock again
  advancing_ = true;
  if (!pending_.empty()) {
    active_.insert(active_.end(), std::make_move_iterator(pending_.begin()),
                   std::make_move_iterator(pending_.end()));
    pending_.clear();
  }
  // Callbacks only append to pending_, so active_ holds still during the loop.
  bool dropped = false;
  const size_t n = active_.size();
  for (size_t i = 0; i < n; ++i) {
    detail::Core& c = *active_[i];
    // The sequence shares ownership of an adopted tween, so leaving this list does not end it.
    if (!c.running() || c.parent) {
      dropped = true;
      continue;
    }
    // Tested before the pause, so a paused tween also dies once its target is gone.
    if (c.TargetLost()) {
      c.MarkKilled();
      dropped = true;
      continue;
    }
    if (c.paused) continue;
    c.Step(c.ignoreTimeScale ? unscaledDelta : delta);
    if (!c.running()) dropped = true;
  }
  if (dropped) {
    // Erasing waits for the end of the loop so that the indices hold. A tween killed by a later
    // one's callback, after its own turn, may stay until the next advance; lookups pass over it
    // meanwhile.
    std::erase_if(active_, [](const std::shared_ptr<detail::Core>& c) { return !c->running() || c->parent; });
  }
  advancing_ = false;
}

}  // namespace tween
