// The timed-activity base (schedule, unlock, start popup, item fly) and the
// registry's activity side (version gate, remote switch, refresh, close triggers).

#include "SlotCore/SlotCore/SlotActivity/SlotHotMaster.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SlotCore/ABTest/ABController.h"
#include "SlotCore/Loading/SlotLoading.h"
#include "SlotCore/SDK/OrvelSdk.h"
#include "SlotCore/SlotCore/PopupQueue.h"
#include "SlotCore/SlotCore/SlotActivity/SlotActivityMaster.h"
#include "SlotCore/SlotCore/SlotConfig/SlotConfig.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotEvent/NewSlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "platform/core/Clock.h"
#include "platform/testing/Harness.h"
#include "platform/ui/Button.h"
#include "platform/ui/List.h"
#include "platform/ui/PackageRegistry.h"
#include "platform/ui/Root.h"
#include "sdk_bridge/SimulatedSdk.h"
#include "tests/SlotCore/LegacyThemeAdapter/FakeLegacySlotGame.h"
#include "tests/SlotCore/SlotActivity/ConfigOverlay.h"

namespace {

using activitytest::ConfigOverlay;

// Tests timed activities first on their own and then as the registry builds them from
// "Configs/ac". An activity keeps a computed window that Valid and LeftTime merely read; Reset or
// MakeValid has to be called to move it to another cycle. In the registry a refresh replaces the
// list of activities and InitHotMaster then lets the new ones register for game events, so the
// tests call the two in that order. Popups pass through gates and then either open a window of
// their own or share one request for the events page.
json::Node Entry(const std::string& text) {
  return json::Parse(text);
}

// The fixture package, which holds "Popup" with its "bt_close".
void AddFixtureUi() {
  // ASSERT ends this helper alone. A test whose package did not load goes on and fails where it
  // looks for the window.
  ASSERT_NE(ui::PackageRegistry::Inst().Add(
                "fixture_ui", ui::PackageRegistry::DirectoryLoader("assets/packages/DefaultPackage")),
            nullptr);
}

// Sets an absolute second, and the tests also go backwards with it, for example to 1500 after
// 5000.
void At(int64_t now) {
  core::Clock::Get().Set(now);
}

// A subclass as the real activities are: caught, counting bets while valid
// and unlocked, saving and disposing through the base.
class BetCounter : public SlotHotMaster {
 public:
  BetCounter(const json::Node& j, std::vector<std::string>* log) : SlotHotMaster(j), log_(log) {}
  // The bet handler is decided on once, here. An activity that is not yet valid or unlocked at
  // this moment counts no bets until Init runs again.
  void Init() override {
    CheckCatch();
    SlotHotMaster::Init();
    // Registered through the base rather than at SlotEvent directly, so that the base's Dispose
    // can take the handler off again.
    if (Valid() && IsUnlocked())
      RegisterGameEvent("bet", [this](const UniValue& v) { bets += v.Get<uint64_t>(); });
  }
  void CheckCatch() override { isCatch = true; }
  void Save() override { log_->push_back("save " + name); }
  // The base call must stay: without it a replaced activity would keep hearing bets beside its
  // successor.
  void Dispose() override {
    log_->push_back("dispose " + name);
    SlotHotMaster::Dispose();
  }
  uint64_t bets = 0;

