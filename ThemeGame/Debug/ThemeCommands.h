#pragma once
// The slot side's debug console commands: "theme load THEME [--dump]", "theme leave" and the theme probes.

#include <string>

#include "platform/debug/Console.h"

// Loads the theme into the running slot game controller (installing the
// controller, opening the built-in asset package and reading the bet table
// when nothing did yet). With dump, the answer lists its grid, paylines, pay
// table, jackpots, free games, meters and the first bet levels, then saves
// the theme's record, reloads the theme and shows whether the record came
// back unchanged. Fails when called while a frame is being stepped.
debug::Result RunThemeDump(const std::string& themeId, bool dump = true);

// Leaves the loaded theme the lobby's way: the theme's back-to-lobby hook,
// the game screen's destroy (SlotGame::Clear), the lobby's load.
debug::Result RunThemeLeave();

// Registers "theme load", "theme leave" and the probes of what a theme can
// leave behind: "theme.id", "theme.loaded", "theme.meters", "theme.jackpots",
// "theme.reels", "sticky.count", "exclude.count", "exclude.flags(SYM)",
// "coin.symbol", "coin.table", "cells.listeners", "effect.cells",
// "effect.listeners", "respin.symbol", "respin.frames", "spins.count".
void RegisterThemeCommands(debug::Console& console);
