#include "ThemeGame/SlotReel/Reel.h"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "ThemeGame/SlotGame/SlotBet.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotReel/SlotReel.h"
#include "ThemeGame/SlotReel/SymbolNode.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Input.h"
#include "platform/ui/Root.h"
#include "tests/ThemeGame/GameUI/ScreenTestWorld.h"
#include "tests/ThemeGame/SlotGame/SlotGameTestWorld.h"

namespace {

using slotgametest::GameWorld;
using Rows = std::vector<std::vector<uint16_t>>;

constexpr uint16_t W = 10;  // the fixture's wild
constexpr uint16_t SC = 11;

struct SetWorld {
  SetWorld() {
    ABTestManager::Instance().InitAbTest();
    SlotPlayer::Create(slotgametest::kPlayer);
    w.game().AfterLogin();
    EXPECT_TRUE(w.game().TryLoadGame("theme_fixturequickfire"));
    w.game()._SCATTER = SC;
    SlotBet::Inst()._betLevels = {{0, 500}};
    // Twenty lines: the middle row first, then nineteen along the bottom.
    w.game()._payLines = {{1, 1, 1, 1, 1}};
    for (int i = 0; i < 19; ++i)
      w.game()._payLines.push_back({0, 0, 0, 0, 0});
  }
  // Top row first, as the grid is drawn.
  void Set(Reel& set, const Rows& rows) {
    set.resultSymbols.assign(15, 0);
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 5; ++c)
        set.resultSymbols[static_cast<size_t>((2 - r) * 5 + c)] =
            rows[static_cast<size_t>(r)][static_cast<size_t>(c)];
    }
  }
  GameWorld w;
};

// Runs of three or more pay; leading wilds pay as the symbol after them; a
// scatter never starts a line and ends a wild run.
TEST(Reel, CheckWinPaysRunsOfThreeOrMore) {
  struct Case {
    const char* name;
    std::vector<uint16_t> middle;
    int run;          // cells of the paying run, 0 for none
    uint16_t symbol;  // the symbol it pays as
    uint64_t total;   // with a bet of 500 over 20 lines: 25 a line
  } cases[] = {
      {"wild wild A A B", {W, W, 7, 7, 2}, 4, 7, 25 * 30},
      {"A A B", {7, 7, 2, 3, 4}, 0, 0, 0},
      {"scatter first", {SC, 7, 7, 7, 7}, 0, 0, 0},
      {"wild then scatter", {W, SC, 7, 7, 7}, 0, 0, 0},
      {"reward 8", {7, 7, 7, 2, 3}, 3, 7, 25 * 8},
      {"five of a kind", {7, 7, 7, 7, 7}, 5, 7, 25 * 100},
  };
  SetWorld s;
  Reel set(nullptr, 3, 5);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    set.slotWin->_wins.clear();
    s.Set(set, {{1, 2, 3, 4, 5}, c.middle, {1, 2, 3, 4, 5}});
    set.CheckWin();
    if (c.run == 0) {
      EXPECT_FALSE(set.slotWin->_wins.contains(WIN_RESULT_TYPE::NORMAL));
      continue;
    }
    ASSERT_TRUE(set.slotWin->_wins.contains(WIN_RESULT_TYPE::NORMAL));
    const SlotWinResult& r = set.slotWin->_wins.at(WIN_RESULT_TYPE::NORMAL);
    ASSERT_EQ(r._winLines.size(), 1u);
    EXPECT_EQ(r._winLines[0]._lineIndex, 0);
    EXPECT_EQ(r._winLines[0]._symbol, c.symbol);
    EXPECT_EQ(r._winLines[0]._symbols->size(), static_cast<size_t>(c.run));
    EXPECT_EQ(r._totalWin, c.total);
    EXPECT_EQ(set.slotWin->_hasFullLink, c.run >= 5);
  }
}

