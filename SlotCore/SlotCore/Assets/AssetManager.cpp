// Index: [SECTION] settings, [SECTION] start-up, [SECTION] versions,
// [SECTION] lookup and UI packages, [SECTION] loading.

#include "SlotCore/SlotCore/Assets/AssetManager.h"

#include <exception>
#include <filesystem>
#include <limits>

#include "SlotCore/SDK/OrvelSdk.h"
#include "SlotCore/SlotCore/Assets/AssetDownloader.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "platform/assets/PackageManager.h"
#include "platform/core/Files.h"
#include "platform/core/Lazy.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Prefs.h"
#include "platform/core/TextUtil.h"
#include "platform/fx/Particle.h"
#include "platform/json/Node.h"
#include "platform/ui/PackageRegistry.h"

namespace {

// Roots set at run time through the setters. An empty server root means none is set. Initialize
// reads them when it sets up the package, so they must be set before it runs.
struct ServerRoots {
  std::string cdn;
  std::string testServer;
  std::string cache;
};

ServerRoots& Roots() {
  return core::Lazy<ServerRoots>::Inst();
}

// Drops every trailing slash, so RemoteRoot can add its own: "a/b//" becomes "a/b". A root of
// slashes alone becomes empty and counts as not set.
std::string WithoutTrailingSlash(std::string root) {
  while (!root.empty() && root.back() == '/')
    root.pop_back();
  return root;
}

// A version part as a decimal 32-bit integer; anything else reads 0.
int VersionPart(const std::vector<std::string>& parts, size_t index) {
  // A missing part reads 0, so a short built-in version compares as if filled up with zeros.
  if (index >= parts.size()) return 0;
  std::string text = core::Trim(parts[index]);
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Empty text or a lone sign has no digits.
  if (i == text.size()) return 0;
  int64_t value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return 0;
    value = value * 10 + (text[i] - '0');
    // The bound is one above the 32-bit maximum, so that the digits of -2147483648 get through;
    // without a minus sign the same digits are turned down by the range check below. Stopping here
    // also keeps a long run of digits from overflowing the 64-bit value.
    if (value > static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1) return 0;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int32_t>::max() || value < std::numeric_limits<int32_t>::min()) return 0;
  return static_cast<int>(value);
}

}  // namespace

// [SECTION] settings

void AssetManager::SetCdnRoot(std::string root) {
  Roots().cdn = WithoutTrailingSlash(std::move(root));
}

void AssetManager::SetTestServerRoot(std::string root) {
  Roots().testServer = WithoutTrailingSlash(std::move(root));
}

void AssetManager::SetCacheRoot(std::string root) {
  // Kept exactly as given, trailing slash included, unlike the two server roots.
  Roots().cache = std::move(root);
}

// The path ends in the app id and the asset version, so different asset versions read from
// different remote folders.
std::string AssetManager::RemoteRoot(bool debugBuild) {
  const std::string tail = std::string(kAppPathId) + "/" + std::to_string(AssetVersion);
  if (debugBuild) return Roots().testServer + "/slot_cos/" + tail;
  return Roots().cdn + "/" + tail;
}

bool AssetManager::HasRemoteRoot(bool debugBuild) {
  // Tests the bare root, because RemoteRoot returns a non-empty path even when no root is set.
  return !(debugBuild ? Roots().testServer : Roots().cdn).empty();
}

std::string AssetManager::Location(std::string_view package, std::string_view file) {
  std::string out(kLocationRoot);
  out.append(package).append("/").append(file);
  return out;
}

// Null until Initialize has created the package. A non-null package may still be starting, so code
// that needs its files listed checks initialized() as well.
std::shared_ptr<assets::Package> AssetManager::defaultPackage() {
  return Instance()->DefaultPackage;
}

// [SECTION] start-up

