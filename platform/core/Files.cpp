/*
 * Wraps std::filesystem and POSIX reads so that failures come back as false, nullopt or a shorter
 * list, mostly with a logged line. DeleteTree depends on IsInside, which compares paths resolved
 * by Resolve.
 */
#include "platform/core/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/core/Log.h"

namespace fs = std::filesystem;

namespace core {
namespace {

// Made absolute first, because a relative path with no existing part would stay relative. The last
// parts need not exist. A failure makes IsInside answer false, so DeleteTree refuses.
std::optional<fs::path> Resolve(const std::string& path) {
  std::error_code ec;
  fs::path abs = fs::absolute(path, ec);
  if (ec) return std::nullopt;
  fs::path resolved = fs::weakly_canonical(abs, ec);
  if (ec) return std::nullopt;
  return resolved;
}

}  // namespace

bool Files::MakeDirs(const std::string& path) {
  if (path.empty()) {
    Log::Error("files: mkdir of an empty path");
    return false;
  }
  std::error_code ec;
  fs::create_directories(path, ec);
  if (fs::is_directory(path)) return true;
  Log::Errorf("files: cannot create directory {}: {}", path, ec ? ec.message() : "not a directory");
  return false;
}

bool Files::Exists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::exists(path, ec);
}

bool Files::IsDirectory(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_directory(path, ec);
}

bool Files::IsFile(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_regular_file(path, ec);
}

std::optional<Bytes> Files::ReadAll(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) Log::Errorf("files: cannot open {}: {}", path, std::strerror(errno));
    return std::nullopt;
  }
  Bytes out;
  uint8_t buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      // A signal interrupted the read before any data came, so it is tried again.
      if (errno == EINTR) continue;
      Log::Errorf("files: cannot read {}: {}", path, std::strerror(errno));
      ::close(fd);
      // Bytes read so far are dropped; a caller never gets part of a file.
      return std::nullopt;
    }
    if (n == 0) break;
    out.insert(out.end(), buf, buf + n);
  }
  ::close(fd);
  return out;
}

std::optional<std::string> Files::ReadText(const std::string& path) {
  auto bytes = ReadAll(path);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

bool Files::Delete(const std::string& path) {
  std::error_code ec;
  // Looks at the link itself, not its target, so a link to a directory is removed as a link and a
  // dangling link still counts as present.
  auto st = fs::symlink_status(path, ec);
  if (ec || !fs::exists(st)) return true;
  if (fs::is_directory(st)) {
    Log::Errorf("files: {} is a directory, not deleted", path);
    return false;
  }
  // remove also returns false when the file vanished in the meantime; without an error code that
  // counts as deleted.
  if (!fs::remove(path, ec) && ec) {
    Log::Errorf("files: cannot delete {}: {}", path, ec.message());
    return false;
  }
  return true;
}

bool Files::IsInside(const std::string& path, const std::string& root) {
  if (path.empty() || root.empty()) return false;
  auto p = Resolve(path);
  auto r = Resolve(root);
  if (!p || !r) return false;
  // For root /data, /data/a gives "a" and /data gives ".", both inside; /data2 gives "../data2"
  // and is refused, where a plain prefix test would accept it.
  fs::path rel = p->lexically_relative(*r);
  if (rel.empty() || rel.is_absolute()) return false;
  return *rel.begin() != "..";
}

bool Files::DeleteTree(const std::string& path, const std::string& root) {
  if (!IsInside(path, root)) {
    Log::Errorf("files: refusing to delete {}: not inside {}", path, root);
    return false;
  }
  std::error_code ec;
  fs::remove_all(path, ec);
  if (ec) {
    Log::Errorf("files: cannot delete {}: {}", path, ec.message());
    return false;
  }
  return true;
}

std::vector<std::string> Files::List(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  if (!fs::exists(dir, ec)) return names;
  fs::directory_iterator it(dir, ec), end;
  if (ec) {
    Log::Errorf("files: cannot list {}: {}", dir, ec.message());
    return names;
  }
  for (; it != end; it.increment(ec)) {
    if (ec) break;
    names.push_back(it->path().filename().string());
  }
  // A failed increment also turns the iterator into the end, so the loop may stop without reaching
  // its break. The names found so far are still returned.
  if (ec) Log::Errorf("files: cannot list {}: {}", dir, ec.message());
  // Directory order is unspecified; sorting makes the result repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace core
