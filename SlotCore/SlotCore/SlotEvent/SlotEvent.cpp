#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/core/Lazy.h"
#include "platform/core/Log.h"

namespace {

// One per-name table: entries in the order they entered the live table.
// Handlers are shared so one that is removed (by a nested trigger) while it
// runs stays valid until it returns.
template <class H>
struct Entry {
  int handle;
  std::shared_ptr<const H> fn;
};
template <class H>
using Table = std::vector<Entry<H>>;
// A dispatch holds the table it walks, so dropping the name from the live
// map meanwhile leaves the walk on the (now empty) table it started on.
template <class H>
using TablePtr = std::shared_ptr<Table<H>>;
template <class H>
using Tables = std::map<std::string, TablePtr<H>, std::less<>>;

// Small maps whose iteration order is insertion order (the removal log and
// the owner records are replayed in the order they were made).
template <class K, class V>
using OrderedList = std::vector<std::pair<K, V>>;

template <class K, class V>
V& FindOrAdd(OrderedList<K, V>& list, std::string_view key) {
  for (auto& [k, v] : list) {
    if (k == key) return v;
  }
  list.emplace_back(K(key), V{});
  return list.back().second;
}

// Shapes are unique across states and threads, so a name resolved against a
// state that is gone never matches the one made in its place.
std::atomic<uint64_t> gShapes{1};
uint64_t NewShape() {
  return gShapes.fetch_add(1, std::memory_order_relaxed);
}

struct State {
  // Changes whenever a table is added to or dropped from a live map, or a name is suppressed.
  uint64_t shape = NewShape();
  Tables<SlotEvent::ValueHandler> eventCallbacks;
  Tables<SlotEvent::ObjectHandler> eventCallbacks2;
  Tables<SlotEvent::ObjectHandler> pendingEventCallbacks2;
  OrderedList<std::string, std::vector<int>> removedEvents;
  // owner tag -> (handle, event name) in registration order
  OrderedList<std::string, std::vector<std::pair<int, std::string>>> autoremoveEvents;
  std::map<std::string, std::string, std::less<>> events;  // suppressed names
  int depth = 0;
  // Handlers and tables let go of while a dispatch may be running one: they
  // live until the outermost dispatch ends, so a walk needs no hold of its own.
  std::vector<std::shared_ptr<const void>> graveyard;
  int32_t tag = 0;
  SlotEvent::TriggerObserver observer;

  int NextHandle() {
    // Wraps past INT32_MAX (signed overflow is undefined behaviour).
    tag = static_cast<int32_t>(static_cast<uint32_t>(tag) + 1u);
    return tag;
  }
};

State& S() {
  return core::Lazy<State>::Inst();
}

template <class H>
TablePtr<H>& TableOf(Tables<H>& tables, std::string_view e) {
  auto it = tables.find(e);
  if (it == tables.end()) {
    it = tables.emplace(std::string(e), std::make_shared<Table<H>>()).first;
    S().shape = NewShape();
  }
  return it->second;
}

template <class H>
void RemoveHandles(Tables<H>& tables, const std::string& e, const std::vector<int>& handles) {
  auto it = tables.find(e);
  if (it == tables.end()) return;
  State& s = S();
  // Removals are applied inside a trigger: beyond the first, a handler runs.
  const bool walked = s.depth > 1;
  auto& table = *it->second;
  for (int h : handles) {
    auto pos = std::find_if(table.begin(), table.end(), [h](const Entry<H>& en) { return en.handle == h; });
    if (pos == table.end()) continue;
    if (walked) s.graveyard.push_back(std::move(pos->fn));
    table.erase(pos);
  }
  if (table.empty()) {
    if (walked) s.graveyard.push_back(std::move(it->second));
    tables.erase(it);
    s.shape = NewShape();
  }
}

void MergePendingNow(State& s) {
  for (auto& [name, pending] : s.pendingEventCallbacks2) {
    auto live = s.eventCallbacks2.find(name);
    if (live != s.eventCallbacks2.end()) {
      live->second->insert(live->second->end(), pending->begin(), pending->end());
    } else {
      s.eventCallbacks2.emplace(name, pending);
      s.shape = NewShape();
    }
  }
  s.pendingEventCallbacks2.clear();
}

void ApplyRemovalsNow(State& s) {
  auto removed = std::move(s.removedEvents);
  s.removedEvents.clear();
  for (auto& [name, handles] : removed) {
    core::Log::Info("slotevent remove " + name);
    RemoveHandles(s.eventCallbacks, name, handles);
    RemoveHandles(s.eventCallbacks2, name, handles);
    // An object handler registered and removed while a dispatch runs is still
    // pending here; without this its removal would be lost and it would go
    // live later, after its owner may be gone.
    RemoveHandles(s.pendingEventCallbacks2, name, handles);
  }
}

// Every trigger asks; there is seldom anything to do.
inline void MergePending(State& s) {
  if (s.depth == 0 && !s.pendingEventCallbacks2.empty()) MergePendingNow(s);
}
inline void ApplyRemovals(State& s) {
  if (!s.removedEvents.empty()) ApplyRemovalsNow(s);
}

// One dispatch depth; popped on every way out, exceptions included.
struct DepthGuard {
  State& s;
  explicit DepthGuard(State& st) : s(st) { ++s.depth; }
  ~DepthGuard() {
    if (--s.depth == 0 && !s.graveyard.empty()) {
      auto dead = std::move(s.graveyard);
      s.graveyard.clear();
    }
  }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;
};

// The table and each handler stay where they are while the walk runs (see
// State::graveyard); the entries may move.
template <class H, class D>
void RunTable(const Table<H>& table, const D& data) {
  // By index with the count re-read: handlers may grow or shrink the table.
  for (size_t i = 0; i < table.size(); ++i) {
    const H& fn = *table[i].fn;
    if (fn) fn(data);
  }
}

template <class H, class D>
void Dispatch(Tables<H> State::*live, std::string_view e, const D& data) {
  State& s = S();
  MergePending(s);
  DepthGuard depth(s);
  ApplyRemovals(s);
  if (s.events.find(e) != s.events.end()) return;
  auto it = (s.*live).find(e);
  if (it == (s.*live).end()) return;
  RunTable(*it->second, data);
}

template <class H>
const void* FindTable(const Tables<H>& tables, std::string_view e) {
  auto it = tables.find(e);
  return it == tables.end() ? nullptr : &it->second;
}

}  // namespace

