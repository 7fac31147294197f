#include "SlotCore/Seams/SlotMainUI.h"

#include <utility>

#include "SlotCore/Seams/SeamSlot.h"
#include "SlotCore/SlotCore/SlotConfig/SlotTheme.h"

namespace seam {

using MainUISlot = SeamSlot<SlotMainUI, RecordingSlotMainUI>;

SlotMainUI& SlotMainUI::Inst() {
  return MainUISlot::Get();
}

void SlotMainUI::Install(std::unique_ptr<SlotMainUI> impl) {
  MainUISlot::Install(std::move(impl));
}

void RecordingSlotMainUI::PopupSurvery(std::function<void()> listener) {
  calls.push_back("PopupSurvery");
  surveyListener = std::move(listener);
}

void RecordingSlotMainUI::PopupNewPrize(bool old) {
  calls.push_back(old ? "PopupNewPrize true" : "PopupNewPrize false");
}

void RecordingSlotMainUI::BindTheme(ui::Ptr<ui::Component>, std::shared_ptr<SlotTheme> st, int index) {
  calls.push_back("BindTheme " + (st ? st->_name : std::string("-")) + " " + std::to_string(index));
}

}  // namespace seam
