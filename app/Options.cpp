/*
 * Turns command-line text into checked values. The number parsers rest on std::from_chars, insist
 * that it consumes the whole text and report a bad value as an empty optional. The option builders
 * wrap those parsers in CLI11 callbacks, which turn an empty result into a ValidationError that
 * names the range. ParseClock reads its epoch through the same whole-number parser. The remaining
 * checks judge a theme id by its characters and a folder by what the file system reports.
 */
#include "app/Options.h"

#include <unistd.h>
#include <CLI/CLI.hpp>

#include <charconv>
#include <filesystem>
#include <system_error>

namespace app {

// Both sides of the colon must be filled by digits, so "5", "5:" and "5:3x" give nullopt. "-03:30"
// gives sign -1, hours 3 and minutes 30, hence -(10800 + 1800) = -12600.
std::optional<int32_t> ParseUtcOffset(const std::string& text) {
  if (text.empty()) return std::nullopt;
  size_t i = 0;
  int sign = 1;
  if (text[0] == '+' || text[0] == '-') {
    sign = text[0] == '-' ? -1 : 1;
    i = 1;
  }
  auto colon = text.find(':', i);
  if (colon == std::string::npos) return std::nullopt;
  int hours = 0, minutes = 0;
  auto h = std::from_chars(text.data() + i, text.data() + colon, hours);
  auto m = std::from_chars(text.data() + colon + 1, text.data() + text.size(), minutes);
  if (h.ec != std::errc() || h.ptr != text.data() + colon) return std::nullopt;
  if (m.ec != std::errc() || m.ptr != text.data() + text.size()) return std::nullopt;
  // A second sign, as in "+-5:00", gets through from_chars and is stopped here as a negative hour.
  if (hours < 0 || hours > 14 || minutes < 0 || minutes > 59) return std::nullopt;
  return sign * (hours * 3600 + minutes * 60);
}

// Writes to options only once the text is accepted; "system" and plain "virtual" leave
// options.epoch as it was.
bool ParseClock(const std::string& text, Options& options) {
  if (text == "system") {
    options.virtualClock = false;
    return true;
  }
  if (text == "virtual") {
    options.virtualClock = true;
    return true;
  }
  const std::string prefix = "virtual:";
  if (text.rfind(prefix, 0) != 0) return false;
  // "virtual:" with nothing after it fails here, because ParseWhole refuses empty text.
  auto epoch = ParseWhole(std::string_view(text).substr(prefix.size()), 0, INT64_MAX);
  if (!epoch) return false;
  options.virtualClock = true;
  options.epoch = *epoch;
  return true;
}

std::optional<int64_t> ParseWhole(std::string_view text, int64_t min, int64_t max) {
  // from_chars takes a minus but no plus, so the plus is cut off first. Without the inner test
  // "+-5" would then pass as -5.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return std::nullopt;
  }
  if (text.empty()) return std::nullopt;
  int64_t v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // A number too big for int64_t comes back as an error in ec, so it fails instead of wrapping.
  if (ec != std::errc() || end != text.data() + text.size() || v < min || v > max) return std::nullopt;
  return v;
}

std::optional<uint64_t> ParseUnsigned(std::string_view text, uint64_t min, uint64_t max) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  // from_chars takes no sign for unsigned types, so "-1" fails here too.
  if (text.empty()) return std::nullopt;
  uint64_t v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || v < min || v > max) return std::nullopt;
  return v;
}

namespace {

template <class T>
CLI::Option* AddChecked(CLI::App& app, const std::string& name, T& value, int64_t min, int64_t max,
                        const std::string& help) {
  // The callback keeps a reference to value and writes it during the parse, so value must still be
  // alive then.
  auto* opt = app.add_option_function<std::string>(
      name,
      [&value, name, min, max](const std::string& text) {
        auto v = ParseWhole(text, min, max);
        if (!v)
          throw CLI::ValidationError(name, "expected a whole number from " + std::to_string(min) + " to " +
                                               std::to_string(max) + ", got \"" + text + "\"");
        // The cast loses nothing as long as min and max both fit T, which matters for the int
        // overload.
        value = static_cast<T>(*v);
      },
      help);
  // The help shows what value holds at this moment, so it must have its default before the option
  // is added.
  opt->default_str(std::to_string(value));
  return opt;
}

}  // namespace

CLI::Option* AddWholeOption(CLI::App& app, const std::string& name, int64_t& value, int64_t min, int64_t max,
                            const std::string& help) {
  return AddChecked(app, name, value, min, max, help);
}

CLI::Option* AddWholeOption(CLI::App& app, const std::string& name, int& value, int64_t min, int64_t max,
                            const std::string& help) {
  return AddChecked(app, name, value, min, max, help);
}

CLI::Option* AddUnsignedOption(CLI::App& app, const std::string& name, uint64_t& value, uint64_t min,
                               uint64_t max, const std::string& help) {
  auto* opt = app.add_option_function<std::string>(
      name,
      [&value, name, min, max](const std::string& text) {
        auto v = ParseUnsigned(text, min, max);
        if (!v)
          throw CLI::ValidationError(name, "expected a whole number from " + std::to_string(min) + " to " +
                                               std::to_string(max) + ", got \"" + text + "\"");
        value = *v;
      },
      help);
  opt->default_str(std::to_string(value));
  return opt;
}

bool IsThemeIdShape(std::string_view id) {
  if (id.empty() || id.size() > 128) return false;
  if (id.find("..") != std::string_view::npos) return false;
  for (char c : id) {
    // Where char is signed, UTF-8 bytes from 0x80 up would be negative and fail the test against
    // 0x20.
    const auto u = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || u < 0x20 || u == 0x7f) return false;
  }
  return true;
}

bool PrepareFolder(const std::string& dir, std::string* why) {
  std::error_code ec, probe;
  std::filesystem::create_directories(dir, ec);
  // What is on disk now decides, not ec, which merely adds detail to the message.
  if (!std::filesystem::is_directory(dir, probe)) {
    *why = std::filesystem::exists(dir, probe)
               ? "it is not a folder"
               : "it cannot be created" + (ec ? ": " + ec.message() : std::string());
    return false;
  }
  // Creating a file in a folder takes both write and search permission on it.
  if (::access(dir.c_str(), W_OK | X_OK) != 0) {
    *why = "it cannot be written";
    return false;
  }
  return true;
}

}  // namespace app
