// The Athena and Creepy activities: progress per bet, the saved record, a
// rule that fires, and rules that do not fit the theme.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/TaskEvent.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "ThemeGame/GameUI/BotChoices.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/SlotWin_.h"
#include "ThemeGame/SlotReel/SlotReel.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Activity/AthenaActivity.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Extend/SlotGameExtend.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/TriggerAnimation/FlyAndUnlockAnimation.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/task/TaskHost.h"
#include "platform/ui/PackageRegistry.h"
#include "platform/ui/Root.h"
#include "tests/ThemeGame/SlotGame/SlotGameTestWorld.h"

namespace {

// Plays an activity that counts hits of a symbol on one cell towards a feature game and keeps that
// progress apart for each bet. ActivityWorld builds a small game around it, and the tests script
// the result grid, run the spin sequence to its callback, change bets and then read the rule
// position and the display stage. Progress is reached through OnUILoadComplete, or EnsureModel
// where there is no view, so one of them comes before the first look at the rule. Load swaps in a
// new activity over the same player and game, so what was saved is what carries over.
constexpr const char* kPkg = "theme_legendofathena";
// Twelve hits on the middle cell: four steps of three.
constexpr const char* kRule =
    R"({"arr":[{"gridCoord":{"row":1,"col":2},"id":9,"count":3},{"gridCoord":{"row":1,"col":2},"id":9,"count":3},)"
    R"({"gridCoord":{"row":1,"col":2},"id":9,"count":3},{"gridCoord":{"row":1,"col":2},"id":9,"count":3}]})";
// Bets of levels 0, 1 and 2. They reappear as the text keys "1000", "5000" and "50000" in the
// saved records below, so changing one means changing those strings too.
constexpr uint64_t kLow = 1000, kMid = 5000, kTop = 50000;

// The game world is declared first, so it is built before the view and activity and destroyed
// after them.
struct ActivityWorld {
  slotgametest::GameWorld w;
  SlotPlayer* player = nullptr;
  ui::Ptr<ui::Component> view;
  std::shared_ptr<AthenaActivity> activity;

  explicit ActivityWorld(const std::string& rule = kRule, bool withView = true) {
    player = SlotPlayer::Create(slotgametest::kPlayer);
    SlotBet::Inst()._betLevels = {{1, kLow}, {1, kMid}, {1, kTop}};
    // Level 2 is the highest open one, which makes kTop the bet that receives a record stored
    // without snapshots.
    SlotBet::Inst()._maxBetLevel = 2;
    player->SetBetLevel(0);
    // 3 rows of 5 give the 15 cells that Grid fills; a rule for row 5 lies outside them.
    game()._row = 3;
    game()._col = 5;
    game()._gameId() = kPkg;
    game()._slotWin = std::make_shared<SlotWin_>();
    Grid(false);
    if (withView) BuildView();
    Load(rule);
  }
  // As a game load makes it: the record is read again on first use.
  void Load(const std::string& rule = kRule) {
    // The parameters have to exist before the activity made from them, so their link back to it
    // can only be set afterwards.
    auto paras = std::make_shared<AthenaActivityParas>(rule, &game());
    activity = Lumo::ParaModeTemplate<LumoActivityParas>::Create<AthenaActivity, AthenaActivityParas>(paras);
    paras->_activity = activity;
  }
  ~ActivityWorld() {
    // The reels and the game's view pointer refer to parts of the view, so the game lets go of
    // them before the view is disposed.
    game()._reels.clear();
    game()._gameView() = nullptr;
    if (view) view->Dispose();
  }

