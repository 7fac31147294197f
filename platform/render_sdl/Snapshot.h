#pragma once
// Snapshot: the UI of a World painted once with SDL2's software renderer into
// memory and written as a PNG. No window and no video device are needed, so
// tests and headless runs can take pictures of what a player would see.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render_sdl/SdlPainter.h"

namespace engine {
class World;
}

namespace render {

struct SnapshotInfo {
  int width = 0, height = 0;
  std::vector<PaintRecord> records;  // what was painted, in screen pixels
  std::vector<uint32_t> pixels;      // 0xRRGGBBAA, row by row; only when asked for
  std::string error;                 // why nothing was written

  // The pixel at (x, y), or 0 outside the picture or when pixels were not kept.
  uint32_t At(int x, int y) const;
};

// Paints the current UI of `world` at its screen size. With `png` non-empty
// the picture is written there (atomically); `keepPixels` keeps them in `info`.
// False, with `info->error` set and logged, when it could not be painted or written.
bool Snapshot(engine::World& world, const std::string& png, SnapshotInfo* info = nullptr,
              bool keepPixels = false, const SdlPainter::ClipNamer& clipNamer = {});

}  // namespace render
