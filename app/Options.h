#pragma once
// The command line of the slotgame executable: global options and the mode.

#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct Options {
  std::string dataDir;
  std::string assetsDir;
  uint64_t seed = 1;
  bool virtualClock = true;
  std::optional<int64_t> epoch;
  std::optional<int32_t> utcOffset;
  std::string sdk = "sim";
  std::string sdkScript;
  std::string deviceId;
  std::string cdn;
  std::string cdnDebug;
  bool offline = false;
  std::string logFile;
  bool verbose = false;
  bool strict = false;

  std::string mode;        // "script", ...
  std::string scriptFile;  // script FILE
  std::string themeId;     // theme load THEME
  bool themeDump = false;
  int64_t outcomeSpins = 100000;  // outcomes --n
  std::string segment;            // outcomes --segment
  bool economy = false;           // outcomes --economy
};

// Parses "+HH:MM" / "-HH:MM" / "HH:MM" into seconds east of UTC.
std::optional<int32_t> ParseUtcOffset(const std::string& text);
// Parses "system", "virtual" or "virtual:EPOCH" into the options.
bool ParseClock(const std::string& text, Options& options);

}  // namespace app
