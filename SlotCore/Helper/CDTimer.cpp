/*
 * Keeps a countdown's end as stored text and follows it with a chain of one-second delays. Start
 * writes an end only when none lies ahead, then Tick enters TickChain. Each link reads the store
 * and the clock again, so late ticks do not stretch the countdown, and a key removed in the
 * meantime makes the next link finish.
 */
#include "SlotCore/Helper/CDTimer.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "SlotCore/Helper/StoredTime.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "platform/core/Clock.h"
#include "platform/core/CsFormat.h"
#include "platform/tween/TweenClock.h"
#include "platform/ui/TextField.h"

namespace {

constexpr int64_t kDay = 86400;
constexpr const char* kFinishedText = "00:00:00";

SlotDB& Store() {
  return SlotDB::Inst("default");
}
std::string StoreKey(std::string_view key) {
  return CDTimer::KeyPrefix + std::string(key);
}
int64_t Now() {
  return core::Clock::Get().NowUnix();
}

// One link of a tick chain. `bound` tells a chain that was given a field from
// one that never had one: only the first ends when its field goes away.
void TickChain(std::string key, int days, std::function<void()> onFinish, std::weak_ptr<ui::TextField> txt,
               bool bound) {
  // Leaves without Reset, so the saved end stays and a later Start carries on from it.
  if (bound && !ui::Alive(txt.lock())) return;
  if (CDTimer::GetRemainSeconds(key) > 0) {
    tween::Tween next = tween::TweenClock::ui().Delay(1.0, [key, days, onFinish, txt, bound] {
      auto field = txt.lock();
      if (bound && !ui::Alive(field)) return;
      CDTimer::RefreshTxt(key, field);
      TickChain(key, days, onFinish, txt, bound);
    });
    // A disposed field also drops the pending step at once.
    if (bound) next.SetTarget(core::WeakDisposable(txt));
    return;
  }
  // Reset runs before onFinish, so a callback that starts the same key again keeps its new end.
  CDTimer::Reset(key);
  if (auto field = txt.lock(); ui::Alive(field)) field->SetText(kFinishedText);
  if (onFinish) onFinish();
}

}  // namespace

void CDTimer::Start(std::string_view key, int days, std::function<void()> onFinish, Text txt) {
  const std::string k = StoreKey(key);
  // kDay is 64-bit, so the product is too: 3 days add 259200 seconds.
  if (IsExpired(Store().GetString(k))) Store().SetString(k, std::to_string(Now() + days * kDay));
  RefreshTxt(key, txt);
  Tick(key, days, std::move(onFinish), std::move(txt));
}

bool CDTimer::IsExpired(std::string_view saved) {
  const auto end = countdown_detail::ParseStoredNumber(saved, "CDTimer");
  return !end || Now() >= *end;
}

int32_t CDTimer::GetRemainSeconds(std::string_view key) {
  const std::string k = StoreKey(key);
  const auto end = countdown_detail::ParseStoredNumber(Store().GetString(k), "CDTimer " + k);
  if (!end || *end <= Now()) return 0;
  // Capped before the cast, so a very distant end cannot turn negative.
  return static_cast<int32_t>(std::min<int64_t>(*end - Now(), INT32_MAX));
}

void CDTimer::RefreshTxt(std::string_view key, const Text& txt) {
  if (!ui::Alive(txt)) return;
  const int32_t r = GetRemainSeconds(key);
  // Hours are not split into days: 90061 seconds give "25:01:01".
  txt->SetText(core::CsFormat("{0:00}:{1:00}:{2:00}", {r / 3600, r % 3600 / 60, r % 60}));
}

void CDTimer::Tick(std::string_view key, int days, std::function<void()> onFinish, Text txt) {
  // Decided once here, because later a null field and a released one both lock to null.
  const bool bound = txt != nullptr;
  TickChain(std::string(key), days, std::move(onFinish), txt, bound);
}

void CDTimer::Reset(std::string_view key) {
  Store().RemoveString(StoreKey(key));
}
