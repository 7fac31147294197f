#pragma once
// The command line of the slotgame executable: global options, the checks on
// their values and the exit codes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace app {

// Exit codes of every mode.
enum ExitCode : int {
  kExitDone = 0,
  kExitCheckFailed = 1,  // an expect, a ledger or another check failed
  kExitUsage = 2,        // unknown mode, option or value
  kExitInput = 3,        // a missing or broken input file or folder
};

// The upper bounds that keep a typo from running for ever.
constexpr int64_t kMaxSpins = 1000000000000;  // 10^12
constexpr int64_t kMaxThreads = 256;
constexpr int64_t kMaxBetLevel = 100000;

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
  int verbose = 0;  // -v: info lines, -vv: debug lines too
  bool strict = false;
  bool lenient = false;

  std::string scriptFile;  // script FILE
  std::string themeId;     // theme load THEME
  bool themeDump = false;
  int64_t outcomeSpins = 100000;  // outcomes --n
  std::string segment;            // outcomes --segment
  bool economy = false;           // outcomes --economy
};

// Parses "+HH:MM" / "-HH:MM" / "HH:MM" into seconds east of UTC.
std::optional<int32_t> ParseUtcOffset(const std::string& text);
// Parses "system", "virtual" or "virtual:EPOCH" (EPOCH >= 0) into the options.
bool ParseClock(const std::string& text, Options& options);
// A decimal whole number within [min, max]: digits with at most a leading
// sign; no fraction, exponent, hex or blanks.
std::optional<int64_t> ParseWhole(std::string_view text, int64_t min, int64_t max);
std::optional<uint64_t> ParseUnsigned(std::string_view text, uint64_t min, uint64_t max);

// Options taking such a number; any other value fails the parse (exit 2)
// with one line naming the option and the allowed range.
CLI::Option* AddWholeOption(CLI::App& app, const std::string& name, int64_t& value, int64_t min, int64_t max,
                            const std::string& help);
CLI::Option* AddWholeOption(CLI::App& app, const std::string& name, int& value, int64_t min, int64_t max,
                            const std::string& help);
CLI::Option* AddUnsignedOption(CLI::App& app, const std::string& name, uint64_t& value, uint64_t min,
                               uint64_t max, const std::string& help);

// A theme id is a bare folder name: no separators and no "..".
bool IsThemeIdShape(std::string_view id);

// Makes the folder when missing; false, with why, when it is not a folder
// or cannot be written.
bool PrepareFolder(const std::string& dir, std::string* why);

}  // namespace app
