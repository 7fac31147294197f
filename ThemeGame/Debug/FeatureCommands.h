#pragma once
// The console's lines of the spin features: the bet and what the loaded
// theme's meters and bingo card hold per bet.

namespace debug {
class Console;
}

// bet up | bet down    the bet control's plus and minus, without a screen
// feature remember     keeps what every bet's meters and card hold, for a later run
// probes: meter.count(i), meter.level(i), meter.bets(i) (bets with a state),
// card.bet, card.active, card.complete, card.files (bet card files),
// feature.restored: "yes" when the theme's meters and cards are what the last
// "feature remember" kept; "first" when nothing was kept and this is the
// first run of a script ($SLOTGAME_SCRIPT_RUN unset or 1); "no" otherwise.
void RegisterFeatureCommands(debug::Console& console);
