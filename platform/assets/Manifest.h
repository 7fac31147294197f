#pragma once
// The package manifest: every asset of one package version with its tag,
// content hash and size. Files are stored by hash, so a location is only a name.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace assets {

struct ManifestEntry {
  std::string location;  // "Assets/RawResources/<tag>/<file>"
  std::string tag;
  std::string file;  // SHA-256 of the content, 64 lowercase hex digits
  int64_t size = 0;
  std::string kind;  // "ui", "data", "sound", ...
  // False when the entry failed validation; such an asset never reads as ready.
  bool valid = true;
};

// One version of a package's asset list.
class Manifest {
 public:
  std::string package;
  std::string version;

  // Structural faults (bad JSON, no asset list, wrong package or version) reject
  // the whole text; a bad entry is kept as invalid and logged, so its tag reads
  // as not ready. `expectPackage`/`expectVersion` are checked when not empty.
  static std::optional<Manifest> Parse(std::string_view text, std::string_view expectPackage,
                                       std::string_view expectVersion, std::string* error);

  // The same, parsed once a run when the thread has a core::RunCache (null on a fault).
  static std::shared_ptr<const Manifest> ParseShared(std::string_view text, std::string_view expectPackage,
                                                     std::string_view expectVersion, std::string* error);

  std::string ToJson() const;

  // Appends an entry; returns false (and keeps the first) for a duplicate location.
  bool Add(ManifestEntry entry);

  const std::vector<ManifestEntry>& entries() const { return entries_; }
  const ManifestEntry* Find(std::string_view location) const;
  std::vector<const ManifestEntry*> ByTag(std::string_view tag) const;

  // "DefaultPackage_<version>.json"
  static std::string FileName(std::string_view package, std::string_view version);

 private:
  std::vector<ManifestEntry> entries_;
  std::map<std::string, size_t, std::less<>> byLocation_;
};

// Kind of an asset from its file name, as the packer records it.
std::string KindOfFile(std::string_view fileName);

}  // namespace assets
