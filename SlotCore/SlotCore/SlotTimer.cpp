/*
 * Keeps named countdowns as a start second and a duration, so time left is worked out from the
 * clock on demand and nothing has to run meanwhile. Inst is the way in: it reloads the registry
 * when its source has gone stale, before handing it out. Lookups go through Find, or through
 * Require where a missing name is worth a log line. Countdown displays run as looping tweens that
 * share ownership of their timer. Save and Load use the same order of salted fields and must
 * change together.
 */
#include "SlotCore/SlotCore/SlotTimer.h"

#include <algorithm>
#include <utility>

#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/core/CsFormat.h"
#include "platform/core/Lazy.h"
#include "platform/core/Log.h"
#include "platform/tween/TweenClock.h"
#include "platform/ui/Object.h"

namespace {

int32_t Now() {
  return SlotTools::GetNowTime();
}

// Must stay the exact inverse of ReadSalted, with the same salt on both sides, or times come back
// shifted.
void WriteSalted(core::ByteWriter& w, int32_t v, int32_t salt) {
  SlotDB::WriteInt(w, SlotDB::AddSalt(v, salt));
}

int32_t ReadSalted(core::ByteReader& r, int32_t salt) {
  return SlotDB::SubSalt(SlotDB::ReadInt(r), salt);
}

// Times and durations come from the file too; they wrap like the file's ints
// rather than overflow.
int32_t Add(int32_t a, int32_t b) {
  return SlotDB::AddSalt(a, b);
}
int32_t Sub(int32_t a, int32_t b) {
  return SlotDB::SubSalt(a, b);
}

}  // namespace

// ---- SlotTimerConfig ----

int32_t SlotTimerConfig::LeftSeconds() const {
  // Start 1000 and duration 60 give 15 at second 1045. Paused at 1020, it stays at 40 however late
  // it is asked.
  return Sub(Add(_start, _seconds), _paused != 0 ? _paused : Now());
}

void SlotTimerConfig::UpdateSeconds(int32_t delta) {
  // Taken before the fields below change, since it is computed from them. With 15 left, a delta of
  // 60 gives 75; when 5 overdue it gives 60, so lateness is not charged to the new run.
  const int32_t left = LeftSeconds();
  _seconds = left < 0 ? delta : Add(delta, left);
  _start = Now();
}

void SlotTimerConfig::Pause() {
  // A second Pause keeps the first pause time; moving it would count the time in between as run.
  if (_paused == 0) _paused = Now();
}

void SlotTimerConfig::Resume() {
  if (_paused == 0) return;
  // Shifts the start by the length of the pause, so the time left is unchanged: start 1000, paused
  // at 1020, resumed at 1050 gives start 1030, and 40 of 60 seconds are still left.
  _start = Add(_start, Sub(Now(), _paused));
  _paused = 0;
}

void SlotTimerConfig::Save(core::ByteWriter& w, int32_t salt) const {
  SlotDB::WriteUTF8(w, _name);
  WriteSalted(w, _start, salt);
  WriteSalted(w, _seconds, salt);
  WriteSalted(w, _paused, salt);
}

// Reads the fields in the order Save writes them. The removed mark is not stored, so a timer read
// back starts unmarked.
void SlotTimerConfig::Read(core::ByteReader& r, int32_t salt) {
  _name = SlotDB::ReadUTF8(r);
  _start = ReadSalted(r, salt);
  _seconds = ReadSalted(r, salt);
  _paused = ReadSalted(r, salt);
  _removed = false;
}

// ---- SlotTimer: registry ----

SlotTimer& SlotTimer::Inst() {
  SlotTimer& timers = core::Lazy<SlotTimer>::Inst();
  // Checked on each access, so a caller should fetch Inst again rather than assume that timers it
  // saw earlier are still registered.
  if (timers.source_.Stale()) {
    if (!timers.timers_.empty())
      core::Log::Warningf("SlotTimer: timers set before login are dropped; the player's \"{}\" is read",
                          kFile);
    timers.Load();
  }
  return timers;
}

SlotTimer::SlotTimer() {
  Load();
}

