/*
 * Tests the theme map at two depths: single MapTask values, and the whole activity in a booted
 * game. For the latter, MapWorld takes a new player into the first theme; the tests then raise
 * task events or fill the counters and call the spin-end step, where a completed level moves on
 * and a popup holds the spin end until it is answered. That step looks at the tasks once per spin,
 * so OnSpinStart has to come before the next look. ThemeMapData, ThemeMap, SlotDB and SlotConfig
 * are singletons that the tests change in place.
 */
#include "SlotCore/ZephActivity/ThemeMap.h"

#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "SlotCore/ABTest/ABTestManager.h"
#include "SlotCore/ABTest/AbTest_C.h"
#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "SlotCore/SlotCore/SlotConfig/SlotConfig.h"
#include "SlotCore/SlotCore/SlotConfig/SlotTheme.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/TaskEvent.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotShop/SlotShop.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "SlotCore/ZephActivity/MapTask.h"
#include "SlotCore/ZephActivity/ThemeMapData.h"
#include "platform/tween/TweenClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Query.h"
#include "platform/ui/Root.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "tests/SlotCore/Loading/BootWorld.h"
#include "tests/SlotCore/MainUI/OffDeviceTheme.h"

namespace {

using namespace Zeph::Activity;

// Init comes last because the target is worked out from the fields set before it: BET_COIN with
// base 50 at bet 20000 gives 50 * 20000 = 1,000,000.
MapTask Task(MapTaskType type, int base, uint64_t bet = 2000) {
  MapTask t;
  t.type = type;
  t.baseCount = base;
  t.bet = bet;
  t.Init();
  return t;
}

TEST(MapTask, TargetsFollowTheBetAtTheLevelStartAndCapTheCount) {
  MapTask bet = Task(MapTaskType::BET_COIN, 50, 20000);
  EXPECT_EQ(bet.targetCount, 1000000u);
  // 600,000 twice makes 1,200,000; AddCount stops at the target of 1,000,000.
  bet.AddCount(600000);
  bet.AddCount(600000);
  EXPECT_EQ(bet.collectCount, 1000000u) << "the last spin overshoots";
  EXPECT_TRUE(bet.IsCompleted());
  EXPECT_EQ(Task(MapTaskType::SPIN_TIME, 50, 20000).targetCount, 50u) << "only coin tasks scale";
  EXPECT_EQ(Task(MapTaskType::BET_COIN, 50, 20000).GetDesc(), "Bet 1M coins");
  EXPECT_EQ(Task(MapTaskType::MAX_BET_TIME, 5).GetDesc(), "Spin 5 times with Max Bet");
  EXPECT_EQ(Task(MapTaskType::FEATURE_TIME, 5).GetDesc(), "");
  EXPECT_EQ(Task(MapTaskType::BIG_WIN_TIME, 5).GetIconUrl(), "ui://common/task_bigwin");
  EXPECT_EQ(Task(MapTaskType::FREE_TIME, 5).GetIconUrl(), "ui://name/event_icon");
}

TEST(MapTask, EventCounts) {
  struct Case {
    const char* name;
    const char* type;
    uint64_t count;
    MapTaskType task;
    uint64_t counted;
  };
  // The event type decides the unit. BET_COIN takes the 5000 coins of a "gold" spin event and 0
  // from a "time" one; WIN_TIME takes 0 from "win gold", or 700 coins would count as 700 wins.
  const Case cases[] = {
      {"spin", "gold", 5000, MapTaskType::BET_COIN, 5000},
      {"spin", "time", 1, MapTaskType::BET_COIN, 0},
      {"spin", "time", 1, MapTaskType::SPIN_TIME, 1},
      {"spin", "time", 1, MapTaskType::MAX_BET_TIME, 0},
      {"spin", "max", 1, MapTaskType::MAX_BET_TIME, 1},
      {"big-win", "huge", 1, MapTaskType::BIG_WIN_TIME, 1},
      {"big-win", "mega", 1, MapTaskType::BIG_WIN_TIME, 1},
      {"win", "freegame", 1, MapTaskType::FREE_TRIGGER, 1},
      {"win", "gold", 700, MapTaskType::WIN_COIN, 700},
      {"win", "gold", 700, MapTaskType::WIN_TIME, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ThemeMap::GetEventCount(TaskEvent(c.name, c.type, "any", c.count), c.task), c.counted)
        << c.name << " " << c.type << " for " << MapTaskTypeName(c.task);
  }
}

// A first-run player of group C: the map loaded from the built-in "pack_map",
// the first theme entered, its task popup answered. The new-player guide's dim
// then lies over the screen: the tests click the popups' buttons from code.
class MapWorld {
 public:
  // The remote strategy is set before Start boots the game. ASSERT macros do not compile in a
  // constructor, so the outcome goes into ok, which a test has to assert before it relies on the
  // map.
  MapWorld() : w({}, false) {
    w.h.sdk()->SetOrvelRemoteString("InterAdJson", R"({"game_strategy": {"new_strategy": 2}})");
    w.Start();
    if (w.TopWindow() == "Popup_Privacy") w.h.Tap("window:Popup_Privacy/Button_Accept");
    ok = w.RunToStep("lobby open") && w.h.RunUntil([this] { return w.TopWindow() == "popup_task"; }, 3000);
    ok = ok && w.h.Tap("window:popup_task/bt_go");
    w.h.Advance(1);
    // The welcome bonus the first entry queues after the tasks.
    if (w.TopWindow() == "pack_guide") w.h.Tap("window:pack_guide/bt_collect");
    w.h.Advance(3);
  }
  ThemeMapData& Data() { return ThemeMapData::Inst(); }
  ThemeMap& Map() { return ThemeMap::Inst(); }
  std::string Top() { return w.TopWindow(); }
  // Raises a task event as the game does.
  void Event(const char* name, const char* type, uint64_t count) {
    // The theme is fixed to the one the constructor entered, since a first-pass level counts in
    // its own theme only.
    SlotEvent::Trigger(name, std::any(TaskEvent(name, type, "theme_dragonfury", count)));
  }
  // Every current task done.
  void Finish() {
    // Writes the counters through the reference and raises no event, so the map finds the level
    // done at the next ReelDone.
    for (MapTask& t : Data().GetCurrentTasks())
      t.collectCount = t.targetCount;
  }
  // The spin-end step of group C.
  void ReelDone() { ABTestManager::Instance().abTest->OnReelDone(); }
  // A window has its controllers on its content component, hence the switch to content(). A
  // missing object or controller gives "-", which fails the caller's check instead of
  // dereferencing null.
  std::string Page(const std::string& path, const char* controller) {
    auto c = std::dynamic_pointer_cast<ui::Component>(ui::Query::TryFind(path));
    if (auto win = std::dynamic_pointer_cast<ui::Window>(c)) c = win->content();
    auto ctl = c ? c->GetController(controller) : nullptr;
    return ctl ? ctl->selectedPage() : "-";
  }
  std::string Text(const std::string& path) {
    auto t = std::dynamic_pointer_cast<ui::TextField>(ui::Query::TryFind(path));
    return t ? t->text() : "-";
  }

