#pragma once
// Video headless: a clip is its frame count and rate (from a ".video.json"
// file, {"frameCount": 150, "frameRate": 30}); a player keeps time in game
// time and "renders" into a texture that only records its size.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace fx {

// A video as its frame count and rate.
struct VideoClip {
  int64_t frameCount = 0;
  double frameRate = 0;
  double length = 0;  // seconds: frameCount / frameRate

  VideoClip() = default;
  VideoClip(int64_t frames, double rate);

  // Malformed JSON logs one error and gives nullopt; a missing or bad count or
  // rate logs an error and gives a clip of length 0.
  static std::optional<VideoClip> Parse(std::string_view text, std::string_view source);
};

// The texture a player draws into.
struct RenderTexture {
  int width = 0;
  int height = 0;
  int depth = 0;  // depth-buffer bits
};

// Plays a clip into a render texture, in game time.
class VideoPlayer {
 public:
  std::shared_ptr<const VideoClip> clip;
  bool audioOn = true;
  bool isLooping = false;
  std::shared_ptr<RenderTexture> target;

  // Starts, or restarts after the end; a playing player goes on. Without a clip
  // it logs a warning and stays stopped.
  void Play();
  // Stops and rewinds to 0.
  void Stop();
  bool isPlaying() const { return playing_; }
  double time() const { return time_; }
  int64_t frame() const;

  // Moves by `dt` seconds of game time. At the clip's end a looping player
  // wraps; any other stops there, holding the end time.
  void Advance(double dt);

 private:
  bool playing_ = false;
  double time_ = 0;
};

}  // namespace fx
