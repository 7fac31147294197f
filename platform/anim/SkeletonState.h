#pragma once
// SkeletonState: the tracks of one playing skeleton. Each track plays one
// animation at a time, with a queue of animations to follow it.
//
// Timing: an entry moves by dt x state timeScale x entry timeScale. An event
// fires on the first advance whose animation time reaches it: one at 0 on the
// entry's first advance (and, looping, in the frame the previous loop
// completed), one at the end just before that loop's onComplete. A non-looping
// entry holds its last frame once complete until it is replaced or cleared.
// Moving trackTime by hand fires no events for the jump.

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/anim/SkeletonData.h"

namespace anim {

class AnimSystem;
class SkeletonState;

// One animation playing, or queued, on a track.
class TrackEntry {
 public:
  const Animation& animation() const { return *animation_; }
  const std::string& name() const { return animation_->name; }
  double duration() const { return animation_->duration; }
  int track() const { return track_; }
  // The placeholder of SetEmptyAnimation.
  bool IsEmpty() const { return empty_; }

  bool loop = false;
  float timeScale = 1;
  // Seconds played; negative while an entry added to an empty track waits out
  // its delay.
  double trackTime = 0;
  // For a queued entry: the trackTime of the entry before it at which it starts.
  double delay = 0;

  // After each loop (once for a non-looping entry).
  std::function<void(TrackEntry&)> onComplete;
  std::function<void(TrackEntry&, const AnimationEvent&)> onEvent;
  // Once, when the entry stops playing: replaced or cleared. Destroying the
  // state calls nothing, since its owner is going away.
  std::function<void(TrackEntry&)> onEnd;

  // Time within the animation: wraps when looping, holds at the end otherwise.
  double AnimationTime() const;
  // A non-looping entry that reached its end.
  bool IsComplete() const { return completeFired_; }
  bool HasEnded() const { return ended_; }

 private:
  friend class SkeletonState;
  TrackEntry(std::shared_ptr<const Animation> animation, int track, bool loop, bool empty);
  void Resync();

  std::shared_ptr<const Animation> animation_;
  int track_ = 0;
  bool empty_ = false;
  bool completeFired_ = false;
  bool ended_ = false;
  int loopsDone_ = 0;
  size_t nextEvent_ = 0;  // first event of the current loop not yet fired
  double lastTime_ = 0;   // trackTime as the last advance left it
};

using TrackEntryPtr = std::shared_ptr<TrackEntry>;

// The tracks of one skeleton and their playing entries.
class SkeletonState {
 public:
  explicit SkeletonState(std::shared_ptr<const SkeletonData> data);
  ~SkeletonState();
  SkeletonState(const SkeletonState&) = delete;
  SkeletonState& operator=(const SkeletonState&) = delete;

  const std::shared_ptr<const SkeletonData>& data() const { return data_; }

  // Plays `name` on `track` now, ending what played there and dropping its
  // queue. An unknown name is logged and returns null, leaving the track as it was.
  TrackEntryPtr SetAnimation(int track, std::string_view name, bool loop);
  // Queues `name` after the last entry of `track`. With delay <= 0 it starts
  // at that entry's end plus delay; with delay > 0, once that entry has played
  // `delay` seconds. On an empty track it starts after `delay`.
  TrackEntryPtr AddAnimation(int track, std::string_view name, bool loop, double delay);
  // Ends the track's animation; the track is empty once `mixDuration` passes.
  TrackEntryPtr SetEmptyAnimation(int track, double mixDuration);
  void ClearTrack(int track);
  void ClearTracks();
  // Nothing is posed headless; kept for the callers that reset the pose.
  void SetToSetupPose() {}

  // The entry playing on `track`, or null.
  TrackEntryPtr Current(int track) const;

  float timeScale = 1;

  // Moves every track by `dt` seconds of game time.
  void Advance(double dt);
  // No track plays an entry: an advance would change nothing.
  bool idle() const { return playing_ == 0; }

 private:
  struct Track {
    TrackEntryPtr current;
    std::vector<TrackEntryPtr> queue;
  };
  // Lives on the stack of a call that runs callbacks, which may destroy the
  // state: the destructor clears every one open. No reference count, so the
  // frame's advance costs no atomic operation.
  class Alive {
   public:
    explicit Alive(SkeletonState& s) : state_(&s), outer_(s.guards_) { s.guards_ = this; }
    ~Alive() {
      if (state_) state_->guards_ = outer_;
    }
    Alive(const Alive&) = delete;
    Alive& operator=(const Alive&) = delete;
    bool live() const { return state_ != nullptr; }

   private:
    friend class SkeletonState;
    SkeletonState* state_;
    Alive* outer_;
  };

  Track* TrackAt(int track, const char* what);
  void Replace(Track& tr, TrackEntryPtr next);
  TrackEntryPtr Add(int track, std::shared_ptr<const Animation> a, bool loop, double delay, bool empty);
  // False once the state is destroyed.
  bool AdvanceTrack(Track& tr, double dt, const Alive& alive);
  bool AdvanceEntry(Track& tr, TrackEntry& e, double d, const Alive& alive);
  bool FireEvents(Track& tr, TrackEntry& e, double reached, const Alive& alive);
  bool Fire(Track& tr, TrackEntry& e, std::function<void(TrackEntry&)>& fn, const Alive& alive);
  static void End(TrackEntry& e);

  std::shared_ptr<const SkeletonData> data_;
  std::map<int, Track> tracks_;  // nodes are never erased, so references stay valid in callbacks
  Alive* guards_ = nullptr;
  // Tracks with a current entry.
  int playing_ = 0;
  // The systems that advance it, told when it goes.
  std::vector<AnimSystem*> systems_;
  friend class AnimSystem;
};

}  // namespace anim
