#pragma once
// The blast's pays: coins by piece size in bets, the bonus reel's dice, and
// the jackpots it may hit (read by name, never reset).

#include <array>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Activity/Pinata/PinataBoard.h"

class SlotGame;

class PinataPays {
 public:
  // Weights of the jackpot dice (mini, minor, major, grand); the rest is data.
  explicit PinataPays(std::vector<int32_t> jackpotWeights) : jackpotWeights_(std::move(jackpotWeights)) {}
  static PinataPays Pinata() { return PinataPays({70, 25, 4, 1}); }
  static PinataPays MonkeyKing() { return PinataPays({60, 20, 15, 5}); }

  static constexpr std::array<const char*, 4> kJackpotNames = {"mini", "minor", "major", "grand"};

  // In [min, max) bets of the piece's size; one bet for a size not in the table.
  uint64_t GetBaseCoin(int32_t width, int32_t height, uint64_t bet) const;
  // baseDice 0 coins, 1 a jackpot of jackpotDice (0 when coins).
  void Dice(int& jackpotDice, int& baseDice) const;
  // The jackpot's current value; 0, logged, for a dice or name the game lacks.
  static uint64_t GetJackpotCoin(const SlotGame* slot, int jackpotDice);
  static const char* GetJackPotName(int jackpotDice);

  // One piece's pay: a plain piece its base coins; a big one its bonus
  // reel's result (base dice + jackpot dice) and only the jackpot when hit.
  struct Pay {
    uint64_t coin = 0;
    uint64_t base = 0;
    int baseDice = 0;
    int jackpotDice = 0;
    int result() const { return baseDice + jackpotDice; }
  };
  Pay PayPiece(const ::Pinata& p, uint64_t bet, const SlotGame* slot) const;
  // The blast's order: plain pieces as they stand, then the big ones.
  static PinataList BlastOrder(const PinataList& board);

  const std::vector<int32_t>& jackpotWeights() const { return jackpotWeights_; }
  // width + 10 x height -> (min, max) bets.
  const std::map<int32_t, std::pair<int32_t, int32_t>>& baseCoin() const { return _baseCoin; }

 private:
  std::vector<int32_t> jackpotWeights_;
  std::map<int32_t, std::pair<int32_t, int32_t>> _baseCoin = {
      {11, {1, 2}},   {21, {2, 3}},   {31, {3, 5}},   {22, {5, 10}},  {23, {10, 15}}, {32, {10, 15}},
      {24, {15, 25}}, {33, {25, 35}}, {25, {35, 50}}, {34, {50, 80}}, {35, {80, 100}}};
};
