// The respin windows on the respin fixture's screen: entry, frame steps,
// boost reveals, the video entry, the result's collect, and 200 screen spins
// with forced respin games whose coins pay exactly their script.

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "SlotCore/SlotCore/SlotDB.h"
#include "ThemeGame/GameUI/ScreenBot.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/HeadlessUiBinding.h"
#include "ThemeGame/SlotReel/SingleReel.h"
#include "ThemeGame/SlotReel/SymbolNode.h"
#include "ThemeGame/SlotRespin/SlotRespinMaster.h"
#include "ThemeGame/Themes/Fixtures/FixtureThemes.h"
#include "platform/ui/SkeletonLoader.h"
#include "tests/ThemeGame/GameUI/ScreenTestWorld.h"

namespace {

using screentest::Options;
using screentest::ScreenWorld;

constexpr const char* kTheme = "theme_fixturerespin";
constexpr const char* kRespinSwitch = "plumbox_gravid_fern_47";

Options Respin(bool enter = true) {
  Options o;
  o.theme = kTheme;
  o.scripted = false;
  o.coins = 100000000;
  o.enter = enter;
  return o;
}

uint64_t ScriptTotal() {
  uint64_t total = 0;
  for (const GoldFrame& f : SlotRespinMaster::Inst()._frames)
    for (uint64_t g : f._golds)
      total += g;
  return total;
}

// Every message whose sender waits has a handler on the screen.
// Also adds up the coins the cells collect.
struct NoUnansweredWait {
  explicit NoUnansweredWait(uint64_t& collected) {
    SlotUIMaster::Inst().SetTriggerObserver(
        [&collected](SlotUIMSG msg, const std::any& data, bool bound, SlotNextAction next) {
          if (next && !bound) ADD_FAILURE() << "no handler for awaited message " << static_cast<int>(msg);
          if (const auto* coins = std::any_cast<uint64_t>(&data); coins && msg == SlotUIMSG::STEP_WIN)
            collected += *coins;
          return next;
        });
  }
  ~NoUnansweredWait() { SlotUIMaster::Inst().SetTriggerObserver({}); }
};

// 200 paid spins tapped by the bot, a respin game forced on every tenth: each
// game's coins add up to its script, and the ledger of the whole run is exact.
TEST(SlotGameUIRespin, TwoHundredScreenSpinsWithForcedRespinsPayTheirScripts) {
  ScreenWorld s(Respin(false));
  s.player->SetLevel(95);
  s.game().UpdateMaxBetLevel();
  s.player->UpdateTodadyStartCoin();
  s.screen().IsStopJackpot(true);
  s.Enter();
  uint64_t collected = 0;
  NoUnansweredWait watch(collected);
  ScreenBot bot(s.game());
  int games = 0;
  SlotEvent::RegisterEvent("start-specialSpin", [&](const std::any&) { collected = 0; });
  // At the result window every coin has been collected, one STEP_WIN each.
  SlotEvent::RegisterEvent("end-specialSpin", [&](const std::any&) {
    ++games;
    EXPECT_GT(ScriptTotal(), 0u);
    EXPECT_EQ(collected, ScriptTotal()) << "game " << games;
  });
  const num::BigInt start = s.player->GetGold();
  for (int i = 0; i < 200; ++i) {
    if (i % 10 == 0) SlotDB::Inst("default").SetBool(kRespinSwitch, true);
    ASSERT_TRUE(bot.Spin()) << i;
    s.h().Step();
    ASSERT_TRUE(s.h().RunUntil(
        [&] {
          bot.Tick();
          return bot.idle();
        },
        60 * 600))
        << i;
  }
  EXPECT_EQ(bot.spinsEnded(), 200u);
  EXPECT_GE(games, 20);
  const HeadlessUiBinding& book = s.book();
  EXPECT_EQ(book.counters().respinGames, static_cast<uint64_t>(games));
  // Level-up rewards and video doubles are booked beside the spins' records.
  num::BigInt rewards;
  for (const auto& [name, f] : FeatureStats::Inst().data()) {
    if (auto it = f.coins.find(FeatureStats::kPaid); it != f.coins.end()) rewards += it->second;
  }
  EXPECT_EQ(s.player->GetGold(), start - book.ledger().bets + book.ledger().wins + rewards);
  EXPECT_EQ(s.game().GetGameType(), static_cast<int>(SlotGameType::MAIN_GAME));
  EXPECT_TRUE(s.game().spinCompleteHandlerStack.empty());
}

// A script of one frame per respins-left count, played from the window's frame step.
struct FrameStep : ::testing::Test {
  void SetUp() override {
    s = std::make_unique<ScreenWorld>(Respin());
    tip = s->Find<ui::SkeletonLoader>(s->Root() + "/main_reel/GameMode/GameMode");
    ASSERT_NE(tip, nullptr);
    SlotRespinMaster& m = SlotRespinMaster::Inst();
    m._frames.assign(4, GoldFrame{});
    m._frames[0]._ids = {0};
    m._frames[0]._golds = {2000};
    // Frame 1: a coin lands with 3 left; frames 2 and 3: empty, with 3 then 2 left.
    m._frames[1]._leftCount = 3;
    m._frames[2]._leftCount = 3;
    m._frames[3]._leftCount = 2;
    entered = 0;
    SlotUIMaster::Inst().Trigger(SlotUIMSG::WIN_RESPIN_GAME, {}, [this] { ++entered; });
    s->h().Advance(2.1);  // the plain entry: playback starts after 2 s
  }
  std::unique_ptr<ScreenWorld> s;
  ui::Ptr<ui::SkeletonLoader> tip;
  int entered = 0;
};

TEST_F(FrameStep, ThreeLeftWaitsASecondFewerGoOnAtOnce) {
  SlotRespinMaster& m = SlotRespinMaster::Inst();
  EXPECT_EQ(m._frameId, 1);
  EXPECT_EQ(tip->animation(), "spins_3a");
  struct Case {
    int frame;
    double wait;
    const char* anim;
  };
  for (const Case& c : {Case{2, 1.0, "spins_3a"}, Case{3, 0.0, "spins_3b"}}) {
    m._frameId = c.frame;
    tip->SetAnimation("none", false);
    SlotUIMaster::Inst().Trigger(SlotUIMSG::ON_RESPIN_FRAME_DONE);
    if (c.wait > 0) {
      s->h().Advance(c.wait - 0.05);
      EXPECT_EQ(tip->animation(), "none") << c.frame;
      s->h().Advance(0.1);
    }
    EXPECT_EQ(tip->animation(), c.anim) << c.frame;
  }
  EXPECT_EQ(entered, 0);
}

// Pirate mode: a boost is revealed once; with no animation to end the reveals
// (an empty prefix on the fifth reel) the game goes on after 1 s all the same.
TEST_F(FrameStep, BoostsAreRevealedOnceAndAnEmptyPrefixStillGoesOn) {
  SlotRespinMaster& m = SlotRespinMaster::Inst();
  m._isPirateTheme = true;
  m.animPre.clear();
  auto boost = s->game()._reels[4]->GetSymbolNode(1)->_reel->_symbols[0];
  boost->_isBoost = true;
  m._frameId = 2;
  tip->SetAnimation("none", false);
  SlotUIMaster::Inst().Trigger(SlotUIMSG::ON_RESPIN_FRAME_DONE);
  EXPECT_TRUE(boost->_boost);
  s->h().Advance(1.1);
  EXPECT_EQ(tip->animation(), "spins_3a");
  EXPECT_EQ(s->audio().Count("boost_cannon"), 1);
  // Revealed already: the next frame with 3 left reveals nothing, and waits 1 s.
  m._frameId = 2;
  SlotUIMaster::Inst().Trigger(SlotUIMSG::ON_RESPIN_FRAME_DONE);
  s->h().Advance(1.1);
  EXPECT_EQ(s->audio().Count("boost_cannon"), 1);
}

// The result rests on page "result"; its collect shows the total and resumes
// the spin once; a second ON_RESPIN_COMPLETE(true) and messages with no game
// running are ignored.
TEST_F(FrameStep, TheResultCollectsOnceAndStrayMessagesAreIgnored) {
  SlotUIMaster::Inst().Trigger(SlotUIMSG::ON_RESPIN_COMPLETE, std::any(true));
  EXPECT_TRUE(s->Showing("window_freegame"));
  EXPECT_EQ(s->Page("window:window_freegame", "c1"), "result");
  SlotUIMaster::Inst().Trigger(SlotUIMSG::ON_RESPIN_COMPLETE, std::any(true));
  EXPECT_TRUE(s->h().log().ContainsAt(core::LogLevel::Error, "SlotGameUI: a respin game ended twice"));
  ASSERT_TRUE(s->h().Tap("window:window_freegame/collect"));
  EXPECT_FALSE(s->Showing("window_freegame"));
  s->h().RunUntil([this] { return entered > 0; }, 60 * 30);
  EXPECT_EQ(entered, 1);
  SlotUIMaster::Inst().Trigger(SlotUIMSG::ON_RESPIN_FRAME_DONE);
  SlotUIMaster::Inst().Trigger(SlotUIMSG::ON_RESPIN_COMPLETE);
  EXPECT_TRUE(s->h().log().ContainsAt(core::LogLevel::Error, "with no respin game running; ignored"));
  s->h().Advance(5);
  EXPECT_EQ(entered, 1);
}

// A theme that switches into the respin game with the clip of its package.
class VideoRespinTheme : public ThemeFixtureRespin {
 public:
  THEME_ID(VideoRespinTheme, "theme_fixturerespin")
  bool winRespinSwitchUseVideo() const override { return true; }
};

// The video entry: 2 s of coin animations, 1 s more until the clip plays in
// the window, the clip's length (90 frames at 30 a second) until playback.
TEST(SlotGameUIRespin, TheVideoEntryStartsPlaybackAfterTwoPlusOnePlusTheClip) {
  ScreenWorld s(Respin(false));
  SlotGameThemeRegister::UseThemeClasses({SLOT_THEME_CLASS(VideoRespinTheme)});
  ASSERT_TRUE(s.game().TryLoadGame(kTheme));
  s.Enter();
  SlotRespinMaster& m = SlotRespinMaster::Inst();
  m._frames.assign(4, GoldFrame{});
  SlotUIMaster::Inst().Trigger(SlotUIMSG::WIN_RESPIN_GAME, {}, [] {});
  s.h().Advance(2.95);
  EXPECT_FALSE(s.Showing("window_freegame"));
  s.h().Advance(0.1);
  EXPECT_TRUE(s.Showing("window_freegame"));
  EXPECT_EQ(m._frameId, 0);
  s.h().Advance(2.9);
  EXPECT_EQ(m._frameId, 0);
  s.h().Advance(0.1);
  EXPECT_EQ(m._frameId, 1);
  EXPECT_FALSE(s.Showing("window_freegame"));
}

}  // namespace
