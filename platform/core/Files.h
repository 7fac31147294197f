#pragma once
// File-system helpers for the data directory: never throw, log what fails.

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Bytes.h"

namespace core {

// Writes go through AtomicWrite (AtomicFile.h); these helpers cover the rest.
class Files {
 public:
  // mkdir -p; true when the directory exists afterwards.
  static bool MakeDirs(const std::string& path);
  static bool Exists(const std::string& path);
  static bool IsDirectory(const std::string& path);
  static bool IsFile(const std::string& path);

  // The whole file. A missing file gives nullopt quietly; other failures are logged.
  static std::optional<Bytes> ReadAll(const std::string& path);
  static std::optional<std::string> ReadText(const std::string& path);

  // Deletes one file (not a directory); true when it is gone afterwards.
  static bool Delete(const std::string& path);

  // Deletes `path` and everything below it, only when its resolved location
  // (symlinks and ".." followed) is `root` or inside it; anything else is
  // refused with a logged error. A missing path counts as deleted.
  static bool DeleteTree(const std::string& path, const std::string& root);

  // True when the resolved `path` is `root` or lies below it.
  static bool IsInside(const std::string& path, const std::string& root);

  // Entry names of a directory (files and folders), sorted. A missing directory
  // gives an empty list quietly.
  static std::vector<std::string> List(const std::string& dir);
};

}  // namespace core
