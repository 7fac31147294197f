/*
 * Moves each track's current entry through time and fires its event, completion and end callbacks.
 * Advance hands each track to AdvanceTrack, which deals with the change to queued entries, and
 * that calls AdvanceEntry to step one entry through its loops and events. A callback may replace
 * the entry, move its trackTime or destroy the whole state, so the advancing code checks the Alive
 * guard first and the track second before it goes on. playing_ has to match the number of tracks
 * with a current entry, because idle() rests on it and AnimSystem passes over idle states.
 */
#include "platform/anim/SkeletonState.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "platform/anim/AnimSystem.h"
#include "platform/core/Log.h"

namespace anim {

namespace {

// Sums of frame steps fall a hair short of round durations.
constexpr double kEpsilon = 1e-9;

// Calls the callback in `slot`, moved out for the call so that it may replace
// its own slot; an exception is logged, as the frame loop is the caller.
template <class... Args>
void InvokeSlot(std::function<void(Args...)>& slot, Args... args) {
  if (!slot) return;
  auto fn = std::move(slot);
  slot = nullptr;
  try {
    fn(args...);
  } catch (const std::exception& e) {
    core::Log::Errorf("skeleton callback failed: {}", e.what());
  } catch (...) {
    core::Log::Error("skeleton callback failed: unknown exception");
  }
  // A function the callback put in the slot stays; an empty slot gets the old one back. The slot
  // is touched after the call, so its entry must be kept alive by the caller.
  if (!slot) slot = std::move(fn);
}

}  // namespace

// [TrackEntry]

TrackEntry::TrackEntry(std::shared_ptr<const Animation> animation, int track, bool loop, bool empty)
    : loop(loop), animation_(std::move(animation)), track_(track), empty_(empty) {}

double TrackEntry::AnimationTime() const {
  const double d = duration();
  if (trackTime <= 0 || d <= 0) return 0;
  // With duration 2 and trackTime 5 this gives 1 when looping and 2 when not; a looping entry at
  // exactly 2 is back at 0.
  return loop ? std::fmod(trackTime, d) : std::min(trackTime, d);
}

// The caller moved trackTime: take up the loop count and completion from there.
void TrackEntry::Resync() {
  const double d = duration();
  const double t = std::max(trackTime, 0.0);
  const double loops = d > 0 ? std::floor((t + kEpsilon) / d) : 0;
  // The cap keeps the cast, and the increments that follow it, within int.
  loopsDone_ = loop ? static_cast<int>(std::min(loops, double(std::numeric_limits<int>::max() / 2))) : 0;
  completeFired_ = !loop && trackTime > 0 && t + kEpsilon >= d;
  const double local = std::min(t - loopsDone_ * d, d);
  const auto& ev = animation_->events;
  // Events at or before the new time count as passed. Looping with duration 2 and trackTime set to
  // 5, loopsDone_ is 2, local is 1, and the next event is the first one later than 1.
  nextEvent_ = std::upper_bound(ev.begin(), ev.end(), local + kEpsilon,
                                [](double x, const AnimationEvent& a) { return x < a.time; }) -
               ev.begin();
  lastTime_ = trackTime;
}

// [SkeletonState]

SkeletonState::SkeletonState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
  if (!data_) {
    core::Log::Error("skeleton state made without skeleton data");
    data_ = std::make_shared<const SkeletonData>();
  }
}

SkeletonState::~SkeletonState() {
  // Nested calls each have a guard on the stack, linked through outer_; all of them must learn
  // that the state is gone.
  for (Alive* g = guards_; g; g = g->outer_)
    g->state_ = nullptr;
  for (AnimSystem* sys : systems_)
    sys->Forget(this);
  for (auto& [index, tr] : tracks_) {
    if (tr.current) tr.current->ended_ = true;
  }
}

SkeletonState::Track* SkeletonState::TrackAt(int track, const char* what) {
  if (track < 0) {
    core::Log::Warningf("skeleton {}: {} on track {} ignored", data_->name(), what, track);
    return nullptr;
  }
  return &tracks_[track];
}

void SkeletonState::End(TrackEntry& e) {
  if (e.ended_) return;
  // Set before the callback, so ending the entry again from inside onEnd does nothing.
  e.ended_ = true;
  InvokeSlot<TrackEntry&>(e.onEnd, e);
}

