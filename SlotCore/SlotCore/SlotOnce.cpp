/*
 * Keeps named counters that each carry a validity window, a cool-down window and a condition on
 * the count, and stores them as a salted binary record. Callers reach the one registry through
 * Inst, which reloads it when its source has gone stale; the daily and counting helpers then build
 * on Add, Reset, Trigger and IsDone. Changes stay in memory until Save is called. The record
 * carries no field names, so Read and the Save methods must agree on the order of fields.
 */
#include "SlotCore/SlotCore/SlotOnce.h"

#include <utility>

#include "SlotCore/SDK/OrvelSdk.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/core/Lazy.h"
#include "platform/core/Log.h"

namespace {

constexpr int32_t kDay = 86400;
constexpr const char* kLastVersionKey = "*last-version*";

std::string VersionKey() {
  return OrvelSdk::Instance().GetRemoteConfigString("CONFIG_KEY_VERSION_NAME");
}

void WriteSalted(core::ByteWriter& w, int32_t v, int32_t salt) {
  SlotDB::WriteInt(w, SlotDB::AddSalt(v, salt));
}

int32_t ReadSalted(core::ByteReader& r, int32_t salt) {
  return SlotDB::SubSalt(SlotDB::ReadInt(r), salt);
}

// Counts and steps come from the file too; they wrap like the file's ints
// rather than overflow.
int32_t WrapAdd(int32_t a, int32_t b) {
  return SlotDB::AddSalt(a, b);
}

// A flag counted again from nothing, over `scope`.
void Restart(OnceEvent& e, const Scope& scope) {
  // Condition, step, cool-down window and last trigger time stay as they were, so a restarted flag
  // keeps its rule.
  e._s = scope;
  e._count = 0;
}

}  // namespace

// ---- Amount ----

bool Amount::Match(int32_t v) const {
  // The value tested stands on the left, the threshold on the right: GE(4) is false for 3 and true
  // from 4 on.
  switch (_type) {
    case '<':
      return v < _count;
    case '~':
      return v <= _count;
    case '=':
      return v == _count;
    case '>':
      return v > _count;
    case '!':
      return v >= _count;
    default:
      return false;
  }
}

void Amount::Save(core::ByteWriter& w, int32_t salt) const {
  WriteSalted(w, _count, salt);
  WriteSalted(w, _type, salt);
}

// ---- Scope ----

Scope Scope::TODAY() {
  const int32_t start = SlotTools::Today();
  return {start, start + kDay};
}

Scope Scope::THIS_VERSION() {
  const std::string key = VersionKey();
  SlotDB& store = SlotDB::Inst("default");
  if (store.HasInt(key)) return {store.GetInt(key), kForever};
  const std::string last = store.GetString(kLastVersionKey);
  // Only the latest version's start is kept, so going back to an earlier version opens a new
  // window.
  if (!last.empty()) store.RemoveInt(last);
  store.SetString(kLastVersionKey, key);
  const int32_t now = SlotTools::GetNowTime();
  store.SetInt(key, now);
  return {now, kForever};
}

void Scope::Save(core::ByteWriter& w, int32_t salt) const {
  WriteSalted(w, _start, salt);
  WriteSalted(w, _end, salt);
}

// ---- OnceEvent ----

bool OnceEvent::IsExpired() const {
  // Strict, because the end second still belongs to the window, as in Scope::Match.
  return _s._end < SlotTools::GetNowTime();
}

void OnceEvent::Save(core::ByteWriter& w, int32_t salt) const {
  // Read takes these nine integers back in the same order, right after the name.
  _s.Save(w, salt);
  _t.Save(w, salt);
  _a.Save(w, salt);
  WriteSalted(w, _count, salt);
  WriteSalted(w, _doneTime, salt);
  WriteSalted(w, _step, salt);
}

// ---- SlotOnce ----

SlotOnce& SlotOnce::Inst() {
  SlotOnce& once = core::Lazy<SlotOnce>::Inst();
  // Checked on every access. A reload empties the map, so a pointer into events must not be kept
  // across calls to Inst.
  if (once.source_.Stale()) {
    if (!once.events.empty())
      core::Log::Warningf("SlotOnce: flags set before login are dropped; the player's \"{}\" is read", kFile);
    once.Load();
  }
  return once;
}

SlotOnce::SlotOnce() {
  Load();
}

// Every version up to the current one is read.
void SlotOnce::Load() {
  // Cleared together with the map, whose entry the hint points to.
  hint_ = nullptr;
  events.clear();
  source_.Read(
      kFile, [this](core::ByteReader& r, int32_t /*version*/, int32_t salt) { Read(r, salt); }, kVersion);
}

void SlotOnce::Read(core::ByteReader& r, int32_t salt) {
  const int32_t count = ReadSalted(r, salt);
  if (!r.ok() || count <= 0) return;
  for (int32_t i = 0; i < count; ++i) {
    std::string name = SlotDB::ReadUTF8(r);
    OnceEvent e;
    e._s._start = ReadSalted(r, salt);
    e._s._end = ReadSalted(r, salt);
    e._t._start = ReadSalted(r, salt);
    e._t._end = ReadSalted(r, salt);
    // Read into locals first: the evaluation order of constructor arguments is unspecified, so two
    // reads inside the call could swap threshold and code.
    const int32_t threshold = ReadSalted(r, salt);
    const int32_t code = ReadSalted(r, salt);
    e._a = Amount(threshold, code);
    e._count = ReadSalted(r, salt);
    e._doneTime = ReadSalted(r, salt);
    e._step = ReadSalted(r, salt);
    // A record cut short by the end of the file is dropped; ReadDB reports it.
    if (!r.ok()) return;
    events.emplace(std::move(name), e);  // a repeated name keeps its first record
  }
}

