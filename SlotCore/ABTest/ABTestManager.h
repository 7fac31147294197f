#pragma once
// ABTestManager: holds the install's test group, chosen once per process at
// login from the remote configuration.

#include <memory>

#include "SlotCore/ABTest/AbTest.h"
#include "utility/Singleton.h"

// The current test group (Instance().abTest).
class ABTestManager : public Brantel::Singleton<ABTestManager> {
 public:
  // Picks the group from "new_strategy" of the remote sub-object
  // "game_strategy": 2 is C, 1 is B, anything else A. Does nothing once a
  // group is set, so the group holds for the whole process.
  void InitAbTest();

  // Empty until InitAbTest has run.
  std::unique_ptr<AbTest> abTest;
};
