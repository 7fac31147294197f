#pragma once
// Console lines of the world quest: open its window as the lobby's "Trip"
// does, show its start popup, and print the run's progress.

namespace debug {
class Console;
}

void RegisterWorldQuestCommands(debug::Console& console);