void SkeletonState::Replace(Track& tr, TrackEntryPtr next) {
  // The local pointer keeps the old entry alive through its onEnd. Entries dropped from the queue
  // never played and get no onEnd.
  TrackEntryPtr old = std::move(tr.current);
  tr.queue.clear();
  tr.current = std::move(next);
  playing_ += (tr.current ? 1 : 0) - (old ? 1 : 0);
  // Comes last, with the track and playing_ already up to date, because onEnd may set another
  // animation here or destroy the state. No member may be used after it.
  if (old) End(*old);
}

TrackEntryPtr SkeletonState::SetAnimation(int track, std::string_view name, bool loop) {
  auto a = data_->FindShared(name);
  if (!a) {
    core::Log::Warningf("skeleton {}: animation not found: {}", data_->name(), name);
    return nullptr;
  }
  Track* tr = TrackAt(track, "SetAnimation");
  if (!tr) return nullptr;
  TrackEntryPtr e(new TrackEntry(std::move(a), track, loop, false));
  Replace(*tr, e);
  return e;
}

TrackEntryPtr SkeletonState::AddAnimation(int track, std::string_view name, bool loop, double delay) {
  auto a = data_->FindShared(name);
  if (!a) {
    core::Log::Warningf("skeleton {}: animation not found: {}", data_->name(), name);
    return nullptr;
  }
  return Add(track, std::move(a), loop, delay, false);
}

TrackEntryPtr SkeletonState::Add(int track, std::shared_ptr<const Animation> a, bool loop, double delay,
                                 bool empty) {
  Track* tr = TrackAt(track, "AddAnimation");
  if (!tr) return nullptr;
  TrackEntryPtr e(new TrackEntry(std::move(a), track, loop, empty));
  if (!tr->current) {
    // The delay is stored as negative time: 0.5 starts the entry at -0.5. lastTime_ is set with
    // it, or the next advance would take the difference for a jump made by hand.
    e->trackTime = e->lastTime_ = delay > 0 ? -delay : 0;
    tr->current = e;
    ++playing_;
    return e;
  }
  const TrackEntry& prev = tr->queue.empty() ? *tr->current : *tr->queue.back();
  // After an entry of duration 2, a delay of -0.5 gives 1.5, 0 gives 2 and -3 gives 0. When that
  // entry loops, its duration means the end of its first loop.
  e->delay = delay > 0 ? delay : std::max(0.0, prev.duration() + delay);
  tr->queue.push_back(e);
  return e;
}

TrackEntryPtr SkeletonState::SetEmptyAnimation(int track, double mixDuration) {
  Track* tr = TrackAt(track, "SetEmptyAnimation");
  if (!tr) return nullptr;
  // A nameless animation without events serves as a timer; AdvanceTrack empties the track when it
  // completes with nothing queued.
  auto a = std::make_shared<const Animation>(Animation{"", mixDuration > 0 ? mixDuration : 0, {}});
  TrackEntryPtr e(new TrackEntry(std::move(a), track, false, true));
  Replace(*tr, e);
  return e;
}

void SkeletonState::ClearTrack(int track) {
  auto it = tracks_.find(track);
  if (it == tracks_.end()) return;
  Replace(it->second, nullptr);
}

void SkeletonState::ClearTracks() {
  Alive alive(*this);
  for (auto& [index, tr] : tracks_) {
    Replace(tr, nullptr);
    // The map itself may be gone after an onEnd, so this comes before the loop steps to the next
    // track.
    if (!alive.live()) return;
  }
}

TrackEntryPtr SkeletonState::Current(int track) const {
  auto it = tracks_.find(track);
  return it == tracks_.end() ? nullptr : it->second.current;
}

void SkeletonState::Advance(double dt) {
  // Turns away NaN as well as zero and negative steps.
  if (!(dt > 0)) return;
  Alive alive(*this);  // a callback may destroy this state
  const double scaled = dt * std::max(0.0f, timeScale);
  for (auto& [index, tr] : tracks_) {
    if (!AdvanceTrack(tr, scaled, alive)) return;
  }
}

// [Advancing]

