// One frame of the lobby, headless: the whole catalog in the theme list, the
// mini-game hub bound with its growing figures, the "Bonus" countdown and
// the calendar's countdown running. Counter: the rows the list has rendered.

#include <benchmark/benchmark.h>

#include <string>

#include "SlotCore/Loading/SlotLoading.h"
#include "SlotCore/Loading/StartUpScene.h"
#include "SlotCore/SlotCore/MainUI/SlotMainUI.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameThemeRegister.h"
#include "platform/core/Log.h"
#include "platform/testing/Harness.h"
#include "platform/ui/List.h"
#include "platform/ui/Root.h"
#include "platform/ui/Window.h"

namespace {

std::string Top() {
  ui::Window* w = ui::Root::Inst().TopWindow();
  return w ? w->name : "";
}

bool Noted(const char* step) {
  auto l = SlotLoading::Live();
  return l && l->StepFrame(step) >= 0;
}

void LobbyFrame(benchmark::State& state) {
  core::Log::SetMinLevel(core::LogLevel::Error);
  testkit::Harness h;
  RegisterSlotGame::RunBeforeFirstScene(h.world().scenes());
  StartUpScene::Boot(h.world());
  for (int i = 0; i < 5000 && !Noted("greetings"); ++i) {
    const std::string top = Top();
    if (top == "Popup_Privacy") h.Click("window:Popup_Privacy/Button_Accept");
    if (top == "Popup_Survey") h.Click("window:Popup_Survey/bt_old");
    if (top == "pack_guide") h.Click("window:pack_guide/bt_collect");
    if (top == "Popup_NetWork" || top == "pig_start" || top == "dailybonus")
      h.Click("window:" + top + "/bt_close");
    h.Step();
  }
  if (!Noted("greetings")) {
    state.SkipWithError("the boot did not reach the lobby");
    return;
  }
  // Both free games on cooldown: the "Bonus" button counts down.
  SlotDB& db = SlotDB::Inst("default");
  db.SetInt("dialygame-bonus-box", SlotTools::GetNowTime() - 100);
  db.SetInt("dialygame-bonus-card", SlotTools::GetNowTime() - 100);
  db.SetBool("head-icon-guide-done", true);
  SlotMainUI& lobby = SlotMainUI::Inst();
  lobby.downBar().RefreshBonusStatus();
  h.Step(2);
  const int before = lobby.themeList().mainList ? lobby.themeList().mainList->renderCount() : 0;
  for (auto _ : state)
    h.Step();
  const int after = lobby.themeList().mainList ? lobby.themeList().mainList->renderCount() : 0;
  state.counters["rows_rendered"] = after - before;
  state.counters["list_items"] = lobby.themeList().mainList ? lobby.themeList().mainList->numItems() : 0;
}

BENCHMARK(LobbyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
