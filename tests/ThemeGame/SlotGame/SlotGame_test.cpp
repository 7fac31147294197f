#include "ThemeGame/SlotGame/SlotGame.h"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "SlotCore/ABTest/ABTestManager.h"
#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "SlotCore/SDK/OrvelSdk.h"
#include "SlotCore/SlotCore/SlotActivity/CardCollect/RoundWheel/RoundWheel.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotShop/SlotCoinPig.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "SlotCore/SlotCore/SlotWorldQuest/SlotWorldQuest.h"
#include "ThemeGame/SlotBingoFeature/SlotCoinFeature.h"
#include "ThemeGame/SlotBingoFeature/SlotExcludeFeature.h"
#include "ThemeGame/SlotBingoFeature/SlotStickyFeature.h"
#include "ThemeGame/SlotEffect/SlotEffect.h"
#include "ThemeGame/SlotGame/HeadlessUiBinding.h"
#include "ThemeGame/SlotGame/SlotController.h"
#include "ThemeGame/SlotGame/SpinPipeline.h"
#include "ThemeGame/SlotGame/Target/TargetController.h"
#include "ThemeGame/SlotReel/SlotReel.h"
#include "ThemeGame/SlotReel/SlotSymbolController.h"
#include "ThemeGame/SlotRespin/SlotRespinMaster.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Lazy.h"
#include "platform/core/Paths.h"
#include "platform/ui/Component.h"
#include "platform/ui/PackageRegistry.h"
#include "platform/ui/Root.h"
#include "platform/ui/TextField.h"
#include "sdk_bridge/SimulatedSdk.h"
#include "tests/SlotCore/SlotCore/Assets/AssetTestKit.h"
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
  void OnGameExit() override {
    log.push_back(std::string("OnGameExit loaded=") + (SlotGame::Inst()->IsThemeLoaded() ? "yes" : "no"));
  }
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
}

TEST_F(SlotGameTest, LeavingRunsTheThemesExitHooks) {
  SlotGame& g = w.game();
  g.LoadMain();
  g.GameToMianClearAction();
  EXPECT_TRUE(RecordingTheme::log.empty());
  // The lobby's way out: the theme's hook, the screen's teardown (which clears
  // the game), then the lobby's load. The exit hook runs once, before the clear.
  for (int visit = 0; visit < 2; ++visit) {
    ASSERT_TRUE(g.TryLoadGame("theme_fixturefreejackpot"));
    RecordingTheme::log.clear();
    g.GameToMianClearAction();
    g.Clear();
    g.LoadMain();
    g.LoadMain();
    EXPECT_EQ(RecordingTheme::log,
              (std::vector<std::string>{"GameToMianClear", "OnGameExit loaded=yes", "OnSaveGame"}));
  }
}

// The record written on leaving a theme, while the folder cannot be written,
// is written at the next save point once it can.
TEST_F(SlotGameTest, ARecordThatFailedToSaveOnLeavingIsWrittenLater) {
  SlotGame& g = w.game();
  ASSERT_TRUE(g.TryLoadGame("theme_fixturefreejackpot"));
  {
    core::ScopedAtomicFault readOnly(core::AtomicStep::Open);
    g.GameToMianClearAction();
    g.Clear();
  }
  EXPECT_FALSE(w.RecordExists("theme_fixturefreejackpot"));
  EXPECT_EQ(SlotDB::UnsavedFiles(), (std::vector<std::string>{"theme_fixturefreejackpot"}));
  g.Pause();
  EXPECT_TRUE(w.RecordExists("theme_fixturefreejackpot"));
  EXPECT_TRUE(SlotDB::UnsavedFiles().empty());
}