  SlotGame& game() { return w.game(); }
  void BuildView() {
    EXPECT_NE(ui::PackageRegistry::Inst().Add(
                  kPkg, ui::PackageRegistry::DirectoryLoader(core::Paths::Assets("packages/DefaultPackage"))),
              nullptr);
    view = std::dynamic_pointer_cast<ui::Component>(ui::PackageRegistry::Inst().CreateObject(kPkg, kPkg));
    ui::Root::Inst().AddChild(view);
    game()._gameView() = view;
    // The theme's main reels sit in its view itself (its one-slot layout).
    auto main = view;
    // The reel components are named from 1 while columns count from 0: "r1" is column 0.
    for (int c = 0; c < 5; ++c)
      game()._reels.push_back(std::make_shared<SlotReel>(
          std::dynamic_pointer_cast<ui::Component>(main->FindChild("r" + std::to_string(c + 1))), c, 3, 5,
          false));
  }
  // The middle cell holds 9 on a hit, 1 otherwise.
  void Grid(bool hit) {
    game()._resultSymbols.assign(15, 1);
    // Cells run row by row, so the rule's row 1, column 2 is 1 * 5 + 2 = 7.
    if (hit) game()._resultSymbols[7] = 9;
  }
  void Bet(int level) {
    // The level goes first, so that GetBet() already gives the new bet when the activity is told
    // of the change.
    player->SetBetLevel(level);
    activity->OnBetChanged(game().GetBet());
  }
  // One base-game spin's sequence, run to its callback.
  void Spin(bool hit) {
    // The grid is set before the sequence is made, so the activity finds this spin's symbols
    // whenever it reads them.
    Grid(hit);
    bool called = false;
    auto seq = activity->OnSlotSpinCompelete([&called] { called = true; });
    if (view) {
      // The sequence runs on the view's own task host; without a view the scene object's host
      // takes its place.
      view->host().Start(std::move(seq));
    } else {
      w.h.world();
      AssetManager::Instance()->sceneObject()->host().Start(std::move(seq));
    }
    // A fired rule plays the wheel game: its taps are taken as offered.
    for (int i = 0; i < 30000 && !called; ++i) {
      // At most one tap lands per step, as the loop stops at the first offer that accepts it. The
      // step limit turns a sequence that never calls back into a failure instead of a hang.
      for (const BotChoices::Offer& o : BotChoices::Inst().offers())
        if (w.h.Tap(o.path)) break;
      w.h.Step();
    }
    ASSERT_TRUE(called);
  }
  // Refers into the current activity's record, so fetch it again after Load rather than keeping
  // the reference.
  const OrderedPosTriggerRule::SaveData& rule() { return *activity->saveData().trSaveData; }
  // -1 stands for no display, which keeps it apart from a display at stage 0.
  int Stage() { return activity->display() ? activity->display()->totalStage() : -1; }
};

}  // namespace

// Compares whole strings, so key order and spacing are part of the stored format and not only the
// values.
TEST(BetProgressActivity, RecordBodyRoundTripsExactly) {
  const std::string body =
      R"({"stepTotalStage":2,"trSaveData":{"_ruleIndex":0,"_curIDOccurCount":2},"betStageSnapshots":{"50000":2},)"
      R"("betRuleIndexSnapshots":{"50000":0},"betCurCountSnapshots":{"50000":2},"currentBet":50000})";
  auto data = BetProgressData::FromJson(body, "athena_activity_data");
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->ToJson(), body);
  EXPECT_EQ(
      BetProgressData().ToJson(),
      R"({"stepTotalStage":0,"trSaveData":{"_ruleIndex":0,"_curIDOccurCount":0},"betStageSnapshots":{},)"
      R"("betRuleIndexSnapshots":{},"betCurCountSnapshots":{},"currentBet":0})");
  // Keys that are not bets are dropped; a text that is no object gives no record.
  auto odd =
      BetProgressData::FromJson(R"({"betStageSnapshots":{"abc":1,"-5":2,"07":3,"90":"x","80":4}})", "x");
  ASSERT_NE(odd, nullptr);
  EXPECT_EQ(odd->ToJson().find("abc"), std::string::npos);
  // Of the five entries one is left: "abc", "-5" and "07" fail as keys, and 90 goes because its
  // value is a string.
  EXPECT_NE(odd->ToJson().find(R"("betStageSnapshots":{"80":4})"), std::string::npos);
  core::LogCapture log;
  EXPECT_EQ(BetProgressData::FromJson("[1]", "x"), nullptr);
  EXPECT_EQ(BetProgressData::FromJson("{oops", "x"), nullptr);
}

