/*
 * Keeps handlers by event name and calls them in registration order. Handlers that take an object
 * and handlers that take nothing live in separate tables, so a trigger reaches just the form it
 * was called with. Registering returns an id from a counter both tables share, and the caller
 * needs that id together with the name to remove the handler.
 */
#include "SlotCore/SlotCore/SlotEvent/NewSlotEvent.h"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Lazy.h"

namespace {

template <class H>
struct Entry {
  int id;
  // Shared so a call's copy costs a reference count, and a handler removed while it runs stays
  // alive until that call ends.
  std::shared_ptr<const H> fn;
};
template <class H>
using Tables = std::map<std::string, std::vector<Entry<H>>, std::less<>>;

struct State {
  int32_t _id = 0;
  Tables<NewSlotEvent::Handler> _eventCallbacks;
  Tables<NewSlotEvent::NoParamHandler> _eventCallbacksNoParam;

  int NextId() {
    // Added as unsigned because signed overflow is undefined: 2147483647 is followed by
    // -2147483648, so an id can be negative or, later, 0.
    _id = static_cast<int32_t>(static_cast<uint32_t>(_id) + 1u);
    return _id;
  }
};

State& S() {
  return core::Lazy<State>::Inst();
}

template <class H>
int Add(Tables<H>& tables, std::string_view name, int id, H handler) {
  auto it = tables.find(name);
  if (it == tables.end()) it = tables.emplace(std::string(name), std::vector<Entry<H>>{}).first;
  it->second.push_back({id, std::make_shared<const H>(std::move(handler))});
  return id;
}

template <class H>
void RemoveId(Tables<H>& tables, std::string_view name, int id) {
  auto it = tables.find(name);
  if (it == tables.end()) return;
  std::erase_if(it->second, [id](const Entry<H>& e) { return e.id == id; });
  if (it->second.empty()) tables.erase(it);
}

// Calls a copy of the table, so registrations and removals made by the
// handlers change the table but not this call.
template <class H, class... Args>
void Call(Tables<H>& tables, std::string_view name, const Args&... args) {
  auto it = tables.find(name);
  if (it == tables.end()) return;
  // A handler may drop this very table, which invalidates `it`; from the first handler on, the
  // loop relies on the copy alone.
  std::vector<std::shared_ptr<const H>> copy;
  copy.reserve(it->second.size());
  for (auto& e : it->second)
    copy.push_back(e.fn);
  for (auto& fn : copy) {
    // An empty handler can be registered and gets an id; calling it would throw
    // std::bad_function_call.
    if (*fn) (*fn)(args...);
  }
}

}  // namespace

int NewSlotEvent::Register(std::string_view eventName, Handler handler) {
  State& s = S();
  return Add(s._eventCallbacks, eventName, s.NextId(), std::move(handler));
}

int NewSlotEvent::Register(std::string_view eventName, NoParamHandler handler) {
  State& s = S();
  return Add(s._eventCallbacksNoParam, eventName, s.NextId(), std::move(handler));
}

void NewSlotEvent::Remove(std::string_view eventName, int id) {
  State& s = S();
  // The id doesn't tell its form, so both tables are tried.
  RemoveId(s._eventCallbacks, eventName, id);
  RemoveId(s._eventCallbacksNoParam, eventName, id);
}

void NewSlotEvent::RemoveAll(std::string_view eventName) {
  State& s = S();
  if (auto it = s._eventCallbacks.find(eventName); it != s._eventCallbacks.end()) s._eventCallbacks.erase(it);
  if (auto it = s._eventCallbacksNoParam.find(eventName); it != s._eventCallbacksNoParam.end()) {
    s._eventCallbacksNoParam.erase(it);
  }
}

void NewSlotEvent::Trigger(std::string_view eventName, const std::any& data) {
  Call(S()._eventCallbacks, eventName, data);
}

void NewSlotEvent::Trigger(std::string_view eventName) {
  Call(S()._eventCallbacksNoParam, eventName);
}

int32_t NewSlotEvent::IdCounter() {
  return S()._id;
}

void NewSlotEvent::SetIdCounter(int32_t value) {
  S()._id = value;
}
