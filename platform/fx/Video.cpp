/*
 * Reads a clip's frame count and rate, and moves a player's time through the clip. Advance does
 * the moving, while frame() derives the picture number from the time on demand, so the two cannot
 * disagree.
 */
#include "platform/fx/Video.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace fx {

VideoClip::VideoClip(int64_t frames, double rate) : frameCount(frames), frameRate(rate) {
  // 150 frames at 30 per second give 5 s. A zero count or rate gives 0 instead of a division by
  // zero.
  length = frames > 0 && rate > 0 ? static_cast<double>(frames) / rate : 0;
}

std::optional<VideoClip> VideoClip::Parse(std::string_view text, std::string_view source) {
  const auto doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded() || !doc.is_object()) {
    core::Log::Errorf("{}: not a video description (malformed JSON or not an object)", source);
    return std::nullopt;
  }
  auto count = doc.find("frameCount");
  auto rate = doc.find("frameRate");
  // A count written as 150.0 is a float in JSON and is refused.
  const bool countOk = count != doc.end() && count->is_number_integer() && count->get<int64_t>() >= 0;
  const bool rateOk =
      rate != doc.end() && rate->is_number() && std::isfinite(rate->get<double>()) && rate->get<double>() > 0;
  if (!countOk || !rateOk) {
    core::Log::Errorf("{}: a video needs \"frameCount\" (integer >= 0) and \"frameRate\" (> 0)", source);
    return VideoClip();
  }
  return VideoClip(count->get<int64_t>(), rate->get<double>());
}

void VideoPlayer::Play() {
  if (!clip) {
    core::Log::Warning("video player: Play without a clip");
    return;
  }
  if (playing_) return;
  if (time_ >= clip->length) time_ = 0;
  playing_ = true;
}

void VideoPlayer::Stop() {
  playing_ = false;
  time_ = 0;
}

int64_t VideoPlayer::frame() const {
  if (!clip || clip->frameCount <= 0) return 0;
  // The small addend lifts a product such as 2.9999999999 to frame 3 instead of 2.
  const auto f = static_cast<int64_t>(std::floor(time_ * clip->frameRate + 1e-9));
  // At the end of a 5 s clip of 150 frames the product is 150, but the last frame is 149.
  return std::min(f, clip->frameCount - 1);
}

void VideoPlayer::Advance(double dt) {
  if (!playing_ || !(dt > 0)) return;
  if (!clip) {
    playing_ = false;
    return;
  }
  time_ += dt;
  const double len = clip->length;
  if (time_ + 1e-9 < len) return;
  if (isLooping && len > 0) {
    // Keeps the overshoot: 5.02 s in a 5 s clip goes on at 0.02.
    time_ = std::fmod(time_, len);
    // The end counts as reached slightly early, where fmod returns nearly the full length; that is
    // a wrap to 0.
    if (len - time_ < 1e-9) time_ = 0;
  } else {
    // A looping clip of length 0 also ends here, since fmod by 0 would give NaN.
    time_ = len;
    playing_ = false;
  }
}

}  // namespace fx
