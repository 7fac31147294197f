/*
 * Registers the console commands and probes that drive a World: stepping frames, waiting on scaled
 * or unscaled time, the clock and time zone, pause, quit, reachability and system language.
 * Register runs once per console and leaves lambdas in it that hold pointers to the World and, for
 * quit, to the console, so both have to stay alive while lines run. A handler checks its argument
 * first, then changes the World or the shared core::Clock, and reports bad input as a failed
 * Result. The stepping commands also refuse to run while a frame is being stepped. The probes read
 * the same state back as text, so a script can check what a command did.
 */
#include "platform/debug/PlatformCommands.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/core/Clock.h"
#include "platform/debug/Console.h"
#include "platform/engine/Application.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"

namespace debug {
namespace {

// The longest step `wait` takes; its last step may be shorter.
constexpr double kFrame = 1.0 / 60.0;
// A script steps at most this much per line; longer spans move the clock
// ("clock +S") instead of stepping every frame.
constexpr int64_t kMaxFrames = 1000000;
constexpr double kMaxWaitSeconds = 3600;
// Below this a remaining wait counts as done, so float error cannot add a frame.
constexpr double kEpsilon = 1e-9;

// std::from_chars accepts no leading plus, so one is dropped first. The whole text has to be
// consumed: "12x" and "1.5" fail, as does a number too large for int64_t.
bool ParseInt64(std::string_view text, int64_t& out) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

// Copies the text because strtod needs a terminating null, which a string_view does not promise.
// Besides trailing characters, it refuses "inf", "nan" and numbers that overflow to infinity.
bool ParseSeconds(std::string_view text, double& out) {
  std::string s(text);
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return !s.empty() && end == s.c_str() + s.size() && std::isfinite(out);
}

// "+08:00", "-05:30", "08:00" -> seconds east of UTC.
bool ParseUtcOffset(std::string_view text, int32_t& seconds) {
  int sign = 1;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    sign = text.front() == '-' ? -1 : 1;
    text.remove_prefix(1);
  }
  // Two digits are needed on both sides of the colon, so "8:00" is refused and "08:00" passes. The
  // size check also keeps the fixed offsets below inside the text.
  if (text.size() != 5 || text[2] != ':') return false;
  int hours = 0, minutes = 0;
  auto h = std::from_chars(text.data(), text.data() + 2, hours);
  auto m = std::from_chars(text.data() + 3, text.data() + 5, minutes);
  if (h.ec != std::errc() || h.ptr != text.data() + 2 || m.ec != std::errc() || m.ptr != text.data() + 5)
    return false;
  if (hours > 14 || minutes > 59) return false;
  // The sign covers the minutes too: "-05:30" gives -(5 * 3600 + 30 * 60) = -19800.
  seconds = sign * (hours * 3600 + minutes * 60);
  return true;
}

}  // namespace

