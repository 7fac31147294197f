#pragma once
// The world quest's configuration pieces: a stage of tasks, a task played in
// one theme, and a task's goals with the task event each one listens to.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/Node.h"

namespace NameSlotWq {

// One goal of a task: a goal name of the eight below and its configured count.
class SlotTarget {
 public:
  SlotTarget(std::string name, int32_t target) : _name(std::move(name)), _target(target) {}

  // Whether the name is one of the eight goals.
  static bool Known(std::string_view name);
  // The goals whose count is in units of the reference bet.
  static bool Scaled(std::string_view name);
  // The task event and event type the goal listens to ("*" takes any type);
  // empty for a name outside the eight.
  std::string Event() const;
  std::string Type() const;
  // The icon pages of the task window and of the game's top-bar widget.
  std::string TaskPage() const;
  std::string BarPage() const;
  // The goal's text in the player's language ("language-id", 0..3).
  std::string Desc(uint64_t count) const;

  std::string _name;
  int32_t _target = 0;
};

}  // namespace NameSlotWq

// One task: its coin prize in reference bets, its theme and up to three goals.
class SlotQuest {
 public:
  explicit SlotQuest(const json::Node& j);

  int32_t _reward = 0;
  std::string _theme;
  std::vector<NameSlotWq::SlotTarget> _targets;
};

class SlotQuestStage {
 public:
  explicit SlotQuestStage(const json::Node& j);

  int32_t _reward = 0;
  std::vector<SlotQuest> _tasks;
};

namespace wqdetail {
// A member read as an int32: 0 when it is missing or not a number.
int32_t Int(const json::Node& j, std::string_view key);
}  // namespace wqdetail