  boottest::BootWorld w;
  bool ok = false;
};

TEST(ThemeMapFlow, TheFirstLevelCountsItsEventsAndOffersTheNextTheme) {
  MapWorld m;
  ASSERT_TRUE(m.ok);
  ASSERT_TRUE(m.Data().inited);
  EXPECT_EQ(m.Data().LevelCount(), 47) << "one level per configured theme";
  EXPECT_TRUE(m.Map().start);
  EXPECT_EQ(m.Top(), "none");
  ASSERT_TRUE(ui::Alive(m.Map().taskComp));
  EXPECT_TRUE(m.Map().taskComp->visible());
  EXPECT_TRUE(m.Map().IsCurrentTheme("theme_dragonfury"));
  EXPECT_FALSE(m.Map().IsCurrentTheme("theme_zeus")) << "the first pass counts in its theme only";
  EXPECT_FALSE(m.Map().IsThemeUnlocked(1));

  const std::string row = ui::Query::PathOf(*m.Map().taskComp) + "/node_map/task1";
  auto button = std::dynamic_pointer_cast<ui::Button>(ui::Query::TryFind(row));
  ASSERT_TRUE(button);
  std::vector<MapTask>& tasks = m.Data().GetCurrentTasks();
  ASSERT_EQ(tasks.size(), 3u);
  ASSERT_EQ(tasks[0].type, MapTaskType::SPIN_TIME);
  // One short of the target, so the row stays on "tip"; the last count is raised separately to
  // show that "finish" comes with it and not earlier.
  m.Event("spin", "time", tasks[0].targetCount - 1);
  EXPECT_EQ(m.Page(row, "c1"), "tip");
  m.Event("big-win", "huge", 1);
  m.Event("spin", "time", 1);
  EXPECT_TRUE(tasks[0].IsCompleted());
  EXPECT_EQ(m.Page(row, "c1"), "finish");
  EXPECT_TRUE(tween::TweenClock::ui().IsTweening(core::WeakDisposable(button))) << "its tip is out for 3 s";
  ASSERT_TRUE(m.w.h.Click(row));
  EXPECT_FALSE(tween::TweenClock::ui().IsTweening(core::WeakDisposable(button))) << "a click hides it";

  // Not done yet: the spin end goes on, and only once a spin.
  const int resumed = m.Map().counts.chainResumed;
  // The level is unfinished, so the chain resumes at once, and this call uses up the look for the
  // spin. After Finish the second ReelDone neither moves the level nor resumes the chain: the
  // count further down is still resumed + 1.
  m.ReelDone();
  EXPECT_EQ(m.Map().counts.chainResumed, resumed + 1);
  m.Finish();
  m.ReelDone();
  EXPECT_EQ(m.Data().level, 0) << "this spin was already looked at";
  ABTestManager::Instance().abTest->OnSpinStart();
  m.ReelDone();
  EXPECT_EQ(m.Data().level, 1);
  // start drops when a level is done; tests that play another level in the same world set it back
  // by hand.
  EXPECT_FALSE(m.Map().start);
  EXPECT_EQ(m.Top(), "task_complete");
  EXPECT_EQ(m.Page("window:task_complete", "c1"), "normal");
  EXPECT_EQ(m.Map().counts.chainResumed, resumed + 1) << "the popup holds the spin end";
  ASSERT_TRUE(m.w.h.Click("window:task_complete/bt_close"));
  m.w.h.Advance(1);
  EXPECT_EQ(m.Map().counts.chainResumed, resumed + 2);
  EXPECT_EQ(m.Top(), "none");
  EXPECT_TRUE(m.Map().IsThemeUnlocked(0));
  EXPECT_TRUE(m.Map().IsCurrentTheme("theme_zeus"));
}

TEST(ThemeMapFlow, TheRecordKeepsTheLevelAndItsTasks) {
  MapWorld m;
  ASSERT_TRUE(m.ok);
  ThemeMapData& d = m.Data();
  d.level = 3;
  // hisb supplies the tasks' bet. They are set up anew while it is 7000, and it is lowered to 2000
  // after the save, so the 7000 read back below has to come from the record.
  SlotDB::Inst("default").SetLong("hisb", 7000);
  for (MapTask& t : d.GetCurrentTasks())
    t.Reset();
  d.InitCurrentTasks();
  d.GetCurrentTasks()[0].collectCount = 11;
  d.GetCurrentTasks()[1].collectCount = 22;
  d.Save();
  // Salt, version and level, then two 8-byte values a task.
  EXPECT_EQ(std::filesystem::file_size(SlotDB::FilePath(ThemeMapData::key)), 8u + 4u + 3u * 16u);
  SlotDB::Inst("default").SetLong("hisb", 2000);
  d.inited = false;
  d.Init();
  ASSERT_TRUE(d.inited);
  EXPECT_EQ(d.level, 3);
  EXPECT_EQ(d.GetCurrentTasks()[0].collectCount, 11u);
  EXPECT_EQ(d.GetCurrentTasks()[1].collectCount, 22u);
  EXPECT_EQ(d.GetCurrentTasks()[0].bet, 7000u) << "the bet of the level's start";

  // A saved level past the map: the last level, afresh.
  d.level = 46;
  // Saved while level 46, the last of 47, still has its tasks; then tasks, prizes and themes are
  // cut to 10. Init has to bring the level down to 9, the last valid index, and drop the counts.
  d.Save();
  d.tasks.resize(10);
  d.prizes.resize(10);
  d.inited = false;
  SlotConfig::Inst()._games.resize(10);
  d.Init();
  EXPECT_EQ(d.LevelCount(), 10) << "no more levels than themes";
  EXPECT_EQ(d.level, 9);
  for (const MapTask& t : d.GetCurrentTasks())
    EXPECT_EQ(t.collectCount, 0u);

  // "easy map": every task of the file counts to one.
  SlotDB::Inst("default").SetBool(ThemeMapData::kEasyKey, true);
  d.inited = false;
  d.Init();
  for (const MapTask& t : d.GetCurrentTasks())
    EXPECT_EQ(t.baseCount, 1);
}

TEST(ThemeMapFlow, TheLastLevelStartsTheRepeatPassWhichPaysPrizes) {
  MapWorld m;
  ASSERT_TRUE(m.ok);
  ThemeMapData& d = m.Data();
  // Jumps to the last level. ReelDone needs no OnSpinStart here, being the first spin end looked
  // at in this world.
  d.level = d.LevelCount() - 1;
  m.Map().start = true;
  m.Finish();
  m.ReelDone();
  // The round is stored under its own key, and the level starts again at 0 on a shorter map.
  EXPECT_EQ(d.round, 1);
  EXPECT_EQ(d.level, 0);
  EXPECT_EQ(SlotDB::Inst("default").GetInt(ThemeMapData::roundKey), 1);
  EXPECT_EQ(d.LevelCount(), 12) << "themeMap2.json";
  EXPECT_EQ(m.Top(), "task_complete_all");
  const int resumed = m.Map().counts.chainResumed;
  ASSERT_TRUE(m.w.h.Click("window:task_complete_all/bt_go"));
  m.w.h.Advance(1);
  EXPECT_EQ(m.Map().counts.chainResumed, resumed + 1);
  EXPECT_TRUE(m.Map().IsCurrentTheme("theme_zeus")) << "a repeat pass counts in any theme";

  struct Case {
    MapPrize prize;
    uint64_t bet;
    const char* shown;
    int64_t coins;
    int tickets;
  };
  // A coin prize is a multiple of the bet: 10 at bet 5000 is 50,000. Tickets are paid as they
  // stand, and the card pack changes neither balance.
  const Case cases[] = {
      {{MapPrizeType::TICKET, 3}, 2000, "x3", 0, 3},
      {{MapPrizeType::COIN, 10}, 5000, "50,000", 50000, 0},
      {{MapPrizeType::PACKCARD_2, 1}, 2000, "x1", 0, 0},
  };
  // Each case plays one level, returns to the lobby and enters a theme again, so that the next one
  // can spin. The lobby already opened once in the boot; hence case 0 waits for opening 2, case 1
  // for 3 and case 2 for 4.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    SlotDB::Inst("default").SetLong("hisb", c.bet);
    d.level = 1;
    // Puts a known prize on level 1, so the result does not hang on the map's own prizes.
    d.prizes[1] = {c.prize};
    m.Map().start = true;
    m.Finish();
    ABTestManager::Instance().abTest->OnSpinStart();
    m.ReelDone();
    ASSERT_EQ(m.Top(), "task_reward");
    EXPECT_EQ(d.level, 2);
    EXPECT_EQ(m.Text("window:task_reward/num"), c.shown);
    // Balances are read with the popup open, before the click, so the differences below show that
    // the button pays and not the popup's opening.
    const num::BigInt coins = SlotPlayer::Inst()->GetGold();
    const int tickets = SlotShop::Inst().GetTicketCount();
    ASSERT_TRUE(m.w.h.Click("window:task_reward/bt_go"));
    if (c.prize.type == MapPrizeType::PACKCARD_2) {
      // The album takes the bag: its window opens the bag before the map goes on.
      ASSERT_TRUE(m.w.h.RunUntil([&m] { return m.Top() == "popup_card_open"; }, 300)) << m.Top();
      ASSERT_TRUE(m.w.h.Click("window:popup_card_open/pack"));
      // The click itself is the condition: it is tried again until the button is there to take it.
      ASSERT_TRUE(m.w.h.RunUntil([&m] { return m.w.h.Click("window:popup_card_open/bt_collect"); }, 600));
      ASSERT_TRUE(m.w.h.RunUntil([&m] { return m.Top() != "popup_card_open"; }, 600)) << m.Top();
    }
    EXPECT_EQ(SlotPlayer::Inst()->GetGold() - coins, num::BigInt(c.coins));
    EXPECT_EQ(SlotShop::Inst().GetTicketCount() - tickets, c.tickets);
    // Paid: to the lobby, where a theme is chosen once its greetings are answered.
    ASSERT_TRUE(m.w.RunToStep("lobby open", 2 + (&c - cases)));
    m.w.Greet();
    ASSERT_TRUE(m.w.h.RunUntil([&m] { return m.Top() == "popup_select"; }, 3000)) << m.Top();
    ASSERT_TRUE(m.w.h.Click("window:popup_select/bt_play"));
    ASSERT_TRUE(m.w.h.RunUntil([&m] { return m.Top() == "popup_task"; }, 3000)) << m.Top();
    ASSERT_TRUE(m.w.h.Click("window:popup_task/bt_go"));
    m.w.h.Advance(1);
  }
}

