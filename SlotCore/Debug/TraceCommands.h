#pragma once
// The "trace" console command and its probes, over SlotTrace.

namespace debug {
class Console;
}

// trace on|off|clear|print   starts (clearing), stops, clears or prints the
//                            timeline to standard output; "trace" alone prints it
// probes: trace.count(NAME) (entries whose key is NAME, or "KEY:SUBJECT"),
//         trace.time(NAME) (virtual time of the first, -1 when none), trace.text
void RegisterTraceCommands(debug::Console& console);
