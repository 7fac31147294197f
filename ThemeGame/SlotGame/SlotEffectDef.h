#pragma once
// SlotEffectDef: the symbol animation table of a theme.

#include <cstdint>
#include <map>
#include <string>
#include <utility>

// Filled from the data file's "syms"; the main reels, secondary reel sets and
// the win presentation look a symbol's win animation up here.
class SlotEffectDef {
 public:
  // symbol -> (skeletal animation path, animation name played on a win)
  std::map<int32_t, std::pair<std::string, std::string>> _animations;

  // Null when the symbol has no entry.
  const std::pair<std::string, std::string>* Find(int32_t symbol) const {
    auto it = _animations.find(symbol);
    return it == _animations.end() ? nullptr : &it->second;
  }
};
