// The campaigns: their list and records, popup events and queue.

#include "SlotCore/SlotCore/SlotActivity/SlotActivityMaster.h"

void SlotActivityMaster::RefreshConfig() {}

void SlotActivityMaster::SaveCampaigns() {}
