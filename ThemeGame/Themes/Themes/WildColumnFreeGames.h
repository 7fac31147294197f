#pragma once
// WildColumnFreeGames: free games in which every column holding a wild turns
// wild in all its rows and shows the merged-wild animation; played through
// the theme's own start and collect popups.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class WildColumnFreeGames {
 public:
  // Every value comes from the caller.
  struct Settings {
    uint16_t wild = 0;
    // The merged column's animations, played in turn.
    std::vector<std::string> anims;
    // The start popup (also the won-again one) and the collect popup.
    std::string popup;
    // Extra spins offered for a rewarded video at the start.
    int adSpins = 0;
    // Runs first on every award, a won-again one too.
    std::function<void()> onAward;
    // Runs when the collect popup is collected, after the merge is cleared.
    std::function<void()> onCollected;
  };

  // Takes over the base context's free-game listener: a first award sets up
  // the wild columns and plays the spins; one won while a free context runs
  // only announces the spins it added.
  static void Install(Settings settings);
  // The award as the listener plays it (count, win).
  static void OnFreeGame(const Settings& settings, int count);
  // Every column of grid (row-major, cols wide) that holds a wild is wild in all rows.
  static void ExpandWildColumns(std::vector<uint16_t>& grid, int cols, uint16_t wild);
};
