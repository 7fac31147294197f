#pragma once
// Painter: what shows a frame's draw list. A window front end paints it; the
// NullPainter records it, for headless runs and tests.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/render/DrawList.h"

namespace render {

struct FrameInfo {
  int64_t frame = 0;
  int width = 0;  // screen pixels
  int height = 0;
};

class Painter {
 public:
  virtual ~Painter() = default;
  virtual void BeginFrame(const FrameInfo& frame) = 0;
  virtual void Draw(const DrawCommand& command) = 0;
  virtual void EndFrame() = 0;
  // The size of `text` drawn in `style`, in design units.
  virtual ui::Vec2 MeasureText(std::string_view text, const ui::TextStyle& style) = 0;
};

// Records the commands of each frame; measures text as fixed-width cells.
class NullPainter : public Painter {
 public:
  void BeginFrame(const FrameInfo& frame) override;
  void Draw(const DrawCommand& command) override { current_.push_back(command); }
  void EndFrame() override;
  // Half the font size wide per character, 1.2 times it high per line.
  ui::Vec2 MeasureText(std::string_view text, const ui::TextStyle& style) override;

  int frames() const { return frames_; }
  const FrameInfo& lastFrame() const { return info_; }
  // The commands of the last frame that ended.
  const std::vector<DrawCommand>& last() const { return last_; }

 private:
  FrameInfo info_;
  std::vector<DrawCommand> current_, last_;
  int frames_ = 0;
};

}  // namespace render
