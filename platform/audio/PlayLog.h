#pragma once
// PlayLog: every change made to the device's sources, for tests and replays.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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
class PlayLog {
 public:
  const std::vector<PlayEntry>& Entries() const { return entries_; }
  // Whether `clip` was ever started (played or one-shot), and how often.
  bool Played(std::string_view clip) const { return Count(clip) > 0; }
  int Count(std::string_view clip) const;
  // Whether some source is playing `clip` now; paused sources do not count.
  bool IsPlaying(std::string_view clip) const;
  // The music source's clip while it plays, else empty.
  std::string Music() const;
  void Clear() { entries_.clear(); }

 private:
  friend class AudioDevice;
  explicit PlayLog(const AudioDevice& device) : device_(device) {}

  const AudioDevice& device_;
  std::vector<PlayEntry> entries_;
};

}  // namespace audio
