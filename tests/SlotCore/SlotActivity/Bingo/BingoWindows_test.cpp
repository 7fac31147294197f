// The bingo's windows on the virtual clock, in the lobby of a booted game.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "SlotCore/SlotCore/SlotActivity/Bingo/BingoMaster.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotShop/SlotShop.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/json/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "tests/SlotCore/MainUI/LobbyWorld.h"

namespace {

using lobbytest::LobbyWorld;

// Serves as the window's start_time; its end_time lies 3000000 seconds later, a little under 35
// days, which still fits in an int32_t.
constexpr int32_t kStart = 1767000000;

// Each test gets its own booted lobby and its own BingoMaster, then drives the windows by taps,
// direct clicks and steps of the virtual clock. Expectations are read back from three places: the
// bingo's fields, the text and controller pages on screen, and the saved values under
// bingo->Key(...). Nothing happens between steps unless the clock is advanced, so an Advance
// stands between an action and the window it should bring up.
class BingoWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(l.ok);
    // Stored 8 is shown level 9.
    l.Player().SetLevel(8);
    // The doubled braces are fmt's escape for literal ones; only the two bare pairs take the start
    // and end times.
    bingo = std::make_shared<BingoMaster>(json::Parse(
        fmt::format(R"({{"package": "pack_bingo", "comp": "pack_bingo", "start_time": {}, "end_time": {}}})",
                    kStart, kStart + 3000000)));
    bingo->Init();
  }
  void TearDown() override {
    bingo->Dispose();
    l.h().Advance(1);
  }
  // Opens the window past its cycle intro (how-to-play, then the free balls).
  void OpenPastIntro() {
    // The caller must raise the level first: at SetUp's level Show gives a toast and no window. On
    // return the bingo window is on top and the five free balls are in hand.
    bingo->Show();
    l.h().Advance(1);
    ASSERT_EQ(l.Top(), "detail_howtoplay");
    l.Tap("window:detail_howtoplay/close");
    l.h().Advance(1);
    ASSERT_EQ(l.Top(), "popup_item_adget");
    l.Tap("window:popup_item_adget/collect");
    l.h().Advance(1);
  }
  // A null window gives null content, which Page turns into -1 and Text into "null", so a missing
  // window shows up as a failed comparison.
  std::shared_ptr<ui::Component> Content(const std::shared_ptr<ui::Window>& w) {
    return w ? w->content() : nullptr;
  }
  // Returns -1 for a missing component or controller index. On a cell, controller 0 turns to 1
  // once it is marked, while controller 1 tells a plain cell (0) from one with a chest (1).
  int Page(const std::shared_ptr<ui::Component>& c, int controller = 0) {
    return c && c->numControllers() > controller ? c->ControllerAt(controller)->selectedIndex() : -1;
  }
  // Cells count from 0 down column B first, so 0 to 4 are B_1 to B_5. The lookup goes through
  // bingo->window, which must be open.
  std::shared_ptr<ui::Component> Cell(int i) {
    auto board = Content(bingo->window)->Child<ui::Component>("module_board");
    return board->Child<ui::Component>(BingoMaster::CellName(i));
  }
  // Reads the number from the card as shown, so tests need not know how it was dealt; std::stoi
  // throws if the text is not a number.
  int CellNumber(int i) { return std::stoi(Cell(i)->Child<ui::TextField>("num_nobingo")->text()); }
  // Fires the click on the button object itself, without going through l.Tap and a window path.
  void ClickCell(int i) { std::dynamic_pointer_cast<ui::Button>(Cell(i))->FireClick(false); }
  void ClickPlay() { Content(bingo->window)->Child<ui::Button>("btn_play")->FireClick(false); }
  // A ball of number n spent and landed in the tray, as a draw ends, its wait started.
  void DrawBall(int n) {
    // The number is the caller's choice, so a test knows which cell it matches. Order matters: n
    // joins the plan before the plan is saved, and joins the slots before the tray is refreshed
    // from them.
    bingo->AddAvailableBallCount(-1);
    bingo->stageBallPlan.push_back(n);
    bingo->SaveBallPlan(bingo->GetTableProgressIndex());
    bingo->ballSlotNumbers.push_back(n);
    bingo->RefreshBallSlots();
    bingo->StartPendingBallClick(bingo->GetTableProgressIndex(), n,
                                 Content(bingo->window)->Child<ui::Button>("btn_play"));
  }
  // A missing component or field reads as "null", which appears in the failure message in place of
  // a crash.
  std::string Text(const std::shared_ptr<ui::Component>& c, const char* name) {
    auto t = c ? c->Child<ui::TextField>(name) : nullptr;
    return t ? t->text() : "null";
  }

  // Declared before bingo, so it is destroyed after it: members go in reverse order, and the
  // fixture lets go of the bingo while the lobby still exists.
  LobbyWorld l;
  std::shared_ptr<BingoMaster> bingo;
};