TEST_F(SlotGameTest, PauseSavesInOrder) {
  SlotGame& g = w.game();
  ASSERT_TRUE(g.TryLoadGame("theme_fixturefreejackpot"));
  SlotDB::Inst("default").SetInt("pause-probe", 1);
  SlotWorldQuest::Install(
      R"({"duration": 3600, "stages": [{"tasks": [{"theme": "theme_zeus", "target": {"spin": 1}}]}]})");
  RoundWheelMaster::Inst().GetRoundWheel("card_free_pack", {0, 1, 2, 3, 4, 5, 6, 7});
  w.calls().clear();
  g.Pause();
  EXPECT_TRUE(w.calls().names().empty());
  EXPECT_TRUE(SlotDB::Inst("default").GetBool("_swq_1_e_b")) << "the world quest's run";
  // The seven-day board, the daily mission, the weekend mission and the battle pass keep their records.
  EXPECT_TRUE(core::Files::Exists(SlotDB::FilePath("dtm")));
  EXPECT_TRUE(core::Files::Exists(SlotDB::FilePath("dtc")));
  EXPECT_TRUE(core::Files::Exists(SlotDB::FilePath("BattlePass")));
  EXPECT_TRUE(core::Files::Exists(SlotDB::FilePath("week-mission")));
  EXPECT_TRUE(core::Files::Exists(SlotDB::FilePath("card_free_pack")));
  EXPECT_TRUE(core::Files::Exists(SlotDB::FilePath("adgift-mt")));
  EXPECT_TRUE(w.RecordExists("theme_fixturefreejackpot"));
  EXPECT_TRUE(core::Files::Exists(SlotDB::FilePath("default")));
  EXPECT_EQ(RecordingTheme::log.back(), "OnSaveGame");
}

// The pigs' amounts live in the "default" store: a pause must write them to
// disk itself, not leave them for the next save point.
TEST_F(SlotGameTest, PauseKeepsTheCoinPigsOnDisk) {
  SlotGame& g = w.game();
  ASSERT_TRUE(g.TryLoadGame("theme_fixturefreejackpot"));
  SlotCoinPigMaster::Inst().Update(1000000, false);
  g.Pause();
  SlotCoinPigMaster::Inst().Update(1000000, false);  // after the pause: lost with the process

  // A new process on the same device.
  core::ResetAllSingletons();
  core::Paths::SetDataDir(w.h.dataDir());
  SlotDB::InitWithUUID(slotgametest::kPlayer);
  const auto& pigs = SlotCoinPigMaster::Inst().coinPigs();
  EXPECT_EQ(pigs[0].pigBank(), 7272000u + 600000);
  EXPECT_EQ(pigs[1].pigBank(), 2000000u + 200000);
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
  for (const char* pkg : {"common", "shop"})
    ui::PackageRegistry::Inst().Add(pkg,
                                    ui::PackageRegistry::DirectoryLoader("assets/packages/DefaultPackage"));
  SlotGame& g = w.game();
  g.AfterLogin();
  SlotPlayer* player = SlotPlayer::Create("player");
  const num::BigInt start = player->GetGold();
  // A tenth of what $0.99 buys at the first run's 2,000 history bet in the built-in table.
  const uint64_t coins = 100000;
  auto videosShown = [&] { return w.h.sdk()->calls().Count("showRewardedAd"); };
  auto offer = [] { return ui::Root::Inst().FindWindow("Popup_FreeCoin"); };
  const std::string watch = "window:Popup_FreeCoin/bt_collect/bt_collect";

  SlotEvent::Trigger("window-closed", UniValue(std::string("sale_other")));
  EXPECT_EQ(offer(), nullptr);
  SlotEvent::Trigger("window-closed", UniValue(std::string("sale_firstpurchase")));
  w.h.Step();
  ASSERT_NE(offer(), nullptr);
  auto n6 = w.h.Find("window:Popup_FreeCoin/n4/n6");
  ASSERT_NE(n6, nullptr);
  EXPECT_EQ(std::dynamic_pointer_cast<ui::TextField>(n6)->text(),
            SlotTools::FormatGoldUnit(num::BigInt(coins)));

  // No video ready: the no-video toast instead of a video.
  w.h.sdk()->SetRewardedAvailable(false);
  ASSERT_TRUE(w.h.Tap(watch));
  w.h.Step();
  EXPECT_NE(ui::Root::Inst().FindWindow("Popup_Tip"), nullptr);
  EXPECT_EQ(videosShown(), 0);
  w.h.Advance(3);  // the toast goes by itself

  // Closed before the reward: nothing is paid and the offer stays.
  w.h.sdk()->SetRewardedAvailable(true);
  w.h.sdk()->QueueAd(sdk::AdOutcome::Close);
  ASSERT_TRUE(w.h.Tap(watch));
  w.h.Step();
  EXPECT_EQ(videosShown(), 1);
  EXPECT_EQ(player->GetGold(), start);
  EXPECT_NE(offer(), nullptr);

  // Rewarded: paid, the coins fly, then the offer closes.
  ASSERT_TRUE(w.h.Tap(watch));
  w.h.Step();
  EXPECT_EQ(player->GetGold(), start + num::BigInt(coins));
  w.h.Advance(5);
  EXPECT_EQ(offer(), nullptr);
}

