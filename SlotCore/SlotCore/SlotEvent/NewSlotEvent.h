#pragma once
// NewSlotEvent: the simple command bus for refreshes between screens (bet
// changes, jackpot refreshes, respin and free-game ends, purchases, the
// player's name and icon, showing an event).
//
// No deferral, no owner tags, no suppressed names. A trigger calls a copy of
// the name's handlers: handlers added meanwhile run from the next trigger on,
// and handlers removed meanwhile still run in this one. Main thread only;
// state is per thread and reset by core::ResetAllSingletons.

#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

class NewSlotEvent {
 public:
  using Handler = std::function<void(const std::any&)>;
  using NoParamHandler = std::function<void()>;

  // Both forms take the next id from one counter (the first is 1; it wraps
  // past INT32_MAX) and keep registration order per name.
  static int Register(std::string_view eventName, Handler handler);
  static int Register(std::string_view eventName, NoParamHandler handler);
  // Removes the id from the name's table of either form; a table left empty
  // is dropped. Unknown names and ids are ignored.
  static void Remove(std::string_view eventName, int id);
  // Drops the name's tables of both forms.
  static void RemoveAll(std::string_view eventName);

  // Calls the name's handlers that take one object.
  static void Trigger(std::string_view eventName, const std::any& data);
  // A text argument, stored as std::string (the int 0 still goes to the
  // std::any form).
  template <class C>
  requires std::is_same_v<C, const char*> || std::is_same_v<C, char*>
  static void Trigger(std::string_view eventName, C text) {
    Trigger(eventName, std::any(std::string(text ? text : "")));
  }
  // Calls the name's handlers that take nothing.
  static void Trigger(std::string_view eventName);

  // For tests of the wrap: the value the next id follows.
  static int32_t IdCounter();
  static void SetIdCounter(int32_t value);
};
