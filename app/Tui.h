#pragma once
// The terminal mode: after every step it lists what the top window (or the
// screen, when no window shows) has visible, its buttons and texts numbered,
// and reads one line: "tap N", "press N SECS", "wait S", "list", or any
// console line. It ends at the end of its input, through the game's quit.

#include <iosfwd>
#include <string>

namespace engine {
class World;
}
namespace debug {
class Console;
}

namespace app {

// The numbered listing of the top window or the screen.
std::string TuiListing(engine::World& world);

// Reads lines from `in` until it ends; what it prints goes to `out`. A prompt
// is shown when `prompt` is set (standard input is a terminal).
int RunTui(engine::World& world, debug::Console& console, std::istream& in, std::ostream& out, bool prompt);

}  // namespace app
