#pragma once
// SlotGameType: the phase-of-play flags (GameStatu, where the player is, comes with the lobby interface).

#include <cstdint>

#include "SlotCore/LegacyThemeAdapter/ILegacySlotGame.h"

// Flags kept by the outcome generator; symbol exclusions are set per phase
// (as a bit mask of these values).
enum class SlotGameType : int32_t {
  MAIN_GAME = 1,
  FREE_GAME = 2,
  FEATURE_GAME = 4,
  Respin_GAME = 8,
  SuperFreeGAME = 16,
};
