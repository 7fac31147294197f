#pragma once
// Console lines of the timed activities and campaigns: "activity list",
// "campaign list", "event trigger NAME [TEXT]" and "command trigger NAME [TEXT]"
// (the second bus).

namespace debug {
class Console;
}

void RegisterActivityCommands(debug::Console& console);
