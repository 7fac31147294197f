#pragma once
// Engine log: info, warning and error lines fanned out to sinks (stderr, file, capture).

#include <fmt/format.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/RingLog.h"

namespace core {

// Debug lines are for a developer chasing something: dropped unless the
// minimum level is lowered to them.
enum class LogLevel { Debug = -1, Info = 0, Warning = 1, Error = 2 };

const char* LogLevelName(LogLevel level);

struct LogLine {
  LogLevel level;
  std::string text;
};

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(LogLevel level, std::string_view text) = 0;
};

// The log is per thread, like every other piece of platform state, so that
// independent worlds on worker threads do not interleave or race.
class Log {
 public:
  static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }
  static void Write(LogLevel level, std::string_view text);

  // A line below the minimum level is not even formatted.
  template <class... Args>
  static void Debugf(fmt::format_string<Args...> f, Args&&... args) {
    if (LogLevel::Debug < MinLevel()) return;
    Debug(fmt::format(f, std::forward<Args>(args)...));
  }
  template <class... Args>
  static void Infof(fmt::format_string<Args...> f, Args&&... args) {
    if (LogLevel::Info < MinLevel()) return;
    Info(fmt::format(f, std::forward<Args>(args)...));
  }
  template <class... Args>
  static void Warningf(fmt::format_string<Args...> f, Args&&... args) {
    if (LogLevel::Warning < MinLevel()) return;
    Warning(fmt::format(f, std::forward<Args>(args)...));
  }
  template <class... Args>
  static void Errorf(fmt::format_string<Args...> f, Args&&... args) {
    if (LogLevel::Error < MinLevel()) return;
    Error(fmt::format(f, std::forward<Args>(args)...));
  }

  // Returns a token; RemoveSink(token) detaches it.
  static int AddSink(std::shared_ptr<LogSink> sink);
  static void RemoveSink(int token);
  // Removes every sink, then adds the stderr sink back when `keepStderr`.
  static void ResetSinks(bool keepStderr = true);
  // Lines below this level are dropped before reaching any sink.
  static void SetMinLevel(LogLevel level);
  static LogLevel MinLevel();
  // Counts of lines written since the last ResetCounts (for --strict runs).
  static int Count(LogLevel level);
  static void ResetCounts();
};

class StderrSink : public LogSink {
 public:
  void Write(LogLevel level, std::string_view text) override;
};

class FileSink : public LogSink {
 public:
  explicit FileSink(const std::string& path);
  ~FileSink() override;
  bool ok() const { return file_ != nullptr; }
  void Write(LogLevel level, std::string_view text) override;

 private:
  std::FILE* file_ = nullptr;
};

// Keeps the last lines so tests can assert exact texts; a long run keeps
// the newest kCapacity lines and counts the ones it dropped.
class CaptureSink : public LogSink {
 public:
  static constexpr size_t kCapacity = 20000;

  void Write(LogLevel level, std::string_view text) override { lines_.push_back({level, std::string(text)}); }
  const RingLog<LogLine>& lines() const { return lines_; }
  size_t dropped() const { return lines_.dropped(); }
  void SetCapacity(size_t lines) { lines_.SetCapacity(lines); }
  void Clear() { lines_.clear(); }
  bool Contains(std::string_view text) const;
  bool ContainsAt(LogLevel level, std::string_view text) const;
  int CountAt(LogLevel level) const;

 private:
  RingLog<LogLine> lines_{kCapacity};
};

// Attaches a capture sink for its lifetime.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const RingLog<LogLine>& lines() const { return sink_->lines(); }
  size_t dropped() const { return sink_->dropped(); }
  void SetCapacity(size_t lines) { sink_->SetCapacity(lines); }
  bool Contains(std::string_view text) const { return sink_->Contains(text); }
  bool ContainsAt(LogLevel level, std::string_view text) const { return sink_->ContainsAt(level, text); }
  int Errors() const { return sink_->CountAt(LogLevel::Error); }
  int Warnings() const { return sink_->CountAt(LogLevel::Warning); }
  void Clear() { sink_->Clear(); }

 private:
  std::shared_ptr<CaptureSink> sink_;
  int token_;
};

// Internal invariants only; bad outside input is a logged error, never an assert.
using AssertHandler = std::function<void(const char* expr, const char* file, int line)>;
void SetAssertHandler(AssertHandler handler);
[[noreturn]] void AssertFailed(const char* expr, const char* file, int line);

}  // namespace core

#define SLOT_ASSERT(cond) ((cond) ? (void)0 : ::core::AssertFailed(#cond, __FILE__, __LINE__))
