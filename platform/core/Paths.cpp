/*
 * Resolves the directories the program reads and writes. A directory set at run time wins, then
 * one derived from the environment or the executable's location, then a fixed fallback. The set
 * values share one per-thread state that is read again on each call, so a change shows at once.
 * Streaming and resources directories hang below the assets root unless set themselves, and the
 * relative-path helpers go through Join.
 */
#include "platform/core/Paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/core/Lazy.h"

#ifndef SLOT_DEFAULT_ASSETS_DIR
#define SLOT_DEFAULT_ASSETS_DIR "assets"
#endif

namespace core {
namespace {

struct PathState {
  // An unset optional means "use the default". An empty string that was set still counts as set,
  // and Join then gives back the relative part alone.
  std::optional<std::string> data, assets, streaming, resources;
};

PathState& S() {
  return Lazy<PathState>::Inst();
}

std::string HomeDir() {
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  std::vector<char> buf(16384);
  passwd pw{};
  passwd* result = nullptr;
  // getpwuid_r returns 0 with a null result when the user has no entry, so both are checked.
  // pw_dir points into buf and is copied into the returned string before buf goes.
  if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &result) == 0 && result && result->pw_dir)
    return result->pw_dir;
  return ".";
}

}  // namespace

std::string Paths::DefaultDataDir() {
  // The base directory standard says a relative value is invalid and must be ignored.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return Join(xdg, "slotgame");
  return Join(HomeDir(), ".local/share/slotgame");
}

std::string Paths::DataDir() {
  // The default is looked up each time, so a test that changes the environment sees it.
  const auto& s = S();
  return s.data ? *s.data : DefaultDataDir();
}

std::string Paths::AssetsRoot() {
  const auto& s = S();
  if (s.assets) return *s.assets;
  const std::string& own = ExecutableAssetsRoot();
  return own.empty() ? std::string(SLOT_DEFAULT_ASSETS_DIR) : own;
}

bool Paths::IsAssetsRoot(const std::string& dir) {
  std::error_code ec;
  // With the error_code overload a missing or unreadable directory is a plain false, not an
  // exception.
  return std::filesystem::is_directory(Join(dir, "streaming"), ec) &&
         std::filesystem::is_directory(Join(dir, "resources"), ec);
}

const std::string& Paths::ExecutableAssetsRoot() {
  // The program does not move while it runs: one look, shared by every thread.
  static const std::string root = [] {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::string();
    const std::filesystem::path dir = exe.parent_path();
    // For /opt/g/bin/app the candidates normalize to /opt/g/share/slotgame, then /opt/g/assets.
    for (const auto& candidate : {dir / ".." / "share" / "slotgame", dir / ".." / "assets"}) {
      const std::string path = candidate.lexically_normal().string();
      if (IsAssetsRoot(path) && std::filesystem::is_directory(Join(path, "builtin"), ec)) return path;
    }
    return std::string();
  }();
  return root;
}

std::string Paths::StreamingDir() {
  const auto& s = S();
  return s.streaming ? *s.streaming : Join(AssetsRoot(), "streaming");
}

std::string Paths::ResourcesDir() {
  const auto& s = S();
  return s.resources ? *s.resources : Join(AssetsRoot(), "resources");
}

void Paths::SetDataDir(std::string dir) {
  S().data = std::move(dir);
}
void Paths::SetAssetsRoot(std::string dir) {
  S().assets = std::move(dir);
}
void Paths::SetStreamingDir(std::string dir) {
  S().streaming = std::move(dir);
}
void Paths::SetResourcesDir(std::string dir) {
  S().resources = std::move(dir);
}
void Paths::Reset() {
  S() = PathState{};
}

std::string Paths::Data(std::string_view relative) {
  return Join(DataDir(), relative);
}
std::string Paths::Assets(std::string_view relative) {
  return Join(AssetsRoot(), relative);
}
std::string Paths::Streaming(std::string_view relative) {
  return Join(StreamingDir(), relative);
}
std::string Paths::Resources(std::string_view relative) {
  return Join(ResourcesDir(), relative);
}

// Join("/a//", "/b") gives "/a/b": leading slashes of b are dropped, so an absolute b still lands
// under a.
std::string Paths::Join(std::string_view a, std::string_view b) {
  if (a.empty()) return std::string(b);
  if (b.empty()) return std::string(a);
  std::string out(a);
  // Stopping at one character keeps the root: Join("/", "etc") gives "/etc".
  while (out.size() > 1 && out.back() == '/')
    out.pop_back();
  while (!b.empty() && b.front() == '/')
    b.remove_prefix(1);
  if (out != "/") out += '/';
  out += b;
  return out;
}

}  // namespace core
