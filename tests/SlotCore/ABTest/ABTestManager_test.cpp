/*
 * Checks how the remote "InterAdJson" text picks one of three A/B groups (AbTest is A, AbTest_B
 * and AbTest_C derive from it) and what each group then does. The choosing tests script the text
 * on the simulated SDK and call InitAbTest; the later ones build a group directly and call its
 * hooks. Results are read from the fake game's recorded calls, the log, SlotDB and the ThemeMap
 * singletons. Those singletons keep their state within a test, so the order of steps matters and
 * many lines set or clear a flag before the next check.
 */
#include "SlotCore/ABTest/ABTestManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "SlotCore/ABTest/ABController.h"
#include "SlotCore/ABTest/AbTest_B.h"
#include "SlotCore/ABTest/AbTest_C.h"
#include "SlotCore/Loading/SlotLoading.h"
#include "SlotCore/SDK/OrvelSdk.h"
#include "SlotCore/SlotCore/MainUI/SlotMainUI.h"
#include "SlotCore/SlotCore/PopupQueue.h"
#include "SlotCore/SlotCore/SlotConfig/SlotConfig.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "SlotCore/SlotCore/SlotWorldQuest/SlotWorldQuest.h"
#include "SlotCore/ZephActivity/ThemeMap.h"
#include "SlotCore/ZephActivity/ThemeMapData.h"
#include "platform/testing/Harness.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controller.h"
#include "platform/ui/PackageRegistry.h"
#include "platform/ui/Root.h"
#include "platform/ui/Window.h"
#include "sdk_bridge/SimulatedSdk.h"
#include "tests/SlotCore/LegacyThemeAdapter/FakeLegacySlotGame.h"

namespace {

using Zeph::Activity::MapTask;
using Zeph::Activity::MapTaskType;
using Zeph::Activity::ThemeMap;
using Zeph::Activity::ThemeMapData;

ThemeMap& Map() {
  return ThemeMap::Inst();
}

// A loaded map of `levels` levels of one spin each, at `level`.
void LoadMap(int levels, int level) {
  // Fills the singleton directly, with no package or saved data. Each level gets three identical
  // spin tasks and an empty prize list. `level` counts from zero: LoadMap(2, 1) makes two levels
  // and stands on the second.
  ThemeMapData& d = ThemeMapData::Inst();
  MapTask spin;
  spin.type = MapTaskType::SPIN_TIME;
  spin.baseCount = 1;
  d.tasks.assign(static_cast<size_t>(levels), {spin, spin, spin});
  d.prizes.assign(static_cast<size_t>(levels), {});
  d.level = level;
  // Takes no arguments, so the tasks and the level must already be in place on the object.
  d.InitCurrentTasks();
  d.inited = true;
}
using Calls = std::vector<std::string>;

// Matches the whole recorded string at any position, so it proves that a call was made, not when
// or how often. Tests that care about order look at calls.back() or compare the full list.
bool Has(const Calls& calls, const std::string& call) {
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

// The harness member is built before SetUp runs, so the simulated SDK is already there when
// OrvelSdk::Init is called.
class AbTestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OrvelSdk::Instance().Init();
    // Install takes ownership of the fake. The raw pointer fetched back below is just a view for
    // reading its records and setting its state.
    LegacySlot::SlotGame::Install(std::make_unique<FakeLegacySlotGame>());
    game = FakeLegacySlotGame::Installed();
    game->gameId = "theme_zeus";
  }
  // Pastes `value` into the JSON without quotes, so "2" arrives as the number 2. This just scripts
  // the answer; a group is chosen when InitAbTest runs.
  void Strategy(const std::string& value) {
    h.sdk()->SetOrvelRemoteString("InterAdJson", R"({"game_strategy": {"new_strategy": )" + value + "}}");
  }

  testkit::Harness h;
  FakeLegacySlotGame* game = nullptr;
};

// ---- choosing the group ----

