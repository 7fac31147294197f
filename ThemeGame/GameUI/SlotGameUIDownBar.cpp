/*
 * Binds the bottom bar to a theme's view and releases it again; the spin, bet and win handlers
 * themselves live in sibling sources. Init finds the bar, unbinds the previous binding and then
 * binds the three parts, and Unbind also serves when the screen is left.
 */
#include "ThemeGame/GameUI/SlotGameUIDownBar.h"

#include <utility>

#include "SlotCore/SlotCore/SlotEvent/NewSlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEventCmd.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "ThemeGame/GameUI/GameUIKit.h"
#include "ThemeGame/SlotEffect/SlotEffect.h"
#include "platform/core/Lazy.h"
#include "platform/core/Log.h"
#include "platform/ui/TextField.h"

namespace {

struct CloseWindowEvent {
  ui::Event<SlotGameUIDownBar*> event;
};

}  // namespace

ui::Event<SlotGameUIDownBar*>& SlotGameUIDownBar::OnCloseWindow() {
  return core::Lazy<CloseWindowEvent>::Inst().event;
}

void SlotGameUIDownBar::Init(View root, View gameRoot) {
  _gameRoot = std::move(gameRoot);
  View bar = gameui::Opt<ui::Component>(root, "downbar");
  if (!bar) bar = gameui::Opt<ui::Component>(root, "DownBar");
  if (!bar) bar = gameui::Opt<ui::Component>(root, "Downbar");
  if (!bar)
    core::Log::Errorf("SlotGameUI: {} has no bottom bar", root ? root->Path() : std::string("no view"));
  // Must precede the Bind calls: it empties message slots and events they fill, and would
  // otherwise wipe the new handlers.
  Unbind();
  ++generation_;
  BindWin(bar);
  BindBet(bar);
  BindSpin(bar);
  SlotEffect::Inst().SetWinText(gameui::Opt<ui::TextField>(bar, "Line_txt"));
}

void SlotGameUIDownBar::Unbind() {
  ++generation_;
  events_.Clear();
  NewSlotEvent::RemoveAll(SlotEventCmd::OnRespinEnd);
  // Their handlers hold the bar: none may run once it is unbound.
  SlotUIMaster& ui = SlotUIMaster::Inst();
  for (SlotUIMSG msg : {SlotUIMSG::SPIN, SlotUIMSG::START_FREE_GAME, SlotUIMSG::BONUS_GAME_WHEEL,
                        SlotUIMSG::BET_CHANGED, SlotUIMSG::STEP_WIN, SlotUIMSG::WIN})
    ui.BindUI(msg, {});
  if (win_) {
    win_->autoClose.Kill();
    // The waiting WIN continuation is dropped without being run, so a popup cut short does not
    // carry on a spin of the screen being left.
    win_->next = nullptr;
  }
  spinning = false;
  pauseAutoSpin = false;
  autoSpinning = false;
  autoSpinTime = 0;
}
