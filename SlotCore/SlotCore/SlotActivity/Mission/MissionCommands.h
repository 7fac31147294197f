#pragma once
// Console lines and probes of the task goals: raise a task event, open the
// seven-day board and the daily mission as their panel does, list and
// collect their tasks.

namespace debug {
class Console;
}

void RegisterMissionCommands(debug::Console& console);
