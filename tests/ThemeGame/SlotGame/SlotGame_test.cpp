#include "ThemeGame/SlotGame/SlotGame.h"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "SlotCore/SDK/OrvelSdk.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/SlotGame/SpinPipeline.h"
#include "ThemeGame/SlotGame/Target/TargetController.h"
#include "ThemeGame/SlotRespin/SlotRespinMaster.h"
#include "platform/ui/Component.h"
#include "platform/ui/PackageRegistry.h"
#include "platform/ui/Root.h"
#include "sdk_bridge/SimulatedSdk.h"
#include "tests/ThemeGame/SlotGame/SlotGameTestWorld.h"

namespace {

using slotgametest::GameWorld;

// Records its hooks with what the controller holds at that moment.
class RecordingTheme : public SlotGameTheme<RecordingTheme> {
 public:
  THEME_ID(RecordingTheme, "theme_fixturefreejackpot")

  static inline std::vector<std::string> log;

  void PlayLoadingEffect() override {
    SlotGame& g = *SlotGame::Inst();
    log.push_back("PlayLoadingEffect id=" + g.GetGameId() + " lines=" + std::to_string(g._payLines.size()));
  }
  void OnGameLoad() override {
    SlotGame& g = *SlotGame::Inst();
    log.push_back("OnGameLoad id=" + g.GetGameId() + " lines=" + std::to_string(g._payLines.size()) +
                  " pipeline=" + std::to_string(SpinPipeline::spinPipeline().size()) +
                  " avgbet=" + std::to_string(SlotBet::Inst()._gameHistoryBet));
  }
  void OnSaveGame() override { log.push_back("OnSaveGame"); }
  void GameToMianClear() override { log.push_back("GameToMianClear"); }
  void OnGameExit() override { log.push_back("OnGameExit"); }
};

class SlotGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RecordingTheme::log.clear();
    SlotGameThemeRegister::UseThemeClasses({SLOT_THEME_CLASS(RecordingTheme)});
  }

  GameWorld w;
};

TEST(SlotGameFields, StartValues) {
  testkit::Harness h;
  SlotGame g;
  EXPECT_FALSE(g.initialized());
  EXPECT_FALSE(g.isWQ());
  EXPECT_FALSE(g.isOnGameOpenPage());
  EXPECT_EQ(g.GetGameId(), "");
  EXPECT_EQ(g._spinTime(), 0);
  EXPECT_TRUE(g._isPortrait());
  EXPECT_EQ(g._gs(), GameStatu::GAMING);
  EXPECT_EQ(g._sCoinPosition(), nullptr);
  EXPECT_EQ(g._gameView(), nullptr);
  EXPECT_TRUE(g._RetainWindows().empty());
  struct IntCase {
    const char* name;
    int64_t value;
    int64_t expected;
  };
  const IntCase ints[] = {
      {"_WILD", g._WILD, -1},
      {"_SCATTER", g._SCATTER, -1},
      {"_JACKPOT", g._JACKPOT, -1},
      {"_BONUS", g._BONUS, -1},
      {"_RESPIN", g._RESPIN, -1},
      {"_disableSymbol", g._disableSymbol, -1},
      {"_row", g._row, 3},
      {"_col", g._col, 5},
      {"_collectIdx", g._collectIdx, 0},
      {"royalGameQuickFireCount", g.royalGameQuickFireCount, 0},
      {"_stepTotalWin", int64_t(g._stepTotalWin), 0},
  };
  for (const auto& c : ints)
    EXPECT_EQ(c.value, c.expected) << c.name;
  EXPECT_TRUE(g._collectable);
  EXPECT_FALSE(g._pureLost || g._hasBattle || g._order || g._isNewStrategy || g._featureBuy ||
               g._spinDisabled || g._hasBingoFeature || g.isNextSpin || g._normalWin || g._needUpdateBoss ||
               g._needHurtBoss);
  EXPECT_EQ(g._containerlevel, "easy");
  EXPECT_EQ(g._currentFreeGameName, "mini");
  EXPECT_EQ(g._respinRate, 0.0f);
  EXPECT_EQ(g._effectDef, nullptr);
  EXPECT_EQ(g._slotWin, nullptr);
  EXPECT_EQ(g.gameTheme, nullptr);
  EXPECT_FALSE(g.IsThemeLoaded());
  EXPECT_TRUE(g.spinCompleteHandlerStack.empty());
  EXPECT_EQ(g.GetGameType(), static_cast<int>(SlotGameType::MAIN_GAME));
  // The bet fields live with the bet rules.
  EXPECT_EQ(SlotBet::Inst()._gameHistoryBet, 2000u);
  EXPECT_EQ(SlotBet::Inst()._maxBetLevel, -1);
  EXPECT_EQ(SlotBet::Inst()._vipBetLevels.size(), 7u);
}