void SlotOnce::Add(std::string_view name, const Scope& scope, const Amount& amount, int32_t step) {
  if (Has(name)) return;
  OnceEvent e;
  e._s = scope;
  e._a = amount;
  e._step = step;
  events.emplace(std::string(name), e);
}

bool SlotOnce::Has(std::string_view name) const {
  return events.find(name) != events.end();
}

bool SlotOnce::Trigger(std::string_view name) {
  auto it = events.find(name);
  if (it == events.end()) return false;
  OnceEvent& e = it->second;
  const int32_t now = SlotTools::GetNowTime();
  e._count = WrapAdd(e._count, 1);
  e._doneTime = now;
  // With a step of 60, a trigger at 1000 sets the window 1000 to 1060, and IsAlive answers false
  // until 1061.
  if (e._step > 0) e._t = {now, WrapAdd(now, e._step)};
  return e._a.Match(e._count);
}

int32_t SlotOnce::GetCount(std::string_view name) const {
  auto it = events.find(name);
  return it == events.end() ? 0 : it->second._count;
}

bool SlotOnce::IsDone(std::string_view name) const {
  auto it = events.find(name);
  return it != events.end() && it->second._a.Match(it->second._count);
}

void SlotOnce::Remove(std::string_view name) {
  auto it = events.find(name);
  if (it == events.end()) return;
  // Must come before the erase, which would leave IsToday with a dangling pointer.
  if (hint_ == &it->second) hint_ = nullptr;
  events.erase(it);
}

void SlotOnce::Reset(std::string_view name, const Scope& scope) {
  auto it = events.find(name);
  if (it != events.end()) Restart(it->second, scope);
}

bool SlotOnce::Expired(std::string_view name) const {
  auto it = events.find(name);
  return it == events.end() || it->second.IsExpired();
}

// The amount counts only when the flag is created; a later day's Reset keeps the stored condition.
bool SlotOnce::TriggerTodayEvent(std::string_view name, const Amount& amount) {
  if (!Has(name))
    Add(name, Scope::TODAY(), amount, 0);
  else if (Expired(name))
    Reset(name, Scope::TODAY());
  return Trigger(name);
}

bool SlotOnce::TriggerTodayEvent(std::string_view name, int32_t count) {
  if (!Has(name)) {
    // With a count of 4, a new name answers false here, the next three calls count 1 to 3, and the
    // fifth call reaches 4 and answers true.
    Add(name, Scope::TODAY(), Amount::GE(count), 0);
    return false;
  }
  // Expiry comes before IsDone, which looks at the count alone and would still answer true for an
  // earlier day's finished flag.
  if (Expired(name)) Reset(name, Scope::TODAY());
  if (IsDone(name)) return true;
  return Trigger(name);
}

int32_t SlotOnce::TriggerCount(std::string_view name) {
  if (!Has(name)) Add(name, Scope::ANY_TIME(), Amount::GE(Scope::kForever), 0);
  Trigger(name);
  return GetCount(name);
}

// Asked on every losing spin: the flag is found once.
bool SlotOnce::IsToday(std::string_view name) {
  // The null test comes first: after Remove or Load, hintName_ may view a key that is gone.
  if (!hint_ || hintName_ != name) {
    auto it = events.find(name);
    if (it == events.end()) {
      Add(name, Scope::TODAY(), Amount::GE(Scope::kForever), 0);
      return false;
    }
    // Inserting into a std::map moves no entries, so this pointer survives later Adds. The name is
    // viewed from the map's own key, since the caller's buffer may not outlive the call.
    hint_ = &it->second;
    hintName_ = it->first;
  }
  OnceEvent& e = *hint_;
  if (e.IsExpired()) {
    Restart(e, Scope::TODAY());
    return false;
  }
  return true;
}

bool SlotOnce::IsAlive(std::string_view name) const {
  auto it = events.find(name);
  if (it == events.end()) return false;
  const OnceEvent& e = it->second;
  const int32_t now = SlotTools::GetNowTime();
  if (!e._s.Match(now)) return false;
  // With a step, a trigger opens a cool-down window during which the flag rests.
  if (e._step > 0 && e._doneTime != 0 && e._t.Match(now)) return false;
  return true;
}

bool SlotOnce::Save() const {
  if (!source_.MaySave(kFile)) return false;
  return SlotDB::SaveDB(kFile, kVersion, [this](core::ByteWriter& w, int32_t /*version*/, int32_t salt) {
    // The count leads because Read loops by it; names are written without salt.
    WriteSalted(w, static_cast<int32_t>(events.size()), salt);
    for (const auto& [name, e] : events) {
      SlotDB::WriteUTF8(w, name);
      e.Save(w, salt);
    }
  });
}