void AssetManager::DeleteOldCacheFolders() {
  // Only the real folders "local" and "remote" directly in the data
  // directory go: a link, or a path that resolves anywhere else (the save
  // root "Db" included), is left alone.
  namespace fs = std::filesystem;
  // Some of the path calls below take no error code and can throw. The failure is logged and the
  // start-up goes on with the old folders in place.
  try {
    const std::string data = core::Paths::DataDir();
    std::error_code ec;
    // The data directory is resolved first, so a link higher up in its path does not make the
    // comparison below fail.
    fs::path realData = data.empty() ? fs::path() : fs::weakly_canonical(fs::absolute(data), ec);
    if (data.empty() || ec) {
      core::Log::Error("assets: no usable data directory; old cache folders kept");
      return;
    }
    for (const char* name : {"local", "remote"}) {
      const fs::path target = fs::path(data) / name;
      // Looks at the entry itself and does not follow it, which is how a link is told from a real
      // folder.
      auto status = fs::symlink_status(target, ec);
      if (ec || !fs::exists(status)) continue;
      const fs::path expected = realData / name;
      fs::path real = fs::weakly_canonical(fs::absolute(target), ec);
      // If "local" were a link to "Db", it would resolve to Db under the data directory, differ
      // from the expected path and be left alone.
      if (fs::is_symlink(status) || ec || real != expected) {
        core::Log::Errorf("assets: not deleting {}: it does not resolve to {}", target.string(),
                          expected.string());
        continue;
      }
      core::Files::DeleteTree(target.string(), expected.string());
    }
  } catch (const std::exception& e) {
    core::Log::Errorf("assets: deleting the old cache folders failed: {}", e.what());
  }
}

// Runs in a fixed order: create the package, initialize it, choose a version, then load that
// version's manifest. A failed initialization or manifest update is logged and ends the task early
// without an error for the awaiting side, so a caller has to look at the package's state
// afterwards.
task::Task<> AssetManager::Initialize() {
  DeleteOldCacheFolders();

  auto self = Instance();
  auto& manager = assets::PackageManager::Get();
  auto pkg = manager.CreatePackage(DefaultPackageName);
  // Published before it is initialized: from here on defaultPackage() is not null although loading
  // may not work yet.
  self->DefaultPackage = pkg;
  manager.SetDefaultPackage(pkg);

  assets::HostParams params;
  params.remote = AssetRemoteService(RemoteRoot(OrvelSdk::Instance().IsDebug()));
  params.cacheRoot = Roots().cache;
  auto init = pkg->InitializeHost(params);
  co_await init->Wait();
  if (!init->ok()) {
    core::Log::Error(init->error());
    co_return;
  }

  auto& prefs = core::Prefs::Inst();
  // Empty on a first start; otherwise the version stored by an earlier start or by
  // AssetDownloader's update.
  std::string localVersion = prefs.GetString(kLocalVersionKey);
  std::string builtIn;
  // Capturing by reference is fine here, since the call is awaited to its end while builtIn is
  // still alive.
  std::function<void(std::string)> onVersion = [&builtIn](std::string v) { builtIn = std::move(v); };
  co_await CheckBuildInVersion(onVersion);
  // Not fatal: the stored version is still tried below.
  if (builtIn.empty()) {
    core::Log::Error("内置包资源错误!");
  } else if (std::string use = GetLocalUseVersion(builtIn, localVersion); use != localVersion) {
    // Reached when nothing was stored or the built-in version is newer, for example after the app
    // itself was updated. When the stored version wins, nothing is written.
    localVersion = use;
    prefs.SetString(kLocalVersionKey, localVersion);
    prefs.Save();
  }

  // The same limit as AssetDownloader::kRequestTimeout. An unsuccessful update leaves the task
  // without the shader step.
  auto update = pkg->UpdateManifest(localVersion, 60);
  co_await update->Wait();
  if (!update->ok()) {
    core::Log::Error(update->error());
    co_return;
  }

  // Nothing is compiled headless: warming up reads the variant list.
  self->_shaderVariants = pkg->LoadSync(Location("shader", "DefaultPackage.shadervariants"));
  if (self->_shaderVariants.valid()) {
    json::Node variants = json::Parse(self->_shaderVariants.Text())["variants"];
    core::Log::Infof("assets: {} shader variants warmed up", variants.size());
  }
}

// The result goes to the callback before the task ends, and nothing in here waits. A missing file
// and an empty one both report an empty string, which Initialize takes as an error.
task::Task<> AssetManager::CheckBuildInVersion(std::function<void(std::string)> OnGetVersion) {
  const std::string path = core::Paths::Streaming(kBuiltinVersionFile);
  // Kept at info level: a path is no error, and strict runs fail on errors.
  core::Log::Info("path:" + path);
  std::optional<std::string> text = core::Files::ReadText(path);
  if (OnGetVersion) OnGetVersion(text ? core::Trim(*text) : std::string());
  co_return;
}

