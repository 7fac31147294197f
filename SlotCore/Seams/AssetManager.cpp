/*
 * Serves readiness questions from the implementation held in a SeamSlot, with a recorder that
 * answers from a preset list.
 */
#include "SlotCore/Seams/AssetManager.h"

#include <utility>

#include "SlotCore/Seams/SeamSlot.h"

namespace seam {

using AssetSlot = SeamSlot<AssetManager, RecordingAssetManager>;

AssetManager& AssetManager::Inst() {
  return AssetSlot::Get();
}

void AssetManager::Install(std::unique_ptr<AssetManager> impl) {
  AssetSlot::Install(std::move(impl));
}

// The question is recorded whatever the answer, and the second argument has no effect here.
bool RecordingAssetManager::AssetReady(std::string_view tag, bool) {
  asked.emplace_back(tag);
  return ready.find(tag) != ready.end();
}

}  // namespace seam
