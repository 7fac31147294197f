#include "platform/ui/PackageRegistry.h"

#include <fstream>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/core/RunCache.h"
#include "platform/ui/Root.h"
#include "platform/ui/Stage.h"

namespace ui {

PackageRegistry& PackageRegistry::Inst() {
  return Stage::Get().packages();
}

namespace {

// Kinds without a case of their own, Component included, are asked for as Image.
FileKind MediaKind(ItemKind k) {
  switch (k) {
    case ItemKind::Sound:
      return FileKind::Sound;
    case ItemKind::Skeleton:
      return FileKind::Skeleton;
    case ItemKind::MovieClip:
      return FileKind::MovieClip;
    default:
      return FileKind::Image;
  }
}

}  // namespace

// The pointer returned is not owning: the map holds the package. A failed load registers nothing,
// so a later Add of the same name asks the loader again.
const Package* PackageRegistry::Add(const std::string& name, const FileLoader& loader) {
  if (name.empty() || name.find('!') != std::string::npos) return nullptr;
  if (auto it = packages_.find(name); it != packages_.end()) return it->second.get();
  const std::string base = name + "/" + name;
  const std::string path = base + ".ui.json";
  std::optional<Bytes> text;
  if (loader) {
    // A loader that throws leaves `text` empty and ends in the same null result as a missing file,
    // with the reason logged first.
    try {
      text = loader(base, ".ui.json", FileKind::Package);
    } catch (const std::exception& e) {
      core::Log::Errorf("ui: {}: the loader failed: {}", path, e.what());
    }
  }
  if (!text) {
    core::Log::Errorf("ui: {}: package file not found", path);
    return nullptr;
  }
  auto make = [&]() -> std::shared_ptr<const Package> {
    auto pkg = PackageFormat::Parse(*text, name, path);
    // Objects are laid out in design units; a package made for another design
    // size would be placed and scaled wrongly, so say so once.
    if (pkg->design.x != Root::kDesignWidth || pkg->design.y != Root::kDesignHeight)
      core::Log::Warningf("ui: {}: made for a {}x{} design; the UI is laid out at {}x{}", path, pkg->design.x,
                          pkg->design.y, Root::kDesignWidth, Root::kDesignHeight);
    for (auto& [itemName, item] : pkg->items) {
      if (item->file.empty() || !loader) continue;
      std::string stem = item->file, ext;
      // Splits at the last dot: "coin.big.png" becomes "coin.big" and ".png". A name whose only
      // dot comes first, such as ".png", stays whole with an empty extension.
      if (size_t dot = stem.rfind('.'); dot != std::string::npos && dot > 0) {
        ext = stem.substr(dot);
        stem.resize(dot);
      }
      try {
        // A missing media file leaves `bytes` without a value and is not logged; the package is
        // still registered.
        item->bytes = loader(name + "/" + stem, ext, MediaKind(item->kind));
      } catch (const std::exception& e) {
        core::Log::Errorf("ui: {}: the loader failed on {}: {}", path, item->file, e.what());
      }
    }
    // Must follow the loop above, so that each item's bytes are settled before its runtime assets
    // are made.
    detail::FinishItems(*pkg);
    return pkg;
  };
  core::RunCache* cache = core::CurrentRunCache();
  // The whole text is part of the key, so an edited package file under the same name is made anew.
  std::shared_ptr<const Package> pkg = cache ? cache->Get<Package>(name + "\n" + *text, make) : make();
  // Taken before the move below, which leaves `pkg` empty.
  const Package* out = pkg.get();
  packages_.emplace(name, std::move(pkg));
  return out;
}

const Package* PackageRegistry::Find(std::string_view name) const {
  auto it = packages_.find(name);
  return it == packages_.end() ? nullptr : it->second.get();
}

bool PackageRegistry::Remove(std::string_view name) {
  auto it = packages_.find(name);
  if (it == packages_.end()) return false;
  packages_.erase(it);
  return true;
}

std::shared_ptr<const PackageItem> PackageRegistry::GetItem(std::string_view pkg,
                                                            std::string_view item) const {
  const Package* p = Find(pkg);
  return p ? p->Item(item) : nullptr;
}

std::shared_ptr<const PackageItem> PackageRegistry::ItemByUrl(std::string_view url) const {
  std::string_view pkg, item;
  if (!PackageFormat::SplitUrl(url, pkg, item)) return nullptr;
  return GetItem(pkg, item);
}

Ptr<Object> PackageRegistry::CreateObject(std::string_view pkg, std::string_view item) const {
  const Package* p = Find(pkg);
  if (!p) {
    core::Log::Errorf("ui: CreateObject: package \"{}\" is not registered", pkg);
    return nullptr;
  }
  auto it = p->Item(item);
  if (!it) {
    core::Log::Errorf("ui: CreateObject: {} has no item \"{}\"", p->path, item);
    return nullptr;
  }
  return PackageFormat::Build(it, *this);
}

Ptr<Object> PackageRegistry::CreateObjectFromUrl(std::string_view url) const {
  std::string_view pkg, item;
  if (!PackageFormat::SplitUrl(url, pkg, item)) {
    core::Log::Errorf("ui: \"{}\" is not a ui://pkg/item URL", url);
    return nullptr;
  }
  return CreateObject(pkg, item);
}

void PackageRegistry::CreateObjectAsync(std::string pkg, std::string item,
                                        std::function<void(Ptr<Object>)> done) const {
  // The names are owned copies, looked up only when this runs. Without a current Stage it runs at
  // once, so `done` is called before CreateObjectAsync returns.
  auto run = [this, pkg = std::move(pkg), item = std::move(item), done = std::move(done)] {
    auto obj = CreateObject(pkg, item);
    if (done) done(std::move(obj));
  };
  if (Stage* s = Stage::Current())
    s->Post(std::move(run));
  else
    run();
}

PackageRegistry::FileLoader PackageRegistry::DirectoryLoader(std::string dir) {
  // The kind is ignored. With dir "assets", "main/main" and ".ui.json" open
  // "assets/main/main.ui.json". An empty file gives an empty string, not nullopt.
  return [dir = std::move(dir)](const std::string& name, const std::string& ext,
                                FileKind) -> std::optional<Bytes> {
    std::ifstream in(dir + "/" + name + ext, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  };
}

}  // namespace ui
