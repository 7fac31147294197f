#pragma once
// A logged-in player in a fixture theme entered through its game screen: the
// packages registered, the theme's view made from its package and handed to
// StartLoadGame, the entry transition played. The scripted fixture theme
// writes the grids the test gives.

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SlotCore/ABTest/ABTestManager.h"
#include "SlotCore/Debug/SlotTrace.h"
#include "SlotCore/Helper/DailyResetHelper.h"
#include "SlotCore/SDK/OrvelSdk.h"
#include "SlotCore/SlotCore/Assets/AssetManager.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotShop/SlotShop.h"
#include "ThemeGame/GameUI/GameUILinks.h"
#include "ThemeGame/GameUI/SlotGameUI.h"
#include "ThemeGame/GameUI/SlotGameUIDownBar.h"
#include "ThemeGame/GameUI/SlotGameUITopBar.h"
#include "ThemeGame/GameUI/SpinBehavior.h"
#include "ThemeGame/SlotGame/HeadlessUiBinding.h"
#include "ThemeGame/SlotGame/SlotBet.h"
#include "platform/audio/PlayLog.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Diagnostics.h"
#include "platform/ui/Input.h"
#include "platform/ui/PackageRegistry.h"
#include "platform/ui/Root.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "sdk_bridge/SimulatedSdk.h"
#include "tests/ThemeGame/SlotGame/SpinTestWorld.h"

namespace screentest {

inline constexpr const char* kScripted = "theme_fixturefreejackpot";

struct Options {
  std::string theme = kScripted;
  int64_t coins = 1000000;
  // The fixture's grids come from `grids` (a losing one when none is left).
  bool scripted = true;
  testkit::HarnessOptions harness;
  // Enter the screen in the constructor.
  bool enter = true;
};

// A theme drawing its own grids, with coins enough for long runs.
inline Options Unscripted(const char* theme) {
  Options o;
  o.theme = theme;
  o.scripted = false;
  o.coins = 1000000000;
  return o;
}

class ScreenWorld {
 public:
  explicit ScreenWorld(Options o = {}) : opt(std::move(o)), w(opt.harness) {
    OrvelSdk::Instance().Init();
    // No video unless a test offers one.
    h().sdk()->SetRewardedAvailable(false);
    spintest::ScriptedTheme::log = &log;
    spintest::ScriptedTheme::grids.clear();
    spintest::ScriptedTheme::scripted = opt.scripted;
    if (opt.theme == kScripted)
      SlotGameThemeRegister::UseThemeClasses({SLOT_THEME_CLASS(spintest::ScriptedTheme)});
    ABTestManager::Instance().InitAbTest();
    player = SlotPlayer::Create(slotgametest::kPlayer);
    player->SetGold(num::BigInt(opt.coins));
    player->UpdateTodadyStartCoin();
    SlotShop::Inst().Init();
    game().AfterLogin();
    EXPECT_TRUE(game().TryLoadGame(opt.theme));
    for (const char* pkg : {"common", "gameui", "shop"})
      AssetManager::AddPackageToUi(pkg);
    AssetManager::AddPackageToUi(opt.theme);
    if (opt.enter) Enter();
  }
  ~ScreenWorld() {
    book_.reset();
    spintest::ScriptedTheme::log = nullptr;
  }

  // The view made from the theme's package, through StartLoadGame; the entry
  // transition is played out.
  void Enter() {
    // Today's level-challenge popup was seen: the screen starts free of it.
    DailyResetHelper::Init("LevelActivity");
    SlotDB::Inst("default").SetBool("lvIsShowPopupStartToday", true);
    view = std::dynamic_pointer_cast<ui::Component>(
        ui::PackageRegistry::Inst().CreateObject(opt.theme, opt.theme));
    ASSERT_NE(view, nullptr);
    game().StartLoadGame({}, {}, opt.theme, view, "test");
    book_ = std::make_unique<HeadlessUiBinding>(game(), nullptr, HeadlessUiBinding::Mode::FeatureWindows);
    h().Advance(0.6);
  }
  // Books the screen's spins and features, as the simulator does.
  const HeadlessUiBinding& book() const { return *book_; }

  SlotGame& game() { return w.game(); }
  testkit::Harness& h() { return w.h; }
  sdk::SimulatedSdk& sdk() { return *h().sdk(); }
  SlotGameUI& screen() { return SlotGameUI::Inst(); }
  SlotGameUIDownBar& bar() { return screen().downBar(); }
  SlotGameUITopBar& top() { return screen().topBar(); }
  audio::PlayLog& audio() { return h().audio(); }

  std::string Root() const { return "root/" + opt.theme; }
  std::string Down(const std::string& child) const { return Root() + "/gameui/downbar/" + child; }
  std::string Top(const std::string& child) const { return Root() + "/gameui/topbar/" + child; }
  template <class T = ui::Object>
  ui::Ptr<T> Find(const std::string& path) {
    return std::dynamic_pointer_cast<T>(h().Find(path));
  }
  std::string Text(const std::string& path) {
    auto t = Find<ui::TextField>(path);
    return t ? t->displayText() : "<none>";
  }
  // A window's controllers are its content's.
  ui::Ptr<ui::Component> Comp(const std::string& path) {
    if (auto w = Find<ui::Window>(path)) return w->content();
    return Find<ui::Component>(path);
  }
  std::string Page(const std::string& path, const std::string& controller) {
    auto c = Comp(path);
    auto ctl = c ? c->FindController(controller) : nullptr;
    return ctl ? ctl->selectedPage() : "<none>";
  }
  int PageIndex(const std::string& path, int controller = 0) {
    auto c = Comp(path);
    return c && c->numControllers() > controller ? c->ControllerAt(controller)->selectedIndex() : -1;
  }
  bool Showing(const std::string& window) {
    ui::Window* win = ui::Root::Inst().FindWindow(window);
    return win && win->showing();
  }

  // Steps frames until no spin runs on the bar (or maxSecs of game time).
  bool SettleSpin(double maxSecs = 30) {
    return h().RunUntil([this] { return !bar().spinning; }, static_cast<int>(maxSecs * 60));
  }
  // Taps the spin button for a spin on these grids.
  bool TapSpin(std::vector<spintest::ScriptedTheme::Rows> grids = {}) {
    spintest::ScriptedTheme::grids.assign(grids.begin(), grids.end());
    return h().Tap(Down("Spin_Button"));
  }

  // Events of these names, in the log as "name payload".
  void Listen(std::vector<std::string> names) {
    for (const std::string& event : names) {
      SlotEvent::RegisterEvent(
          event, [this, event](const UniValue& v) { log.push_back(event + " " + v.ToString()); });
      SlotEvent::RegisterEvent(
          event, [this, event](const std::any& d) { log.push_back(event + " " + SlotTrace::Describe(d)); });
    }
  }
  int Count(const std::string& entry) const {
    int n = 0;
    for (const auto& e : log)
      n += e == entry ? 1 : 0;
    return n;
  }

  Options opt;
  slotgametest::GameWorld w;
  SlotPlayer* player = nullptr;
  ui::Ptr<ui::Component> view;
  std::vector<std::string> log;

 private:
  std::unique_ptr<HeadlessUiBinding> book_;
};

}  // namespace screentest