// ---- leaving a theme ----

// Leaves everything a theme can leave behind: a pinned symbol, exclusions, a
// coin symbol, the cell listeners and the presenter's listener; each
// listener counts its calls.
class ThemeStateful : public SlotGameTheme<ThemeStateful> {
 public:
  THEME_ID(ThemeStateful, "theme_fixturerespin")
  static inline int listenerCalls = 0;
  static constexpr uint16_t kPinned = 13;  // not in the plain theme's pay table

  void OnGameLoad() override {
    SlotGameTheme::OnGameLoad();
    SlotStickyFeature::Inst().AddSymbol(kPinned, 1, 2, 1);
    SlotExcludeFeature::Inst().AddSym(7, SlotGameType::FREE_GAME);
    SlotCoinFeature::Inst().AddSymbol(kPinned,
                                      std::make_shared<std::vector<float>>(std::vector<float>{1, 5}));
    SlotSymbolController& cells = SlotSymbolController::Inst();
    cells._onStandListener = [](SymbolNode&) {
      ++listenerCalls;
      return false;
    };
    cells._onClearListener = [](SymbolNode&) { ++listenerCalls; };
    cells._onHitListener = [](SymbolNode&) { ++listenerCalls; };
    SlotEffect::Inst().filterationListener = [](std::vector<uint16_t>&) { ++listenerCalls; };
    SlotEffect::Inst().isUseFeature = true;
  }
};

class ThemeAfter : public SlotGameTheme<ThemeAfter> {
 public:
  THEME_ID(ThemeAfter, "theme_fixtureplain")
};

// A logged-in player, the two themes, and the screen of whichever is loaded:
// its columns become the main reels and the shared presenter is bound to it.
class ThemeSwitchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ThemeStateful::listenerCalls = 0;
    SlotGameThemeRegister::UseThemeClasses({SLOT_THEME_CLASS(ThemeStateful), SLOT_THEME_CLASS(ThemeAfter)});
    ABTestManager::Instance().InitAbTest();
    SlotPlayer* player = SlotPlayer::Create(slotgametest::kPlayer);
    player->SetGold(num::BigInt(1000000000));
    player->UpdateTodadyStartCoin();
    w.game().AfterLogin();
  }

  void ShowScreen(const std::string& themeId) {
    SlotGame& g = w.game();
    ASSERT_NE(ui::PackageRegistry::Inst().Add(themeId, ui::PackageRegistry::DirectoryLoader(
                                                           core::Paths::Assets("packages/DefaultPackage"))),
              nullptr);
    // The theme's view holds the game screen's bars.
    ui::PackageRegistry::Inst().Add(
        "gameui", ui::PackageRegistry::DirectoryLoader(core::Paths::Assets("packages/DefaultPackage")));
    screen =
        std::dynamic_pointer_cast<ui::Component>(ui::PackageRegistry::Inst().CreateObject(themeId, themeId));
    ASSERT_NE(screen, nullptr);
    ui::Root::Inst().AddChild(screen);
    auto main = std::dynamic_pointer_cast<ui::Component>(screen->FindChild("main_reel"));
    ASSERT_NE(main, nullptr);
    for (int c = 0; c < g._col; ++c) {
      auto comp = std::dynamic_pointer_cast<ui::Component>(main->FindChild("r" + std::to_string(c + 1)));
      ASSERT_NE(comp, nullptr);
      g._reels.push_back(std::make_shared<SlotReel>(comp, c, static_cast<uint16_t>(g._row),
                                                    static_cast<uint16_t>(g._col), false));
    }
    auto effect = std::dynamic_pointer_cast<ui::Component>(screen->FindChild("effect"));
    ASSERT_NE(effect, nullptr);
    SlotEffect::Inst().Init(effect, g._reels, g._effectDef, g._row, g._col);
  }

  // The lobby's way out: the theme's hook, the screen's destroy, the lobby's load.
  void Leave() {
    SlotGame& g = w.game();
    g.GameToMianClearAction();
    g.Clear();
    g.LoadMain();
    if (screen) screen->Dispose();
    screen.reset();
  }

  // Spins on the reels until each has stopped and its chain ended; the grids drawn.
  std::vector<std::vector<uint16_t>> Spin(int spins) {
    std::vector<std::vector<uint16_t>> grids;
    HeadlessUiBinding binding(w.game(), &w.h.world());
    for (int i = 0; i < spins; ++i) {
      EXPECT_TRUE(binding.Tap());
      w.h.Step();
      grids.push_back(w.game()._resultSymbols);
      EXPECT_TRUE(w.h.RunUntil([&binding] { return binding.idle(); }, 60 * 60));
    }
    return grids;
  }

  GameWorld w;
  ui::Ptr<ui::Component> screen;
};

