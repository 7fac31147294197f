#pragma once
// Console commands and probes over start-up and the scene switches.

namespace debug {
class Console;
}

// boot                   boots from the boot scene until the lobby is built
//                        (or the consent is up) and prints each step with its frame
// boot steps             the steps so far, with their frames
// boot first-run LINE    runs LINE only when this boot found no consent given
// boot later-run LINE    runs LINE only when it did (a returning run)
// game enter THEME       SlotTools::EnterGame, then frames until the game screen is up
// game back              the A/B group's EnterMain, then frames until the lobby is open
// data files             the files of the data directory with their sizes
// probes: loading.loaddown, loading.ingame, loading.togame, loading.running,
// loading.custompack, loading.page (the loading page on screen, or none),
// loading.bar, loading.packages (registered by the latest load), game.id,
// boot.noted(STEP) (the frame of that step, null before it ran),
// store.bigint(STORE,KEY) and saved.bigint(STORE,KEY) (the store in memory,
// and as its file holds it)
void RegisterLoadingCommands(debug::Console& console);

// The first screen of `play` or `tui` booted the game: "boot first-run" and
// "boot later-run" lines read this boot.
void NoteBooted();
