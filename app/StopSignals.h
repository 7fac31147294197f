#pragma once
// SIGINT, SIGTERM and SIGHUP for the modes a person plays in the terminal:
// the game ends the way closing it does (it saves) instead of dying mid-session.

namespace app {

class StopSignals {
 public:
  // Catches the three signals from now on. A caught one ends a read of the
  // standard input at once (what comes after reads as its end); later ones,
  // during the save, change nothing.
  static void Install();
  // The first signal caught, or 0.
  static int Caught();
  // "SIGINT", "SIGTERM" or "SIGHUP".
  static const char* Name(int sig);
};

}  // namespace app
