/*
 * Drives a text field from a CountdownTimer key. Start chooses between a fresh countdown and the
 * one already marked for today, shows it once, then begins a chain in which each tick refreshes
 * the text and schedules the next. The ticks capture the shared state, and its running flag is
 * what ends them.
 */
#include "SlotCore/Helper/UiCountDown.h"

#include <utility>

#include "SlotCore/Helper/CountdownTimer.h"
#include "platform/core/CsFormat.h"
#include "platform/tween/TweenClock.h"
#include "platform/ui/TextField.h"

UiCountDown::UiCountDown(std::shared_ptr<ui::TextField> txt) : state_(std::make_shared<State>()) {
  state_->_txt = std::move(txt);
}

void UiCountDown::Start(const std::string& key, int64_t durationSeconds, std::function<void()> onFinish,
                        bool onlyOncePerDay, bool isOneDay) {
  state_->_key = key;
  state_->_onFinish = std::move(onFinish);
  state_->_running = true;
  const bool startedToday = CountdownTimer::HasStartedToday(key);
  if (!startedToday) CountdownTimer::Clear(key);
  if (!onlyOncePerDay) {
    CountdownTimer::Start(key, durationSeconds);
    Refresh(isOneDay);
  } else if (startedToday) {
    Refresh(isOneDay);
    // Refresh has cleared the flag if the kept countdown ran out, and then there is nothing left
    // to tick.
    if (!state_->_running) return;
  } else {
    CountdownTimer::Start(key, durationSeconds);
    CountdownTimer::MarkStartedToday(key);
    Refresh(isOneDay);
  }
  TimerCall(isOneDay);
}

void UiCountDown::Refresh(bool isOneDay) {
  Refresh(state_, isOneDay);
}

void UiCountDown::TimerCall(bool isOneDay) {
  TimerCall(state_, isOneDay);
}

void UiCountDown::Stop() {
  state_->_running = false;
}

void UiCountDown::Refresh(const std::shared_ptr<State>& state, bool isOneDay) {
  auto txt = state->_txt.lock();
  const int32_t r = CountdownTimer::GetRemain(state->_key);
  if (r <= 0) {
    if (ui::Alive(txt)) txt->SetText("00:00:00");
    // The flag and the key are cleared before onFinish runs; done afterwards, they would undo a
    // Start made from inside it.
    state->_running = false;
    CountdownTimer::Clear(state->_key);
    // A copy: onFinish may start this countdown again and replace itself.
    if (auto onFinish = state->_onFinish) onFinish();
    return;
  }
  // For r = 90061 the total is 25 hours, so the text is 01:01:01 with isOneDay and 25:01:01
  // without.
  const int32_t hours = isOneDay ? r / 3600 % 24 : r / 3600;
  if (ui::Alive(txt)) txt->SetText(core::CsFormat("{0:00}:{1:00}:{2:00}", {hours, r % 3600 / 60, r % 60}));
}

void UiCountDown::TimerCall(const std::shared_ptr<State>& state, bool isOneDay) {
  if (!state->_running) return;
  // The field going away ends the chain instead of leaving it to tick into nothing.
  if (!ui::Alive(state->_txt.lock())) {
    state->_running = false;
    return;
  }
  tween::TweenClock::ui().Delay(1.0, [state, isOneDay] {
    // Stop does not cancel the pending delay; the tick finds the flag cleared here and schedules
    // nothing more.
    if (!state->_running) return;
    if (!ui::Alive(state->_txt.lock())) {
      state->_running = false;
      return;
    }
    Refresh(state, isOneDay);
    TimerCall(state, isOneDay);
  });
}
