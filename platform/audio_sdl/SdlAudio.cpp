/*
 * Feeds the device's changes to the mixer and lets SDL pull the mixed samples from it. Changes
 * arrive through the listener set in Open, while SDL calls Callback on its audio thread. The mixer
 * is shared by both sides, so the listener and voices() take SDL's device lock, which SDL itself
 * holds around the callback. The decode cache is outside that lock and must not be used from the
 * callback.
 */
#include "platform/audio_sdl/SdlAudio.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/audio/AudioDevice.h"
#include "platform/core/Log.h"

namespace audio {

std::shared_ptr<const Pcm> SdlAudio::DecodeWav(const std::string& bytes, std::string* why) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_AudioSpec spec{};
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  // The argument 1 makes SDL close the stream itself, on failure too, so no path here frees it.
  if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length)) {
    if (why) *why = SDL_GetError();
    return nullptr;
  }
  // To 16-bit samples at the file's own rate and channels; the mixer resamples.
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, spec.channels, spec.freq) <
      0) {
    if (why) *why = SDL_GetError();
    SDL_FreeWAV(buffer);
    return nullptr;
  }
  // The conversion works in place and may need more room than its input: 1000 bytes of 8-bit sound
  // become 2000 bytes of 16-bit.
  std::vector<Uint8> work(static_cast<size_t>(length) * static_cast<size_t>(cvt.len_mult));
  std::memcpy(work.data(), buffer, length);
  SDL_FreeWAV(buffer);
  cvt.buf = work.data();
  cvt.len = static_cast<int>(length);
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
    if (why) *why = SDL_GetError();
    return nullptr;
  }
  // len_cvt is filled in by the conversion, so without one the loaded length counts.
  const int bytesOut = cvt.needed ? cvt.len_cvt : static_cast<int>(length);
  auto pcm = std::make_shared<Pcm>();
  pcm->sampleRate = spec.freq;
  pcm->channels = spec.channels;
  pcm->samples.resize(static_cast<size_t>(bytesOut) / sizeof(int16_t));
  std::memcpy(pcm->samples.data(), work.data(), pcm->samples.size() * sizeof(int16_t));
  return pcm;
}

namespace {

// The drivers worth trying when the user named none: never the silent ones,
// and not ALSA (nor sndio over it) on a machine with no sound card: they print
// their failure to open one on standard error.
std::string RealDrivers() {
  std::string list;
  const bool soundCards = std::filesystem::exists("/dev/snd");
  for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
    const std::string name = SDL_GetAudioDriver(i);
    if (name == "dummy" || name == "disk" || ((name == "alsa" || name == "sndio") && !soundCards)) continue;
    if (!list.empty()) list += ',';
    list += name;
  }
  return list;
}

}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::Open(AudioDevice& device, std::string* why) {
  // A driver named in the environment is left to SDL, even one the list below would pass over.
  if (!std::getenv("SDL_AUDIODRIVER")) {
    const std::string drivers = RealDrivers();
    if (drivers.empty()) {
      if (why) *why = "no audio driver with a device";
      return nullptr;
    }
    SDL_SetHint(SDL_HINT_AUDIODRIVER, drivers.c_str());
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (why) *why = SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<SdlAudio> a(new SdlAudio(device));
  SDL_AudioSpec want{}, have{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = Callback;
  want.userdata = a.get();
  // Only the rate may differ from the request. SDL converts format and channels itself, so
  // Callback can rely on 16-bit stereo.
  a->output_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (a->output_ == 0) {
    if (why) *why = SDL_GetError();
    // With output_ still 0 the destructor skips its own quit, so the subsystem is released here.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // SDL opens the device paused, so the mixer can be replaced here without the lock. The format
  // must be set and the listener in place before the output is started below.
  a->mixer_ = Mixer({have.freq, have.channels});
  SdlAudio* self = a.get();
  device.SetListener([self](const Source& s, const PlayEntry& e, const Clip* clip) {
    std::shared_ptr<const Pcm> pcm;
    // Only entries that start a voice need samples. Decoding happens before the lock is taken,
    // because a long decode under it would hold up the audio thread.
    if (clip && (e.action == AudioAction::Play || e.action == AudioAction::OneShot)) pcm = self->PcmOf(*clip);
    SDL_LockAudioDevice(self->output_);
    self->mixer_.Apply(s, e, std::move(pcm));
    SDL_UnlockAudioDevice(self->output_);
  });
  SDL_PauseAudioDevice(a->output_, 0);
  return a;
}

SdlAudio::~SdlAudio() {
  // The listener holds a raw pointer to this object, so it goes first. Closing the device then
  // ends the callbacks before the mixer is destroyed.
  device_.SetListener(nullptr);
  if (output_ != 0) {
    SDL_CloseAudioDevice(output_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

size_t SdlAudio::voices() const {
  SDL_LockAudioDevice(output_);
  const size_t n = mixer_.voices();
  SDL_UnlockAudioDevice(output_);
  return n;
}

std::shared_ptr<const Pcm> SdlAudio::PcmOf(const Clip& clip) {
  if (clip.pcm) return clip.pcm;
  if (!clip.file) return nullptr;
  if (auto it = decoded_.find(clip.file.get()); it != decoded_.end()) return it->second.pcm;
  std::string why;
  auto pcm = DecodeWav(*clip.file, &why);
  if (!pcm) core::Log::Warningf("audio: {} does not decode as WAV ({}); it plays silent", clip.name, why);
  // A failed decode is stored as null too, so the file is neither decoded nor logged again.
  decoded_[clip.file.get()] = {clip.file, pcm};
  return pcm;
}

void SdlAudio::Callback(void* self, Uint8* stream, int len) {
  auto* a = static_cast<SdlAudio*>(self);
  // From bytes to frames: 4096 bytes of 16-bit stereo are 1024 frames.
  const int frames = len / static_cast<int>(sizeof(int16_t)) / a->mixer_.format().channels;
  a->mixer_.Mix(reinterpret_cast<int16_t*>(stream), frames);
}

}  // namespace audio
