// The theme free-game popups: the two announcements and the two results a
// theme opens for free games of its own rules, from its package.

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>

#include "ThemeGame/SlotGame/SpinPipeline.h"
#include "ThemeGame/SlotGame/Target/TargetController.h"
#include "tests/ThemeGame/GameUI/ScreenTestWorld.h"

namespace {

using screentest::ScreenWorld;

// A theme whose feature opens the popups: announce, play its free spins, conclude.
struct PopupTheme {
  explicit PopupTheme(ScreenWorld& s) : s(s) {}
  void Announce(bool newStyle, int adCount) {
    auto start = [this] {
      ++starts;
      SpinPipeline::Create(8, 0, true);
    };
    auto bind = [this](std::shared_ptr<ui::Component>) { ++binds; };
    if (newStyle) {
      s.game().PopupWinFreeGameNew(8, adCount, start, bind, "FreeGame");
    } else {
      s.game().PopupWinFreeGame(8, adCount, start, bind, "FreeGameStart", true);
    }
  }
  void Conclude(bool newStyle, const std::string& comp) {
    SpinPipeline::Current()->setTotalWin(7000);
    auto done = [this] { ++collected; };
    if (newStyle) {
      s.game().PopupCollectFreeGameNew(13, done, comp);
    } else {
      s.game().PopupCollectFreeGame(13, done, comp, false);
    }
  }
  ScreenWorld& s;
  int starts = 0;
  int binds = 0;
  int collected = 0;
};

TEST(FreeGamePopups, OldAnnouncementOffersTheVideoOnlyWithCoinsAndAnAd) {
  struct Case {
    int adCount;
    bool video;
    int page;
  };
  for (const Case& c : {Case{0, true, 1}, Case{5, false, 1}, Case{5, true, 2}}) {
    ScreenWorld s;
    s.sdk().SetRewardedAvailable(c.video);
    PopupTheme t(s);
    t.Announce(false, c.adCount);
    ASSERT_TRUE(s.Showing("FreeGameStart"));
    EXPECT_EQ(t.binds, 1);
    EXPECT_EQ(s.Text("window:FreeGameStart/free_count"), "8");
    EXPECT_EQ(s.PageIndex("window:FreeGameStart"), c.page) << c.adCount << c.video;
    if (c.page == 2) {
      ASSERT_TRUE(s.h().Tap("window:FreeGameStart/freespin"));
      s.h().Advance(0.5);
      EXPECT_EQ(s.Text("window:FreeGameStart/free_count"), "13");
      s.h().Advance(1.0);
    } else {
      ASSERT_TRUE(s.h().Tap("window:FreeGameStart/start"));
    }
    EXPECT_EQ(t.starts, 1);
    EXPECT_FALSE(s.Showing("FreeGameStart"));
    EXPECT_EQ(s.game()._controller->_gameType, SlotGameType::FREE_GAME);
    EXPECT_EQ(s.audio().Music(), "free");
  }
}

// The new announcement's "bt_close" starts the free game at once, without the video.
TEST(FreeGamePopups, NewAnnouncementCloseStartsWithoutTheVideo) {
  ScreenWorld s;
  s.sdk().SetRewardedAvailable(true);
  PopupTheme t(s);
  t.Announce(true, 5);
  ASSERT_TRUE(s.Showing("FreeGame"));
  EXPECT_EQ(s.Page("window:FreeGame/Button", "c1"), "yes");
  ASSERT_TRUE(s.h().Tap("window:FreeGame/bt_close"));
  EXPECT_EQ(t.starts, 1);
  EXPECT_FALSE(s.Showing("FreeGame"));
  EXPECT_EQ(SpinPipeline::Current()->spinTime, 8);
}

// Announcing during a free spin keeps the running total; otherwise it starts at 0.
TEST(FreeGamePopups, AnnouncingKeepsTheTotalOnlyInAFreeSpin) {
  for (bool freeSpin : {false, true}) {
    ScreenWorld s;
    SpinPipeline::Current()->setTotalWin(4000);
    s.game().GetSlotWin()->_isFreeSpin = freeSpin;
    PopupTheme t(s);
    t.Announce(false, 0);
    EXPECT_EQ(SpinPipeline::Current()->totalWin(), freeSpin ? 4000u : 0u);
  }
}

// The results: the old one rests on "result" (a comp other than "FreeGame");
// collect ends the free game and goes on after the win display, once, however
// often it is tapped.
TEST(FreeGamePopups, ResultsCollectAndEndTheFreeGame) {
  struct Case {
    bool newStyle;
    const char* comp;
    const char* button;
    int page;
  };
  for (const Case& c : {Case{false, "FreeGameResult", "collect", 1}, Case{true, "FreeGame", "Button", 1}}) {
    ScreenWorld s;
    PopupTheme t(s);
    const auto base = SpinPipeline::Current();
    SpinPipeline::Create(8, 0, true);
    int resumed = 0;
    s.game().PushSpinEndHandler([&] { ++resumed; });
    t.Conclude(c.newStyle, c.comp);
    const std::string win = std::string("window:") + c.comp;
    ASSERT_TRUE(s.Showing(c.comp)) << c.comp;
    EXPECT_EQ(s.PageIndex(win), c.page) << c.comp;
    EXPECT_EQ(s.Text(win + "/Coin"), "7,000");
    ui::Ptr<ui::Button> button = s.Find<ui::Button>(win + "/" + c.button);
    ASSERT_TRUE(s.h().Tap(win + "/" + c.button));
    if (button) button->FireClick(false);
    EXPECT_FALSE(s.Showing(c.comp));
    s.h().Advance(10);
    EXPECT_EQ(t.collected, 1) << c.comp;
    EXPECT_EQ(resumed, 1) << c.comp;
    EXPECT_EQ(SpinPipeline::Current(), base);
    EXPECT_EQ(s.game()._controller->_gameType, SlotGameType::MAIN_GAME);
    EXPECT_FALSE(s.game().GetSlotWin()->_isFreeSpin);
  }
}

}  // namespace