TEST_F(BingoWindows, BelowLevelTenOnlyAToastShows) {
  const size_t events = l.w.h.sdk()->analytics().size();
  bingo->Show();
  l.h().Advance(1);
  EXPECT_EQ(l.Top(), "none");
  EXPECT_EQ(l.w.h.sdk()->toasts().back(), "Unlock at level 10");
  EXPECT_EQ(l.w.h.sdk()->analytics().size(), events);
  // A refused Show must not start the cycle either, or its time would run before the player can
  // play.
  EXPECT_FALSE(l.Default().HasInt(bingo->Key("-cycle-end-time-")));
}

TEST_F(BingoWindows, TheIntroRunsOncePerCycleAndGivesFiveBalls) {
  l.Player().SetLevel(10);
  OpenPastIntro();
  EXPECT_EQ(bingo->availableBallCount, 5);
  EXPECT_EQ(l.Top(), "pack_bingo");
  bingo->CloseWindow();
  l.h().Advance(1);
  // The second Show falls in the same cycle, so it goes straight to the card with neither
  // how-to-play nor another gift of balls.
  bingo->Show();
  l.h().Advance(1);
  EXPECT_EQ(l.Top(), "pack_bingo") << "no second intro in the cycle";
  EXPECT_EQ(Text(Content(bingo->window)->Child<ui::Component>("ball_start"), "text_num"), "5");
  bingo->CloseWindow();
}

TEST_F(BingoWindows, WithNoBallsPlayOpensTheSaleAndItsCloseOffersVideoBalls) {
  l.Player().SetLevel(10);
  OpenPastIntro();
  // Takes back exactly the five intro balls, 5 - 5 = 0, which turns the play button to its page 1.
  bingo->AddAvailableBallCount(-5);
  auto play = Content(bingo->window)->Child<ui::Button>("btn_play");
  EXPECT_EQ(Page(play), 1);
  // Cleared just before the click so that the lookup check below sees only what opening the sale
  // has logged.
  l.h().log().Clear();
  ClickPlay();
  l.h().Advance(1);
  ASSERT_EQ(l.Top(), "popup_sale");
  EXPECT_FALSE(l.h().log().Contains("lookup missed")) << "a price button without its optional texts";
  EXPECT_EQ(bingo->availableBallCount, 0);
  EXPECT_TRUE(bingo->stageBallPlan.empty()) << "nothing drawn";
  // The packs at a history bet of 2000, in their order.
  auto sale = Content(bingo->saleWindow);
  // Each coin amount is the title's multiple of the 2000 bet: 15 x 2000 = 30000, 30 x 2000 =
  // 60000, 5 x 2000 = 10000.
  for (auto [pack, coins, title] :
       {std::tuple{"pack_2", "30000", "x15"}, std::tuple{"pack_3", "60000", "x30"},
        std::tuple{"pack_1", "10000", "x5"}}) {
    auto c = sale->Child<ui::Component>(pack);
    EXPECT_EQ(Text(c, "Coin"), SlotTools::FormatGoldUnit(num::BigInt(std::stoll(coins)), 0, 11)) << pack;
    EXPECT_EQ(Text(c, "title"), title) << pack;
  }
  l.Tap("window:popup_sale/close");
  l.h().Advance(1);
  ASSERT_EQ(l.Top(), "popup_item_adget");
  EXPECT_EQ(Page(Content(bingo->itemAdGetWindow)), 1);
  l.w.h.sdk()->SetRewardedAvailable(true);
  // The ad's outcome is queued before the tap that asks for the video; the reward then brings the
  // count from 0 to 5.
  l.w.h.sdk()->QueueAd(sdk::AdOutcome::Reward);
  l.Tap("window:popup_item_adget/get");
  l.h().Advance(3);
  EXPECT_EQ(bingo->availableBallCount, 5);
  bingo->CloseWindow();
}

