#pragma once
// LoaderVideo: a clip set up to play into a window's loader, as the respin
// entries show their switch video.

#include <memory>
#include <optional>
#include <string>

#include "platform/assets/AssetHandle.h"
#include "platform/ui/Object.h"

namespace fx {
class VideoPlayer;
}
namespace ui {
class Loader;
}

namespace gameui {

struct LoaderVideo {
  std::shared_ptr<fx::VideoPlayer> player;  // stopped; draws into the loader's texture
  assets::AssetHandle handle;               // keeps the video loaded: release it once played
  double length = 0;                        // seconds
};

// Loads `video` and its clip (frame count and rate) from `package`, and makes
// a stopped player drawing into a texture of the loader's size. None, with
// nothing kept loaded, when the loader, the video or a playable clip is
// missing: the caller says so and goes on without it.
std::optional<LoaderVideo> PrepareLoaderVideo(const ui::Ptr<ui::Loader>& loader, const std::string& package,
                                              const std::string& video, const std::string& clipFile);

}  // namespace gameui