TEST_F(AbTestTest, RemoteStrategyPicksTheGroup) {
  // A null logLine means that no line is required for that row.
  struct Case {
    const char* remote;  // the whole "InterAdJson" text
    const char* group;   // "A", "B" or "C"
    const char* logLine;
  };
  // Numeric text counts as a number, and a fraction is cut, not rounded: 1.9 gives 1 and so group
  // B, not C. Values other than 1 and 2, words, a missing key, empty text and broken JSON all fall
  // back to group A.
  const Case cases[] = {
      {R"({"game_strategy": {"new_strategy": 2}})", "C", "abtest c"},
      {R"({"game_strategy": {"new_strategy": "2"}})", "C", "abtest c"},
      {R"({"game_strategy": {"new_strategy": 1}})", "B", "abtest b"},
      {R"({"game_strategy": {"new_strategy": 1.9}})", "B", "abtest b"},
      {R"({"game_strategy": {"new_strategy": 0}})", "A", nullptr},
      {R"({"game_strategy": {"new_strategy": 3}})", "A", nullptr},
      {R"({"game_strategy": {"new_strategy": "two"}})", "A", nullptr},
      {R"({"game_strategy": {}})", "A", nullptr},
      {"", "A", nullptr},
      {R"({"game_strategy": )", "A", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.remote);
    // InitAbTest keeps a group that already exists, so without this reset each later row would
    // still see the first row's group C.
    ABTestManager::Instance().abTest.reset();
    h.sdk()->SetOrvelRemoteString("InterAdJson", c.remote);
    // A line left by the row before could otherwise satisfy or break the log checks below.
    h.log().Clear();
    ABTestManager::Instance().InitAbTest();
    const AbTest* group = ABTestManager::Instance().abTest.get();
    ASSERT_NE(group, nullptr);
    const std::string expected = c.group;
    // Group A is the case where both casts give null. For a C group the cast to AbTest_B must fail
    // too, so C may not be derived from B.
    EXPECT_EQ(dynamic_cast<const AbTest_C*>(group) != nullptr, expected == "C");
    EXPECT_EQ(dynamic_cast<const AbTest_B*>(group) != nullptr, expected == "B");
    if (c.logLine) {
      EXPECT_TRUE(h.log().Contains(c.logLine));
    }
    EXPECT_FALSE(h.log().Contains(expected == "C" ? "abtest b" : "abtest c"));
  }
}

// The second remote value would pick group B, but the same object must remain. No reset comes
// first, so the test relies on a new fixture starting with no group.
TEST_F(AbTestTest, TheGroupHoldsForTheWholeProcess) {
  Strategy("2");
  ABTestManager::Instance().InitAbTest();
  const AbTest* first = ABTestManager::Instance().abTest.get();
  Strategy("1");
  ABTestManager::Instance().InitAbTest();
  EXPECT_EQ(ABTestManager::Instance().abTest.get(), first);
  // typeid of the dereferenced pointer gives the object's exact runtime type, here C from the
  // first strategy.
  EXPECT_EQ(typeid(*first), typeid(AbTest_C));
}

// A plain TEST, because each row needs a harness of its own. The rows that end with PopupMain at 0
// must not leak into the next one, which expects 1 again before InitAbTest.
TEST(ABController, MainPopupSwitchComesFromTheRemoteEventPopup) {
  struct Case {
    const char* remote;
    int popupMain;
  };
  const Case cases[] = {{R"({"event_popup": {"new_popup": 1}})", 1},
                        {R"({"event_popup": {"new_popup": 0}})", 0},
                        {R"({"event_popup": {}})", 0},
                        {"not json", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.remote);
    testkit::Harness run;
    OrvelSdk::Instance().Init();
    EXPECT_EQ(ABController::Instance().PopupMain, 1) << "1 until login";
    run.sdk()->SetOrvelRemoteString("InterAdJson", c.remote);
    ABController::Instance().InitAbTest();
    EXPECT_EQ(ABController::Instance().PopupMain, c.popupMain);
    // The logged number is the value settled on, so text that is not JSON still logs 0.
    EXPECT_TRUE(run.log().Contains("abcontroller : event_popup new_popup :" + std::to_string(c.popupMain)));
  }
}

// ---- what each group answers ----

