/*
 * Gives access to the slot-held popup queue and implements the recorder, whose pushed actions wait
 * until RunAll.
 */
#include "SlotCore/Seams/PopupQueue.h"

#include <utility>

#include "SlotCore/Seams/SeamSlot.h"

namespace seam {

using QueueSlot = SeamSlot<PopupQueue, RecordingPopupQueue>;

PopupQueue& PopupQueue::Inst() {
  return QueueSlot::Get();
}

void PopupQueue::Install(std::unique_ptr<PopupQueue> impl) {
  QueueSlot::Install(std::move(impl));
}

void RecordingPopupQueue::PushWindow(std::function<void()> action) {
  calls.push_back("PushWindow");
  queued.push_back(std::move(action));
}

void RecordingPopupQueue::RunAll() {
  // Taking the list out first lets an action push another without disturbing this loop; the new
  // one waits for the next RunAll.
  auto actions = std::move(queued);
  queued.clear();
  for (auto& a : actions)
    if (a) a();
}

}  // namespace seam
