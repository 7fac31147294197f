/*
 * Steps and configures an engine::World through console lines alone, then checks its frame
 * counter, its scaled and real time, the Unix clock and the application's flags.
 * PlatformCommands::Register binds a console to a world, after which lines such as "wait 1" run
 * frames of that world inside Execute. The state can therefore be read as soon as the call
 * returns. A normal frame lasts 1/60 of a second, and the expected times are built from that.
 */
#include "platform/debug/PlatformCommands.h"

#include <gtest/gtest.h>

#include "platform/core/Clock.h"
#include "platform/core/Lazy.h"
#include "platform/core/Log.h"
#include "platform/debug/Console.h"
#include "platform/engine/Application.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"

namespace {

class PlatformCommandsTest : public ::testing::Test {
 protected:
  PlatformCommandsTest() { debug::PlatformCommands::Register(console, world); }
  std::string Probe(const char* name) { return console.ReadProbe(name).value_or("<none>"); }

  // Declared before console, so it is destroyed after it and outlives the commands registered
  // against it.
  engine::World world;
  debug::Console console;
};

TEST_F(PlatformCommandsTest, FramesAndWaitsStepTheRightClock) {
  // The figures are running totals. At time scale 2 a scaled second takes 30 frames, so "wait 1"
  // goes from 63 to 93 and adds half a real second. "realwait 1" then takes 60 frames and adds two
  // scaled seconds. "realwait 0.02" is one frame of 1/60 and one of about 0.0033.
  struct Case {
    const char* line;
    int64_t frames;
    double time;
    double realtime;
  };
  // Each line runs after the ones above it.
  const Case cases[] = {
      {"frames 3", 3, 3 / 60.0, 3 / 60.0},
      {"frames 0", 3, 3 / 60.0, 3 / 60.0},
      {"wait 1", 63, 1 + 3 / 60.0, 1 + 3 / 60.0},
      {"timescale 2", 63, 1 + 3 / 60.0, 1 + 3 / 60.0},
      {"wait 1", 93, 2 + 3 / 60.0, 1.5 + 3 / 60.0},  // scaled: half the real time
      {"realwait 1", 153, 4 + 3 / 60.0, 2.5 + 3 / 60.0},
      {"timescale 0", 153, 4 + 3 / 60.0, 2.5 + 3 / 60.0},
      {"realwait 0.02", 155, 4 + 3 / 60.0, 2.52 + 3 / 60.0},  // a frame and a shortened one
      {"wait 0", 155, 4 + 3 / 60.0, 2.52 + 3 / 60.0},
  };
  for (const auto& c : cases) {
    // ASSERT ends the test at the first refused line, since the totals of later rows would be
    // wrong as well.
    ASSERT_TRUE(console.Execute(c.line).ok) << c.line;
    EXPECT_EQ(world.time().frameCount(), c.frames) << c.line;
    EXPECT_NEAR(world.time().time(), c.time, 1e-9) << c.line;
    EXPECT_NEAR(world.time().realtime(), c.realtime, 1e-9) << c.line;
  }
  EXPECT_EQ(Probe("frame"), "155");
  EXPECT_EQ(Probe("timescale"), "0");
  EXPECT_TRUE(console.Execute("expect realtime == 2.57").ok);
}

TEST_F(PlatformCommandsTest, BadArgumentsFailWithOneErrorAndStepNothing) {
  // "tz +15:00" is out of range, while +14:00 is accepted further down. "pause now" fails because
  // pause takes no argument, and "clock -12x" because of what trails the number.
  const char* lines[] = {"frames -1",  "frames x",  "wait -1",   "realwait -0.5", "timescale -1",
                         "clock soon", "clock -",   "tz 8",      "tz +15:00",     "tz +08:60",
                         "net maybe",  "pause now", "clock -12x"};
  for (const char* line : lines) {
    core::LogCapture log;
    EXPECT_FALSE(console.Execute(line).ok) << line;
    EXPECT_EQ(log.Errors(), 1) << line;
  }
  EXPECT_EQ(world.time().frameCount(), 0);
}

// Scaled time stands still at scale 0, so a loop waiting for one more scaled second would never
// end.
TEST_F(PlatformCommandsTest, WaitAtTimeScaleZeroFailsInsteadOfSpinning) {
  console.Execute("timescale 0");
  core::LogCapture log;
  EXPECT_FALSE(console.Execute("wait 1").ok);
  EXPECT_EQ(log.Errors(), 1);
  EXPECT_EQ(world.time().frameCount(), 0);
}

TEST_F(PlatformCommandsTest, WaitStopsWhenTheGamePausesTimeMidway) {
  // The scale drops to 0 during frame 10 of the 300 that five seconds need, so wait has to look at
  // it again between frames.
  world.AddPhaseHook(engine::Phase::Behaviours, [this](const engine::FrameTime& t) {
    if (t.frame == 10) world.time().SetTimeScale(0);
  });
  core::LogCapture log;
  EXPECT_FALSE(console.Execute("wait 5").ok);
  EXPECT_EQ(world.time().frameCount(), 10);  // no frame is stepped at scale 0
}

// The hook runs while Step is in progress. A nested wait would start frames inside an unfinished
// one, so it is refused and the counter ends at 1.
TEST_F(PlatformCommandsTest, SteppingFromInsideAFrameIsRefused) {
  debug::Result inner;
  world.AddPhaseHook(engine::Phase::Render,
                     [&](const engine::FrameTime&) { inner = console.Execute("wait 1"); });
  world.Step();
  EXPECT_FALSE(inner.ok);
  EXPECT_EQ(world.time().frameCount(), 1);
}

TEST_F(PlatformCommandsTest, ClockAndTimeZone) {
  auto& clock = core::Clock::Get();
  ASSERT_TRUE(console.Execute("clock 1800000000").ok);
  EXPECT_EQ(Probe("clock"), "1800000000");
  ASSERT_TRUE(console.Execute("clock +3600").ok);
  EXPECT_EQ(clock.NowUnix(), 1800003600);
  // A sign makes the argument relative. Half a second back gives 1800003599.5, which NowUnix shows
  // as 1800003599; the 60 frames below add one second and give 1800003600.
  ASSERT_TRUE(console.Execute("clock -0.5").ok);
  EXPECT_EQ(clock.NowUnix(), 1800003599);
  console.Execute("frames 60");  // the virtual clock moves with the frames
  EXPECT_EQ(clock.NowUnix(), 1800003600);

  struct Case {
    const char* arg;
    int32_t offset;
  };
  // The sign covers the minutes too: -05:30 is -(18000 + 1800) = -19800 seconds.
  const Case zones[] = {
      {"+08:00", 8 * 3600}, {"-05:30", -(5 * 3600 + 30 * 60)}, {"00:00", 0}, {"+14:00", 14 * 3600}};
  for (const auto& z : zones) {
    ASSERT_TRUE(console.Execute(std::string("tz ") + z.arg).ok) << z.arg;
    EXPECT_EQ(clock.UtcOffsetAt(clock.NowUnix()), z.offset) << z.arg;
  }
}

// The world is built here and not taken from the fixture because the choice of clock is part of
// its construction config.
TEST(PlatformCommands, ClockRefusesTheSystemClock) {
  engine::WorldConfig config;
  config.virtualClock = false;
  engine::World world(config);
  debug::Console console;
  debug::PlatformCommands::Register(console, world);
  core::LogCapture log;
  EXPECT_FALSE(console.Execute("clock 1800000000").ok);
  EXPECT_EQ(log.Errors(), 1);
}

TEST_F(PlatformCommandsTest, PauseResumeNetAndQuitReachTheApplication) {
  console.Execute("pause");
  EXPECT_TRUE(world.app().paused());
  console.Execute("resume");
  EXPECT_FALSE(world.app().paused());
  console.Execute("net offline");
  EXPECT_FALSE(world.app().reachable());
  console.Execute("net online");
  EXPECT_TRUE(world.app().reachable());

  // Two frames make about 0.033 seconds, enough for time > 0.03. "expect frame == 3" is meant to
  // fail and does not stop the script; quit does, so "frames 100" never runs.
  auto report = debug::RunScript(console,
                                 "frames 2\n"
                                 "expect frame == 2\n"
                                 "expect time > 0.03\n"
                                 "expect clock == 1767225600\n"
                                 "expect frame == 3\n"
                                 "quit\n"
                                 "frames 100\n");
  EXPECT_TRUE(world.app().quitRequested());
  EXPECT_TRUE(report.quit);
  EXPECT_EQ(report.Summary(), "3 passed, 1 failed");
  EXPECT_EQ(world.time().frameCount(), 2);
}

}  // namespace
