/*
 * Compares local calendar dates and not elapsed time, so 23:59 and 00:01 are different days.
 * IsNewDay changes nothing, so it stays true until the caller runs SaveToday.
 */
#include "SlotCore/Helper/DailyResetHelper.h"

#include <string>

#include "SlotCore/Helper/StoredTime.h"
#include "platform/core/Clock.h"
#include "platform/core/Prefs.h"

void DailyResetHelper::Init(std::string_view key) {
  // An existing time is kept, so a reset still due is not lost.
  if (!core::Prefs::Inst().HasKey(key)) SaveToday(key);
}

bool DailyResetHelper::IsNewDay(std::string_view key) {
  const std::string stored = core::Prefs::Inst().GetString(key, "0");
  const int64_t last =
      countdown_detail::ParseStoredNumber(stored, "DailyResetHelper " + std::string(key)).value_or(0);
  const core::Clock& clock = core::Clock::Get();
  const auto a = clock.ToLocal(last);
  const auto b = clock.ToLocal(clock.NowUnix());
  return a.year != b.year || a.month != b.month || a.day != b.day;
}

void DailyResetHelper::SaveToday(std::string_view key) {
  core::Prefs& prefs = core::Prefs::Inst();
  prefs.SetString(key, std::to_string(core::Clock::Get().NowUnix()));
  prefs.Save();
}
