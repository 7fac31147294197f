#pragma once
// A countdown bound to one text field: runs a CountdownTimer countdown,
// optionally once a day, and ticks the text once a second.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace ui {
class TextField;
}

// The tick chain shares the countdown's state, so it runs on when this object
// goes away (as the display it drives stays up), and ends at 0, on Stop, or
// once the text field is released or disposed.
class UiCountDown {
 public:
  explicit UiCountDown(std::shared_ptr<ui::TextField> txt);

  // onlyOncePerDay keeps a countdown started today (it is not restarted, and
  // one that ran out meanwhile finishes at once); otherwise every call starts
  // afresh. isOneDay shows the hours within the day instead of total hours.
  void Start(const std::string& key, int64_t durationSeconds, std::function<void()> onFinish = nullptr,
             bool onlyOncePerDay = false, bool isOneDay = true);
  // Shows the time left, or finishes: "00:00:00", both keys cleared, onFinish.
  void Refresh(bool isOneDay);
  // While running, one refresh a second later, which schedules the next.
  void TimerCall(bool isOneDay);
  // The chain ends at its next tick.
  void Stop();

  bool running() const { return state_->_running; }

 private:
  struct State {
    std::weak_ptr<ui::TextField> _txt;
    std::string _key;
    std::function<void()> _onFinish;
    bool _running = false;
  };

  static void Refresh(const std::shared_ptr<State>& state, bool isOneDay);
  static void TimerCall(const std::shared_ptr<State>& state, bool isOneDay);

  std::shared_ptr<State> state_;
};
