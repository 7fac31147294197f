#pragma once
// FeatureSpinLoop: plays the current spin context's spins one engine spin at
// a time through the spin button, then ends it with the collect popup.

#include <functional>
#include <string>

// Every value comes from the caller. The spins go through the spin button, as
// the engine's own free games do, so the bar, the bets' records and the
// screen bot see each one as a spin; the loop owns the game's spin listener
// until its spins are over.
class FeatureSpinLoop {
 public:
  using Action = std::function<void()>;

  struct Options {
    // The collect popup's component in the theme's package.
    std::string popup;
    // PopupCollectFreeGame's is-special: the end is reported as a feature's.
    bool special = false;
    // Runs before every spin of the loop.
    Action beforeSpin;
    // The collect popup's collected action, after its win display.
    Action collected;
    // In place of the collect popup once no spin is left; it must end by
    // running the next spin-end handler.
    Action end;
  };

  // Spins while the current context has spins left, then the end. Runs at
  // once; call it from the feature's start.
  static void Run(Options options);
};