TEST(ThemeMapScreens, TheThemeChoiceListsCachedThemesWithOnePicked) {
  MapWorld m;
  ASSERT_TRUE(m.ok);
  size_t cached = 0;
  // These are the conditions a listed theme has to meet; && binds tighter than ?:, so the whole
  // chain adds 1 or 0.
  for (const auto& st : SlotConfig::Inst()._games)
    cached += st->IsCached() && !st->_comingSoon && st->IsMatchApp() ? 1 : 0;
  m.Map().PopupThemeSelect();
  ASSERT_EQ(m.Top(), "popup_select");
  auto list = std::dynamic_pointer_cast<ui::Component>(ui::Query::TryFind("window:popup_select/theme_list"));
  ASSERT_TRUE(list);
  ASSERT_EQ(static_cast<size_t>(list->numChildren()), cached);
  int picked = 0;
  for (int i = 0; i < list->numChildren(); ++i) {
    auto item = std::dynamic_pointer_cast<ui::Component>(list->GetChildAt(i));
    picked += item && item->GetController("c1")->selectedPage() == "select" ? 1 : 0;
  }
  EXPECT_EQ(picked, 1);
  ASSERT_TRUE(m.w.h.Click("window:popup_select/bt_play"));

  // Without a cached theme it stays shut.
  for (const auto& st : SlotConfig::Inst()._games)
    st->_comingSoon = true;
  m.w.h.RunUntil([&m] { return m.Top() == "popup_task"; }, 3000);
  if (m.Top() == "popup_task") m.w.h.Click("window:popup_task/bt_go");
  m.w.h.Advance(1);
  // With the themes all marked as coming soon there is none to list, even where the files are
  // cached.
  m.Map().PopupThemeSelect();
  EXPECT_NE(m.Top(), "popup_select");
}

