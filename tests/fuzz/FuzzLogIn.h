#pragma once
// The store and the SDK bridge up, as after a login: the set-up of the fuzz
// scenes whose readers keep their state in the player's stores.

#include "SlotCore/SDK/OrvelSdk.h"
#include "SlotCore/SlotCore/SlotDB.h"

namespace fuzztest {

inline void LogIn() {
  SlotDB::InitWithUUID("fuzz");
  OrvelSdk::Instance().Init();
}

}  // namespace fuzztest