TEST(SlotGameInstall, InstIsEmptyUntilTheStartUpHookRuns) {
  testkit::Harness h;
  EXPECT_EQ(SlotGame::Inst(), nullptr);
  RegisterSlotGame::RegisterSlotGameHandler();
  SlotGame* first = SlotGame::Inst();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(static_cast<ILegacySlotGame*>(first), LegacySlot::SlotGame::Inst());
  // The first controller stays for the process.
  RegisterSlotGame::RegisterSlotGameHandler();
  EXPECT_EQ(SlotGame::Inst(), first);
}

TEST(SlotGameInstall, RunsBeforeTheFirstScene) {
  testkit::Harness h;
  RegisterSlotGame::RunBeforeFirstScene(h.world().scenes());
  EXPECT_EQ(SlotGame::Inst(), nullptr);
  h.world().scenes().Load("Boot");
  EXPECT_NE(SlotGame::Inst(), nullptr);
}

TEST(SlotGameSpinEnd, HandlersRunLastPushedFirstAndAnEmptyStackDoesNothing) {
  testkit::Harness h;
  SlotGame g;
  g.HandNextSpinEndHandler();
  std::vector<int> order;
  g.PushSpinEndHandler([&] { order.push_back(1); });
  g.PushSpinEndHandler([&] { order.push_back(2); });
  g.HandNextSpinEndHandler();
  g.HandNextSpinEndHandler();
  g.HandNextSpinEndHandler();
  EXPECT_EQ(order, (std::vector<int>{2, 1}));
}

TEST(SlotGameAccessors, UpgradeReward) {
  testkit::Harness h;
  SlotGame g;
  EXPECT_EQ(g.GetUpgradeReward(-1), 5000u);  // before login: level 0, so the next level is 1
  SlotPlayer::Create("player")->SetLevel(9);
  struct Case {
    int lv;
    uint64_t coins;
  };
  for (const Case& c : {Case{-1, 27500}, Case{0, 2500}, Case{9, 25000}, Case{40, 102500}})
    EXPECT_EQ(g.GetUpgradeReward(c.lv), c.coins) << c.lv;
}

TEST(SlotGameAccessors, HotMastersOnlyForTheThreeActivityPackages) {
  testkit::Harness h;
  SlotGame g;
  std::vector<std::string> made;
  SlotGameLinks::Inst().createHotMaster = [&](const std::string& comp, const json::Node&) {
    made.push_back(comp);
    return std::shared_ptr<SlotHotMaster>();
  };
  for (const char* name : {"Pack_EasterCarnival", "pack_christmas", "pack_bingo", "pack_eastercarnival",
                           "Pack_Bingo", "pack_wheel", ""}) {
    EXPECT_EQ(g.CreateHotMaster(name, json::Node()), nullptr) << name;
  }
  EXPECT_EQ(made, (std::vector<std::string>{"Pack_EasterCarnival", "pack_christmas", "pack_bingo"}));
}

TEST_F(SlotGameTest, LoadGameRunsItsStepsInOrder) {
  SlotGame& g = w.game();
  ASSERT_TRUE(g.TryLoadGame("theme_fixturefreejackpot"));
  // The loading effect runs before the id is taken and the data is read; the
  // load hook runs last, on the restored record and the base spin context.
  EXPECT_EQ(RecordingTheme::log, (std::vector<std::string>{
                                     "PlayLoadingEffect id= lines=0",
                                     "OnGameLoad id=theme_fixturefreejackpot lines=20 pipeline=1 avgbet=2000",
                                 }));
  EXPECT_EQ(g.gameTheme->gameId, "theme_fixturefreejackpot");
  EXPECT_TRUE(g.IsThemeLoaded());
  EXPECT_EQ(g._SCATTER, 11);
  EXPECT_EQ(g._JACKPOT, 12);
  EXPECT_EQ(g._jackpots.size(), 4u);
  EXPECT_EQ(g._freeGameList.size(), 3u);
  EXPECT_EQ(g._collects.size(), 1u);
  EXPECT_EQ(g.buffer["fixture"].AsString().empty(), false);
  ASSERT_NE(g._controller, nullptr);
  EXPECT_EQ(g._controller->_row, 3);
  EXPECT_EQ(g._controller->_col, 5);
  EXPECT_EQ(g._controller->_SCATTER, 11);
  EXPECT_EQ(g._controller->_miniJackpotCount, 2);  // smallest trigger count 3, less one
  EXPECT_EQ(SlotRespinMaster::Inst().theme, g.gameTheme.get());
  EXPECT_EQ(SlotBet::Inst()._betLevelStep, 4);
  EXPECT_EQ(g.GetFreeGame()->_name, "mini");
  EXPECT_EQ(g.GetJackpot("grand")->_triggerCount, 5);
  EXPECT_EQ(g.GetJackpot("Grand"), nullptr);
}

