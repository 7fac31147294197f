// The dice board's window and popups on the built-in package, in the lobby
// of a booted game, on the virtual clock.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "SlotCore/SlotCore/SlotShop/SlotShop.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/Themes/SlotSantaDiceMaster/SlotSantaDiceMaster.h"
#include "platform/json/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "tests/SlotCore/MainUI/LobbyWorld.h"

namespace {

using lobbytest::LobbyWorld;

constexpr int32_t kStart = 1767000000;

// Two levels: a coin cell 6 ahead, tickets, a prison and a target item.
constexpr const char* kConfig = R"([
  {"target": {"name": "snowman", "type": 1, "count": 1}, "targetPrizes": {"coin": 10},
   "points": [{"id": 1, "cell": {"type": 1}, "prize": {"type": 8, "count": 1}},
              {"id": 2, "cell": {"type": 4}, "prize": {"type": 0, "count": 5}},
              {"id": 3, "cell": {"type": 1}, "prize": {"type": 4, "count": 2}},
              {"id": 4, "cell": {"type": 6}, "prize": {"type": 7, "count": 1}},
              {"id": 6, "cell": {"type": 4}, "prize": {"type": 0, "count": 5}}]},
  {"target": {"name": "socks", "type": 2, "count": 1}, "targetPrizes": {"coin": 20},
   "points": [{"id": 5, "cell": {"type": 2}, "prize": {"type": 9, "count": 1}}]}])";

// Replaces only the levels. Unlike the model test's board, the popups are the real ones, which the
// tests open and tap.
class ScreenDice : public SlotSantaDiceMaster {
 public:
  using SlotSantaDiceMaster::SlotSantaDiceMaster;

 protected:
  std::optional<std::string> ConfigText() override { return std::string(kConfig); }
};

class DiceScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(l.ok);
    l.Player().SetLevel(30);
    dice = std::make_shared<ScreenDice>(json::Parse(fmt::format(
        R"({{"package": "pack_christmas", "comp": "pack_christmas", "start_time": {}, "end_time": {}}})",
        kStart, kStart + 3000000)));
    dice->Init();
  }
  // The board is disposed first, then the clock runs on so that anything still closing finishes
  // while the lobby exists.
  void TearDown() override {
    dice->Dispose();
    l.h().Advance(1);
  }
  // The first opening: 2 starter dice and the how-to after 0.8 s, closed.
  void Open() {
    const int32_t before = SlotShop::Inst().GetSantaDiceCount();
    dice->Show();
    EXPECT_EQ(SlotShop::Inst().GetSantaDiceCount(), before + 2);
    // The two advances put the 0.8 s delay between them: at 0.7 s the board is still on top, at
    // 1.0 s the how-to is.
    l.h().Advance(0.7);
    ASSERT_EQ(l.Top(), "pack_christmas");
    l.h().Advance(0.3);
    ASSERT_EQ(l.Top(), "detail_howtoplay");
    l.Tap("window:detail_howtoplay/bt_close");
    l.h().Advance(1);
    ASSERT_EQ(l.Top(), "pack_christmas");
  }
  std::shared_ptr<ui::Component> Map() { return dice->Content()->Child<ui::Component>("map"); }
  // Cells are named from 1 while positions count from 0, so position 5 is the child "6".
  std::shared_ptr<ui::Button> CellAt(int pos) { return Map()->Child<ui::Button>(std::to_string(pos + 1)); }
  // Gives -1 for a missing component or one without controllers, so that it cannot pass for page
  // 0.
  int Page(const std::shared_ptr<ui::Component>& c) {
    return c && c->numControllers() > 0 ? c->ControllerAt(0)->selectedIndex() : -1;
  }
  // Where the token stands on a cell.
  ui::Vec2 TokenAt(int pos) {
    // Centred across the cell, with the token's middle 0.4 of the way down. A cell at x 100 and 80
    // wide puts a token 40 wide at 100 + 40 - 20 = 120.
    auto cell = CellAt(pos);
    auto now = Map()->Child<ui::Component>("now");
    return {cell->x() + cell->width() * 0.5f - now->width() * 0.5f,
            cell->y() + cell->height() * 0.4f - now->height() * 0.5f};
  }
  std::string Text(const std::string& path) {
    // A missing path or one that is not a text field reads as "null", which makes a failed
    // comparison easy to tell from wrong text.
    auto t = std::dynamic_pointer_cast<ui::TextField>(ui::Query::TryFind(path));
    return t ? t->text() : "null";
  }
  // Steps until the collect window's pointer shows multiplier m.
  bool PointerAt(int m) {
    return l.h().RunUntil(
        [&] { return Text("window:Coin_Collect/bt_get*2/Price") == "x" + std::to_string(m); }, 600);
  }

  // Declared before the board, so it is destroyed after it.
  LobbyWorld l;
  std::shared_ptr<ScreenDice> dice;
};

