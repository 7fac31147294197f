#include "ThemeGame/SlotGame/HeadlessUiBinding.h"

#include <any>
#include <utility>

#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SpinPipeline.h"
#include "ThemeGame/SlotRespin/SlotRespinMaster.h"
#include "platform/engine/World.h"
#include "platform/ui/Button.h"

namespace {

// The messages whose presentation has nothing to wait for without a screen.
constexpr SlotUIMSG kAnsweredAtOnce[] = {
    SlotUIMSG::WIN,
    SlotUIMSG::WIN_JACKPOT,
    SlotUIMSG::FREE_GAME_ANIMATION,
    SlotUIMSG::BONUS_GAME_ANIMATION,
    SlotUIMSG::ON_BOSS_HURT,
    SlotUIMSG::ON_BOSS_SPIN_END,
    SlotUIMSG::WIN_QUICKFIRE,
    SlotUIMSG::GOLD_NOT_ENOUGH,
};

}  // namespace

HeadlessUiBinding::HeadlessUiBinding(SlotGame& game, engine::World* world) : game_(game), world_(world) {
  button_ = std::make_shared<ui::Button>();
  button_->RemoveSound();
  button_->clickAction = [this](const ui::TouchEvent&) { Defer([this] { StartSpin(); }); };
  game_._spinBtn = button_;
  Bind();
  if (world_) {
    hook_ = world_->AddPhaseHook(engine::Phase::Behaviours, [this](const engine::FrameTime&) { Pump(); });
  }
}

HeadlessUiBinding::~HeadlessUiBinding() {
  if (world_ && hook_) world_->RemovePhaseHook(hook_);
  SlotUIMaster& ui = SlotUIMaster::Inst();
  for (SlotUIMSG msg : kAnsweredAtOnce)
    ui.BindUI(msg, {});
  for (SlotUIMSG msg : {SlotUIMSG::LEVEL_UPGRADE, SlotUIMSG::WIN_FREE_GAME, SlotUIMSG::FREE_GAME_COMPLETED,
                        SlotUIMSG::WIN_RESPIN_GAME}) {
    ui.BindUI(msg, {});
  }
  if (game_._spinBtn == button_) game_._spinBtn.reset();
}

void HeadlessUiBinding::Bind() {
  SlotUIMaster& ui = SlotUIMaster::Inst();
  auto answer = [](const std::any&, SlotNextAction next) {
    if (next) next();
  };
  for (SlotUIMSG msg : kAnsweredAtOnce)
    ui.BindUI(msg, answer);
  ui.BindUI(SlotUIMSG::LEVEL_UPGRADE, [this](const std::any&, SlotNextAction next) {
    ++counters_.levelUps;
    if (next) next();
  });
  // The window's start: the free spins begin on the player's next tap.
  ui.BindUI(SlotUIMSG::WIN_FREE_GAME, [this](const std::any&, SlotNextAction) {
    std::shared_ptr<SpinPipeline> current = SpinPipeline::Current();
    if (current && current->additionalWin) {
      ++counters_.freeGameRetriggers;
    } else {
      ++counters_.freeGames;
    }
    game_.OnEnterFreeGame();
    Defer([this] {
      if (game_.gameTheme) game_.gameTheme->OnStartFreeGame();
      game_.OnFreeGameStart(false);
    });
  });
  // The result window's collect; the stack goes on as when the window has closed.
  ui.BindUI(SlotUIMSG::FREE_GAME_COMPLETED, [this](const std::any&, SlotNextAction) {
    Defer([this] {
      game_.OnLeaveFreeGame();
      if (game_.gameTheme) game_.gameTheme->OnEndFreeGame();
      game_.HandNextSpinEndHandler();
    });
  });
  // Without the respin windows the scripted rounds are not played: they are
  // dropped, so the next spin does not find them waiting, and the stack goes on.
  ui.BindUI(SlotUIMSG::WIN_RESPIN_GAME, [this](const std::any&, SlotNextAction next) {
    ++counters_.respinGames;
    Defer([next] {
      SlotRespinMaster::Inst().ClearFrames();
      if (next) next();
    });
  });
}

bool HeadlessUiBinding::Tap() {
  if (spinning_) return false;
  Defer([this] { StartSpin(); });
  return true;
}

void HeadlessUiBinding::Defer(std::function<void()> tap) {
  taps_.push_back(std::move(tap));
}

int HeadlessUiBinding::Pump() {
  int ran = 0;
  while (!taps_.empty()) {
    std::function<void()> tap = std::move(taps_.front());
    taps_.pop_front();
    if (tap) tap();
    ++ran;
  }
  return ran;
}

void HeadlessUiBinding::StartSpin() {
  const bool wasSpinning = spinning_;
  spinning_ = true;
  if (!game_.Spin([this] { OnSpinComplete(); }, false, true, false)) {
    spinning_ = wasSpinning;
    outOfCoins_ = true;
    return;
  }
  outOfCoins_ = false;
  SlotUIMaster::Inst().Trigger(SlotUIMSG::SPIN_STARTED);
  SlotEvent::Trigger("spin", UniValue(++spinCount_));
  // Nothing rolls without reels on a screen: they have stopped.
  if (game_._reels.empty()) game_.OnReelDone();
}

void HeadlessUiBinding::OnSpinComplete() {
  if (game_._spinListener) {
    std::function<void()> listener = game_._spinListener;
    listener();
    return;
  }
  SlotEvent::Trigger("spinEnd", UniValue());
  spinning_ = false;
  ++spinsEnded_;
  SlotUIMaster::Inst().Trigger(SlotUIMSG::SPIN_STOPPED);
  if (onSpinEnded) onSpinEnded();
}
