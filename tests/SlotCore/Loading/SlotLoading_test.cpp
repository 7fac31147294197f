#include "SlotCore/Loading/SlotLoading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SlotCore/ABTest/ABTestManager.h"
#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "SlotCore/Loading/SlotLoadingLogin.h"
#include "SlotCore/Loading/SlotNotification.h"
#include "SlotCore/SlotCore/Assets/AssetDownloader.h"
#include "SlotCore/SlotCore/SlotConfig/SlotConfig.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotShop/SlotBetPrice.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/anim/SkeletonData.h"
#include "platform/anim/SkeletonState.h"
#include "platform/core/Clock.h"
#include "platform/core/Prefs.h"
#include "platform/engine/World.h"
#include "platform/task/TaskHost.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Loader.h"
#include "platform/ui/PackageRegistry.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Root.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/Window.h"
#include "tests/SlotCore/Loading/BootWorld.h"

namespace {

using boottest::BootWorld;

// 2026-07-20 00:00 UTC.
constexpr int64_t kJuly20 = 1784505600;

// Each boot step runs in its own frame, in order, with its SDK calls.
TEST(SlotLoadingBoot, EachStepInItsFrameWithItsSdkCalls) {
  testkit::HarnessOptions o;
  BootWorld w(o, false);
  w.h.sdk()->SetPermissionState(2);
  w.h.sdk()->SetRemoteBool("local_notification", true);
  ASSERT_TRUE(w.Start());
  const std::vector<std::string> order = {"language",      "splash",    "login",      "game data",
                                          "config",        "campaigns", "activities", "default events",
                                          "notifications", "lobby"};
  for (size_t i = 1; i < order.size(); ++i) {
    // Two empty frames follow the cover page; every other step takes one frame.
    const int64_t gap = order[i - 1] == "language" ? 3 : 1;
    EXPECT_EQ(w.Frame(order[i]) - w.Frame(order[i - 1]), gap) << order[i];
  }
  struct Call {
    const char* method;
    const char* step;
  };
  for (const Call& c :
       {Call{"hideSplash", "splash"}, Call{"loadNotificationPermissionState", "notifications"},
        Call{"requestNotificationPermission", "notifications"}}) {
    const auto* call = w.h.sdk()->calls().Last(c.method);
    ASSERT_NE(call, nullptr) << c.method;
    EXPECT_EQ(call->frame, w.Frame(c.step)) << c.method;
  }
  EXPECT_EQ(w.Default().GetInt("notifyPermission_first_guide", 0), 1);
  EXPECT_FALSE(w.h.world().app().multiTouchEnabled());
  EXPECT_TRUE(w.h.world().app().neverSleep());
  // 16 lobby packages plus common, shop and the coin pig on the first load.
  EXPECT_EQ(w.L().registeredPackages().size(), 19u);
  // The boot opens the notifications and clears what an earlier quit scheduled.
  EXPECT_TRUE(SlotNotification::Inst().open);
  EXPECT_EQ(w.Scheduled(), 0u);
  EXPECT_EQ(w.Default().GetInt(SlotNotification::kQuitTimeKey, -1), 0);
}

TEST(SlotLoadingBoot, LanguageIsEnglishWhateverWasStored) {
  BootWorld w({}, false);
  core::Prefs::Inst().SetInt("language-id", 2);
  ASSERT_TRUE(w.Start());
  EXPECT_EQ(core::Prefs::Inst().GetInt("language-id", -1), 0);
  ASSERT_NE(ui::Root::Inst().strings(), nullptr);
  EXPECT_EQ(ui::Root::Inst().strings()->Get("accept"), "Accept");
}

// The cover page's first controller: page 1 before local midnight of 20 July
// 2026, page 0 from then, in the device's zone.
TEST(SlotLoadingBoot, CoverPageTurnsAtLocalMidnightOfJuly20) {
  struct Case {
    int32_t offset;
    int64_t delta;
    int page;
  };
  for (const Case& c :
       {Case{8 * 3600, -10, 1}, Case{8 * 3600, 0, 0}, Case{-5 * 3600, -10, 1}, Case{-5 * 3600, 0, 0}}) {
    const int64_t midnight = kJuly20 - c.offset;
    // The cover page is built a fraction of a second after the start.
    BootWorld w(testkit::At(midnight + c.delta, c.offset));
    auto page = std::dynamic_pointer_cast<ui::Component>(ui::Root::Inst().FindChild("mainloading"));
    ASSERT_TRUE(page) << c.offset;
    EXPECT_EQ(page->GetController(0)->selectedIndex(), c.page) << c.offset << " " << c.delta;
  }
}

// The skin: none outside the holidays, Halloween's in its window, and the
// later of two running holidays.
TEST(SlotLoadingBoot, HolidaySkinFromTheRunningHolidays) {
  struct Case {
    int64_t at;
    const char* pack;
  };
  for (const Case& c :
       {Case{1767225600, ""}, Case{1792972800, "holiday_halloween"}, Case{1793491200, "holiday_harvest"}}) {
    BootWorld w(testkit::At(c.at));
    EXPECT_EQ(w.L().customPack, c.pack);
    const std::string pack = c.pack;
    const auto& view = w.L().lobbyView();
    ASSERT_TRUE(view);
    const bool skinned = pack == "holiday_halloween";
    EXPECT_EQ(view->GetController(0)->selectedPage(), skinned ? "halloween" : "default") << c.at;
    auto bg = view->Child<ui::Loader>("bg");
    EXPECT_EQ(bg->url(), skinned ? "ui://holiday_halloween/main_bg" : "") << c.at;
    auto cover = std::dynamic_pointer_cast<ui::Component>(ui::Root::Inst().FindChild("mainloading"));
    ASSERT_TRUE(cover);
    EXPECT_EQ(cover->Child<ui::SkeletonLoader>("logo")->url(), skinned ? "ui://holiday_halloween/cover" : "");
  }
}

TEST(SlotLoadingBoot, FirstAndSecondLoginKeys) {
  BootWorld w;
  EXPECT_TRUE(w.Default().GetBool("guide1", false));
  const int32_t first = w.Default().GetInt("first-login-time", 0);
  EXPECT_EQ(first, SlotTools::GetNowTime());
  EXPECT_EQ(SlotPlayer::Inst()->GetBetLevel(), 0);
  // The same device logging in again, a day later.
  w.h.world().Step();
  SlotLoadingLogin& login = SlotLoadingLogin::Inst();
  core::Clock::Get().Shift(86400);
  login.FirstTime(w.h.sdk()->deviceId());
  EXPECT_FALSE(w.Default().GetBool("guide1", true));
  EXPECT_EQ(w.Default().GetInt("first-login-time", 0), first);
  EXPECT_EQ(w.Default().GetInt("login-time", 0), SlotTools::GetNowTime());
}

// Consent, 0.8 s without touches, the survey; a new player goes straight into
// the first theme: no greetings, no update check.
TEST(SlotLoadingFirstRun, NewPlayerEntersTheFirstTheme) {
  BootWorld w;
  ASSERT_EQ(w.TopWindow(), "Popup_Privacy");
  ASSERT_TRUE(w.h.Tap("window:Popup_Privacy/Button_Accept"));
  EXPECT_TRUE(w.Default().GetBool("privacy-accepted", false));
  EXPECT_FALSE(w.L().lobbyView()->touchable());
  w.h.Advance(0.7);
  EXPECT_EQ(w.TopWindow(), "none");
  w.h.Advance(0.2);
  EXPECT_TRUE(w.L().lobbyView()->touchable());
  EXPECT_FALSE(w.Default().GetBool("slot-first-guide", true));
  ASSERT_TRUE(w.h.Tap("window:Popup_Survey/bt_new"));
  EXPECT_TRUE(w.Default().GetBool("new-bird", false));
  ASSERT_TRUE(w.RunToStep("game view theme_dragonfury"));
  w.h.Advance(1);
  EXPECT_EQ(LegacySlot::SlotGame::Inst()->GetGameId(), "theme_dragonfury");
  ASSERT_EQ(w.Events("level_start").size(), 1u);
  EXPECT_EQ(w.Events("level_start")[0]["enter_source"], "House");
  EXPECT_FALSE(w.Default().GetBool("new-bird-guide", true));
  EXPECT_FALSE(w.Noted("greetings"));
  EXPECT_FALSE(AssetDownloader::Instance()->updateStarted());
  EXPECT_FALSE(ui::Alive(w.L()._loadContent));
  // The welcome bonus comes with the first entry instead.
  EXPECT_EQ(w.TopWindow(), "pack_guide");
  ASSERT_TRUE(w.h.Tap("window:pack_guide/bt_collect"));
  w.h.Advance(3);
  EXPECT_EQ(SlotPlayer::Inst()->GetGold(), num::BigInt(10000000));
  EXPECT_EQ(w.TopWindow(), "none");
}

// The remote first theme: empty, "Game..." and unknown ids fall back.
TEST(SlotLoadingFirstRun, RemoteDefaultTheme) {
  struct Case {
    const char* remote;
    const char* entered;
  };
  for (const Case& c : {Case{"", "theme_dragonfury"}, Case{"GameVegasNight", "theme_dragonfury"},
                        Case{"theme_nosuch", "theme_dragonfury"}, Case{"theme_offdevice", "theme_dragonfury"},
                        Case{"theme_fixtureplain", "theme_fixtureplain"}}) {
    BootWorld w({}, false);
    w.h.sdk()->SetRemoteString("default_theme", c.remote);
    ASSERT_TRUE(w.Start());
    // The fixture is on the device; listing it makes it a known theme. The
    // listed theme without a package is known but not on the device.
    for (const char* listed : {"theme_fixtureplain", "theme_offdevice"}) {
      auto st = std::make_shared<SlotTheme>();
      st->_name = listed;
      SlotConfig::Inst()._games.push_back(st);
    }
    w.FirstRun("bt_new");
    ASSERT_TRUE(w.RunToStep(std::string("game view ") + c.entered)) << c.remote;
    EXPECT_EQ(LegacySlot::SlotGame::Inst()->GetGameId(), c.entered) << c.remote;
  }
}

// A returning player: the lobby, the greetings in their order, the update
// check at their end.
TEST(SlotLoadingLobby, GreetingsInOrderThenTheUpdateCheck) {
  BootWorld w({}, false);
  w.h.world().app().SetReachable(false);
  ASSERT_TRUE(w.Start());
  // The daily bonus last collected eight days ago.
  SlotPlayer::Inst()->CollectTodayBonus(num::BigInt(0));
  core::Clock::Get().Shift(8 * 86400);
  w.FirstRun("bt_old");
  ASSERT_TRUE(w.RunToStep("lobby open"));
  const num::BigInt before = SlotPlayer::Inst()->GetGold();
  // The daily bonus leads to the world quest's start popup; the returning gift
  // ends with a treasure box and its win popup.
  EXPECT_EQ(w.Greet(), (std::vector<std::string>{"pack_guide", "Popup_NetWork", "dailybonus", "Popup_start",
                                                 "pig_start", "sale_back", "popup_collect_coin"}));
  ASSERT_TRUE(w.RunToStep("greetings"));
  EXPECT_TRUE(AssetDownloader::Instance()->updateStarted());
  EXPECT_TRUE(w.Default().GetBool("popup-hot-window-per", false)) << "the lobby answered popupHotActivity";
  EXPECT_FALSE(w.Default().GetBool("slot-guide-prize", true));
  EXPECT_TRUE(SlotPlayer::Inst()->IsTodayCollected());
  // The welcome bonus, day 1 of the calendar, the returning gift at the
  // default history bet and its box of 20 to 30 hundredths of the "$0.99" coins.
  const uint64_t unit = SlotBetPrice::Inst().GetCoin("$0.99") / 100;
  const num::BigInt box = SlotPlayer::Inst()->GetGold() - before - num::BigInt(10000000 + 470000 + 20 * 2000);
  EXPECT_GE(box, num::BigInt(20 * unit));
  EXPECT_LE(box, num::BigInt(30 * unit));
  EXPECT_FALSE(ui::Alive(w.L()._loadContent));
}

// Entering, leaving: the packages each way, the analytics of the visit.
TEST(SlotLoadingSwitch, GameAndBack) {
  BootWorld w;
  int hotGreetings = 0;
  SlotEvent::RegisterEvent("test", "popupHotActivity", [&hotGreetings](const UniValue&) { ++hotGreetings; });
  w.FirstRun("bt_old");
  ASSERT_TRUE(w.RunToStep("lobby open"));
  w.Greet();
  EXPECT_EQ(hotGreetings, 1);
  SlotPlayer::Inst()->SetGold(num::BigInt(5000));

  SlotTools::EnterGame("theme_dragonfury");
  EXPECT_TRUE(w.L().isToGame);
  ASSERT_TRUE(w.RunToStep("load game theme_dragonfury"));
  // Five game packages, all on the device: 8 points a frame to 40, five
  // frames at 40, then 100; the view 0.1 s later.
  std::vector<float> record;
  while (!w.Noted("game packages")) {
    record.push_back(w.L()._progressRecord);
    w.h.Step();
  }
  EXPECT_EQ(record, (std::vector<float>{8, 16, 24, 32, 40, 40, 52, 64, 76, 88}));
  EXPECT_DOUBLE_EQ(w.L()._bar->value(), 100);
  EXPECT_EQ(w.L().registeredPackages().size(), 5u);
  ASSERT_TRUE(w.RunToStep("game view theme_dragonfury"));
  EXPECT_EQ(w.Frame("game view theme_dragonfury") - w.Frame("game packages"), 6);
  w.h.Advance(1);
  ASSERT_TRUE(ui::PackageRegistry::Inst().Find("theme_dragonfury"));
  EXPECT_EQ(w.L().startCoin, num::BigInt(5000));

  // A lost spin, then back.
  SlotPlayer::Inst()->SetGold(num::BigInt(3000));
  ABTestManager::Instance().abTest->EnterMain();
  ASSERT_TRUE(w.RunToStep("lobby open", 2));
  EXPECT_FALSE(ui::PackageRegistry::Inst().Find("theme_dragonfury")) << "theme packages released";
  EXPECT_TRUE(ui::PackageRegistry::Inst().Find("theme_logo")) << "but not the logos";
  EXPECT_EQ(w.L().registeredPackages().size(), 16u);
  auto end = w.Events("theme_end");
  ASSERT_EQ(end.size(), 1u);
  EXPECT_EQ(end[0]["net_win"], 1);
  EXPECT_EQ(end[0]["theme_id"], "theme_dragonfury");
  // The lobby's own first triggers (survey, welcome bonus, daily bonus) aside.
  auto homepage = [&w] {
    int n = 0;
    for (const auto& e : w.Events("first_trigger"))
      n += e["action_type"] == "back_to_homepage";
    return n;
  };
  EXPECT_EQ(homepage(), 1);
  w.h.Advance(3);
  EXPECT_EQ(hotGreetings, 1) << "the timed-activity greeting only at the run's first lobby";

  // Second visit: "first_trigger" is not sent again.
  SlotTools::EnterGame("theme_dragonfury");
  ASSERT_TRUE(w.RunToStep("game view theme_dragonfury", 2));
  w.h.Advance(1);
  // A lobby tile while a game is loaded goes game to game, keeping the packages.
  w.L().MainToGame("theme_fixtureplain", nullptr, nullptr, "House");
  EXPECT_TRUE(w.Noted("game to game theme_fixtureplain"));
  EXPECT_FALSE(w.Noted("main to game theme_fixtureplain"));
  ASSERT_TRUE(w.RunToStep("game view theme_fixtureplain"));
  EXPECT_TRUE(ui::PackageRegistry::Inst().Find("theme_dragonfury")) << "kept on a game-to-game switch";
  ABTestManager::Instance().abTest->EnterMain();
  ASSERT_TRUE(w.RunToStep("lobby open", 3));
  EXPECT_EQ(homepage(), 1);
}

// The settings' restart: everything off the root, the cover page, the lobby
// again with the first load's packages.
TEST(SlotLoadingSwitch, RestartReloadsTheLobby) {
  BootWorld w;
  w.FirstRun("bt_old");
  ASSERT_TRUE(w.RunToStep("lobby open"));
  w.h.Advance(3);
  auto before = w.L().lobbyView();
  w.L().Restart();
  EXPECT_TRUE(ui::Alive(w.L()._loadContent)) << "the cover page";
  EXPECT_FALSE(ui::Alive(before)) << "the old lobby is gone";
  ASSERT_TRUE(w.RunToStep("lobby open", 2));
  EXPECT_EQ(w.L().registeredPackages().size(), 19u);
  EXPECT_TRUE(w.L().lobbyView()->onStage());
}

// A theme that does not load gets no view: back to the lobby.
TEST(SlotLoadingSwitch, NoViewGoesBackToTheLobby) {
  BootWorld w;
  w.FirstRun("bt_old");
  ASSERT_TRUE(w.RunToStep("lobby open"));
  w.h.Advance(3);
  w.L().MainToGame("theme_nosuch", nullptr, nullptr, "House");
  ASSERT_TRUE(w.RunToStep("lobby open", 2));
  EXPECT_FALSE(w.L().isInGame);
  EXPECT_TRUE(w.Noted("game to main theme_nosuch"));
}

// Pause, return and quit: nothing before start-up is far enough; then the
// order of the pause, the first return's skip and the quit's end.
TEST(SlotLoadingLifecycle, PauseReturnQuit) {
  BootWorld w({}, false);
  w.h.sdk()->SetRemoteBool("local_notification", true);
  StartUpScene::Boot(w.h.world());
  w.h.Step(12);
  w.h.world().app().SetPaused(true);
  EXPECT_EQ(engine::Time::Get().timeScale(), 1) << "nothing before isLoadDown";
  w.h.world().app().SetPaused(false);
  EXPECT_EQ(w.Scheduled(), 0u);

  ASSERT_TRUE(w.RunToStep("lobby built"));
  w.FirstRun("bt_old");
  ASSERT_TRUE(w.RunToStep("lobby open"));
  w.h.Advance(2);
  const num::BigInt coins = SlotPlayer::Inst()->GetGold();
  w.h.world().app().SetPaused(true);
  EXPECT_EQ(engine::Time::Get().timeScale(), 0);
  EXPECT_EQ(w.Scheduled(), 4u);
  EXPECT_EQ(SlotDB::ReadSaved("default")->GetBigInteger(SlotPlayer::kGoldKey), coins) << "saved on pause";
  w.h.world().app().SetPaused(false);
  EXPECT_EQ(engine::Time::Get().timeScale(), 1);
  EXPECT_TRUE(w.L().running);
  EXPECT_EQ(w.Scheduled(), 4u) << "the first return skips the notification check";
  w.h.world().app().SetPaused(true);
  w.h.world().app().SetPaused(false);
  EXPECT_EQ(w.Scheduled(), 0u);
  w.h.world().app().Quit();
  EXPECT_EQ(w.Scheduled(), 4u);
  EXPECT_TRUE(w.h.sdk()->forceQuit());
  EXPECT_EQ(w.h.sdk()->calls().all().back().method, "forceQuit");
}

// Group C adds the theme map's package to the lobby's: 20 registered, each a
// share of the bar's 60 before it jumps to 80.
TEST(SlotLoadingLobby, GroupCLoadsTheMapPackage) {
  BootWorld w({}, false);
  w.h.sdk()->SetOrvelRemoteString("InterAdJson", R"({"game_strategy": {"new_strategy": 2}})");
  StartUpScene::Boot(w.h.world());
  ASSERT_TRUE(
      w.h.RunUntil([&] { return SlotLoading::Live() && w.Noted("lobby packages"); }, boottest::kMaxFrames));
  const auto& registered = w.L().registeredPackages();
  EXPECT_EQ(registered.size(), 20u);
  EXPECT_NE(std::find(registered.begin(), registered.end(), "pack_map"), registered.end());
  EXPECT_FLOAT_EQ(w.L()._perStep, 3);
  EXPECT_FLOAT_EQ(w.L()._progressRecord, 60);
  ASSERT_TRUE(w.RunToStep("lobby built"));
  EXPECT_DOUBLE_EQ(w.L()._bar->value(), 100);
}

TEST(SlotLoadingLobby, WeekendPopupOnceADay) {
  // Saturday 2026-01-03, noon UTC.
  BootWorld w(testkit::At(1767441600));
  w.h.sdk()->SetOrvelRemoteString("InterAdJson", R"({"event_popup": {"new_popup": 0}})");
  auto weekendShows = [] {
    ui::Window* win = ui::Root::Inst().FindWindow("pack_weekend");
    return win && win->showing();
  };
  w.FirstRun("bt_old");
  ASSERT_TRUE(w.RunToStep("lobby open"));
  ASSERT_TRUE(weekendShows());
  EXPECT_TRUE(w.h.Tap("window:pack_weekend/bt_go"));
  w.h.Step(2);
  EXPECT_FALSE(weekendShows());
  w.h.Advance(3);
  SlotTools::EnterGame("theme_dragonfury");
  ASSERT_TRUE(w.RunToStep("game view theme_dragonfury"));
  w.h.Advance(1);
  ABTestManager::Instance().abTest->EnterMain();
  ASSERT_TRUE(w.RunToStep("lobby open", 2));
  EXPECT_FALSE(weekendShows()) << "once a day";
}

}  // namespace