 private:
  std::vector<std::string>* log_;
};

TEST(SlotHotMasterSchedule, CyclesSingleWindowsAndTheirEdges) {
  testkit::Harness h;
  SlotHotMaster cyc(Entry(
      R"({"package": "p", "start_time": 1000, "end_time": 5000, "duration": 100, "circulation": 1, "interval": 50})"));
  EXPECT_FALSE(cyc.Valid()) << "no cycle before the first reset";
  struct Step {
    int64_t now;
    bool reset;
    int32_t innerStart, innerEnd;
    bool valid;
  };
  // The period is 100 + 50 = 150 s from 1000 on. At 1300 two periods have passed, so the window is
  // 1300 to 1400, followed by a rest up to 1450. Exactly at the start there is no cycle yet, and
  // at the end, 5000, a reset keeps the old one.
  for (const Step& s : {Step{1000, true, -1, -1, false}, Step{1300, true, 1300, 1400, true},
                        Step{1420, true, 1300, 1400, false}, Step{1449, false, 1300, 1400, false},
                        Step{1450, false, 1300, 1400, false}, Step{1450, true, 1450, 1550, true},
                        Step{5000, true, 1450, 1550, false}}) {
    At(s.now);
    // The steps without a reset show that time alone does not move the window: at 1450 the next
    // cycle is due, but Valid still answers from 1300 to 1400.
    if (s.reset) cyc.Reset();
    EXPECT_EQ(cyc.innerStartTime, s.innerStart) << s.now;
    EXPECT_EQ(cyc.innerEndTime, s.innerEnd) << s.now;
    EXPECT_EQ(cyc.Valid(), s.valid) << s.now;
  }
  At(1500);
  // Counted to the end of the cycle, 1550, and not to the end of the activity at 5000.
  EXPECT_EQ(cyc.LeftTime(), 50);

  // MakeValid in the rest computes the same cycle; after it, the next.
  At(1560);
  cyc.MakeValid();
  EXPECT_EQ(cyc.innerStartTime, 1450);
  // 600 s after the start are exactly four periods, so the fifth cycle opens in this very second.
  At(1600);
  cyc.MakeValid();
  EXPECT_EQ(cyc.innerStartTime, 1600);
  EXPECT_TRUE(cyc.Valid());

  // At 1310 the cycle would run from 1300 to 1400, past the activity's own end at 1380.
  SlotHotMaster cut(
      Entry(R"({"start_time": 1000, "end_time": 1380, "duration": 100, "circulation": 1, "interval": 50})"));
  At(1310);
  cut.Reset();
  EXPECT_EQ(cut.innerEndTime, 1380) << "a cycle past the end is cut";

  SlotHotMaster single(Entry(R"({"start_time": 1000, "end_time": 2000, "circulation": 1})"));
  // Asking for circulation but giving no interval yields 0, one single window; an entry that does
  // not mention circulation keeps -1, as tested further down.
  EXPECT_EQ(single.loopInterval, 0) << "circulation without an interval";
  struct Edge {
    int64_t now;
    bool valid, run;
  };
  // Valid includes both edges, 1000 and 2000, while IsHolidayRun excludes both.
  for (const Edge& e : {Edge{999, false, false}, Edge{1000, true, false}, Edge{1500, true, true},
                        Edge{2000, true, false}, Edge{2001, false, false}}) {
    At(e.now);
    EXPECT_EQ(single.Valid(), e.valid) << e.now;
    EXPECT_EQ(single.IsHolidayRun(), e.run) << e.now;
  }
  At(1500);
  EXPECT_EQ(single.LeftTime(), 500);
}

TEST(SlotHotMasterSchedule, APeriodOfNoLengthIsOneWindowLogged) {
  testkit::Harness h;
  // -50 + 50 gives a period of 0 s, in which no cycle can be counted. The activity falls back to
  // its whole span, 1000 to 5000, and logs the period it computed.
  SlotHotMaster m(Entry(
      R"({"package": "p", "start_time": 1000, "end_time": 5000, "duration": -50, "circulation": 1, "interval": 50})"));
  At(2000);
  m.Reset();
  EXPECT_EQ(m.innerStartTime, 1000);
  EXPECT_EQ(m.innerEndTime, 5000);
  EXPECT_TRUE(m.Valid());
  EXPECT_TRUE(h.log().Contains("cycle of 0 s"));
}

TEST(SlotHotMaster, FieldsUnlockAndHoliday) {
  testkit::Harness h;
  // Without any schedule the loop interval and the window stay at -1.
  SlotHotMaster m(Entry(R"({"package": "holiday_x", "comp": "holiday_x", "type": "t", "unlock-level": 10})"));
  EXPECT_EQ(m.loopInterval, -1);
  EXPECT_EQ(m.innerStartTime, -1);
  EXPECT_EQ(m.type, "t");
  EXPECT_TRUE(m.IsHoliday());
  // The level is set both in the database and in the player, if there is one, so the result does
  // not depend on which of them IsUnlocked reads.
  SlotDB::Default().SetInt(SlotPlayer::kLevelKey, 8);
  if (SlotPlayer* p = SlotPlayer::Inst()) p->SetLevel(8);
  // Stored levels start at 0 and are shown one higher: 8 is shown as 9 and falls short of the 10
  // needed.
  EXPECT_FALSE(m.IsUnlocked());
  SlotDB::Default().SetInt(SlotPlayer::kLevelKey, 9);
  if (SlotPlayer* p = SlotPlayer::Inst()) p->SetLevel(9);
  EXPECT_TRUE(m.IsUnlocked()) << "stored level 9 is shown as 10";
  // A shorter beginning of the word is not enough to make a holiday.
  EXPECT_FALSE(SlotHotMaster(Entry(R"({"comp": "holi"})")).IsHoliday());
}

TEST(SlotHotMaster, FactoryPicksTheClassOrAsksTheGame) {
  testkit::Harness h;
  LegacySlot::SlotGameHandlerRegister::RegisterSlotGameHandler<FakeLegacySlotGame>();
  FakeLegacySlotGame* game = FakeLegacySlotGame::Installed();
  ASSERT_TRUE(game);
  // A holiday entry gets the base class itself, without asking the game.
  auto holiday = SlotHotMaster::Create(Entry(R"({"package": "holiday_a", "comp": "holiday_a"})"));
  ASSERT_TRUE(holiday);
  // typeid of a plain reference: dereferencing the pointer inside it is a call clang warns of.
  const SlotHotMaster& made = *holiday;
  // For a polymorphic reference typeid gives the dynamic type, so a subclass would fail here where
  // a cast to the base would pass.
  EXPECT_EQ(typeid(made), typeid(SlotHotMaster));
  auto level = SlotHotMaster::Create(Entry(R"({"package": "pack_levelchallenge", "type": "level"})"));
  EXPECT_TRUE(std::dynamic_pointer_cast<SlotLevelMaster>(level));
  // An entry the factory does not know goes to the game under its comp, not its package. The game
  // makes nothing here, and Create passes the null on.
  EXPECT_FALSE(SlotHotMaster::Create(Entry(R"({"package": "holi", "comp": "pack_bingo"})")));
  EXPECT_EQ(game->calls.back(), "CreateHotMaster pack_bingo");
}

TEST(SlotHotMasterPopup, GatesTheEventsPageAndTheWindow) {
  testkit::Harness h;
  AddFixtureUi();
  const std::string e = R"({"package": "fixture_ui", "start_time": 0, "end_time": 2000000000})";
  int listened = 0;
  auto Listener = [&listened] { ++listened; };

  // Not caught, invalid, ended, locked: only the listener.
  auto gated = std::make_shared<SlotHotMaster>(Entry(e));
  gated->PopupStart(Listener);
  gated->isCatch = true;
  gated->end = true;
  gated->PopupStart(Listener);
  gated->end = false;
  gated->unlockLevel = 50;
  gated->PopupStart(Listener);
  auto late =
      std::make_shared<SlotHotMaster>(Entry(R"({"package": "fixture_ui", "start_time": 1, "end_time": 2})"));
  late->isCatch = true;
  late->PopupStart(Listener);
  // Each refusal calls the listener straight away, so whatever waits for the popup can go on, and
  // nothing is queued.
  EXPECT_EQ(listened, 4);
  EXPECT_EQ(PopupQueue::Inst().size(), 0u);

  // The events page: the first one queues the show-event, the second nothing.
  ABController::Instance().PopupMain = 1;
  // Must be down for the first activity to queue the page. That one raises the flag, and the
  // second then finds the page already asked for.
  SlotLoading::Inst().isPopupMain = false;
  auto a = std::make_shared<SlotHotMaster>(Entry(e));
  auto b = std::make_shared<SlotHotMaster>(Entry(e));
  a->isCatch = b->isCatch = true;
  a->PopupStart(Listener);
  b->PopupStart(Listener);
  EXPECT_EQ(listened, 4) << "the events-page path calls no listener";
  EXPECT_TRUE(SlotLoading::Inst().isPopupMain);
  ASSERT_EQ(PopupQueue::Inst().size(), 1u);
  std::vector<std::string> shown;
  NewSlotEvent::Register("OnShowEvent",
                         [&shown](const std::any& d) { shown.push_back(std::any_cast<std::string>(d)); });
  // The queued entry waits until the queue is started; nothing is shown before that.
  PopupQueue::Inst().StartWindowQueue();
  h.Advance(1);
  EXPECT_EQ(shown, (std::vector<std::string>{""}));

  // A window of its own: closed, it reports; its start button shows the
  // activity and closes it.
  ABController::Instance().PopupMain = 0;
  // Replaces the hooks of the start popup: which component to build, which child counts as the
  // start button, and what happens on start and on close.
  struct Shown : SlotHotMaster {
    using SlotHotMaster::SlotHotMaster;
    std::string GetPopupStartComponentName() override { return "Popup"; }
    // Null means that the popup has no start button, and "bt_close" is then a plain close.
    std::shared_ptr<ui::Button> GetPopupStartButton(const std::shared_ptr<ui::Component>& c) override {
      return startOnClose ? c->Child<ui::Button>("bt_close") : nullptr;
    }
    void Show() override { ++shows; }
    void OnPopupStartClosed() override { ++closes; }
    bool startOnClose = false;
    int shows = 0, closes = 0;
  };
  auto w = std::make_shared<Shown>(Entry(e));
  w->isCatch = true;
  // Both passes tap the same button. In the first it closes, which calls the listener and
  // OnPopupStartClosed. In the second it is the start button, which calls Show instead, so closes
  // stays at 1 and the listener total goes from 4 to 5.
  for (bool start : {false, true}) {
    w->startOnClose = start;
    w->PopupStart(Listener);
    ASSERT_TRUE(h.Find("window:Popup")) << start;
    ASSERT_TRUE(h.Tap("window:Popup/bt_close")) << start;
    h.Advance(1);
    EXPECT_FALSE(h.Find("window:Popup")) << start;
  }
  EXPECT_EQ(w->closes, 1);
  EXPECT_EQ(w->shows, 1);
  EXPECT_EQ(listened, 5);
}

TEST(SlotHotMasterPopup, LaterOnlyWithItsFlag) {
  testkit::Harness h;
  auto m = std::make_shared<SlotHotMaster>(Entry(R"({"package": "pack_x"})"));
  // The flag belongs to one package, its key being the package name followed by "isCanPopupLater".
  // Without it the request leaves no trace.
  m->PopupLater();
  EXPECT_FALSE(SlotDB::Default().GetBool("popup-hot-window-per-later", false));
  SlotDB::Default().SetBool("pack_xisCanPopupLater", true);
  m->PopupLater();
  EXPECT_TRUE(SlotDB::Default().GetBool("popup-hot-window-per-later", false));
  // Read with a default of true, so false proves that the flag was written back as used up and is
  // not simply missing.
  EXPECT_FALSE(SlotDB::Default().GetBool("pack_xisCanPopupLater", true));
}

TEST(SlotHotMaster, CollectItemScalesInFliesAndReportsOnce) {
  testkit::Harness h;
  AddFixtureUi();
  LegacySlot::SlotGameHandlerRegister::RegisterSlotGameHandler<FakeLegacySlotGame>();
  FakeLegacySlotGame* game = FakeLegacySlotGame::Installed();
  // The item flies in the game's view, so the fake game needs one with a size before CollectItem
  // is called.
  game->gameView = std::make_shared<ui::Component>();
  game->gameView->SetSize(1080, 1920);
  ui::Root::Inst().AddChild(game->gameView);
  auto bar = std::make_shared<ui::Component>();
  auto list = std::make_shared<ui::List>();
  auto btn = std::make_shared<ui::Button>();
  btn->SetSize(100, 100);
  bar->AddChild(list);
  // The button must be in its list before InitIcon, which finds the list through the button.
  list->AddChild(btn);
  game->gameView->AddChild(bar);
  auto m = std::make_shared<SlotHotMaster>(Entry(R"({"package": "fixture_ui"})"));
  m->InitIcon(btn, true);
  ASSERT_EQ(m->list, list);
  std::vector<bool> reports;
  m->CollectItem(
      "ui://common/public", "light", "Button", [&reports](bool b) { reports.push_back(b); }, 0.5f, nullptr);
  // The bar takes no touches while the item is on its way and gets them back with the report.
  EXPECT_FALSE(bar->touchable());
  // The whole way takes between 1.0 and 1.2 s here. The vector, rather than a flag, would also
  // show a second report.
  h.Advance(1.0);
  EXPECT_TRUE(reports.empty());
  h.Advance(0.2);
  EXPECT_EQ(reports, (std::vector<bool>{true}));
  EXPECT_TRUE(bar->touchable());
  // The bar is the one child left; whatever carried the item has been removed.
  EXPECT_EQ(game->gameView->numChildren(), 1) << "the holder is gone";
}

TEST(SlotActivityRegistry, VersionGateSwitchRefreshAndLevelUpHandler) {
  testkit::Harness h;
  LegacySlot::SlotGameHandlerRegister::RegisterSlotGameHandler<FakeLegacySlotGame>();
  FakeLegacySlotGame* game = FakeLegacySlotGame::Installed();
  std::vector<std::string> log;
  // Called for entries the factory does not build itself, so pack_on becomes a BetCounter while
  // holiday_h is a plain SlotHotMaster.
  game->makeHotMaster = [&log](const std::string&, const json::Node& j) {
    return std::make_shared<BetCounter>(j, &log);
  };
  ConfigOverlay res(ConfigOverlay::Texts{{"Configs/ac", R"({"data": [
      {"package": "pack_new", "comp": "a", "apk-version-code": 999, "unlock-level": 7},
      {"package": "pack_off", "comp": "b", "unlock-level": 8},
      {"package": "pack_on", "comp": "c", "start_time": 0, "end_time": 2000000000},
      {"package": "holiday_h", "comp": "holiday_h", "start_time": 0, "end_time": 2000000000}]})"}});
  sdk::SimulatedSdk* s = h.sdk();
  ASSERT_TRUE(s);
  // The switch leaves pack_new on, so just its version code of 999 can keep it out. pack_off is
  // the opposite case: no version demand, but switched off.
  s->SetRemoteBool("pack_new_off", false);
  s->SetRemoteBool("pack_off_off", true);
  OrvelSdk::Instance().Init();
  SlotActivityMaster& acts = SlotActivityMaster::Inst();
  // Clears the calls made during start-up, so that the count below belongs to this refresh.
  s->calls().Clear();
  acts.RefreshHotMaster();
  int asks = 0;
  for (const sdk::Call& c : s->calls().all())
    if (c.method == "getRemoteConfigBoolean") ++asks;
  // Four entries minus pack_new, which is dropped before the remote switch is looked at.
  EXPECT_EQ(asks, 3) << "the entry above the version is not asked";
  ASSERT_EQ(acts.hotMasters.size(), 2u);
  EXPECT_FALSE(acts.GetHotMaster("pack_new"));
  EXPECT_FALSE(acts.GetHotMaster("pack_off"));
  EXPECT_EQ(acts.GetActHotMaster().size(), 1u);
  acts.InitHotMaster();
  // Holding the pointer keeps the first object alive after the registry has replaced it, so its
  // bet count can still be read below.
  auto first = std::dynamic_pointer_cast<BetCounter>(acts.GetHotMaster("pack_on"));
  ASSERT_TRUE(first);

  acts.RefreshHotMaster();
  acts.InitHotMaster();
  // The old activity is saved before it is disposed, and once each. holiday_h leaves no line, as
  // it is no BetCounter.
  EXPECT_EQ(log, (std::vector<std::string>{"save c", "dispose c"}));
  auto second = std::dynamic_pointer_cast<BetCounter>(acts.GetHotMaster("pack_on"));
  ASSERT_NE(first, second);
  // The payload must be a uint64_t, the type the bet handler asks for.
  SlotEvent::Trigger("bet", UniValue(uint64_t{500}));
  EXPECT_EQ(first->bets, 0u) << "a disposed activity counts no bet";
  EXPECT_EQ(second->bets, 500u);

  int icons = 0;
  SlotUIMaster::Inst().BindUI(SlotUIMSG::UPDATE_HOT_EVENT_ICON,
                              [&icons](const std::any&, SlotNextAction) { ++icons; });
  // Entries left out of the list still wait for their unlock level, 7 for pack_new and 8 for
  // pack_off, and refresh the icons then. After two refreshes a handler added each time would
  // already give 2 here.
  SlotEvent::Trigger("popup_level_up_7", UniValue(int32_t{0}));
  EXPECT_EQ(icons, 1) << "one handler per switched-off entry, however many refreshes";
  SlotEvent::Trigger("popup_level_up_8", UniValue(int32_t{0}));
  EXPECT_EQ(icons, 2);
}

TEST(SlotActivityRegistry, BrokenSchedulesAreLoggedOnceAndCyclesTheClockCannotHoldLeftOut) {
  testkit::Harness h;
  LegacySlot::SlotGameHandlerRegister::RegisterSlotGameHandler<FakeLegacySlotGame>();
  FakeLegacySlotGame* game = FakeLegacySlotGame::Installed();
  std::vector<std::string> log;
  game->makeHotMaster = [&log](const std::string&, const json::Node& j) {
    return std::make_shared<BetCounter>(j, &log);
  };
  // The periods are -50 + 50 = 0 for p_zero and 2147483000 + 1000 = 2147484000 for p_wide, past
  // the 32-bit limit of 2147483647. p_back ends before it starts, p_once has no interval to repeat
  // with, and p_cycle has the shortest period that still works, 0 + 1.
  ConfigOverlay res(ConfigOverlay::Texts{{"Configs/ac", R"({"data": [
      {"package": "p_zero", "comp": "a", "start_time": 1000, "end_time": 9000, "duration": -50,
       "circulation": 1, "interval": 50},
      {"package": "p_wide", "comp": "b", "start_time": 1000, "end_time": 9000, "duration": 2147483000,
       "circulation": 1, "interval": 1000},
      {"package": "p_back", "comp": "c", "start_time": 9000, "end_time": 1000},
      {"package": "p_once", "comp": "d", "start_time": 1000, "end_time": 9000, "duration": 100,
       "circulation": 1, "interval": 0},
      {"package": "p_cycle", "comp": "e", "start_time": 1000, "end_time": 9000, "duration": 0,
       "circulation": 1, "interval": 1}]})"}});
  SlotActivityMaster& acts = SlotActivityMaster::Inst();
  core::Clock::Get().Set(5000);
  // Repeated so that a broken entry logged at each refresh would give nine errors instead of
  // three.
  for (int i = 0; i < 3; ++i) {
    acts.RefreshHotMaster();
    acts.InitHotMaster();
  }
  EXPECT_FALSE(acts.GetHotMaster("p_zero")) << "a period of 0 s";
  EXPECT_FALSE(acts.GetHotMaster("p_wide")) << "a period past 32 bits";
  // A reversed span is logged but kept in the list; it simply is not valid, as no moment lies
  // inside it.
  ASSERT_TRUE(acts.GetHotMaster("p_back"));
  EXPECT_FALSE(acts.GetHotMaster("p_back")->Valid());
  ASSERT_TRUE(acts.GetHotMaster("p_once"));
  // At 5000 the duration of 100 s from 1000 is long over, so being valid shows that the whole span
  // to 9000 is used.
  EXPECT_TRUE(acts.GetHotMaster("p_once")->Valid()) << "an interval of 0 is one window";
  ASSERT_TRUE(acts.GetHotMaster("p_cycle")) << "a period of 1 s is kept";
  EXPECT_EQ(h.log().Errors(), 3) << "one line each for p_zero, p_wide and p_back over three refreshes";
  for (const char* name : {"p_zero", "p_wide", "p_back"})
    EXPECT_TRUE(h.log().Contains(name)) << name;
}

TEST(SlotActivityRegistry, CloseTriggersByExactWindowName) {
  testkit::Harness h;
  // Called for its construction, which hooks the registry to "close-window". Without it none of
  // the triggers below would be answered.
  SlotActivityMaster::Inst();
  std::vector<std::string> raised;
  for (const char* e : {"close_2nd_page_in_fishing", "close-shop", "close_daily_reward"})
    SlotEvent::RegisterEvent(e, [&raised, e](const UniValue&) { raised.push_back(e); });
  // Fish_info and shop are tried in two spellings each. Were case ignored, their events would be
  // raised twice and the list would be longer than three.
  for (const char* w : {"Fish_info", "fish_info", "shop", "Shop", "dailybonus", "other"})
    SlotEvent::Trigger("close-window", UniValue(std::string(w)));
  EXPECT_EQ(raised,
            (std::vector<std::string>{"close_2nd_page_in_fishing", "close-shop", "close_daily_reward"}));
}

TEST(SlotActivityRegistry, MissingOrBrokenConfigGivesAnEmptyList) {
  testkit::Harness h;
  for (const char* text : {"", "not json", R"({"data": 3})"}) {
    // Lives for one pass, so the built-in resources are back in place before the next text is laid
    // over them.
    ConfigOverlay res(ConfigOverlay::Texts{{"Configs/ac", text}});
    // The third text is valid JSON whose "data" is a number instead of a list, so the type has to
    // be checked as well as the parsing.
    SlotActivityMaster::Inst().RefreshHotMaster();
    EXPECT_TRUE(SlotActivityMaster::Inst().hotMasters.empty()) << text;
  }
  EXPECT_TRUE(h.log().Contains("Configs/ac"));
}

}  // namespace