TEST_F(ThemeSwitchTest, TheNextThemeFindsNothingOfTheOneLeft) {
  SlotGame& g = w.game();
  ASSERT_TRUE(g.TryLoadGame("theme_fixturerespin"));
  ShowScreen("theme_fixturerespin");
  ASSERT_FALSE(SlotEffect::Inst().effectNodes.empty());
  const auto gridsA = Spin(3);
  for (const auto& grid : gridsA)
    EXPECT_EQ(grid[1 * 5 + 2], ThemeStateful::kPinned);
  EXPECT_GT(ThemeStateful::listenerCalls, 0);

  Leave();
  // What is left of the theme: nothing.
  EXPECT_TRUE(SlotStickyFeature::Inst().stickySymbols.empty());
  EXPECT_TRUE(SlotExcludeFeature::Inst().symbols().empty());
  EXPECT_EQ(SlotCoinFeature::Inst().sym, -1);
  EXPECT_TRUE(SlotCoinFeature::Inst().weights->empty());
  const SlotSymbolController& cells = SlotSymbolController::Inst();
  EXPECT_FALSE(cells._onStandListener || cells._onHitListener || cells._onClickableListener ||
               cells._onClickListener || cells._onClearListener);
  const SlotEffect& effect = SlotEffect::Inst();
  EXPECT_FALSE(effect.filterationListener);
  EXPECT_FALSE(effect.isUseFeature);
  EXPECT_EQ(effect.rootNode, nullptr);
  EXPECT_EQ(effect.rootObj, nullptr);
  EXPECT_TRUE(effect.effectNodes.empty() && effect.effectNodes2.empty() && effect.slotCells.empty() &&
              effect.symbolNodes.empty() && effect.stickSyms.empty());
  EXPECT_TRUE(g._reels.empty() && g._reels2.empty());

  ASSERT_TRUE(g.TryLoadGame("theme_fixtureplain"));
  ShowScreen("theme_fixtureplain");
  // The presenter starts from the new board alone: one cell per cell of the grid.
  EXPECT_EQ(effect.slotCells.size(), static_cast<size_t>(g._row * g._col));
  ThemeStateful::listenerCalls = 0;
  for (const auto& grid : Spin(20)) {
    for (uint16_t symbol : grid)
      EXPECT_NE(symbol, ThemeStateful::kPinned);
  }
  EXPECT_EQ(ThemeStateful::listenerCalls, 0);
}

// The data file's special symbols are features' alone: never drawn in the
// base game, over many draws, while the free game may.
TEST_F(SlotGameTest, SpecialSymbolsAreNeverDrawnInTheBaseGame) {
  SlotGame& g = w.game();
  ASSERT_TRUE(g.TryLoadGame("theme_fixturefreejackpot"));
  ASSERT_EQ(g._specialSymbols, (std::map<int32_t, bool>{{12, true}}));
  EXPECT_TRUE(SlotExcludeFeature::Inst().IsExclude(12, SlotGameType::MAIN_GAME));
  EXPECT_FALSE(SlotExcludeFeature::Inst().IsExclude(12, SlotGameType::FREE_GAME));
  // The special symbol (here the jackpot symbol) paid in the pay table, as
  // some themes do: it joins what random drawing picks from.
  TargetController& c = *g._controller;
  auto table = g._payTable;
  table.Set(12, {0, 0, 0, 0});
  c.SetSymbols(11, 10, 12, 0xFFFF, table);
  auto drawn = [&c](int grids) {
    int found = 0;
    for (int i = 0; i < grids; ++i) {
      std::vector<uint16_t> grid(15, 0);
      c.ResetDrawState();
      c.Lost(grid, SlotSymbolSet());
      found += static_cast<int>(std::count(grid.begin(), grid.end(), 12));
    }
    return found;
  };
  EXPECT_EQ(drawn(2000), 0);
  c.OnFreeGameStart();
  EXPECT_GT(drawn(2000), 0);
}

