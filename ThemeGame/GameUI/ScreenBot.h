#pragma once
// ScreenBot: a player who spins on the game screen by tapping its spin button
// and answers every window the spins bring, as a seeded player would: the
// engine's windows by their buttons (the big win's, the level-up's, the
// rescue's and the win-double's offers, the free-game window's start, video
// and collect, the respin result's collect, the boss battle's boxes), a video
// offer taken with an even chance (else declined), and the taps a feature
// offers through BotChoices, chosen uniformly. A window it does not know, with
// nothing offered, gets a tap on one of its touchable buttons once it has
// stood for a second; one with nothing touchable is left for the stall watch.
// The world quest's task-complete window is left to the player.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Object.h"

class SlotGame;
namespace ui {
class Window;
}

// Taps go through the hit test, one at a time; Tick is called once a frame.
// The same seed makes the same choices. Main thread only.
class ScreenBot {
 public:
  explicit ScreenBot(SlotGame& game, uint64_t seed = 1);
  ~ScreenBot();
  ScreenBot(const ScreenBot&) = delete;
  ScreenBot& operator=(const ScreenBot&) = delete;

  // How often a video offer is taken: 0 never, 1 always (default one in two).
  void SetVideoChance(double chance) { videoChance_ = chance; }

  // Taps the spin button; false while a spin runs, a window shows, a tap is
  // under way or an offered choice waits.
  bool Spin();
  // Answers what shows, one tap a frame.
  void Tick();
  // No spin runs, no window shows, no tap is under way and no offered choice is touchable.
  bool idle() const;

  // Spins ended on the button (SPIN_STOPPED).
  uint64_t spinsEnded() const { return spinsEnded_; }
  uint64_t levelUps() const { return levelUps_; }
  // Video offers taken, offered choices tapped, taps on windows it does not know.
  uint64_t videos() const { return videos_; }
  uint64_t choices() const { return choices_; }
  uint64_t strangeTaps() const { return strangeTaps_; }
  // Taps made so far, and whether the bet bar's spin runs: what a stall watch reads.
  uint64_t taps() const { return taps_; }
  bool spinning() const;

  // The random state, carried to the bot of a game entered again.
  uint64_t state() const { return rng_; }
  void SetState(uint64_t state) { rng_ = state; }

 private:
  bool TapPath(const std::string& path);
  bool Tap(const ui::Ptr<ui::Object>& target);
  // Taps a video offer and leaves its window to the reward.
  bool TapVideo(const ui::Ptr<ui::Object>& target);
  // True with the video chance; one draw a decision.
  bool TakeVideo();
  size_t Pick(size_t n);
  // Each answers whether it found something of its own to answer.
  bool TickEngineWindows();
  bool TickOffers();
  void TickStrangeWindow();
  // The page of the first controller (or the named one) of the component at path; empty when none.
  static std::string Page(const std::string& path, const char* controller = nullptr);
  static bool Touchable(const std::string& path);

  SlotGame& game_;
  int stopHandle_ = -1;
  uint64_t rng_ = 0;
  double videoChance_ = 0.5;
  uint64_t spinsEnded_ = 0;
  uint64_t levelUps_ = 0;
  uint64_t videos_ = 0;
  uint64_t choices_ = 0;
  uint64_t strangeTaps_ = 0;
  uint64_t taps_ = 0;
  // Frames to wait before the next tap: a video's answer arrives a frame later.
  int hold_ = 0;
  // The window whose video it took: left to play out the reward (it closes
  // by itself) unless it still shows after a while.
  std::weak_ptr<ui::Window> videoWindow_;
  int videoFrames_ = 0;
  // The window it does not know, and the frames it has stood.
  const ui::Window* strange_ = nullptr;
  int strangeFrames_ = 0;
};
