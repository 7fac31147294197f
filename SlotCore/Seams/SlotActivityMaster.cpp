/*
 * Keeps the list of timed activities, one shared object per accepted entry of the JSON
 * configuration. A refresh empties the list, refills it from the scripted objects or from the file
 * and hands it to the running game, if there is one; the lookups then walk that list. A refresh
 * from the file builds new objects, so a pointer taken earlier stays usable but is no longer the
 * one in the list.
 */
#include "SlotCore/Seams/SlotActivityMaster.h"

#include <optional>
#include <string>

#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "SlotCore/SDK/OrvelSdk.h"
#include "SlotCore/SlotCore/SlotConfig/SlotConfig.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/core/Lazy.h"
#include "platform/core/Log.h"
#include "platform/engine/Resources.h"

SlotHotMaster::SlotHotMaster(const json::Node& entry)
    : name(entry["comp"].AsString("")),
      package(entry["package"].AsString("")),
      startTime(entry["start_time"].AsInt(0)),
      endTime(entry["end_time"].AsInt(0)) {}

void SlotHotMaster::PopupStart(std::function<void()> listener) {
  calls.push_back("PopupStart");
  if (listener) listener();
}

void SlotHotMaster::PopupLater() {
  calls.push_back("PopupLater");
}

void SlotHotMaster::InitIcon(const std::shared_ptr<ui::Button>&, bool) {
  calls.push_back("InitIcon");
}

bool SlotHotMaster::IsHoliday() const {
  return name.rfind("holiday", 0) == 0;
}

// An entry without times has both bounds at 0, so its window is empty and this returns false.
bool SlotHotMaster::IsHolidayRun() const {
  const int32_t now = SlotTools::GetNowTime();
  return startTime < now && now < endTime;
}

namespace seam {

SlotActivityMaster& SlotActivityMaster::Inst() {
  return core::Lazy<SlotActivityMaster>::Inst();
}

void SlotActivityMaster::RefreshHotMaster() {
  ++hotRefreshes;
  hotMasters.clear();
  // The scripted objects bypass the version and remote-flag filters. The copy shares the pointers,
  // so the calls the lobby makes show up on the objects the script holds.
  if (scripted) {
    hotMasters = *scripted;
    if (ILegacySlotGame* game = LegacySlot::SlotGame::Inst()) game->OnRefreshHotMaster(hotMasters);
    return;
  }
  const std::optional<std::string> text = engine::Resources::LoadText("Configs/ac");
  std::string err;
  const json::Node root = text ? json::Parse(*text, &err) : json::Node();
  const json::Node data = root["data"];
  // A missing file leaves err empty, so the log line has no bracketed parse error.
  if (!text || !data.IsArray()) {
    core::Log::Errorf("SlotActivityMaster: \"Configs/ac\" has no \"data\" list{}; no timed activity runs",
                      err.empty() ? "" : " (" + err + ")");
  } else {
    for (size_t i = 0; i < data.size(); ++i) {
      const json::Node entry = data[i];
      const std::string pkg = entry["package"].AsString("");
      if (!SlotConfig::Inst().MatchVersion(entry["apk-version-code"].AsInt(0))) continue;
      if (OrvelSdk::Instance().GetRemoteConfigBoolean(pkg + "_off")) continue;
      hotMasters.push_back(std::make_shared<SlotHotMaster>(entry));
    }
  }
  // Sent even when the list is empty, so the game also learns that earlier activities are gone.
  if (ILegacySlotGame* game = LegacySlot::SlotGame::Inst()) game->OnRefreshHotMaster(hotMasters);
}

std::shared_ptr<SlotHotMaster> SlotActivityMaster::GetHotMaster(const std::string& package) const {
  for (const auto& m : hotMasters)
    if (m && m->package == package) return m;
  return nullptr;
}

std::vector<std::shared_ptr<SlotHotMaster>> SlotActivityMaster::GetActHotMaster() const {
  std::vector<std::shared_ptr<SlotHotMaster>> out;
  for (const auto& m : hotMasters)
    if (m && !m->IsHoliday()) out.push_back(m);
  return out;
}

}  // namespace seam