TEST(BetProgressActivity, EachBetKeepsItsOwnProgress) {
  ActivityWorld a;
  // Before the UI stage there is no display: a bet change does nothing.
  a.activity->OnBetChanged(kMid);
  // The bet stays 0 although kMid was passed.
  EXPECT_EQ(a.activity->currentBet(), 0u);
  a.activity->OnUILoadComplete();
  EXPECT_EQ(a.activity->currentBet(), kLow);
  for (int i = 0; i < 4; ++i)
    a.Spin(true);
  a.Spin(false);
  // Three hits finish step 0 and the fourth is the first of step 1, so the stage is 1 * 3 + 1 = 4.
  // The miss neither adds nor takes away.
  EXPECT_EQ(a.Stage(), 4);
  EXPECT_EQ(a.rule()._ruleIndex, 1);
  EXPECT_EQ(a.rule()._curIDOccurCount, 1);
  a.Bet(1);  // B never played starts at 0
  EXPECT_EQ(a.Stage(), 0);
  EXPECT_EQ(a.rule()._ruleIndex, 0);
  a.Spin(true);
  a.Bet(0);  // back at A, exactly as it was
  EXPECT_EQ(a.Stage(), 4);
  EXPECT_EQ(a.rule()._ruleIndex, 1);
  EXPECT_EQ(a.rule()._curIDOccurCount, 1);
  a.Bet(1);
  EXPECT_EQ(a.Stage(), 1);

  a.activity->Save();
  const std::string saved = SlotGameExtend::ReadData("athena_activity_data");
  // The leading fields repeat the bet being played, 5000, while the snapshots hold both bets.
  // 50000 was never played and has no entry.
  EXPECT_EQ(saved, R"({"stepTotalStage":1,"trSaveData":{"_ruleIndex":0,"_curIDOccurCount":1},)"
                   R"("betStageSnapshots":{"1000":4,"5000":1},"betRuleIndexSnapshots":{"1000":1,"5000":0},)"
                   R"("betCurCountSnapshots":{"1000":1,"5000":1},"currentBet":5000})");
  // A new game load finds it all again.
  a.player->SetBetLevel(0);
  a.Load();
  a.activity->OnUILoadComplete();
  EXPECT_EQ(a.Stage(), 4);
  EXPECT_EQ(a.rule()._curIDOccurCount, 1);
}

TEST(BetProgressActivity, TheTwelfthHitFiresAndResetsAtOnce) {
  ActivityWorld a;
  a.activity->OnUILoadComplete();
  std::vector<std::string> events;
  SlotEvent::RegisterEvent(
      "win", [&events](const std::any& e) { events.push_back(std::any_cast<TaskEvent>(e)._type); });
  for (int i = 0; i < 11; ++i)
    a.Spin(true);
  // Eleven hits are three full steps and two of the last, one short of firing.
  EXPECT_EQ(a.Stage(), 11);
  EXPECT_FALSE(a.activity->ShouldTriFeatGame());
  a.Spin(true);
  // The rule fired: rule and display start again and the wheel game played.
  EXPECT_EQ(a.Stage(), 0);
  EXPECT_EQ(a.rule()._ruleIndex, 0);
  EXPECT_EQ(events, std::vector<std::string>{"featuregame"});
  EXPECT_EQ(a.activity->featureGamesStarted(), 1);
  const auto& counts = FeatureStats::Inst().data().at("athena activity").counts;
  // The counters are kept by bet and survive the reset of the rule, so all twelve hits still show
  // after the stage is back at 0.
  EXPECT_EQ(counts.at("hits at bet 1000"), 12u);
  EXPECT_EQ(counts.at("fires at bet 1000"), 1u);
  EXPECT_EQ(counts.at("stages at bet 1000"), 12u);
  // The spin is free to go on.
  EXPECT_FALSE(a.game().IsSpinDisabled());
}

TEST(BetProgressActivity, StoredRecordsComeBackWhereTheyBelong) {
  ActivityWorld a;
  // An older record without snapshots goes to the highest bet open.
  SlotGameExtend::SaveData("athena_activity_data",
                           R"({"stepTotalStage":5,"trSaveData":{"_ruleIndex":1,"_curIDOccurCount":2}})");
  a.Load();
  a.activity->OnUILoadComplete();
  // The player is at 1000, which gets nothing from the old record. Its progress appears at level 2
  // below, as stage 1 * 3 + 2 = 5.
  EXPECT_EQ(a.Stage(), 0);
  EXPECT_EQ(a.rule()._ruleIndex, 0);
  a.Bet(2);
  EXPECT_EQ(a.Stage(), 5);
  EXPECT_EQ(a.rule()._ruleIndex, 1);
  EXPECT_EQ(a.rule()._curIDOccurCount, 2);

  // A rule stored as finished fires at the next spin without a hit.
  SlotGameExtend::SaveData("athena_activity_data",
                           R"({"stepTotalStage":12,"trSaveData":{"_ruleIndex":4,"_curIDOccurCount":0},)"
                           R"("betStageSnapshots":{"1000":12},"betRuleIndexSnapshots":{"1000":4},)"
                           R"("betCurCountSnapshots":{"1000":0},"currentBet":1000})");
  // Bet(2) above left the player on the top bet, and the finished progress is stored under 1000.
  a.player->SetBetLevel(0);
  a.Load();
  a.activity->OnUILoadComplete();
  // The four steps have indexes 0 to 3, so a stored index of 4 is past the last one and the rule
  // is already complete.
  EXPECT_TRUE(a.activity->ShouldTriFeatGame());
  a.Spin(false);
  EXPECT_EQ(a.rule()._ruleIndex, 0);
  EXPECT_EQ(a.Stage(), 0);

  // Not JSON: a new record, logged.
  SlotGameExtend::SaveData("athena_activity_data", "not json");
  // Capturing starts before the load, so the message is caught whichever of the next two calls
  // logs it.
  core::LogCapture log;
  a.Load();
  a.activity->OnUILoadComplete();
  EXPECT_EQ(a.Stage(), 0);
  EXPECT_TRUE(log.Contains("athena_activity_data: the saved progress is not a JSON object"));
}