// With three feature spins left: 3, 3, then 2, and a spin; none left (or
// fewer than none) ends the feature.
TEST(Reel, FeatureSpinsCountDownThenFinish) {
  SetWorld s;
  std::vector<std::string> log;
  for (const char* e : {"set-feature-spin", "set-feature-spin-statu"}) {
    SlotEvent::RegisterEvent(e, [&log, e](const std::any& v) {
      log.push_back(std::string(e) + " " + std::to_string(std::any_cast<int32_t>(v)));
    });
  }
  Reel set(nullptr, 3, 5, 3);
  int stopped = 0, finished = 0;
  set.Spin2([&stopped] { ++stopped; }, [&finished] { ++finished; });
  EXPECT_EQ(log, (std::vector<std::string>{"set-feature-spin 3", "set-feature-spin-statu 3",
                                           "set-feature-spin 2"}));
  EXPECT_EQ(set.remainSpinCount, 2);
  EXPECT_EQ(stopped, 1);
  EXPECT_EQ(set.GetResultSymbols().size(), 15u);
  for (int left : {0, -4}) {
    log.clear();
    set.SetRemainSpinCount(left);
    set.Spin2([&stopped] { ++stopped; }, [&finished] { ++finished; });
    EXPECT_EQ(log, (std::vector<std::string>{"set-feature-spin 0", "set-feature-spin-statu -1"})) << left;
  }
  EXPECT_EQ(finished, 2);
  EXPECT_EQ(stopped, 1);
}

// The set on screen: its columns roll onto its own outcome, a tap on it
// spins, and its win shows on its own presenter.
TEST(Reel, SetOnScreenSpinsAndAnswersTaps) {
  screentest::Options o;
  o.theme = "theme_fixturequickfire";
  o.scripted = false;
  screentest::ScreenWorld s(o);
  auto comp = s.Comp(s.Root() + "/qf_reel");
  ASSERT_NE(comp, nullptr);
  comp->SetVisible(true);
  Reel set(comp, 3, 5);
  ASSERT_EQ(set.reels.size(), 5u);
  bool stopped = false;
  set.Spin([&stopped] { stopped = true; });
  ASSERT_TRUE(s.h().RunUntil([&stopped] { return stopped; }, 60 * 10));
  for (size_t c = 0; c < 5; ++c) {
    for (int r = 0; r < 3; ++r)
      EXPECT_EQ(set.reels[c]->GetSymbolNode(r)->GetSymbol(),
                set.GetResultSymbols()[c + 5 * static_cast<size_t>(r)]);
  }
  EXPECT_EQ(set.OnWin(WIN_RESULT_TYPE::JACKPOT, {}), 0u);
  int spins = 0;
  SlotUIMaster::Inst().BindUI(SlotUIMSG::SPIN, [&spins](const std::any&, SlotNextAction) { ++spins; });
  ASSERT_TRUE(s.h().Tap(s.Root() + "/qf_reel"));
  EXPECT_EQ(spins, 1);
  set.Dispose();
  EXPECT_TRUE(set.reels.empty());
}

// The quick-fire reveal: each quick-fire cell, column by column from the
// bottom, turns to its order's page 0.8 s in; 1.8 s to wait, 0 without any.
TEST(Reel, QuickFireOrdersRevealColumnByColumn) {
  screentest::Options o;
  o.theme = "theme_fixturequickfire";
  o.scripted = false;
  screentest::ScreenWorld s(o);
  auto comp = s.Comp(s.Root() + "/qf_reel");
  ASSERT_NE(comp, nullptr);
  Reel set(comp, 3, 5);
  ASSERT_EQ(set.reels.size(), 5u);
  EXPECT_EQ(set.QkOrderSymbol(), 0.0f);  // no count set
  set.SetQfCount(3);
  for (auto& reel : set.reels) {
    for (int r = 0; r < 3; ++r)
      reel->GetSymbolNode(r)->SetFrame(uint16_t{4}, true);
  }
  EXPECT_EQ(set.QkOrderSymbol(), 0.0f);  // none on the board
  // Cells (column, row) (1, 2), (1, 0), (3, 1) in reveal order: column 1 bottom first.
  set.reels[1]->GetSymbolNode(2)->SetFrame(uint16_t{12}, true);
  set.reels[1]->GetSymbolNode(0)->SetFrame(uint16_t{12}, true);
  set.reels[3]->GetSymbolNode(1)->SetFrame(uint16_t{12}, true);
  set.orders = {2, 1, 3};
  EXPECT_EQ(set.QkOrderSymbol(), 1.8f);
  auto page = [&set](int c, int r) {
    auto cell = std::dynamic_pointer_cast<ui::Component>(
        set.reels[static_cast<size_t>(c)]->GetSymbolNode(r)->GetRoot());
    return cell->ControllerAt(0)->selectedIndex();
  };
  s.h().Advance(0.7);
  EXPECT_EQ(page(1, 0), 0);
  s.h().Advance(0.2);
  EXPECT_EQ(page(1, 0), 2);
  EXPECT_EQ(page(1, 2), 1);
  EXPECT_EQ(page(3, 1), 3);
  EXPECT_EQ(page(0, 0), 0);
}

}  // namespace