bool SkeletonState::AdvanceTrack(Track& tr, double dt, const Alive& alive) {
  // One step can run through several queued entries, each turn of the loop using up part of dt.
  while (tr.current) {
    // The entry is held through callbacks that may replace it; one without
    // callbacks or a queue runs no code of others, so it is not held.
    TrackEntry& cur = *tr.current;
    TrackEntryPtr hold;
    if (!tr.queue.empty() || cur.onComplete || cur.onEvent || cur.onEnd) hold = tr.current;
    const double scale = cur.timeScale > 0 ? cur.timeScale : 0;  // negative: frozen
    const double d = dt * scale;
    if (!tr.queue.empty()) {
      TrackEntryPtr next = tr.queue.front();
      const double until = next->delay - cur.trackTime;
      if (d + kEpsilon >= until) {
        const double step = std::max(until, 0.0);
        if (!AdvanceEntry(tr, cur, step, alive)) return alive.live();
        // Only the unused time passes to the next entry, back in unscaled form. With dt 0.5, scale
        // 2 and 0.2 until the change, the step costs 0.1 and 0.4 is left for the next entry's own
        // timeScale.
        if (scale > 0) dt = std::max(0.0, dt - step / scale);
        tr.queue.erase(tr.queue.begin());
        // The next entry is in place before the old one's onEnd runs, so that callback sees it as
        // current. playing_ stays the same, as one entry takes over from another.
        tr.current = next;
        End(cur);
        if (!alive.live()) return false;
        if (tr.current != next) return true;
        continue;
      }
    }
    if (!AdvanceEntry(tr, cur, d, alive)) return alive.live();
    // An empty entry with a successor queued stays until that one's delay is reached.
    if (cur.empty_ && cur.completeFired_ && tr.queue.empty()) {
      TrackEntryPtr ended = std::move(tr.current);
      --playing_;
      End(*ended);
    }
    return alive.live();
  }
  return true;
}

// Returns false when a callback replaced the entry, moved its time or
// destroyed the state; the rest of the step is then skipped.
bool SkeletonState::AdvanceEntry(Track& tr, TrackEntry& en, double d, const Alive& alive) {
  // A difference means trackTime was set from outside since the last advance, so the loop count
  // and next event are worked out afresh.
  if (en.trackTime != en.lastTime_) en.Resync();
  const double prev = en.trackTime;
  const double now = prev + d;
  en.trackTime = en.lastTime_ = now;
  if (!(d > 0) || now < 0) return true;

  const double dur = en.duration();
  for (;;) {
    if (en.completeFired_ || (dur <= 0 && en.loopsDone_ > 0)) return true;  // no length: once per entry
    const double base = en.loopsDone_ * dur;
    // With duration 2, going from 1.5 to 4.5 fires the events up to 2, completes, fires a whole
    // loop, completes again, then fires the events up to 0.5 of the third loop.
    if (!FireEvents(tr, en, std::min(now - base, dur), alive)) return false;
    if (now + kEpsilon < base + dur) return true;
    if (en.loop) {
      ++en.loopsDone_;
      en.nextEvent_ = 0;
    } else {
      en.completeFired_ = true;
    }
    if (!Fire(tr, en, en.onComplete, alive)) return false;
  }
}

bool SkeletonState::FireEvents(Track& tr, TrackEntry& e, double reached, const Alive& alive) {
  // The entry outlives the loop (its caller holds it), and so does its animation.
  const Animation& anim = *e.animation_;
  while (e.nextEvent_ < anim.events.size() && anim.events[e.nextEvent_].time <= reached + kEpsilon) {
    // The index moves on before the callback, so an event is not fired twice when the callback
    // cuts the step short.
    const AnimationEvent& ev = anim.events[e.nextEvent_++];
    InvokeSlot<TrackEntry&, const AnimationEvent&>(e.onEvent, e, ev);
    // The guard is tested first because `tr` lives inside the state and is gone with it.
    if (!alive.live() || tr.current.get() != &e || e.trackTime != e.lastTime_) return false;
  }
  return true;
}

bool SkeletonState::Fire(Track& tr, TrackEntry& e, std::function<void(TrackEntry&)>& fn, const Alive& alive) {
  InvokeSlot<TrackEntry&>(fn, e);
  return alive.live() && tr.current.get() == &e && e.trackTime == e.lastTime_;
}

}  // namespace anim
