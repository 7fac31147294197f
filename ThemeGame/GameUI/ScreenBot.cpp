#include "ThemeGame/GameUI/ScreenBot.h"

#include <utility>

#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "ThemeGame/GameUI/SlotGameUI.h"
#include "ThemeGame/GameUI/SlotGameUIDownBar.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Input.h"
#include "platform/ui/Query.h"
#include "platform/ui/Root.h"
#include "platform/ui/Stage.h"
#include "platform/ui/Window.h"

namespace {

bool InputIdle() {
  ui::Stage* stage = ui::Stage::Current();
  return !stage || stage->input().idle();
}

bool WindowShows(const char* name) {
  ui::Window* w = ui::Root::Inst().FindWindow(name);
  return w && w->showing();
}

}  // namespace

ScreenBot::ScreenBot(SlotGame& game) : game_(game) {
  stopHandle_ = SlotEvent::RegisterEvent("spin-stop", [this](const UniValue&) { ++spinsEnded_; });
}

ScreenBot::~ScreenBot() {
  if (stopHandle_ >= 0) SlotEvent::RemoveEvent("spin-stop", stopHandle_);
}

bool ScreenBot::TapPath(const std::string& path) {
  ui::Ptr<ui::Object> target = ui::Query::TryFind(path);
  const bool tapped = target && ui::Input::Blocker(*target).empty() && ui::Input::Tap(target);
  if (tapped) ++taps_;
  return tapped;
}

bool ScreenBot::spinning() const {
  return SlotGameUI::Inst().downBar().spinning;
}

bool ScreenBot::Spin() {
  if (!idle()) return false;
  SlotGameUIDownBar& bar = SlotGameUI::Inst().downBar();
  const auto& state = bar.spinState();
  if (!state || !state->spinBtn) return false;
  const bool tapped = ui::Input::Blocker(*state->spinBtn).empty() && ui::Input::Tap(state->spinBtn);
  if (tapped) ++taps_;
  return tapped;
}

void ScreenBot::Tick() {
  if (!InputIdle()) return;
  ui::Root& root = ui::Root::Inst();
  if (root.openWindowCount() == 0) return;
  if (WindowShows("Level_UP")) {
    const uint64_t reward = game_.GetUpgradeReward(-1);
    if (TapPath("window:Level_UP/bt_collect")) {
      levelUpCoins_ += num::BigInt(reward);
      ++levelUps_;
    }
    return;
  }
  // The big win: the plain collect, or with a video offered its collect; the
  // ticket offer has neither, and closes by itself.
  if (WindowShows("Win")) {
    if (!TapPath("window:Win/bt_collect_normal")) TapPath("window:Win/bt_collect");
    return;
  }
  // The boss battle's: the first box, the declined extra spins, the free game's start and collect.
  if (WindowShows("popup_box")) {
    TapPath("window:popup_box/box1");
    return;
  }
  if (WindowShows("Window_FreeGame")) {
    TapPath("window:Window_FreeGame/collect");
    return;
  }
  for (const char* name : {"Popup_coin_rescue", "Popup_win_double", "shop", "Popup_Rating",
                           "popup_extrachance", "popup_featuregame"}) {
    if (WindowShows(name)) {
      TapPath(std::string("window:") + name + "/bt_close");
      return;
    }
  }
  // The free-game and respin windows: start without the video, collect the
  // result (a tap while the total rolls only ends the roll: the next collects).
  if (WindowShows("Window_FreeGame")) {
    if (!TapPath("window:Window_FreeGame/collect")) TapPath("window:Window_FreeGame/start");
    return;
  }
  if (WindowShows("FreeGame")) {
    const std::string page = Page("window:FreeGame/Button");
    if (page == "yes") {
      TapPath("window:FreeGame/bt_close");
    } else {
      TapPath("window:FreeGame/Button");
    }
    return;
  }
  if (WindowShows("window_freegame")) TapPath("window:window_freegame/collect");
}

std::string ScreenBot::Page(const std::string& path) {
  auto c = std::dynamic_pointer_cast<ui::Component>(ui::Query::TryFind(path));
  return c && c->numControllers() > 0 ? c->GetController(0)->selectedPage() : std::string();
}

bool ScreenBot::idle() const {
  const SlotGameUIDownBar& bar = SlotGameUI::Inst().downBar();
  return !bar.spinning && ui::Root::Inst().openWindowCount() == 0 && InputIdle();
}
