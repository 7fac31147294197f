/*
 * Connects the notification manager and the debug panel each to a holder of its own, so installing
 * one leaves the other on its recorder. The recorders are complete in the header.
 */
#include "SlotCore/Seams/SlotNotification.h"

#include <utility>

#include "SlotCore/Seams/SeamSlot.h"

namespace seam {

using NotificationSlot = SeamSlot<SlotNotification, RecordingSlotNotification>;
using DebugPanelSlot = SeamSlot<DebugPanel, RecordingDebugPanel>;

SlotNotification& SlotNotification::Inst() {
  return NotificationSlot::Get();
}

void SlotNotification::Install(std::unique_ptr<SlotNotification> impl) {
  NotificationSlot::Install(std::move(impl));
}

DebugPanel& DebugPanel::Inst() {
  return DebugPanelSlot::Get();
}

void DebugPanel::Install(std::unique_ptr<DebugPanel> impl) {
  DebugPanelSlot::Install(std::move(impl));
}

}  // namespace seam
