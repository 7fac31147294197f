#pragma once
// The `screenshot FILE` console command: a PNG of the screen, written only
// under the data directory.

#include <string>

#include "platform/render_sdl/SdlPainter.h"

namespace engine {
class World;
}
namespace debug {
class Console;
}

namespace render {

// FILE relative to the data directory (or absolute inside it), a .png name
// whose path stays inside the directory once symlinks are resolved. The full
// path, with its folders made; empty, with why, for a path that leaves it.
std::string ScreenshotPath(const std::string& file, std::string* why);

// screenshot FILE: paints the screen and writes it there. The World must
// outlive the console's use of it; `namer` names movie-clip tiles.
void RegisterScreenshotCommand(debug::Console& console, engine::World& world,
                               SdlPainter::ClipNamer namer = {});

}  // namespace render
