#pragma once
// One asset package: a built-in copy, a cache under the data directory and a
// remote root, with the active manifest deciding what each location holds.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/assets/AssetHandle.h"
#include "platform/assets/Downloader.h"
#include "platform/assets/FileStore.h"
#include "platform/assets/Manifest.h"
#include "platform/assets/Operation.h"
#include "platform/assets/RemoteService.h"

namespace assets {

class PackageManager;

// Host mode: built-in copy plus cache plus remote.
struct HostParams {
  RemoteService remote;
  std::string builtinRoot;  // folder holding <package>/; empty: PackageManager::builtinRoot()
  std::string cacheRoot;    // folder holding <package>/; empty: <data>/AssetCache
};

// What the active manifest says about one asset, and whether it is on the device.
struct AssetInfo {
  std::string location;
  std::string tag;
  std::string file;
  std::string kind;
  int64_t size = 0;
  bool valid = false;          // the manifest entry passed validation
  bool needsDownload = false;  // neither the cache nor the built-in copy holds it
};

// A manifest fetched for a version (UpdateManifest, PreDownloadContent).
class ManifestOperation : public Operation {
 public:
  const std::string& version() const { return version_; }
  // Every file of the fetched manifest that is not yet on the device; null
  // before the operation has succeeded.
  std::shared_ptr<Downloader> CreateDownloader(int parallel, int retries, double timeout = 60);

 private:
  friend class Package;
  std::weak_ptr<Package> package_;
  std::string version_;
  bool activate_ = false;
  std::shared_ptr<const Manifest> manifest_;
};

class Package : public std::enable_shared_from_this<Package> {
 public:
  Package(PackageManager& manager, std::string name);
  ~Package();
  Package(const Package&) = delete;
  Package& operator=(const Package&) = delete;

  const std::string& name() const { return name_; }
  bool initialized() const { return cache_.open() && builtin_.open(); }
  const RemoteService& remote() const { return remote_; }
  // Version of the built-in copy and of the active manifest ("" before InitializeHost).
  const std::string& builtinVersion() const { return builtin_.version(); }
  const std::string& manifestVersion() const;

  // [Versions]
  // Opens the built-in copy and the cache, copies the built-in manifest into
  // the cache and makes it the active manifest.
  OperationPtr InitializeHost(HostParams params);
  // GET <remote>/<package>.version, with "?<ticks>" when asked (ticks: ms of the clock).
  std::shared_ptr<VersionOperation> RequestRemoteVersion(bool appendTicks, double timeout = 60);
  // Makes the manifest of `version` active: from the cache, else the built-in
  // copy, else the remote (then kept in the cache).
  std::shared_ptr<ManifestOperation> UpdateManifest(std::string version, double timeout = 60);

  // [Downloads]
  // Fetches the manifest of `version` without activating it; its
  // CreateDownloader then fetches that version's missing files.
  std::shared_ptr<ManifestOperation> PreDownloadContent(std::string version, double timeout = 60);
  // Every missing file of the active manifest.
  std::shared_ptr<Downloader> CreateDownloader(int parallel, int retries, double timeout = 60);
  // The missing files of the tags in the active manifest.
  std::shared_ptr<Downloader> CreateTagDownloader(const std::vector<std::string>& tags, int parallel,
                                                  int retries, double timeout = 60);

  // [Lookup and loading]
  std::vector<AssetInfo> InfosByTag(std::string_view tag) const;
  bool NeedsDownload(const AssetInfo& info) const;
  // Loads "Assets/RawResources/<pkg>/<file>"; the handle is invalid (with a
  // logged warning) when the location is unknown, unsafe or not on the device.
  AssetHandle LoadSync(std::string_view location);
  // The same, read at the next DeliverAssets poll.
  AssetHandle LoadAsync(std::string_view location);
  // Unloads assets no handle references, `batch` per frame, until none is left.
  OperationPtr UnloadUnused(int batch);
  int loadedCount() const { return static_cast<int>(loaded_.size()); }

 private:
  friend class Downloader;
  friend class ManifestOperation;
  friend class PackageManager;
  friend class UnloadOperation;

  using LoadKey = std::pair<std::string, std::string>;  // location, content hash

  std::vector<ManifestEntry> Missing(const std::vector<const ManifestEntry*>& entries,
                                     std::vector<std::string>* rejected) const;
  bool Present(const ManifestEntry& entry) const { return cache_.Has(entry) || builtin_.Has(entry); }
  std::shared_ptr<Downloader> MakeDownloader(const std::vector<const ManifestEntry*>& entries, int parallel,
                                             int retries, double timeout);
  std::shared_ptr<ManifestOperation> FetchManifest(std::string version, double timeout, bool activate);
  // Parses, caches and (when asked) activates a manifest text, ending `op` well;
  // false with the reason on a bad text.
  bool Accept(ManifestOperation& op, const std::string& text, bool fromCache, std::string* why);
  // Resolves a location to its loaded asset, reading it when needed; null when it cannot.
  std::shared_ptr<detail::LoadedAsset> Load(std::string_view location);
  void PollLoads();
  // Unloads up to `batch` unreferenced assets; returns how many are left.
  size_t UnloadBatch(int batch);
  // A plain GET through the World's HTTP client; false when the manager is gone.
  bool Send(std::string url, double timeout, std::function<void(net::HttpResponse)> done);
  // Hands the operation to the manager's poll; fails it when the manager is gone.
  bool Track(const OperationPtr& op);

  PackageManager* manager_;  // null once the manager is gone
  std::string name_;
  RemoteService remote_;
  BuiltinStore builtin_;
  CacheStore cache_;
  std::shared_ptr<const Manifest> active_;
  std::map<LoadKey, std::shared_ptr<detail::LoadedAsset>> loaded_;
  std::vector<std::shared_ptr<detail::HandleState>> pendingLoads_;
};

}  // namespace assets
