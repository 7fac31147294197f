/*
 * Keeps asset contents on disk under their SHA-256 names, with manifests beside them, and hands
 * contents back only after path and size checks. Both stores clear `root_` at the start of Open
 * and set it only on success, so an empty `root_` is the closed state that lookups and writes test
 * first. A content read goes from FindFile through Read to ReadInside; a cache write goes from
 * Commit through tmp/ to a rename into files/. Only Commit computes the hash; later reads compare
 * path and size, not content.
 */
#include "platform/assets/FileStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/assets/PathGuard.h"
#include "platform/assets/Sha256.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/TextUtil.h"

namespace fs = std::filesystem;

namespace assets {
namespace {

// A rename changes the directory, not the file, so the directory itself has to be synced before
// the new name is sure to survive a crash.
bool SyncDir(const std::string& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

// An escaping path is logged and a failed read is not logged here, but both come back as nullopt,
// so callers cannot tell them apart.
std::optional<std::string> ReadInside(const std::string& root, const std::string& path) {
  std::string why;
  if (!RealPathInside(root, path, &why)) {
    core::Log::Errorf("assets: {}", why);
    return std::nullopt;
  }
  auto bytes = core::Files::ReadAll(path);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

}  // namespace

std::string FileStore::FindFile(const ManifestEntry& entry) const {
  if (root_.empty() || !entry.valid) return {};
  std::string path = JoinInside(root_ + "/files", entry.file);
  if (path.empty()) return {};
  std::error_code ec;
  // symlink_status looks at the link itself, so a dangling link counts as present and goes on to
  // the path check instead of passing for a missing file.
  if (!fs::exists(fs::symlink_status(path, ec))) return {};
  const char* action = removeBad_ ? "removed" : "ignored";
  std::string why;
  if (!RealPathInside(root_, path, &why)) {
    core::Log::Errorf("assets: {} ({}); {}", why, entry.location, action);
    if (removeBad_) fs::remove(path, ec);  // the link itself, never its target
    return {};
  }
  // A directory or other non-regular file under this name is skipped but left in place, even by
  // the cache.
  if (!fs::is_regular_file(path, ec)) return {};
  auto size = fs::file_size(path, ec);
  // A failed size query takes the same branch as a wrong size, with 0 shown in the log. With 100
  // bytes listed and 70 on disk, the cache deletes the file and Has turns false, so the content
  // counts as missing again.
  if (ec || static_cast<int64_t>(size) != entry.size) {
    core::Log::Errorf("assets: {} has {} bytes, the manifest says {} ({}); {}", path, ec ? 0 : size,
                      entry.size, entry.location, action);
    if (removeBad_) fs::remove(path, ec);
    return {};
  }
  return path;
}

std::optional<std::string> FileStore::Read(const ManifestEntry& entry) const {
  std::string path = FindFile(entry);
  if (path.empty()) return std::nullopt;
  auto bytes = ReadInside(root_, path);
  // The file can change between FindFile's size check and the read, so the length actually read is
  // compared as well.
  if (bytes && static_cast<int64_t>(bytes->size()) != entry.size) {
    core::Log::Errorf("assets: {} changed size while reading ({})", path, entry.location);
    return std::nullopt;
  }
  return bytes;
}

bool BuiltinStore::Open(const std::string& dir, const std::string& package, std::string* error) {
  // Cleared first so that a failed reopen leaves the store closed instead of still serving the
  // previous folder.
  root_.clear();
  package_ = package;
  auto versionText = core::Files::ReadText(dir + "/" + package + ".version");
  if (!versionText) {
    *error = "no built-in copy of " + package + " in " + dir;
    return false;
  }
  // The text becomes part of a file name below, so it is trimmed of its line end and validated
  // before any path is built from it.
  std::string version = core::Trim(*versionText);
  if (!IsValidVersionText(version)) {
    *error = "bad built-in version text \"" + version + "\" in " + dir;
    return false;
  }
  auto text = core::Files::ReadText(dir + "/" + Manifest::FileName(package, version));
  if (!text) {
    *error = "built-in manifest " + Manifest::FileName(package, version) + " missing in " + dir;
    return false;
  }
  std::string why;
  auto m = Manifest::ParseShared(*text, package, version, &why);
  if (!m) {
    *error = "built-in manifest " + Manifest::FileName(package, version) + ": " + why;
    return false;
  }
  // Both are set last and together, so an open store has the manifest that belongs to its folder.
  // Until then `manifest_` is an empty Manifest, never null.
  manifest_ = std::move(m);
  root_ = dir;
  return true;
}

std::optional<std::string> BuiltinStore::ManifestText(const std::string& version) const {
  if (root_.empty() || !IsValidVersionText(version)) return std::nullopt;
  std::string path = root_ + "/" + Manifest::FileName(package_, version);
  if (!core::Files::IsFile(path)) return std::nullopt;
  return ReadInside(root_, path);
}

bool CacheStore::Open(const std::string& root, const std::string& package, std::string* error) {
  root_.clear();
  package_ = package;
  for (const char* sub : {"manifests", "files", "tmp"}) {
    std::string dir = root + "/" + sub;
    if (!core::Files::MakeDirs(dir)) {
      *error = "cannot create the asset cache folder " + dir;
      return false;
    }
    std::string why;
    // Checked after creation because a folder that already existed may be a link leading out of
    // the root.
    if (!RealPathInside(root, dir, &why)) {
      *error = "asset cache: " + why;
      return false;
    }
  }
  // FindFile looks only in files/, so no lookup depends on what is left here.
  for (const auto& name : core::Files::List(root + "/tmp")) {
    core::Files::DeleteTree(root + "/tmp/" + name, root + "/tmp");
  }
  root_ = root;
  // From here on FindFile, though const, may delete files from disk.
  removeBad_ = true;
  return true;
}

std::optional<std::string> CacheStore::ManifestText(const std::string& version) const {
  if (root_.empty() || !IsValidVersionText(version)) return std::nullopt;
  std::string path = root_ + "/manifests/" + Manifest::FileName(package_, version);
  if (!core::Files::IsFile(path)) return std::nullopt;
  return ReadInside(root_, path);
}

bool CacheStore::WriteManifest(const std::string& version, const std::string& text) {
  if (root_.empty() || !IsValidVersionText(version)) return false;
  std::string path = root_ + "/manifests/" + Manifest::FileName(package_, version);
  // An identical copy is left alone, as when InitializeHost offers the same built-in manifest on
  // each start; a differing or unreadable one is overwritten.
  if (auto old = ManifestText(version); old && *old == text) return true;
  return core::AtomicWrite(path, std::string_view(text));
}

bool CacheStore::Commit(const ManifestEntry& entry, const std::string& bytes, std::string* error) {
  if (root_.empty() || !entry.valid) {
    *error = "no cache for " + entry.location;
    return false;
  }
  if (static_cast<int64_t>(bytes.size()) != entry.size) {
    *error = "size mismatch: got " + std::to_string(bytes.size()) + " bytes, expected " +
             std::to_string(entry.size);
    return false;
  }
  // The comparison is case-sensitive; ReadEntry has already lowercased `entry.file`.
  if (Sha256Hex(bytes) != entry.file) {
    *error = "SHA-256 mismatch";
    return false;
  }
  std::string filesDir = root_ + "/files";
  std::string tmpDir = root_ + "/tmp";
  std::string why;
  // Open made this check too, but the folders can be replaced while the store is open.
  if (!RealPathInside(root_, filesDir, &why) || !RealPathInside(root_, tmpDir, &why)) {
    *error = why;
    return false;
  }
  std::string tmp = tmpDir + "/" + entry.file;
  if (!core::AtomicWrite(tmp, std::string_view(bytes))) {
    *error = "cannot write " + tmp;
    return false;
  }
  std::string dest = filesDir + "/" + entry.file;
  // Within one file system rename replaces the target in a single step, so a reader sees either
  // the old file or the whole new one, never a part. `errno` is read before Delete, which could
  // change it.
  if (std::rename(tmp.c_str(), dest.c_str()) != 0) {
    *error = "cannot move " + tmp + " into the cache: " + std::strerror(errno);
    core::Files::Delete(tmp);
    return false;
  }
  // The result is ignored because the file is already in place; if a crash loses the new name, the
  // content is simply missing and can be fetched again.
  SyncDir(filesDir);
  return true;
}

}  // namespace assets