TEST_F(DiceScreens, SixStepsLandAfterTheirHopsAndTheLevelBoxRedrawsTheBoard) {
  Open();
  auto now = Map()->Child<ui::Component>("now");
  EXPECT_EQ(now->x(), TokenAt(0).x);
  dice->Move(6, false, true);
  // Five hops of 0.35 s and a last one of 0.3 s make 2.05 s. The check falls at 2.00 s, then at
  // 2.10 s, one on each side of the landing.
  l.h().Advance(5 * 0.35 + 0.3 - 0.05);
  EXPECT_TRUE(dice->moving) << "the last hop is still under way";
  l.h().Advance(0.1);
  EXPECT_FALSE(dice->moving);
  EXPECT_NEAR(now->x(), TokenAt(6).x, 0.5);
  EXPECT_NEAR(now->y(), TokenAt(6).y, 11) << "pressed 10 down for 0.05 s at most";
  l.h().Advance(1);
  ASSERT_EQ(l.Top(), "Coin_Collect") << "the coin cell's window after the landing light";
  l.Tap("window:Coin_Collect/bt_get");
  l.h().Advance(3);

  // The target item one cell on: the box fills and the hand shows once.
  dice->nowPos = 0;
  dice->Move(1, false, true);
  l.h().Advance(3);
  ASSERT_TRUE(dice->IsTargetFull());
  auto finger = dice->Content()->FindChild("finger");
  EXPECT_TRUE(finger->visible());
  EXPECT_TRUE(dice->guideBox);
  const num::BigInt gold = l.Player().GetGold();
  // Tapping the box hides the hand at once, while the prize, the next level and the return to the
  // start are checked after the animation.
  l.Tap("window:pack_christmas/n11/box");
  EXPECT_FALSE(finger->visible());
  l.h().Advance(4);
  EXPECT_EQ(l.Player().GetGold() - gold, num::BigInt(10) * num::BigInt(SlotTools::HistoryBet()));
  EXPECT_EQ(dice->nowLevel, 1);
  EXPECT_EQ(dice->nowPos, 0);
  EXPECT_NEAR(now->x(), TokenAt(0).x, 0.5);
  EXPECT_TRUE(now->visible());
  // All 36 cells drawn for the new level: its one point, the old ones plain.
  for (int p = 0; p < SlotSantaDiceMaster::kCells; ++p) {
    auto collect = CellAt(p)->FindChild("collect");
    // The page is the cell's type from the configuration, 2 for the new level's point, and 0 where
    // the level lists nothing. This also catches cells that keep their look from the first level.
    EXPECT_EQ(Page(CellAt(p)), p == 5 ? 2 : 0) << "cell " << p;
    // A cell may have no "collect" child; that counts as not visible.
    EXPECT_EQ(collect && collect->visible(), p == 5) << "cell " << p;
  }
  // Fills the second level's target too. The hand stays hidden because guideBox was set the first
  // time.
  dice->nowPos = 4;
  dice->Move(1, false, true);
  l.h().Advance(3);
  ASSERT_TRUE(dice->IsTargetFull());
  EXPECT_FALSE(finger->visible()) << "the hand shows once per record";
}

