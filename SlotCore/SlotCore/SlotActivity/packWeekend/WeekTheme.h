#pragma once
// The weekend popup: on Saturdays and Sundays the lobby announces the weekend
// event once a day, with a countdown to Monday 00:00, or asks the lobby's
// events list for its "WEEKEND SURPRISE" entry.

#include <cstdint>
#include <memory>

namespace ui {
class Window;
}

class WeekTheme {
 public:
  static WeekTheme& Inst();

  // Shows the announcement, or queues the events-list request once per lobby showing.
  void Init();
  // Seconds from now to the next local Monday 00:00, never below 0.
  static int32_t GetCountDownToSunday24();

  std::weak_ptr<ui::Window> win;
};
