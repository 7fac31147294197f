#pragma once
// The theme map: A/B group C walks the configured theme list as a map whose
// levels each set three tasks, counted from the game's task events. The
// first pass unlocks the themes one by one; the repeat passes pay prizes.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "SlotCore/ZephActivity/MapTask.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Window.h"

class SlotTheme;
struct TaskEvent;

namespace Zeph::Activity {

class ThemeMap {
 public:
  static constexpr const char* packName = "pack_map";
  static constexpr const char* kOwner = "game";

  static ThemeMap& Inst();
  ThemeMap();

  // ---- flow ----
  // Any theme in a repeat pass, else the theme of the current level.
  bool IsCurrentTheme(std::string_view name) const;
  bool IsThemeUnlocked(int id) const;
  // Starts the current level's tasks on the game screen's main component.
  void StartTask(ui::Ptr<ui::Component> content, bool init);
  void RegisterTask();
  static uint64_t GetEventCount(const TaskEvent& te, MapTaskType type);
  void ResetCheck() { isChecked = false; }
  // The level check at a spin's end; goes on with the spin-end chain unless
  // a completed level's popup holds it.
  void CheckTaskStatu();
  void EndTasks() { start = false; }
  bool IsRound0() const;

  // ---- screens ----
  // Builds (init) or refreshes the in-game task widget.
  void UpdateProgress(ui::Ptr<ui::Component> content, bool init);
  void PopupThemeTasks();
  void PopupNext();
  void PopupCompleteAll(std::function<void()> listener);
  void PopupPrize();
  void PopupThemeSelect();
  void BindTheme(ui::Ptr<ui::Component> item, std::shared_ptr<SlotTheme> st, int index);

  // The event each task type listens to, the event type that counts and
  // the widget's icon page; empty for the types without them.
  const std::string& EventOf(MapTaskType type) const { return dicEvents[static_cast<size_t>(type)]; }
  const std::string& KeyOf(MapTaskType type) const { return eventKeys[static_cast<size_t>(type)]; }
  const std::string& IconPageOf(MapTaskType type) const { return task_bar_Icon[static_cast<size_t>(type)]; }

  bool isChecked = false;
  bool start = false;
  ui::Ptr<ui::Button> taskComp;

  // What the map did, for the console and the simulation report.
  struct Counts {
    int started = 0;
    int levelsDone = 0;
    int nextPopups = 0;
    int completeAllPopups = 0;
    int prizePopups = 0;
    int chainResumed = 0;
  };
  Counts counts;
  // The levels completed, each with its tasks' counts and targets (the first few).
  std::vector<std::string> doneLevels;

 private:
  static constexpr size_t kTypes = 15;
  void ShowTip(const ui::Ptr<ui::Button>& button, size_t row);
  void HideTip(const ui::Ptr<ui::Button>& button, size_t row);
  void ToggleTip(const ui::Ptr<ui::Button>& button, size_t row);
  void PayPrize(const MapPrize& prize, const ui::Ptr<ui::Object>& start, std::function<void()> done);
  static void ResumeSpinEnd();

  std::array<std::string, kTypes> dicEvents;
  std::array<std::string, kTypes> eventKeys;
  std::array<std::string, kTypes> task_bar_Icon;
  // Each widget row's tip is out.
  std::array<bool, 3> tipShown{};
};

}  // namespace Zeph::Activity
