/*
 * Works out what a burst piece pays and in what order the pieces burst. A piece's size gives a
 * random number of bets; a big piece also rolls dice that may swap those coins for a jackpot's
 * current value. The two are alternatives and are not added up.
 */
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Activity/Pinata/PinataPays.h"

#include <string>

#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/Target/SlotJackpot.h"
#include "ThemeGame/ThemeNoneCommon/Lumo/Common/RandomGenerator.h"
#include "platform/core/Log.h"

// Width 3 and height 2 give key 23, so 10 to 15 bets; a draw of 12 and 0.5 at bet 1000 pays 12500.
// The result is cut, not rounded, to whole coins.
uint64_t PinataPays::GetBaseCoin(int32_t width, int32_t height, uint64_t bet) const {
  auto it = _baseCoin.find(width + 10 * height);
  if (it == _baseCoin.end()) return bet;
  // Drawn in this order: the whole bets, then the fraction.
  const int n = Lumo::RandomGenerator::Range(it->second.first, it->second.second);
  const double f = Lumo::RandomGenerator::Fraction();
  return static_cast<uint64_t>((n + f) * static_cast<double>(bet));
}

void PinataPays::Dice(int& jackpotDice, int& baseDice) const {
  jackpotDice = 0;
  // One roll in ten is a jackpot. jackpotDice 0 is also the first jackpot's index, so it means
  // something only when baseDice is 1.
  baseDice = Lumo::Probability::Dice({90, 10});
  if (baseDice == 1) jackpotDice = Lumo::Probability::Dice(jackpotWeights_);
}

const char* PinataPays::GetJackPotName(int jackpotDice) {
  if (jackpotDice < 0 || jackpotDice >= static_cast<int>(kJackpotNames.size())) return "";
  return kJackpotNames[static_cast<size_t>(jackpotDice)];
}

uint64_t PinataPays::GetJackpotCoin(const SlotGame* slot, int jackpotDice) {
  if (jackpotDice < 0 || jackpotDice > 3) {
    core::Log::Errorf("Wrong jackpot dice - {}, valid dice range is 0 ~ {}", jackpotDice, 3);
    return 0;
  }
  const std::string name = GetJackPotName(jackpotDice);
  // Collected only for the error line; a null slot leaves it empty. A key whose jackpot is null
  // counts as not found.
  std::string names;
  if (slot) {
    for (const auto& [key, jackpot] : slot->_jackpots) {
      if (key == name && jackpot) return jackpot->Coins();
      names += (names.empty() ? "" : ",") + key;
    }
  }
  core::Log::Errorf("cant find jackpot - {}, valid jackpot name are {}", name, names);
  return 0;
}

PinataPays::Pay PinataPays::PayPiece(const ::Pinata& p, uint64_t bet, const SlotGame* slot) const {
  Pay pay;
  // Drawn for a big piece too, and kept in base even when a jackpot replaces it as coin.
  pay.base = GetBaseCoin(p.width, p.height, bet);
  if (!p.isSpinPinata()) {
    pay.coin = pay.base;
    return pay;
  }
  Dice(pay.jackpotDice, pay.baseDice);
  core::Log::Debugf("Dice result: base - {}, jackpot - {}", pay.baseDice, pay.jackpotDice);
  if (pay.baseDice == 1) {
    pay.coin = GetJackpotCoin(slot, pay.jackpotDice);
    core::Log::Debugf("add jackpot coin: {}", pay.coin);
  } else {
    pay.coin = pay.base;
    core::Log::Debugf("add base coin: {}", pay.coin);
  }
  return pay;
}

// Null places are dropped; within each group the board's order is kept.
PinataList PinataPays::BlastOrder(const PinataList& board) {
  PinataList out;
  PinataList big;
  for (const auto& p : board) {
    if (!p) continue;
    (p->isSpinPinata() ? big : out).push_back(p);
  }
  out.insert(out.end(), big.begin(), big.end());
  return out;
}
