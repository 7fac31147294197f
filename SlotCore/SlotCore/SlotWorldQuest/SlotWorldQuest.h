#pragma once
// The world quest: a timed chain of tasks, each played in one theme, read
// from the built-in text "Configs/wq". Its window shows the map of stops and
// chests; a stop enters the task's theme, where a top-bar widget follows the
// goals; a chest pays the task reward, and the sixth the grand prize.
//
// [SECTION] model      construction, Instance, OnSave
// [SECTION] window     Popup, BindTimer, BindWorldReward, BindStage, stops
// [SECTION] chests     collecting a task's prize
// [SECTION] game       entering a stop's theme, the task window, the widget
// [SECTION] start      PopupStart

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "SlotCore/SlotCore/SlotWorldQuest/SlotQuest.h"
#include "SlotCore/SlotCore/SlotWorldQuest/SlotQuestRuntime.h"
#include "platform/json/Node.h"
#include "platform/ui/Object.h"

namespace ui {
class Button;
class Component;
class ProgressBar;
class Window;
}  // namespace ui

class SlotWorldQuest {
 public:
  static constexpr const char* kId = "_swq_1";
  static constexpr const char* kTag = "world-quest";
  static constexpr const char* kConfig = "Configs/wq";

  // The quest, or null before the lobby built it (or when "Configs/wq" is unusable).
  static SlotWorldQuest* Instance();
  // Builds the quest from "Configs/wq" once per process; later calls answer the first result.
  static SlotWorldQuest* Build();
  // Builds the quest from this configuration text in place of any other; null
  // (logged) when it is not a JSON object.
  static SlotWorldQuest* Install(std::string_view text);

  SlotWorldQuest(std::string id, const json::Node& j);
  ~SlotWorldQuest();

  bool IsValid() const { return _runtime && _runtime->_valid; }
  void OnSave() const;
  // The current stage's tasks; empty when the configuration holds no stage.
  const std::vector<SlotQuest>& Tasks() const;
  // The current task, null for a finished run.
  const SlotQuest* CurrentTask() const;
  // The grand prize's coins: the quest reward times the reference bet.
  uint64_t GrandCoins() const;

  void Popup();
  void PopupStart();
  void BindTimer(const ui::Ptr<ui::Component>& content);
  void BindWorldReward(const ui::Ptr<ui::Component>& content);
  void BindStage(const ui::Ptr<ui::Component>& content);

  // The quest window while it is made (retained by the game).
  ui::Ptr<ui::Window> window() const { return _window.lock(); }

  std::string _id;
  int32_t _duration = 0;
  bool _loop = false;
  int32_t _interval = 0;
  std::string _package;
  std::string _comp;
  std::vector<SlotQuestStage> _stages;
  int32_t _reward = 0;
  std::unique_ptr<SlotQuestRuntime> _runtime;
  int32_t _diamondCount = 100;
  int32_t _ticketCount = 2;
  bool isCloseEndWIndow = false;
  // The coins of the last chest opened, for the console.
  uint64_t lastPay = 0;

 private:
  // Binds map stop "theme" + (index + 1) and its chest "box" + (index + 1).
  void BindStop(int index);
  void Collect(const ui::Ptr<ui::Button>& box, int index);
  void Pay(const ui::Ptr<ui::Button>& box);
  void EnterTask(const ui::Ptr<ui::Component>& stop, int index);
  void GameLoaded(const ui::Ptr<ui::Component>& root);
  void BindRow(const ui::Ptr<ui::Button>& row, const NameSlotWq::SlotTarget& goal);
  bool RowLook(const ui::Ptr<ui::Button>& row, const std::string& goal, bool justCompleted);
  void OnGoalEvent(const ui::Ptr<ui::Button>& row, const std::string& goal, const std::any& data);
  void ShowComplete();
  std::string Package() const;

  std::weak_ptr<ui::Window> _window;
  std::weak_ptr<ui::Component> _mapItem;
  std::weak_ptr<ui::Button> _title;
  // The task-complete window, made when a quest game has loaded.
  ui::Ptr<ui::Window> _completeWin;
  int _endHandle = -1;
  int _activeHandle = -1;
};