TEST(ThemeMapScreens, TilesOpenUpToTheMapLevel) {
  MapWorld m;
  ASSERT_TRUE(m.ok);
  // c1 is added first because the checks below read it as GetController(0).
  auto tile = [](const char* name) {
    auto t = std::make_shared<ui::Button>();
    t->AddController("c1", {"None", "Download_fail", "Download", "Update", "soon", "Lock"});
    t->AddController("state", {"normal", "upcoming"});
    t->AddController("hot", {"ad", "hot", "vip"});
    auto st = std::make_shared<SlotTheme>();
    st->_name = name;
    return std::pair{t, st};
  };
  m.Data().level = 2;
  struct Case {
    const char* theme;
    int index;
    const char* first;
    const char* state;
  };
  // A tile opens when its index is at most the level: at level 2, index 2 shows "None" and index 3
  // "Lock". theme_nowhere has index 1, within the level, and is still "upcoming", so that state
  // does not come from the level.
  for (const Case& c :
       {Case{"theme_zeus", 2, "None", "normal"}, Case{"theme_zeus", 3, "Lock", "normal"},
        Case{"theme_dragonfury", 0, "None", "normal"}, Case{"theme_nowhere", 1, "None", "upcoming"}}) {
    auto [t, st] = tile(c.theme);
    m.Map().BindTheme(t, st, c.index);
    EXPECT_EQ(t->GetController("state")->selectedPage(), c.state) << c.theme << " " << c.index;
    EXPECT_EQ(t->GetController(0)->selectedPage(), c.first) << c.theme << " " << c.index;
  }
}

