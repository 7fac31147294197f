// SlotTools, core half: everything but the coin texts (SlotToolsGold.cpp).
//
// Index: [clock] · [bet] · [text] · [random] · [lists] · [files] ·
// [scheduling] · [positions] · [logging] · [scrambler]

#include "SlotCore/SlotCore/SlotTools.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <string>

#include "SlotCore/SlotCore/SlotDB.h"
#include "platform/core/Clock.h"
#include "platform/core/EngineRandom.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/TextUtil.h"
#include "platform/tween/TweenClock.h"
#include "platform/ui/Root.h"

namespace {

constexpr int64_t kSecondsPerDay = 86400;

// Days from 1970-01-01 to the proleptic Gregorian date y-m-d.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  // January and February count as the last months of the year before, which puts the leap day at
  // the end of the counted year.
  y -= m <= 2;
  // Rounds down for negative years too, where plain division would round toward zero. Each era is
  // 400 years, or 146097 days.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // Day of the year counted from 1 March; the 153/5 term yields the uneven month lengths, such as
  // 31 days before 1 April.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 719468 moves the origin from 1 March of year 0 to 1970-01-01. For 2000-03-01 the era is 5 and
  // doe is 0, so the result is 730485 - 719468 = 11017.
  return era * 146097 + doe - 719468;
}

// Unix second at which the local clock reads `localSeconds` (local wall time
// counted from 1970-01-01 00:00).
int64_t LocalToUnix(int64_t localSeconds) {
  const core::Clock& clock = core::Clock::Get();
  // The offset depends on the Unix time being sought, so it is first looked up as if the local
  // time were UTC, then again at the resulting guess. The second lookup matters close to a clock
  // change. At a constant UTC+8, local 28800 gives 0 both times.
  const int64_t guess = localSeconds - clock.UtcOffsetAt(localSeconds);
  return localSeconds - clock.UtcOffsetAt(guess);
}

// Uniform in 0..n-1 on the engine's generator; 0 without a draw when n < 1.
int64_t UniformBelow(int64_t n) {
  if (n <= 0) return 0;
  if (n <= INT_MAX) return core::EngineRandom::Global().NextInt(0, static_cast<int>(n));
  // Sums of many large weights; never met by the game's own tables.
  return static_cast<int64_t>(core::EngineRandom::Global().NextU64() % static_cast<uint64_t>(n));
}

SlotDB& DefaultStore() {
  return SlotDB::Inst("default");
}

}  // namespace

// ---- [clock] ----

int32_t SlotTools::GetNowTime() {
  return static_cast<int32_t>(core::Clock::Get().NowUnix());
}

int32_t SlotTools::Today(int hour, int min, int sec) {
  const core::Clock& clock = core::Clock::Get();
  const int64_t midnight = clock.LocalMidnight(clock.NowUnix());
  // Goes through local wall time instead of adding hours to midnight: on a day when clocks jump
  // ahead an hour in the night, 09:00 is just 8 hours after midnight.
  const int64_t localMidnight = midnight + clock.UtcOffsetAt(midnight);
  return static_cast<int32_t>(LocalToUnix(localMidnight + int64_t{hour} * 3600 + int64_t{min} * 60 + sec));
}

int32_t SlotTools::GetDay() {
  // Changes at UTC midnight, unlike Today: at UTC+8 the number steps at 08:00 local time, so the
  // two must not be mixed to detect a new day.
  return static_cast<int32_t>(core::Clock::Get().NowUnix() / kSecondsPerDay);
}

bool SlotTools::HasPassedDate(int year, int month, int day) {
  const int64_t start = LocalToUnix(DaysFromCivil(year, month, day) * kSecondsPerDay);
  return core::Clock::Get().NowUnix() >= start;
}

int32_t SlotTools::LoginDay() {
  // While the key is absent the default 0 makes this the full Unix time, a very large number.
  return GetNowTime() - DefaultStore().GetInt("first-login-time", 0);
}

// ---- [bet] ----

uint64_t SlotTools::HistoryBet() {
  return DefaultStore().GetLong("hisb", 2000);
}

