#pragma once
// SlotGameLinks: the calls the controller and the theme base make into the
// missions and timed activities, so the game does not depend on them.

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

// One slot per call, each wired to its feature; a test may put its own in.
// A hot activity of a package the game does not know records its name in
// `calls` and makes nothing. Per thread, fresh after core::ResetAllSingletons.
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
