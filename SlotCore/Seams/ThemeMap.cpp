/*
 * Serves the theme-map controller and its data from two separate holders and implements the
 * recording controller. Its answers depend on plain fields that the caller sets beforehand, while
 * the check calls flip the shared isChecked flag. Even the queries are recorded, so asking a
 * question adds to the call list.
 */
#include "SlotCore/Seams/ThemeMap.h"

#include <utility>

#include "SlotCore/Seams/SeamSlot.h"
#include "SlotCore/SlotCore/SlotConfig/SlotTheme.h"

namespace seam {

using ThemeMapSlot = SeamSlot<ThemeMap, RecordingThemeMap>;
using ThemeMapDataSlot = SeamSlot<ThemeMapData, RecordingThemeMapData>;

ThemeMap& ThemeMap::Inst() {
  return ThemeMapSlot::Get();
}

void ThemeMap::Install(std::unique_ptr<ThemeMap> impl) {
  ThemeMapSlot::Install(std::move(impl));
}

void RecordingThemeMap::BindTheme(ui::Ptr<ui::Component>, std::shared_ptr<SlotTheme> st, int index) {
  calls.push_back("BindTheme " + (st ? st->_name : std::string("-")) + " " + std::to_string(index));
}

void RecordingThemeMap::StartTask(ui::Ptr<ui::Component> content, bool) {
  calls.push_back("StartTask");
  startedOn.push_back(std::move(content));
}

void RecordingThemeMap::EndTasks() {
  calls.push_back("EndTasks");
}

void RecordingThemeMap::CheckTaskStatu() {
  calls.push_back("CheckTaskStatu");
  // Stays set until ResetCheck; a second check before that is recorded again but changes nothing
  // else.
  isChecked = true;
}

void RecordingThemeMap::ResetCheck() {
  calls.push_back("ResetCheck");
  isChecked = false;
}

bool RecordingThemeMap::IsCurrentTheme(std::string_view name) {
  calls.push_back("IsCurrentTheme " + std::string(name));
  return name == currentTheme;
}

bool RecordingThemeMap::IsThemeUnlocked(int id) {
  calls.push_back("IsThemeUnlocked " + std::to_string(id));
  // With level 3, ids 0, 1 and 2 are unlocked and 3 is not; at the initial level 0, id 0 is still
  // locked.
  return id < level;
}

ThemeMapData& ThemeMapData::Inst() {
  return ThemeMapDataSlot::Get();
}

void ThemeMapData::Install(std::unique_ptr<ThemeMapData> impl) {
  ThemeMapDataSlot::Install(std::move(impl));
}

}  // namespace seam