TEST_F(AbTestTest, NamesAndWeightsByGroup) {
  const json::Node plain = json::Parse(R"({"controls": [], "freegames": {}})");
  // The same file with "_b" twins. A group that prefers a twin must still fall back to the base
  // name on `plain`, which has none.
  const json::Node withB =
      json::Parse(R"({"controls": [], "controls_b": [], "freegames": {}, "freegames_b": {}})");
  struct Case {
    std::unique_ptr<AbTest> group;
    const char* data;
    const char* controllerB;  // GetControllerName on a file with "controls_b"
    const char* freeB;        // GetFreeName on a file with "freegames_b"
    std::vector<int> rate;
    bool newBird;
    const char* localServer;
    const char* sc;
  };
  // Group B reads its own data file and the free-game twin but stays on "controls"; group C shares
  // "data" with A yet takes both twins. Each weight pair adds up to 101, so C moves one point from
  // the first entry to the second.
  Case cases[] = {
      {std::make_unique<AbTest>(), "data", "controls", "freegames", {99, 2}, false, "", "sc"},
      {std::make_unique<AbTest_B>(), "data_b", "controls", "freegames_b", {99, 2}, false, "", "sc"},
      {std::make_unique<AbTest_C>(), "data", "controls_b", "freegames_b", {98, 3}, true, "abtest/", "sc_c"},
  };
  SlotDB::InitWithUUID("p1");
  for (auto& c : cases) {
    SCOPED_TRACE(c.sc + std::string(" ") + c.data);
    AbTest& g = *c.group;
    EXPECT_EQ(g.GetDataName(), c.data);
    EXPECT_EQ(g.GetControllerName(plain), "controls");
    EXPECT_EQ(g.GetControllerName(withB), c.controllerB);
    EXPECT_EQ(g.GetFreeName(plain), "freegames");
    EXPECT_EQ(g.GetFreeName(withB), c.freeB);
    std::vector<int> rate = g.GetBingGoRate();
    EXPECT_EQ(rate, c.rate);
    rate[0] = 0;
    EXPECT_EQ(g.GetBingGoRate(), c.rate) << "a new list each call";
    EXPECT_EQ(g.IsNewBird(), c.newBird);
    EXPECT_EQ(g.GetLocalServerUrl(), c.localServer);
    EXPECT_EQ(g.GetScName(), c.sc);
  }
  // Group A takes this answer from the stored flag, which was unset and read as false above. Group
  // C answered true without it.
  SlotDB::Inst("default").SetBool("new-bird", true);
  EXPECT_TRUE(AbTest().IsNewBird());
}

TEST_F(AbTestTest, GroupBBetFloorRisesWithTheLevel) {
  struct Case {
    int shownLevel;
    int floor;
  };
  // The rows sit on both sides of each step: the floor becomes 5 at shown level 50, 15 at 80 and
  // 25 at 100.
  for (const Case& c : {Case{10, 0}, Case{49, 0}, Case{50, 5}, Case{79, 5}, Case{80, 15}, Case{99, 15},
                        Case{100, 25}, Case{120, 25}}) {
    EXPECT_EQ(AbTest_B::FloorForShownLevel(c.shownLevel), c.floor) << c.shownLevel;
  }
  game->betLevels = {{0, 2000}, {0, 5000}, {10, 10000}, {20, 20000}};
  SlotPlayer& p = *SlotPlayer::Create("p1");
  struct Count {
    int level;
    int minBetLevel;
  };
  // SetLevel takes one less than the shown level. Level 49 is shown as 50, so the floor is 5, and
  // two bet levels have a first number below 5 (0 and 0), giving 2. Level 79 gives floor 15 and 3;
  // level 99 gives floor 25 and 4, the whole list.
  for (const Count& c : {Count{9, 0}, Count{49, 2}, Count{79, 3}, Count{99, 4}}) {
    p.SetLevel(c.level);
    EXPECT_EQ(AbTest_B().GetMinBetLevel(), c.minBetLevel) << c.level;
    EXPECT_EQ(AbTest().GetMinBetLevel(), 0);
    EXPECT_EQ(AbTest_C().GetMinBetLevel(), 0);
  }
}