TEST_F(SlotGameTest, AnUnknownThemeAbortsTheLoadAndLeavesTheGameAsItWas) {
  SlotGame& g = w.game();
  EXPECT_FALSE(g.TryLoadGame("theme_nope"));
  EXPECT_EQ(slotgametest::CountLines(w.h.log(), core::LogLevel::Error, "theme_nope missed theme handler"), 1);
  EXPECT_EQ(g.gameTheme, nullptr);
  EXPECT_EQ(g.GetGameId(), "");
  EXPECT_FALSE(g.IsThemeLoaded());
  EXPECT_TRUE(SpinPipeline::spinPipeline().empty());

  // Over a loaded theme the failed load changes nothing either.
  ASSERT_TRUE(g.TryLoadGame("theme_fixturefreejackpot"));
  SlotGameTheme<>* theme = g.gameTheme.get();
  g.LoadGame("theme_fixtureplain");  // not in this test's class table
  EXPECT_EQ(g.gameTheme.get(), theme);
  EXPECT_EQ(g.GetGameId(), "theme_fixturefreejackpot");
  EXPECT_EQ(g._jackpots.size(), 4u);
  EXPECT_EQ(SpinPipeline::spinPipeline().size(), 1u);
}

TEST_F(SlotGameTest, ClearTwiceWritesOneRecord) {
  SlotGame& g = w.game();
  ASSERT_TRUE(g.TryLoadGame("theme_fixturefreejackpot"));
  int saves = 0;
  SlotEvent::RegisterEvent("save", [&saves](const UniValue&) { ++saves; });
  EXPECT_FALSE(w.RecordExists("theme_fixturefreejackpot"));
  g.Clear();
  EXPECT_TRUE(w.RecordExists("theme_fixturefreejackpot"));
  ASSERT_TRUE(core::Files::Delete(w.RecordPath("theme_fixturefreejackpot")));
  g.Clear();
  g.Save();  // no theme loaded: nothing either
  EXPECT_FALSE(w.RecordExists("theme_fixturefreejackpot"));
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(RecordingTheme::log.back(), "OnSaveGame");
}

TEST_F(SlotGameTest, ClearDropsTheTheme) {
  SlotGame& g = w.game();
  ASSERT_TRUE(g.TryLoadGame("theme_fixturefreejackpot"));
  g._gameView() = std::make_shared<ui::Component>();
  g._occupiedCells[3] = true;
  g._coins[4] = 100;
  g._disableSymbol = 7;
  g._customArea = {1, 2};
  g._spinListener = [] {};
  SlotBet::Inst()._gameHistoryBet = 50000;
  w.calls().clear();
  g.Clear();
  EXPECT_FALSE(g.IsThemeLoaded());
  EXPECT_EQ(g._gameView(), nullptr);
  EXPECT_TRUE(g._isPortrait());
  EXPECT_EQ(SlotBet::Inst()._gameHistoryBet, 2000u);
  EXPECT_TRUE(g._collects.empty());
  EXPECT_TRUE(g._specialSymbols.empty());
  EXPECT_TRUE(g._occupiedCells.empty());
  EXPECT_TRUE(g._coins.empty());
  EXPECT_EQ(g._disableSymbol, -1);
  EXPECT_TRUE(g._customArea.empty());
  EXPECT_FALSE(g._spinListener);
  EXPECT_TRUE(SpinPipeline::spinPipeline().empty());
  EXPECT_EQ(SlotRespinMaster::Inst().theme, nullptr);
  EXPECT_EQ(w.calls(), (std::vector<std::string>{"disposeSharedEffect", "destroySymbolController",
                                                 "clearWinPresentation", "clearSpinFeatures"}));
}

TEST_F(SlotGameTest, LeavingRunsTheThemesExitHooks) {
  SlotGame& g = w.game();
  g.LoadMain();
  g.GameToMianClearAction();
  EXPECT_TRUE(RecordingTheme::log.empty());
  ASSERT_TRUE(g.TryLoadGame("theme_fixturefreejackpot"));
  RecordingTheme::log.clear();
  g.GameToMianClearAction();
  g.LoadMain();
  EXPECT_EQ(RecordingTheme::log, (std::vector<std::string>{"GameToMianClear", "OnGameExit"}));
}

