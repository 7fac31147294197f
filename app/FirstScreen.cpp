#include "app/FirstScreen.h"

#include <fmt/format.h>

#include "SlotCore/Loading/LoadingCommands.h"
#include "SlotCore/Loading/SlotLoading.h"
#include "SlotCore/Loading/StartUpScene.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/World.h"
#include "platform/render/DrawList.h"

namespace app {

namespace {

// The boot's objects live in the World; the screen only marks that it is up.
class BootedScreen : public FirstScreen {};

}  // namespace

std::unique_ptr<FirstScreen> ShowFirstScreen(engine::World& world, std::string* why) {
  StartUpScene::Boot(world);
  // The lobby is built (behind the consent on a first run) once the boot's load is down.
  const bool up = engine::FrameLoop(world).RunUntil(
      [] {
        auto l = SlotLoading::Live();
        return l && l->isLoadDown;
      },
      3000);
  if (!up) {
    *why = "the boot did not reach the lobby";
    return nullptr;
  }
  NoteBooted();
  return std::make_unique<BootedScreen>();
}

std::string SymbolShortName(const render::DrawCommand& clip) {
  SlotGame* game = SlotGame::Inst();
  if (!game || !game->IsThemeLoaded()) return {};
  if (clip.url.rfind("ui://" + game->GetGameId() + "/", 0) != 0) return {};
  const int32_t id = clip.frame + 1;
  if (id == game->_WILD) return "WILD";
  if (id == game->_SCATTER) return "SCAT";
  if (id == game->_BONUS) return "BONUS";
  if (id == game->_JACKPOT) return "JACKPOT";
  if (id == game->_RESPIN) return "RESPIN";
  if (const auto* anim = game->_effectDef->Find(id)) {
    const std::string& path = anim->first;
    return path.substr(path.rfind('/') + 1);
  }
  return fmt::format("#{}", id);
}

}  // namespace app
