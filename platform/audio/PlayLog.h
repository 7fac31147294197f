#pragma once
// PlayLog: every change made to the device's sources, for tests and replays.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/core/RingLog.h"

namespace audio {

class AudioDevice;

// What changed on a source.
enum class AudioAction {
  Play,     // the source's own clip, from the start
  OneShot,  // an overlapping play of a clip
  Pause,
  UnPause,
  Stop,
  End,  // a non-looping play reached the clip's end
  OneShotEnd,
  Clip,  // the source's clip was changed
  Volume,
  Loop,
};

const char* AudioActionName(AudioAction action);

// One recorded change of one source.
struct PlayEntry {
  int64_t frame = 0;
  double time = 0;  // seconds of real (unscaled) time since start
  int source = 0;   // index in the pool; -1 for the music source
  std::string clip;
  float volume = 0;  // for a one-shot: the source volume times its own scale
  bool loop = false;
  AudioAction action = AudioAction::Play;
};

// The device's record of changes, with queries over it and the live state.
// Entries keep the newest kCapacity changes; the start counts stay exact.
class PlayLog {
 public:
  static constexpr size_t kCapacity = 20000;

  const core::RingLog<PlayEntry>& Entries() const { return entries_; }
  size_t dropped() const { return entries_.dropped(); }
  void SetCapacity(size_t entries) { entries_.SetCapacity(entries); }
  // Whether `clip` was ever started (played or one-shot) since the last
  // Clear, and how often; dropped entries still count.
  bool Played(std::string_view clip) const { return Count(clip) > 0; }
  int Count(std::string_view clip) const;
  // Whether some source is playing `clip` now; paused sources do not count.
  bool IsPlaying(std::string_view clip) const;
  // The music source's clip while it plays, else empty.
  std::string Music() const;
  void Clear() {
    entries_.clear();
    starts_.clear();
  }

 private:
  friend class AudioDevice;
  explicit PlayLog(const AudioDevice& device) : device_(device) {}
  void Add(PlayEntry entry);

  const AudioDevice& device_;
  core::RingLog<PlayEntry> entries_{kCapacity};
  std::map<std::string, int, std::less<>> starts_;  // per clip: plays and one-shots
};

}  // namespace audio
