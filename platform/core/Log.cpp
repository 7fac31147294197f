/*
 * Passes log lines to the sinks of the current thread and handles failed assertions. Write filters
 * by level, counts the line, then hands it to each attached sink; sinks, counts and minimum level
 * live in one per-thread state. LogCapture attaches a sink through the same calls.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace core {
namespace {

struct LogState {
  std::vector<std::pair<int, std::shared_ptr<LogSink>>> sinks;
  int nextToken = 1;
  LogLevel minLevel = LogLevel::Info;
  int counts[4] = {0, 0, 0, 0};  // by level, Debug first
  bool writing = false;
  // A new thread starts with stderr output attached, under token 1.
  LogState() { sinks.emplace_back(nextToken++, std::make_shared<StderrSink>()); }
};

LogState& State() {
  thread_local LogState state;
  return state;
}

// Per thread as well: a thread that sets no handler aborts on a failed assertion.
thread_local AssertHandler g_assertHandler;

}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
  auto& s = State();
  if (level < s.minLevel) return;
  // Levels start at -1, so Debug counts in slot 0 and Error in slot 3. Counting comes before the
  // recursion check, so a line logged by a sink is counted though no sink receives it.
  s.counts[static_cast<int>(level) + 1]++;
  if (s.writing) return;  // a sink that logs would recurse for ever
  // Cleared on every exit, so a sink that throws does not silence the log for good.
  struct Guard {
    bool& flag;
    ~Guard() { flag = false; }
  };
  s.writing = true;
  Guard guard{s.writing};
  // The copied pointers also keep a sink alive until the loop ends, even if it was removed
  // meanwhile.
  auto sinks = s.sinks;  // a sink may detach itself while writing
  for (auto& [token, sink] : sinks)
    sink->Write(level, text);
}

int Log::AddSink(std::shared_ptr<LogSink> sink) {
  auto& s = State();
  int token = s.nextToken++;
  s.sinks.emplace_back(token, std::move(sink));
  return token;
}

void Log::RemoveSink(int token) {
  auto& sinks = State().sinks;
  std::erase_if(sinks, [token](const auto& p) { return p.first == token; });
}

// Tokens go on counting, so an old token can never remove a sink added later.
void Log::ResetSinks(bool keepStderr) {
  auto& s = State();
  s.sinks.clear();
  if (keepStderr) s.sinks.emplace_back(s.nextToken++, std::make_shared<StderrSink>());
}

void Log::SetMinLevel(LogLevel level) {
  State().minLevel = level;
}
LogLevel Log::MinLevel() {
  return State().minLevel;
}
int Log::Count(LogLevel level) {
  return State().counts[static_cast<int>(level) + 1];
}
void Log::ResetCounts() {
  for (int& c : State().counts)
    c = 0;
}

void StderrSink::Write(LogLevel level, std::string_view text) {
  // The precision argument bounds the print, since a string_view need not end in a null character.
  std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()), text.data());
}

// If the open fails, file_ stays null: ok() reports it and Write drops its lines.
FileSink::FileSink(const std::string& path) : file_(std::fopen(path.c_str(), "a")) {}
FileSink::~FileSink() {
  if (file_) std::fclose(file_);
}
void FileSink::Write(LogLevel level, std::string_view text) {
  if (!file_) return;
  std::fprintf(file_, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()), text.data());
  // Flushed line by line, so the text is already handed over if AssertFailed aborts the process.
  std::fflush(file_);
}

bool CaptureSink::Contains(std::string_view text) const {
  for (auto& l : lines_)
    if (l.text.find(text) != std::string::npos) return true;
  return false;
}

bool CaptureSink::ContainsAt(LogLevel level, std::string_view text) const {
  for (auto& l : lines_)
    if (l.level == level && l.text.find(text) != std::string::npos) return true;
  return false;
}

int CaptureSink::CountAt(LogLevel level) const {
  int n = 0;
  for (auto& l : lines_)
    n += l.level == level;
  return n;
}

// sink_ is declared before token_, so it exists when AddSink copies it. Destroy the capture on the
// thread that made it, because RemoveSink searches only the current thread's sinks.
LogCapture::LogCapture() : sink_(std::make_shared<CaptureSink>()), token_(Log::AddSink(sink_)) {}
LogCapture::~LogCapture() {
  Log::RemoveSink(token_);
}

void SetAssertHandler(AssertHandler handler) {
  g_assertHandler = std::move(handler);
}

// The handler runs before the log line, so a handler that throws leaves without logging. With no
// handler the process aborts after the line is written.
void AssertFailed(const char* expr, const char* file, int line) {
  if (g_assertHandler) g_assertHandler(expr, file, line);
  Log::Errorf("assertion failed: {} ({}:{})", expr, file, line);
  // A handler that returns wants the failure reported to the caller, so throw.
  if (g_assertHandler) throw std::logic_error(std::string("assertion failed: ") + expr);
  std::abort();
}

}  // namespace core
