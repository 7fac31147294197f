#pragma once
// TaskEvent: the payload of mission and activity progress events, raised
// boxed in the object form of SlotEvent::Trigger.

#include <cstdint>
#include <string>
#include <utility>

// One unit of task progress: kind, sub-kind, theme id (or "any") and amount.
struct TaskEvent {
  TaskEvent(std::string name, std::string type, std::string theme, uint64_t count)
      : _name(std::move(name)), _type(std::move(type)), _theme(std::move(theme)), _count(count) {}

  std::string _name;
  std::string _type;
  std::string _theme;
  uint64_t _count;
};
