#pragma once
// WildWheelFreeGame: won free games played on 2 to 4 reel sets with whole
// wild columns. Two wheels turning opposite ways draw how many sets play and
// which columns are wild; the game view shows the page of that many sets and
// every free spin spins them together, crediting spin by spin. Free games
// won again while it runs only add spins. Themes differ by Settings only.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Object.h"

namespace ui {
class Component;
class Window;
}  // namespace ui
class ExtraReelSetSpins;
class Wheel;

class WildWheelFreeGame {
 public:
  using Action = std::function<void()>;
  using View = std::shared_ptr<ui::Component>;

  static constexpr int kFreeAdSpins = 5;
  static constexpr float kWheelSeconds = 7.8f;
  // (reel sets, weight) per sector of the reel-set wheel, out of 100.
  static constexpr std::array<int32_t, 16> kReelSets = {1, 0, 4, 5, 3, 10, 2, 35, 1, 0, 4, 5, 3, 10, 2, 35};

  struct Settings {
    // The theme whose package holds "wild_wheel".
    std::string gameId;
    // Names the figures the free game publishes.
    std::string stats;
    // (wild-reel code, weight) per sector of the wild wheel, out of 100.
    std::array<int32_t, 16> wilds{};
    // Wild-reel code -> wild columns (0-based).
    std::map<int, std::vector<int>> stickReels;
    // The sets' win-effect skeletal scale; 0 leaves it.
    float winScale = 0;
    // Played when the wheel popup comes.
    std::string wheelSound = "switch";
    // The wheel popup's prize animation.
    std::string prizeAnim;
    // "gc" plays "Gold" before the wheel popup.
    bool goldBeforeWheel = false;
    // The wheel popup's "spin" is made touchable when it shows.
    bool spinTouchable = false;
    // A paying free spin also raises the game's win events.
    bool winEvents = false;
    // The end goes back to the music before the free games.
    bool restoreMusic = false;
    // Runs at the end, before the page goes back to 0.
    Action onEnd;
  };

  explicit WildWheelFreeGame(Settings settings);
  ~WildWheelFreeGame();
  WildWheelFreeGame(const WildWheelFreeGame&) = delete;
  WildWheelFreeGame& operator=(const WildWheelFreeGame&) = delete;

  // Becomes the main spin's free-game listener.
  void Install();
  // The game view the pages and sets are on; none plays headless.
  void SetView(View gameView) { gameView_ = std::move(gameView); }
  void Exit();
  // What a window announcing spins added to a running feature shows.
  void SetRunning(int sets, int wildsShown) {
    runningSets_ = sets;
    runningWilds_ = wildsShown;
  }

  const Settings& settings() const { return settings_; }
  // The running free game's draw (0 until drawn) and its sets.
  int reelCount() const { return reelCount_; }
  int wildCount() const { return wildCount_; }
  const std::shared_ptr<ExtraReelSetSpins>& reelSets() const { return sets_; }
  // "wildreels" of a wild-reel code: 1 for one digit, else 2.
  static int WildReelsShown(int code) { return code <= 10 ? 1 : 2; }
  // The wild columns of a code, by the settings' table (none for an unknown code).
  std::vector<int> WildColumns(int code) const;

 private:
  bool Headless() const { return !gameView_; }
  Action Guard(Action a) const;
  void Later(float seconds, Action a) const;

  void OnFreeGameWon(int count);
  void WheelPopup();
  void WheelSpin(const View& content, const Action& done);
  void WheelDone();
  void FreeStart();
  void FreeEnd();

  Settings settings_;
  std::string freeStats_;
  std::shared_ptr<int> life_;
  View gameView_;
  int freeCount_ = 0;
  int reelCount_ = 0;
  int wildCount_ = 0;
  // The running free game's draw, for a window announcing added spins.
  int runningSets_ = 0;
  int runningWilds_ = 0;
  std::unique_ptr<Wheel> setWheel_;
  std::unique_ptr<Wheel> wildWheel_;
  std::shared_ptr<ExtraReelSetSpins> sets_;
};