uint64_t SlotTools::FixedHisBet(uint64_t /*min*/, uint64_t /*max*/) {
  // A player without a stored bet has 2000 and therefore gets 8000.
  return std::clamp<uint64_t>(HistoryBet(), 8000, 500000);
}

int SlotTools::GetDigitCount(const num::BigInt& num) {
  return num.Sign() <= 0 ? 1 : num.DigitCount();
}

// ---- [text] ----

std::string SlotTools::LTrim(std::string_view s) {
  return core::LTrim(s);
}
std::string SlotTools::RTrim(std::string_view s) {
  return core::RTrim(s);
}
std::string SlotTools::Trim(std::string_view s) {
  return core::Trim(s);
}

// ---- [random] ----

int32_t SlotTools::WeightedRandom(std::span<const std::pair<int32_t, int32_t>> table) {
  if (table.empty()) {
    core::Log::Error("WeightedRandom: empty table");
    return 0;
  }
  // Summed in 64 bits, so large 32-bit weights cannot overflow the total.
  int64_t total = 0;
  for (const auto& entry : table)
    total += entry.second;
  const int64_t x = UniformBelow(total);
  int64_t sum = 0;
  for (const auto& entry : table) {
    sum += entry.second;
    // The draw starts at 0, hence the strict comparison: with weights 1 and 3, draw 0 takes the
    // first and draws 1 to 3 the second. An entry of weight 0 adds nothing and is passed over.
    if (sum > x) return entry.first;
  }
  // Reached when the weights add up to 0, as no running sum then exceeds the draw.
  return table.back().first;
}

int32_t SlotTools::RandomSelect(std::span<const int32_t> ws, int32_t total, int32_t step, int32_t offset) {
  if (step < 1) {
    core::Log::Errorf("RandomSelect: step {} is not positive", step);
    return 0;
  }
  if (offset < 0) {
    core::Log::Errorf("RandomSelect: offset {} is negative", offset);
    return 0;
  }
  // The upper bound is exclusive, so this draws 1..total; the test keeps total + 1 from
  // overflowing at INT_MAX.
  const int x = core::EngineRandom::Range(1, total < INT_MAX ? total + 1 : INT_MAX);
  const int64_t size = static_cast<int64_t>(ws.size());
  int64_t sum = 0;
  // The bound is the list's length, not the length less the offset: a layout
  // that does not end on a weight would read past the end.
  for (int64_t k = 0; k < size; k += step) {
    const int64_t at = offset + k;
    if (at >= size) {
      core::Log::Errorf("RandomSelect: weight {} is past the list of {}", at, size);
      return 0;
    }
    sum += ws[static_cast<size_t>(at)];
    // The draw starts at 1, so >= is right here where WeightedRandom needs >. For {5, 10, 7, 30}
    // with step 2, offset 1 and total 40, a draw of 12 passes the 10, meets the sum 40 and returns
    // index 1.
    if (sum >= x) return static_cast<int32_t>(k / step);
  }
  return 0;
}

std::vector<uint16_t> SlotTools::RandomIdx(uint16_t maxIdx, uint16_t count) {
  if (count > maxIdx) {
    // Distinct draws beyond the range would never end.
    core::Log::Errorf("RandomIdx: count {} is above the range {}; cut to {}", count, maxIdx, maxIdx);
    count = maxIdx;
  }
  std::vector<bool> taken(maxIdx, false);
  std::vector<uint16_t> result;
  result.reserve(count);
  for (int c = 0; c < count; ++c) {
    int idx = 0;
    // Redraws until an unused index turns up. This ends because count is at most maxIdx, but takes
    // more draws the closer the two are.
    do {
      idx = core::EngineRandom::Range(0, maxIdx);
    } while (taken[static_cast<size_t>(idx)]);
    taken[static_cast<size_t>(idx)] = true;
    result.push_back(static_cast<uint16_t>(idx));
  }
  return result;
}

int SlotTools::ShuffleIndex(int n) {
  // A separate generator, so shuffling a list does not shift the results of the weighted picks.
  return core::EngineRandom::Shuffle().NextInt(0, n);
}

// ---- [lists] ----

