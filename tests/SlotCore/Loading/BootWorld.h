#pragma once
// A fresh install booted from the boot scene on the built-in data, with the
// simulated SDK: the steps run frame by frame as in the program.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "SlotCore/Loading/SlotLoading.h"
#include "SlotCore/Loading/StartUpScene.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameThemeRegister.h"
#include "platform/testing/Harness.h"
#include "platform/ui/Root.h"
#include "platform/ui/Window.h"
#include "sdk_bridge/SimulatedSdk.h"

namespace boottest {

inline constexpr int kMaxFrames = 3000;

class BootWorld {
 public:
  explicit BootWorld(testkit::HarnessOptions o = {}, bool start = true) : h(o) {
    RegisterSlotGame::RunBeforeFirstScene(h.world().scenes());
    if (start) Start();
  }

  // Boots until the lobby is built (behind the consent on a first run).
  bool Start() {
    StartUpScene::Boot(h.world());
    return h.RunUntil(
        [] {
          auto l = SlotLoading::Live();
          return l && l->isLoadDown;
        },
        kMaxFrames);
  }
  SlotLoading& L() { return *SlotLoading::Live(); }
  SlotDB& Default() { return SlotDB::Inst("default"); }
  // Answers each lobby greeting as it comes, a second apart, until none is
  // left; the windows answered, in order.
  std::vector<std::string> Greet() {
    static const std::pair<const char*, const char*> kAnswers[] = {
        {"pack_guide", "bt_collect"},         {"Popup_NetWork", "bt_close"},
        {"dailybonus", "bt_close"},           {"pig_start", "bt_close"},
        {"Popup_start", "bt_close"},          {"sale_back", "btn_free"},
        {"popup_collect_coin", "bt_collect"}, {"Box", nullptr}};
    std::vector<std::string> seen;
    for (int i = 0; i < 30; ++i) {
      h.Advance(1);
      const std::string top = TopWindow();
      bool known = false;
      const char* button = nullptr;
      for (const auto& [win, btn] : kAnswers)
        if (top == win) known = true, button = btn;
      if (!known) break;
      // A window that opens by itself, or one still closing after its answer.
      if (!button || (!seen.empty() && seen.back() == top)) continue;
      if (!h.Tap("window:" + top + "/" + button)) break;
      seen.push_back(top);
    }
    h.Advance(1);
    return seen;
  }
  // The local notifications the simulated device holds scheduled.
  size_t Scheduled() { return h.sdk()->notifications().size(); }
  std::string TopWindow() {
    ui::Window* w = ui::Root::Inst().TopWindow();
    return w ? w->name : "none";
  }
  int64_t Frame(const std::string& step) { return L().StepFrame(step); }
  bool Noted(const std::string& step) { return Frame(step) >= 0; }
  // Accepts the consent and answers the survey (bt_new or bt_old).
  void FirstRun(const char* answer) {
    ASSERT_EQ(TopWindow(), "Popup_Privacy");
    ASSERT_TRUE(h.Tap("window:Popup_Privacy/Button_Accept"));
    h.Advance(0.9);
    ASSERT_EQ(TopWindow(), "Popup_Survey");
    ASSERT_TRUE(h.Tap(std::string("window:Popup_Survey/") + answer));
  }
  // Runs until the step of that name has been noted `times` times.
  bool RunToStep(const std::string& step, size_t times = 1) {
    return h.RunUntil(
        [this, step, times] {
          const auto& s = L().steps();
          return static_cast<size_t>(std::count_if(s.begin(), s.end(),
                                                   [&](const auto& x) { return x.name == step; })) >= times;
        },
        kMaxFrames);
  }
  // Analytics events of that name sent to the first back end.
  std::vector<nlohmann::json> Events(const std::string& name) {
    std::vector<nlohmann::json> out;
    for (const auto& e : h.sdk()->analytics())
      if (e.event == name && e.backend == "firebase") out.push_back(e.params);
    return out;
  }

  testkit::Harness h;
};

}  // namespace boottest
