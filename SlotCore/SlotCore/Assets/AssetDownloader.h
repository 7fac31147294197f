#pragma once
// AssetDownloader: per-tag downloads on demand, and the once-per-process
// background update to the newest remote package version.

#include <memory>
#include <string>

#include "platform/assets/Downloader.h"
#include "platform/task/Task.h"
#include "utility/PersistentSingleton.h"

// The downloader component, kept for the process. The background update never
// gives up: offline spells and failures are bridged by fixed waits in real
// time, so it goes on while the game's time scale is 0.
class AssetDownloader : public PersistentSingleton<AssetDownloader> {
 public:
  static constexpr int kTagParallel = 5;
  static constexpr int kTagRetries = 4;
  static constexpr int kTagPriority = 100;
  static constexpr int kUpdateParallel = 5;
  static constexpr int kUpdateRetries = 5;
  static constexpr double kRequestTimeout = 60;
  static constexpr double kOfflineWait = 5;
  static constexpr double kRequestFailWait = 5;
  static constexpr double kFilePhaseFailWait = 10;

  // Every file of the tag not yet on the device, 5 at a time with 4 retries
  // each, at priority 100, already begun: the caller attaches onProgress and
  // onFinish. Null (logged) before the asset start-up.
  static std::shared_ptr<assets::Downloader> AssetDownload(const std::string& tag);

  // Starts the background update; later calls in the same process do nothing.
  static void AssetUpdateCheck();
  // Finds the remote version, then runs StartDownloadAll.
  static task::Task<> AssetUpdateCheckManifest();
  // Downloads every missing file of the version, then switches to it and
  // stores it as the local version.
  static task::Task<> StartDownloadAll(std::string remoteVersion);

  bool updateStarted() const { return _updateStarted; }

 private:
  bool _updateStarted = false;
};
