#include "ThemeGame/GameUI/SlotGameUI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <string>
#include <vector>

#include "SlotCore/Debug/SlotTrace.h"
#include "SlotCore/SlotCore/SlotEvent/NewSlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEventCmd.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/GameUI/GameUILinks.h"
#include "ThemeGame/SlotEffect/SlotEffect.h"
#include "platform/ui/Loader.h"
#include "platform/ui/Query.h"
#include "tests/ThemeGame/GameUI/ScreenTestWorld.h"

namespace {

using screentest::Options;
using screentest::ScreenWorld;

bool Has(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Each fixture theme's screen is complete: entering it and spinning misses no
// lookup, and the retired stand-ins are not called.
TEST(SlotGameUIEntry, EveryFixtureThemeBuildsItsScreenWithoutAMiss) {
  for (const char* theme : {"theme_fixtureplain", "theme_fixturefreejackpot", "theme_fixturerespin"}) {
    Options o;
    o.theme = theme;
    o.scripted = false;
    ScreenWorld s(o);
    SlotGameLinks::Inst().calls.clear();
    ASSERT_TRUE(s.TapSpin()) << theme;
    ASSERT_TRUE(s.SettleSpin()) << theme;
    s.h().Advance(6);
    EXPECT_EQ(s.game()._reels.size(), 5u) << theme;
    EXPECT_EQ(s.Text(s.Down("Bet")), SlotTools::FormatGoldUnit(num::BigInt(s.game().GetBet()), 2, -1))
        << theme;
    EXPECT_EQ(s.Text(s.Top("Main_Coin/num")), SlotTools::FormatGoldUnit(s.player->GetGold(), 0, 11)) << theme;
    EXPECT_EQ(s.Page(s.Down("Spin_Button"), "spin"), "spin") << theme;
    EXPECT_TRUE(ui::Diagnostics::Inst().empty()) << theme << "\n" << ui::Diagnostics::Inst().Report();
    for (const char* retired : {"startLoadGame", "destroySlotGameUI", "slotGameUIBindShop",
                                "slotGameUIBindGold", "slotGameUITicketGO"}) {
      EXPECT_FALSE(Has(SlotGameLinks::Inst().calls.names(), retired)) << theme << " " << retired;
    }
    s.game().DestroySlotGameUI();
    EXPECT_FALSE(Has(SlotGameLinks::Inst().calls.names(), "destroySlotGameUI"));
  }
}

// A feature message no window of the screen shows goes on at once, and only
// its first showing is logged; a window the screen binds takes it over.
TEST(SlotGameUIEntry, AMessageNoWindowShowsGoesOnAndIsLoggedOnce) {
  ScreenWorld s;
  int went = 0;
  for (int i = 0; i < 3; ++i) {
    SlotUIMaster::Inst().Trigger(SlotUIMSG::WIN_QUICKFIRE, {}, [&] { ++went; });
    SlotUIMaster::Inst().Trigger(SlotUIMSG::ON_BOSS_HURT, {}, [&] { ++went; });
  }
  EXPECT_EQ(went, 6);
  EXPECT_EQ(slotgametest::CountLines(s.h().log(), core::LogLevel::Info, "nothing on this screen shows"), 2);
}

// The entry: "game-loaded", "game_in", then "game-start" when "show" ends;
// the view is touchable again then.
TEST(SlotGameUIEntry, TheEntryTransitionHoldsTouchesUntilItEnds) {
  Options o;
  o.enter = false;
  ScreenWorld s(o);
  s.Listen({"game-loaded", "game_in", "game-start"});
  s.view =
      std::dynamic_pointer_cast<ui::Component>(ui::PackageRegistry::Inst().CreateObject(o.theme, o.theme));
  bool started = false;
  s.game().StartLoadGame([&](std::shared_ptr<ui::Component>) { started = true; }, {}, o.theme, s.view,
                         "test");
  EXPECT_TRUE(started);
  EXPECT_EQ(s.Count("game-loaded " + o.theme), 1);
  EXPECT_EQ(s.Count("game-start 0"), 0);
  EXPECT_FALSE(s.view->touchable());
  s.h().Advance(0.6);
  EXPECT_EQ(s.Count("game-start 0"), 1);
  EXPECT_TRUE(s.view->touchable());
  EXPECT_FALSE(s.game().IsSpinDisabled());
}

// The two reel layouts and the bar's names, on views built in the test.
TEST(SlotGameUIEntry, ReelLayoutsAndRootLookups) {
  struct Case {
    const char* name;
    std::vector<std::string> reels;  // children of the holder
    bool wheel;
    bool wheelBg;
    size_t columns;
  };
  const Case cases[] = {
      {"main_reel r1 r2 r4", {"r1", "r2", "r4"}, false, false, 2},
      {"MainWheel with Wheel_Bg", {"r1", "r2", "r3", "r4", "r5"}, true, true, 5},
      {"MainWheel without Wheel_Bg", {"r1", "r2", "r3", "r4", "r5"}, true, false, 5},
  };
  for (const auto& c : cases) {
    Options o;
    o.enter = false;
    ScreenWorld s(o);
    auto view = std::make_shared<ui::Component>();
    view->name = "v";
    auto holder = std::make_shared<ui::Component>();
    holder->name = c.wheel ? "MainWheel" : "main_reel";
    view->AddChild(holder);
    ui::Ptr<ui::Component> reelsAt = holder;
    if (c.wheelBg) {
      reelsAt = std::make_shared<ui::Component>();
      reelsAt->name = "Wheel_Bg";
      holder->AddChild(reelsAt);
    }
    for (const auto& r : c.reels) {
      auto reel =
          std::dynamic_pointer_cast<ui::Component>(ui::PackageRegistry::Inst().CreateObject(o.theme, "Reel"));
      reel->name = r;
      reelsAt->AddChild(reel);
    }
    auto effect = std::make_shared<ui::Component>();
    effect->name = c.wheel ? "EffectContainer" : "effect";
    (c.wheel ? reelsAt : view)->AddChild(effect);
    // No "gameui" child and a bar named "DownBar": the bars are found in the view.
    auto down = std::dynamic_pointer_cast<ui::Component>(
        ui::PackageRegistry::Inst().CreateObject("gameui", "DownBar"));
    down->name = "DownBar";
    view->AddChild(down);
    s.game().StartLoadGame({}, {}, o.theme, view, "test");
    EXPECT_EQ(s.game()._reels.size(), c.columns) << c.name;
    EXPECT_EQ(SlotEffect::Inst().GetRootObj() != nullptr, true) << c.name;
    EXPECT_EQ(s.bar().spinState()->spinBtn.get(), down->FindChild("Spin_Button").get()) << c.name;
    s.game().DestroySlotGameUI();
  }
}

// The jackpot hook receives the wheel only when there is no "jackpot": the
// counter that moves tells which one it got.
TEST(SlotGameUIEntry, TheJackpotHookGetsTheWheelUnlessTheViewHasAJackpot) {
  auto text = [](ui::Component& parent) {
    auto t = std::make_shared<ui::TextField>();
    t->name = "mini";
    parent.AddChild(t);
    return t;
  };
  for (bool jackpot : {false, true}) {
    Options o;
    o.enter = false;
    ScreenWorld s(o);
    auto view = std::make_shared<ui::Component>();
    auto wheel = std::make_shared<ui::Component>();
    wheel->name = "MainWheel";
    view->AddChild(wheel);
    auto onWheel = text(*wheel);
    ui::Ptr<ui::TextField> onView;
    if (jackpot) {
      auto j = std::make_shared<ui::Component>();
      j->name = "jackpot";
      view->AddChild(j);
      onView = text(*j);
    }
    ui::Root::Inst().AddChild(view);
    SlotGameUI::Inst().Init(o.theme, view);
    s.h().Advance(0.25);
    EXPECT_EQ(onWheel->text().empty(), jackpot) << jackpot;
    if (onView) {
      EXPECT_FALSE(onView->text().empty());
    }
  }
}

// A second Destroy disposes nothing again; the lock list forgets dead buttons.
TEST(SlotGameUIDestroy, TwiceIsHarmlessAndTheLockListIsEmptied) {
  ScreenWorld s;
  EXPECT_FALSE(s.game()._disableButtons.empty());
  s.game().DestroySlotGameUI();
  EXPECT_TRUE(s.view->disposed());
  EXPECT_EQ(s.screen().GetGameRoot(), nullptr);
  EXPECT_TRUE(s.game()._disableButtons.empty());
  EXPECT_FALSE(s.game().IsThemeLoaded());
  s.game().DestroySlotGameUI();
  EXPECT_EQ(SlotTools::RetainWindows().size(), 0u);
  // Spin start and stop after leaving touch no disposed button.
  SlotUIMaster::Inst().Trigger(SlotUIMSG::SPIN_STARTED);
  SlotUIMaster::Inst().Trigger(SlotUIMSG::SPIN_STOPPED);
}

// Entering again leaves one handler per message and event: one tap, one spin.
TEST(SlotGameUIDestroy, ReEntryLeavesOneHandlerEach) {
  ScreenWorld s;
  s.game().DestroySlotGameUI();
  ASSERT_TRUE(s.game().TryLoadGame(s.opt.theme));
  s.Enter();
  s.screen().Init(s.opt.theme, s.view);  // built again over the same view
  s.Listen({"spin", "spin-start", "bet_changed"});
  ASSERT_TRUE(s.TapSpin());
  EXPECT_EQ(s.Count("spin 1"), 1);
  // Raised once in each form.
  EXPECT_EQ(s.Count("spin-start 0"), 2);
  ASSERT_TRUE(s.SettleSpin());
  EXPECT_EQ(s.Count("bet_changed -1"), 1);
}

// After SPIN_STOPPED the bet text shows the bet and the locked buttons are free.
TEST(SlotGameUIOthers, SpinStartLocksTheButtonsAndStopFreesThem) {
  ScreenWorld s;
  auto add = s.Find<ui::Button>(s.Down("bt_add"));
  ASSERT_TRUE(s.TapSpin());
  EXPECT_TRUE(add->grayed());
  EXPECT_FALSE(add->touchable());
  EXPECT_FALSE(s.h().Tap(s.Down("bt_add")));
  ASSERT_TRUE(s.SettleSpin());
  EXPECT_FALSE(add->grayed());
  EXPECT_TRUE(add->touchable());
}

// Taps on the screen's buttons and its messages show in the trace.
TEST(SlotGameUITrace, TapsAndMessagesAreTraced) {
  ScreenWorld s;
  SlotTrace::Start();
  ASSERT_TRUE(s.h().Tap(s.Down("bt_add")));
  EXPECT_EQ(SlotTrace::Count("tap:bt_add"), 1);
  EXPECT_EQ(SlotTrace::Count("BET_CHANGED"), 1);
  ASSERT_TRUE(s.TapSpin());
  EXPECT_EQ(SlotTrace::Count("tap:Spin_Button"), 1);
  EXPECT_EQ(SlotTrace::Count("SPIN_STARTED"), 1);
  SlotTrace::Stop();
}

// Payloads of another type read as none.
TEST(SlotGameUIInput, WrongTypePayloadsReadAsNone) {
  ScreenWorld s;
  SlotUIMaster& ui = SlotUIMaster::Inst();
  const std::any text = std::string("garbled");
  ui.Trigger(SlotUIMSG::GOLD, text);
  EXPECT_EQ(s.Text(s.Top("Main_Coin/num")), SlotTools::FormatGoldUnit(s.player->GetGold(), 0, 11));
  ui.Trigger(SlotUIMSG::DIAMOND, text);
  int nexts = 0;
  ui.Trigger(SlotUIMSG::STEP_WIN, text, [&nexts] { ++nexts; });
  ui.Trigger(SlotUIMSG::WIN, text, [&nexts] { ++nexts; });
  s.h().Advance(1);
  EXPECT_EQ(nexts, 2);
  ui.Trigger(SlotUIMSG::GOLD_NOT_ENOUGH, text);
  EXPECT_EQ(s.PageIndex("window:shop"), 0);
}

// A bottom bar without its spin button: one logged error, the rest still works.
TEST(SlotGameUIInput, ABarWithoutASpinButtonStillBuilds) {
  Options o;
  o.enter = false;
  ScreenWorld s(o);
  s.view =
      std::dynamic_pointer_cast<ui::Component>(ui::PackageRegistry::Inst().CreateObject(o.theme, o.theme));
  auto bar = std::dynamic_pointer_cast<ui::Component>(s.view->FindChild("gameui"));
  bar = std::dynamic_pointer_cast<ui::Component>(bar->FindChild("downbar"));
  bar->FindChild("Spin_Button")->Dispose();
  s.game().StartLoadGame({}, {}, o.theme, s.view, "test");
  s.h().Advance(0.6);
  EXPECT_EQ(slotgametest::CountLines(s.h().log(), core::LogLevel::Error, "has no \"Spin_Button\""), 1);
  const uint64_t bet = s.game().GetBet();
  ASSERT_TRUE(s.h().Tap(s.Down("bt_add")));
  EXPECT_NE(s.game().GetBet(), bet);
  SlotUIMaster::Inst().Trigger(SlotUIMSG::SPIN);
  EXPECT_FALSE(s.bar().spinning);
}

// A list item the activities leave is the endless treasure's icon, which opens
// its event; with every item taken it has no room.
TEST(SlotGameUITopBar, TheEndlessTreasureTakesTheFirstFreeActivityIcon) {
  for (int dressed : {0, 4}) {
    SCOPED_TRACE(dressed);
    Options o;
    o.enter = false;
    ScreenWorld s(o);
    GameUILinks::Inst().dressHotIcons = [dressed](const std::vector<ui::Ptr<ui::Button>>&, bool) {
      return dressed;
    };
    std::vector<std::string> shown;
    NewSlotEvent::Register(SlotEventCmd::OnShowEvent,
                           [&shown](const std::any& a) { shown.push_back(std::any_cast<std::string>(a)); });
    s.Enter();
    const std::string item = s.Top("n20/list#" + std::to_string(dressed));
    auto icon = ui::Query::TryFind(item + "/event_icon");
    if (dressed == 4) {
      EXPECT_EQ(icon, nullptr);
      continue;
    }
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->As<ui::Loader>()->url(), "ui://pack_endlesstreasure/event_icon");
    ASSERT_TRUE(s.h().Tap(item));
    EXPECT_EQ(shown, std::vector<std::string>{"ENDLESS TREASURE"});
  }
}

}  // namespace
