#pragma once
// ScreenBot: a player who spins on the game screen by tapping its spin button
// and closes every window the spins bring without taking an offer: the big
// win's plain collect, the level-up's plain collect, the rescue's, the
// shop's and the win-double's close buttons, the free-game window's start
// (never its video) and collect, the respin result's collect, and the boss
// battle's first box, declined extra spins and free-game start and collect.

#include <cstdint>
#include <string>

#include "platform/num/BigInt.h"

class SlotGame;

// Taps go through the hit test, one at a time; Tick is called once a frame.
// Main thread only.
class ScreenBot {
 public:
  explicit ScreenBot(SlotGame& game);
  ~ScreenBot();
  ScreenBot(const ScreenBot&) = delete;
  ScreenBot& operator=(const ScreenBot&) = delete;

  // Taps the spin button; false while a spin runs, a window shows or a tap is under way.
  bool Spin();
  // Closes what shows, one tap a frame.
  void Tick();
  // No spin runs, no window shows and no tap is under way.
  bool idle() const;

  // Spins ended on the button (SPIN_STOPPED).
  uint64_t spinsEnded() const { return spinsEnded_; }
  // What the level-up windows it collected paid.
  const num::BigInt& levelUpCoins() const { return levelUpCoins_; }
  uint64_t levelUps() const { return levelUps_; }
  // Taps made so far, and whether the bet bar's spin runs: what a stall watch reads.
  uint64_t taps() const { return taps_; }
  bool spinning() const;

 private:
  bool TapPath(const std::string& path);
  // The page of the first controller of the component at path; empty when none.
  static std::string Page(const std::string& path);

  SlotGame& game_;
  int stopHandle_ = -1;
  uint64_t spinsEnded_ = 0;
  num::BigInt levelUpCoins_;
  uint64_t levelUps_ = 0;
  uint64_t taps_ = 0;
};
