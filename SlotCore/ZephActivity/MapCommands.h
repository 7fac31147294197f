#pragma once
// Console lines and probes of the theme map ("map state", "map.round",
// "map.level", "map.running", "map.levels_done") and of the level challenge
// ("challenge state", "challenge skip").

#include <string>

namespace debug {
class Console;
}

namespace Zeph::Activity {

// The map's round, level and theme, its tasks with targets and progress,
// and what its level checks did.
std::string MapStateText();

}  // namespace Zeph::Activity

void RegisterMapCommands(debug::Console& console);
