#pragma once
// AudioDevice: the World's audio. A pool of sources that grows at run time,
// one music source, and a log of every change. Headless it only records; a
// front end that plays sound follows the sources' state.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/audio/PlayLog.h"
#include "platform/audio/Source.h"

namespace engine {
class World;
}

namespace audio {

// The sources, the music source and the play log of one World.
class AudioDevice {
 public:
  // The current World's device, made (and hooked to the frame) on first use.
  static AudioDevice& Get();

  AudioDevice();  // not hooked to a frame: call BeginFrame and Advance yourself
  explicit AudioDevice(engine::World& world);
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // Adds a new source to the pool and returns it; the pool never shrinks.
  Source& AcquireSource();
  const std::vector<std::unique_ptr<Source>>& Sources() const { return sources_; }
  Source& MusicSource() { return *music_; }
  const Source& MusicSource() const { return *music_; }

  // Pauses or resumes the music and every pooled source.
  void PauseAll();
  void UnPauseAll();

  const PlayLog& log() const { return log_; }
  PlayLog& log() { return log_; }

  // Told of every change as it is recorded, with the clip concerned (null
  // when none): a front end that plays sound follows the sources by it.
  using Listener = std::function<void(const Source&, const PlayEntry&, const Clip*)>;
  void SetListener(Listener listener) { listener_ = std::move(listener); }

  // Stamps the entries recorded from now on.
  void BeginFrame(int64_t frame, double realtime);
  // Moves every source by `unscaledDelta` seconds.
  void Advance(double unscaledDelta);

 private:
  friend class Source;
  template <class Fn>
  void ForEachSource(Fn fn);
  void Record(PlayEntry entry, const Source& source, const Clip* clip);

  std::unique_ptr<Source> music_;
  std::vector<std::unique_ptr<Source>> sources_;
  PlayLog log_{*this};
  Listener listener_;
  int64_t frame_ = 0;
  double time_ = 0;
};

}  // namespace audio
