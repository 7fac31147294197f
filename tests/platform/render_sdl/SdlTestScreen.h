/*
 * Builds a ready screen for the renderer tests: a temporary data directory, a World set to 540 x
 * 960, and a package "s" served from memory. The package loader answers with the JSON layout, a
 * PNG made on the spot, or bytes that are no PNG. Constructing Screen does the whole setup in
 * order, and its destructor resets the data path and deletes the directory.
 */
#pragma once
// A small screen of every kind the painter draws, on a fresh World whose
// screen is 540 x 960 pixels (the design size halved), with a PNG image
// item, a broken one and one with no file.

#include <SDL.h>
#include <SDL_image.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/Paths.h"
#include "platform/ui/Component.h"
#include "tests/platform/ui/UiTestWorld.h"

namespace sdltest {

// Tests rely on these names, places and values, which are in design units and drawn at half size:
// "red" at (100, 800), 200 wide, appears at (50, 400), 100 wide. The clip is stopped, so its frame
// stays at 2. "{count=0}" shows 0 until a test sets the variable.
constexpr const char* kScreen = R"({"items": {
  "Screen": {"size": [1080, 1920], "children": [
    {"name": "bg", "type": "graph", "size": [1080, 1920], "fill": "#102030"},
    {"name": "title", "type": "text", "text": "Coins {count=0}", "pos": [100, 40], "size": [880, 100],
     "fontSize": 60, "color": "#FFCC00", "align": "center"},
    {"name": "go", "type": "button", "pos": [100, 300], "size": [300, 150], "button": {"title": "Go"}},
    {"name": "sym", "type": "movieclip", "url": "ui://s/sym", "pos": [500, 300], "frame": 2, "playing": false},
    {"name": "box", "type": "skeleton", "url": "ui://s/box", "pos": [700, 300], "animation": "idle", "loop": true},
    {"name": "bar", "type": "progress", "pos": [100, 600], "size": [800, 40], "value": 50, "max": 100},
    {"name": "red", "type": "image", "url": "ui://s/red", "pos": [100, 800], "size": [200, 200]},
    {"name": "broken", "type": "image", "url": "ui://s/broken", "pos": [400, 800], "size": [200, 200]},
    {"name": "blank", "type": "image", "url": "ui://s/blank", "pos": [700, 800], "size": [200, 200]},
    {"name": "gray", "type": "graph", "pos": [100, 1100], "size": [200, 200], "fill": "#FF0000", "grayed": true},
    {"name": "half", "type": "graph", "pos": [400, 1100], "size": [200, 200], "fill": "#FFFFFF", "alpha": 0.5}]},
  "sym": {"type": "movieclip", "frames": 10, "size": [180, 180]},
  "box": {"type": "skeleton", "size": [200, 200], "animations": {"idle": 2.0}},
  "red": {"type": "image", "size": [4, 4], "file": "red.png"},
  "broken": {"type": "image", "size": [4, 4], "file": "broken.png"},
  "blank": {"type": "image", "size": [4, 4]}}})";

// A 4 x 4 PNG of one colour.
inline std::string PngBytes(uint8_t r, uint8_t g, uint8_t b) {
  // RGBA32 means the bytes lie in the order red, green, blue, alpha on any machine.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, 255));
  // Tests run in parallel processes: each writes its own file.
  std::string path = (std::filesystem::temp_directory_path() / "slotgame-sdltest-XXXXXX").string();
  // mkstemp replaces the X's inside path itself and creates the file, which reserves the name. The
  // descriptor is not needed after that, as IMG_SavePNG opens the file by name.
  const int fd = mkstemp(path.data());
  if (fd >= 0) close(fd);
  IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
  std::string bytes;
  // If the file cannot be opened, the result is an empty string.
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char buf[4096];
    size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
      bytes.append(buf, n);
    std::fclose(f);
  }
  std::filesystem::remove(path);
  return bytes;
}

// The destructor's body runs before the members are destroyed, so the world is still alive when
// its data directory is removed.
struct Screen {
  uitest::UiWorld w;
  ui::Ptr<ui::Component> screen;
  std::filesystem::path data;

  Screen() {
    std::string templ = (std::filesystem::temp_directory_path() / "slotgame-sdl-test-XXXXXX").string();
    data = mkdtemp(templ.data());
    // The data directory is set for the whole process, not per World, so the destructor has to
    // reset it.
    core::Paths::SetDataDir(data.string());
    engine::ScreenInfo info;
    info.width = 540;
    info.height = 960;
    info.safeArea = {0, 0, 540, 960};
    w.world().app().SetScreen(info);
    const std::string red = PngBytes(255, 0, 0);
    w.packages().Add(
        "s",
        [red](const std::string& name, const std::string& ext, ui::FileKind) -> std::optional<std::string> {
          if (ext == ".ui.json") return std::string(kScreen);
          if (name == "s/red") return red;
          // Starts like a PNG signature but does not go on as one, so decoding fails although the
          // file is found.
          if (name == "s/broken") return std::string("\x89PNG not really");
          return std::nullopt;
        });
    screen = std::dynamic_pointer_cast<ui::Component>(w.packages().CreateObject("s", "Screen"));
    w.root().AddChild(screen);
    w.Advance(0.5);
  }
  ~Screen() {
    core::Paths::Reset();
    std::filesystem::remove_all(data);
  }
};

}  // namespace sdltest
