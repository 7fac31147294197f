#pragma once
// Content-addressed asset files on disk: the built-in copy and the cache.
//   <root>/<package>_<version>.json or <root>/manifests/...   manifests
//   <root>/files/<sha256>                                   contents

#include <memory>
#include <optional>
#include <string>

#include "platform/assets/Manifest.h"

namespace assets {

// The part both stores share: finding a content file safely.
class FileStore {
 public:
  const std::string& root() const { return root_; }
  bool open() const { return !root_.empty(); }

  // Path of the entry's content when it is present with the listed size and its
  // real path stays inside the store; empty otherwise. A file that escapes the
  // store (symlink) or has the wrong size is logged and ignored; the cache also
  // deletes it, so the next download can take its place.
  std::string FindFile(const ManifestEntry& entry) const;
  bool Has(const ManifestEntry& entry) const { return !FindFile(entry).empty(); }

  // The whole content when FindFile finds it; the real path is checked again
  // right before the file is opened.
  std::optional<std::string> Read(const ManifestEntry& entry) const;

 protected:
  std::string root_;
  bool removeBad_ = false;
};

// The copy that ships with the game: a manifest of every asset, files for the
// built-in tags only.
class BuiltinStore : public FileStore {
 public:
  // `dir` is <builtin root>/<package>; reads "<package>.version" and its manifest.
  bool Open(const std::string& dir, const std::string& package, std::string* error);

  const std::string& version() const { return manifest_->version; }
  const Manifest& manifest() const { return *manifest_; }
  const std::shared_ptr<const Manifest>& sharedManifest() const { return manifest_; }
  // Text of "<package>_<version>.json" when the copy has it.
  std::optional<std::string> ManifestText(const std::string& version) const;

 private:
  std::string package_;
  std::shared_ptr<const Manifest> manifest_ = std::make_shared<const Manifest>();
};

// The download cache under the data directory; survives reinstalls. Holds only
// verified manifests and files: downloads are written under tmp/ and renamed
// into files/ after their size and SHA-256 match.
class CacheStore : public FileStore {
 public:
  // Creates <root>/{manifests,files,tmp} and clears what an interrupted run left in tmp/.
  bool Open(const std::string& root, const std::string& package, std::string* error);

  std::optional<std::string> ManifestText(const std::string& version) const;
  bool WriteManifest(const std::string& version, const std::string& text);

  // Checks `bytes` against the entry, then stores them whole; false with the
  // reason in `error` when they do not match or cannot be written.
  bool Commit(const ManifestEntry& entry, const std::string& bytes, std::string* error);

 private:
  std::string package_;
};

}  // namespace assets
