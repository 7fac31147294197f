#include "app/FirstScreen.h"

#include <fmt/format.h>

#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "SlotCore/SlotCore/Assets/AssetManager.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotShop/ShopCommands.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/Debug/ThemeCommands.h"
#include "ThemeGame/SlotEffect/SlotEffect.h"
#include "ThemeGame/SlotGame/HeadlessUiBinding.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotReel/SlotReel.h"
#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameThemeRegister.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Scene.h"
#include "platform/engine/World.h"
#include "platform/render/DrawList.h"
#include "platform/task/TaskHost.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graph.h"
#include "platform/ui/PackageRegistry.h"
#include "platform/ui/Root.h"
#include "platform/ui/TextField.h"

namespace app {

namespace {

constexpr const char* kFirstTheme = "theme_fixtureplain";
// What a new player starts with until the welcome bonus of the boot gives it.
constexpr int64_t kStartingCoins = 1000000;
// The fixture view's reel window, in design units.
constexpr float kReelTop = 660;
constexpr float kReelBottom = 1200;

ui::Ptr<ui::TextField> Text(const std::string& name, float x, float y, float w, float h, float size,
                            ui::Color color, ui::TextAlign align) {
  auto t = std::make_shared<ui::TextField>();
  t->name = name;
  t->SetPosition(x, y);
  t->SetSize(w, h);
  t->style.fontSize = size;
  t->style.color = color;
  t->style.align = align;
  return t;
}

ui::Ptr<ui::Graph> Panel(const std::string& name, float x, float y, float w, float h, ui::Color fill) {
  auto g = std::make_shared<ui::Graph>();
  g->name = name;
  g->SetPosition(x, y);
  g->DrawRect(w, h, 0, {}, fill);
  g->SetTouchable(false);
  return g;
}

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
    world_.RemovePhaseHook(hook_);
    if (saver_ && !saver_->destroyed()) saver_->Destroy();
    binding_.reset();
    if (ui::Alive(bar_)) bar_->Dispose();
    if (ui::Alive(top_)) top_->Dispose();
  }

  bool Build(std::string* why) {
    ui::Root& root = ui::Root::Inst();
    auto view = std::dynamic_pointer_cast<ui::Component>(
        ui::PackageRegistry::Inst().CreateObject(kFirstTheme, kFirstTheme));
    auto reels = view ? view->Child<ui::Component>("main_reel") : nullptr;
    if (!reels) {
      *why = std::string(kFirstTheme) + " has no view with main_reel";
      return false;
    }
    root.AddChild(view);
    game_._reels.clear();
    for (int c = 0; c < game_._col; ++c) {
      auto comp = reels->Child<ui::Component>("r" + std::to_string(c + 1));
      if (!comp) break;
      game_._reels.push_back(std::make_shared<SlotReel>(comp, c, static_cast<uint16_t>(game_._row),
                                                        static_cast<uint16_t>(game_._col), false));
    }
    if (auto effect = view->Child<ui::Component>("effect"))
      SlotEffect::Inst().Init(effect, game_._reels, game_._effectDef, game_._row, game_._col);
    binding_ = std::make_unique<HeadlessUiBinding>(game_, &world_);

    // Above and below the reels: the theme's spare cells roll there, and a
    // masked reel window would hide them.
    top_ = std::make_shared<ui::Component>();
    top_->name = "topbar";
    top_->SetSize(ui::Root::kDesignWidth, kReelTop);
    top_->SetTouchable(false);
    top_->AddChild(Panel("bg", 0, 0, ui::Root::kDesignWidth, kReelTop, {0.1f, 0.08f, 0.14f, 1}));
    auto title =
        Text("title", 0, 300, ui::Root::kDesignWidth, 100, 60, {1, 0.85f, 0.3f, 1}, ui::TextAlign::Center);
    title->SetText(game_.GetGameId());
    top_->AddChild(title);
    win_ =
        Text("Win_Coin", 0, 450, ui::Root::kDesignWidth, 90, 56, {0.5f, 1, 0.6f, 1}, ui::TextAlign::Center);
    top_->AddChild(win_);
    root.AddChild(top_);

    bar_ = std::make_shared<ui::Component>();
    bar_->name = "downbar";
    bar_->SetPosition(0, kReelBottom);
    bar_->SetSize(ui::Root::kDesignWidth, ui::Root::kDesignHeight - kReelBottom);
    bar_->AddChild(Panel("bg", 0, 0, ui::Root::kDesignWidth, ui::Root::kDesignHeight - kReelBottom,
                         {0.08f, 0.1f, 0.16f, 1}));
    coin_ = Text("Coin", 60, 80, 600, 80, 52, {1, 1, 1, 1}, ui::TextAlign::Left);
    bet_ = Text("Bet", 620, 80, 400, 80, 44, {0.75f, 0.85f, 1, 1}, ui::TextAlign::Right);
    bar_->AddChild(coin_);
    bar_->AddChild(bet_);
    auto spin = std::make_shared<ui::Button>();
    spin->name = "Spin_Button";
    spin->SetPosition(320, 330);
    spin->SetSize(440, 200);
    spin->AddChild(Panel("bg", 0, 0, 440, 200, {0.2f, 0.65f, 0.3f, 1}));
    auto label = Text("title", 0, 0, 440, 200, 72, {1, 1, 1, 1}, ui::TextAlign::Center);
    label->SetTouchable(false);
    spin->AddChild(label);
    spin->SetTitle("SPIN");
    HeadlessUiBinding* binding = binding_.get();
    spin->clickAction = [binding](const ui::TouchEvent&) { binding->Tap(); };
    bar_->AddChild(spin);
    root.AddChild(bar_);

    saver_ = world_.scenes().Create("FirstScreenSaver", /*persistent=*/true);
    saver_->AddComponent<SaveOnPause>();

    // The bar shows the model's numbers as they stand after the frame's work,
    // in the last phase before the frame is painted.
    hook_ = world_.AddPhaseHook(engine::Phase::Audio, [this](const engine::FrameTime&) { Refresh(); });
    Refresh();
    return true;
  }

 private:
  void Refresh() {
    SlotPlayer* player = SlotPlayer::Inst();
    coin_->SetText("Coins " + (player ? SlotTools::FormatGold(player->GetGold()) : std::string("-")));
    bet_->SetText("Bet " + SlotTools::FormatGold(num::BigInt(game_.GetBet())));
    const num::BigInt won = binding_->ledger().wins;
    if (won != lastWins_) {
      win_->SetText("Won " + SlotTools::FormatGold(won - lastWins_));
      lastWins_ = won;
    } else if (!binding_->idle()) {
      win_->SetText("");
    }
  }

  engine::World& world_;
  SlotGame& game_;
  std::unique_ptr<HeadlessUiBinding> binding_;
  ui::Ptr<ui::Component> top_, bar_;
  ui::Ptr<ui::TextField> coin_, bet_, win_;
  num::BigInt lastWins_;
  int hook_ = 0;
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
