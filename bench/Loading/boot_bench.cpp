// A fresh boot to the lobby on the built-in data: a new install (consent and
// survey answered at once) and a returning one (consent given, lobby at once),
// each up to the end of the greeting queue. Counters: the frames it took and
// the process's peak resident size.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <string>

#include "SlotCore/Loading/SlotLoading.h"
#include "SlotCore/Loading/StartUpScene.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameThemeRegister.h"
#include "platform/core/Log.h"
#include "platform/engine/World.h"
#include "platform/testing/Harness.h"
#include "platform/ui/Root.h"
#include "platform/ui/Window.h"
#include "sdk_bridge/SimulatedSdk.h"

namespace {

constexpr int kMaxFrames = 5000;

bool Noted(const char* step) {
  auto l = SlotLoading::Live();
  return l && l->StepFrame(step) >= 0;
}

std::string Top() {
  ui::Window* w = ui::Root::Inst().TopWindow();
  return w ? w->name : "";
}

// Taps whatever greets the player until the queue has run out.
bool RunToLobby(testkit::Harness& h) {
  for (int i = 0; i < kMaxFrames && !Noted("greetings"); ++i) {
    const std::string top = Top();
    if (top == "Popup_Privacy") h.Click("window:Popup_Privacy/Button_Accept");
    if (top == "Popup_Survey") h.Click("window:Popup_Survey/bt_old");
    if (top == "pack_guide") h.Click("window:pack_guide/bt_collect");
    if (top == "Popup_NetWork" || top == "pig_start" || top == "dailybonus")
      h.Click("window:" + top + "/bt_close");
    h.Step();
  }
  return Noted("greetings");
}

double PeakRssMb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

void Boot(benchmark::State& state, bool returning) {
  core::Log::SetMinLevel(core::LogLevel::Error);
  int64_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      testkit::Harness h;
      RegisterSlotGame::RunBeforeFirstScene(h.world().scenes());
      if (returning) {
        // What a first run leaves in the store of this device.
        SlotDB::InitWithUUID(h.sdk()->deviceId());
        SlotDB& db = SlotDB::Inst("default");
        db.SetBool("privacy-accepted", true);
        db.SetBool("slot-first-guide", false);
        db.SetBool("slot-guide-prize", false);
        db.SetInt(h.sdk()->deviceId(), 1);
        db.Save();
      }
      state.ResumeTiming();
      const int64_t start = h.world().time().frameCount();
      StartUpScene::Boot(h.world());
      if (!RunToLobby(h)) state.SkipWithError("the boot did not reach the lobby");
      frames = h.world().time().frameCount() - start;
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["peak_rss_mb"] = PeakRssMb();
}

void BM_BootFirstRun(benchmark::State& state) {
  Boot(state, false);
}
void BM_BootReturningRun(benchmark::State& state) {
  Boot(state, true);
}

BENCHMARK(BM_BootFirstRun)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BootReturningRun)->Unit(benchmark::kMillisecond);

}  // namespace
