/*
 * Fetches asset files in two ways: on demand for one tag, and as a background update to the newest
 * remote version. The update is a chain: AssetUpdateCheck starts it once, AssetUpdateCheckManifest
 * asks until it has a version, and StartDownloadAll fetches the files, switches the manifest and
 * stores the version. Both ways work on the default package that AssetManager::Initialize creates,
 * so that start-up has to come first.
 */
#include "SlotCore/SlotCore/Assets/AssetDownloader.h"

#include "SlotCore/SDK/OrvelSdk.h"
#include "SlotCore/SlotCore/Assets/AssetManager.h"
#include "platform/assets/Package.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/engine/World.h"
#include "platform/task/Awaitables.h"
#include "platform/task/TaskHost.h"

namespace {

bool Reachable() {
  return engine::World::Get().app().reachable();
}

}  // namespace

std::shared_ptr<assets::Downloader> AssetDownloader::AssetDownload(const std::string& tag) {
  auto pkg = AssetManager::defaultPackage();
  if (!pkg || !pkg->initialized()) {
    core::Log::Error("assets: cannot download " + tag + " before the asset start-up");
    return nullptr;
  }
  auto downloader = pkg->CreateTagDownloader({tag}, kTagParallel, kTagRetries, kRequestTimeout);
  downloader->SetPriority(kTagPriority);
  downloader->Begin();
  return downloader;
}

void AssetDownloader::AssetUpdateCheck() {
  auto self = Instance();
  if (self->_updateStarted) return;
  // Set before the address check, so a call that finds no address also uses up the one start of
  // this process.
  self->_updateStarted = true;
  if (!AssetManager::HasRemoteRoot(OrvelSdk::Instance().IsDebug())) {
    core::Log::Info("assets: no update address is set; updates are off");
    return;
  }
  self->sceneObject()->host().Start(AssetUpdateCheckManifest());
}

task::Task<> AssetDownloader::AssetUpdateCheckManifest() {
  auto pkg = AssetManager::defaultPackage();
  if (!pkg) {
    core::Log::Error("assets: no update check before the asset start-up");
    co_return;
  }
  std::string remoteVersion;
  while (remoteVersion.empty()) {
    if (!Reachable()) {
      // While offline no request is sent; the loop only looks again after the wait.
      co_await task::RealSeconds(kOfflineWait);
      continue;
    }
    auto op = pkg->RequestRemoteVersion(/*appendTicks=*/true, kRequestTimeout);
    co_await op->Wait();
    if (op->ok()) {
      remoteVersion = op->version();
    } else {
      core::Log::Error(op->error());
      co_await task::RealSeconds(kRequestFailWait);
    }
  }
  co_await StartDownloadAll(remoteVersion);
}

// The version is taken by value, so the coroutine keeps its own copy across every wait.
task::Task<> AssetDownloader::StartDownloadAll(std::string remoteVersion) {
  auto pkg = AssetManager::defaultPackage();
  if (!pkg) co_return;

  bool downloaded = false;
  while (!downloaded) {
    if (!Reachable()) {
      co_await task::RealSeconds(kOfflineWait);
      continue;
    }
    // Prepares the new version's content beside the current one; the switch comes only with
    // UpdateManifest below. Each failure starts the pass again from the network check.
    auto pre = pkg->PreDownloadContent(remoteVersion, kRequestTimeout);
    co_await pre->Wait();
    if (!pre->ok()) {
      core::Log::Error(pre->error());
      co_await task::RealSeconds(kRequestFailWait);
      continue;
    }
    auto downloader = pre->CreateDownloader(kUpdateParallel, kUpdateRetries, kRequestTimeout);
    if (!downloader) {
      core::Log::Error("assets: no downloader for version " + remoteVersion);
      co_await task::RealSeconds(kFilePhaseFailWait);
      continue;
    }
    downloader->Begin();
    co_await downloader->Wait();
    if (!downloader->ok()) {
      core::Log::Error(downloader->error());
      co_await task::RealSeconds(kFilePhaseFailWait);
      continue;
    }
    downloaded = true;
  }

  // The files are all cached, so only the switch is retried from here on.
  while (true) {
    auto update = pkg->UpdateManifest(remoteVersion, kRequestTimeout);
    co_await update->Wait();
    if (update->ok()) break;
    core::Log::Error(update->error());
    co_await task::RealSeconds(kRequestFailWait);
  }
  auto& prefs = core::Prefs::Inst();
  // Stored last, after the files are in place and the switch has worked. AssetManager::Initialize
  // reads this key at the next start, and a version stored earlier could name files that an
  // interrupted download never brought.
  prefs.SetString(AssetManager::kLocalVersionKey, remoteVersion);
  prefs.Save();
}
