/*
 * Runs one asset package: it chooses the active manifest, works out which contents are missing and
 * loads bytes into shared, reference-counted assets. InitializeHost opens both stores and
 * activates the built-in manifest; FetchManifest can then replace it, trying the cache, the
 * built-in copy and the network in that order, with Accept as the common gate. Load reads the
 * cache before the built-in copy and keeps the result in `loaded_` until UnloadBatch drops it.
 * HTTP replies hold only weak pointers, so they may arrive after the operation or the package has
 * gone.
 */
#include "platform/assets/Package.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/PackageManager.h"
#include "platform/assets/PathGuard.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/RunCache.h"
#include "platform/core/TextUtil.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Url.h"

// Index: [SECTION] operations, [SECTION] versions and manifests,
// [SECTION] downloads, [SECTION] lookup and loading.

namespace assets {
namespace {

std::string ResponseError(const std::string& url, const net::HttpResponse& r) {
  // The result's name stands in when the client gave no error text, so the message does not end in
  // a bare URL.
  std::string why = r.error.empty() ? net::HttpResultName(r.result) : r.error;
  return url + ": " + why;
}

}  // namespace

// [SECTION] operations

class UnloadOperation : public Operation {
 public:
  UnloadOperation(std::weak_ptr<Package> package, int batch) : package_(std::move(package)), batch_(batch) {}

