// Entering a theme from a feature screen, downloading its package first when
// the caller watches a download.

#include <memory>
#include <utility>

#include "SlotCore/Loading/SlotLoading.h"
#include "SlotCore/SlotCore/Assets/SlotDownLoadMaster.h"
#include "SlotCore/SlotCore/SlotConfig/SlotConfig.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/assets/Downloader.h"
#include "platform/core/Log.h"

// Enters a theme at once, or first fetches its package when the theme is known, not cached and a
// downloadListener was passed. The download path reports to downloadListener alone and never goes
// on to MainToGame, so entering takes another call once the package is there.
void SlotTools::EnterGame(const std::string& gameId,
                          std::function<void(std::shared_ptr<ui::Component>)> loadedListener,
                          std::function<bool(float)> downloadListener,
                          std::function<void(std::shared_ptr<ui::Component>)> startListener,
                          const std::string& enter) {
  std::shared_ptr<SlotTheme> st = SlotConfig::Inst().GetTheme(gameId);
  if (!st || st->IsCached() || !downloadListener) {
    SlotLoading::Inst().MainToGame(gameId, std::move(loadedListener), std::move(startListener), enter);
    return;
  }
  // A download already held by the theme is reused and only gets new callbacks; an empty task, or
  // one of another type, leads to DownForce.
  auto task = std::dynamic_pointer_cast<assets::Downloader>(st->task);
  if (!task) {
    task = SlotDownLoadMaster::Inst().DownForce(st->_name);
    if (!task) {
      core::Log::Errorf("SlotTools: {} cannot be downloaded before the asset start-up", gameId);
      downloadListener(-1);
      return;
    }
    st->task = task;
  }
  // 3 of 4 gives 0.75; a total of 0 gives 0 instead of a division by zero.
  task->onProgress = [downloadListener](int total, int done, int64_t, int64_t) {
    downloadListener(total > 0 ? static_cast<float>(done) / static_cast<float>(total) : 0.0f);
  };
  // The theme holds the task and the task holds this callback, so a strong pointer here would keep
  // both alive in a cycle.
  std::weak_ptr<SlotTheme> weak = st;
  task->onFinish = [weak, downloadListener](bool ok) {
    if (auto theme = weak.lock()) theme->task.reset();
    downloadListener(ok ? 1.0f : -1.0f);
  };
}

void SlotTools::GotoGame(const std::string&, std::function<void()>, std::function<void()>) {}
