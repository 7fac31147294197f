/*
 * Switches the spin button between its pages, sets its grey and touch flags, and shows or hides
 * the free-spin counter. Setters reach the button's controller through SetPage, and
 * ButtonInAutoSpin reads that page back, so changing the page also changes its answer. InitWith
 * has to run first, since it hands over the views. The end of a free game arrives as a UI message
 * and leaves here as events and a call to the running game.
 */
#include "ThemeGame/GameUI/SpinBehavior.h"

#include <string>
#include <utility>

#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "platform/tween/TweenClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controller.h"
#include "platform/ui/TextField.h"

namespace {

constexpr double kRelock = 0.2;

}  // namespace

void SpinBehavior::InitWith(ui::Ptr<ui::Button> btn, ui::Ptr<ui::Object> bg, ui::Ptr<ui::TextField> text,
                            ui::Ptr<ui::Object> extra) {
  spinBtn = std::move(btn);
  freeSpinBg = std::move(bg);
  freeSpinText = std::move(text);
  freeSpinExtraImage = std::move(extra);
  spinTime = 0;
  ShowCounter(false);
  // Themes listen in the object form, the rest in the value form.
  SlotUIMaster::Inst().BindUI(SlotUIMSG::FREE_GAME_CLOSED, [](const std::any&, SlotNextAction) {
    // The handler captures nothing and looks the game up when the message fires, so it does not
    // depend on this object's lifetime.
    SlotEvent::Trigger("stop_free_game", UniValue::Empty());
    SlotEvent::Trigger("stop_free_game", std::any());
    if (SlotGame* game = SlotGame::Inst()) game->HandNextSpinEndHandler();
  });
}

void SpinBehavior::SetPage(const char* page) {
  if (!ui::Alive(spinBtn)) return;
  if (ui::Ptr<ui::Controller> c = spinBtn->FindController("spin")) c->SetSelectedPage(page);
}

void SpinBehavior::ShowCounter(bool show) {
  for (const ui::Ptr<ui::Object>& o :
       {freeSpinBg, freeSpinExtraImage, std::static_pointer_cast<ui::Object>(freeSpinText)}) {
    if (ui::Alive(o)) o->SetVisible(show);
  }
}

void SpinBehavior::SetNormalSpin() {
  SetPage("spin");
  if (!ui::Alive(spinBtn)) return;
  spinBtn->SetGrayed(false);
  spinBtn->SetTouchable(true);
}

void SpinBehavior::SetAutoSpin(int) {
  SetPage("auto");
  if (ui::Alive(spinBtn)) spinBtn->SetTouchable(true);
}

void SpinBehavior::SetRunFree() {
  SetPage("free");
  if (ui::Alive(spinBtn)) spinBtn->SetTouchable(false);
}

void SpinBehavior::SetRunSpin(bool autoSpinning) {
  SetPage(autoSpinning ? "auto" : "stop");
  if (!ui::Alive(spinBtn)) return;
  spinBtn->SetGrayed(true);
  spinBtn->SetTouchable(false);
  std::weak_ptr<ui::Button> weak = spinBtn;
  // Targeted at the button: a screen disposed meanwhile cancels it.
  tween::TweenClock::ui()
      .Delay(kRelock,
             [weak] {
               auto btn = weak.lock();
               // The button may have left the stage during the delay; it then stays grey and
               // locked.
               if (!ui::Alive(btn) || !btn->onStage()) return;
               btn->SetTouchable(true);
               btn->SetGrayed(false);
             })
      .SetTarget(core::WeakDisposable(weak));
}

void SpinBehavior::SetEndSpin() {
  SetPage("stop");
  if (ui::Alive(spinBtn)) spinBtn->SetGrayed(true);
}

void SpinBehavior::SetSpinBtnTouchable(bool isTouch) {
  if (isTouch) {
    SetNormalSpin();
  } else if (ui::Alive(spinBtn)) {
    // Only touch is taken away here; page and grey state stay as the last setter left them.
    spinBtn->SetTouchable(false);
  }
}

void SpinBehavior::SetFeatureSpin(int count) {
  if (count <= 0) {
    ShowCounter(false);
    return;
  }
  ShowCounter(true);
  if (ui::Alive(freeSpinText)) freeSpinText->SetVar("count", std::to_string(count)).ApplyVars();
  SetPage("free");
  if (ui::Alive(spinBtn)) spinBtn->SetGrayed(true);
}

// True also while SetRunSpin(true) has the button grey and locked, since that call selects "auto"
// too.
bool SpinBehavior::ButtonInAutoSpin() const {
  if (!ui::Alive(spinBtn)) return false;
  ui::Ptr<ui::Controller> c = spinBtn->FindController("spin");
  return c && c->selectedPage() == "auto";
}