// Through the lobby's interface a load that fails says so.
TEST_F(SlotGameTest, LoadGameThroughTheLobbyInterfaceReportsTheOutcome) {
  ILegacySlotGame& lobby = *LegacySlot::SlotGame::Inst();
  EXPECT_FALSE(lobby.LoadGame("theme_nope"));
  EXPECT_TRUE(lobby.LoadGame("theme_fixturefreejackpot"));
  EXPECT_EQ(lobby._gameId(), "theme_fixturefreejackpot");
}

// A bet change reaches the hold-and-spin master; a manual one also restarts
// the player strategy's bookkeeping, a level-up raise does not.
TEST_F(SlotGameTest, BetChangesReachTheRespinMasterAndTheStrategy) {
  SlotGame& g = w.game();
  SlotPlayer* player = SlotPlayer::Create(slotgametest::kPlayer);
  player->SetLevel(30);
  g.AfterLogin();
  ASSERT_TRUE(g.TryLoadGame("theme_fixturefreejackpot"));
  ASSERT_GT(SlotBet::Inst().GetMaxBetLevel(), SlotBet::Inst().GetMinBetLevel());
  EXPECT_EQ(g.GetHistoryBet(), g.GetBet());  // the load's clamp is a bet change too
  SlotController& strategy = SlotController::Inst();

  strategy._historyBet = 7.5f;
  g.UpdateBetLevel(true, false, false, true);  // the plus button, from the lowest level
  EXPECT_EQ(g.GetHistoryBet(), g.GetBet());
  EXPECT_EQ(strategy._historyBet, 0.0f);

  const uint64_t before = g.GetBet();
  strategy._historyBet = 7.5f;
  g.UpdateBetLevel(true, true, false, false);  // the level-up raise
  EXPECT_NE(g.GetBet(), before);
  EXPECT_EQ(g.GetHistoryBet(), g.GetBet());
  EXPECT_EQ(strategy._historyBet, 7.5f);
}

// A data file from a package beyond the engine's bounds: the theme is not
// loaded, with one error, and the game is as it was.
class ThemeZeus : public SlotGameTheme<ThemeZeus> {
 public:
  THEME_ID(ThemeZeus, "theme_zeus")
};

class OutOfBoundsData : public assettest::AssetFixture {};

TEST_F(OutOfBoundsData, AThemeWhoseDataPassesTheBoundsIsNotLoaded) {
  auto files = assettest::BaseFiles();
  for (auto& f : files) {
    if (f.path == "theme_zeus/data.json")
      f.bytes = R"({"col": 5888888888888, "paytable": [{"sym": 1, "line": [0, 5, 10]}]})";
  }
  files.push_back({"theme_zeus/controller.json", R"({"controller": {}})"});
  PackBuiltin(files, "1-0-0-0");
  ASSERT_TRUE(InitAssets());
  SlotGameThemeRegister::UseThemeClasses({SLOT_THEME_CLASS(ThemeZeus)});
  RegisterSlotGame::RegisterSlotGameHandler();
  SlotGame& g = *SlotGame::Inst();
  const int errors = log().Errors();
  EXPECT_FALSE(g.TryLoadGame("theme_zeus"));
  EXPECT_EQ(log().Errors(), errors + 1);
  EXPECT_EQ(ErrorsContaining("theme_zeus is not loaded: its data.json has 5888888888888 columns, at most 16"),
            1);
  EXPECT_FALSE(g.IsThemeLoaded());
  EXPECT_EQ(g.gameTheme, nullptr);
  EXPECT_EQ(g.GetGameId(), "");
  EXPECT_EQ(g._col, 5);
  EXPECT_TRUE(g._payTable.empty());
}

}  // namespace
