/*
 * Gathers a frame's commands in one list and moves them to another when the frame ends, so readers
 * see finished frames only; text sizes are estimated without a font.
 */
#include "platform/render/Painter.h"

#include <algorithm>

#include "platform/ui/TextInput.h"

namespace render {

void NullPainter::BeginFrame(const FrameInfo& frame) {
  info_ = frame;
  current_.clear();
}

void NullPainter::EndFrame() {
  last_ = std::move(current_);
  current_.clear();
  ++frames_;
}

ui::Vec2 NullPainter::MeasureText(std::string_view text, const ui::TextStyle& style) {
  size_t lines = 1, widest = 0, start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '\n') {
      widest = std::max(widest, ui::TextInput::CountChars(text.substr(start, i - start)));
      if (i < text.size()) ++lines;
      start = i + 1;
    }
  }
  // At font size 20, "ab" over "abcd" measures 40 by 48.
  return {static_cast<float>(widest) * style.fontSize * 0.5f,
          static_cast<float>(lines) * style.fontSize * 1.2f};
}

}  // namespace render
