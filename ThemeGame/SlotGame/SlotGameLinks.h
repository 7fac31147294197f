#pragma once
// SlotGameLinks: the calls the controller and the theme base make into the
// missions and timed activities, which are not built yet.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/json/Node.h"
#include "platform/ui/Object.h"

namespace ui {
class Component;
}
class SlotHotMaster;

// One slot per call. Each default records its name in `calls` and does
// nothing else (answers are neutral: none, 0, false).
// The part that lands replaces its slots with the real call. Per thread,
// fresh after core::ResetAllSingletons.
struct SlotGameLinks {
  using Action = std::function<void()>;

  // The newest names recorded, oldest first; a long run keeps the last
  // kKept and counts the ones it let go.
  class CallLog {
   public:
    static constexpr size_t kKept = 256;

    void Add(std::string name);
    // Forgets the names and the count of dropped ones.
    void clear();
    std::vector<std::string> names() const { return {entries_.begin(), entries_.end()}; }
    size_t size() const { return entries_.size(); }
    uint64_t dropped() const { return dropped_; }

   private:
    std::deque<std::string> entries_;
    uint64_t dropped_ = 0;
  };

  SlotGameLinks();
  static SlotGameLinks& Inst();

  // Names of the default slots called, in order.
  CallLog calls;

  // ---- activities and missions ----
  // The egg hunt ("Pack_EasterCarnival"), the dice board ("pack_christmas")
  // or the bingo activity ("pack_bingo") built from the node.
  std::function<std::shared_ptr<SlotHotMaster>(const std::string& comp, const json::Node& j)> createHotMaster;
  // Pause saves, in the pause's order, each wired to its feature's save.
  Action saveWorldQuest;
  Action saveDailyTasks;
  Action saveTimedActivities;
  Action saveDailyMissions;
  Action saveWeekMissions;
  Action saveAdGift;
  Action saveBattlePass;
  Action saveRoundWheel;
};