TEST_F(BingoWindows, ALongPressPlaysOnItsOwnUntilAClick) {
  l.Player().SetLevel(10);
  OpenPastIntro();
  bingo->AddAvailableBallCount(20);
  // Starts from 5 + 20 = 25 balls, enough for the automatic play not to run dry. Holding for 0.4
  // seconds is what switches it on.
  ASSERT_TRUE(l.h().Press("window:pack_bingo/btn_play", 0.4));
  EXPECT_TRUE(bingo->autoPlaying);
  EXPECT_EQ(Page(Content(bingo->window)->Child<ui::Component>("btn_play")), 2);
  l.h().Advance(8);
  // Below 24 means at least two of the 25 balls went, so play went on by itself after the first.
  EXPECT_LT(bingo->availableBallCount, 24) << "balls keep coming";
  ClickPlay();
  EXPECT_FALSE(bingo->autoPlaying);
  const int left = bingo->availableBallCount;
  l.h().Advance(8);
  // One more ball may still go after the click, for a draw already under way; a second would mean
  // the automatic play had not stopped.
  EXPECT_GE(bingo->availableBallCount, left - 1);
  bingo->CloseWindow();
  EXPECT_FALSE(bingo->autoPlaying);
}

TEST_F(BingoWindows, TheStepButtonFollowsTheBigStages) {
  l.Player().SetLevel(10);
  OpenPastIntro();
  // The cases sit on both sides of each change: 1 and 2 give page 1, 3 to 5 page 2, and 6 to 10
  // page 3.
  for (auto [count, page] : {std::pair{1, 1}, {2, 1}, {3, 2}, {5, 2}, {6, 3}, {10, 3}}) {
    bingo->completeCount = count;
    bingo->UpdateStepButtonState();
    EXPECT_EQ(Page(Content(bingo->window)->Child<ui::Component>("btn_step")), page) << count;
  }
  bingo->CloseWindow();
}

TEST_F(BingoWindows, AnOlderBallIsMarkedWhileTheNewestWaitsAndTheSeventhStaysMarkable) {
  l.Player().SetLevel(10);
  OpenPastIntro();
  // 5 + 10 = 15 balls cover the eight draws below.
  bingo->AddAvailableBallCount(10);
  // Balls for the first seven plain cells of the card.
  std::vector<int> cells;
  for (int i = 0; i < BingoMaster::kCells && cells.size() < 7; ++i) {
    if (Page(Cell(i), 1) == 0) cells.push_back(i);
  }
  for (int i = 0; i < 7; ++i) {
    DrawBall(CellNumber(cells[static_cast<size_t>(i)]));
    l.h().Advance(3.1);  // the wait ends unmarked
  }
  ASSERT_EQ(bingo->ballSlotNumbers.size(), 7u);
  // The first ball left the tray and is still markable.
  auto tray = Content(bingo->window)->Child<ui::Component>("ball_start");
  // The second of the seven draws now sits in ball_6, so the first has been pushed off the tray,
  // though ballSlotNumbers still holds all seven.
  EXPECT_EQ(Text(tray->Child<ui::Component>("ball_6"), "num_bingo"), std::to_string(CellNumber(cells[1])));
  ClickCell(cells[0]);
  l.h().Advance(0.1);
  EXPECT_EQ(Page(Cell(cells[0])), 1);
  // A new ball waits; marking an older one lets the wait go on.
  DrawBall(75);
  ClickCell(cells[2]);
  l.h().Advance(0.1);
  EXPECT_EQ(Page(Cell(cells[2])), 1);
  EXPECT_EQ(bingo->pendingBallNumber, 75);
  EXPECT_TRUE(bingo->pendingBallTimer.IsActive());
  // A tap on a marked cell or a number with no ball does nothing.
  const size_t marks = bingo->drawnNumbers.size();
  ClickCell(cells[0]);
  EXPECT_EQ(bingo->drawnNumbers.size(), marks);
  bingo->CloseWindow();
}

