/*
 * Creates the card-collect master behind a base-class pointer, so callers need only
 * SlotHotMaster's header.
 */
#include "SlotCore/SlotCore/SlotActivity/CardCollect/SlotCardCollectMaster/SlotCardCollectMaster.h"
#include "SlotCore/SlotCore/SlotActivity/SlotHotMaster.h"

std::shared_ptr<SlotHotMaster> SlotHotMaster::CreateCardAlbum(const json::Node& j) {
  return std::make_shared<SlotCardCollectMaster>(j);
}