std::vector<uint16_t> SlotTools::ConvertInt2Char(std::span<const int32_t> symbols) {
  std::vector<uint16_t> out;
  out.reserve(symbols.size());
  for (int32_t s : symbols)
    out.push_back(static_cast<uint16_t>(s));
  return out;
}

// ---- [files] ----

std::map<std::string, std::vector<std::string>> SlotTools::ReadCsvWithHeaders(const std::string& path) {
  std::map<std::string, std::vector<std::string>> columns;
  std::optional<std::string> text = core::Files::ReadText(path);
  if (!text) {
    core::Log::Errorf("ReadCsvWithHeaders: cannot read {}", path);
    return columns;
  }
  // This view and the lines cut from it point into text, which has to stay alive and unchanged
  // until the fields are split off.
  std::string_view rest = *text;
  // A UTF-8 byte order mark would otherwise become part of the first column's name.
  if (rest.starts_with("\xEF\xBB\xBF")) rest.remove_prefix(3);

  // Lines end at "\n", "\r\n" or "\r"; a final line end opens no empty line.
  std::vector<std::string_view> lines;
  while (!rest.empty()) {
    const size_t end = rest.find_first_of("\r\n");
    if (end == std::string_view::npos) {
      lines.push_back(rest);
      break;
    }
    lines.push_back(rest.substr(0, end));
    // "\r\n" is passed as one line end; taken as two, it would put an empty line after each row.
    const size_t next =
        rest[end] == '\r' && end + 1 < rest.size() && rest[end + 1] == '\n' ? end + 2 : end + 1;
    rest.remove_prefix(next);
  }
  if (lines.empty()) return columns;

  const std::vector<std::string> header = core::Split(lines[0], ",");
  // Creates each column up front, so a file with just a header still returns its names, with empty
  // lists.
  for (const std::string& name : header)
    columns[name];
  for (size_t i = 1; i < lines.size(); ++i) {
    std::vector<std::string> fields = core::Split(lines[i], ",");
    // Dropping the whole line keeps the columns in step: with distinct names, entry i of each list
    // comes from the same row.
    if (fields.size() != header.size()) continue;
    for (size_t k = 0; k < fields.size(); ++k)
      columns[header[k]].push_back(std::move(fields[k]));
  }
  return columns;
}

core::ByteReader SlotTools::GetJsonBuffer(core::ByteView bs) {
  core::ByteReader reader(bs);
  reader.ReadInt32();
  return reader;
}

// ---- [scheduling] ----

void SlotTools::DelayCall(float time, std::function<void()> callback) {
  if (!callback) return;
  tween::TweenClock::ui().Delay(time, std::move(callback));
}

void SlotTools::LaterCall(float delay, std::function<void()> f) {
  // The interval is appended first; in the other order the call would run at once and the wait
  // would follow it.
  tween::TweenClock::lib().NewSequence().AppendInterval(delay).AppendCallback(std::move(f));
}

// ---- [positions] ----

void SlotTools::SetScreenOrientation(bool /*land*/) {}

ui::Vec2 SlotTools::GetLogicPos(ui::Vec2 pos) {
  return ui::Root::Inst().GlobalToLocal(pos);
}

// ---- [logging] ----

void SlotTools::SlotLog(std::string_view k, std::string_view v) {
  core::Log::Errorf("SlotLog {}: {}", k, v);
}

// ---- [scrambler] ----

core::Bytes SlotTools::DecodeBundle(core::ByteView originalBytes) {
  // The key byte is the position masked to 7 bits, so it repeats every 128 bytes.
  constexpr size_t kMask = 0x7F;
  core::Bytes out(originalBytes.size());
  for (size_t i = 0; i < originalBytes.size(); ++i) {
    // Byte 130 is XORed with 2, and bytes 0, 128 and 256 with 0, so those stay as they are. The
    // position counts from the start of the buffer, so a slice from the middle decodes correctly
    // only if it begins at a multiple of 128.
    out[i] = static_cast<uint8_t>(originalBytes[i] ^ static_cast<uint8_t>(i & kMask));
  }
  return out;
}
