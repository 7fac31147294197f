#pragma once
// Named countdown timers on the wall clock, surviving restarts through the
// record file "gamestl".
//
// Index: SlotTimerField · SlotTimerConfig · SlotTimer (registry, lookups,
// Travel/RunTimer, Tick, Parse/Format, Save)

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "SlotCore/SlotCore/SlotDB.h"
#include "platform/core/ByteReader.h"
#include "platform/core/ByteWriter.h"

namespace ui {
class Object;
}

// The layouts of SlotTimer::Format.
enum class SlotTimerField : int { DHMS = 0, HMS = 1, MS = 2 };

// One timer: a start and a duration in Unix seconds, optionally paused.
class SlotTimerConfig {
 public:
  SlotTimerConfig() = default;
  SlotTimerConfig(std::string name, int32_t seconds, int32_t start)
      : _seconds(seconds), _start(start), _name(std::move(name)) {}

  const std::string& name() const { return _name; }

  // Negative once overdue; a paused timer counts to its pause time.
  int32_t LeftSeconds() const;
  int32_t LeftSeconds2() const { return 1; }
  bool IsUp() const { return LeftSeconds() <= 0; }
  int32_t EndTimestamp() const { return _start + _seconds; }
  int32_t GetSeconds() const { return _seconds; }
  // Restarts now with delta seconds plus what was left (just delta when overdue).
  void UpdateSeconds(int32_t delta);
  void Pause();
  void Resume();
  void MarkRemoved() { _removed = true; }
  bool IsRemoved() const { return _removed; }

  // Name, then start, duration and pause time, each + salt.
  void Save(core::ByteWriter& w, int32_t salt) const;
  void Read(core::ByteReader& r, int32_t salt);

 private:
  int32_t _seconds = 0;
  int32_t _start = 0;
  int32_t _paused = 0;  // 0 while running
  bool _removed = false;
  std::string _name;
};

// The registry of timers by name; created on first use, reading "gamestl".
// Used before login it reads nothing; the first use after login reads the
// player's file (dropping what was changed before), and Save never writes
// what was not read from the current root. Lookups of a missing name log an
// error and answer 0 or false.
class SlotTimer {
 public:
  using OnTick = std::function<void(int32_t value)>;

  static constexpr const char* kFile = "gamestl";
  static constexpr int32_t kVersion = 1;

  static SlotTimer& Inst();

  SlotTimer();

  // A timer of that duration starting now; an existing name is logged and kept.
  void Create(std::string_view name, int32_t seconds);
  bool Has(std::string_view name) const;
  int32_t GetLeftTime(std::string_view name) const;
  int32_t GetEndTimestamp(std::string_view name) const;
  int32_t GetSeconds(std::string_view name) const;
  bool IsUp(std::string_view name) const;
  // Exists and has time left; never logs.
  bool IsTick(std::string_view name) const;
  void Pause(std::string_view name);
  void Resume(std::string_view name);
  // Creates the timer, or restarts it with delta plus what was left.
  void Travel(std::string_view name, int32_t deltaSeconds);
  // True on the call that creates it and while it runs. A looping timer that
  // is up restarts once `interval` seconds have passed since its end.
  bool RunTimer(std::string_view name, int32_t seconds, bool loop = false, int32_t interval = 0);
  void Remove(std::string_view name);

  // Drives a countdown display: onTick(seconds left) now and then once a
  // second, on a loop bound to `node` (which replaces the node's earlier
  // tweens), ending after it reported 0. A timer that is missing or has run
  // out reports 0 once and starts nothing.
  void Tick(const std::shared_ptr<ui::Object>& node, std::string_view name, OnTick onTick);
  // Like Tick, reporting 1 while the timer runs and 0 once it has ended.
  void Tick2(const std::shared_ptr<ui::Object>& node, std::string_view name, OnTick onTick);

  static void Parse(int32_t leftSeconds, int32_t& day, int32_t& hour, int32_t& min, int32_t& sec);
  // Two digits at least for each part: DHMS "01:01:01:01", HMS counts days as
  // hours ("25:01:01"), MS keeps minutes within the hour ("01:01").
  static std::string Format(int32_t seconds, SlotTimerField field);

  // Writes "gamestl"; true when the file was written.
  bool Save() const;

 private:
  void Load();
  std::shared_ptr<SlotTimerConfig> Find(std::string_view name) const;
  // Find, logging when the name is missing.
  std::shared_ptr<SlotTimerConfig> Require(std::string_view name, const char* op) const;
  void StartTick(const std::shared_ptr<ui::Object>& node, std::string_view name, OnTick onTick, bool binary);

  // Shared so a running Tick keeps its timer after Remove.
  std::map<std::string, std::shared_ptr<SlotTimerConfig>, std::less<>> timers_;
  int tickSerial_ = 0;
  SlotDBSource source_;
};