// A download that ends with the theme still off the device fails on the tile,
// as the lobby's tiles do.
TEST(ThemeMapScreens, ADownloadLeavingTheThemeOffTheDeviceFailsOnTheTile) {
  MapWorld m;
  ASSERT_TRUE(m.ok);
  lobbytest::ListOffDeviceLogo();
  auto tile = std::make_shared<ui::Button>();
  tile->AddController("c1", {"None", "Download_fail", "Download", "Update", "soon", "Lock"});
  ui::Root::Inst().AddChild(tile);
  auto st = std::make_shared<SlotTheme>();
  st->_name = lobbytest::kOffDevice;
  // Index 0 is open at level 0, so the page shows the download state and not "Lock".
  m.Map().BindTheme(tile, st, 0);
  EXPECT_EQ(tile->GetController(0)->selectedPage(), "Download_fail");
  tile->FireClick(false);
  // task is set while the download runs and empty once it ends, which is what the wait below
  // relies on.
  ASSERT_TRUE(st->task);
  EXPECT_EQ(tile->GetController(0)->selectedPage(), "Download");
  ASSERT_TRUE(m.w.h.RunUntil([&st] { return !st->task; }, 3000));
  EXPECT_EQ(tile->GetController(0)->selectedPage(), "Download_fail");
  EXPECT_EQ(m.Top(), "Popup_NetWork");
  tile->RemoveFromParent();
}

}  // namespace
