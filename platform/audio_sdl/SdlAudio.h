#pragma once
// SdlAudio: plays what the audio device's sources say through an SDL2 audio
// output. Clips are decoded from their WAV files on first play; a clip with
// no file, or one that does not decode (logged once), is silent.

#include <SDL.h>

#include <map>
#include <memory>
#include <string>

#include "platform/audio/Clip.h"
#include "platform/audio_sdl/Mixer.h"

namespace audio {

class AudioDevice;

class SdlAudio {
 public:
  // Opens the default output and follows `device` from now on; null, with
  // why, when there is no audio device. `device` must outlive it.
  static std::unique_ptr<SdlAudio> Open(AudioDevice& device, std::string* why);
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // The clip's samples at its own rate as 16-bit, decoded once; null for silence.
  std::shared_ptr<const Pcm> PcmOf(const Clip& clip);
  size_t voices() const;
  const MixFormat& format() const { return mixer_.format(); }

  // Decodes WAV bytes into 16-bit samples; null, with why, when they are not a WAV SDL reads.
  static std::shared_ptr<const Pcm> DecodeWav(const std::string& bytes, std::string* why);

 private:
  explicit SdlAudio(AudioDevice& device) : device_(device) {}
  static void Callback(void* self, Uint8* stream, int len);

  AudioDevice& device_;
  SDL_AudioDeviceID output_ = 0;
  Mixer mixer_;
  // By the file's bytes, held here so the key stays valid.
  struct Decoded {
    std::shared_ptr<const std::string> file;
    std::shared_ptr<const Pcm> pcm;
  };
  std::map<const std::string*, Decoded> decoded_;
};

}  // namespace audio