void SlotTimer::Load() {
  // Emptied before reading, so timers of an earlier source cannot mix with the ones read now, even
  // when the read yields nothing.
  timers_.clear();
  source_.Read(
      kFile,
      [this](core::ByteReader& r, int32_t version, int32_t salt) {
        // Nothing is read from a record of another version, because its field layout is not known
        // here.
        if (version != kVersion) {
          SlotDB::MarkDamaged(r, fmt::format("unknown timer version {}", version));
          return;
        }
        const int32_t count = ReadSalted(r, salt);
        // The count comes from the file: r.ok() ends the loop early when it promises more timers
        // than the data holds, and a negative count reads none.
        for (int32_t i = 0; i < count && r.ok(); ++i) {
          auto timer = std::make_shared<SlotTimerConfig>();
          timer->Read(r, salt);
          // A timer cut short by the end of the file is dropped; ReadDB reports it.
          if (!r.ok()) break;
          const std::string name = timer->name();
          // A name that occurs twice keeps the timer read last.
          timers_[name] = std::move(timer);
        }
      },
      kVersion);
}

std::shared_ptr<SlotTimerConfig> SlotTimer::Find(std::string_view name) const {
  auto it = timers_.find(name);
  return it == timers_.end() ? nullptr : it->second;
}

std::shared_ptr<SlotTimerConfig> SlotTimer::Require(std::string_view name, const char* op) const {
  auto timer = Find(name);
  if (!timer) core::Log::Errorf("SlotTimer::{}: no timer \"{}\"", op, name);
  return timer;
}

void SlotTimer::Create(std::string_view name, int32_t seconds) {
  if (Has(name)) {
    core::Log::Errorf("SlotTimer::Create: timer \"{}\" already exists", name);
    return;
  }
  timers_.emplace(std::string(name), std::make_shared<SlotTimerConfig>(std::string(name), seconds, Now()));
}

bool SlotTimer::Has(std::string_view name) const {
  return timers_.find(name) != timers_.end();
}

int32_t SlotTimer::GetLeftTime(std::string_view name) const {
  auto timer = Require(name, "GetLeftTime");
  return timer ? timer->LeftSeconds() : 0;
}

int32_t SlotTimer::GetEndTimestamp(std::string_view name) const {
  auto timer = Require(name, "GetEndTimestamp");
  return timer ? timer->EndTimestamp() : 0;
}

int32_t SlotTimer::GetSeconds(std::string_view name) const {
  auto timer = Require(name, "GetSeconds");
  return timer ? timer->GetSeconds() : 0;
}

bool SlotTimer::IsUp(std::string_view name) const {
  auto timer = Require(name, "IsUp");
  // A missing timer is neither up nor ticking, so a false answer here does not prove that time is
  // left. At exactly 0 seconds left a timer counts as up.
  return timer && timer->LeftSeconds() < 1;
}

bool SlotTimer::IsTick(std::string_view name) const {
  auto timer = Find(name);
  return timer && timer->LeftSeconds() > 0;
}

void SlotTimer::Pause(std::string_view name) {
  if (auto timer = Require(name, "Pause")) timer->Pause();
}

void SlotTimer::Resume(std::string_view name) {
  if (auto timer = Require(name, "Resume")) timer->Resume();
}

void SlotTimer::Travel(std::string_view name, int32_t deltaSeconds) {
  if (auto timer = Find(name))
    timer->UpdateSeconds(deltaSeconds);
  else
    Create(name, deltaSeconds);
}

// Without loop, a timer that has run out stays registered and keeps answering false until it is
// removed or restarted by Travel.
bool SlotTimer::RunTimer(std::string_view name, int32_t seconds, bool loop, int32_t interval) {
  auto timer = Find(name);
  if (!timer) {
    Create(name, seconds);
    return true;
  }
  const bool up = timer->LeftSeconds() < 1;
  if (!loop || !up) return !up;
  // The call that restarts the timer still answers false; the next one sees it running. With an
  // end at 5000 and an interval of 3600, calls from 5000 on answer false, and the first one at
  // 8600 or later restarts it with the full duration.
  if (Now() >= Add(timer->EndTimestamp(), interval)) Travel(name, seconds);
  return false;
}

