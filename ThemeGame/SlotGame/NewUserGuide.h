#pragma once
// NewUserGuide: the new-player guide's must-win plan over the first 50 paid spins.

#include "SlotCore/SlotCore/SlotPlayer.h"

class TargetController;

// Runs once per spin after the outcome is drawn (the theme base's
// AfterProduceWinResult). It never touches that spin's grid: it only sets
// the requests that the outcome generator reads on a later spin. Its counts
// live in the "default" store, per player.
class NewUserGuide {
 public:
  static constexpr const char* KEY_NEW_USER_SPIN_COUNT = "NewUser_SpinCount";
  static constexpr const char* KEY_NEW_USER_PHASE1_DONE = "NewUser_Phase1Done";
  static constexpr const char* KEY_NEW_USER_PHASE2_DONE = "NewUser_Phase2Done";
  static constexpr const char* KEY_NEW_USER_BIGWIN_COUNT = "NewUser_BigWinCount";
  static constexpr const char* kForceBigWinKey = "NewUser_ForceBigWin";
  static constexpr const char* kFree2Key = "Test_Ani_free2";
  static constexpr int kPhase3BigWins = 10;

  // Spins 1-5: one forced win (certain by spin 5); 6-10: one free game or
  // respin (certain by spin 10); 11-50: ten forced big wins spread at random.
  // Nothing for other segments or free spins. `controller` takes the
  // must-win request; null only skips that flag.
  static void Apply(SlotPlayerType segment, bool isFreeSpin, TargetController* controller);
  // The same for the logged-in player (none: nothing happens).
  static void Apply(bool isFreeSpin, TargetController* controller);
};