namespace {

// Entering from a feature screen: at once when the package is on the device;
// else one download shared by every caller, which enters nothing itself.
TEST(SlotToolsEnterGame, DownloadsFirstWhenTheCallerWatches) {
  BootWorld w;
  w.FirstRun("bt_old");
  ASSERT_TRUE(w.RunToStep("lobby open"));
  w.h.Advance(3);
  // A configured theme whose package is not on the device (no package has its name).
  auto st = std::make_shared<SlotTheme>();
  st->_name = "theme_unlisted";
  SlotConfig::Inst()._games.push_back(st);
  std::vector<float> heard;
  auto listener = [&heard](float p) {
    heard.push_back(p);
    return true;
  };
  SlotTools::EnterGame("theme_unlisted", {}, listener);
  ASSERT_TRUE(st->task);
  const auto first = st->task;
  SlotTools::EnterGame("theme_unlisted", {}, listener);
  EXPECT_EQ(st->task, first) << "one download";
  EXPECT_FALSE(w.Noted("main to game theme_unlisted"));
  // The download ends (with nothing to land), the task goes, nothing is entered.
  ASSERT_TRUE(
      w.h.RunUntil([&] { return !heard.empty() && (heard.back() == -1 || heard.back() == 1); }, 3000));
  EXPECT_FALSE(st->task);
  EXPECT_FALSE(w.L().isToGame);
  SlotTools::EnterGame("theme_unlisted", {}, listener);
  ASSERT_TRUE(st->task);
  EXPECT_NE(st->task, first) << "a new download after an ended one";

  // On the device: entered at once, whatever the listener.
  SlotTools::EnterGame("theme_dragonfury", {}, listener);
  EXPECT_TRUE(w.L().isToGame);
  EXPECT_TRUE(w.Noted("main to game theme_dragonfury"));
}

// Without the SDK bridge: neutral values, the local device id, nothing asked.
TEST(SlotLoadingBoot, WithoutTheSdk) {
  testkit::HarnessOptions o;
  o.simulatedSdk = false;
  BootWorld w(o);
  EXPECT_EQ(w.TopWindow(), "Popup_Privacy");
  EXPECT_TRUE(SlotPlayer::Inst());
  EXPECT_FALSE(SlotDB::RootDir().empty());
  w.FirstRun("bt_old");
  ASSERT_TRUE(w.RunToStep("lobby open"));
  EXPECT_EQ(w.Default().GetInt("notifyState", -1), 0) << "the neutral permission state";
}

}  // namespace

