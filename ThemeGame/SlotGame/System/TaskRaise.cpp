#include "ThemeGame/SlotGame/System/TaskRaise.h"

#include <any>
#include <cstring>
#include <deque>

#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/TaskEvent.h"

namespace {

struct Box {
  SlotEvent::Name name;
  std::any payload;
  bool busy = false;
  // The texts the box was last found by: a call site passes the same literals each time.
  const char* eventText = nullptr;
  const char* typeText = nullptr;
};

// A deque, so a box stays where it is while a handler adds another.
std::deque<Box>& Boxes() {
  thread_local std::deque<Box> boxes;
  return boxes;
}

}  // namespace

void RaiseTaskEvent(const char* event, const char* type, const std::string& theme, uint64_t count) {
  Box* box = nullptr;
  for (Box& b : Boxes()) {
    if (b.eventText == event && b.typeText == type) {
      box = &b;
      break;
    }
  }
  if (!box) {
    for (Box& b : Boxes()) {
      const auto* e = std::any_cast<TaskEvent>(&b.payload);
      if (e->_name == event && e->_type == type) {
        box = &b;
        break;
      }
    }
  }
  if (!box)
    box = &Boxes().emplace_back(Box{SlotEvent::Name(event), std::any(TaskEvent(event, type, theme, count))});
  box->eventText = event;
  box->typeText = type;
  if (box->busy) {
    SlotEvent::Trigger(box->name, std::any(TaskEvent(event, type, theme, count)));
    return;
  }
  auto* e = std::any_cast<TaskEvent>(&box->payload);
  e->_theme = theme;
  e->_count = count;
  box->busy = true;
  struct Release {
    bool& busy;
    ~Release() { busy = false; }
  } release{box->busy};
  SlotEvent::Trigger(box->name, box->payload);
}
