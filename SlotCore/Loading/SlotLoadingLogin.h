#pragma once
// SlotLoadingLogin: the boot's login step and the per-device first-login
// bookkeeping.

#include <functional>
#include <string>

#include "utility/Singleton.h"

class SlotPlayer;

// A plain lazy singleton (Inst).
class SlotLoadingLogin : public Brantel::Singleton<SlotLoadingLogin> {
 public:
  static SlotLoadingLogin& Inst() { return Instance(); }

  // The A/B groups, the player of uuid, the shop, FirstTime, the game side's
  // AfterLogin, then listener(true). Completes at once.
  void LoginWithUUID(const std::string& uuid, std::function<void(bool)> listener);
  // The device id's first login ("guide1", bet level 0, "first-login-time")
  // or a later one; then the daily login count, the segment and "login-time".
  void FirstTime(const std::string& uuid);

  // The player created at login; null before.
  SlotPlayer* _player = nullptr;
};
