/*
 * Builds the file trees the asset tests run on from a plain list of assets. MakeManifest turns the
 * list into a manifest, and the two writers put it beside a version file and contents named by
 * their SHA-256, so the listed hashes and sizes match the bytes. The built-in copy keeps contents
 * in a files folder, while the CDN tree puts them next to the manifest.
 */
#pragma once
// Temporary folders and files for the asset tests.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/assets/Manifest.h"
#include "platform/assets/Sha256.h"
#include "platform/testing/TempDir.h"

namespace assets_test {

using TempDir = testkit::TempDir;

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A missing file reads as an empty string, so use Exists to tell it from an empty one.
inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

inline bool Exists(const std::string& path) {
  std::error_code ec;
  // symlink_status does not follow links, so a dangling link counts as existing.
  return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

// Number of entries in a folder (0 when it is missing).
inline int CountFiles(const std::string& dir) {
  // With an error code, a missing folder ends the loop instead of throwing.
  std::error_code ec;
  int n = 0;
  for (auto it = std::filesystem::directory_iterator(dir, ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
    n++;
  return n;
}

struct TestAsset {
  std::string location;
  std::string tag;
  std::string bytes;
};

inline assets::Manifest MakeManifest(const std::string& version, const std::vector<TestAsset>& list) {
  assets::Manifest m;
  m.package = "DefaultPackage";
  m.version = version;
  for (const auto& a : list) {
    m.Add({a.location, a.tag, assets::Sha256Hex(a.bytes), static_cast<int64_t>(a.bytes.size()),
           assets::KindOfFile(a.location)});
  }
  return m;
}

// A built-in copy in <dir>/DefaultPackage with files for `tags` only.
inline void WriteBuiltinCopy(const std::string& dir, const std::string& version,
                             const std::vector<TestAsset>& list, const std::set<std::string>& tags) {
  std::string pkg = dir + "/DefaultPackage";
  WriteFile(pkg + "/DefaultPackage.version", version);
  WriteFile(pkg + "/DefaultPackage_" + version + ".json", MakeManifest(version, list).ToJson());
  std::filesystem::create_directories(pkg + "/files");
  for (const auto& a : list) {
    // The manifest above names the whole list; leaving out a file here is what makes its asset
    // need a download.
    if (tags.count(a.tag)) WriteFile(pkg + "/files/" + assets::Sha256Hex(a.bytes), a.bytes);
  }
}

// One version of a CDN folder (<root>/20291/49 style): version file, manifest, contents.
inline void WriteCdnVersion(const std::string& dir, const std::string& version,
                            const std::vector<TestAsset>& list) {
  // Writing a second version into the same folder replaces this file, while the older manifest
  // stays and equal contents share one file.
  WriteFile(dir + "/DefaultPackage.version", version);
  WriteFile(dir + "/DefaultPackage_" + version + ".json", MakeManifest(version, list).ToJson());
  for (const auto& a : list)
    WriteFile(dir + "/" + assets::Sha256Hex(a.bytes), a.bytes);
}

}  // namespace assets_test