void SlotTimer::Remove(std::string_view name) {
  auto it = timers_.find(name);
  if (it != timers_.end()) timers_.erase(it);
}

// ---- SlotTimer: countdown display ----

void SlotTimer::Tick(const std::shared_ptr<ui::Object>& node, std::string_view name, OnTick onTick) {
  StartTick(node, name, std::move(onTick), /*binary=*/false);
}

void SlotTimer::Tick2(const std::shared_ptr<ui::Object>& node, std::string_view name, OnTick onTick) {
  StartTick(node, name, std::move(onTick), /*binary=*/true);
}

void SlotTimer::StartTick(const std::shared_ptr<ui::Object>& node, std::string_view name, OnTick onTick,
                          bool binary) {
  if (!onTick) return;
  // Also covers a missing name, so the Find below cannot come back null.
  if (!IsTick(name)) {
    onTick(0);
    return;
  }
  auto timer = Find(name);
  onTick(binary ? 1 : timer->LeftSeconds());

  tween::TweenClock& clock = tween::TweenClock::lib();
  const core::WeakDisposable target = node;
  // Comes before the new loop is bound to this target; done afterwards it would end that loop too.
  if (node) clock.KillByTarget(target);
  // The loop ends itself by id, so its callback holds no handle to its own tween.
  std::string id = "SlotTimer.Tick." + std::to_string(++tickSerial_);
  // Owns the timer and the callback by value, since the loop outlives this call.
  auto report = [timer, onTick = std::move(onTick), binary, id] {
    // The clock may have passed the end between two reports, so an overdue value is raised to 0.
    const int32_t value = timer->IsRemoved() ? 0 : std::max(0, timer->LeftSeconds());
    onTick(binary ? (value >= 1 ? 1 : 0) : value);
    // Runs after the report, so the display hears the final 0 before the loop ends.
    if (value < 1) tween::TweenClock::lib().KillById(id);
  };
  tween::Sequence loop = clock.NewSequence();
  loop.AppendCallback(std::move(report)).AppendInterval(1.0).SetLoops(-1).SetId(id);
  // Without a node the loop has no target to be killed by and runs until the timer ends.
  if (node) loop.SetTarget(target);
}

// ---- SlotTimer: texts ----

void SlotTimer::Parse(int32_t leftSeconds, int32_t& day, int32_t& hour, int32_t& min, int32_t& sec) {
  // The operators work left to right: 90061 % 86400 is 3661, and / 3600 gives hour 1, so 90061
  // splits into 1 day, 1 hour, 1 minute and 1 second. Negative input gives parts that are negative
  // or zero.
  day = leftSeconds / 86400;
  hour = leftSeconds % 86400 / 3600;
  min = leftSeconds % 3600 / 60;
  sec = leftSeconds % 60;
}

std::string SlotTimer::Format(int32_t seconds, SlotTimerField field) {
  int32_t day = 0, hour = 0, min = 0, sec = 0;
  Parse(seconds, day, hour, min, sec);
  switch (field) {
    case SlotTimerField::DHMS:
      return core::CsFormat("{0:D2}:{1:D2}:{2:D2}:{3:D2}", {day, hour, min, sec});
    case SlotTimerField::HMS:
      return core::CsFormat("{0:D2}:{1:D2}:{2:D2}", {day * 24 + hour, min, sec});
    case SlotTimerField::MS:
      return core::CsFormat("{0:D2}:{1:D2}", {min, sec});
  }
  // Reached just for a value outside the enum; the seconds are then shown as a plain number.
  return std::to_string(seconds);
}

// ---- SlotTimer: record ----

bool SlotTimer::Save() const {
  if (!source_.MaySave(kFile)) return false;
  return SlotDB::SaveDB(kFile, kVersion, [this](core::ByteWriter& w, int32_t /*version*/, int32_t salt) {
    // The count goes first because Load needs it to know how many timers follow.
    WriteSalted(w, static_cast<int32_t>(timers_.size()), salt);
    for (const auto& [name, timer] : timers_)
      timer->Save(w, salt);
  });
}