TEST_F(DiceScreens, TheCollectWindowPaysPlainOrMultipliedByTheVideo) {
  Open();
  const uint64_t h = SlotTools::HistoryBet();
  struct Case {
    const char* why;
    int cell;
    int multiplier;
    bool video;
    int64_t coins;
    int tickets;
  };
  // The multiplier counts only with the video: Get at x3 pays the plain 5, the video pays 5 * 3 =
  // 15 coins or 2 * 4 = 8 tickets.
  const Case cases[] = {
      {"coin cell 5, Get at x3", 2, 3, false, 5, 0},
      {"coin cell 5, video at x3", 2, 3, true, 15, 0},
      {"ticket cell 2, video at x4", 3, 4, true, 0, 8},
  };
  for (const Case& c : cases) {
    // One cell short of the case's cell, so that a single step lands on it.
    dice->nowPos = c.cell - 1;
    dice->Move(1, false, true);
    l.h().Advance(1);
    ASSERT_EQ(l.Top(), "Coin_Collect") << c.why;
    // The shown multiplier changes with time, so the clock must not advance between this wait and
    // the tap.
    ASSERT_TRUE(PointerAt(c.multiplier)) << c.why;
    const num::BigInt gold = l.Player().GetGold();
    const int32_t tickets = SlotShop::Inst().GetTicketCount();
    if (c.video) {
      // The advert has to be available and its outcome queued before the tap that asks for it.
      l.w.h.sdk()->SetRewardedAvailable(true);
      l.w.h.sdk()->QueueAd(sdk::AdOutcome::Reward);
      l.Tap("window:Coin_Collect/bt_get*2");
    } else {
      l.Tap("window:Coin_Collect/bt_get");
    }
    if (c.tickets > 0) {
      l.h().Advance(0.5);
      EXPECT_EQ(l.Top(), "pack_christmas") << c.why << ": closed without a fly";
    }
    l.h().Advance(3);
    EXPECT_EQ(l.Player().GetGold() - gold, num::BigInt(c.coins) * num::BigInt(h)) << c.why;
    EXPECT_EQ(SlotShop::Inst().GetTicketCount() - tickets, c.tickets) << c.why;
    EXPECT_EQ(l.Top(), "pack_christmas") << c.why;
  }
}

TEST_F(DiceScreens, NoVideoLeavesTheCollectWindowAndPrisonGoClosesTheBoard) {
  Open();
  dice->nowPos = 1;
  dice->Move(1, false, true);
  l.h().Advance(1);
  ASSERT_EQ(l.Top(), "Coin_Collect");
  // Without an advert the tap must neither pay nor close. Once the toast is gone the same window
  // is back, and Get still pays the plain 5.
  l.w.h.sdk()->SetRewardedAvailable(false);
  l.Tap("window:Coin_Collect/bt_get*2");
  l.h().Advance(0.2);
  EXPECT_EQ(l.Top(), "Popup_Tip") << "no video: only the toast";
  l.h().Advance(3);
  ASSERT_EQ(l.Top(), "Coin_Collect");
  const num::BigInt gold = l.Player().GetGold();
  l.Tap("window:Coin_Collect/bt_get");
  l.h().Advance(3);
  EXPECT_EQ(l.Player().GetGold() - gold, num::BigInt(5) * num::BigInt(SlotTools::HistoryBet()));

  // The steps go on from cell 2: tickets on 3, then the prison on 4.
  dice->Move(1, false, true);  // the ticket cell, taken plain
  l.h().Advance(1);
  l.Tap("window:Coin_Collect/bt_get");
  l.h().Advance(1);
  dice->Move(1, false, true);  // the prison
  l.h().Advance(1);
  ASSERT_EQ(l.Top(), "Coin_Minus");
  EXPECT_EQ(l.Page("window:Coin_Minus"), "prison");
  auto count = std::dynamic_pointer_cast<ui::TextField>(ui::Query::TryFind("window:Coin_Minus/coin"));
  // The prison's count, 1 here, reaches the text as a variable.
  EXPECT_EQ(count ? count->GetVar("count") : "null", "1");
  EXPECT_EQ(Page(dice->Content()->Child<ui::Component>("bt_wheel")), 1) << "the dice button shows the lock";
  // Closes the board along with the popup, so nothing is left on top and the board has let go of
  // its window.
  l.Tap("window:Coin_Minus/go");
  l.h().Advance(1);
  EXPECT_EQ(l.Top(), "none");
  EXPECT_EQ(dice->window, nullptr);
}

}  // namespace
