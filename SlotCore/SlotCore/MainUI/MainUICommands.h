#pragma once
// Console commands and probes over the lobby.

namespace debug {
class Console;
}

// lobby rows             the theme rows on screen: each tile's theme and look
// lobby scroll Y         scrolls the theme list to Y
// lobby guide            a finger on the head icon the first-time guide lights
// lobby bonus            opens the daily bonus calendar
// lobby message K N     raises the mini-game message K (box, card, wheel, game) for N plays
// lobby wallet           coins, diamonds, tickets, collected days and opened boxes
// probes: lobby.scroll (the list's scroll position, null without a lobby),
// lobby.days (collected calendar days), lobby.boxes (opened boxes as 0/1 x 4),
// lobby.tube (the coin tube's count), diamonds, tickets
void RegisterMainUICommands(debug::Console& console);
