#pragma once
// Stand-in for the world quest, whose window the return from a quest game
// opens. Replaced when missions, passes and quests land.

#include <memory>
#include <string>
#include <vector>

namespace seam {

// The world quest as the A/B groups use it.
class SlotWorldQuest {
 public:
  virtual ~SlotWorldQuest() = default;

  // The installed quest, else a RecordingSlotWorldQuest.
  static SlotWorldQuest& Instance();
  static void Install(std::unique_ptr<SlotWorldQuest> impl);

  // Opens the window of the running quest.
  virtual void Popup() = 0;
  // The quest's start popup, when a quest runs.
  virtual void PopupStart() = 0;
};

// Records "Popup" and "PopupStart".
class RecordingSlotWorldQuest : public SlotWorldQuest {
 public:
  std::vector<std::string> calls;

  void Popup() override { calls.push_back("Popup"); }
  void PopupStart() override { calls.push_back("PopupStart"); }
};

}  // namespace seam
