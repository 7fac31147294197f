/*
 * Drives the boss fight on a running game screen: blood bars, hurt and defeat steps, victory
 * rewards, the feature buy and the free-game windows. The tests write the fight's state straight
 * into BossBattleMaster, send a message or an event, advance the harness clock, and then read
 * nodes, windows and the player's gold. State has to be set before the trigger, because the
 * handlers act on what they find there. Where a test passes a continuation to Trigger, its flag or
 * counter tells when the screen lets the game go on.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/SlotGame/SpinPipeline.h"
#include "ThemeGame/Themes/BossBattle/BossBattle.h"
#include "platform/ui/ProgressBar.h"
#include "tests/ThemeGame/GameUI/ScreenTestWorld.h"

namespace {

using screentest::ScreenWorld;

constexpr const char* kBoss = "theme_fixtureboss";

screentest::Options Boss(int64_t coins = 1000000) {
  screentest::Options o;
  o.theme = kBoss;
  o.scripted = false;
  o.coins = coins;
  return o;
}

// Returns a reference into the master, so writes through it change the live fight. Call it afresh
// after a boss change, since a kept reference may still point to the boss that was beaten.
BossBattle& Current() {
  return BossBattleMaster::Inst().CurrentBoss();
}

// A theme view without "boss_blood" binds none of the boss handlers.
TEST(BossScreen, ThemeWithoutBarsGetsNoHandlers) {
  ScreenWorld s;
  const num::BigInt before = s.player->GetGold();
  // Zero blood and ON_BOSS_DEAD together would lead to the reward on a boss screen, so unchanged
  // gold after ten seconds shows that nothing answered.
  Current().blood = 0;
  bool next = false;
  SlotUIMaster::Inst().Trigger(SlotUIMSG::ON_BOSS_DEAD, {}, [&next] { next = true; });
  s.h().Advance(10);
  EXPECT_FALSE(s.Showing("popup_result"));
  EXPECT_EQ(s.player->GetGold(), before);
}

TEST(BossScreen, BloodPicksItsSegment) {
  // A value of -1 means that the bar's value is not checked. Only a false in visible is asserted;
  // a true there checks nothing. At 0.5 the first bar is hidden, the second stands at 0.5 and the
  // last is full at 1.
  struct Case {
    float blood;
    bool visible[3];
    double value[3];
    std::string percent;
  } cases[] = {
      {0.5f, {false, true, true}, {-1, 0.5, 1}, "50%"},
      {0.0f, {false, false, true}, {-1, -1, 0}, "0%"},
      {1.0f, {true, true, true}, {1, 1, -1}, "100%"},
  };
  ScreenWorld s(Boss());
  s.h().Advance(3);
  const char* names[] = {"boss_blood1", "boss_blood2", "boss_blood"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.blood);
    Current().blood = c.blood;
    // Writing the field alone does not announce a change, so the test sends an event and gives the
    // screen half a second before it reads the bars.
    SlotEvent::Trigger("bet_changed", std::any(int32_t{-1}));
    s.h().Advance(0.5);
    for (int i = 0; i < 3; ++i) {
      auto bar = s.Find<ui::ProgressBar>(s.Root() + "/" + names[i]);
      ASSERT_NE(bar, nullptr);
      if (!c.visible[i]) {
        EXPECT_FALSE(bar->visible()) << names[i];
      }
      if (c.value[i] >= 0) {
        EXPECT_NEAR(bar->value(), c.value[i], 1e-6) << names[i];
      }
    }
    EXPECT_EQ(s.Text(s.Root() + "/blood"), c.percent);
  }
}

TEST(BossScreen, HurtWaitsForTheBarAtFiveHundredthsASecond) {
  // The wait is the blood lost divided by 0.05: from 0.5 to 0.48 is 0.02, which gives 0.4 s. From
  // 0.9 to 0.7 the same sum would give 4 s, but the expected wait is 1 s.
  struct Case {
    float last, now;
    double seconds;
  } cases[] = {{0.5f, 0.48f, 0.4}, {0.9f, 0.7f, 1.0}};
  ScreenWorld s(Boss());
  s.h().Advance(3);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    Current().lastBlood = c.last;
    Current().blood = c.now;
    bool next = false;
    SlotUIMaster::Inst().Trigger(SlotUIMSG::ON_BOSS_HURT, std::any(false), [&next] { next = true; });
    // The two steps close in on the moment of the call: it must not have come 0.1 s before the
    // expected time and must have come 0.05 s after it.
    s.h().Advance(c.seconds - 0.1);
    EXPECT_FALSE(next);
    s.h().Advance(0.15);
    EXPECT_TRUE(next);
  }
}

// Beating boss 1 pays 15 history bets and 1.5M, then the box pays one of the
// reward and 0.8 of it; the next boss comes on and the spin goes on.
TEST(BossScreen, VictoryPaysTheRewardAndTheBox) {
  ScreenWorld s(Boss());
  s.h().Advance(3);
  BossBattleMaster& m = BossBattleMaster::Inst();
  // The index goes first, so that the writes through Current() below land on the boss that the
  // victory is then counted for.
  m.currentBossIdx = 1;
  Current().liveCount = 1;
  Current().blood = 0;
  // Worked out before the trigger, because the victory raises this boss's liveCount from 1 to 2
  // and the reward belongs to the fight just won.
  const uint64_t reward = BossBattle::VictoryReward(1, 1, SlotTools::HistoryBet());
  const num::BigInt before = s.player->GetGold();
  bool next = false;
  SlotUIMaster::Inst().Trigger(SlotUIMSG::ON_BOSS_DEAD, {}, [&next] { next = true; });
  ASSERT_TRUE(s.h().RunUntil([&s] { return s.Showing("popup_box"); }, 60 * 20));
  // The reward is already in the player's gold when the box window shows, before any box is
  // tapped.
  EXPECT_EQ(s.player->GetGold(), before + num::BigInt(reward));
  EXPECT_EQ(m.currentBossIdx, 2);
  EXPECT_EQ(m.bossBattles[1].liveCount, 2);
  ASSERT_TRUE(s.h().Tap("window:popup_box/box1"));
  ASSERT_TRUE(s.h().RunUntil([&next] { return next; }, 60 * 20));
  // Taking off the starting gold and the known reward leaves just what the box paid.
  const num::BigInt box = s.player->GetGold() - before - num::BigInt(reward);
  // The cast drops the fraction: a reward of 1500001 gives 1200000.8 and so 1200000.
  const auto less = static_cast<uint64_t>(0.8 * static_cast<double>(reward));
  EXPECT_TRUE(box == num::BigInt(reward) || box == num::BigInt(less)) << box.ToString();
  // When the continuation runs, the next boss is already in place with full blood and the bet now
  // played.
  EXPECT_EQ(Current().blood, 1.0f);
  EXPECT_EQ(Current()._currentBet, s.game().GetBet());
}

// Out of spins: each video in the same fight adds 10 more, up to 50; a
// decline revives the boss.
TEST(BossScreen, DefeatOffersMoreSpinsEachVideo) {
  ScreenWorld s(Boss());
  s.h().Advance(3);
  s.sdk().SetRewardedAvailable(true);
  Current().blood = 0.25f;
  // The rounds share one fight, so the offer grows from round to round. The repeated 50 shows that
  // it stays at the limit.
  for (int expected : {20, 30, 40, 50, 50}) {
    SCOPED_TRACE(expected);
    // Emptied in each round, so that the count after the video equals the offer alone and not a
    // sum with earlier spins.
    Current().leftSpinCount = 0;
    bool next = false;
    SlotUIMaster::Inst().Trigger(SlotUIMSG::ON_BOSS_SPIN_END, {}, [&next] { next = true; });
    EXPECT_TRUE(s.Showing("popup_result"));
    EXPECT_EQ(s.PageIndex("window:popup_result"), 1);
    ASSERT_TRUE(s.h().RunUntil([&s] { return s.Showing("popup_extrachance"); }, 60 * 5));
    EXPECT_EQ(s.Text("window:popup_extrachance/count"), "+" + std::to_string(expected) + " SPINS");
    ASSERT_TRUE(s.h().Tap("window:popup_extrachance/watch"));
    ASSERT_TRUE(s.h().RunUntil([&next] { return next; }, 60 * 5));
    EXPECT_EQ(Current().leftSpinCount, expected);
    // A video buys spins only: the boss keeps its 0.25 blood. The decline further down sets it
    // back to 1 and gives 100 spins.
    EXPECT_EQ(Current().blood, 0.25f);
    s.h().Advance(0.5);
  }
  Current().leftSpinCount = 0;
  bool next = false;
  SlotUIMaster::Inst().Trigger(SlotUIMSG::ON_BOSS_SPIN_END, {}, [&next] { next = true; });
  ASSERT_TRUE(s.h().RunUntil([&s] { return s.Showing("popup_extrachance"); }, 60 * 5));
  ASSERT_TRUE(s.h().Tap("window:popup_extrachance/bt_close"));
  ASSERT_TRUE(s.h().RunUntil([&next] { return next; }, 60 * 5));
  EXPECT_EQ(Current().blood, 1.0f);
  EXPECT_EQ(Current().leftSpinCount, 100);
}

// The feature buy costs 100 bets: at bet 5000, 500000 coins.
TEST(BossScreen, FeatureBuyCostsAHundredBets) {
  struct Case {
    int64_t coins;
    bool bought;
  } cases[] = {{400000, false}, {600000, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.coins);
    // A new world for each case, so that neither gold nor an open window carries over.
    ScreenWorld s(Boss(c.coins));
    s.h().Advance(3);
    s.player->SetBetLevel(1);
    ASSERT_EQ(s.game().GetBet(), 5000u);
    // The trailing underscore is needed because short is a C++ keyword.
    int short_ = 0;
    SlotUIMaster::Inst().BindUI(SlotUIMSG::GOLD_NOT_ENOUGH,
                                [&short_](const std::any&, SlotNextAction) { ++short_; });
    s.Listen({"win"});
    ASSERT_TRUE(s.h().Tap(s.Root() + "/feature"));
    ASSERT_TRUE(s.Showing("popup_featuregame"));
    // The same window serves a won free game, where this controller is on page "game"; here it
    // must be on "ad".
    EXPECT_EQ(s.Page("window:popup_featuregame", "c1"), "ad");
    EXPECT_EQ(s.Count("win free"), 0);  // an offer, not a free game won
    EXPECT_EQ(s.Text("window:popup_featuregame/free_games_text"),
              SlotTools::FormatGoldUnit(num::BigInt(500000), 0, 11));
    ASSERT_TRUE(s.h().Tap("window:popup_featuregame/buy"));
    if (c.bought) {
      EXPECT_EQ(short_, 0);
      EXPECT_FALSE(s.Showing("popup_featuregame"));
      // The bought spin starts at once and takes no bet.
      EXPECT_EQ(s.player->GetGold(), num::BigInt(c.coins - 500000));
    } else {
      // A refused buy asks for gold once, takes nothing and leaves the offer open.
      EXPECT_EQ(short_, 1);
      EXPECT_EQ(s.player->GetGold(), num::BigInt(c.coins));
      EXPECT_TRUE(s.Showing("popup_featuregame"));
    }
  }
}

// The boss themes' own free-game windows: the start offers five more spins
// for a video and starts on close; the result counts up, a first collect
// shows the total, the second pays the win message and closes the free game.
TEST(BossScreen, FreeGameWindows) {
  ScreenWorld s(Boss());
  s.h().Advance(3);
  s.sdk().SetRewardedAvailable(true);
  std::vector<std::string> sent;
  for (SlotUIMSG msg : {SlotUIMSG::START_FREE_GAME, SlotUIMSG::FREE_GAME_CLOSED}) {
    // Here msg is captured by value because the loop variable changes; sent is shared by both
    // handlers, so it keeps the order in which the messages came.
    SlotUIMaster::Inst().BindUI(msg, [&sent, msg](const std::any&, SlotNextAction) {
      sent.push_back(std::string(SlotUIMSGName(msg)));
    });
  }
  bool next = false;
  s.Listen({"win"});
  SlotUIMaster::Inst().Trigger(SlotUIMSG::WIN_FREE_GAME, std::any(int32_t{10}), [&next] { next = true; });
  ASSERT_TRUE(s.Showing("popup_featuregame"));
  EXPECT_EQ(s.Count("win free"), 1);
  EXPECT_EQ(s.Page("window:popup_featuregame", "c1"), "game");
  EXPECT_EQ(s.Text("window:popup_featuregame/free_games_text"), "10");
  ASSERT_TRUE(s.h().Tap("window:popup_featuregame/freespin"));
  ASSERT_TRUE(
      s.h().RunUntil([&s] { return s.Text("window:popup_featuregame/free_games_text") == "15"; }, 60 * 5));
  // The new count of 15 shows while the start is still held back; the continuation comes later,
  // when the window closes.
  EXPECT_FALSE(next);
  ASSERT_TRUE(s.h().RunUntil([&next] { return next; }, 60 * 5));
  EXPECT_EQ(sent, (std::vector<std::string>{"START_FREE_GAME"}));

  s.Listen({"get_freegame_reward"});
  SpinPipeline::Current()->setTotalWin(3000);  // below a big win: no popup in between
  SlotUIMaster::Inst().Trigger(SlotUIMSG::FREE_GAME_COMPLETED, std::any(int32_t{8}));
  ASSERT_TRUE(s.Showing("Window_FreeGame"));
  EXPECT_EQ(s.Text("window:Window_FreeGame/free_games_text"), "8 FREE GAMES");
  ASSERT_TRUE(s.h().Tap("window:Window_FreeGame/collect"));
  EXPECT_TRUE(s.Showing("Window_FreeGame")) << s.Text("window:Window_FreeGame/free_win_gold");
  ASSERT_TRUE(s.h().Tap("window:Window_FreeGame/collect"));
  EXPECT_FALSE(s.Showing("Window_FreeGame"));
  ASSERT_TRUE(s.h().RunUntil([&sent] { return sent.size() == 2; }, 60 * 10));
  EXPECT_EQ(sent.back(), "FREE_GAME_CLOSED");
  EXPECT_EQ(s.Count("get_freegame_reward 0"), 1);
}

// Without the boss's loader the fight goes on: each hurt and the victory
// call their continuation once.
TEST(BossScreen, AMissingLoaderRunsEachContinuationOnce) {
  ScreenWorld s(Boss());
  s.h().Advance(3);
  auto loader = s.Find(s.Root() + "/boss1");
  ASSERT_NE(loader, nullptr);
  s.view->RemoveChild(*loader, true);
  int next = 0;
  Current().lastBlood = 0.5f;
  Current().blood = 0.45f;
  // Both payload values are sent, since each must reach its continuation without the loader. The
  // drop of 0.05 means a wait of 1 s, which the 2 s below cover.
  for (bool second : {false, true})
    SlotUIMaster::Inst().Trigger(SlotUIMSG::ON_BOSS_HURT, std::any(second), [&next] { ++next; });
  s.h().Advance(2);
  EXPECT_EQ(next, 2);
  Current().blood = 0;
  // This is a hurt message, not ON_BOSS_DEAD: with blood at 0 it leads on to the victory and the
  // box, and its continuation must still run just once.
  SlotUIMaster::Inst().Trigger(SlotUIMSG::ON_BOSS_HURT, std::any(false), [&next] { ++next; });
  ASSERT_TRUE(s.h().RunUntil([&s] { return s.Showing("popup_box"); }, 60 * 20));
  ASSERT_TRUE(s.h().Tap("window:popup_box/box1"));
  ASSERT_TRUE(s.h().RunUntil([&next] { return next == 3; }, 60 * 20));
  // RunUntil stops as soon as the count is 3, so five more seconds give a late second call time to
  // show up as 4.
  s.h().Advance(5);
  EXPECT_EQ(next, 3);
  EXPECT_EQ(BossBattleMaster::Inst().currentBossIdx, 1);
}

}  // namespace