void PlatformCommands::Register(Console& console, engine::World& world) {
  engine::World* w = &world;

  // Stepping from inside a frame would be ignored by the World, and a wait
  // would then never end.
  auto inFrame = [w] { return w->stepping(); };
  const char* kInFrame = "cannot step frames while a frame is being stepped";

  console.Register("frames", "N: steps N frames of 1/60 s (N up to 1000000)", ArgKind::Int,
                   [w, inFrame, kInFrame](const Arg& a) {
                     // Checked on the 64-bit value, before the cast to int below could cut it
                     // short.
                     if (a.integer < 0 || a.integer > kMaxFrames)
                       return Result::Fail("expects 0 <= N <= 1000000");
                     if (inFrame()) return Result::Fail(kInFrame);
                     engine::FrameLoop(*w).Step(static_cast<int>(a.integer));
                     return Result::Ok();
                   });

  console.Register("wait", "S: steps frames until S seconds of scaled time have passed (S up to 3600)",
                   ArgKind::Float, [w, inFrame, kInFrame](const Arg& a) {
                     if (a.number < 0 || a.number > kMaxWaitSeconds)
                       return Result::Fail("expects 0 <= S <= 3600");
                     if (inFrame()) return Result::Fail(kInFrame);
                     auto& time = w->time();
                     // The target is fixed once, so the steps count towards one end point. With S
                     // = 0 the loop body does not run.
                     const double target = time.time() + a.number;
                     while (target - time.time() > kEpsilon) {
                       // A stopped clock would never get there.
                       if (time.timeScale() <= 0) return Result::Fail("the time scale is 0");
                       // The time left is scaled but the step is not, hence the division. With
                       // 0.01 s left at scale 2, dt is 0.005 and the last frame ends on the
                       // target. The scale is read again on each pass, since a stepped frame may
                       // change it.
                       double dt = std::min(kFrame, (target - time.time()) / time.timeScale());
                       w->Step(dt);
                     }
                     return Result::Ok();
                   });

  console.Register("realwait", "S: steps frames until S seconds of unscaled time have passed (S up to 3600)",
                   ArgKind::Float, [w, inFrame, kInFrame](const Arg& a) {
                     if (a.number < 0 || a.number > kMaxWaitSeconds)
                       return Result::Fail("expects 0 <= S <= 3600");
                     if (inFrame()) return Result::Fail(kInFrame);
                     // Unlike `wait`, this leaves the stepping to FrameLoop and does not look at
                     // the time scale.
                     engine::FrameLoop(*w).Advance(a.number);
                     return Result::Ok();
                   });

  console.Register("timescale", "X: the engine time scale (0 stands scaled time still)", ArgKind::Float,
                   [w](const Arg& a) {
                     // Zero is allowed, but a later `wait` for more than 0 seconds then fails
                     // until the scale is raised.
                     if (a.number < 0) return Result::Fail("expects X >= 0");
                     w->time().SetTimeScale(a.number);
                     return Result::Ok();
                   });

  console.Register("clock", "EPOCH|+S|-S: sets or shifts the virtual clock", ArgKind::Text, [](const Arg& a) {
    auto& clock = core::Clock::Get();
    if (clock.mode() != core::ClockMode::Virtual) return Result::Fail("the clock is not virtual");
    const std::string& t = a.text;
    // The sign picks the meaning: "+3600" moves the clock on by an hour, while "3600" sets it to
    // that epoch second. Shifts may have a fraction; an epoch may not.
    if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
      double shift = 0;
      if (!ParseSeconds(t, shift)) return Result::Fail("expects EPOCH, +S or -S");
      clock.Shift(shift);
      return Result::Ok();
    }
    int64_t epoch = 0;
    if (!ParseInt64(t, epoch) || epoch < 0) return Result::Fail("expects EPOCH, +S or -S");
    clock.Set(epoch);
    return Result::Ok();
  });

  console.Register("tz", "±HH:MM: the local time zone's offset from UTC", ArgKind::Text, [](const Arg& a) {
    int32_t offset = 0;
    if (!ParseUtcOffset(a.text, offset)) return Result::Fail("expects ±HH:MM");
    // Works in any clock mode, unlike `clock`, which needs the virtual one.
    core::Clock::Get().SetUtcOffset(offset);
    return Result::Ok();
  });

  console.Register("pause", "sends the application pause event", ArgKind::None, [w](const Arg&) {
    w->app().SetPaused(true);
    return Result::Ok();
  });
  console.Register("resume", "sends the application resume event", ArgKind::None, [w](const Arg&) {
    w->app().SetPaused(false);
    return Result::Ok();
  });
  console.Register("quit", "quits the application (and ends a script)", ArgKind::None,
                   [w, c = &console](const Arg&) {
                     w->app().Quit();
                     // Quitting the application does not set the console's flag, and that flag is
                     // what ends a script run after this line.
                     c->RequestQuit();
                     return Result::Ok();
                   });
  console.Register("net", "offline|online: network reachability", ArgKind::Text, [w](const Arg& a) {
    if (a.text == "offline")
      w->app().SetReachable(false);
    else if (a.text == "online")
      w->app().SetReachable(true);
    else
      return Result::Fail("expects offline|online");
    return Result::Ok();
  });
  console.Register("language",
                   "NAME: the device's system language (English, Spanish, ChineseSimplified, ...)",
                   ArgKind::Text, [w](const Arg& a) {
                     std::string name(Trim(a.text));
                     if (name.empty()) return Result::Fail("expects a language name");
                     // The name is passed on as typed, without a check against a list of
                     // languages.
                     w->app().SetSystemLanguage(std::move(name));
                     return Result::Ok();
                   });

  // Probes are kept apart from commands, so "timescale" and "clock" can be both. The lambdas read
  // the state when the probe is read, not when it is registered.
  console.RegisterProbe("frame", [w] { return std::to_string(w->time().frameCount()); });
  console.RegisterProbe("time", [w] { return fmt::format("{}", w->time().time()); });
  console.RegisterProbe("realtime", [w] { return fmt::format("{}", w->time().realtime()); });
  console.RegisterProbe("timescale", [w] { return fmt::format("{}", w->time().timeScale()); });
  console.RegisterProbe("clock", [] { return std::to_string(core::Clock::Get().NowUnix()); });
}

}  // namespace debug
