/*
 * Connects the world quest to its holder: callers reach the installed quest, or a recorder created
 * at the first request.
 */
#include "SlotCore/Seams/SlotWorldQuest.h"

#include <utility>

#include "SlotCore/Seams/SeamSlot.h"

namespace seam {

using WorldQuestSlot = SeamSlot<SlotWorldQuest, RecordingSlotWorldQuest>;

SlotWorldQuest& SlotWorldQuest::Instance() {
  return WorldQuestSlot::Get();
}

void SlotWorldQuest::Install(std::unique_ptr<SlotWorldQuest> impl) {
  WorldQuestSlot::Install(std::move(impl));
}

}  // namespace seam