TEST(BetProgressActivity, RulesThatDoNotFitAlwaysCallBack) {
  struct Case {
    const char* rule;
    const char* logged;
  } cases[] = {
      {R"({"arr":[{"gridCoord":{"row":5,"col":0},"id":9,"count":3}]})", "does not fit the theme"},
      {"", "no trigger rule"},
      {"{broken", "no trigger rule"},
  };
  for (const auto& c : cases) {
    // Made before the world, since the rule is already handed over in its constructor.
    core::LogCapture log;
    ActivityWorld a(c.rule);
    a.activity->OnUILoadComplete();
    a.Spin(true);
    a.Spin(true);
    EXPECT_FALSE(a.activity->ShouldTriFeatGame()) << c.rule;
    // Exactly one error after two spins: a bad rule is reported once, not on each spin. Spin
    // itself checks that the callback came both times.
    EXPECT_EQ(slotgametest::CountLines(log, core::LogLevel::Error, c.logged), 1) << c.rule;
    EXPECT_FALSE(a.game().IsSpinDisabled());
  }
}

TEST(BetProgressActivity, FreeGamesHideTheActivity) {
  ActivityWorld a;
  a.activity->OnUILoadComplete();
  a.activity->OnEnterFreeGame();
  EXPECT_FALSE(a.view->FindChild("n64")->visible());
  EXPECT_FALSE(a.view->FindChild("effect_theme")->visible());
  a.activity->OnLeaveFreeGame();
  EXPECT_TRUE(a.view->FindChild("n64")->visible());
  EXPECT_TRUE(a.view->FindChild("effect_theme")->visible());
}

TEST(BetProgressActivity, InitRefusesARecordOfAnotherKind) {
  using Make = Lumo::ParaModeTemplate<LumoActivityParas>;
  // The extra parentheses keep the comma between the template arguments from splitting the macro's
  // argument.
  EXPECT_THROW((Make::Create<AthenaActivity, LumoActivityParas>(std::make_shared<LumoActivityParas>())),
               std::invalid_argument);
  // An empty rule object and a null game are enough to create the activity; neither is refused at
  // this point.
  auto made =
      Make::Create<CreepyActivity, CreepyActivityParas>(std::make_shared<CreepyActivityParas>("{}", nullptr));
  EXPECT_NE(made->slotParas(), nullptr);
  EXPECT_STREQ(made->SAVE_ID(), "creepy_activity_data");
}

TEST(BetProgressActivity, WithoutAViewHitsStillCountPerBet) {
  ActivityWorld a(kRule, false);
  // Stands in for OnUILoadComplete: it readies the record for the player's bet without needing a
  // display.
  a.activity->EnsureModel();
  EXPECT_EQ(a.activity->currentBet(), kLow);
  a.Spin(true);
  a.Spin(true);
  EXPECT_EQ(a.rule()._curIDOccurCount, 2);
  a.player->SetBetLevel(2);
  // OnBetChanged is not called here, so EnsureModel has to notice the new level by itself and open
  // the unplayed bet at 0.
  a.activity->EnsureModel();
  EXPECT_EQ(a.rule()._curIDOccurCount, 0);
  std::string digest;
  a.activity->AddStateDigest(digest, 0);
  // The two hits at 1000 are kept though the bet is now 50000. The stage remains 0 because no
  // display counted them.
  EXPECT_EQ(digest, "athena activity: at 1000 stage 0 step 0 hits 2;\n");
  // In free spins nothing steps.
  a.game()._slotWin->_isFreeSpin = true;
  a.Spin(true);
  // The grid was a hit, so a count still at 0 comes from the free spin flag alone. The spin must
  // call back all the same.
  EXPECT_EQ(a.rule()._curIDOccurCount, 0);
}