 private:
  void Update() override {
    auto pkg = package_.lock();
    // One batch goes per poll, which spreads the work over frames. With 250 unused assets and a
    // batch of 100, the calls leave 150, 50 and 0, and the third ends the operation. A package
    // that is gone has nothing left to unload, which counts as success.
    if (!pkg || pkg->UnloadBatch(batch_) == 0) Succeed();
  }
  std::weak_ptr<Package> package_;
  int batch_;
};

std::shared_ptr<Downloader> ManifestOperation::CreateDownloader(int parallel, int retries, double timeout) {
  auto pkg = package_.lock();
  // Null until the operation has succeeded. The list comes from this operation's own manifest, not
  // the package's active one, so a version that is not active yet can be downloaded ahead of time.
  if (!pkg || !ok() || !manifest_) return nullptr;
  std::vector<const ManifestEntry*> all;
  for (const auto& e : manifest_->entries())
    all.push_back(&e);
  return pkg->MakeDownloader(all, parallel, retries, timeout);
}

Package::Package(PackageManager& manager, std::string name) : manager_(&manager), name_(std::move(name)) {}

Package::~Package() = default;

const std::string& Package::manifestVersion() const {
  // Static because the function returns a reference, which has to outlive the call.
  static const std::string kNone;
  return active_ ? active_->version : kNone;
}

// On false the operation has already failed and its callbacks have run, so callers just return it.
// After true, `manager_` is not null and may be used.
bool Package::Track(const OperationPtr& op) {
  if (manager_) {
    manager_->Track(op);
    return true;
  }
  op->FailUntracked("the asset package manager is gone");
  return false;
}

bool Package::Send(std::string url, double timeout, std::function<void(net::HttpResponse)> done) {
  // On false `done` will never be called. The callers here can ignore the result because Track has
  // just succeeded for them.
  if (!manager_) return false;
  net::HttpRequest req;
  req.method = net::HttpMethod::Get;
  req.url = std::move(url);
  req.timeoutSeconds = timeout;
  net::HttpClient::Of(manager_->world()).Send(std::move(req), std::move(done));
  return true;
}

// [SECTION] versions and manifests

OperationPtr Package::InitializeHost(HostParams params) {
  auto op = std::make_shared<Operation>();
  if (!Track(op)) return op;
  remote_ = std::move(params.remote);
  std::string builtinRoot = params.builtinRoot.empty() ? manager_->builtinRoot() : params.builtinRoot;
  std::string cacheRoot = params.cacheRoot.empty() ? core::Paths::Data("AssetCache") : params.cacheRoot;
  std::string error;
  // The name becomes a single folder under both roots, so a name like "a/b" is refused although it
  // may be a valid relative path.
  if (!IsSafeRelativePath(name_) || name_.find('/') != std::string::npos) {
    op->Fail("bad package name \"" + name_ + "\"");
    return op;
  }
  if (!builtin_.Open(builtinRoot + "/" + name_, name_, &error) ||
      !cache_.Open(cacheRoot + "/" + name_, name_, &error)) {
    core::Log::Errorf("assets: {}", error);
    op->Fail(error);
    return op;
  }
  // Keeps this version available from the cache once the built-in copy has moved on to another. A
  // failed write does not stop the initialisation.
  if (auto text = builtin_.ManifestText(builtin_.version())) cache_.WriteManifest(builtin_.version(), *text);
  active_ = builtin_.sharedManifest();
  op->Succeed();
  return op;
}

std::shared_ptr<VersionOperation> Package::RequestRemoteVersion(bool appendTicks, double timeout) {
  auto op = std::make_shared<VersionOperation>();
  if (!Track(op)) return op;
  if (!initialized()) {
    op->Fail("package " + name_ + " is not initialised");
    return op;
  }
  std::string url = remote_.MainUrl(name_ + ".version");
  if (appendTicks) {
    // Makes the URL differ from one millisecond to the next, so that an HTTP cache on the way does
    // not answer with an old version. A clock reading of 12.3456 becomes 12345.
    auto ticks = static_cast<int64_t>(std::floor(core::Clock::Get().NowExact() * 1000));
    url = net::AppendQuery(url, std::to_string(ticks));
  }
  // A weak pointer, so the pending request does not keep the operation alive; if nobody holds it
  // any more, the reply is dropped.
  std::weak_ptr<VersionOperation> weak = op;
  Send(url, timeout, [weak, url](net::HttpResponse r) {
    auto op = weak.lock();
    if (!op) return;
    if (!r.ok()) {
      op->Fail("remote version request failed: " + ResponseError(url, r));
      core::Log::Warningf("assets: {}", op->error());
      return;
    }
    std::string v = core::Trim(r.body);
    // This text comes from the network and later goes into file names and URLs, so it has to pass
    // the check before it is stored.
    if (!IsValidVersionText(v)) {
      core::Log::Errorf("assets: bad remote version text from {}", url);
      op->Fail("bad remote version text from " + url);
      return;
    }
    op->version_ = v;
    op->Succeed();
  });
  return op;
}

std::shared_ptr<ManifestOperation> Package::UpdateManifest(std::string version, double timeout) {
  return FetchManifest(std::move(version), timeout, /*activate=*/true);
}

// The manifest is checked and cached, but `active_` stays as it is: loading goes on with the
// current version while the returned operation can make a downloader for the other one.
std::shared_ptr<ManifestOperation> Package::PreDownloadContent(std::string version, double timeout) {
  return FetchManifest(std::move(version), timeout, /*activate=*/false);
}

std::shared_ptr<ManifestOperation> Package::FetchManifest(std::string version, double timeout,
                                                          bool activate) {
  auto op = std::make_shared<ManifestOperation>();
  if (!Track(op)) return op;
  // These are set before any source is tried because Accept and CreateDownloader read them from
  // the operation.
  op->package_ = weak_from_this();
  op->version_ = version;
  op->activate_ = activate;
  if (!initialized()) {
    op->Fail("package " + name_ + " is not initialised");
    return op;
  }
  if (!IsValidVersionText(version)) {
    core::Log::Errorf("assets: bad package version text \"{}\"", version);
    op->Fail("bad package version text \"" + version + "\"");
    return op;
  }
  // A bad local copy is logged and passed over for the next source.
  std::string why;
  // A good local copy ends the operation here, without a network request.
  if (auto text = cache_.ManifestText(version); text && Accept(*op, *text, /*fromCache=*/true, &why))
    return op;
  // Passed as not from the cache, so Accept also writes the built-in text there.
  if (auto text = builtin_.ManifestText(version); text && Accept(*op, *text, /*fromCache=*/false, &why))
    return op;

  std::string url = remote_.MainUrl(Manifest::FileName(name_, version));
  std::weak_ptr<ManifestOperation> weak = op;
  std::weak_ptr<Package> self = weak_from_this();
  Send(url, timeout, [weak, self, url](net::HttpResponse r) {
    auto op = weak.lock();
    auto pkg = self.lock();
    if (!op) return;
    if (!pkg) {
      // The operation still has to end when the package was destroyed during the request;
      // otherwise whoever waits on it would wait forever.
      op->Fail("the package is gone");
    } else if (!r.ok()) {
      op->Fail("manifest request failed: " + ResponseError(url, r));
      core::Log::Warningf("assets: {}", op->error());
    } else if (std::string why; !pkg->Accept(*op, r.body, /*fromCache=*/false, &why)) {
      op->Fail("bad manifest from " + url + ": " + why);
    }
  });
  return op;
}

bool Package::Accept(ManifestOperation& op, const std::string& text, bool fromCache, std::string* why) {
  // Parsing against the requested version catches a source that answers with the manifest of
  // another one.
  auto m = Manifest::ParseShared(text, name_, op.version_, why);
  if (!m) {
    core::Log::Errorf("assets: manifest {} rejected: {}", Manifest::FileName(name_, op.version_), *why);
    return false;
  }
  // A failed write is only logged, because the parsed manifest can still be used for this run.
  if (!fromCache && !cache_.WriteManifest(op.version_, text)) {
    core::Log::Errorf("assets: cannot keep manifest {} in the cache", Manifest::FileName(name_, op.version_));
  }
  op.manifest_ = std::move(m);
  // Only the pointer is swapped. Assets already in `loaded_` stay, and their handles keep the old
  // content.
  if (op.activate_) active_ = op.manifest_;
  op.Succeed();
  return true;
}

// [SECTION] downloads

std::vector<ManifestEntry> Package::Missing(const std::vector<const ManifestEntry*>& entries,
                                            std::vector<std::string>* rejected) const {
  std::vector<ManifestEntry> out;
  for (const ManifestEntry* e : entries) {
    // An invalid entry has no checked hash and size to download against, so only its location is
    // reported. `rejected` must not be null.
    if (!e->valid) {
      rejected->push_back(e->location);
    } else if (!Present(*e)) {
      // Copied by value, so a downloader does not depend on a manifest that an update may replace
      // while it runs.
      out.push_back(*e);
    }
  }
  return out;
}

std::shared_ptr<Downloader> Package::MakeDownloader(const std::vector<const ManifestEntry*>& entries,
                                                    int parallel, int retries, double timeout) {
  std::vector<std::string> rejected;
  auto missing = Missing(entries, &rejected);
  // Two entries may share one content file; it is fetched once.
  std::vector<ManifestEntry> unique;
  // Compares the content hash alone: two locations with the same hash give one download, listed
  // under the location that came first.
  for (auto& e : missing) {
    bool seen =
        std::any_of(unique.begin(), unique.end(), [&](const ManifestEntry& u) { return u.file == e.file; });
    if (!seen) unique.push_back(std::move(e));
  }
  return std::shared_ptr<Downloader>(
      new Downloader(weak_from_this(), std::move(unique), std::move(rejected), parallel, retries, timeout));
}

std::shared_ptr<Downloader> Package::CreateDownloader(int parallel, int retries, double timeout) {
  std::vector<const ManifestEntry*> all;
  // With no active manifest the list stays empty, and the caller gets a downloader with nothing to
  // fetch instead of null.
  if (active_) {
    for (const auto& e : active_->entries())
      all.push_back(&e);
  }
  return MakeDownloader(all, parallel, retries, timeout);
}

std::shared_ptr<Downloader> Package::CreateTagDownloader(const std::vector<std::string>& tags, int parallel,
                                                         int retries, double timeout) {
  std::vector<const ManifestEntry*> chosen;
  if (active_) {
    for (const auto& tag : tags) {
      // A tag named twice selects its entries twice; MakeDownloader drops the repeats among the
      // missing ones.
      auto byTag = active_->ByTag(tag);
      chosen.insert(chosen.end(), byTag.begin(), byTag.end());
    }
  }
  return MakeDownloader(chosen, parallel, retries, timeout);
}

// [SECTION] lookup and loading

std::vector<AssetInfo> Package::InfosByTag(std::string_view tag) const {
  std::vector<AssetInfo> out;
  if (!active_) return out;
  for (const ManifestEntry* e : active_->ByTag(tag)) {
    AssetInfo info;
    info.location = e->location;
    info.tag = e->tag;
    info.file = e->file;
    info.kind = e->kind;
    info.size = e->size;
    info.valid = e->valid;
    // False for an invalid entry too, so it has to be read together with `valid`; NeedsDownload
    // answers true for that same entry.
    info.needsDownload = e->valid && !Present(*e);
    out.push_back(std::move(info));
  }
  return out;
}

bool Package::NeedsDownload(const AssetInfo& info) const {
  if (!active_) return true;
  // Looks the location up in the current manifest and ignores the hash in `info`, so an AssetInfo
  // taken before an update is judged by the new version.
  const ManifestEntry* e = active_->Find(info.location);
  return !e || !e->valid || !Present(*e);
}

std::shared_ptr<detail::LoadedAsset> Package::Load(std::string_view location) {
  std::string why;
  if (!IsValidLocation(location, &why)) {
    core::Log::Errorf("assets: bad asset location \"{}\": {}", location, why);
    return nullptr;
  }
  const ManifestEntry* e = active_ ? active_->Find(location) : nullptr;
  if (!e) {
    core::Log::Warningf("assets: no asset at {}", location);
    return nullptr;
  }
  if (!e->valid) {
    core::Log::Warningf("assets: asset {} has a rejected manifest entry", location);
    return nullptr;
  }
  // The hash is part of the key, so when an update changes a location's content from hash A to
  // hash B, the lookup misses and the new bytes are read, while handles to A keep theirs.
  LoadKey key{e->location, e->file};
  if (auto it = loaded_.find(key); it != loaded_.end()) return it->second;
  auto bytes = cache_.Read(*e);
  if (!bytes) {
    if (core::RunCache* run = core::CurrentRunCache()) {
      // The built-in copy is the same for every game of a run: read once.
      auto shared = run->Get<std::string>(
          builtin_.root() + "\n" + e->file, [&]() -> std::shared_ptr<const std::string> {
            auto read = builtin_.Read(*e);
            return read ? std::make_shared<const std::string>(std::move(*read)) : nullptr;
          });
      // Copied, not moved: `bytes` is moved into the asset below, and the shared string must stay
      // whole for other readers.
      if (shared) bytes = *shared;
    } else {
      bytes = builtin_.Read(*e);
    }
  }
  // Tests for a missing value, not for empty text, so an asset of zero bytes still loads.
  if (!bytes) {
    core::Log::Warningf("assets: asset {} is not on the device", location);
    return nullptr;
  }
  auto asset = std::make_shared<detail::LoadedAsset>();
  asset->location = e->location;
  asset->kind = e->kind;
  asset->bytes = std::move(*bytes);
  // Load does not count a reference; LoadSync and PollLoads add one for the handle they fill.
  loaded_.emplace(key, asset);
  return asset;
}

AssetHandle Package::LoadSync(std::string_view location) {
  auto state = std::make_shared<detail::HandleState>();
  state->location = std::string(location);
  // Set whether or not the load works, so a finished state without an asset means failure.
  state->done = true;
  if (auto asset = Load(location)) {
    asset->refs++;
    state->asset = std::move(asset);
  }
  return AssetHandle(state);
}

AssetHandle Package::LoadAsync(std::string_view location) {
  auto state = std::make_shared<detail::HandleState>();
  state->location = std::string(location);
  // Nothing is checked or read yet, even when the asset is already in `loaded_`; a bad location
  // shows up only in PollLoads.
  pendingLoads_.push_back(state);
  return AssetHandle(state);
}

void Package::PollLoads() {
  // Moved, not copied, because the use_count test below relies on `pending` holding the only share
  // of a dropped request. A copy would raise that count to 2, and abandoned requests would still
  // be loaded.
  auto pending = std::move(pendingLoads_);
  pendingLoads_.clear();
  for (auto& state : pending) {
    // Released, or every handle dropped, before it loaded.
    if (state->released || state.use_count() == 1) continue;
    state->done = true;
    if (auto asset = Load(state->location)) {
      asset->refs++;
      state->asset = std::move(asset);
    }
  }
}

OperationPtr Package::UnloadUnused(int batch) {
  // A batch of 0 or less would remove nothing per poll, and the operation would never end while
  // unused assets remain, so it is raised to 1.
  auto op = std::make_shared<UnloadOperation>(weak_from_this(), std::max(1, batch));
  Track(op);
  return op;
}

size_t Package::UnloadBatch(int batch) {
  int removed = 0;
  // The limit counts removals, not visits, so assets in use do not eat into the batch. erase
  // returns the next iterator, which is why the loop header does not advance.
  for (auto it = loaded_.begin(); it != loaded_.end() && removed < batch;) {
    if (it->second->refs <= 0) {
      it = loaded_.erase(it);
      removed++;
    } else {
      ++it;
    }
  }
  // Counts what is still unused over the whole map, beyond where the loop stopped; 0 tells
  // UnloadOperation that it is done.
  return static_cast<size_t>(
      std::count_if(loaded_.begin(), loaded_.end(), [](const auto& kv) { return kv.second->refs <= 0; }));
}

}  // namespace assets
