#pragma once
// The terminal mode: after every step it lists what the top window (or the
// screen, when no window shows) has visible, its buttons, text inputs, texts
// and lists that scroll numbered, and reads one line: "tap N", "press N SECS",
// "type N TEXT" (a finger on input N, then TEXT typed as one entry),
// "scroll N up|down|left|right" (list N by most of its view), "wait S",
// "list", or any console line. It ends at the end of its input, through the
// game's quit.

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

namespace engine {
class World;
}
namespace debug {
class Console;
}

namespace app {

// The longest line read; a longer one is reported and passed over.
constexpr size_t kMaxLineBytes = 4096;

// Text made safe for a terminal: control characters shown as \xNN, bytes
// that are no UTF-8 replaced by U+FFFD; new lines and tabs stay.
std::string TerminalText(std::string_view text);

// The numbered listing of the top window or the screen.
std::string TuiListing(engine::World& world);

// Reads lines from `in` until it ends (or a quit); what it prints goes to
// `out`. A prompt is shown when `prompt` is set (standard input is a terminal).
// It ends through the game's quit, which saves.
int RunTui(engine::World& world, debug::Console& console, std::istream& in, std::ostream& out, bool prompt);

}  // namespace app
