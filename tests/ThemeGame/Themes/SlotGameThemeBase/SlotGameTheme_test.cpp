/*
 * Pins down what a theme does when it overrides nothing, so that a changed default in
 * SlotGameTheme shows up here. Most tests call the hooks directly on a theme made on the stack and
 * look at the answer or at the singletons that the hook reached. Hooks that are coroutines run on
 * a scene object's task host through the fixture's helpers. The respin tests also set up the
 * respin master, the spin contexts and the current SlotWin_, because the default hooks read their
 * plan from there.
 */
#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameTheme.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "SlotCore/Helper/ParticleHelper.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "ThemeGame/SlotGame/SlotCollectConfig.h"
#include "ThemeGame/SlotGame/SlotCollectManager.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SlotGameLinks.h"
#include "ThemeGame/SlotGame/SpinPipeline.h"
#include "ThemeGame/SlotGame/Target/TargetController.h"
#include "ThemeGame/SlotRespin/SlotRespinMaster.h"
#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameThemeRegister.h"
#include "platform/task/TaskHost.h"
#include "platform/testing/Harness.h"
#include "platform/ui/Component.h"

namespace {

// Overrides nothing: every hook keeps its default.
class ThemePlain : public SlotGameTheme<ThemePlain> {
 public:
  THEME_ID(ThemePlain, "theme_plain")
};

// Overrides one hook to count its calls, so that the respin test can tell whether the start waited
// for the collect animation.
class ThemeCounting : public SlotGameTheme<ThemeCounting> {
 public:
  THEME_ID(ThemeCounting, "theme_counting")
  int collectAnims = 0;
  task::Task<> CollectAniPlay() override {
    ++collectAnims;
    co_return;
  }
};

// Turns a task's result into something a plain function can read. The task is taken by value, so
// the coroutine owns it while it waits, and out stays empty until the task has finished.
task::Task<> Capture(task::Task<bool> t, std::optional<bool>* out) {
  *out = co_await std::move(t);
}
task::Task<> Finish(task::Task<> t, bool* done) {
  co_await std::move(t);
  *done = true;
}

class SlotGameThemeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registers the game handler before SlotGame::Inst() is used. The SlotWin_ is new for each
    // test because the respin hook writes to it.
    RegisterSlotGame::RegisterSlotGameHandler();
    SlotGame::Inst()->_slotWin = std::make_shared<SlotWin_>();
    runner = h.world().scenes().Create("runner");
  }

  // The hook's answer when it completes within this frame; none when it waits.
  std::optional<bool> Answer(task::Task<bool> t) {
    std::optional<bool> out;
    // Start runs the task up to its first real wait. A hook that completes without waiting has
    // filled out by the next line; otherwise the answer is empty.
    runner->host().Start(Capture(std::move(t), &out));
    return out;
  }
  bool Completes(task::Task<> t) {
    bool done = false;
    runner->host().Start(Finish(std::move(t), &done));
    return done;
  }
  // A respin game planned by the master: two frames, the first being played.
  void PlanRespin() {
    // Two frames with the id at 0 mean that a respin is planned and its first frame is current. An
    // empty list means that no respin is planned.
    SlotRespinMaster::Inst()._frames.resize(2);
    SlotRespinMaster::Inst()._frameId = 0;
  }
  // The sound named ring cannot be found here, so the attempt to play it leaves this message, and
  // the message serves as proof of the attempt.
  bool RingTried() { return h.log().Contains("sound not find ring"); }
  std::vector<std::string> calls() { return SlotGameLinks::Inst().calls.names(); }

  // Declared before runner, so it is destroyed after it and the world outlives the test's hold on
  // the scene object.
  testkit::Harness h;
  std::shared_ptr<engine::SceneObject> runner;
};