TEST_F(AbTestTest, ThemeUnlockByLevelOrAFinishedMapPass) {
  SlotConfig& cfg = SlotConfig::Inst();
  // The index passed to IsThemeUnlocked is the position in this list, so indexes 0, 1 and 2 need
  // shown levels 1, 5 and 10.
  for (int level : {1, 5, 10}) {
    auto t = std::make_shared<SlotTheme>();
    t->_minLevel = level;
    cfg._games.push_back(t);
  }
  AbTest a;
  EXPECT_TRUE(a.IsThemeUnlocked(0)) << "no player: shown level 1";
  EXPECT_FALSE(a.IsThemeUnlocked(1));
  SlotPlayer::Create("p1")->SetLevel(4);
  EXPECT_TRUE(a.IsThemeUnlocked(1)) << "shown level 5";
  EXPECT_FALSE(a.IsThemeUnlocked(2));
  EXPECT_FALSE(a.IsThemeUnlocked(3)) << "past the list";
  EXPECT_FALSE(a.IsThemeUnlocked(-1));
  // A finished round opens index 2 although the player, at shown level 5, is below its minimum of
  // 10.
  ThemeMapData::Inst().round = 1;
  EXPECT_TRUE(a.IsThemeUnlocked(2));

  // The round is still 1, which opened index 2 for group A. Group C ignores that and, at map level
  // 2, opens index 1 but not index 2.
  ThemeMapData::Inst().level = 2;
  AbTest_C c;
  EXPECT_TRUE(c.IsThemeUnlocked(1));
  EXPECT_FALSE(c.IsThemeUnlocked(2)) << "group C asks the map only";
}

// ---- entering and leaving games ----

TEST_F(AbTestTest, EnteringFromTheLobby) {
  AbTest().EnterGame("theme_zeus", "House");
  h.Advance(0.5);
  EXPECT_TRUE(Has(game->calls, "StartLoadGame theme_zeus House"));
  // Group A passes no listeners to the loader. Group C, below, passes a load listener but no start
  // listener.
  EXPECT_FALSE(game->lastListener);
  EXPECT_FALSE(game->lastStartListener);
  EXPECT_TRUE(SlotLoading::Inst().isInGame);

  // Level 1 of the map is the second configured theme's.
  for (const char* name : {"theme_first", "theme_map"}) {
    auto t = std::make_shared<SlotTheme>();
    t->_name = name;
    SlotConfig::Inst()._games.push_back(t);
  }
  LoadMap(2, 1);
  auto view = std::make_shared<ui::Component>();
  // The loop does not clear Map().start, so the theme that must leave it false has to come first.
  for (const char* theme : {"theme_other", "theme_map"}) {
    // Back in the lobby, as the way out leaves it.
    SlotLoading::Inst().isInGame = false;
    SlotLoading::Inst().isToGame = false;
    AbTest_C().EnterGame(theme, "Event");
    h.Advance(0.5);
    ASSERT_TRUE(game->lastListener);
    EXPECT_FALSE(game->lastStartListener);
    // The fake just stores the listener. Calling it by hand plays the part of a finished load,
    // which is when group C decides whether to start the map.
    game->lastListener(view);
    EXPECT_EQ(Map().start, std::string(theme) == "theme_map") << "only the map's current theme: " << theme;
  }
  EXPECT_EQ(game->calls.back(), "StartLoadGame theme_map Event");
  EXPECT_EQ(Map().counts.started, 1);
}

TEST_F(AbTestTest, SwitchingGames) {
  int given = 0;
  // The same counter serves as load and start listener, so calling each once brings `given` to 2.
  auto listener = [&](ui::Ptr<ui::Component>) { ++given; };
  AbTest().GameEnterGame("theme_zeus", "theme_vampire", listener, listener, "House");
  h.Advance(0.5);
  EXPECT_TRUE(Has(game->calls, "StartLoadGame theme_vampire House"));
  game->lastListener(nullptr);
  game->lastStartListener(nullptr);
  EXPECT_EQ(given, 2);

  AbTest_C().GameEnterGame("theme_zeus", "theme_machine", listener, listener, "Event");
  h.Advance(0.5);
  EXPECT_EQ(game->calls.back(), "StartLoadGame theme_machine Event");
  EXPECT_FALSE(game->lastStartListener);
  game->lastListener(nullptr);
  EXPECT_EQ(given, 2) << "group C uses its own listener";
  EXPECT_FALSE(Map().start) << "no map loaded: nothing to start";
  // With a map loaded, the listener starts it whichever theme is entered. EnterGame differs: it
  // wants the map's current theme.
  LoadMap(1, 0);
  AbTest_C().GameEnterGame("theme_machine", "theme_zeus", listener, listener, "Event");
  h.Advance(0.5);
  game->lastListener(nullptr);
  EXPECT_TRUE(Map().start) << "on any theme";
}

