#pragma once
// AssetManager: the game's vocabulary over the asset package "DefaultPackage":
// start-up and version choice, readiness of a tag, UI package registration
// from the package's files, data files by package and name, and scene copies.
//
// Every asset lives at "Assets/RawResources/" + package + "/" + file. Each UI
// package's assets carry the package name as their tag, so a package and a
// tag name the same thing here.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/AssetHandle.h"
#include "platform/assets/Downloader.h"
#include "platform/assets/Package.h"
#include "platform/assets/RemoteService.h"
#include "platform/task/Task.h"
#include "utility/PersistentSingleton.h"

namespace fx {
class ParticleObject;
}

// The remote roots handed to the package manager: main and fallback are the same.
struct AssetRemoteService : assets::RemoteService {
  explicit AssetRemoteService(const std::string& root) {
    defaultHostServer = root;
    fallbackHostServer = root;
  }
};

// The asset package component, kept for the process.
class AssetManager : public PersistentSingleton<AssetManager> {
 public:
  static constexpr const char* DefaultPackageName = "DefaultPackage";
  // The app's asset version; part of the remote root.
  static constexpr int AssetVersion = 49;
  // The app's path id on the asset servers.
  static constexpr const char* kAppPathId = "20291";
  // Preference key of the active package version.
  static constexpr const char* kLocalVersionKey = "asset-local-version";
  // The built-in copy's version text, under the streaming-assets directory.
  static constexpr const char* kBuiltinVersionFile = "BuiltinPackageVersion.txt";
  static constexpr const char* kLocationRoot = "Assets/RawResources/";

  // Asynchronous loads over a list of handles.
  class PreloadHandler {
   public:
    explicit PreloadHandler(std::vector<assets::AssetHandle> handles) : handles_(std::move(handles)) {}
    bool IsDone() const;
    // Mean of the handles' progress; 1 for none.
    float Progress() const;

   private:
    std::vector<assets::AssetHandle> handles_;
  };

  // [settings] Server roots: scheme, host and port (the app's --cdn and --cdn-debug).
  static void SetCdnRoot(std::string root);
  static void SetTestServerRoot(std::string root);
  // [settings] The download cache's folder (holding <package>/); empty: the data directory's "AssetCache".
  static void SetCacheRoot(std::string root);
  // CDN root + "/20291/49"; in a debug build test root + "/slot_cos/20291/49".
  static std::string RemoteRoot(bool debugBuild);
  // Whether that root names a server; without one nothing is fetched.
  static bool HasRemoteRoot(bool debugBuild);

  // [start-up] Frame-stepped; the boot waits for it. Failures are logged and
  // end the task early; the game then runs on what is on the device.
  static task::Task<> Initialize();
  // Reads the built-in version text and hands it on (empty when unreadable).
  static task::Task<> CheckBuildInVersion(std::function<void(std::string)> OnGetVersion);
  // The version to use: the built-in one when the stored one is empty or older.
  static std::string GetLocalUseVersion(const std::string& buildInVersion, const std::string& localVersion);
  // -1, 0 or 1: the order of two "a-b-c-d" version texts.
  static int CompareVersions(const std::string& buildInVersion, const std::string& localVersion);

  // [lookup] True when every asset of the tag is on the device. A tag with no
  // assets is ready only when failIfPackageNotExist is false.
  static bool AssetReady(const std::string& tag, bool failIfPackageNotExist);
  // Registers the UI package from the asset package and loads its sounds.
  static void AddPackageToUi(const std::string& package);
  // Releases the UI packages of the theme being left and drops the game sounds.
  static void RemoveThemeUiPackages();
  static void RemoveAllUiPackages(const std::vector<std::string>& keep);

  // [loading] The caller releases the handle.
  static assets::AssetHandle LoadAsset(const std::string& package, const std::string& file);
  static assets::AssetHandle LoadAssetAsync(const std::string& package, const std::string& file);
  static std::optional<std::string> GetFileText(const std::string& package, const std::string& file);
  // A copy of the asset decoded as T (see assets::AssetDecoder), or null.
  template <class T>
  static std::shared_ptr<T> GetInstantiateObject(const std::string& package, const std::string& file) {
    assets::AssetHandle handle = LoadAsset(package, file);
    std::shared_ptr<T> copy;
    if (auto asset = handle.As<T>()) copy = std::make_shared<T>(*asset);
    handle.Release();
    return copy;
  }
  // An instance of the particle template package/file + extension, or null.
  static std::shared_ptr<fx::ParticleObject> GetInstantiateSceneObject(const std::string& package,
                                                                       const std::string& file,
                                                                       const std::string& extension);
  static std::shared_ptr<PreloadHandler> AssetPreload(const std::string& package);
  // Downloads the tag's missing files now; null before start-up.
  static std::shared_ptr<assets::Downloader> AssetDownload(const std::string& tag);

  static std::string Location(std::string_view package, std::string_view file);
  // Set by Initialize.
  static std::shared_ptr<assets::Package> defaultPackage();
  // Handles held for a registered UI package.
  static size_t HandleCount(const std::string& package);

  std::shared_ptr<assets::Package> DefaultPackage;

 private:
  // Removes the old cache folders "local" and "remote" of the data directory.
  static void DeleteOldCacheFolders();

  std::map<std::string, std::vector<assets::AssetHandle>> _handles;
  assets::AssetHandle _shaderVariants;
};