TEST_F(SlotGameThemeTest, DefaultsOfFlagsAndProperties) {
  ThemePlain t;
  // The constructor leaves the id empty; OnConstruct fills it in, as the next test shows.
  EXPECT_EQ(t.gameId, "");
  // The flags are joined with or, so a single one that defaults to true fails the check.
  EXPECT_FALSE(t.spinning || t.isHaveClickSpin || t.isUseEffectNodesUneven || t.IsChangeRespinCount ||
               t.isMustWinInFree || t.IsCollectLate || t.IsStopSpinInEnd || t.IsSetStop ||
               t.IsPlayFeatureGame || t.IsSpectialResetableSymbolReset || t.IsShowFirstRespin ||
               t.IsNeedKnowSymOnReelDown || t.isDragonVsTiger || t.IsOnBingoComplete);
  EXPECT_EQ(t.RespinChangeCount, 0);
  EXPECT_STREQ(SlotGameTheme<>::KEY_NEW_USER_SPIN_COUNT, "NewUser_SpinCount");
  EXPECT_STREQ(SlotGameTheme<>::KEY_NEW_USER_PHASE2_DONE, "NewUser_Phase2Done");
  EXPECT_FALSE(t.winRespinSwitchUseVideo() || t.hasQuickFire() || t.PlayBingoCoinAnimBeforeFly() ||
               t.RotateBingoCoinOnFly() || t.ScaleBingoCellOnCollect() || t.removeSetupPos() ||
               t.returnOnWinEffectStop());
  EXPECT_TRUE(t.triggerWinOnCollected());
  EXPECT_EQ(t.BingoCoinAnimName(), "SnowWhite_coins1");
  EXPECT_EQ(t.BingoCenterCellPage(), "wild");
  EXPECT_EQ(t.BingoCellTargetOffset().x, 20);
  EXPECT_EQ(t.BingoCellTargetOffset().y, 0);
  EXPECT_EQ(t.PosOff(), 4);
  EXPECT_FLOAT_EQ(t.BingoCoinFlyDuration(), 1.0f);
  EXPECT_FLOAT_EQ(t.BingoCoinFlyDurationBefore(), 1.2f);
  EXPECT_EQ(t.GetParticleName(3), "FX_Notify");
  EXPECT_FALSE(t.OnWinIgnoreSlotEffect() || t.ReduceSymWinProbability(2) || t.IsExcludeSymbol(2) ||
               t.ShouldHideCoinSymbolOnCoinAnimation() || t.UseAlternativeCoinAnimation());
  auto view = std::make_shared<ui::Component>();
  EXPECT_EQ(t.GetTargetAgency(view), view);
  SlotWinResult result;
  bool played = false;
  // Answering false means that the hook did not take the step over, so it must not have run the
  // callback either; otherwise the callback would run twice.
  EXPECT_FALSE(t.PlayBeforeSlotEffect(result, [&] { played = true; }));
  EXPECT_FALSE(played);  // the engine runs it when the hook answers false
}

TEST_F(SlotGameThemeTest, SpinningFollowsTheSpinAndTheIdComesFromConstruction) {
  ThemePlain t;
  t.OnConstruct("theme_plain");
  EXPECT_EQ(t.gameId, "theme_plain");
  t.OnSpinStart();
  EXPECT_TRUE(t.spinning);
  t.OnSpinEnd();
  EXPECT_FALSE(t.spinning);
}

TEST_F(SlotGameThemeTest, DefaultsThatReachOtherParts) {
  ThemePlain t;
  // Gives the manager something to lose, so that the empty list checked further down proves that
  // it was cleared.
  SlotCollectManager::Inst().Register(std::make_shared<SlotCollectConfig>());
  // Loading and leaving a game each take the particle layer with them.
  for (auto hook : {&ThemePlain::OnGameLoad, &ThemePlain::OnGameExit}) {
    auto layer = std::make_shared<ui::Component>();
    // Here particlesObj() returns a reference to the shared slot, so this assignment installs the
    // layer. The hook must both dispose the layer and empty the slot.
    ParticleHelper::particlesObj() = layer;
    (t.*hook)();
    EXPECT_TRUE(layer->disposed());
    EXPECT_EQ(ParticleHelper::particlesObj(), nullptr);
  }
  t.OnLoadDone();
  t.GameToMianClear();
  EXPECT_TRUE(SlotCollectManager::Inst().configs().empty());
  // Below level 5 the level challenge offers nothing.
  EXPECT_FALSE(SlotDB::Inst("default").GetBool("lvIsShowPopupStartToday", false));
  t.SuperFreeGameEnd();
  EXPECT_TRUE(h.log().ContainsAt(core::LogLevel::Info, "SuperFreeGameEnd"));
}

TEST_F(SlotGameThemeTest, AwaitedHooksCompleteAtOnce) {
  ThemePlain t;
  // The comparison tells an answer of false from no answer: a hook that waited would give an empty
  // optional and fail.
  EXPECT_EQ(Answer(t.PreReelDoneHandler()), std::optional<bool>(false));
  EXPECT_TRUE(Completes(t.AfterReelDonePostHandler()));
  EXPECT_TRUE(Completes(t.CollectAniPlay()));
}