// [SECTION] versions

std::string AssetManager::GetLocalUseVersion(const std::string& buildInVersion,
                                             const std::string& localVersion) {
  // The empty check covers a first start. On equal versions the local one is kept, so Initialize
  // has nothing to store.
  if (localVersion.empty() || CompareVersions(buildInVersion, localVersion) > 0) return buildInVersion;
  return localVersion;
}

// Compares the first four dash-separated parts as numbers, from the left; later parts are ignored.
// "1-2-0-10" is newer than "1-2-0-9", which a plain text comparison would get the wrong way round.
int AssetManager::CompareVersions(const std::string& buildInVersion, const std::string& localVersion) {
  auto builtIn = core::Split(buildInVersion, "-");
  auto local = core::Split(localVersion, "-");
  // A local version with fewer than four parts counts as older than whatever is built in, so a
  // damaged stored value is replaced.
  if (local.size() < 4) return 1;
  for (size_t i = 0; i < 4; ++i) {
    int b = VersionPart(builtIn, i);
    int l = VersionPart(local, i);
    if (b != l) return b > l ? 1 : -1;
  }
  return 0;
}

// [SECTION] lookup and UI packages

bool AssetManager::AssetReady(const std::string& tag, bool failIfPackageNotExist) {
  auto pkg = defaultPackage();
  if (!pkg || !pkg->initialized()) {
    core::Log::Warning("Asset not ready [none asset]:" + tag);
    return false;
  }
  // A tag without files is an error only if the caller asks for that; otherwise the empty list
  // passes the loop below and counts as ready.
  auto infos = pkg->InfosByTag(tag);
  if (infos.empty() && failIfPackageNotExist) {
    core::Log::Warning("Asset not ready [none asset]:" + tag);
    return false;
  }
  for (const auto& info : infos) {
    // One invalid or not yet downloaded file makes the whole tag not ready.
    if (!info.valid || info.needsDownload) return false;
  }
  return true;
}

void AssetManager::AddPackageToUi(const std::string& package) {
  auto self = Instance();
  // Handles from an earlier call for the same package are kept.
  if (!self->_handles.count(package)) self->_handles[package].reserve(10);

  // The UI toolkit asks for "<package>/<name>" + extension.
  auto loader = [package](const std::string& name, const std::string& ext,
                          ui::FileKind) -> std::optional<std::string> {
    if (name.find('!') != std::string::npos) return std::nullopt;
    auto self = Instance();
    if (!self->DefaultPackage) return std::nullopt;
    std::string file = name;
    // Location puts the package in front again, so it is cut off here. For package "pack_a", the
    // name "pack_a/icon" with ".png" becomes "icon.png"; a name without the prefix is used as it
    // is.
    if (core::StartsWith(file, package + "/")) file.erase(0, package.size() + 1);
    assets::AssetHandle handle = self->DefaultPackage->LoadSync(Location(package, file + ext));
    if (!handle.valid()) return std::nullopt;
    // The bytes must be taken before the handle is moved away on the next line.
    std::string bytes = handle.Bytes();
    // Held under the package's name, where RemoveThemeUiPackages finds and releases it.
    self->_handles[package].push_back(std::move(handle));
    return bytes;
  };
  ui::PackageRegistry::Inst().Add(package, loader);

  // This prefix is wider than the "theme_" used for removal: a "theme_logo" package registers its
  // sounds as custom ones too, yet stays when the themes are removed.
  if (core::StartsWith(package, "theme")) {
    SlotAudio::Inst().RegisterCustomSound(package);
  } else {
    SlotAudio::Inst().RegisterBaseSound(package);
  }
}

void AssetManager::RemoveThemeUiPackages() {
  // The sound player is cleared first, while the theme packages are still registered.
  SlotAudio::Inst().RemoveAllSound();
  auto self = Instance();
  for (auto& [name, handles] : self->_handles) {
    // "theme_12" is removed; "theme_logo_12" and packages without the "theme_" prefix stay.
    if (!core::StartsWith(name, "theme_") || core::StartsWith(name, "theme_logo")) continue;
    for (auto& handle : handles)
      handle.Release();
    // Only the list is emptied. The map entry stays, so the loop over the map is not disturbed and
    // a later AddPackageToUi fills the same entry.
    handles.clear();
    ui::PackageRegistry::Inst().Remove(name);
    // Has to follow the releases above, since assets with live handles are still in use.
    if (self->DefaultPackage) self->DefaultPackage->UnloadUnused(10);
  }
}

