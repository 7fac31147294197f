// The free-game windows of both styles, driven by their messages and by
// taps: start, the +5 video (rewarded, closed), the new window's "bt_close",
// the result and its collect, FREE_GAME_CLOSED 2 s later, once.

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>

#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/SlotGame/SpinPipeline.h"
#include "ThemeGame/SlotRespin/SlotRespinMaster.h"
#include "ThemeGame/Themes/Fixtures/FixtureThemes.h"
#include "tests/ThemeGame/GameUI/ScreenTestWorld.h"

namespace {

using screentest::Options;
using screentest::ScreenWorld;

// The plain fixture counts its free-game hooks; it has no window of its own,
// so it gets the shared old-style one.
struct Hooks {
  static inline int starts = 0;
  static inline int ends = 0;
};
class CountingPlain : public ThemeFixturePlain {
 public:
  THEME_ID(CountingPlain, "theme_fixtureplain")
  void OnStartFreeGame() override { ++Hooks::starts; }
  void OnEndFreeGame() override { ++Hooks::ends; }
};

struct Windows {
  explicit Windows(bool newStyle) {
    Options o;
    o.enter = false;
    if (!newStyle) o.theme = "theme_fixtureplain";
    s = std::make_unique<ScreenWorld>(o);
    Hooks::starts = Hooks::ends = 0;
    if (!newStyle) {
      SlotGameThemeRegister::UseThemeClasses({SLOT_THEME_CLASS(CountingPlain)});
      EXPECT_TRUE(s->game().TryLoadGame(o.theme));
    }
    s->Enter();
    // What the spin controls and the spin behaviour would do next.
    SlotUIMaster& ui = SlotUIMaster::Inst();
    ui.BindUI(SlotUIMSG::START_FREE_GAME, [this](const std::any&, SlotNextAction) { ++started; });
    ui.BindUI(SlotUIMSG::FREE_GAME_CLOSED, [this](const std::any&, SlotNextAction) { ++closed; });
    context = SpinPipeline::Create(8, 0, true);
  }
  void Announce(int n = 8) { SlotUIMaster::Inst().Trigger(SlotUIMSG::WIN_FREE_GAME, std::any(int32_t{n})); }
  void Result(uint64_t total) {
    context->setTotalWin(total);
    SlotUIMaster::Inst().Trigger(SlotUIMSG::FREE_GAME_COMPLETED, std::any(int32_t{13}));
  }
  // The loop flag of the last "bg" music start.
  bool BgLoops() {
    bool loop = false;
    for (const auto& e : s->audio().Entries()) {
      if (e.source == -1 && e.clip == "bg" && e.action == audio::AudioAction::Play) loop = e.loop;
    }
    return loop;
  }
  std::unique_ptr<ScreenWorld> s;
  std::shared_ptr<SpinPipeline> context;
  int started = 0;
  int closed = 0;
};

TEST(FreeGameWindow, OldStyleStartAndTheFiveSpinOffer) {
  // StartDuringRoll: the start tapped while the video's extra spins roll; the
  // roll's own start then finds the free game started.
  enum class Path { Plain, AdRewarded, AdClosed, StartDuringRoll };
  for (Path path : {Path::Plain, Path::AdRewarded, Path::AdClosed, Path::StartDuringRoll}) {
    Windows w(false);
    ScreenWorld& s = *w.s;
    s.sdk().SetRewardedAvailable(path != Path::Plain);
    if (path == Path::AdClosed) s.sdk().QueueAd(sdk::AdOutcome::Close);
    w.Announce();
    ASSERT_TRUE(s.Showing("Window_FreeGame"));
    EXPECT_TRUE(GameState::Inst().isFreeing);
    EXPECT_EQ(s.Text("window:Window_FreeGame/free_count"), "8");
    // The fixture's free game is not "normal": the page without the offer.
    EXPECT_EQ(s.Page("window:Window_FreeGame", "c1"), "start");
    if (path == Path::Plain) {
      ASSERT_TRUE(s.h().Tap("window:Window_FreeGame/start"));
    } else {
      ASSERT_TRUE(s.h().Click("window:Window_FreeGame/freespin"));
      if (path == Path::StartDuringRoll) {
        s.h().Advance(0.2);
        ASSERT_TRUE(s.h().Click("window:Window_FreeGame/start"));
      }
      s.h().Advance(2);
    }
    const int starts = path == Path::AdRewarded || path == Path::StartDuringRoll ? 2
                       : path == Path::Plain                                     ? 1
                                                                                 : 0;
    EXPECT_EQ(Hooks::starts, starts) << static_cast<int>(path);
    EXPECT_EQ(w.started, starts > 0 ? 1 : 0);
    EXPECT_EQ(s.Showing("Window_FreeGame"), path == Path::AdClosed);
    EXPECT_EQ(w.context->spinTime, path == Path::AdRewarded || path == Path::StartDuringRoll ? 13 : 8);
    if (path == Path::AdRewarded) {
      EXPECT_EQ(s.Text("window:Window_FreeGame/free_count"), "<none>");
    }
    if (path == Path::AdClosed) {
      auto ad = s.Find<ui::Button>("window:Window_FreeGame/freespin");
      ASSERT_NE(ad, nullptr);
      EXPECT_TRUE(ad->touchable());
    }
  }
}

TEST(FreeGameWindow, OldStyleResultCollectsAndClosesTwoSecondsLater) {
  Windows w(false);
  ScreenWorld& s = *w.s;
  w.Announce();
  ASSERT_TRUE(s.h().Tap("window:Window_FreeGame/start"));
  w.Result(3000);
  EXPECT_FALSE(GameState::Inst().isFreeing);
  ASSERT_TRUE(s.h().RunUntil([&] { return s.Showing("Window_FreeGame"); }, 60 * 30));
  EXPECT_EQ(s.Page("window:Window_FreeGame", "c1"), "coin");
  EXPECT_EQ(s.Text("window:Window_FreeGame/free_games_text"), "13");
  EXPECT_FALSE(w.BgLoops());
  s.h().Advance(3);
  EXPECT_EQ(s.Text("window:Window_FreeGame/Coin"), "3,000");
  ASSERT_TRUE(s.h().Tap("window:Window_FreeGame/collect"));
  EXPECT_EQ(Hooks::ends, 1);
  EXPECT_FALSE(s.Showing("Window_FreeGame"));
  s.h().Advance(1.9);
  EXPECT_EQ(w.closed, 0);
  s.h().Advance(0.2);
  EXPECT_EQ(w.closed, 1);
  s.h().Advance(5);
  EXPECT_EQ(w.closed, 1);
}

TEST(FreeGameWindow, NewStyleStartPaths) {
  enum class Path { Plain, AdRewarded, AdFailed, Close };
  for (Path path : {Path::Plain, Path::AdRewarded, Path::AdFailed, Path::Close}) {
    Windows w(true);
    ScreenWorld& s = *w.s;
    s.sdk().SetRewardedAvailable(path != Path::Plain);
    if (path == Path::AdFailed) s.sdk().QueueAd(sdk::AdOutcome::Close);
    w.Announce();
    ASSERT_TRUE(s.Showing("FreeGame"));
    EXPECT_EQ(s.Page("window:FreeGame", "FreeGame"), "AD");
    EXPECT_EQ(s.Text("window:FreeGame/Coin"), "8");
    EXPECT_EQ(s.Page("window:FreeGame/Button", "c1"), path == Path::Plain ? "none" : "yes");
    ASSERT_TRUE(s.h().Tap(path == Path::Close ? "window:FreeGame/bt_close" : "window:FreeGame/Button"));
    if (path == Path::AdRewarded) {
      s.h().Advance(0.3);
      EXPECT_EQ(s.Text("window:FreeGame/Coin"), "13");
      EXPECT_EQ(w.started, 0);
    }
    s.h().Advance(1.5);
    EXPECT_EQ(w.started, 1) << static_cast<int>(path);
    EXPECT_FALSE(s.Showing("FreeGame"));
    EXPECT_EQ(w.context->spinTime, path == Path::AdRewarded ? 13 : 8);
  }
}

// A tap while the total rolls only ends the roll; the next one collects, and
// the window closes the free game 2 s after the win display, once.
TEST(FreeGameWindow, NewStyleCollectWhileRollingThenAgain) {
  Windows w(true);
  ScreenWorld& s = *w.s;
  w.Announce();
  ASSERT_TRUE(s.h().Tap("window:FreeGame/Button"));
  w.Result(5000);
  ASSERT_TRUE(s.Showing("FreeGame"));
  EXPECT_EQ(s.Page("window:FreeGame", "FreeGame"), "Collect");
  EXPECT_EQ(s.Page("window:FreeGame/Button", "c1"), "collect");
  EXPECT_EQ(s.Text("window:FreeGame/free_games_count"), "13");
  EXPECT_EQ(s.Text("window:FreeGame/txt/NU"), "13");
  s.h().Step(3);
  ASSERT_TRUE(s.h().Tap("window:FreeGame/Button"));
  EXPECT_TRUE(s.Showing("FreeGame"));
  EXPECT_EQ(s.Text("window:FreeGame/Coin"), "$5,000");
  ASSERT_TRUE(s.h().Tap("window:FreeGame/Button"));
  EXPECT_FALSE(s.Showing("FreeGame"));
  ASSERT_TRUE(s.h().RunUntil([&] { return w.closed > 0; }, 60 * 30));
  EXPECT_TRUE(w.BgLoops());
  s.h().Advance(5);
  EXPECT_EQ(w.closed, 1);
}

// A window without its buttons logs and moves on: the free game starts at once.
TEST(FreeGameWindow, AWindowWithoutItsButtonsStartsAtOnce) {
  Windows w(true);
  ScreenWorld& s = *w.s;
  ui::Ptr<ui::Window> win;
  for (const auto& r : SlotTools::RetainWindows())
    if (r->name == "FreeGame") win = r;
  ASSERT_NE(win, nullptr);
  win->content()->FindChild("Button")->Dispose();
  SlotGameUI::Inst().BindFreeGameNew(nullptr);
  w.Announce();
  EXPECT_EQ(w.started, 1);
  EXPECT_TRUE(s.h().log().ContainsAt(core::LogLevel::Error, "the free-game window lacks"));
}

}  // namespace