int SlotEvent::RegisterValue(std::string_view e, ValueHandler handler) {
  State& s = S();
  int handle = s.NextHandle();
  TableOf(s.eventCallbacks, e)->push_back({handle, std::make_shared<const ValueHandler>(std::move(handler))});
  return handle;
}

int SlotEvent::RegisterObject(std::string_view e, ObjectHandler handler) {
  State& s = S();
  int handle = s.NextHandle();
  TableOf(s.pendingEventCallbacks2, e)
      ->push_back({handle, std::make_shared<const ObjectHandler>(std::move(handler))});
  return handle;
}

void SlotEvent::RecordOwner(std::string_view tag, int handle, std::string_view e) {
  FindOrAdd(S().autoremoveEvents, tag).emplace_back(handle, std::string(e));
}

void SlotEvent::RemoveEvent(std::string_view e, int handle) {
  FindOrAdd(S().removedEvents, e).push_back(handle);
}

void SlotEvent::Remove(std::string_view tag) {
  auto& owners = S().autoremoveEvents;
  auto it = std::find_if(owners.begin(), owners.end(), [tag](const auto& o) { return o.first == tag; });
  if (it == owners.end()) return;
  auto records = std::move(it->second);
  owners.erase(it);
  for (auto& [handle, name] : records)
    RemoveEvent(name, handle);
}

void SlotEvent::Remove(std::string_view tag, std::string_view e) {
  auto& owners = S().autoremoveEvents;
  auto it = std::find_if(owners.begin(), owners.end(), [tag](const auto& o) { return o.first == tag; });
  if (it == owners.end()) return;
  auto records = it->second;  // RemoveEvent does not touch the owner records
  for (auto& [handle, name] : records) {
    if (name == e) RemoveEvent(name, handle);
  }
}

void SlotEvent::Trigger(std::string_view e, const UniValue& data) {
  if (State& s = S(); s.observer) {
    auto observer = s.observer;
    observer(e, &data, nullptr);
  }
  Dispatch(&State::eventCallbacks, e, data);
}

void SlotEvent::Trigger(std::string_view e, const std::any& data) {
  if (State& s = S(); s.observer) {
    auto observer = s.observer;
    observer(e, nullptr, &data);
  }
  Dispatch(&State::eventCallbacks2, e, data);
}

void SlotEvent::Resolve(const Name& e) {
  State& s = S();
  if (e.shape_ == s.shape) return;
  e.suppressed_ = s.events.find(e.name_) != s.events.end();
  e.values_ = FindTable(s.eventCallbacks, e.name_);
  e.objects_ = FindTable(s.eventCallbacks2, e.name_);
  e.shape_ = s.shape;
}

// As Dispatch, with the name's tables resolved after the pending changes are in.
void SlotEvent::Trigger(const Name& e, const UniValue& data) {
  State& s = S();
  if (s.observer) {
    auto observer = s.observer;
    observer(e.name_, &data, nullptr);
  }
  MergePending(s);
  DepthGuard depth(s);
  ApplyRemovals(s);
  if (e.shape_ != s.shape) Resolve(e);
  if (e.suppressed_ || !e.values_) return;
  RunTable(**static_cast<const TablePtr<ValueHandler>*>(e.values_), data);
}

// The steps of a value trigger before its handlers run; they are done again
// by the trigger itself, and do nothing the second time.
bool SlotEvent::Heard(const Name& e) {
  State& s = S();
  if (s.observer) return true;
  MergePending(s);
  {
    DepthGuard depth(s);
    ApplyRemovals(s);
  }
  if (e.shape_ != s.shape) Resolve(e);
  return !e.suppressed_ && e.values_;
}

void SlotEvent::Trigger(const Name& e, const std::any& data) {
  State& s = S();
  if (s.observer) {
    auto observer = s.observer;
    observer(e.name_, nullptr, &data);
  }
  MergePending(s);
  DepthGuard depth(s);
  ApplyRemovals(s);
  if (e.shape_ != s.shape) Resolve(e);
  if (e.suppressed_ || !e.objects_) return;
  RunTable(**static_cast<const TablePtr<ObjectHandler>*>(e.objects_), data);
}

void SlotEvent::SetTriggerObserver(TriggerObserver observer) {
  S().observer = std::move(observer);
}

int32_t SlotEvent::HandleCounter() {
  return S().tag;
}

void SlotEvent::SetHandleCounter(int32_t value) {
  S().tag = value;
}

int SlotEvent::DispatchDepth() {
  return S().depth;
}

void SlotEvent::SuppressEvent(std::string_view e, std::string_view text) {
  S().events.insert_or_assign(std::string(e), std::string(text));
  S().shape = NewShape();
}
