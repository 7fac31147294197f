/*
 * Gives callers a lobby screen that records each call and carries out just the side effects they
 * depend on: flags in the "default" store, events, coins and two small popups. Init registers the
 * "mainui" handlers and takes the view, and Destroy undoes both. The popups share one helper that
 * ties each button to an action and lets one click through per window.
 */
#include "SlotCore/Seams/SlotMainUI.h"

#include <utility>

#include "SlotCore/Loading/SlotLoading.h"
#include "SlotCore/Seams/SeamSlot.h"
#include "SlotCore/SlotCore/SlotConfig/SlotTheme.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Window.h"

namespace seam {

namespace {

using MainUISlot = SeamSlot<SlotMainUI, RecordingSlotMainUI>;

SlotDB& Default() {
  return SlotDB::Inst("default");
}

// A "common" window whose named buttons each run their action, then close it.
void ShowChoice(const std::string& comp, std::vector<std::pair<std::string, std::function<void()>>> buttons) {
  ui::Ptr<ui::Window> win = SlotTools::CreatePopupWindow("common", comp);
  ui::Ptr<ui::Component> content = win ? win->content() : nullptr;
  // When the window cannot be made, no button is bound and no action runs, so the survey's
  // listener stays uncalled unless the caller uses surveyListener.
  if (!content) {
    core::Log::Errorf("SlotMainUI: \"{}\" of package common cannot be shown", comp);
    return;
  }
  SlotTools::ShowPopupWindow(win, "popup_open", true);
  // The handlers hold the window weakly; a strong pointer in a button of that window would keep
  // the window alive through its own content.
  std::weak_ptr<ui::Window> weak = win;
  // One flag shared by all buttons of the window: after "bt_new" is clicked, a click on "bt_old"
  // during the closing animation does nothing.
  auto once = std::make_shared<bool>(false);
  for (auto& [name, action] : buttons) {
    auto btn = content->Child<ui::Button>(name);
    if (!btn) continue;
    btn->onClick.Clear();
    btn->onClick.Add([weak, once, action = std::move(action)](const ui::TouchEvent&) {
      if (*once) return;
      *once = true;
      // The close comes before the action, so an action that opens another popup does so after
      // this one has begun to close.
      if (auto w = weak.lock(); ui::Alive(w)) SlotTools::ClosePopupWindow(w, true);
      if (action) action();
    });
  }
}

}  // namespace

SlotMainUI& SlotMainUI::Inst() {
  return MainUISlot::Get();
}

void SlotMainUI::Install(std::unique_ptr<SlotMainUI> impl) {
  MainUISlot::Install(std::move(impl));
}

void RecordingSlotMainUI::Init(ui::Ptr<ui::Component> v) {
  calls.push_back("Init");
  view = std::move(v);
  SlotEvent::RegisterEvent("mainui", "popupHotActivity",
                           [](const UniValue&) { Default().SetBool("popup-hot-window-per", true); });
  SlotEvent::RegisterEvent("mainui", "popupHotActivityLater",
                           [](const UniValue&) { Default().SetBool("popup-hot-window-per-later", true); });
}

void RecordingSlotMainUI::Destroy() {
  calls.push_back("Destroy");
  // The "mainui" group holds the two handlers of Init; they go before the view is disposed.
  for (const char* group : {"world-quest", "mainui", "game"})
    SlotEvent::Remove(group);
  if (ui::Alive(view)) view->Dispose();
  view.reset();
}

void RecordingSlotMainUI::PopupSurvery(std::function<void()> listener) {
  calls.push_back("PopupSurvery");
  // A copy is kept so that the listener can also be run without a click on the window.
  surveyListener = listener;
  auto choose = [listener](bool newPlayer) {
    Default().SetBool("new-bird", newPlayer);
    if (newPlayer) Default().SetBool("new-bird-guide", true);
    // Runs after the flags are stored, so the listener can already read the answer.
    if (listener) listener();
  };
  ShowChoice("Popup_Survey",
             {{"bt_new", [choose] { choose(true); }}, {"bt_old", [choose] { choose(false); }}});
}

void RecordingSlotMainUI::PopupNewPrize(bool old) {
  calls.push_back(old ? "PopupNewPrize true" : "PopupNewPrize false");
  SlotPlayer* player = SlotPlayer::Inst();
  // Without a player nothing is paid, and "slot-guide-prize" keeps its value.
  if (!player) {
    core::Log::Error("SlotMainUI: the welcome bonus needs a logged-in player");
    return;
  }
  player->UpdateGold(num::BigInt(kNewPrize));
  Default().SetBool("slot-guide-prize", false);
  if (!old) SlotEvent::Trigger("guide-spin", UniValue());
}

void RecordingSlotMainUI::PopupNetWorkError() {
  calls.push_back("PopupNetWorkError");
  ShowChoice("Popup_NetWork", {{"bt_close", nullptr}});
}

void RecordingSlotMainUI::TriggerHeadIconGuide() {
  calls.push_back("TriggerHeadIconGuide");
  // This SlotLoading has isToGame, which seam::SlotLoading lacks. Including the seam's header here
  // would make the unqualified name mean the seam class.
  SlotLoading& loading = SlotLoading::Inst();
  // A call that clears isToGame does not use up the guide; the next call can still count it.
  if (loading.isToGame) {
    loading.isToGame = false;
    return;
  }
  if (Default().GetBool("head-icon-guide-done", false)) return;
  Default().SetBool("head-icon-guide-done", true);
  ++headIconGuides;
}

void RecordingSlotMainUI::BindTheme(ui::Ptr<ui::Component>, std::shared_ptr<SlotTheme> st, int index) {
  // A null theme is recorded as "-", for example "BindTheme - 2".
  calls.push_back("BindTheme " + (st ? st->_name : std::string("-")) + " " + std::to_string(index));
}

}  // namespace seam
