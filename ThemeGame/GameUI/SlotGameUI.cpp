/*
 * Builds the game screen around a theme's view and takes it down again, from one component that
 * outlives the themes. Init binds the message handlers, bars and feature windows in a fixed order,
 * fallbacks first, because a later binding of the same message replaces the earlier one. While a
 * spin runs, the SPIN_STARTED and SPIN_STOPPED handlers lock and unlock the controller's buttons
 * and pass the news on as string events. Destroy drops the bindings before it disposes the view
 * they refer to.
 */
#include "ThemeGame/GameUI/SlotGameUI.h"

// Index: [SECTION] instance · [SECTION] building · [SECTION] tearing down ·
// [SECTION] spin start and stop · [SECTION] forwards

#include <algorithm>
#include <any>
#include <memory>
#include <utility>
#include <vector>

#include "SlotCore/RateUs/SlotRateUs.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/GameUI/GameUIKit.h"
#include "ThemeGame/GameUI/GameUILinks.h"
#include "ThemeGame/GameUI/SlotGameUIDownBar.h"
#include "ThemeGame/GameUI/SlotGameUITopBar.h"
#include "ThemeGame/GameUI/SpinBehavior.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "platform/core/Lazy.h"
#include "platform/core/Log.h"
#include "platform/engine/World.h"
#include "platform/ui/Root.h"
#include "platform/ui/Window.h"

namespace {

// Caches the component without owning it: the weak pointer tells whether raw may still be read.
struct InstanceHolder {
  std::weak_ptr<SlotGameUI> instance;
  // Read only while `instance` has not expired: asked for every frame, it
  // spares the reference count.
  SlotGameUI* raw = nullptr;
};

// The buttons a spin locks, skipping any whose view is gone.
void LockButtons(bool locked) {
  SlotGame* game = SlotGame::Inst();
  if (!game) return;
  for (const auto& b : game->_disableButtons) {
    // The list can hold buttons whose view was disposed since they were added, and those must not
    // be touched.
    if (!ui::Alive(b)) continue;
    b->SetGrayed(locked);
    b->SetTouchable(!locked);
  }
}

}  // namespace

// [SECTION] instance

SlotGameUI::SlotGameUI()
    : _topBar(std::make_unique<SlotGameUITopBar>()), _downBar(std::make_unique<SlotGameUIDownBar>()) {}

// Defined here, where the bar types are complete; the header only declares them, and unique_ptr
// needs the full type to delete them.
SlotGameUI::~SlotGameUI() = default;

void SlotGameUI::OnDestroy() {
  _downBar->Unbind();
}

SlotGameUI& SlotGameUI::Inst() {
  InstanceHolder& holder = core::Lazy<InstanceHolder>::Inst();
  auto& slot = holder.instance;
  // The expiry test comes first, since raw dangles once the object is freed. The Alive test then
  // catches a component the engine has destroyed while something still holds a reference to it.
  if (!slot.expired() && engine::Alive(holder.raw)) return *holder.raw;
  auto& scenes = engine::World::Get().scenes();
  auto found = scenes.FindFirst<SlotGameUI>();
  if (!found) {
    auto object = scenes.Create("SlotGameUI", /*persistent=*/true);
    found = object->AddComponent<SlotGameUI>();
  }
  slot = found;
  holder.raw = found.get();
  return *found;
}

ui::Root& SlotGameUI::UIRoot() {
  return ui::Root::Inst();
}

// [SECTION] building

void SlotGameUI::Init(const std::string&, View gameView) {
  SlotGame* game = SlotGame::Inst();
  _gameRoot = gameView;
  // Themes without a "gameui" component carry the bars in the view itself, so the search falls
  // back to the whole view.
  View root = gameView ? std::dynamic_pointer_cast<ui::Component>(gameView->FindChild("gameui")) : nullptr;
  if (!root) root = gameView;
  // First, so that the windows bound below take their messages over.
  BindUnanswered();
  // Windows and counters of the previous theme go before new ones are bound, as the component is
  // reused from theme to theme.
  _freeGame.reset();
  _respin.reset();
  _jackpotBindings.clear();
  _topBar->Init(root);
  _downBar->Init(root, _gameRoot);
  BindOthers(root);
  if (game && game->gameTheme) game->gameTheme->BindFreeGame(gameView);
  BindRespinGame(gameView);
  SlotRateUs::BindRateUs();
  BindBossBattle(gameView, root);
  if (game && game->gameTheme) {
    View v = gameView;
    // A view with a "MainWheel" but no "jackpot" of its own has its counters bound inside the
    // wheel; if the wheel is not a component, v is null and the whole view is used.
    if (gameView && gameView->FindChild("MainWheel") && !gameView->FindChild("jackpot"))
      v = std::dynamic_pointer_cast<ui::Component>(gameView->FindChild("MainWheel"));
    game->gameTheme->BindJackpot(v ? v : gameView);
  }
}

