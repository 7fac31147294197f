#pragma once
// Base of a theme's symbol filter: vetoes ordinary random symbols while an outcome is drawn.

// The outcome generator offers every ordinary random symbol of a cell to
// Allow (scatter, jackpot and respin symbols have their own limits) and draws
// again on false; Reset runs when a new outcome starts, so a filter can count
// what it accepted within one outcome. Themes that set a filter override Allow.
class RandomSymbolCus {
 public:
  RandomSymbolCus() = default;
  virtual ~RandomSymbolCus() = default;

  virtual bool Allow(char /*sym*/) { return false; }
  virtual void Reset() {}
};
