#pragma once
// A mini slot drawn the way the themes draw one: a component of reels
// "r1".."rC", each of cells "n1".."nL" (movie clips, "n1" the lowest, one
// cell above the window), for the engine and builder tests.

#include <fmt/format.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Log.h"
#include "platform/ui/Component.h"
#include "platform/ui/MovieClip.h"

namespace minislot {

constexpr float kCell = 100;

inline ui::Ptr<ui::Component> Comp(const std::string& name) {
  auto c = std::make_shared<ui::Component>();
  c->name = name;
  return c;
}

// A reel of `cells` clips of `frames` frames: n1 at y = (cells - 2) * kCell, each next a cell higher.
inline ui::Ptr<ui::Component> ReelComp(const std::string& name, int cells, int frames = 9) {
  auto reel = Comp(name);
  for (int n = 1; n <= cells; ++n) {
    auto clip = std::make_shared<ui::MovieClip>();
    clip->name = fmt::format("n{}", n);
    clip->SetFrameCount(frames);
    clip->SetSize(kCell, kCell);
    clip->SetPosition(0, static_cast<float>(cells - 1 - n) * kCell);
    reel->AddChild(clip);
  }
  return reel;
}

inline ui::Ptr<ui::Component> SlotComp(const std::string& name, int cols = 5, int cells = 4, int frames = 9) {
  auto slot = Comp(name);
  for (int c = 1; c <= cols; ++c) {
    auto reel = ReelComp(fmt::format("r{}", c), cells, frames);
    reel->SetPosition(static_cast<float>(c - 1) * kCell, 0);
    slot->AddChild(reel);
  }
  return slot;
}

// Captured lines holding text.
inline int Lines(const core::LogCapture& log, std::string_view text) {
  int n = 0;
  for (const core::LogLine& l : log.lines())
    if (l.text.find(text) != std::string::npos) ++n;
  return n;
}

}  // namespace minislot
