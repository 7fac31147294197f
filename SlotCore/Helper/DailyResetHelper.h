#pragma once
// Whether the local day has changed since the last look, kept in the engine's preference store.

#include <string_view>

// Static: the state is the preference text under each key (Unix seconds of
// the last SaveToday).
class DailyResetHelper {
 public:
  DailyResetHelper() = delete;

  // SaveToday when the key is not in the preferences yet.
  static void Init(std::string_view key);
  // The stored moment's local date differs from today's; true when nothing
  // (or no number) is stored.
  static bool IsNewDay(std::string_view key);
  // Stores now and saves the preferences at once.
  static void SaveToday(std::string_view key);
};