TEST_F(AbTestTest, BackToTheLobbyReopensTheWorldQuest) {
  SlotDB::InitWithUUID("p1");
  SlotDB::Inst("default").SetBool("privacy-accepted", true);
  SlotDB::Inst("default").SetBool("slot-guide-prize", false);
  SlotWorldQuest::Install(R"({"duration": 3600, "package": "pack_worldtrip", "comp": "pack_worldtrip_main",
      "stages": [{"tasks": [{"theme": "theme_zeus", "target": {"spin": 1}}]}]})");
  // The quest window's first opening clears this mark.
  auto questOpened = [] { return !SlotDB::Inst("default").GetBool("event_first_magic_explore_start", true); };
  // The wq mark is not set yet, so this exit goes back to the lobby without opening the quest
  // window.
  AbTest().EnterMain();
  h.Advance(5);
  EXPECT_TRUE(Has(game->calls, "GameToMianClearAction"));
  EXPECT_FALSE(questOpened());

  game->wq = true;
  AbTest().EnterMain();
  // The mark is used up during the call itself, while the window waits until the lobby is back.
  EXPECT_FALSE(game->wq);
  EXPECT_FALSE(questOpened()) << "not before the lobby is back";
  h.Advance(5);
  EXPECT_TRUE(questOpened());
  EXPECT_TRUE(h.log().Contains("category : event_participate,key : event_task_name,value : WQ"));

  // Puts the first-opening mark back, so that the opening just seen cannot count for group C.
  SlotDB::Inst("default").SetBool("event_first_magic_explore_start", true);
  game->wq = true;
  AbTest_C().EnterMain();
  EXPECT_TRUE(game->wq) << "group C leaves the mark alone";
  h.Advance(5);
  EXPECT_FALSE(questOpened());
}

// ---- spin hooks ----