TEST_F(BingoWindows, AChestThatCompletesTheStagePaysFirstAndTheDoubledStageRewardFollows) {
  l.Player().SetLevel(10);
  OpenPastIntro();
  bingo->AddAvailableBallCount(10);
  // Column B (pattern 1) with a chest on B_5.
  l.Default().SetString(bingo->Key("-chest-positions-"), "4,20");
  // The saved positions are zero-based, so 4 is B_5. Both keys are written before
  // InitTableProgress, which puts the chest on the card from them; the page check right after
  // confirms it.
  l.Default().SetInt(bingo->Key("-chest-stage-"), 0);
  bingo->InitTableProgress();
  ASSERT_EQ(Page(Cell(4), 1), 1);
  const num::BigInt before = l.Player().GetGold();
  for (int i = 0; i < 5; ++i) {
    DrawBall(CellNumber(i));
    ClickCell(i);
    // The fifth mark opens the chest and completes the column, so it gets 2 seconds for the reward
    // window to come up; the others need only 0.2.
    l.h().Advance(i == 4 ? 2 : 0.2);
  }
  ASSERT_EQ(l.Top(), "reward");
  EXPECT_EQ(bingo->chestRewardCoins, 4000u) << "the chest of stage 0: 2 x 2000";
  // The plain collect button takes the chest's 4000 undoubled, whereas the stage reward below is
  // collected with a video.
  l.Tap("window:reward/bt_collect_normal");
  l.h().Advance(2);
  EXPECT_EQ(l.Player().GetGold() - before, num::BigInt(4000));
  l.h().Advance(4);
  // Then the bingo flow and the stage reward: the first bingo ends a big stage.
  ASSERT_EQ(l.Top(), "reward");
  EXPECT_EQ(bingo->chestRewardCoins, 10000u);
  EXPECT_EQ(bingo->completeCount, 0) << "a big stage counts once its reward is collected";
  l.w.h.sdk()->SetRewardedAvailable(true);
  l.w.h.sdk()->QueueAd(sdk::AdOutcome::Reward);
  l.Tap("window:reward/collect");
  l.h().Advance(0.1);
  EXPECT_EQ(Text(Content(bingo->chestRewardWindow), "coin"),
            SlotTools::FormatGoldUnit(num::BigInt(20000), 0, 11));
  // 4000 from the chest plus 2 x 10000 from the doubled stage reward makes 24000.
  EXPECT_EQ(l.Player().GetGold() - before, num::BigInt(24000)) << "paid as the flight starts";
  // Once the coins land the bingo counts and the step window pays the first step by itself.
  ASSERT_TRUE(l.h().RunUntil([this] { return bingo->stepWindow != nullptr; }, 600));
  EXPECT_EQ(bingo->completeCount, 1);
  EXPECT_EQ(l.Top(), "popup_step");
  l.h().Advance(6);
  // The step window adds 10000 without a tap: 24000 + 10000 = 34000. The saved claim count of 1
  // records that this step has been paid.
  EXPECT_EQ(l.Player().GetGold() - before, num::BigInt(34000));
  EXPECT_EQ(l.Default().GetInt(bingo->Key("-step-reward-claimed-count-"), 0), 1);
  bingo->CloseWindow();
}

