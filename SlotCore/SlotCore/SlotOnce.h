#pragma once
// Counted once-flags: "three times today", "first time today", "how often
// ever", kept in the record file "tevrin".
//
// Index: Amount · Scope · OnceEvent · SlotOnce

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "SlotCore/SlotCore/SlotDB.h"
#include "platform/core/ByteReader.h"
#include "platform/core/ByteWriter.h"

// A condition on a count: a threshold and a comparison named by a character
// code, which the record file keeps as its numeric value.
struct Amount {
  int32_t _count = 0;
  int32_t _type = 0;

  Amount() = default;
  Amount(int32_t count, int32_t type) : _count(count), _type(type) {}
  Amount(const Amount& other) = default;
  Amount& operator=(const Amount& other) = default;

  static Amount L(int32_t t) { return {t, '<'}; }
  static Amount LE(int32_t t) { return {t, '~'}; }
  static Amount E(int32_t t) { return {t, '='}; }
  static Amount G(int32_t t) { return {t, '>'}; }
  static Amount GE(int32_t t) { return {t, '!'}; }

  // An unknown code matches nothing.
  bool Match(int32_t v) const;
  // Threshold + salt, then the code + salt.
  void Save(core::ByteWriter& w, int32_t salt) const;
};

// A window of Unix seconds, both ends included.
struct Scope {
  int32_t _start = 0;
  int32_t _end = 0;

  static constexpr int32_t kForever = 2147483647;

  bool Match(int32_t t) const { return _start <= t && t <= _end; }

  // Today's local midnight to that + 86400.
  static Scope TODAY();
  // From the moment this app version was first seen to the end of time. The
  // version key is the SDK's remote text "CONFIG_KEY_VERSION_NAME" (empty
  // without the SDK); the "default" store keeps the start under it.
  static Scope THIS_VERSION();
  static Scope ANY_TIME() { return {0, kForever}; }
  static Scope THIS_APP() { return ANY_TIME(); }

  void Save(core::ByteWriter& w, int32_t salt) const;
};

// One flag: a validity window, a cool-down window, a count and its condition.
struct OnceEvent {
  Scope _s;
  Scope _t = Scope::ANY_TIME();
  Amount _a;
  int32_t _count = 0;
  int32_t _doneTime = 0;
  int32_t _step = 0;

  // The validity window ended before now.
  bool IsExpired() const;
  void Save(core::ByteWriter& w, int32_t salt) const;
};

// The registry of once-flags by name; created on first use, reading "tevrin".
// Used before login it reads nothing; the first use after login reads the
// player's file (dropping what was changed before), and Save never writes
// what was not read from the current root.
class SlotOnce {
 public:
  static constexpr const char* kFile = "tevrin";
  static constexpr int32_t kVersion = 1;

  static SlotOnce& Inst();

  SlotOnce();
  // The hint points into this object's own map.
  SlotOnce(const SlotOnce&) = delete;
  SlotOnce& operator=(const SlotOnce&) = delete;

  // Erase only through Remove: IsToday keeps a pointer to the entry it found.
  std::map<std::string, OnceEvent, std::less<>> events;

  // A new name only; an existing flag is left untouched.
  void Add(std::string_view name, const Scope& scope, const Amount& amount, int32_t step = 0);
  bool Has(std::string_view name) const;
  // Counts one trigger and answers whether the new count matches; a missing
  // name answers false and creates nothing.
  bool Trigger(std::string_view name);
  int32_t GetCount(std::string_view name) const;
  bool IsDone(std::string_view name) const;
  void Remove(std::string_view name);
  // A new validity window and count 0, when the flag exists.
  void Reset(std::string_view name, const Scope& scope);
  // True for a missing name.
  bool Expired(std::string_view name) const;
  // A daily flag with this condition; the first call of a day is counted.
  bool TriggerTodayEvent(std::string_view name, const Amount& amount);
  // A daily flag needing `count` triggers; the call that creates it is not
  // counted, and once done it answers true without counting.
  bool TriggerTodayEvent(std::string_view name, int32_t count);
  // An everlasting counter; answers the count after this trigger.
  int32_t TriggerCount(std::string_view name);
  // False on the first call of each day (and ever), true on later calls.
  bool IsToday(std::string_view name);
  // In its validity window and not cooling down after a trigger.
  bool IsAlive(std::string_view name) const;
  // Writes "tevrin"; true when the file was written.
  bool Save() const;

 private:
  void Load();
  void Read(core::ByteReader& r, int32_t salt);

  SlotDBSource source_;
  // The entry IsToday found last (every losing spin asks for the same one).
  OnceEvent* hint_ = nullptr;
  std::string_view hintName_;
};