void AssetManager::RemoveAllUiPackages(const std::vector<std::string>&) {}

size_t AssetManager::HandleCount(const std::string& package) {
  auto self = Instance();
  // Uses find, because the index operator would add an entry for each unknown package asked about.
  auto it = self->_handles.find(package);
  return it == self->_handles.end() ? 0 : it->second.size();
}

// [SECTION] loading

assets::AssetHandle AssetManager::LoadAsset(const std::string& package, const std::string& file) {
  auto pkg = defaultPackage();
  if (!pkg) {
    core::Log::Warningf("assets: {} asked for before start-up", Location(package, file));
    return {};
  }
  return pkg->LoadSync(Location(package, file));
}

assets::AssetHandle AssetManager::LoadAssetAsync(const std::string& package, const std::string& file) {
  auto pkg = defaultPackage();
  if (!pkg) {
    core::Log::Warningf("assets: {} asked for before start-up", Location(package, file));
    return {};
  }
  // The handle may come back before loading has finished; isDone() has to be checked before the
  // content is used.
  return pkg->LoadAsync(Location(package, file));
}

std::optional<std::string> AssetManager::GetFileText(const std::string& package, const std::string& file) {
  assets::AssetHandle handle = LoadAsset(package, file);
  std::optional<std::string> text;
  // Copied into an own string before the handle is released, so the caller's text does not depend
  // on the asset. A missing asset gives no value, which differs from an empty text.
  if (handle.valid()) text = std::string(handle.Text());
  handle.Release();
  return text;
}

std::shared_ptr<fx::ParticleObject> AssetManager::GetInstantiateSceneObject(const std::string& package,
                                                                            const std::string& file,
                                                                            const std::string& extension) {
  assets::AssetHandle handle = LoadAsset(package, file + extension);
  std::shared_ptr<fx::ParticleObject> object;
  if (handle.valid()) {
    // The object gets its own copy of the parsed template, so the handle can be released right
    // after. Null is returned both for a missing asset and for one that does not parse.
    if (auto tmpl = fx::ParticleTemplate::Parse(handle.Text(), handle.location()))
      object = std::make_shared<fx::ParticleObject>(std::make_shared<const fx::ParticleTemplate>(*tmpl));
  }
  handle.Release();
  return object;
}

// The package name serves as the tag that selects the files. Each handle is held twice: in
// _handles, so the assets stay held when the caller drops the handler, and in the handler, to
// follow the progress.
std::shared_ptr<AssetManager::PreloadHandler> AssetManager::AssetPreload(const std::string& package) {
  auto self = Instance();
  std::vector<assets::AssetHandle> started;
  // Before the start-up no load begins and the handler comes back empty, which reads as done with
  // progress 1.
  if (auto pkg = self->DefaultPackage) {
    auto& held = self->_handles[package];
    for (const auto& info : pkg->InfosByTag(package)) {
      assets::AssetHandle handle = pkg->LoadAsync(info.location);
      // Nothing is checked for duplicates: a second preload of the same package adds its handles
      // again.
      held.push_back(handle);
      started.push_back(handle);
    }
  }
  return std::make_shared<PreloadHandler>(std::move(started));
}

std::shared_ptr<assets::Downloader> AssetManager::AssetDownload(const std::string& tag) {
  // Returns null before the package is initialized, so the caller has to check before attaching
  // callbacks.
  return AssetDownloader::AssetDownload(tag);
}

bool AssetManager::PreloadHandler::IsDone() const {
  for (const auto& handle : handles_) {
    // Tells only that loading has ended; valid() is not looked at, so done does not mean that each
    // file loaded.
    if (!handle.isDone()) return false;
  }
  return true;
}

float AssetManager::PreloadHandler::Progress() const {
  // Avoids dividing by zero and agrees with IsDone, which is true for an empty list.
  if (handles_.empty()) return 1.f;
  float sum = 0;
  for (const auto& handle : handles_)
    sum += handle.progress();
  // The plain mean over the files, whatever their size: one finished and one at 0.5 give 0.75.
  return sum / static_cast<float>(handles_.size());
}
