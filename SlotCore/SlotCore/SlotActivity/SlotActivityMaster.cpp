/*
 * Keeps the list of timed activities built from "Configs/ac" and turns window and shop events into
 * triggers for campaigns. The constructor registers two handlers, one translating window names
 * through a table and one answering "open-shop". RefreshHotMaster retires the old list and fills
 * hotMasters again, after ScheduleUsable has vetted an entry; the new objects still need
 * InitHotMaster. The lookups and Save walk that same list in file order, and Save also writes the
 * campaign records, which are handled by the class's popup half.
 */
#include "SlotCore/SlotCore/SlotActivity/SlotActivityMaster.h"

#include <climits>
#include <optional>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "SlotCore/SDK/OrvelSdk.h"
#include "SlotCore/SlotCore/SlotConfig/SlotConfig.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "platform/core/Lazy.h"
#include "platform/core/Log.h"
#include "platform/engine/Resources.h"

namespace {

// The windows whose closing raises a named trigger, for campaigns to pop up on.
struct CloseTrigger {
  const char* window;
  const char* event;
};
// The match is exact and case-sensitive, and one row is used per closed window. Several windows
// may share an event: "Cannon_info", "Fish_info" and "Backgame" all raise
// "close_2nd_page_in_fishing".
constexpr CloseTrigger kCloseTriggers[] = {
    {"shop", "close-shop"},
    {"Inbox", "close-inbox"},
    {"Window_PigBank", "close-pig"},
    {"dailytask", "close_daily_task"},
    {"Window_FreeCoin", "close_video_homepage"},
    {"Wheel", "close_main_wheel"},
    {"dailyevents", "close_event"},
    {"game_over", "domino_round_end"},
    {"Cannon_info", "close_2nd_page_in_fishing"},
    {"Fish_info", "close_2nd_page_in_fishing"},
    {"Backgame", "close_2nd_page_in_fishing"},
    {"SlotHouse", "close_slot_house"},
    {"Pack_CardCollection", "close_slot_cards"},
    {"dailygame", "close_cash_bonus"},
    {"pack_worldtrip", "close_world_trip"},
    {"dailybonus", "close_daily_reward"},
};

// The parsed "data" array of a configuration text, or null (logged).
json::Node LoadDataArray(const char* resource) {
  // A missing file, a parse error and a "data" value of the wrong kind all end as a null node, so
  // callers test IsArray before they loop.
  const std::optional<std::string> text = engine::Resources::LoadText(resource);
  if (!text) {
    core::Log::Errorf("SlotActivityMaster: \"{}\" is missing; its list is empty", resource);
    return json::Node();
  }
  std::string err;
  const json::Node root = json::ParseShared(*text, &err);
  const json::Node data = root["data"];
  if (!data.IsArray()) {
    core::Log::Errorf("SlotActivityMaster: \"{}\" has no \"data\" list{}; its list is empty", resource,
                      err.empty() ? "" : " (" + err + ")");
    return json::Node();
  }
  return data;
}

}  // namespace

SlotActivityMaster& SlotActivityMaster::Inst() {
  return core::Lazy<SlotActivityMaster>::Inst();
}

SlotActivityMaster::SlotActivityMaster() {
  closeWindowHandle_ = SlotEvent::RegisterEvent("close-window", [](const UniValue& v) {
    // A payload that is not a string becomes an empty name, which matches no row, so nothing is
    // triggered.
    const std::string window = v.type() == typeid(std::string) ? v.Get<std::string>() : std::string();
    for (const CloseTrigger& t : kCloseTriggers) {
      if (window == t.window) {
        SlotEvent::Trigger(t.event, UniValue(int32_t{0}));
        return;
      }
    }
  });
  openShopHandle_ = SlotEvent::RegisterEvent("open-shop", [](const std::any&) {
    SlotUIMaster::Inst().Trigger(SlotUIMSG::GOLD_NOT_ENOUGH, std::any());
  });
}

SlotActivityMaster::~SlotActivityMaster() = default;

// ---- activities ----

