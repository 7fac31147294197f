/*
 * Follows a log call through the level filter and the counters to the sinks, with LogCapture
 * recording the lines that get through. Level, counts and sinks are shared global state, so the
 * fixture restores them around each test. Other tests cover sinks that throw or log, the assertion
 * handler and the limit on captured lines.
 */
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace core {
namespace {

// Keeps stderr out of the way and the level and counts at their defaults.
class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::ResetSinks(false);
    Log::SetMinLevel(LogLevel::Info);
    Log::ResetCounts();
  }
  void TearDown() override {
    Log::ResetSinks(true);
    Log::SetMinLevel(LogLevel::Info);
    Log::ResetCounts();
  }
};

TEST_F(LogTest, CaptureKeepsExactLinesWithLevels) {
  LogCapture capture;
  Log::Info("sound not find ");
  Log::Warningf("slotevent remove {}", 7);
  Log::Error("boom");
  ASSERT_EQ(capture.lines().size(), 3u);
  EXPECT_EQ(capture.lines()[0].level, LogLevel::Info);
  EXPECT_EQ(capture.lines()[0].text, "sound not find ");  // trailing space kept
  EXPECT_EQ(capture.lines()[1].level, LogLevel::Warning);
  EXPECT_EQ(capture.lines()[1].text, "slotevent remove 7");
  EXPECT_TRUE(capture.ContainsAt(LogLevel::Error, "boom"));
  EXPECT_FALSE(capture.ContainsAt(LogLevel::Info, "boom"));
  EXPECT_EQ(capture.Errors(), 1);
  EXPECT_EQ(capture.Warnings(), 1);
}

TEST_F(LogTest, CaptureStopsAtScopeEnd) {
  auto outer = std::make_unique<LogCapture>();
  {
    LogCapture inner;
    Log::Info("both");
    EXPECT_TRUE(inner.Contains("both"));
  }
  Log::Info("outer only");
  // The outer capture holds "both" and "outer only": an inner capture does not take lines away
  // from it.
  EXPECT_EQ(outer->lines().size(), 2u);
}

TEST_F(LogTest, MinLevelDropsLinesAndCountsTrackWrites) {
  LogCapture capture;
  Log::SetMinLevel(LogLevel::Warning);
  Log::Info("dropped");
  Log::Warning("kept");
  Log::Error("kept too");
  // The filter sits ahead of both capture and counters, so the dropped Info line appears in
  // neither.
  EXPECT_FALSE(capture.Contains("dropped"));
  EXPECT_EQ(capture.lines().size(), 2u);
  EXPECT_EQ(Log::Count(LogLevel::Info), 0);
  EXPECT_EQ(Log::Count(LogLevel::Warning), 1);
  EXPECT_EQ(Log::Count(LogLevel::Error), 1);
  Log::ResetCounts();
  EXPECT_EQ(Log::Count(LogLevel::Error), 0);
}

TEST_F(LogTest, DebugLinesShowOnlyWhenAskedFor) {
  LogCapture capture;
  Log::Debugf("now gold_{}", 5);
  EXPECT_TRUE(capture.lines().empty());  // the default level is Info
  EXPECT_EQ(Log::Count(LogLevel::Debug), 0);
  Log::SetMinLevel(LogLevel::Debug);
  Log::Debug("shown");
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_EQ(capture.lines()[0].level, LogLevel::Debug);
  EXPECT_STREQ(LogLevelName(LogLevel::Debug), "debug");
  EXPECT_EQ(Log::Count(LogLevel::Debug), 1);
  EXPECT_EQ(Log::Count(LogLevel::Info), 0);
}

struct ThrowingSink : LogSink {
  void Write(LogLevel, std::string_view) override { throw std::runtime_error("sink failed"); }
};

TEST_F(LogTest, ThrowingSinkDoesNotSilenceLaterLines) {
  int token = Log::AddSink(std::make_shared<ThrowingSink>());
  // The exception reaches the code that logged. Whatever the log holds during a write must be
  // released on this path too, or the line logged after the sink is removed would be lost.
  EXPECT_THROW(Log::Info("first"), std::runtime_error);
  Log::RemoveSink(token);
  LogCapture capture;
  Log::Info("second");
  EXPECT_TRUE(capture.Contains("second"));
}

struct EchoSink : LogSink {
  void Write(LogLevel, std::string_view text) override {
    // The count rises before the nested log call, so a recursion would push it past 1.
    ++calls;
    Log::Info(std::string("echo ") + std::string(text));
  }
  int calls = 0;
};

TEST_F(LogTest, SinkThatLogsDoesNotRecurse) {
  auto echo = std::make_shared<EchoSink>();
  int token = Log::AddSink(echo);
  Log::Info("x");
  EXPECT_EQ(echo->calls, 1);
  Log::RemoveSink(token);
}

TEST_F(LogTest, AssertHandlerSeesFailureAndCallerGetsException) {
  const char* seen = nullptr;
  // The handler refers to a local variable, so it is cleared with nullptr before the test ends.
  SetAssertHandler([&](const char* expr, const char*, int) { seen = expr; });
  LogCapture capture;
  // A failed condition has three effects: an error line, a call to the handler and a logic_error.
  // A handler that returns normally does not stop the exception.
  EXPECT_THROW(SLOT_ASSERT(1 + 1 == 3), std::logic_error);
  SetAssertHandler(nullptr);
  ASSERT_NE(seen, nullptr);
  EXPECT_STREQ(seen, "1 + 1 == 3");
  EXPECT_TRUE(capture.ContainsAt(LogLevel::Error, "assertion failed: 1 + 1 == 3"));
}

TEST_F(LogTest, ALongRunKeepsTheCaptureBounded) {
  LogCapture capture;
  capture.SetCapacity(100);
  for (int i = 0; i < 10000; ++i)
    Log::Warningf("line {}", i);
  EXPECT_EQ(capture.lines().size(), 100u);
  EXPECT_EQ(capture.dropped(), 9900u);
  EXPECT_EQ(capture.lines().back().text, "line 9999");
  EXPECT_TRUE(capture.Contains("line 9900"));
  EXPECT_FALSE(capture.Contains("line 9899"));
  EXPECT_EQ(capture.Warnings(), 100);  // over what is kept
}

}  // namespace
}  // namespace core
