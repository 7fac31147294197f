#pragma once
// Clip: a sound as the game sees it: a name and a length. Samples are only
// there for a front end that really plays sound; headless nothing is decoded.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace audio {

// Decoded samples, for a front end that plays sound.
struct Pcm {
  int sampleRate = 0;
  int channels = 0;
  std::vector<int16_t> samples;  // interleaved
};

// A named sound of a known length.
struct Clip {
  std::string name;                // the game renames clips to their sound item names
  double length = 0;               // seconds
  std::shared_ptr<const Pcm> pcm;  // optional
  // The encoded file (WAV) as the package had it, for a front end that
  // decodes it; none for a clip with no file, which stays silent.
  std::shared_ptr<const std::string> file;
};

using ClipPtr = std::shared_ptr<Clip>;

}  // namespace audio
