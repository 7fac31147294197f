#pragma once
// A countdown of whole days whose end is kept in the "default" store, shown on
// a text field and ticked once a second until it ends.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace ui {
class TextField;
}

// Static: the state is the stored text "CDTimer_" + key (end, Unix seconds).
// A tick chain holds its text field weakly and ends, without finishing the
// countdown, once that field is released or disposed.
class CDTimer {
 public:
  CDTimer() = delete;

  static constexpr const char* KeyPrefix = "CDTimer_";
  using Text = std::shared_ptr<ui::TextField>;

  // Stores now + days × 86400 unless an end still lies ahead (so the countdown
  // runs on across restarts), then shows the time left and starts ticking.
  static void Start(std::string_view key, int days, std::function<void()> onFinish, Text txt = nullptr);
  // Now is at or past the end in `saved`; true for an empty text or one that
  // is not a number.
  static bool IsExpired(std::string_view saved);
  // End minus now, never below 0; 0 when there is no end.
  static int32_t GetRemainSeconds(std::string_view key);
  // Writes the time left as total hours, minutes and seconds ("72:00:00").
  static void RefreshTxt(std::string_view key, const Text& txt);
  // While time remains: a second later, refresh and tick again. Once none
  // remains: Reset, "00:00:00" on the field and onFinish.
  static void Tick(std::string_view key, int days, std::function<void()> onFinish, Text txt = nullptr);
  static void Reset(std::string_view key);
};
