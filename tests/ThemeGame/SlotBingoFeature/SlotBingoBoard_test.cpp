#include "ThemeGame/SlotBingoFeature/SlotBingoBoard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "SlotCore/SlotCore/Assets/AssetManager.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "ThemeGame/SlotBingoFeature/SlotBingoFeature.h"
#include "ThemeGame/SlotEffect/SlotEffect.h"
#include "ThemeGame/SlotGame/Target/SlotJackpot.h"
#include "ThemeGame/SlotReel/SlotReel.h"
#include "platform/audio/PlayLog.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/PackageRegistry.h"
#include "platform/ui/Root.h"
#include "tests/ThemeGame/SlotGame/SlotGameTestWorld.h"

namespace {

// The bingo fixture with its screen's board bound; the win counter answers at once.
class BingoBoard : public ::testing::Test {
 protected:
  void SetUp() override {
    player = SlotPlayer::Create(slotgametest::kPlayer);
    w.game().AfterLogin();
    ASSERT_TRUE(w.game().TryLoadGame("theme_fixturebingo"));
    AssetManager::AddPackageToUi("theme_fixturebingo");
    view = std::dynamic_pointer_cast<ui::Component>(
        ui::PackageRegistry::Inst().CreateObject("theme_fixturebingo", "theme_fixturebingo"));
    ASSERT_NE(view, nullptr);
    ui::Root::Inst().AddChild(view);
    board().Init(view);
    ASSERT_TRUE(board().bound());
    SlotUIMaster::Inst().BindUI(SlotUIMSG::STICK_BOARD_CELL, [this](const std::any& a, SlotNextAction) {
      if (const auto* v = std::any_cast<std::array<float, 3>>(&a)) sticks.push_back(*v);
    });
    SlotUIMaster::Inst().BindUI(SlotUIMSG::WIN, [this](const std::any&, SlotNextAction next) {
      ++wins;
      if (next) next();
    });
  }
  SlotBingoBoard& board() { return SlotBingoBoard::Inst(); }
  SlotBingoFeature& card() { return SlotBingoFeature::Inst(); }
  std::string Page(int r, int c, const char* controller) {
    auto cell = board().GetCell(r, c);
    auto ctl = cell ? cell->GetController(controller) : nullptr;
    return ctl ? ctl->selectedPage() : std::string("?");
  }
  // A card whose only chosen line is row `row`, every cell of it holding `value`; complete.
  void CompleteRow(int row, uint64_t value) {
    card().Reset();
    card().OnCreated({});
    for (BingoGrid& g : card().grids) {
      if (g.jackpot.empty()) g.value = 0;
    }
    card().selectedLines = {static_cast<uint16_t>(row)};
    card().activedCells.clear();
    card().selectedCells.clear();
    for (uint16_t cell : card().GetLineCells(row)) {
      if (card().grids[cell].jackpot.empty()) card().grids[cell].value = value;
    }
  }

