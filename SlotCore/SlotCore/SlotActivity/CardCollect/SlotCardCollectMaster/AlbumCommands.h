#pragma once
// Console lines of the card album: open it as its icon does, grant bags as a
// feature does, and print its state.

namespace debug {
class Console;
}

class SlotCardCollectMaster;

// The registry's album, or null when none runs.
SlotCardCollectMaster* RunningAlbum();

void RegisterAlbumCommands(debug::Console& console);
