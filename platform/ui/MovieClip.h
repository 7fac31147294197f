#pragma once
// MovieClip: a frame animation; frames advance in game time while playing.

#include <string>

#include "platform/ui/Object.h"
#include "platform/ui/Ticker.h"

namespace ui {

class MovieClip : public Object, public Ticker {
 public:
  const char* typeName() const override { return "movieclip"; }

  int frame() const { return frame_; }
  // Out of range frames are clamped into 0..frameCount-1.
  void SetFrame(int frame);
  int frameCount() const { return frameCount_; }
  void SetFrameCount(int count);
  bool playing() const { return playing_; }
  void SetPlaying(bool on);
  float fps() const { return fps_; }
  void SetFps(float fps) { fps_ = fps > 0 ? fps : 0; }

  const std::string& url() const { return url_; }
  // Takes frame count, fps and size from a movie clip item.
  void SetUrl(std::string url);

  bool Tick(double dt) override;
  Lane lane() const override { return Lane::MovieClips; }

 private:
  void Schedule();
  std::string url_;
  int frame_ = 0;
  int frameCount_ = 1;
  bool playing_ = true;
  float fps_ = 24;
  double accum_ = 0;
};

}  // namespace ui
