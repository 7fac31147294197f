#pragma once
// Console lines of the timed activities and campaigns: "activity list",
// "campaign list" and "event trigger NAME [TEXT]".

namespace debug {
class Console;
}

void RegisterActivityCommands(debug::Console& console);
