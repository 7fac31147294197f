/*
 * Passes start-up and saving on to the data classes, reading the version before the records.
 */
#include "SlotCore/SlotCore/Data/DataController.h"

#include "SlotCore/SlotCore/Data/SlotGameData.h"
#include "SlotCore/SlotCore/Data/VersionData.h"

void DataController::Load() {
  VersionData::GetVersion();
  SlotGameData::LoadData();
}

void DataController::Save() {
  SlotGameData::SaveData();
}
