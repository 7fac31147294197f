#pragma once
// SlotMergeConfig: a theme's merge rule.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// From the data file's last "merge" entry of "play", or built in code by a theme.
class SlotMergeConfig {
 public:
  SlotMergeConfig() = default;
  SlotMergeConfig(uint16_t symbol_, bool col_, std::vector<std::string> anims_)
      : symbol(symbol_), col(col_), anims(std::move(anims_)) {}

  uint16_t symbol = 0;
  // Merging is by whole column; the merge presentation runs only then.
  bool col = false;
  // Played in turn.
  std::vector<std::string> anims;
};
