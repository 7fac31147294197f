/*
 * Checks everything it needs before creating a player, then wires clip, player and render texture
 * together; the loader and the player share the texture.
 */
#include "ThemeGame/GameUI/LoaderVideo.h"

#include "SlotCore/SlotCore/Assets/AssetManager.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "platform/fx/Video.h"
#include "platform/fx/VideoSystem.h"
#include "platform/ui/Loader.h"

#include <utility>

namespace gameui {

std::optional<LoaderVideo> PrepareLoaderVideo(const ui::Ptr<ui::Loader>& loader, const std::string& package,
                                              const std::string& video, const std::string& clipFile) {
  assets::AssetHandle handle = AssetManager::LoadAsset(package, video);
  std::optional<fx::VideoClip> clip;
  if (auto text = AssetManager::GetFileText(package, clipFile)) clip = fx::VideoClip::Parse(*text, clipFile);
  // One exit covers every miss; a video that did load is released here, since the caller gets no
  // handle. A clip with rate 0 or length 0 counts as a miss.
  if (!loader || !handle.valid() || !clip || clip->frameRate <= 0 || clip->length <= 0) {
    handle.Release();
    return std::nullopt;
  }
  auto player = fx::VideoSystem::Get().Create();
  player->clip = std::make_shared<const fx::VideoClip>(*clip);
  player->audioOn = SlotAudio::Inst().IsMusicOn();
  player->target = std::make_shared<fx::RenderTexture>();
  // The cast drops fractions: a loader 640.5 wide gets a 640-pixel texture.
  player->target->width = static_cast<int>(loader->width());
  player->target->height = static_cast<int>(loader->height());
  player->target->depth = 16;
  loader->SetTexture(player->target);
  player->Stop();
  return LoaderVideo{std::move(player), std::move(handle), clip->length};
}

}  // namespace gameui