void SlotActivityMaster::RefreshHotMaster() {
  // Progress has to be written before Dispose, since the objects are dropped right after and the
  // new ones are created from the configuration entry.
  for (const auto& m : hotMasters) {
    if (!m) continue;
    m->Save();
    m->Dispose();
  }
  hotMasters.clear();
  // One handler per switched-off entry, however often the list is rebuilt.
  for (const auto& [e, handle] : levelUpHandlers_)
    SlotEvent::RemoveEvent(e, handle);
  levelUpHandlers_.clear();

  const json::Node data = LoadDataArray("Configs/ac");
  for (size_t i = 0; data.IsArray() && i < data.size(); ++i) {
    const json::Node entry = data[i];
    const std::string package = entry["package"].AsString("");
    const int32_t unlock = entry["unlock-level"].AsInt(0);
    // The remote switch is asked only of entries this app version may show.
    const bool off = !SlotConfig::Inst().MatchVersion(entry["apk-version-code"].AsInt(0)) ||
                     OrvelSdk::Instance().GetRemoteConfigBoolean(package + "_off");
    if (off) {
      // An entry with unlock-level 20 listens for "popup_level_up_20" in the "game" group. The
      // handler only asks for the event icon to be refreshed; it does not create the activity.
      const std::string e = "popup_level_up_" + std::to_string(unlock);
      SlotEvent::RegisterEvent("game", e, [](const UniValue&) {
        SlotUIMaster::Inst().Trigger(SlotUIMSG::UPDATE_HOT_EVENT_ICON, std::any());
      });
      // The owned value form answers no handle: it is the one just issued.
      levelUpHandlers_.emplace_back(e, SlotEvent::HandleCounter());
      continue;
    }
    if (!ScheduleUsable(entry)) continue;
    if (std::shared_ptr<SlotHotMaster> m = SlotHotMaster::Create(entry)) hotMasters.push_back(std::move(m));
  }
  // The game is told even when the new list is empty, so it can drop what it showed of the old
  // one.
  if (ILegacySlotGame* game = LegacySlot::SlotGame::Inst()) game->OnRefreshHotMaster(hotMasters);
}

// Only a repeating entry can be refused. Without "circulation" the interval becomes -1 and the
// period test is skipped. A duration of 86400 with an interval of 172800 gives 259200 and passes;
// a sum below 1 or above 2147483647 is left out. The sum is taken in 64 bits, so the test itself
// does not wrap.
bool SlotActivityMaster::ScheduleUsable(const json::Node& entry) {
  const std::string package = entry["package"].AsString("");
  const int64_t start = entry["start_time"].AsInt(0);
  const int64_t end = entry["end_time"].AsInt(0);
  const int64_t duration = entry["duration"].AsInt(0);
  const int64_t interval = entry["circulation"].AsInt(0) != 0 ? entry["interval"].AsInt(0) : -1;
  // Package and start time together identify a schedule, so a package listed twice with different
  // starts can log once for each.
  const std::string key = package + "@" + std::to_string(start);
  auto once = [&](const std::string& why) {
    if (loggedSchedules_.insert(key).second) core::Log::Error("Configs/ac: " + package + " " + why);
  };
  if (interval >= 1) {
    // The cycle arithmetic is 32-bit: a longer period would wrap.
    const int64_t period = duration + interval;
    if (period < 1 || period > INT32_MAX) {
      once(fmt::format("repeats every {} s (duration {} + interval {}); left out", period, duration,
                       interval));
      return false;
    }
  }
  // This is logged but not refused: the activity is still created.
  if (end < start) once(fmt::format("ends ({}) before it starts ({}); never valid", end, start));
  return true;
}

// Separate from the refresh, so an Init that looks up another activity through GetHotMaster finds
// the complete list.
void SlotActivityMaster::InitHotMaster() {
  for (const auto& m : hotMasters)
    if (m) m->Init();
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

void SlotActivityMaster::Save() {
  SaveCampaigns();
  for (const auto& m : hotMasters)
    if (m) m->Save();
}
