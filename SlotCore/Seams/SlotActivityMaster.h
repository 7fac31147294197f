#pragma once
// Stand-ins for the timed-activity registry and its activities, as start-up
// uses them: the list read from "Configs/ac" (names and windows) and the
// campaign refresh. Replaced when the timed activities land.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/json/Node.h"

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

  std::string name;
  std::string package;
  int32_t startTime = 0;
  int32_t endTime = 0;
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

  std::vector<std::shared_ptr<SlotHotMaster>> hotMasters;
  int hotRefreshes = 0;
  int configRefreshes = 0;
};

}  // namespace seam
