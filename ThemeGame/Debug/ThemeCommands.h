#pragma once
// The slot side's debug console commands: "theme load THEME [--dump]".

#include <string>

#include "platform/debug/Console.h"

// Loads the theme into the running slot game controller (installing the
// controller, opening the built-in asset package and reading the bet table
// when nothing did yet). With dump, the answer lists its grid, paylines, pay
// table, jackpots, free games, meters and the first bet levels, then saves
// the theme's record, reloads the theme and shows whether the record came
// back unchanged. Fails when called while a frame is being stepped.
debug::Result RunThemeDump(const std::string& themeId, bool dump = true);

// Registers "theme load".
void RegisterThemeCommands(debug::Console& console);
