#pragma once
// Console commands and probes over the asset packages and the sound player.

namespace debug {
class Console;
}

// asset init                 starts the sound player and the asset start-up, steps until done
// asset add-package PKG      registers a UI package (and its sounds)
// asset text PKG FILE        prints a text asset
// audio play NAME            plays a sound by name
// probes: asset.ready(TAG), asset.text(PKG/FILE), audio.played(NAME)
void RegisterAssetCommands(debug::Console& console);
