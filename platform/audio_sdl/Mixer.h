#pragma once
// Mixer: the voices the audio device's sources play now, mixed into 16-bit
// samples. It follows the device's changes one by one (a play starts a
// voice, a stop ends it, a pause holds it, a volume change applies at once)
// and never decides anything itself: when a play ends is the recorder's word.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/Clip.h"
#include "platform/audio/PlayLog.h"

namespace audio {

class Source;

struct MixFormat {
  int rate = 44100;
  int channels = 2;
};

class Mixer {
 public:
  explicit Mixer(MixFormat format = {}) : format_(format) {}

  // One change of `source`; `pcm` is the clip's sound (null: silent, no voice).
  void Apply(const Source& source, const PlayEntry& change, std::shared_ptr<const Pcm> pcm);
  // Writes `frames` frames of the voices mixed into `out` (interleaved, format channels), clipped to 16 bits.
  void Mix(int16_t* out, int frames);

  const MixFormat& format() const { return format_; }
  size_t voices() const { return voices_.size(); }
  // Voices of a source that are not held by a pause.
  size_t audible(int source) const;

 private:
  struct Voice {
    int source = 0;
    bool own = true;  // the source's own clip, else a one-shot
    std::string clip;
    std::shared_ptr<const Pcm> pcm;
    double position = 0;  // in the clip's frames
    float gain = 1;
    float scale = 1;  // a one-shot's share of the source volume
    bool loop = false;
    bool paused = false;
  };
  void Remove(int source, bool ownOnly);

  MixFormat format_;
  std::vector<Voice> voices_;
  std::vector<int32_t> sums_;  // kept, so the audio thread does not allocate every call
};

}  // namespace audio