TEST_F(BingoWindows, TheFinalRewardDoubledPaysTwiceItsCoinsAndTheItems) {
  l.Player().SetLevel(10);
  OpenPastIntro();
  bingo->completeCount = 10;
  // Sets up a finished series by hand: ten bingos in memory and in storage, four step rewards
  // claimed, and the final reward pending. ShowStep then goes on to the reward window.
  l.Default().SetInt(bingo->Key("-complete-count-"), 10);
  l.Default().SetInt(bingo->Key("-step-reward-claimed-count-"), 4);
  l.Default().SetBool(bingo->Key("-final-reward-pending-"), true);
  const num::BigInt coins = l.Player().GetGold();
  const int tickets = SlotShop::Inst().GetTicketCount();
  const int diamonds = SlotShop::Inst().getDiamondCount();
  bingo->ShowStep(true);
  l.h().Advance(1);
  ASSERT_EQ(l.Top(), "reward");
  l.w.h.sdk()->SetRewardedAvailable(true);
  l.w.h.sdk()->QueueAd(sdk::AdOutcome::Reward);
  l.Tap("window:reward/collect");
  l.h().Advance(5);
  // Only the coins double: 2 x 80000 = 160000. The 2 tickets and 40 diamonds are paid once, the
  // same amounts the start popup shows.
  EXPECT_EQ(l.Player().GetGold() - coins, num::BigInt(160000));
  EXPECT_EQ(SlotShop::Inst().GetTicketCount() - tickets, 2);
  EXPECT_EQ(SlotShop::Inst().getDiamondCount() - diamonds, 40);
  EXPECT_EQ(bingo->completeCount, 0) << "a new series";
  EXPECT_FALSE(l.Default().GetBool(bingo->Key("-final-reward-pending-"), false));
  EXPECT_EQ(l.Top(), "pack_bingo");
  bingo->CloseWindow();
}

TEST_F(BingoWindows, TheStartPopupCountsDownToTheCycleEndAndNeverBelowZero) {
  l.Player().SetLevel(10);
  auto popup = SlotTools::CreatePopupWindow("pack_bingo", "Popup_start", {}, true, false, false);
  ASSERT_TRUE(popup && popup->content());
  SlotTools::ShowPopupWindow(popup);
  // The bingo's Show is not called here, so filling the popup must itself provide a cycle end,
  // three days or 72 hours ahead.
  bingo->InitPopupStartContent(popup);
  EXPECT_EQ(Text(popup->content(), "coin"), SlotTools::FormatGoldUnit(num::BigInt(80000), 0, 11));
  EXPECT_EQ(Text(popup->content(), "prop1_num"), "40");
  EXPECT_EQ(Text(popup->content(), "prop2_num"), "2");
  EXPECT_NE(Text(popup->content(), "timer").find("72:00:00"), std::string::npos)
      << Text(popup->content(), "timer");
  l.h().Advance(2);
  EXPECT_NE(Text(popup->content(), "timer").find("71:59:58"), std::string::npos);
  // Past the end the cycle starts again; the countdown shows no negative time.
  bingo->cycleEndTime = 0;
  // The saved end is one second away, so the three-second step crosses it while the popup is still
  // open.
  l.Default().SetInt(bingo->Key("-cycle-end-time-"), SlotTools::GetNowTime() + 1);
  l.h().Advance(3);
  EXPECT_EQ(Text(popup->content(), "timer").find('-'), std::string::npos);
  SlotTools::ClosePopupWindow(popup, true);
  // The popup was opened by hand, outside the bingo's own flow, so the test also makes the closing
  // call itself.
  bingo->OnPopupStartClosed();
}

}  // namespace
