/*
 * Owns the sources, passes group calls on to them, and stamps each change they report with the
 * current frame and time.
 */
#include "platform/audio/AudioDevice.h"

namespace audio {

AudioDevice::AudioDevice() : music_(new Source(*this, -1)) {}

Source& AudioDevice::AcquireSource() {
  // The index is the pool size before the push, so the first source gets 0. Each source has its
  // own allocation, so returned references survive the vector's growth.
  sources_.push_back(std::unique_ptr<Source>(new Source(*this, static_cast<int>(sources_.size()))));
  return *sources_.back();
}

template <class Fn>
void AudioDevice::ForEachSource(Fn fn) {
  fn(*music_);
  for (auto& s : sources_)
    fn(*s);
}

void AudioDevice::PauseAll() {
  ForEachSource([](Source& s) { s.Pause(); });
}

void AudioDevice::UnPauseAll() {
  ForEachSource([](Source& s) { s.UnPause(); });
}

void AudioDevice::BeginFrame(int64_t frame, double realtime) {
  frame_ = frame;
  time_ = realtime;
}

void AudioDevice::Advance(double unscaledDelta) {
  // Most sources stand silent: an advance would not change them.
  ForEachSource([&](Source& s) {
    if (s.isPlaying()) s.Advance(unscaledDelta);
  });
}

void AudioDevice::Record(PlayEntry entry, const Source& source, const Clip* clip) {
  entry.frame = frame_;
  entry.time = time_;
  // The listener runs before the entry is added, so log counts read inside it do not include this
  // change yet.
  if (listener_) listener_(source, entry, clip);
  log_.Add(std::move(entry));
}

}  // namespace audio
