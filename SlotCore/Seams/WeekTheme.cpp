/*
 * Serves the weekend-theme popup from its holder; the recorder reads the A/B switch at the moment
 * of Init, so a later change of the switch does not alter the record.
 */
#include "SlotCore/Seams/WeekTheme.h"

#include <utility>

#include "SlotCore/ABTest/ABController.h"
#include "SlotCore/Seams/SeamSlot.h"

namespace seam {

using WeekThemeSlot = SeamSlot<WeekTheme, RecordingWeekTheme>;

WeekTheme& WeekTheme::Inst() {
  return WeekThemeSlot::Get();
}

void WeekTheme::Install(std::unique_ptr<WeekTheme> impl) {
  WeekThemeSlot::Install(std::move(impl));
}

void RecordingWeekTheme::Init() {
  calls.push_back("Init PopupMain=" + std::to_string(ABController::Instance().PopupMain));
}

}  // namespace seam
