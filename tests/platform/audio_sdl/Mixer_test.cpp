#include "platform/audio_sdl/Mixer.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/Source.h"

namespace {

using audio::AudioDevice;
using audio::Clip;
using audio::Pcm;

// A clip of `frames` frames of one sample value, mono, at `rate`.
audio::ClipPtr Tone(const char* name, int16_t value, int frames, int rate = 1000) {
  auto pcm = std::make_shared<Pcm>();
  pcm->sampleRate = rate;
  pcm->channels = 1;
  pcm->samples.assign(static_cast<size_t>(frames), value);
  auto clip = std::make_shared<Clip>();
  clip->name = name;
  clip->length = static_cast<double>(frames) / rate;
  clip->pcm = pcm;
  return clip;
}

// The device's changes, followed by a mixer at 1000 frames a second in stereo.
struct Rig {
  AudioDevice device;
  audio::Mixer mixer{{1000, 2}};
  Rig() {
    device.SetListener([this](const audio::Source& s, const audio::PlayEntry& e, const Clip* clip) {
      mixer.Apply(s, e, clip ? clip->pcm : nullptr);
    });
  }
  // The left channel of the next `frames` frames.
  std::vector<int16_t> Left(int frames) {
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
    mixer.Mix(out.data(), frames);
    std::vector<int16_t> left;
    for (int i = 0; i < frames; ++i)
      left.push_back(out[static_cast<size_t>(i) * 2]);
    return left;
  }
};

TEST(Mixer, FollowsPlayVolumePauseOneShotsAndStop) {
  Rig r;
  audio::Source& s = r.device.AcquireSource();
  s.SetClip(Tone("music", 1000, 100));
  s.Play();
  EXPECT_EQ(r.Left(2), (std::vector<int16_t>{1000, 1000}));
  s.SetVolume(0.5f);
  EXPECT_EQ(r.Left(1), (std::vector<int16_t>{500}));
  s.PlayOneShot(Tone("ding", 800, 100), 0.5f);  // at 0.5 x 0.5
  EXPECT_EQ(r.Left(1), (std::vector<int16_t>{700}));
  s.SetVolume(1);  // the one-shot keeps its share
  EXPECT_EQ(r.Left(1), (std::vector<int16_t>{1400}));
  s.Pause();
  EXPECT_EQ(r.Left(1), (std::vector<int16_t>{0}));
  EXPECT_EQ(r.mixer.audible(s.index()), 0u);
  s.UnPause();
  EXPECT_EQ(r.Left(1), (std::vector<int16_t>{1400}));
  s.Stop();
  EXPECT_EQ(r.Left(1), (std::vector<int16_t>{0}));
  EXPECT_EQ(r.mixer.voices(), 0u);
}

TEST(Mixer, TheRecorderSaysWhenAPlayEnds) {
  Rig r;
  audio::Source& s = r.device.AcquireSource();
  s.SetClip(Tone("short", 100, 3));
  s.SetLoop(true);
  s.Play();
  EXPECT_EQ(r.Left(5), (std::vector<int16_t>(5, 100)));  // looping past its end
  s.SetLoop(false);
  EXPECT_EQ(r.Left(5), (std::vector<int16_t>{100, 0, 0, 0, 0}));
  EXPECT_EQ(r.mixer.voices(), 1u);  // ran out, but ends when the source says so
  s.Advance(1);
  EXPECT_EQ(r.mixer.voices(), 0u);

  // Loud enough to clip; resampled from half the rate.
  s.SetClip(Tone("loud", 30000, 10, 500));
  s.Play();
  s.PlayOneShot(Tone("loud2", 30000, 10, 500));
  EXPECT_EQ(r.Left(2), (std::vector<int16_t>{32767, 32767}));
}

TEST(Mixer, AClipWithNoSoundIsSilent) {
  Rig r;
  audio::Source& s = r.device.AcquireSource();
  auto silent = std::make_shared<Clip>();
  silent->name = "no file";
  silent->length = 1;
  s.SetClip(silent);
  s.Play();
  s.PlayOneShot(silent);
  EXPECT_EQ(r.mixer.voices(), 0u);
  EXPECT_EQ(r.Left(2), (std::vector<int16_t>{0, 0}));
  // The recorder still has them.
  EXPECT_TRUE(s.isPlaying());
}

}  // namespace
