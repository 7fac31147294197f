/*
 * Keeps the first-start flag in process memory only: GetVersion raises it and stores the number
 * together, so call it before reading the flag, which is false again in the next process.
 */
#include "SlotCore/SlotCore/Data/VersionData.h"

#include "SlotCore/SlotCore/SlotDB.h"
#include "platform/core/Lazy.h"

namespace {

struct VersionState {
  bool isFirstVersion1 = false;
  bool isFirstVersion2 = false;
};

VersionState& State() {
  return core::Lazy<VersionState>::Inst();
}

}  // namespace

bool VersionData::IsFirstVersion1() {
  return State().isFirstVersion1;
}

bool VersionData::IsFirstVersion2() {
  return State().isFirstVersion2;
}

void VersionData::GetVersion() {
  SlotDB& store = SlotDB::Inst("default");
  if (store.GetInt("Version", 0) > 0) return;
  State().isFirstVersion1 = true;
  store.SetInt("Version", version);
}