TEST_F(SlotGameTest, PauseSavesInOrder) {
  SlotGame& g = w.game();
  ASSERT_TRUE(g.TryLoadGame("theme_fixturefreejackpot"));
  SlotDB::Inst("default").SetInt("pause-probe", 1);
  w.calls().clear();
  g.Pause();
  EXPECT_EQ(w.calls(), (std::vector<std::string>{"saveWorldQuest", "saveDailyTasks", "saveTimedActivities",
                                                 "saveDailyMissions", "saveWeekMissions", "saveCoinPigs",
                                                 "saveAdGift", "saveBattlePass", "saveRoundWheel"}));
  EXPECT_TRUE(w.RecordExists("theme_fixturefreejackpot"));
  EXPECT_TRUE(core::Files::Exists(SlotDB::FilePath("default")));
  EXPECT_EQ(RecordingTheme::log.back(), "OnSaveGame");
}

TEST_F(SlotGameTest, FirstVisitSteps) {
  SlotGame& g = w.game();
  g.AfterLogin();
  ASSERT_TRUE(g.TryLoadGame("theme_fixturefreejackpot"));
  int cards = 0;
  SlotUIMaster::Inst().BindUI(SlotUIMSG::SHOW_FREE_COIN_CARD,
                              [&cards](const std::any&, SlotNextAction) { ++cards; });
  SlotDB& db = SlotDB::Inst("default");

  SlotEvent::Trigger("game-loaded", UniValue(std::string("theme_fixturefreejackpot")));
  EXPECT_EQ(cards, 0);  // no VIP room
  EXPECT_EQ(db.GetInt("_first_2_enter_"), 1);
  // The theme's UI package has no how-to-play item: the flag stays.
  EXPECT_TRUE(db.GetBool("theme_fixturefreejackpot_how_to", true));

  SlotPlayer::Create("player")->_isVip = true;
  SlotEvent::Trigger("game-loaded", UniValue(std::string("theme_fixturefreejackpot")));
  SlotEvent::Trigger("game-loaded", UniValue(std::string("theme_fixturefreejackpot")));
  EXPECT_EQ(cards, 1);  // once ever
  EXPECT_FALSE(db.GetBool("_vip_card_", true));
  EXPECT_EQ(db.GetInt("_first_2_enter_"), 3);
}

TEST_F(SlotGameTest, FreeCoinOfferAfterTheFirstPurchaseSale) {
  OrvelSdk::Instance().Init();
  ui::PackageRegistry::Inst().Add("common",
                                  ui::PackageRegistry::DirectoryLoader("assets/packages/DefaultPackage"));
  SlotGame& g = w.game();
  g.AfterLogin();
  SlotPlayer* player = SlotPlayer::Create("player");
  const num::BigInt start = player->GetGold();
  SlotGameLinks& links = SlotGameLinks::Inst();
  links.betPriceCoin = [](const std::string& price) {
    return price == "$0.99" ? uint64_t{123450} : uint64_t{0};
  };
  std::string shownText;
  std::function<void()> collect;
  links.showFreeCoinPopup = [&](const std::string& text, std::function<void()> onCollect) {
    shownText = text;
    collect = std::move(onCollect);
  };
  uint64_t flown = 0;
  links.flyFreeCoinsAndClose = [&](uint64_t coins, std::function<void()>) { flown = coins; };
  auto videosShown = [&] { return w.h.sdk()->calls().Count("showRewardedAd"); };

  SlotEvent::Trigger("window-closed", UniValue(std::string("sale_other")));
  EXPECT_FALSE(collect);
  SlotEvent::Trigger("window-closed", UniValue(std::string("sale_firstpurchase")));
  ASSERT_TRUE(collect);
  EXPECT_EQ(shownText, SlotTools::FormatGoldUnit(num::BigInt(12345)));

  // No video ready: the no-video toast instead of a video.
  w.h.sdk()->SetRewardedAvailable(false);
  collect();
  w.h.Step();
  EXPECT_NE(ui::Root::Inst().FindWindow("Popup_Tip"), nullptr);
  EXPECT_EQ(videosShown(), 0);

  // Closed before the reward: nothing is paid.
  w.h.sdk()->SetRewardedAvailable(true);
  w.h.sdk()->QueueAd(sdk::AdOutcome::Close);
  collect();
  w.h.Step();
  EXPECT_EQ(videosShown(), 1);
  EXPECT_EQ(player->GetGold(), start);
  EXPECT_EQ(flown, 0u);

  collect();
  w.h.Step();
  EXPECT_EQ(player->GetGold(), start + num::BigInt(12345));
  EXPECT_EQ(flown, 12345u);
}

}  // namespace
