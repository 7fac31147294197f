/*
 * Turns a typed file name into a path under the data directory and writes the screen there.
 * ScreenshotPath checks the name as text first, then the folders on disk. The console command
 * calls it before Snapshot and hands back the reason of whichever step failed.
 */
#include "platform/render_sdl/ScreenshotCommand.h"

#include <fmt/format.h>

#include <filesystem>
#include <system_error>

#include "platform/assets/PathGuard.h"
#include "platform/core/Paths.h"
#include "platform/debug/Console.h"
#include "platform/render_sdl/Snapshot.h"

namespace fs = std::filesystem;

namespace render {

namespace {

// No path, and why.
std::string Refuse(std::string* why, std::string text) {
  if (why) *why = std::move(text);
  return {};
}

bool EndsWithPng(const std::string& name) {
  // A bare ".png" has four characters and is refused.
  if (name.size() < 5) return false;
  std::string ext = name.substr(name.size() - 4);
  for (char& c : ext)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".png";
}

}  // namespace

std::string ScreenshotPath(const std::string& file, std::string* why) {
  const std::string root = core::Paths::DataDir();
  std::error_code ec;
  const fs::path realRoot = fs::canonical(root, ec);
  if (ec) return Refuse(why, "the data directory " + root + " is missing");
  std::string rel = file;
  if (!rel.empty() && rel.front() == '/') {
    // An absolute path is taken only when it names a place inside the data directory.
    const fs::path given = fs::path(rel).lexically_normal();
    // The root is tried as configured and with its symlinks resolved, since either spelling may be
    // given. With a root of /data, /data/a/b.png becomes a/b.png, while /other/b.png yields a path
    // that starts with ".." and stays absolute.
    for (const fs::path& base : {fs::path(root).lexically_normal(), realRoot}) {
      const fs::path inside = given.lexically_relative(base);
      if (!inside.empty() && *inside.begin() != ".." && inside != ".") {
        rel = inside.generic_string();
        break;
      }
    }
    if (!rel.empty() && rel.front() == '/') return Refuse(why, file + " is outside the data directory");
  }
  std::string bad;
  if (!assets::IsSafeRelativePath(rel, &bad)) return Refuse(why, file + ": " + bad);
  if (!EndsWithPng(rel)) return Refuse(why, file + ": not a .png name");
  const fs::path full = realRoot / rel;
  // The nearest folder that exists must be inside before any folder is made
  // below it: a symlink on the way could lead anywhere.
  fs::path existing = full.parent_path();
  // For new/sub/a.png with neither folder made yet, this climbs to the root and stops there.
  while (!fs::exists(existing, ec) && existing != realRoot)
    existing = existing.parent_path();
  if (!assets::RealPathInside(realRoot.string(), existing.string(), &bad))
    return Refuse(why, file + ": " + bad);
  fs::create_directories(full.parent_path(), ec);
  if (ec) return Refuse(why, "cannot make the folder of " + file + ": " + ec.message());
  // Checked again now that the whole folder path exists; the first check saw only the part that
  // was already there.
  if (!assets::RealPathInside(realRoot.string(), full.parent_path().string(), &bad))
    return Refuse(why, file + ": " + bad);
  // The folder is inside, but a link at the final name could still lead the write elsewhere.
  if (fs::is_symlink(full, ec)) return Refuse(why, file + " is a symbolic link");
  return full.string();
}

void RegisterScreenshotCommand(debug::Console& console, engine::World& world, SdlPainter::ClipNamer namer) {
  // The handler keeps this pointer for as long as it is registered, but has its own copy of the
  // namer.
  engine::World* w = &world;
  console.Register(
      "screenshot", "FILE: writes the screen as a PNG under the data directory", debug::ArgKind::Text,
      [w, namer](const debug::Arg& a) {
        std::string why;
        const std::string path = ScreenshotPath(std::string(debug::Trim(a.text)), &why);
        if (path.empty()) return debug::Result::Fail(why);
        SnapshotInfo info;
        if (!Snapshot(*w, path, &info, false, namer)) return debug::Result::Fail(info.error);
        return debug::Result::Ok(fmt::format("screenshot {} ({}x{})", path, info.width, info.height));
      });
}

}  // namespace render
