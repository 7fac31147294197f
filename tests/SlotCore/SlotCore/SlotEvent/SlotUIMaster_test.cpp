/*
 * Pins down a message hub in which a message has at most one handler, and triggering it passes
 * that handler a std::any payload and a continuation. The handler decides when, or whether, the
 * continuation runs, so game flow can wait for a window to close. The tests bind lambdas, trigger
 * messages and compare what the lambdas recorded. The last test fixes the numeric value and the
 * name of each message.
 */
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Lazy.h"

namespace {

// The lambdas bound here capture the test's locals by reference, so no binding may outlive its
// test. Resetting the singletons on both sides of a test ensures that, and also hides whatever ran
// before.
class SlotUIMasterTest : public ::testing::Test {
 protected:
  void SetUp() override { core::ResetAllSingletons(); }
  void TearDown() override { core::ResetAllSingletons(); }
  static SlotUIMaster& ui() { return SlotUIMaster::Inst(); }
  // Handlers append here in the order they run, so one comparison checks which ran, how often and
  // in what order.
  std::vector<std::string> calls;
};

TEST_F(SlotUIMasterTest, UnboundMessageDropsPayloadAndContinuation) {
  bool continued = false;
  // With no handler the continuation is dropped, not run at once, so a flow that waits on it stops
  // here.
  ui().Trigger(SlotUIMSG::LEVEL_UPGRADE, std::any(3), [&] { continued = true; });
  EXPECT_FALSE(continued);
}

TEST_F(SlotUIMasterTest, BindReplacesAndClearUnbindsAll) {
  ui().BindUI(SlotUIMSG::SPIN, [&](const std::any&, SlotNextAction) { calls.push_back("first"); });
  // A second bind for the same message replaces the first, so SPIN below records only "second".
  ui().BindUI(SlotUIMSG::SPIN, [&](const std::any&, SlotNextAction) { calls.push_back("second"); });
  ui().BindUI(SlotUIMSG::DIAMOND, [&](const std::any&, SlotNextAction) { calls.push_back("diamond"); });
  ui().Trigger(SlotUIMSG::SPIN);
  ui().Trigger(SlotUIMSG::DIAMOND);
  ui().Clear();
  // After Clear both triggers find no handler and add nothing, which leaves two entries from four
  // triggers.
  ui().Trigger(SlotUIMSG::SPIN);
  ui().Trigger(SlotUIMSG::DIAMOND);
  EXPECT_EQ(calls, (std::vector<std::string>{"second", "diamond"}));
}

TEST_F(SlotUIMasterTest, HandlerGetsPayloadAndCallsTheContinuationWhenDone) {
  SlotNextAction pending;
  ui().BindUI(SlotUIMSG::WIN_FREE_GAME, [&](const std::any& data, SlotNextAction next) {
    calls.push_back("shown " + std::to_string(std::any_cast<int>(data)));
    // The handler returns without calling the continuation and moves it out, so it has to stay
    // valid after Trigger has returned.
    pending = std::move(next);  // called when the window closes
  });
  ui().Trigger(SlotUIMSG::WIN_FREE_GAME, std::any(8), [&] { calls.push_back("go on"); });
  EXPECT_EQ(calls, (std::vector<std::string>{"shown 8"}));
  // Stops the test here if no continuation arrived, before the next line would call an empty one.
  ASSERT_TRUE(pending);
  pending();
  EXPECT_EQ(calls, (std::vector<std::string>{"shown 8", "go on"}));
}

TEST_F(SlotUIMasterTest, TriggerWinSendsAWinAction) {
  WIN_ACTION got;
  bool continued = false;
  ui().BindUI(SlotUIMSG::WIN, [&](const std::any& data, SlotNextAction next) {
    // std::any_cast needs the exact stored type, so the payload must be a WIN_ACTION and not a
    // bare number.
    got = std::any_cast<WIN_ACTION>(data);
    next();
  });
  ui().TriggerWin(
      1500, [&] { continued = true; }, true);
  EXPECT_EQ(got.count, 1500u);
  EXPECT_TRUE(got.flipWinText);
  EXPECT_TRUE(continued);
}

TEST_F(SlotUIMasterTest, TriggerGoldSendsTheDeltaAsBigInt) {
  std::vector<std::string> deltas;
  bool hadContinuation = false;
  ui().BindUI(SlotUIMSG::GOLD, [&](const std::any& data, SlotNextAction next) {
    deltas.push_back(std::any_cast<num::BigInt>(data).ToString());
    // The flag accumulates over all three triggers, so a continuation in any one of them fails the
    // test. Gold handlers get an empty one and must not call it unchecked.
    hadContinuation = hadContinuation || static_cast<bool>(next);
  });
  ui().TriggerGold(num::BigInt(-2000));
  ui().TriggerGold(num::BigInt(0));
  // This delta is above the 64-bit range, so it arrives intact only if it stays a BigInt all the
  // way. The zero before it is delivered too, not skipped.
  ui().TriggerGold(*num::BigInt::Parse("100000000000000000000"));
  EXPECT_EQ(deltas, (std::vector<std::string>{"-2000", "0", "100000000000000000000"}));
  EXPECT_FALSE(hadContinuation);
}

TEST_F(SlotUIMasterTest, HandlerMayRebindOrClearWhileItRuns) {
  std::string captured = "kept alive";
  // The string is captured by value and so lives inside the handler itself. Rebinding and clearing
  // remove that handler from the hub during its own call, so Trigger has to keep it alive until it
  // returns.
  ui().BindUI(SlotUIMSG::GOLD, [&, captured](const std::any&, SlotNextAction) {
    ui().BindUI(SlotUIMSG::GOLD, [&](const std::any&, SlotNextAction) { calls.push_back("rebound"); });
    ui().Clear();
    calls.push_back(captured);  // the running handler's captures are still there
  });
  ui().TriggerGold(num::BigInt(0));
  // Clear also removed the "rebound" handler, so this second trigger records nothing.
  ui().TriggerGold(num::BigInt(0));
  EXPECT_EQ(calls, (std::vector<std::string>{"kept alive"}));
}

TEST(SlotUIMSG, EightySevenValuesInDeclarationOrder) {
  // The position in this list is the expected numeric value, so a message inserted in the middle
  // shifts all later ones and fails the loop.
  const char* const names[] = {
      "GOLD",
      "WIN",
      "STEP_WIN",
      "BET_CHANGED",
      "MAX_BET_TIP",
      "GOLD_NOT_ENOUGH",
      "SPIN_STARTED",
      "SPIN_STOPPED",
      "SPIN",
      "AUTO_SPIN_TIME",
      "LEVEL_UPGRADE",
      "EXP_CHANGED",
      "TOGGLE_EXP_INFO",
      "FREE_GAME_COMPLETED",
      "FREE_GAME_STARTED",
      "FREE_GAME_CLOSED",
      "FREE_GAME_ANIMATION",
      "WIN_FREE_GAME",
      "START_FREE_GAME",
      "BONUS_GAME_WHEEL",
      "RATEUS",
      "DAILY_BONUS",
      "SHOW_VIDEO_AD_COIN",
      "SHOW_FREE_COIN_CARD",
      "CLICK_VIDEO_AD",
      "SPECIAL_OFFER",
      "CHANGE_JACKPOT_STATE",
      "WIN_JACKPOT",
      "SHOW_DOUBLE_TICKET",
      "UPDATE_TICKET_COUNT",
      "UPGRADE_APP",
      "POPUP_VEGAS_NIGHT",
      "UPDATE_VEGAS_NIGHT",
      "UPDATE_BATCH_SPIN_BTN",
      "TASK_COMPLETE_COUNT",
      "DAILY_MISSION_RED",
      "WEEK_MISSION_RED",
      "BATTLE_PASS_RED",
      "SHOW_GAME_EVENT",
      "WIN_RESPIN_GAME",
      "ON_RESPIN_FRAME_DONE",
      "ON_RESPIN_COMPLETE",
      "MONTHLY_CARD_GET",
      "MONTHLY_CARD_RENEW",
      "POPUP_MONTHLY_CARD",
      "POPUP_AD_QUEST",
      "ON_BOSS_SPIN_BEGIN",
      "ON_BOSS_SPIN_END",
      "ON_BOSS_HURT",
      "ON_BOSS_UPDATE",
      "ON_BOSS_DEAD",
      "NETWORK_ERROR",
      "STICK_BOARD_CELL",
      "UPDATE_SCRATCH_CARD",
      "UPDATE_SHIELD",
      "CHALLENGE_IT_COLLECTED",
      "BONUS_GAME_ANIMATION",
      "POPUP_PRIVACY_WINDOW",
      "UPDATE_PLAYER_GOLD",
      "UPGRADE_GUN_BET_LEVEL",
      "FISH_WAVE_COMING",
      "BOSS_COMING",
      "STAGE_CLEARED",
      "WIN_QUICKFIRE",
      "UPDATE_QUICKFIRE",
      "NOTICE_NO_LOGIN",
      "COLLECT_COIN_START",
      "COLLECT_COIN_END",
      "UPDATE_CLIMB_COIN",
      "UPDATE_MAP_TASK",
      "POPUP_SLOTS_WINDOW",
      "UPDATE_EVENTBTN",
      "CARD_PAGE_UPDATE",
      "UPDATE_PAGE_ICON",
      "UPDATE_HOT_EVENT_ICON",
      "BP_UPDATE",
      "DIAMOND",
      "DAILYTASK_REDCOUNT",
      "COIN_PIG",
      "POPUP_DAILY_GAME",
      "POPUP_DAILY_CARD",
      "POPUP_DAILY_BOX",
      "POPUP_DAILY_WHEEL",
      "POPUP_DAILY_TASK",
      "RED_COUNT_AD_GIFT",
      "UPDATE_PASS_STATU",
      "UPDATE_CARDBAG",
  };
  static_assert(sizeof(names) / sizeof(names[0]) == 87);
  // An assert rather than an expect, because the loop indexes names up to this count and a larger
  // one would read past the array.
  ASSERT_EQ(kSlotUIMSGCount, 87);
  for (int i = 0; i < kSlotUIMSGCount; ++i)
    EXPECT_EQ(SlotUIMSGName(static_cast<SlotUIMSG>(i)), names[i]) << i;
  // 87 is one past the last value, and an out-of-range value gives an empty name.
  EXPECT_EQ(SlotUIMSGName(static_cast<SlotUIMSG>(87)), "");
  static_assert(static_cast<int>(SlotUIMSG::FREE_GAME_CLOSED) == 15);
  static_assert(static_cast<int>(SlotUIMSG::UPDATE_CARDBAG) == 86);
}

}  // namespace