// [SECTION] tearing down

void SlotGameUI::Destroy() {
  // The root doubles as the mark that a screen is built, so a second call skips straight to
  // removing the events.
  if (_gameRoot) {
    gameui::EndGuide();
    SlotTools::DisposeRetainWindows();
    _freeGame.reset();
    _respin.reset();
    _jackpotBindings.clear();
    _downBar->Unbind();
    if (SlotGame* game = SlotGame::Inst()) {
      game->Clear();
      game->_disableButtons.clear();
    }
    // The root is cleared before Dispose, so code that runs during the disposal and comes back
    // here finds no screen to tear down.
    View view = std::move(_gameRoot);
    _gameRoot.reset();
    if (ui::Alive(view)) view->Dispose();
  }
  for (const char* tag : {"world-quest", "mainui", "game"})
    SlotEvent::Remove(tag);
}

// [SECTION] spin start and stop

void SlotGameUI::BindUnanswered() {
  // The feature messages the spin waits on that a theme's screen may have no
  // window for: the spin goes on, and the first of each is logged.
  static constexpr SlotUIMSG kWaitedOn[] = {
      SlotUIMSG::WIN_JACKPOT,  SlotUIMSG::FREE_GAME_ANIMATION, SlotUIMSG::BONUS_GAME_ANIMATION,
      SlotUIMSG::ON_BOSS_HURT, SlotUIMSG::ON_BOSS_SPIN_END,    SlotUIMSG::WIN_QUICKFIRE,
  };
  // Shared by the handlers of this binding and new for each one: two WIN_JACKPOT and one
  // ON_BOSS_HURT log two lines, and the next screen logs afresh.
  auto logged = std::make_shared<std::vector<SlotUIMSG>>();
  SlotUIMaster& ui = SlotUIMaster::Inst();
  for (SlotUIMSG msg : kWaitedOn) {
    ui.BindUI(msg, [msg, logged](const std::any&, SlotNextAction next) {
      if (std::find(logged->begin(), logged->end(), msg) == logged->end()) {
        logged->push_back(msg);
        core::Log::Infof("SlotGameUI: nothing on this screen shows {}; the game goes on", SlotUIMSGName(msg));
      }
      // The spin waits for this continuation, so leaving it out would stall the game; a message
      // may also come without one.
      if (next) next();
    });
  }
}

void SlotGameUI::BindOthers(View) {
  SlotUIMaster& ui = SlotUIMaster::Inst();
  ui.BindUI(SlotUIMSG::SPIN_STARTED, [](const std::any&, SlotNextAction) {
    LockButtons(true);
    // Raised once as a UniValue and once as a std::any, both holding 0, so a listener sees the
    // payload in either form.
    SlotEvent::Trigger("spin-start", UniValue(0));
    SlotEvent::Trigger("spin-start", std::any(int32_t{0}));
  });
  ui.BindUI(SlotUIMSG::SPIN_STOPPED, [](const std::any&, SlotNextAction) {
    LockButtons(false);
    SlotEvent::Trigger("spin-stop", UniValue(0));
    SlotEvent::Trigger("spin-stop", std::any(int32_t{0}));
    // Sent after the buttons are unlocked and the stop events raised, so its handler sees the
    // screen with the spin already over.
    SlotUIMaster::Inst().Trigger(SlotUIMSG::BET_CHANGED, std::any(int32_t{-1}));
  });
}

// [SECTION] forwards

int SlotGameUI::GetAutoSpinTime() const {
  return _downBar->autoSpinTime;
}

bool SlotGameUI::IsAutoSpinning() const {
  return _downBar->autoSpinning;
}

std::shared_ptr<SpinBehavior> SlotGameUI::sb() const {
  return _downBar->_sb;
}

ui::Ptr<ui::Object> SlotGameUI::_ticketGO() const {
  return _topBar->_ticketGO;
}

void SlotGameUI::BindShop(ui::Ptr<ui::Object> btn, bool isMainUI) {
  SlotGameUITopBar::BindShop(std::move(btn), isMainUI);
}

void SlotGameUI::BindGold(View root) {
  SlotGameUITopBar::BindGold(std::move(root));
}
