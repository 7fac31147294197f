/*
 * Checks the flights of icons from a start to an end component, the curve helpers behind them, and
 * a button that can be dragged to a screen edge. Flights run on the tween clock, so a test starts
 * one, advances the harness and then compares w.log, where GOLD events and listener answers stand
 * in the order they came. Times are checked to within a frame, because landings show only on frame
 * boundaries. The drag test fires touch events by hand and reads the resting place back from
 * SlotDB.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/tween/TweenClock.h"
#include "tests/SlotCore/SlotCore/PopupTestWorld.h"

namespace {

using popuptest::kFrame;
using popuptest::PopupWorld;
using Lines = std::vector<std::string>;

class FlyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    start = w.AddToRoot("start", 500, 1500);
    end = w.AddToRoot("end", 100, 100);
    w.BindGold();
  }
  SlotTools::FlyListener Listener() {
    // The listener gets true once, at the end of the whole flight, and false for a landing before
    // it.
    return [this](bool done) { w.Note(done ? "done" : "landed"); };
  }
  // The time of each log line naming `what`.
  std::vector<double> TimesOf(const std::string& what) {
    // Pairs w.log with w.times by index, so the two must stay in step: a test that clears w.log
    // alone cannot use this afterwards.
    std::vector<double> out;
    for (size_t i = 0; i < w.log.size(); ++i)
      if (w.log[i] == what) out.push_back(w.times[i]);
    return out;
  }

  PopupWorld w;
  ui::Ptr<ui::Component> start, end;
};

// Forty coins 0.02 s apart, 0.3 s each: the first lands at 0.30 s (GOLD
// then), the last at 1.08 s, and the end comes 0.01 s later.
TEST_F(FlyTest, CoinFlightTimesAndOneGold) {
  SlotTools::CreateCoinAction(start, 500, Listener(), end);
  EXPECT_EQ(w.RootChildrenNamed("coin_frame"), 40);
  w.h.Advance(1.2);
  EXPECT_EQ(w.log, (Lines{"GOLD 500", "landed", "done"}));
  ASSERT_EQ(TimesOf("landed").size(), 1u);
  EXPECT_NEAR(TimesOf("landed")[0], 0.30, 1e-6);
  // Landings and the end fall on frame boundaries: within one frame of 1.09 s.
  EXPECT_GE(TimesOf("done")[0], 1.09 - 1e-6);
  EXPECT_LT(TimesOf("done")[0], 1.09 + kFrame);
  EXPECT_EQ(w.RootChildrenNamed("coin_frame"), 0) << "icons are disposed as they land";
}

TEST_F(FlyTest, LastCoinLandsAt108) {
  SlotTools::CreateCoinAction(start, 500, Listener(), end);
  // One frame before the expected landing an icon must still be there, and one frame after it
  // none, which holds the time of 1.08 s from both sides.
  w.h.Advance(1.08 - kFrame);
  EXPECT_GE(w.RootChildrenNamed("coin_frame"), 1);
  w.h.Advance(2 * kFrame);
  EXPECT_EQ(w.RootChildrenNamed("coin_frame"), 0);
}

// The plain flight caps at 40 icons and takes a negative count by its size, so -5 flies 5. The
// burst caps at 10, and a negative count there flies nothing, as a case further down shows.
TEST_F(FlyTest, IconCountsAreCapped) {
  struct Case {
    int32_t count;
    bool burst;
    int icons;
  };
  const Case cases[] = {{-5, false, 5}, {100, false, 40}, {100, true, 10}, {3, true, 3}};
  for (const Case& c : cases) {
    // Counted as a difference, so icons already under the root do not matter.
    const int before = w.RootChildrenNamed("prop_coins");
    if (c.burst)
      SlotTools::CreateColelctActionBlast(start, end, {}, {}, {}, "prop_coins", c.count, "common", 1);
    else
      SlotTools::CreateCollectAction(start, end, {}, "prop_coins", c.count, "common", 1, 0,
                                     SlotTools::FLYSTATU::NORMAL_COIN, 0.02f, 0.3f);
    EXPECT_EQ(w.RootChildrenNamed("prop_coins") - before, c.icons) << c.count << (c.burst ? " burst" : "");
    // Long enough for the flight to end before the next row starts.
    w.h.Advance(3);
  }
}

// Three icons: input blocked from the call until the last lands at
// (2n - 1) x 0.08 + 1.1 = 1.5 s; GOLD with every landing.
TEST_F(FlyTest, CoinBurstBlocksInputAndSendsGoldPerLanding) {
  int started = 0;
  // The start callback runs inside the call. Each GOLD carries the full 70, not a third of it, and
  // the last landing answers "done" in place of "landed".
  SlotTools::CreateCoinBlast(
      start, end, 70, {}, Listener(), [&] { ++started; }, "prop_coins", 3, "common", 1);
  EXPECT_EQ(started, 1);
  EXPECT_FALSE(ui::Root::Inst().touchable());
  w.h.Advance(1.5 - kFrame);
  EXPECT_FALSE(ui::Root::Inst().touchable());
  w.h.Advance(2 * kFrame);
  EXPECT_TRUE(ui::Root::Inst().touchable());
  EXPECT_EQ(w.log, (Lines{"GOLD 70", "landed", "GOLD 70", "landed", "GOLD 70", "done"}));
  EXPECT_NEAR(TimesOf("done")[0], 1.5, kFrame + 1e-6);
}

TEST_F(FlyTest, BurstAroundTheStartWhenTheMiddleIsZero) {
  SlotTools::CreateColelctActionBlast(start, end, {0, 0}, {}, {}, "prop_coins", 10, "common", 1);
  w.h.Advance(0.9);  // every icon has burst, none has left
  // The middle of the start component, in root coordinates. The icons spread around it within a
  // radius of 60; the extra 0.001 allows for float rounding.
  const ui::Vec2 s = start->LocalToRoot({0, 0}) + ui::Vec2{50, 50};
  int near = 0;
  for (const auto& c : ui::Root::Inst().children()) {
    if (c->name != "prop_coins") continue;
    const ui::Vec2 d = c->position() - s;
    near += std::sqrt(d.x * d.x + d.y * d.y) <= 60.001f ? 1 : 0;
  }
  EXPECT_EQ(near, 10);
}

// Nothing to fly, or nothing to fly between: the end at once, input back.
TEST_F(FlyTest, FlightsThatCannotFlyEndAtOnce) {
  struct Case {
    const char* name;
    std::function<void()> run;
    const char* error;  // logged, or null
  };
  auto gone = w.AddToRoot("gone", 0, 0);
  gone->Dispose();
  // The error texts say that the start or the end of the collect animation does not exist or was
  // disposed. Rows without an icon count as a flight already finished and log nothing.
  const Case cases[] = {
      {"plain, no icon",
       [&] {
         SlotTools::CreateCollectAction(start, end, Listener(), "prop_coins", 0, "common", 1, 0,
                                        SlotTools::FLYSTATU::NORMAL_COIN, 0.02f, 0.3f);
       },
       nullptr},
      {"burst, no icon",
       [&] {
         SlotTools::CreateColelctActionBlast(start, end, {}, Listener(), {}, "prop_coins", -2, "common", 1);
       },
       nullptr},
      {"plain, start disposed",
       [&] {
         SlotTools::CreateCollectAction(gone, end, Listener(), "prop_coins", 5, "common", 1, 0,
                                        SlotTools::FLYSTATU::NORMAL_COIN, 0.02f, 0.3f);
       },
       "收集动画起点不存在或已被销毁"},
      {"burst, end absent",
       [&] {
         SlotTools::CreateColelctActionBlast(start, nullptr, {}, Listener(), {}, "prop_coins", 3, "common",
                                             1);
       },
       "收集动画终点不存在或已被销毁"},
      {"coins, no end and no coin counter", [&] { SlotTools::CreateCoinAction(start, 10, Listener()); },
       "收集动画终点不存在或已被销毁"},
  };
  for (const Case& c : cases) {
    w.log.clear();
    w.h.log().Clear();
    c.run();
    // Checked before time moves: the listener must hear its end within the call, since a caller
    // waiting for it would otherwise hang. The second check, after a second, rules out a repeat.
    EXPECT_EQ(w.log, (Lines{"done"})) << c.name;
    EXPECT_TRUE(ui::Root::Inst().touchable()) << c.name;
    if (c.error) {
      EXPECT_TRUE(w.h.log().ContainsAt(core::LogLevel::Error, c.error)) << c.name;
    }
    w.h.Advance(1);
    EXPECT_EQ(w.log, (Lines{"done"})) << c.name << ": nothing more";
  }
}

// With no end given, the coins fly to the game's coinPosition. The "coin_fly" component beside
// that counter is visible while they land: at 0.35 s the first has landed, and at 1.35 s the
// flight, over at about 1.09 s, has hidden it again.
TEST_F(FlyTest, CoinFlightGoesToTheGameCounterAndShowsItsIndicator) {
  auto bar = w.AddToRoot("TopBar", 0, 0, 1080, 200);
  auto coin = std::make_shared<ui::Component>();
  coin->name = "coin";
  auto indicator = std::make_shared<ui::Component>();
  indicator->name = "coin_fly";
  indicator->SetVisible(false);
  bar->AddChild(coin);
  bar->AddChild(indicator);
  w.game->coinPosition = coin;
  SlotTools::CreateCoinAction(start, 9, Listener());
  w.h.Advance(0.35);
  EXPECT_TRUE(indicator->visible());
  w.h.Advance(1);
  EXPECT_FALSE(indicator->visible());
  EXPECT_EQ(w.log, (Lines{"GOLD 9", "landed", "done"}));
}

TEST_F(FlyTest, CurveHelpers) {
  // A cubic curve: at 0.5 the weights are 1/8, 3/8, 3/8 and 1/8, so 0, 1, 2, 3 give 0.375 + 0.75 +
  // 0.375 = 1.5. At 0 and 1 only the first and last points count.
  EXPECT_FLOAT_EQ(SlotTools::BezierAt(0, 1, 2, 3, 0.5f), 1.5f);
  EXPECT_FLOAT_EQ(SlotTools::BezierAt(4, 9, 9, 7, 0), 4);
  EXPECT_FLOAT_EQ(SlotTools::BezierAt(4, 9, 9, 7, 1), 7);
  for (int i = 0; i < 200; ++i) {
    // The inner bound of 30 is 60 times the square root of 0.25, not 60 times 0.25. The points are
    // random, hence 200 draws and a small tolerance.
    const ui::Vec2 p = SlotTools::RandomPointInCircle(0.25f, 60);
    const float r = std::sqrt(p.x * p.x + p.y * p.y);
    EXPECT_GE(r, 30 - 1e-3f);
    EXPECT_LE(r, 60 + 1e-3f);
  }
  std::vector<ui::Vec2> points;
  tween::Sequence seq = tween::TweenClock::lib().NewSequence();
  seq.Append(SlotTools::GetFlyTween({0, 0}, {100, 200}, 0.5f, [&](ui::Vec2 p) { points.push_back(p); }));
  // Runs past the 0.5 s of the tween, so the last point reported must be the exact target.
  w.h.Advance(0.6);
  ASSERT_FALSE(points.empty());
  EXPECT_EQ(points.back(), (ui::Vec2{100, 200}));
}

TEST_F(FlyTest, ScratchDoesNothing) {
  // Not even the listener is called, so a caller must not wait for "done" from this one.
  SlotTools::CreateScratchAction(start, end, 3, Listener(), 1, 0);
  w.h.Advance(1);
  EXPECT_TRUE(w.log.empty());
}

// Released with its middle left of the screen's it snaps left, else right;
// with onlyLeft always left; dragged off the top it comes back down. It rests
// wholly on the screen whether its position is its top left or its centre
// (a pivot anchor). A saved place restores its y only.
TEST(FreeMove, SnapsToAnEdgeAndKeepsItsPlace) {
  struct Case {
    ui::Vec2 from, to;
    bool onlyLeft;
    bool centred;
    ui::Vec2 rest;
  };
  // The rests follow from a 120 x 120 button on a screen of 1080 x 1920. A centre rests at 60 or
  // 1080 - 60 = 1020, a top left at 0 or 1080 - 120 = 960. Heights are held the same way: a top
  // left dropped at 2000 comes back to 1920 - 120 = 1800.
  const Case cases[] = {
      {{800, 900}, {300, 1000}, false, true, {60, 1000}},
      {{300, 900}, {900, 1000}, false, true, {1020, 1000}},
      {{300, 900}, {900, 1000}, true, true, {60, 1000}},
      {{500, 900}, {200, 10}, false, true, {60, 60}},
      {{800, 900}, {300, 1000}, false, false, {0, 1000}},
      {{300, 900}, {900, 1000}, false, false, {960, 1000}},
      {{300, 900}, {900, 1000}, true, false, {0, 1000}},
      {{500, 900}, {200, -50}, false, false, {0, 0}},
      {{500, 900}, {200, 2000}, false, false, {0, 1800}},
  };
  for (const Case& c : cases) {
    PopupWorld w;
    // FreeMove keeps the place in SlotDB, so the login comes before it.
    SlotDB::InitWithUUID("p");
    auto btn = std::make_shared<ui::Button>();
    btn->name = "hot";
    btn->SetSize(120, 120);
    if (c.centred) btn->SetPivot(0.5f, 0.5f, true);
    btn->SetPosition(c.from);
    ui::Root::Inst().AddChild(btn);
    SlotTools::FreeMove(btn, "hot_btn_", c.onlyLeft);
    // Touches in screen points, fixed while the button follows them.
    const ui::Vec2 grab = btn->LocalToGlobal({60, 60});
    // The finger moves by the same offset as the button should, so where it took hold does not
    // matter.
    const ui::Vec2 drop = grab + (c.to - c.from);
    btn->onTouchBegin.Fire({btn.get(), grab});
    // Ten moves with a frame after each; at f = 10 the touch is exactly on the drop point.
    for (int f = 1; f <= 10; ++f) {
      btn->onTouchMove.Fire({btn.get(), grab + (drop - grab) * (f / 10.0f)});
      w.h.Step();
    }
    btn->onTouchEnd.Fire({btn.get(), drop});
    // Gives the slide to the edge time to finish before the position is read.
    w.h.Advance(0.4);
    EXPECT_NEAR(btn->x(), c.rest.x, 0.01f);
    EXPECT_NEAR(btn->y(), c.rest.y, 0.01f);
    // The keys are the given prefix plus "x" and "y". The default of -1 equals none of the rests,
    // so a value that was not saved fails the check.
    EXPECT_FLOAT_EQ(SlotDB::Inst("default").GetFloat("hot_btn_x", -1), c.rest.x);
    EXPECT_FLOAT_EQ(SlotDB::Inst("default").GetFloat("hot_btn_y", -1), c.rest.y);

    // A second button with the same prefix stands for the next time the screen is built. It is
    // placed at 300, 300 first, so that the restored y is seen to replace the designed one.
    auto again = std::make_shared<ui::Button>();
    again->SetSize(120, 120);
    again->SetPosition(300, 300);
    SlotTools::FreeMove(again, "hot_btn_", c.onlyLeft);
    EXPECT_EQ(again->position(), (ui::Vec2{300, c.rest.y})) << "the designed x is kept";
  }
}

}  // namespace
