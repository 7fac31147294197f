/*
 * Builds WAV files in memory and checks both their decoding and their playback through the SDL
 * output. The playback test follows the whole path: a package names the file, its loader supplies
 * the bytes, a source plays the clip and the output holds a voice for it. The audio device is the
 * shared one, and the output is opened on it before the first play.
 */
#include "platform/audio_sdl/SdlAudio.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/Source.h"
#include "platform/core/Log.h"
#include "platform/ui/PackageRegistry.h"
#include "tests/platform/ui/UiTestWorld.h"

namespace {

// A PCM WAV file: `bits` per sample, the samples as written.
std::string Wav(int rate, int channels, int bits, const std::vector<int>& samples) {
  // RIFF numbers are little endian, so the low byte goes first whatever the host's byte order.
  auto u32 = [](std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i)
      s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  auto u16 = [](std::string& s, uint16_t v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>(v >> 8));
  };
  std::string data;
  for (int v : samples) {
    if (bits == 8) {
      data.push_back(static_cast<char>(v));
    } else {
      // The cast keeps the two's complement bits: -200 becomes 0xFF38 and is written as 38 FF.
      u16(data, static_cast<uint16_t>(v));
    }
  }
  std::string w = "RIFF";
  // The RIFF size leaves out its own field and the tag before it. That makes 4 bytes for "WAVE",
  // 24 for the fmt chunk and 8 for the data header, 36 in all, plus the samples.
  u32(w, static_cast<uint32_t>(36 + data.size()));
  w += "WAVEfmt ";
  u32(w, 16);
  // Format 1 is plain PCM. The fields after it must agree with each other: 22050 Hz mono at 16
  // bits gives 44100 bytes a second and 2 bytes a frame.
  u16(w, 1);
  u16(w, static_cast<uint16_t>(channels));
  u32(w, static_cast<uint32_t>(rate));
  u32(w, static_cast<uint32_t>(rate * channels * bits / 8));
  u16(w, static_cast<uint16_t>(channels * bits / 8));
  u16(w, static_cast<uint16_t>(bits));
  w += "data";
  u32(w, static_cast<uint32_t>(data.size()));
  return w + data;
}

TEST(SdlAudio, DecodesWavToSixteenBitsAndRefusesWhatIsNot) {
  auto mono = audio::SdlAudio::DecodeWav(Wav(8000, 1, 16, {100, -200, 300, 32767}), nullptr);
  ASSERT_TRUE(mono);
  EXPECT_EQ(mono->sampleRate, 8000);
  EXPECT_EQ(mono->channels, 1);
  EXPECT_EQ(mono->samples, (std::vector<int16_t>{100, -200, 300, 32767}));
  // 8-bit samples are unsigned around 128.
  auto bytes = audio::SdlAudio::DecodeWav(Wav(11025, 2, 8, {128, 255, 0, 128}), nullptr);
  ASSERT_TRUE(bytes);
  ASSERT_EQ(bytes->samples.size(), 4u);
  EXPECT_EQ(bytes->samples[0], 0);
  EXPECT_GT(bytes->samples[1], 30000);
  EXPECT_LT(bytes->samples[2], -30000);
  std::string why;
  EXPECT_FALSE(audio::SdlAudio::DecodeWav("RIFF....WAVEnot a wav", &why));
  EXPECT_FALSE(why.empty());
  EXPECT_FALSE(audio::SdlAudio::DecodeWav("", nullptr));
}

// A package sound with a WAV file plays through the device; one with a
// broken file, or none, plays silent and the game goes on.
TEST(SdlAudio, PlaysThePackagesWavFilesAndIsSilentWithoutThem) {
  // Set before the output is opened, since SDL picks its driver then. The dummy driver needs no
  // sound hardware.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  uitest::UiWorld w;
  // 2205 frames at 22050 Hz last 0.1 s, the duration the package gives for "ding".
  const std::string wav = Wav(22050, 1, 16, std::vector<int>(2205, 1000));
  w.packages().Add(
      "snd",
      [wav](const std::string& name, const std::string& ext, ui::FileKind) -> std::optional<std::string> {
        if (ext == ".ui.json")
          return std::string(R"({"items": {
        "ding": {"type": "sound", "duration": 0.1, "file": "ding.wav"},
        "bad": {"type": "sound", "duration": 0.1, "file": "bad.wav"},
        "quiet": {"type": "sound", "duration": 0.1}}})");
        if (name == "snd/ding") return wav;
        if (name == "snd/bad") return std::string("not a wav at all");
        return std::nullopt;
      });
  auto& device = audio::AudioDevice::Get();
  std::string why;
  auto out = audio::SdlAudio::Open(device, &why);
  ASSERT_TRUE(out) << why;
  core::LogCapture log;
  auto clip = [&](const char* item) { return w.packages().GetItem("snd", item)->clip; };
  ASSERT_TRUE(clip("ding")->file);
  EXPECT_FALSE(clip("quiet")->file);

  audio::Source& s = device.AcquireSource();
  s.PlayOneShot(clip("ding"));
  EXPECT_EQ(out->voices(), 1u);
  // Two rounds, so that a warning repeated on every play of the broken file would show in the
  // count.
  for (int i = 0; i < 2; ++i) {
    s.PlayOneShot(clip("bad"));
    s.PlayOneShot(clip("quiet"));
  }
  EXPECT_EQ(out->voices(), 1u);
  EXPECT_EQ(log.Warnings(), 1);                                     // the broken file, once
  EXPECT_EQ(out->PcmOf(*clip("ding")), out->PcmOf(*clip("ding")));  // decoded once
  w.Advance(0.2);                                                   // the recorder ends the one-shot
  EXPECT_EQ(out->voices(), 0u);
}

}  // namespace