namespace {

// The holiday cover's logo loop: logo1 then logo2 over and over; a skin
// without them costs a frame per pass, never a frame that does not end.
TEST(SlotLoadingCover, LogoLoop) {
  testkit::Harness h;
  auto played = std::make_shared<std::vector<std::string>>();
  for (bool animated : {true, false}) {
    auto logo = std::make_shared<ui::SkeletonLoader>();
    if (animated) {
      auto skel = std::make_shared<anim::SkeletonData>();
      skel->AddAnimation({"logo1", 0.5, {}});
      skel->AddAnimation({"logo2", 0.5, {}});
      logo->SetSkeleton(skel, 100, 100);
    }
    SlotLoading& loading = SlotLoading::Inst();
    logo->host().Start(loading.PlayLogoLoopAsync(logo));
    played->clear();
    for (int i = 0; i < 140; ++i) {
      h.Step();
      if (auto* st = logo->statePtr();
          st && st->Current(0) && (played->empty() || played->back() != st->Current(0)->name()))
        played->push_back(st->Current(0)->name());
    }
    if (animated) {
      EXPECT_EQ(*played, (std::vector<std::string>{"logo1", "logo2", "logo1", "logo2", "logo1"}));
    } else {
      EXPECT_TRUE(logo->host().running() == 1) << "still waiting, a frame at a time";
    }
    logo->Dispose();
  }
}

}  // namespace
