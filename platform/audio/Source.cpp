/*
 * Keeps the state of one source: its own clip with a play position, plus overlapping one-shots
 * that each have theirs. Play and PlayOneShot start sound, Advance moves time on and ends what has
 * run out, and changes go to the device as log entries. Setters, Pause, UnPause and Stop return
 * early when there is nothing to change, leaving no entry.
 */
#include "platform/audio/Source.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioDevice.h"
#include "platform/core/Log.h"

namespace audio {

namespace {
constexpr double kEpsilon = 1e-9;  // sums of frame steps fall a hair short of round lengths

float Clamp01(float v) {
  return v > 0 ? std::min(v, 1.0f) : 0.0f;
}  // NaN gives 0
}  // namespace

void Source::Record(AudioAction action, const Clip* clip, float volume) {
  PlayEntry e;
  e.source = index_;
  e.clip = clip ? clip->name : std::string();
  e.volume = volume;
  e.loop = loop_;
  e.action = action;
  device_.Record(std::move(e), *this, clip);
}

// A source with nothing left to play is not paused any more, so a later
// one-shot is heard.
void Source::Settle() {
  if (!playing_ && shots_.empty()) paused_ = false;
}

void Source::SetClip(ClipPtr clip) {
  // Compares pointers, so a different Clip object with the same name still counts as a change.
  if (clip == clip_) return;
  clip_ = std::move(clip);
  playing_ = false;
  time_ = 0;
  Settle();
  Record(AudioAction::Clip);
}

void Source::SetVolume(float volume) {
  volume = Clamp01(volume);
  if (volume == volume_) return;
  volume_ = volume;
  Record(AudioAction::Volume);
}

void Source::SetLoop(bool loop) {
  if (loop == loop_) return;
  loop_ = loop;
  Record(AudioAction::Loop);
}

void Source::Play() {
  if (!clip_) {
    core::Log::Warningf("audio source {}: Play without a clip", index_);
    return;
  }
  playing_ = true;
  // The pause flag is shared with the one-shots, so Play resumes those too.
  paused_ = false;
  time_ = 0;
  Record(AudioAction::Play);
}

void Source::PlayOneShot(ClipPtr clip, float volumeScale) {
  if (!clip) {
    core::Log::Warningf("audio source {}: PlayOneShot without a clip", index_);
    return;
  }
  const float scale = Clamp01(volumeScale);
  // Recorded first, since the push below moves the clip away.
  Record(AudioAction::OneShot, clip.get(), volume_ * scale);
  shots_.push_back({std::move(clip), scale, 0});
}

void Source::Pause() {
  if (!isPlaying()) return;
  paused_ = true;
  Record(AudioAction::Pause);
}

void Source::UnPause() {
  if (!paused_) return;
  paused_ = false;
  Record(AudioAction::UnPause);
}

void Source::Stop() {
  if (!playing_ && shots_.empty()) return;
  playing_ = false;
  time_ = 0;
  shots_.clear();
  paused_ = false;
  Record(AudioAction::Stop);
}

void Source::Advance(double dt) {
  // Written as !(dt > 0) so that NaN is refused along with zero and negative steps.
  if (paused_ || !(dt > 0)) return;
  if (playing_) {
    time_ += dt;
    const double len = clip_->length;
    if (time_ + kEpsilon >= len) {
      // A zero-length clip ends even when looping, because fmod by 0 would make the position NaN.
      if (loop_ && len > 0) {
        // Keeps the overshoot: length 2.0 at 1.9 plus a step of 0.3 gives 2.2 and wraps to 0.2.
        time_ = std::fmod(time_, len);
        // A sum just short of the length passes the test above but is left unchanged by fmod;
        // without the snap to 0 the next step would wrap again.
        if (len - time_ < kEpsilon) time_ = 0;
      } else {
        playing_ = false;
        time_ = 0;
        Record(AudioAction::End);
      }
    }
  }
  for (auto it = shots_.begin(); it != shots_.end();) {
    it->time += dt;
    if (it->time + kEpsilon >= it->clip->length) {
      Record(AudioAction::OneShotEnd, it->clip.get(), volume_ * it->scale);
      it = shots_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace audio
