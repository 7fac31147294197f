/*
 * Stores countdown ends and day marks as decimal text and works out each answer from the clock
 * when asked, so nothing ticks or calls back. The end and the mark are independent: Start does not
 * set the mark, so the caller must also call MarkStartedToday.
 */
#include "SlotCore/Helper/CountdownTimer.h"

#include "SlotCore/Helper/StoredTime.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "platform/core/Clock.h"

namespace {

SlotDB& Store() {
  return SlotDB::Inst("default");
}

std::string EndKey(std::string_view key) {
  return CountdownTimer::KeyPrefix + std::string(key);
}
std::string TodayKey(std::string_view key) {
  return CountdownTimer::TodayKeyPrefix + std::string(key);
}

// 1 to 366, as the mark stores it.
int UtcDayOfYear() {
  return core::Clock::ToUtc(core::Clock::Get().NowUnix()).yearDay + 1;
}

}  // namespace

void CountdownTimer::Start(std::string_view key, int64_t durationSeconds) {
  Store().SetString(EndKey(key), std::to_string(core::Clock::Get().NowUnix() + durationSeconds));
}

int32_t CountdownTimer::GetRemain(std::string_view key) {
  const std::string k = EndKey(key);
  const auto end = countdown_detail::ParseStoredNumber(Store().GetString(k), "CountdownTimer " + k);
  if (!end) return 0;
  // Unsigned subtraction may wrap without undefined behaviour, whatever number was stored. An end
  // 10 seconds ago comes out as -10 after the casts.
  const uint64_t diff = static_cast<uint64_t>(*end) - static_cast<uint64_t>(core::Clock::Get().NowUnix());
  return static_cast<int32_t>(static_cast<uint32_t>(diff));
}

bool CountdownTimer::HasStartedToday(std::string_view key) {
  const std::string k = TodayKey(key);
  const auto day = countdown_detail::ParseStoredNumber(Store().GetString(k), "CountdownTimer " + k);
  // A missing or unreadable mark counts as not started.
  return day && *day == UtcDayOfYear();
}

void CountdownTimer::MarkStartedToday(std::string_view key) {
  Store().SetString(TodayKey(key), std::to_string(UtcDayOfYear()));
}

void CountdownTimer::Clear(std::string_view key) {
  Store().RemoveString(EndKey(key));
  Store().RemoveString(TodayKey(key));
}
