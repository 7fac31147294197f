#pragma once
// HeadlessUiBinding: the game screen's part in a spin when there is no
// screen: it answers the UI messages the spin flow waits on, stands in for
// the spin button, and taps through the free-game and respin windows.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "SlotCore/SlotCore/SlotEvent/SlotNextAction.h"
#include "platform/num/BigInt.h"

namespace engine {
class World;
}
namespace ui {
class Button;
}
class SlotGame;

// Binds, for as long as it lives, the messages whose continuation the spin
// flow needs (win counter, level-up, jackpot, free-game, bonus, boss, quick
// fire and coin pig messages: each continuation is called at once), the
// free-game windows (WIN_FREE_GAME starts the free spins, FREE_GAME_COMPLETED
// collects them) and the respin windows with the held cells (the scripted
// respins are played frame by frame and every coin is credited). What a
// player would tap next (a spin, a window's start or collect, the next
// respin) waits for the next Pump, so one spin never nests in another.
// Installs its spin button as the controller's _spinBtn. Main thread only.
class HeadlessUiBinding {
 public:
  // Features started, as the screen would have announced them.
  struct Counters {
    uint64_t freeGames = 0;           // free games started
    uint64_t freeGameRetriggers = 0;  // spins added to a running free game
    uint64_t respinGames = 0;
    // Respins played: the frames after each game's triggering one.
    uint64_t respinRounds = 0;
    // Coins the respin games landed, their triggering frames included, and what they paid.
    uint64_t respinCoins = 0;
    num::BigInt respinPay;
    uint64_t levelUps = 0;
  };

  // What the spins' own records say they took and paid, counted apart from
  // the crediting: the bet of every paid spin, the total of every result the
  // evaluation recorded and every coin of a respin game's script.
  struct Ledger {
    num::BigInt bets;
    num::BigInt wins;
  };

  enum class Mode {
    // Everything above, with its own spin button.
    Full,
    // Beside a game screen, which answers every message itself and spins on
    // its own button: binds nothing; every spin started and every free game
    // and respin game the windows announce is booked.
    FeatureWindows,
  };

  // With a World, every frame's update pumps the taps; without, the caller pumps.
  explicit HeadlessUiBinding(SlotGame& game, engine::World* world = nullptr, Mode mode = Mode::Full);
  ~HeadlessUiBinding();
  HeadlessUiBinding(const HeadlessUiBinding&) = delete;
  HeadlessUiBinding& operator=(const HeadlessUiBinding&) = delete;

  // A tap of the spin button; false while a spin (or a free game) runs.
  bool Tap();
  // Runs the waiting taps, also those they queue; the number run.
  int Pump();
  // The player's next tap.
  void Defer(std::function<void()> tap);

  // No spin and no free game is running.
  bool idle() const { return !spinning_; }
  // The last tap could not start a spin: the coins do not cover the bet.
  bool outOfCoins() const { return outOfCoins_; }
  // Spins ended on the spin button outside free games.
  uint64_t spinsEnded() const { return spinsEnded_; }
  const Counters& counters() const { return counters_; }
  const Ledger& ledger() const { return ledger_; }
  // Runs after each spin that ended outside a free game.
  std::function<void()> onSpinEnded;

  // The headless player's answers to what a screen would offer, by the screen
  // bot's rules: a rewarded-video offer taken with an even chance, one of n
  // equal choices picked uniformly. Its own draws (the game's stay as they
  // were), per thread; the simulator seeds them from the game's seed.
  static void SeedChoices(uint64_t seed);
  static bool TakeVideo();
  static size_t PickChoice(size_t n);

 private:
  void Bind();
  void StartSpin();
  // Books a spin that started: its bet when paid, its evaluated results.
  void RecordSpin(bool bought);
  void OnSpinComplete();
  // A free game announced (or more spins for a running one).
  void BookFreeGame();
  // A respin game's script: every coin it lands is paid.
  void BookRespinScript();
  // The respin window's entry: playback from frame 1.
  void StartRespinGame();
  // One respin: the columns respin, then every cell reports it stopped.
  void PlayRespin();
  // The last frame is done: the held cells collect their coins, one by one.
  void CollectRespin();
  // Every coin is collected: the result window's collect.
  void FinishRespin();

  SlotGame& game_;
  engine::World* world_ = nullptr;
  Mode mode_ = Mode::Full;
  // FeatureWindows: the handlers that book the screen's spins, free games and respin games.
  int spinHandle_ = -1;
  int freeHandle_ = -1;
  int respinHandle_ = -1;
  int hook_ = 0;
  std::shared_ptr<ui::Button> button_;
  // A queue from tapHead_ on; emptied (its storage kept) once drained.
  std::vector<std::function<void()>> taps_;
  size_t tapHead_ = 0;
  // The coins a respin game collects, in script order; kept for the next game.
  std::vector<uint64_t> golds_;
  bool spinning_ = false;
  bool outOfCoins_ = false;
  int32_t spinCount_ = 0;
  uint64_t spinsEnded_ = 0;
  Counters counters_;
  Ledger ledger_;
  // The continuation of the running respin game's WIN_RESPIN_GAME.
  SlotNextAction respinNext_;
};
