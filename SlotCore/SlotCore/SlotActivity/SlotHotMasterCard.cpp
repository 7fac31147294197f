#include "SlotCore/SlotCore/SlotActivity/SlotHotMaster.h"

#include "platform/core/Log.h"

// No album class yet: a "card" entry builds nothing.
std::shared_ptr<SlotHotMaster> SlotHotMaster::CreateCardAlbum(const json::Node& j) {
  core::Log::Infof("timed activity {}: no card album in this build; entry dropped",
                   j["package"].AsString(""));
  return nullptr;
}
