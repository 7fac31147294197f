#include "app/FirstScreen.h"

#include <fmt/format.h>

#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "SlotCore/SlotCore/Assets/AssetManager.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotShop/ShopCommands.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/Debug/ThemeCommands.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameThemeRegister.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Scene.h"
#include "platform/engine/World.h"
#include "platform/render/DrawList.h"
#include "platform/task/TaskHost.h"
#include "platform/ui/PackageRegistry.h"
#include "platform/ui/Root.h"

namespace app {

namespace {

constexpr const char* kFirstTheme = "theme_fixtureplain";
// What a new player starts with until the welcome bonus of the boot gives it.
constexpr int64_t kStartingCoins = 1000000;
// The application's pause and quit reach the game: it saves, as on a phone
// sent to the background. The boot's own behaviour does this once it lands.
class SaveOnPause : public engine::Behaviour {
 public:
  void OnAppPause(bool paused) override {
    if (paused) Save();
  }
  void OnAppQuit() override { Save(); }

 private:
  static void Save() {
    if (SlotGame* game = SlotGame::Inst()) game->Pause();
  }
};

class FixtureThemeScreen : public FirstScreen {
 public:
  FixtureThemeScreen(engine::World& world, SlotGame& game) : world_(world), game_(game) {}
  ~FixtureThemeScreen() override {
    if (saver_ && !saver_->destroyed()) saver_->Destroy();
  }

  // The theme's own view and game screen, entered as the lobby would.
  bool Build(std::string* why) {
    for (const char* pkg : {"common", "gameui", "shop", kFirstTheme})
      AssetManager::AddPackageToUi(pkg);
    auto view = std::dynamic_pointer_cast<ui::Component>(
        ui::PackageRegistry::Inst().CreateObject(kFirstTheme, kFirstTheme));
    if (!view) {
      *why = std::string(kFirstTheme) + " has no game view";
      return false;
    }
    game_.StartLoadGame({}, {}, kFirstTheme, view, "play");
    // The screen opens with its entry transition and takes taps after it.
    if (!engine::FrameLoop(world_).RunUntil([view] { return view->touchable(); }, 600)) {
      *why = std::string(kFirstTheme) + ": the game screen did not start";
      return false;
    }
    saver_ = world_.scenes().Create("FirstScreenSaver", /*persistent=*/true);
    saver_->AddComponent<SaveOnPause>();
    return true;
  }

 private:
  engine::World& world_;
  SlotGame& game_;
  std::shared_ptr<engine::SceneObject> saver_;
};

}  // namespace

std::unique_ptr<FirstScreen> ShowFirstScreen(engine::World& world, std::string* why) {
  // The game controller and the asset package first: the login hands the
  // player to the controller, and the theme reads the package.
  if (!LegacySlot::SlotGame::Inst()) RegisterSlotGame::RegisterSlotGameHandler();
  // The sound catalogue is built in the audio's start step, a frame after it is made.
  SlotAudio::Inst();
  engine::FrameLoop(world).Step(1);
  if (!AssetManager::defaultPackage()) {
    bool opened = false;
    AssetManager::Instance()->sceneObject()->host().Start(AssetManager::Initialize(),
                                                          [&opened] { opened = true; });
    if (!engine::FrameLoop(world).RunUntil([&opened] { return opened; }, 600)) {
      *why = "the asset package did not open";
      return nullptr;
    }
  }
  ShopConsoleLogin();
  SlotPlayer* player = SlotPlayer::Inst();
  if (!player) {
    *why = "no player could log in";
    return nullptr;
  }
  // The game screen's shared sounds, as its loading page registers them.
  AssetManager::AddPackageToUi("gameui");
  debug::Result loaded = RunThemeDump(kFirstTheme, false);
  if (!loaded.ok) {
    *why = loaded.output;
    return nullptr;
  }
  if (player->GetGold() < num::BigInt(static_cast<int64_t>(SlotGame::Inst()->GetBet()))) {
    player->SetGold(num::BigInt(kStartingCoins));
  }
  auto screen = std::make_unique<FixtureThemeScreen>(world, *SlotGame::Inst());
  if (!screen->Build(why)) return nullptr;
  return screen;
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
