/*
 * Keeps a timeline of slot events, UI messages and touch changes, stamped with the world's time,
 * while tracing is on. Starting empties the timeline and installs two observers, which turn what
 * they are given into text and add it as entries. Stopping removes the observers but leaves the
 * entries to be read. A UI message's continuation is wrapped so that the timeline also shows when
 * it ran. The queries and the text listing read the same shared state.
 */
#include "SlotCore/Debug/SlotTrace.h"

#include <fmt/format.h>

#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotEvent/TaskEvent.h"
#include "SlotCore/SlotCore/SlotEvent/UniValue.h"
#include "platform/core/Lazy.h"
#include "platform/engine/World.h"
#include "platform/num/BigInt.h"
#include "platform/ui/Object.h"

namespace {

struct TraceState {
  bool on = false;
  std::vector<SlotTrace::Entry> entries;
  // Bumped by every Clear, so a continuation wrapped for an older timeline
  // does not write into a newer one.
  uint64_t generation = 0;
};

TraceState& T() {
  return core::Lazy<TraceState>::Inst();
}

// Without a world the stamp is 0, so such entries cannot be told apart by time.
double Now() {
  engine::World* world = engine::World::Current();
  return world ? world->time().time() : 0.0;
}

// A plain name matches the key with whatever subject. Otherwise the name splits at its first
// colon, so "block:a:b" asks for key "block" and subject "a:b".
bool Matches(const SlotTrace::Entry& e, std::string_view name) {
  if (e.key == name) return true;
  const auto colon = name.find(':');
  if (colon == std::string_view::npos) return false;
  return e.key == name.substr(0, colon) && e.subject == name.substr(colon + 1);
}

// The pointer form of any_cast gives null on a mismatch instead of throwing, and out is written
// only on a match, so calls can be chained with ||. A char16_t comes out as its number: u'A' gives
// "65".
template <class T>
bool DescribeAs(const std::any& value, std::string& out) {
  const T* p = std::any_cast<T>(&value);
  if (!p) return false;
  if constexpr (std::is_same_v<T, bool>) {
    out = *p ? "true" : "false";
  } else if constexpr (std::is_same_v<T, char16_t>) {
    out = std::to_string(static_cast<int>(*p));
  } else if constexpr (std::is_same_v<T, const char*>) {
    out = *p ? *p : "";
  } else {
    out = fmt::format("{}", *p);
  }
  return true;
}

void ObserveEvent(std::string_view e, const UniValue* value, const std::any* object) {
  if (value) {
    SlotTrace::Note("event", e, value->ToString(),
                    value->empty() ? "value, empty" : "value " + UniValue::TypeName(value->type()));
  } else if (object) {
    SlotTrace::Note("event", e, SlotTrace::Describe(*object), "object");
  }
}

SlotNextAction ObserveMessage(SlotUIMSG msg, const std::any& data, bool bound, SlotNextAction next) {
  const std::string name(SlotUIMSGName(msg));
  std::string state = !bound ? "no handler" : next ? "continuation waiting" : "no continuation";
  SlotTrace::Note("ui", name, SlotTrace::Describe(data), state);
  if (!next || !bound) return next;
  TraceState& t = T();
  // The entry just noted is kept by index, since later entries may make the vector move its
  // elements.
  const size_t index = t.entries.size() - 1;
  const uint64_t generation = t.generation;
  return [next = std::move(next), name, index, generation] {
    TraceState& now = T();
    // Guards only the bookkeeping. If the wrapper was made at generation 3 and a Clear has made it
    // 4, the index would point into another timeline, so nothing is written.
    if (now.on && now.generation == generation && index < now.entries.size()) {
      now.entries[index].detail = fmt::format("continuation ran at {:.3f}", Now());
      SlotTrace::Note("ui", "next", name);
    }
    // Runs whatever the check above said, so tracing never swallows a continuation. It comes after
    // the notes, so entries it causes follow the "next" entry.
    next();
  };
}

}  // namespace

void SlotTrace::Start() {
  Clear();
  T().on = true;
  SlotEvent::SetTriggerObserver(ObserveEvent);
  SlotUIMaster::Inst().SetTriggerObserver(ObserveMessage);
}

// Continuations wrapped earlier may still run after this; they then call through without noting
// anything.
void SlotTrace::Stop() {
  T().on = false;
  SlotEvent::SetTriggerObserver(nullptr);
  SlotUIMaster::Inst().SetTriggerObserver(nullptr);
}

void SlotTrace::Clear() {
  TraceState& t = T();
  t.entries.clear();
  ++t.generation;
}

bool SlotTrace::on() {
  // Exists is tested first, so that merely asking does not create the state.
  return core::Lazy<TraceState>::Exists() && T().on;
}

void SlotTrace::Note(std::string_view kind, std::string_view key, std::string subject, std::string detail) {
  if (!on()) return;
  T().entries.push_back({Now(), std::string(kind), std::string(key), std::move(subject), std::move(detail)});
}

// The object is changed whether or not tracing is on; only the note depends on it.
void SlotTrace::SetTouchable(ui::Object& obj, bool touchable) {
  obj.SetTouchable(touchable);
  Note("touch", touchable ? "unblock" : "block", obj.name);
}

const std::vector<SlotTrace::Entry>& SlotTrace::entries() {
  return T().entries;
}

int SlotTrace::Count(std::string_view name) {
  int n = 0;
  for (const auto& e : T().entries)
    n += Matches(e, name) ? 1 : 0;
  return n;
}

double SlotTrace::FirstTime(std::string_view name) {
  // Entries are appended as they happen, so the first match is the earliest. None gives -1,
  // because 0 is a valid time.
  for (const auto& e : T().entries)
    if (Matches(e, name)) return e.time;
  return -1;
}

std::string SlotTrace::Text() {
  std::string out;
  for (const auto& e : T().entries) {
    out += fmt::format("{:8.3f}  {:<10} {:<16} {}", e.time, e.kind, e.key, e.subject);
    if (!e.detail.empty()) out += "  (" + e.detail + ")";
    out += '\n';
  }
  return out;
}

// Each cast needs the exact type, so the order of the attempts does not change the result. A win
// of count 3 with the flip flag gives "win 3 flip"; an unlisted type gives its type name in angle
// brackets, whose spelling depends on the compiler.
std::string SlotTrace::Describe(const std::any& value) {
  if (!value.has_value()) return "-";
  std::string out;
  if (DescribeAs<std::string>(value, out) || DescribeAs<const char*>(value, out) ||
      DescribeAs<bool>(value, out) || DescribeAs<char16_t>(value, out) || DescribeAs<int32_t>(value, out) ||
      DescribeAs<int64_t>(value, out) || DescribeAs<uint32_t>(value, out) ||
      DescribeAs<uint64_t>(value, out) || DescribeAs<float>(value, out) || DescribeAs<double>(value, out) ||
      DescribeAs<num::BigInt>(value, out))
    return out;
  if (const auto* win = std::any_cast<WIN_ACTION>(&value))
    return fmt::format("win {}{}", win->count, win->flipWinText ? " flip" : "");
  if (const auto* task = std::any_cast<TaskEvent>(&value))
    return fmt::format("{} {} {} {}", task->_name, task->_type, task->_theme, task->_count);
  if (const auto* box = std::any_cast<UniValue>(&value)) return box->ToString();
  return fmt::format("<{}>", value.type().name());
}
