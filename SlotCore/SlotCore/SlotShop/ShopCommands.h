#pragma once
// Console commands and probes over the shop and the coin pigs.

namespace debug {
class Console;
}

// shop coins HISB        the coins of every shop item at that history bet
// shop pay BILL [TAG]    buys a bill through the SDK (tag "console" by default)
//                        and waits up to ten seconds of frames for the answer
// pig dump               the coin pigs, the full-pig prompt and the main piggy bank
// popup wheel            the daily mini-game wheel popup, for the logged-in player
// probes: shop.buys, shop.paid, shop.pending, shop.last (bought, failed,
// pending or none), shop.toast (the page of the toast on screen, -1 for none),
// shop.coin(I) and shop.coin(I,HISB) (coin pack I's coins), shop.tickets,
// shop.diamonds, shop.lostbank, shop.todaylost, pig.bank(I), pig.full(I),
// pig.prompted; wheel.bet, wheel.normal, wheel.super, wheel.won (what the
// latest wheel handed its win popups), wheel.spins, wheel.superspins,
// wheel.bought, wheel.closed
void RegisterShopCommands(debug::Console& console);

// Console runs have no boot sequence: when nobody has logged in, this does
// what the login step does that exists so far (the SDK bridge, the A/B
// groups, the player of the SDK's device id, the shop, the game's login
// handlers); otherwise it only loads the shop if nothing has. Needs a World.
void ShopConsoleLogin();
