/*
 * Decides from text alone whether a path, location or version is acceptable, and separately asks
 * the file system where a path really leads. The text checks build on one another: a location is
 * the prefix plus a safe relative path, and JoinInside refuses what that same check refuses. Text
 * cannot reveal symlinks, which is why RealPathInside resolves both paths, and so needs both to
 * exist.
 */
#include "platform/assets/PathGuard.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace assets {
namespace {

bool Fail(std::string* why, std::string text) {
  if (why) *why = std::move(text);
  return false;
}

}  // namespace

bool IsSafeRelativePath(std::string_view path, std::string* why) {
  if (path.empty()) return Fail(why, "empty path");
  if (path.front() == '/') return Fail(why, "absolute path");
  for (char c : path) {
    if (c == '\\') return Fail(why, "backslash in path");
    if (c == '\0') return Fail(why, "NUL in path");
  }
  size_t start = 0;
  // The `<=` catches a trailing slash: for "a/" start becomes 2, equal to the size, and the empty
  // last part is refused.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view part = path.substr(start, end - start);
    if (part.empty()) return Fail(why, "empty path part");
    if (part == "..") return Fail(why, "\"..\" in path");
    if (part == ".") return Fail(why, "\".\" in path");
    start = end + 1;
  }
  return true;
}

bool IsValidLocation(std::string_view location, std::string* why) {
  if (location.substr(0, kLocationPrefix.size()) != kLocationPrefix) {
    if (!location.empty() && location.front() == '/') return Fail(why, "absolute path");
    return Fail(why, "location outside Assets/RawResources/");
  }
  std::string_view rest = location.substr(kLocationPrefix.size());
  if (!IsSafeRelativePath(rest, why)) return false;
  // "Assets/RawResources/ui/a.png" leaves "ui/a.png" and passes; "Assets/RawResources/a.png"
  // leaves no folder and fails.
  if (rest.find('/') == std::string_view::npos) return Fail(why, "location without a package folder");
  return true;
}

bool IsValidVersionText(std::string_view version) {
  if (version.empty() || version.size() > 64 || version == "." || version == "..") return false;
  for (char c : version) {
    bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' ||
              c == '.' || c == '_';
    if (!ok) return false;
  }
  return true;
}

std::string JoinInside(const std::string& root, std::string_view rel) {
  if (!IsSafeRelativePath(rel)) return {};
  std::string out = root;
  if (out.empty() || out.back() != '/') out += '/';
  out += rel;
  return out;
}

bool RealPathInside(const std::string& root, const std::string& path, std::string* why) {
  std::error_code ec;
  fs::path realRoot = fs::canonical(root, ec);
  if (ec) return Fail(why, "folder missing: " + root);
  fs::path real = fs::canonical(path, ec);
  if (ec) return Fail(why, "file missing: " + path);
  auto r = realRoot.begin();
  auto p = real.begin();
  // Compares whole components, so /data/pkg2 does not count as inside /data/pkg, as it would with
  // a string prefix test. The root itself passes.
  for (; r != realRoot.end(); ++r, ++p) {
    if (p == real.end() || *p != *r) return Fail(why, "path leaves its folder: " + path);
  }
  return true;
}

}  // namespace assets
