/*
 * Puts the SlotTrace timeline on the console: the command controls or prints the recording, and
 * the probes only read it. A script can thus switch the trace on, act, and then compare counts and
 * times.
 */
#include "SlotCore/Debug/TraceCommands.h"

#include <fmt/format.h>

#include <cstdio>
#include <string>

#include "SlotCore/Debug/SlotTrace.h"
#include "platform/debug/Console.h"

void RegisterTraceCommands(debug::Console& console) {
  console.Register("trace",
                   "on|off|clear|print: the timeline of events, UI messages, windows and touch blocks",
                   debug::ArgKind::Text, [](const debug::Arg& a) {
                     const std::string what(debug::Trim(a.text));
                     if (what == "on") {
                       SlotTrace::Start();
                       return debug::Result::Ok("trace on");
                     }
                     if (what == "off") {
                       SlotTrace::Stop();
                       return debug::Result::Ok("trace off");
                     }
                     if (what == "clear") {
                       SlotTrace::Clear();
                       return debug::Result::Ok();
                     }
                     if (what.empty() || what == "print") {
                       // Printed as it stands, so a script run shows its timeline.
                       const std::string text = SlotTrace::Text();
                       // Written by size and not as a format, so a percent sign in a payload
                       // prints as it is.
                       std::fwrite(text.data(), 1, text.size(), stdout);
                       // Flushed at once, so the timeline keeps its place before whatever is
                       // written to standard output next.
                       std::fflush(stdout);
                       return debug::Result::Ok(fmt::format("{} trace entries", SlotTrace::entries().size()));
                     }
                     // The comparison is exact after trimming, so "On" also ends here and changes
                     // nothing.
                     return debug::Result::Fail("expects on, off, clear or print");
                   });
  console.RegisterArgProbe("trace.count",
                           [](std::string_view name) { return std::to_string(SlotTrace::Count(name)); });
  // Fixed to three decimals: 1.5 reads "1.500", and the -1 for no match reads "-1.000".
  console.RegisterArgProbe(
      "trace.time", [](std::string_view name) { return fmt::format("{:.3f}", SlotTrace::FirstTime(name)); });
  console.RegisterProbe("trace.text", [] { return SlotTrace::Text(); });
}
