#pragma once
// PackageRegistry: the UI packages in use, loaded through a loader callback,
// and object creation from their items.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/PackageFormat.h"

namespace ui {

enum class FileKind { Package, Sound, Skeleton, Image, MovieClip };

class PackageRegistry {
 public:
  using Bytes = std::string;
  // Asked for "<pkg>/<pkg>" + ".ui.json" first, then for each item's media
  // file as "<pkg>/<stem>" + ".ext". Media files may be missing.
  using FileLoader =
      std::function<std::optional<Bytes>(const std::string& name, const std::string& ext, FileKind)>;

  // The registry of the current World.
  static PackageRegistry& Inst();

  // Loads and registers a package. Names containing "!" answer none; a name
  // already registered is returned as it is, without loading again. With a
  // core::RunCache on the thread, a package file read before (same name, same
  // text) gives the package made then, media and all, shared read-only.
  const Package* Add(const std::string& name, const FileLoader& loader);
  const Package* Find(std::string_view name) const;
  bool Remove(std::string_view name);
  void RemoveAll() { packages_.clear(); }
  int count() const { return static_cast<int>(packages_.size()); }

  // Null, with one logged error, for a missing package or item.
  Ptr<Object> CreateObject(std::string_view pkg, std::string_view item) const;
  Ptr<Object> CreateObjectFromUrl(std::string_view url) const;
  // Creates in the next frame; `done` gets null when the item is missing by then.
  void CreateObjectAsync(std::string pkg, std::string item, std::function<void(Ptr<Object>)> done) const;

  // Silent lookups, for callers that test existence.
  std::shared_ptr<const PackageItem> GetItem(std::string_view pkg, std::string_view item) const;
  std::shared_ptr<const PackageItem> ItemByUrl(std::string_view url) const;

  // A loader reading "<dir>/<name><ext>" from disk.
  static FileLoader DirectoryLoader(std::string dir);

 private:
  std::map<std::string, std::shared_ptr<const Package>, std::less<>> packages_;
};

}  // namespace ui
