#pragma once
// BingoCardThemes: what the two bingo-card themes share: the card kept per
// bet (the bet bar's first-call rule), the seeding of a new card, the state
// digest of every bet's card and the figures of the balls that land.

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/Object.h"

namespace ui {
class Component;
class SkeletonLoader;
}  // namespace ui

namespace bingocard {

// How a theme's swap differs (quack-pot: redraw with line checks; snow white:
// a plain redraw on a new card).
struct SwapRules {
  bool newCardLineChecks = true;
};

// Seeds a new card (OnCreated); each seeded cell is redrawn on the board,
// with its line checks when lineChecks.
void SeedCard(bool lineChecks);
// The bet of the highest unlocked bet level (the last level when out of range).
uint64_t HighestUnlockedBet();
// The card swap of a bet change; currentBet is the theme's loaded bet. True
// when a real switch (currentBet was not 0) made a new card. Bets given a new
// card here are added to fresh until the theme plays one of their spins. Does
// nothing when newBet equals currentBet (the caller checks that first).
bool SwapCard(uint64_t& currentBet, uint64_t newBet, const SwapRules& rules, std::set<uint64_t>& fresh);
// Redraws every cell with its line checks.
void RefreshBingoUI();
// The centre sticky wild (row 2, column 2, multiplier 1).
void RegisterCentreWild();
// Writes the centre wild into the spin's grid before the outcome is drawn (the
// cell is occupied), so the outcome generator prices its lines with it.
void PlaceCentreWild();
// Completes the card on the spin being made: every cell it still lacks gets
// a ball that fills it (the simulator's forcing).
void ForceComplete();
// Every bet's card as text: the live one under liveBet, the others as saved;
// a fresh card (nothing played on it) holds nothing to lose and is left out.
void AddCardDigest(std::string& out, uint64_t bet, uint64_t liveBet, const std::set<uint64_t>& fresh);
// The figures of one outcome's balls (their multiples against the table) and,
// on a card that completed, the card per bet.
void CountBalls(const std::string& feature, const std::vector<float>& table);
// The lights of Wheel_Bg (or parent when it has none): "select_light" + k, else
// prefix + k, for k = 1..25; an entry is empty when neither exists.
std::vector<ui::Ptr<ui::Object>> FindLights(const ui::Ptr<ui::Component>& parent, const std::string& prefix,
                                            bool tryselect);
// Card cell index of a STICK_BOARD_CELL payload (row, column, flag): row + 5 x column.
bool LightOf(const std::any& payload, int& index, bool& visible);

}  // namespace bingocard