TEST_F(AbTestTest, ReelDoneHandsTheSpinEndOnOrToTheMap) {
  struct Case {
    const char* what;
    bool checked;
    int gameType;
    const char* expected;  // the call that ends it
  };
  // Group C asks the map when this spin has not been checked and the game type is not 2. Otherwise
  // it hands the spin end on itself.
  const Case cases[] = {
      {"not yet looked at", false, 1, "CheckTaskStatu"},
      {"already looked at", true, 1, "HandNextSpinEndHandler"},
      {"free games", false, 2, "HandNextSpinEndHandler"},
      {"respins are checked", false, 8, "CheckTaskStatu"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    game->calls.clear();
    Map().isChecked = c.checked;
    // The counter keeps growing from row to row, so the difference is compared.
    const int resumedBefore = Map().counts.chainResumed;
    game->gameType = c.gameType;
    AbTest_C().OnReelDone();
    const bool toMap = std::string(c.expected) == "CheckTaskStatu";
    // The map's check finds nothing done and goes on with the chain itself.
    EXPECT_EQ(Map().counts.chainResumed - resumedBefore, toMap ? 1 : 0);
    EXPECT_EQ(Map().isChecked, toMap || c.checked);
    // Both paths end in the same single call, so the chain must go on exactly once. Which path was
    // taken shows in chainResumed and isChecked.
    EXPECT_EQ(game->calls, Calls{"HandNextSpinEndHandler"});
  }
  game->calls.clear();
  Map().isChecked = false;
  game->gameType = 1;
  AbTest().OnReelDone();
  EXPECT_EQ(game->calls, (Calls{"HandNextSpinEndHandler"}));

  // OnReelDone sets this mark through the map's check and OnSpinStart clears it, so the next spin
  // can be checked again.
  Map().isChecked = true;
  AbTest_C().OnSpinStart();
  EXPECT_FALSE(Map().isChecked);
}

TEST_F(AbTestTest, GroupCRunsTheLobbyThroughTheMap) {
  std::vector<std::string> packs = {"mainui"};
  // The list is passed by reference and extended in place. Group A must leave it as it was, while
  // group C appends its map package.
  AbTest().OnLoadPackage(packs);
  AbTest().OnInit();
  AbTest().OnSave();
  AbTest().OnExitGame();
  AbTest().OnSpinStart();
  EXPECT_EQ(packs, (Calls{"mainui"}));
  AbTest_C().OnLoadPackage(packs);
  EXPECT_EQ(packs, (Calls{"mainui", "pack_map"}));
  // Without "pack_map" on the device the map stays unloaded and saves nothing.
  SlotDB::InitWithUUID("p1");
  AbTest_C().OnInit();
  EXPECT_FALSE(ThemeMapData::Inst().inited);
  EXPECT_TRUE(h.log().ContainsAt(core::LogLevel::Error, "no res pack_map"));
  AbTest_C().OnSave();
  EXPECT_FALSE(SlotDB::IsFileExist(ThemeMapData::key));
  // Set by hand, since no map could be loaded here; leaving the game must still clear it.
  Map().start = true;
  AbTest_C().OnExitGame();
  EXPECT_FALSE(Map().start);

  auto theme = std::make_shared<SlotTheme>();
  theme->_name = "theme_zeus";
  // With no logo package the lobby's binding shows the tile as upcoming.
  auto tile = std::make_shared<ui::Button>();
  // The binding shows its result by switching this controller's page, so the tile needs it before
  // BindTheme is called.
  auto state = tile->AddController("state", {"normal", "upcoming"});
  AbTest().BindTheme(tile, theme, 3);
  EXPECT_EQ(state->selectedPage(), "upcoming");
  auto mapTile = std::make_shared<ui::Button>();
  auto mapState = mapTile->AddController("state", {"normal", "upcoming"});
  AbTest_C().BindTheme(mapTile, theme, 4);
  EXPECT_EQ(mapState->selectedPage(), "upcoming") << "the map's binding, the same without a logo";
}

TEST_F(AbTestTest, SurveyAndFirstEntry) {
  SlotDB::InitWithUUID("p1");
  for (const char* pkg : {"common", "pack_guide"})
    ASSERT_TRUE(ui::PackageRegistry::Inst().Add(
        pkg, ui::PackageRegistry::DirectoryLoader("assets/packages/DefaultPackage")))
        << pkg;
  // Gives "none" when no window is open, so the checks can compare names without touching a null
  // pointer.
  auto top = [] {
    ui::Window* w = ui::Root::Inst().TopWindow();
    return w ? w->name : std::string("none");
  };
  int done = 0;
  AbTest().OnServery([&] { ++done; });
  EXPECT_EQ(top(), "Popup_Survey");
  EXPECT_EQ(done, 0) << "not before the survey closes";
  // The tap closes the survey, which stores the "new-bird" answer and runs the callback once.
  ASSERT_TRUE(h.Tap("window:Popup_Survey/bt_new"));
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(SlotDB::Inst("default").GetBool("new-bird", false));

  // Group C runs the callback within the call, with no tap or frame in between, and stores its own
  // "new-bird-guide" flag.
  AbTest_C().OnServery([&] { ++done; });
  EXPECT_EQ(done, 2);
  EXPECT_TRUE(SlotDB::Inst("default").GetBool("new-bird-guide", false));
  // An empty callback must be accepted.
  AbTest_C().OnServery(nullptr);
  h.Advance(0.5);
  EXPECT_EQ(top(), "none") << "group C shows no survey";

  AbTest().OnFirstEnterTheme(nullptr);
  EXPECT_EQ(top(), "pack_guide") << "the welcome bonus";
  // Closes group A's window first, so that the "pack_guide" found at the end can only be the one
  // group C queued.
  SlotTools::ClosePopupWindow(ui::Root::Inst().TopWindow()->As<ui::Window>());
  h.Advance(0.5);

  auto view = std::make_shared<ui::Component>();
  AbTest_C().OnFirstEnterTheme(view);
  // Group C opens nothing at once: it queues two steps, the map start and the welcome bonus.
  EXPECT_EQ(PopupQueue::Inst().size(), 2u);
  // The map is loaded after the steps were queued and still starts, so the map step looks at the
  // map when it runs, not when it is queued.
  LoadMap(1, 0);
  EXPECT_FALSE(Map().start) << "nothing runs before the queue's first step";
  h.Advance(0.5);
  EXPECT_TRUE(Map().start);
  EXPECT_EQ(top(), "pack_guide") << "the welcome bonus, from the queue";
}

}  // namespace
