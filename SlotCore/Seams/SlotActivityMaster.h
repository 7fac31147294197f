#pragma once
// Stand-ins for the timed-activity registry and its activities, as start-up
// uses them: the list read from "Configs/ac" (names and windows) and the
// campaign refresh. Replaced when the timed activities land.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/json/Node.h"

namespace ui {
class Button;
}

// One timed activity of "Configs/ac": its name ("comp"), package and window.
// The plain base stands for a holiday entry; the real activities derive from it.
class SlotHotMaster {
 public:
  SlotHotMaster() = default;
  explicit SlotHotMaster(const json::Node& entry);
  virtual ~SlotHotMaster() = default;

  // The name begins with "holiday".
  bool IsHoliday() const;
  // startTime < now < endTime, both strict.
  bool IsHolidayRun() const;

  // What the lobby asks of an activity; the scripted flags answer until the
  // activities land.
  virtual bool Valid() const { return valid; }
  virtual bool IsUnlocked() const { return unlocked; }
  virtual void PopupStart(std::function<void()> listener);
  virtual void PopupLater();
  virtual void InitIcon(const std::shared_ptr<ui::Button>& button, bool inGame);

  std::string name;
  std::string package;
  int32_t startTime = 0;
  int32_t endTime = 0;
  bool end = false;
  bool valid = false;
  bool unlocked = false;
  // Calls the lobby made: "PopupStart", "PopupLater", "InitIcon".
  std::vector<std::string> calls;
};

namespace seam {

// The registry as start-up uses it. Per thread, fresh after core::ResetAllSingletons.
class SlotActivityMaster {
 public:
  static SlotActivityMaster& Inst();

  // Rebuilds hotMasters from "Configs/ac": an entry whose "apk-version-code"
  // the app does not reach, or whose remote flag package + "_off" is set,
  // builds nothing. A missing or broken file leaves the list empty (logged).
  // The list goes to the running game.
  void RefreshHotMaster();
  // Reloads the campaigns; there are none yet, so it only counts the call.
  void RefreshConfig() { ++configRefreshes; }
  // Readies the activities of the list; nothing to ready yet.
  void InitHotMaster() { ++hotInits; }
  // The activity of that package, or null.
  std::shared_ptr<SlotHotMaster> GetHotMaster(const std::string& package) const;
  // The activities whose name does not begin with "holiday", in list order.
  std::vector<std::shared_ptr<SlotHotMaster>> GetActHotMaster() const;

  // When set, RefreshHotMaster takes these objects in place of "Configs/ac".
  std::optional<std::vector<std::shared_ptr<SlotHotMaster>>> scripted;

  std::vector<std::shared_ptr<SlotHotMaster>> hotMasters;
  int hotRefreshes = 0;
  int configRefreshes = 0;
  int hotInits = 0;
};

}  // namespace seam
