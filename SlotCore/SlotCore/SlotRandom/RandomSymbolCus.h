#pragma once
// Base of a theme's symbol filter: vetoes ordinary random symbols while an outcome is drawn.

#include <cstdint>

// The outcome generator offers every ordinary random symbol of a cell to
// Allow (scatter, jackpot and respin symbols have their own limits) and draws
// again on false; Reset runs when a new outcome starts, so a filter can count
// what it accepted within one outcome. Themes that set a filter override Allow.
class RandomSymbolCus {
 public:
  RandomSymbolCus() = default;
  virtual ~RandomSymbolCus() = default;

  // The whole 16-bit symbol id: ids above 127 stay themselves.
  virtual bool Allow(uint16_t /*sym*/) { return false; }
  virtual void Reset() {}
};
