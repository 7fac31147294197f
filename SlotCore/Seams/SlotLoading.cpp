/*
 * Routes the lobby and game switches to the installed controller, or to a recorder that notes the
 * call and keeps its listeners without running them. The caller decides when a kept listener
 * fires.
 */
#include "SlotCore/Seams/SlotLoading.h"

#include <utility>

#include "SlotCore/Seams/SeamSlot.h"

namespace seam {

using LoadingSlot = SeamSlot<SlotLoading, RecordingSlotLoading>;

SlotLoading& SlotLoading::Inst() {
  return LoadingSlot::Get();
}

void SlotLoading::Install(std::unique_ptr<SlotLoading> impl) {
  LoadingSlot::Install(std::move(impl));
}

void RecordingSlotLoading::MainToGame(const std::string& gameId, ContentListener l, ContentListener start,
                                      const std::string& enter) {
  calls.push_back("MainToGame " + gameId + " " + enter);
  listener = std::move(l);
  startListener = std::move(start);
}

void RecordingSlotLoading::GameToGame(const std::string&, const std::string& gameId, ContentListener l,
                                      ContentListener start, const std::string& enter) {
  // Only the target game goes into the record; the two game listeners replace those of an earlier
  // MainToGame or GameToGame.
  calls.push_back("GameToGame " + gameId + " " + enter);
  listener = std::move(l);
  startListener = std::move(start);
}

void RecordingSlotLoading::GameToMain(const std::string& gameId, std::function<void()> l) {
  calls.push_back("GameToMain " + gameId);
  // Kept apart from the game listeners, which stay as they were.
  mainListener = std::move(l);
}

}  // namespace seam