  slotgametest::GameWorld w;
  SlotPlayer* player = nullptr;
  ui::Ptr<ui::Component> view;
  std::vector<std::array<float, 3>> sticks;
  int wins = 0;
};

TEST_F(BingoBoard, ALineOneCellShortLightsThatCell) {
  card().Reset();
  for (BingoGrid& g : card().grids) {
    g.value = 0;
    g.jackpot.clear();
  }
  for (int c = 0; c < 4; ++c)
    card().grids[static_cast<size_t>(5 + c)].value = 100;  // row 1, all but column 4
  sticks.clear();
  board().OnCollect(1, 0);
  EXPECT_EQ(Page(1, 4, "c1"), "effect");
  EXPECT_EQ(Page(1, 0, "c1"), "coin");
  ASSERT_GE(sticks.size(), 2u);
  EXPECT_EQ(sticks.front(), (std::array<float, 3>{1, 0, 0}));  // the refresh
  EXPECT_NE(std::find(sticks.begin(), sticks.end(), std::array<float, 3>{1, 4, 1}), sticks.end());
  // Its row effect plays (and hides itself when done).
  auto rowEffect =
      std::dynamic_pointer_cast<ui::Component>(view->FindChild("grid_top"))->FindChild("row_effect2");
  ASSERT_NE(rowEffect, nullptr);
  EXPECT_TRUE(rowEffect->visible());
  w.h.Advance(1);
  EXPECT_FALSE(rowEffect->visible());
}

// The payout pays the line's cells one a second, the jackpot cell its
// pool, books the total once and leaves a new card; leaving in the middle
// pays nothing more and leaves no paid card.
TEST_F(BingoBoard, APaidCardPaysOnceAndLeavesANewCard) {
  CompleteRow(0, 1000);
  auto jackpot = w.game()._jackpotList.front();
  card().grids[2].jackpot = jackpot->_name;
  card().grids[2].value = 1;
  jackpot->_progressived = 5000;
  const uint64_t pool = jackpot->Coins();
  const uint64_t total = 4 * 1000 + pool;
  const num::BigInt before = player->GetGold();
  bool done = false;
  board().OnCollected([&done] { done = true; });
  // The bingo animation, then the marks and the payment a second later.
  w.h.Advance(1.3);
  EXPECT_EQ(Page(0, 0, "c2"), "yes");
  w.h.Advance(1.0);
  EXPECT_EQ(player->GetGold() - before, num::BigInt(total));
  EXPECT_FALSE(card().IsComplete());  // the new card is there already
  EXPECT_EQ(jackpot->_progressived, 0u);
  // One cell a second leaves the mask.
  EXPECT_EQ(Page(0, 0, "c2"), "no");
  EXPECT_EQ(Page(0, 4, "c2"), "yes");
  w.h.Advance(4.2);
  EXPECT_EQ(Page(0, 4, "c2"), "no");
  ASSERT_TRUE(w.h.RunUntil([&done] { return done; }, 60 * 20));
  EXPECT_EQ(wins, 1);
  EXPECT_EQ(player->GetGold() - before, num::BigInt(total));
}

TEST_F(BingoBoard, LeavingInTheMiddleOfAPayoutPaysOnce) {
  CompleteRow(3, 700);
  const num::BigInt before = player->GetGold();
  bool done = false;
  board().OnCollected([&done] { done = true; });
  w.h.Advance(2.4);  // booked, the cells still flying
  const num::BigInt paid = player->GetGold() - before;
  EXPECT_EQ(paid, num::BigInt(700 * 5));
  w.game().Clear();  // the game is left: the card is saved and detached
  view->Dispose();
  w.h.Advance(20);
  EXPECT_FALSE(done);
  EXPECT_EQ(player->GetGold() - before, paid);
  // Back in the game, the saved card is a new one: nothing pays again.
  ASSERT_TRUE(w.game().TryLoadGame("theme_fixturebingo"));
  EXPECT_FALSE(card().IsComplete());
}

// Bingo coins fly from the reels to the card: each landing marks its cell;
// the listener follows the fly-before time, or, when the spin completed the
// card, the board's whole completion 2.2 s later.
TEST_F(BingoBoard, BingoCoinsFlyToTheCardAndACompletedCardPaysBeforeTheListener) {
  auto main = std::dynamic_pointer_cast<ui::Component>(view->FindChild("main_reel"));
  std::vector<std::shared_ptr<SlotReel>> reels;
  for (int c = 0; c < 5; ++c)
    reels.push_back(std::make_shared<SlotReel>(
        std::dynamic_pointer_cast<ui::Component>(main->FindChild("r" + std::to_string(c + 1))), c, 5, 5,
        false));
  SlotEffect& fx = SlotEffect::Inst();
  fx.Init(std::dynamic_pointer_cast<ui::Component>(view->FindChild("effect")), reels, w.game()._effectDef, 5,
          5);
  for (const char* name : {"bingo_fly", "bingo_down", "coin_hit", "coin_refresh", "bingo", "clear"})
    SlotAudio::Inst().AppendSound("theme_fixturebingo", name);
  auto plays = [this](const std::string& clip) {
    const auto& e = w.h.audio().Entries();
    return std::count_if(e.begin(), e.end(), [&](const audio::PlayEntry& p) {
      return p.clip == clip && p.action == audio::AudioAction::Play;
    });
  };
  std::vector<uint16_t> grid(25, 1);
  for (int cell : {0, 6, 18})
    grid[static_cast<size_t>(cell)] = 13;

  card().Reset();
  card().OnSpin();
  w.h.audio().Clear();
  int done = 0;
  fx.OnTriggerBingo(grid, [&done] { ++done; });
  EXPECT_FALSE(card().HasBingo());
  w.h.Advance(1.1);
  EXPECT_EQ(done, 0);
  w.h.Advance(0.2);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(plays("bingo_fly"), 3);
  EXPECT_EQ(plays("bingo_down"), 1);
  EXPECT_EQ(plays("coin_hit"), 1);

  CompleteRow(4, 300);
  const num::BigInt before = player->GetGold();
  card().OnSpin();
  done = 0;
  fx.OnTriggerBingo(grid, [&done] { ++done; });
  auto hit = view->FindChild("bingo_hit");
  w.h.Advance(2.1);
  EXPECT_FALSE(hit->visible());
  w.h.Advance(0.2);
  EXPECT_TRUE(hit->visible());  // the completion has begun
  ASSERT_TRUE(w.h.RunUntil([&done] { return done > 0; }, 60 * 30));
  EXPECT_EQ(done, 1);
  EXPECT_EQ(player->GetGold() - before, num::BigInt(5 * 300));
}

// Without a screen the completed card is settled at once.
TEST(BingoBoardHeadless, ACompletedCardPaysAtOnceWithoutAScreen) {
  slotgametest::GameWorld w;
  SlotPlayer* player = SlotPlayer::Create(slotgametest::kPlayer);
  w.game().AfterLogin();
  ASSERT_TRUE(w.game().TryLoadGame("theme_fixturebingo"));
  SlotBingoFeature& card = SlotBingoFeature::Inst();
  card.Reset();
  card.OnCreated({});
  for (BingoGrid& g : card.grids)
    g.jackpot.clear();
  card.grids[12].jackpot = "wild";
  card.grids[12].value = 3;
  card.selectedLines = {2};  // row 2, through the centre
  card.activedCells.clear();
  card.selectedCells.clear();
  for (uint16_t cell : card.GetLineCells(2)) {
    if (cell != 12) card.grids[cell].value = 100;
  }
  const num::BigInt before = player->GetGold();
  bool done = false;
  SlotBingoBoard::Inst().OnCollected([&done] { done = true; });
  EXPECT_TRUE(done);
  // The centre's multiplier once on each of the other four cells.
  EXPECT_EQ(player->GetGold() - before, num::BigInt(4 * 100 * 3));
  EXPECT_FALSE(card.IsComplete());
}

}  // namespace