TEST_F(SlotGameThemeTest, TotalWinIsTheCurrentSpinContexts) {
  ThemePlain t;
  // With no spin context at all the answer is 0, not a failure.
  EXPECT_EQ(t.GetTotalWin(), 0u);
  SpinPipeline::Create(0, 0, false);
  EXPECT_EQ(t.GetTotalWin(), 0u);
  SpinPipeline::Create(10, 300, true);
  EXPECT_EQ(t.GetTotalWin(), 300u);
  // Contexts are stacked: removing the one with 300 brings back the one made before it, which had
  // 0. The win of 40 then gives 40, not 340.
  SpinPipeline::DestroyCurrent();
  SpinPipeline::Current()->OnWin(40, true);
  EXPECT_EQ(t.GetTotalWin(), 40u);
}

TEST_F(SlotGameThemeTest, WinRespinGameStartsOnlyForAPlannedRespinAndOnlyOnce) {
  struct Case {
    const char* name;
    bool planned;
    bool alreadyRespin;
    bool dragonVsTiger;
    bool started;
    bool ring;
  };
  // A start needs a plan and no respin already running. With isDragonVsTiger the game still
  // starts, but the ring is not tried.
  const Case cases[] = {
      {"nothing planned", false, false, false, false, false},
      {"planned", true, false, false, true, true},
      {"re-entered after the start", true, true, false, false, false},
      {"dragon vs tiger", true, false, true, true, false},
  };
  int windows = 0;
  SlotUIMaster::Inst().BindUI(SlotUIMSG::WIN_RESPIN_GAME, [&windows](const std::any&, SlotNextAction next) {
    // Each request for the window is counted and its continuation is run, so that the spin-end
    // sequence can go on and empty its stack.
    ++windows;
    if (next) next();
  });
  for (const auto& c : cases) {
    h.log().Clear();
    windows = 0;
    // The cases share the singletons, so contexts, frames and the respin flag are all set again
    // for each one; a flag left by a started case would block the next.
    SpinPipeline::DestroyAll();
    SpinPipeline::Create(0, 0, false);
    SlotRespinMaster::Inst()._frames.clear();
    if (c.planned) PlanRespin();
    SlotWin_& win = *SlotGame::Inst()->_slotWin;
    win._hasRespin = c.alreadyRespin;
    ThemeCounting t;
    t.isDragonVsTiger = c.dragonVsTiger;
    EXPECT_EQ(Answer(t.AfterReelDoneWinRespinGame()), std::optional<bool>(c.started)) << c.name;
    EXPECT_EQ(RingTried(), c.ring) << c.name;
    EXPECT_EQ(t.collectAnims, c.started ? 1 : 0) << c.name;
    // A start sets the flag on the shared SlotWin_, and this is what stops the hook from starting
    // the same respin again.
    EXPECT_TRUE(win._hasRespin == (c.started || c.alreadyRespin)) << c.name;
    // A started game is queued on the spin-end stack and the re-run sequence
    // reaches it: the respin window is asked for once, and nothing is left over.
    h.Step(2);
    EXPECT_EQ(windows, c.started ? 1 : 0) << c.name;
    EXPECT_TRUE(SlotGame::Inst()->spinCompleteHandlerStack.empty()) << c.name;
  }
}

TEST_F(SlotGameThemeTest, RespinResultWritesTheFramesCellsColumnByColumnFromTheTop) {
  ThemePlain t;
  TargetController controller(json::Parse("{}"));
  // Three rows by five columns, which matches the 15 cells of the grid below.
  controller.SetSize(3, 5);
  controller._RESPIN = 13;
  PlanRespin();
  // Id 0 is column 0, row 2, so cell 10. Id 2 is column 0, row 0, so cell 0. Id 4 is column 1, row
  // 1, so cell 6. Id 14 is column 4, row 0, so cell 4.
  SlotRespinMaster::Inst()._frames[0]._ids = {0, 2, 4, 14};
  // Filled with 1, so that a write to any cell outside the frame's ids shows in the comparison.
  std::vector<uint16_t> grid(15, 1);
  t.ProduceWinRespinResult(controller, grid);
  // id -> column id / 3, row 2 - id % 3 from the bottom -> cell row x 5 + column.
  std::vector<uint16_t> expected(15, 1);
  for (size_t cell : {10u, 0u, 6u, 4u})
    expected[cell] = 13;
  EXPECT_EQ(grid, expected);
}

TEST_F(SlotGameThemeTest, SpinDoneAppliesTheMastersDefaultStep) {
  ThemePlain t;
  SlotRespinMaster& master = SlotRespinMaster::Inst();
  PlanRespin();
  master._frames[0]._ids = {1, 2};
  // Starts from 0, so that the 1 below can only come from the step that OnSpinDone passes on to
  // the master.
  master._spinCount = 0;
  t.OnSpinDone(master);
  EXPECT_EQ(master._spinCount, 1);
}

}  // namespace
