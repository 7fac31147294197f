#pragma once
// A run for the task goals: the virtual clock in a chosen zone, the player's
// store and a logged-in player at a chosen level.

#include <cstdint>
#include <memory>
#include <optional>

#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "platform/core/Clock.h"
#include "platform/core/Lazy.h"
#include "platform/testing/Harness.h"

namespace missiontest {

constexpr int64_t kEpoch = 1767225600;  // 2026-01-01 00:00:00 UTC, a Thursday
constexpr int64_t kDay = 86400;

class MissionWorld {
 public:
  explicit MissionWorld(int level = 0, std::optional<int32_t> utcOffset = 28800)
      : h(testkit::At(kEpoch, utcOffset)) {
    SlotDB::InitWithUUID("player");
    SlotDB::SeedSalts(7);
    player = SlotPlayer::Create("player");
    player->SetLevel(level);
  }

  static SlotDB& Store() { return SlotDB::Default(); }
  static void SetNow(int64_t t) { core::Clock::Get().Set(t); }
  static int64_t Now() { return core::Clock::Get().NowUnix(); }
  static int64_t Midnight() { return core::Clock::Get().LocalMidnight(); }
  // A new process for one singleton: it is built again and reads its file.
  template <class T>
  static T& Relaunch() {
    core::Lazy<T>::Reset();
    return T::Inst();
  }

  testkit::Harness h;
  SlotPlayer* player = nullptr;
};

}  // namespace missiontest
