#pragma once
// The bingo's console family: "bingo balls N" adds balls, "bingo bot N"
// plays N balls in the open window by taps (the play button, each markable
// cell, the plain collects) and prints every reward it is paid.

namespace debug {
class Console;
}

void RegisterBingoCommands(debug::Console& console);
