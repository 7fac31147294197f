/*
 * Advances a clip's frames in game time: setting the playing flag or the frame count hands a
 * playing clip of several frames to the current Stage as a ticker, and Tick turns elapsed time
 * into whole frames.
 */
#include "platform/ui/MovieClip.h"

#include <algorithm>

#include "platform/ui/PackageFormat.h"
#include "platform/ui/PackageRegistry.h"
#include "platform/ui/Stage.h"

namespace ui {

void MovieClip::SetFrame(int frame) {
  frame_ = std::clamp(frame, 0, std::max(0, frameCount_ - 1));
  accum_ = 0;
}

void MovieClip::SetFrameCount(int count) {
  frameCount_ = std::max(1, count);
  // Pulls the current frame into the new range.
  SetFrame(frame_);
  Schedule();
}

void MovieClip::SetPlaying(bool on) {
  playing_ = on;
  Schedule();
}

void MovieClip::SetUrl(std::string url) {
  url_ = std::move(url);
  if (Stage* s = Stage::Current()) {
    if (auto item = s->packages().ItemByUrl(url_)) {
      if (item->frames > 0) SetFrameCount(item->frames);
      SetFps(static_cast<float>(item->fps));
      if (item->node.size && width() == 0 && height() == 0) SetSize(item->node.size->x, item->node.size->y);
    }
  }
}

void MovieClip::Schedule() {
  if (!playing_ || frameCount_ <= 1) return;
  if (Stage* s = Stage::Current()) {
    auto self = std::static_pointer_cast<MovieClip>(weak_from_this().lock());
    if (self) s->AddTicker(std::static_pointer_cast<Ticker>(self));
  }
}

bool MovieClip::Tick(double dt) {
  if (disposed() || !playing_ || frameCount_ <= 1 || fps_ <= 0) return false;
  // At 24 fps a step of 1/60 s adds 0.4, so the third tick reaches 1.2, moves one frame and keeps
  // 0.2.
  accum_ += dt * fps_;
  // Frame steps of 1/60 s do not add up to whole frames exactly.
  if (accum_ >= 1 - 1e-6) {
    int steps = static_cast<int>(accum_ + 1e-6);
    accum_ = std::max(0.0, accum_ - steps);
    frame_ = (frame_ + steps) % frameCount_;
  }
  return true;
}

}  // namespace ui
