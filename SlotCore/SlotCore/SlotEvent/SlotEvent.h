#pragma once
// SlotEvent: the application-wide event bus keyed by event name.
//
// Two handler forms live side by side under the same names, in separate
// tables: value handlers take a UniValue, object handlers take a std::any (in
// practice a TaskEvent, a number, a text or nothing). A trigger of one form
// reaches only the handlers of its own form.
//
// Dispatch rules the popup queue, the activities and the missions rely on:
// - handlers of a name run in the order they entered the live table;
// - a value handler registered during a dispatch lands in the table being
//   walked and runs in that dispatch when it lands behind the walk;
// - an object handler waits in a pending table until a trigger starts while
//   no dispatch runs;
// - a removal is queued and applied at the start of the next trigger, nested
//   ones included; the walk goes by index, re-reading the count, so a removal
//   at or before the current position makes it skip the entry that follows;
// - a handler's exception ends the dispatch and reaches the caller of Trigger.
//
// Main thread only. State is per thread and reset by core::ResetAllSingletons.

#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "SlotCore/SlotCore/SlotEvent/UniValue.h"

class SlotEvent {
 public:
  using ValueHandler = std::function<void(const UniValue&)>;
  using ObjectHandler = std::function<void(const std::any&)>;

  // A handler that accepts a std::any is an object handler; one that accepts
  // only a UniValue is a value handler.
  template <class F>
  static constexpr bool kIsObjectHandler = std::is_invocable_v<F&, const std::any&>;
  template <class F>
  static constexpr bool kIsValueHandler = !kIsObjectHandler<F> && std::is_invocable_v<F&, const UniValue&>;

  // Value form: active at once. Object form: pending until the next trigger
  // that starts outside any dispatch. Both return the new handle.
  template <class F>
  static int RegisterEvent(std::string_view e, F&& handler) {
    static_assert(kIsObjectHandler<F> || kIsValueHandler<F>,
                  "a handler takes a const UniValue& (value form) or a const std::any& (object form)");
    if constexpr (kIsObjectHandler<F>) {
      return RegisterObject(e, ObjectHandler(std::forward<F>(handler)));
    } else {
      return RegisterValue(e, ValueHandler(std::forward<F>(handler)));
    }
  }
  // As above, and records the handle under the owner tag for Remove(tag).
  // The object form returns the handle; the value form returns nothing.
  template <class F>
  static auto RegisterEvent(std::string_view tag, std::string_view e, F&& handler) {
    static_assert(kIsObjectHandler<F> || kIsValueHandler<F>,
                  "a handler takes a const UniValue& (value form) or a const std::any& (object form)");
    if constexpr (kIsObjectHandler<F>) {
      int handle = RegisterObject(e, ObjectHandler(std::forward<F>(handler)));
      RecordOwner(tag, handle, e);
      return handle;
    } else {
      int handle = RegisterValue(e, ValueHandler(std::forward<F>(handler)));
      RecordOwner(tag, handle, e);
    }
  }

  // Queues the removal; it is applied at the start of the next trigger.
  // Unknown or already removed handles are harmless.
  static void RemoveEvent(std::string_view e, int handle);
  // Queues the removal of everything registered under the tag, then forgets
  // the tag. An unknown tag does nothing.
  static void Remove(std::string_view tag);
  // Queues the removal of the tag's handles of event e; the tag keeps its record.
  static void Remove(std::string_view tag, std::string_view e);

  // An event name resolved once: a trigger through it reaches the handler
  // tables without looking the name up, until a table of any name is added
  // or dropped. A name belongs to one thread.
  class Name {
   public:
    explicit Name(std::string name) : name_(std::move(name)) {}
    const std::string& str() const { return name_; }

   private:
    friend class SlotEvent;
    std::string name_;
    mutable uint64_t shape_ = 0;
    mutable bool suppressed_ = false;
    mutable const void* values_ = nullptr;
    mutable const void* objects_ = nullptr;
  };

  // Value form; `data` may be UniValue::Empty().
  static void Trigger(std::string_view e, const UniValue& data);
  static void Trigger(const Name& e, const UniValue& data);
  // Whether a value trigger of e would reach an observer or a handler: a
  // caller skips making a payload nobody sees.
  static bool Heard(const Name& e);
  // Object form; `data` may be an empty std::any.
  static void Trigger(std::string_view e, const std::any& data);
  static void Trigger(const Name& e, const std::any& data);
  // Object form with a text, stored as std::string. A template so that the
  // int 0 (a null pointer constant) still goes to the std::any form.
  template <class C>
  requires std::is_same_v<C, const char*> || std::is_same_v<C, char*>
  static void Trigger(std::string_view e, C text) { Trigger(e, std::any(std::string(text ? text : ""))); }

  // The built-in entries: "wheel-spin" suppressed, the "spin" flags handler,
  // the inert "level-up" handler. Called once by the boot sequence.
  static void registerDefaultEvents();

  // Sees every trigger of either form before its handlers run (the debug
  // trace); exactly one of value and object is set. Empty to stop.
  using TriggerObserver =
      std::function<void(std::string_view e, const UniValue* value, const std::any* object)>;
  static void SetTriggerObserver(TriggerObserver observer);

  // Handles come from one signed 32-bit counter that wraps past INT32_MAX.
  // For tests of the wrap: the value the next handle follows.
  static int32_t HandleCounter();
  static void SetHandleCounter(int32_t value);
  // Triggers now running (nested ones stack); 0 outside any dispatch.
  static int DispatchDepth();

 private:
  static int RegisterValue(std::string_view e, ValueHandler handler);
  static int RegisterObject(std::string_view e, ObjectHandler handler);
  static void RecordOwner(std::string_view tag, int handle, std::string_view e);
  // Triggers of e, in either form, call no handler.
  static void SuppressEvent(std::string_view e, std::string_view text);
  static void Resolve(const Name& e);
};
