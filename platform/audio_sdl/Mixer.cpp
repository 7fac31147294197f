/*
 * Turns the change entries of the sources into a list of voices and sums those voices into
 * interleaved 16-bit frames. Apply edits the list; Mix reads it and moves each sounding voice's
 * position, but erases nothing, so a voice that ran out stays listed until an entry removes it.
 * Both work on the same list without a lock of their own, so the caller must keep them from
 * running at the same time.
 */
#include "platform/audio_sdl/Mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/Source.h"

namespace audio {

void Mixer::Remove(int source, bool ownOnly) {
  voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                               [&](const Voice& v) { return v.source == source && (v.own || !ownOnly); }),
                voices_.end());
}

size_t Mixer::audible(int source) const {
  return static_cast<size_t>(std::count_if(
      voices_.begin(), voices_.end(), [source](const Voice& v) { return v.source == source && !v.paused; }));
}

void Mixer::Apply(const Source& s, const PlayEntry& e, std::shared_ptr<const Pcm> pcm) {
  // Mix divides by the clip's channel count and relies on these checks, so a clip that fails one
  // never becomes a voice.
  const bool playable = pcm && pcm->channels > 0 && pcm->sampleRate > 0 && !pcm->samples.empty();
  switch (e.action) {
    case AudioAction::Play:
      // The old own voice goes even when the new clip is unplayable, which keeps a source at one
      // own voice at most; its one-shots play on.
      Remove(e.source, true);
      if (playable)
        voices_.push_back({e.source, true, e.clip, std::move(pcm), 0, s.volume(), 1, s.loop(), false});
      break;
    case AudioAction::OneShot:
      if (playable) {
        // The entry carries the one-shot's final gain. Dividing by the source volume recovers its
        // share, so that a later Volume entry can rescale it: source volume 0.5 and entry 0.25
        // give a share of 0.5, and a change to 0.8 then gives a gain of 0.4.
        const float scale = s.volume() > 0 ? e.volume / s.volume() : 1;
        voices_.push_back({e.source, false, e.clip, std::move(pcm), 0, e.volume, scale, false, false});
      }
      break;
    case AudioAction::Pause:
    case AudioAction::UnPause:
      for (auto& v : voices_)
        if (v.source == e.source) v.paused = e.action == AudioAction::Pause;
      break;
    case AudioAction::Stop:
      Remove(e.source, false);
      break;
    case AudioAction::End:
    case AudioAction::Clip:
      Remove(e.source, true);
      break;
    case AudioAction::OneShotEnd: {
      // The same clip may overlap itself, so one entry ends one voice: the first match, which is
      // the oldest because voices are appended.
      auto it = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) {
        return v.source == e.source && !v.own && v.clip == e.clip;
      });
      if (it != voices_.end()) voices_.erase(it);
      break;
    }
    case AudioAction::Volume:
      for (auto& v : voices_)
        if (v.source == e.source) v.gain = v.own ? e.volume : e.volume * v.scale;
      break;
    case AudioAction::Loop:
      for (auto& v : voices_)
        if (v.source == e.source && v.own) v.loop = e.loop;
      break;
  }
}

void Mixer::Mix(int16_t* out, int frames) {
  const int channels = format_.channels;
  // Sums are 32-bit so that loud voices can pass the 16-bit range and are clipped once at the end:
  // two samples of 30000 add up to 60000 and come out as 32767.
  std::vector<int32_t>& acc = sums_;
  acc.assign(static_cast<size_t>(frames) * static_cast<size_t>(channels), 0);
  for (auto it = voices_.begin(); it != voices_.end();) {
    Voice& v = *it;
    if (v.paused || v.gain <= 0) {
      ++it;
      continue;
    }
    const Pcm& p = *v.pcm;
    const size_t length = p.samples.size() / static_cast<size_t>(p.channels);
    // Source frames per output frame: a 22050 Hz clip in a 44100 Hz mix steps by 0.5, so each of
    // its frames is used twice. There is no interpolation.
    const double step = static_cast<double>(p.sampleRate) / format_.rate;
    bool finished = false;
    for (int f = 0; f < frames; ++f) {
      if (v.position >= static_cast<double>(length)) {
        if (!v.loop || length == 0) {
          finished = true;
          break;
        }
        // Keeps the overshoot so that a loop does not drift: with a length of 100, position 100.5
        // goes on at 0.5.
        v.position = std::fmod(v.position, static_cast<double>(length));
      }
      const size_t at = static_cast<size_t>(v.position);
      for (int c = 0; c < channels; ++c) {
        // Mono feeds every channel; extra source channels are dropped.
        const int from = std::min(c, p.channels - 1);
        const int16_t sample = p.samples[at * static_cast<size_t>(p.channels) + static_cast<size_t>(from)];
        acc[static_cast<size_t>(f) * static_cast<size_t>(channels) + static_cast<size_t>(c)] +=
            static_cast<int32_t>(std::lround(sample * v.gain));
      }
      v.position += step;
    }
    // A voice that ran out before the recorder said so stays silent until then.
    if (finished) v.position = static_cast<double>(length);
    ++it;
  }
  for (size_t i = 0; i < acc.size(); ++i)
    out[i] = static_cast<int16_t>(std::clamp<int32_t>(acc[i], INT16_MIN, INT16_MAX));
}

}  // namespace audio
