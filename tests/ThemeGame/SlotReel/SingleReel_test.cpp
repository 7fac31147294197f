// The hold-and-spin cells of the respin fixture: the mini reel's roll and
// landing, the resettable symbols' fillers and coins, the simple strip, and
// the column's respin operations.

#include "ThemeGame/SlotReel/SingleReel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotReel/SlotReel.h"
#include "ThemeGame/SlotReel/SlotSimpleReel.h"
#include "ThemeGame/SlotReel/SymbolNode.h"
#include "ThemeGame/SlotRespin/SlotRespinMaster.h"
#include "platform/audio/PlayLog.h"
#include "platform/testing/Harness.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/MovieClip.h"
#include "platform/ui/PackageRegistry.h"
#include "platform/ui/Root.h"
#include "platform/ui/TextField.h"

namespace {

constexpr const char* kTheme = "theme_fixturerespin";
constexpr int kRespin = 13;
constexpr uint64_t kBet = 1000;

std::string Coins(uint64_t v, uint16_t decimals) {
  return SlotTools::FormatGoldUnit(num::BigInt(v), decimals);
}

class Cells : public ::testing::Test {
 protected:
  void SetUp() override {
    LegacySlot::SlotGame::Install(std::make_unique<SlotGame>());
    game = SlotGame::Inst();
    game->_gameId() = kTheme;
    ASSERT_NE(ui::PackageRegistry::Inst().Add(
                  kTheme, ui::PackageRegistry::DirectoryLoader("assets/packages/DefaultPackage")),
              nullptr);
    ui::PackageRegistry::Inst().Add("gameui",
                                    ui::PackageRegistry::DirectoryLoader("assets/packages/DefaultPackage"));
    SlotAudio::Inst();
    h.Step();
    SlotAudio::Inst().AppendSound(kTheme, "coin_collect");
    SlotAudio::Inst().AppendSound("gameui", "reel_down");
    SlotRespinMaster& m = SlotRespinMaster::Inst();
    m._symbol = kRespin;
    m._bet = kBet;
    // Frame 1 lands 7000 on the cell of column 0, row 2 (index 0).
    m._frames.assign(3, GoldFrame{});
    m._frames[1]._ids = {0};
    m._frames[1]._golds = {7000};
    m._frameId = 1;
    m.SetAnimPre("fixture");
    for (int c = 0; c < 5; ++c) {
      auto comp =
          std::dynamic_pointer_cast<ui::Component>(ui::PackageRegistry::Inst().CreateObject(kTheme, "Reel"));
      ui::Root::Inst().AddChild(comp);
      reels.push_back(std::make_shared<SlotReel>(comp, c, 3, 5, false));
      // The triggering spin left no coin: every cell shows symbol 1.
      for (auto& node : reels.back()->GetSymbols())
        node->_reel->SetFrame(0, uint64_t{0});
    }
    game->SetReels(reels);
  }
  // Node `row` (0 is the bottom) of column c; its hold-and-spin index is c x 3 + (2 - row).
  SingleReel& Cell(int c, int row) { return *reels[static_cast<size_t>(c)]->GetSymbolNode(row)->_reel; }
  int Plays(const std::string& clip) {
    int n = 0;
    for (const auto& e : h.audio().Entries())
      n += e.clip == clip && e.action == audio::AudioAction::Play ? 1 : 0;
    return n;
  }

  testkit::Harness h;
  SlotGame* game = nullptr;
  std::vector<std::shared_ptr<SlotReel>> reels;
};

// Index 0 rolls 10 laps in 1 s, index 4 22 laps in 2.2 s; "reel_down" plays
// as the settle begins, 0.2 s before the end.
TEST_F(Cells, TheRollIndexSetsLapsAndTime) {
  struct Case {
    int index;
    int laps;
    double secs;
  };
  for (const Case& c : {Case{0, 10, 1.0}, Case{4, 22, 2.2}}) {
    SingleReel& cell = Cell(1, 0);
    cell.Clear();
    h.audio().Clear();
    int done = 0;
    ASSERT_TRUE(cell.Start(
        c.index, [&] { ++done; }, true));
    int wraps = 0;
    float last = cell._symbols[0]->GetY();
    double t = 0;
    while (done == 0 && t < 5) {
      h.Step();
      t += 1.0 / 60;
      const float y = cell._symbols[0]->GetY();
      if (y < last - 100) ++wraps;
      last = y;
      if (t < c.secs - 0.25) {
        EXPECT_EQ(Plays("reel_down"), 0) << c.index << " at " << t;
      }
    }
    EXPECT_NEAR(t, c.secs, 0.02) << c.index;
    EXPECT_EQ(wraps, c.laps) << c.index;
    EXPECT_EQ(Plays("reel_down"), 1);
    EXPECT_FALSE(cell._stick);
  }
}

// The scripted coin shows only once its symbol re-enters on the last lap, and
// it keeps its scripted value however many filler coins rolled past; a free
// cell never shows a filler coin when it stops.
TEST_F(Cells, ALandedCoinShowsOnTheLastLapWithItsScriptedValue) {
  for (uint64_t seed = 1; seed <= 25; ++seed) {
    SlotRandom::SeedForTests(seed);
    SingleReel& landing = Cell(0, 2);
    SingleReel& free = Cell(2, 1);
    landing.Clear();
    free.Clear();
    int done = 0;
    ASSERT_TRUE(landing.Start(
        0, [&] { ++done; }, true));
    ASSERT_TRUE(free.Start(
        0, [&] { ++done; }, true));
    const auto& s0 = landing._symbols[0];
    double firstShown = -1;
    double t = 0;
    while (done < 2 && t < 3) {
      h.Step();
      t += 1.0 / 60;
      if (firstShown < 0 && s0->GetFrame() + 1 == kRespin && s0->_coinText->text() == Coins(7000, 0))
        firstShown = t;
    }
    EXPECT_GT(firstShown, 0.7) << seed;
    EXPECT_TRUE(landing._stick);
    EXPECT_EQ(landing.GetDataCount(), 7000u) << seed;
    EXPECT_TRUE(s0->_coinText->visible());
    EXPECT_FALSE(free._stick);
    EXPECT_NE(free._symbols[0]->GetFrame() + 1, kRespin) << seed;
    EXPECT_FALSE(free._symbols[0]->_coinText->visible()) << seed;
  }
}

// A filler coin is 1 to 20 respin bets shown with 2 decimals, on the
// "jackpots" page 0 while the symbol carries no value; without a picture and
// without "c1" a symbol has 5 frames.
TEST_F(Cells, FillerCoinsAndBareSymbols) {
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    SlotRandom::SeedForTests(seed);
    ResetableSymbol& s = *Cell(3, 0)._symbols[1];
    s._gold = 0;
    s._isGold = false;
    s.SetGold(false);
    EXPECT_GE(s._lastRandom, 1u);
    EXPECT_LE(s._lastRandom, 20u);
    EXPECT_EQ(s._gold, s._lastRandom * kBet);
    EXPECT_EQ(s._coinText->text(), Coins(s._gold, 2));
    EXPECT_EQ(s._root->GetController("jackpots")->selectedIndex(), 0);
  }
  ResetableSymbol bare(std::make_shared<ui::Component>(), 0);
  EXPECT_EQ(bare.GetFrameCount(), 5);
}

// A stuck cell reports done at once and the next cell takes the same index;
// the started cells of a later column stop 0.3 s apart.
TEST_F(Cells, AStuckCellIsDoneAtOnceAndKeepsTheIndex) {
  Cell(1, 2).SetFrame(kRespin - 1, uint64_t{3000});
  ASSERT_TRUE(Cell(1, 2)._stick);
  int k = 0;
  reels[1]->Respin(k);
  // Rows 2 (stuck), 1 and 0 in node order 0, 1, 2: nodes 0 and 1 started with 0 and 1.
  EXPECT_EQ(k, 2);
  EXPECT_EQ(SlotRespinMaster::Inst()._spinCount, 1);
}

// Three coins over columns 1 and 3 are collected 0.5 s apart as numbers 1, 2
// and 3; the last ends the collection. No coin: 0; the theme's own animation: -1.
TEST_F(Cells, CoinsAreCollectedHalfASecondApartInNumberOrder) {
  EXPECT_EQ(game->ShowRespinEnterAnimation(), 0.0f);
  Cell(1, 0).SetFrame(kRespin - 1, uint64_t{2000});
  Cell(3, 0).SetFrame(kRespin - 1, uint64_t{4000});
  Cell(3, 2).SetFrame(kRespin - 1, uint64_t{8000});
  EXPECT_GT(game->ShowRespinEnterAnimation(), 0.0f);
  std::vector<std::pair<double, uint64_t>> steps;
  int complete = 0;
  double now = 0;
  SlotUIMaster::Inst().BindUI(SlotUIMSG::STEP_WIN, [&](const std::any& d, SlotNextAction next) {
    steps.emplace_back(now, std::any_cast<uint64_t>(d));
    if (next) next();
  });
  SlotUIMaster::Inst().BindUI(SlotUIMSG::ON_RESPIN_COMPLETE,
                              [&](const std::any&, SlotNextAction) { ++complete; });
  game->CollectRespinGold();
  EXPECT_EQ(game->_collectIdx, 3);
  for (int i = 0; i < 180; ++i) {
    h.Step();
    now += 1.0 / 60;
  }
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[0].second, 2000u);
  EXPECT_EQ(steps[1].second, 4000u);
  EXPECT_EQ(steps[2].second, 8000u);
  EXPECT_NEAR(steps[1].first - steps[0].first, 0.5, 0.02);
  EXPECT_NEAR(steps[2].first - steps[1].first, 0.5, 0.02);
  EXPECT_EQ(complete, 1);
  EXPECT_EQ(Plays("coin_collect"), 3);
}

// Reels with no coin to collect end the collection at once (logged) rather
// than wait for a last number that never comes.
TEST_F(Cells, NothingToCollectEndsTheCollectionAtOnce) {
  int complete = 0;
  SlotUIMaster::Inst().BindUI(SlotUIMSG::ON_RESPIN_COMPLETE, [&](const std::any& d, SlotNextAction) {
    if (const auto* all = std::any_cast<bool>(&d); all && *all) ++complete;
  });
  game->CollectRespinGold();
  EXPECT_EQ(complete, 1);
  EXPECT_TRUE(h.log().ContainsAt(core::LogLevel::Error, "collect respin gold: no cell holds a coin"));
}

// A strip of 3 rows rolled for 3 s: constant speed to 1.5 s, braking to half
// a row past its end at 2.7 s, back into place at 3 s; each visible node
// gets its final content once, on its last wrap.
TEST(SlotSimpleReel, RollsBrakesAndSettlesInItsThreePhases) {
  testkit::Harness h;
  auto strip = std::make_shared<ui::Component>();
  strip->SetSize(100, 300);
  for (int i = 0; i < 4; ++i) {
    auto n = std::make_shared<ui::Component>();
    n->name = "n" + std::to_string(i + 1);
    n->SetPosition(0, 200 - 100 * i);
    strip->AddChild(n);
  }
  ui::Root::Inst().AddChild(strip);
  std::vector<int> finals(4, 0);
  SlotSimpleReel reel(strip, 3, false, [&](const ui::Ptr<ui::Component>&, uint16_t i, bool end) {
    if (end) ++finals[i];
  });
  int done = 0;
  reel.Start([&] { ++done; }, 3.0f);
  auto node0 = strip->GetChild("n1");
  std::vector<float> travel;
  float last = node0->y();
  for (int f = 0; f < 180; ++f) {
    h.Step();
    float d = node0->y() - last;
    if (d < -50) d += 400;  // a wrap: one lap is 4 nodes of 100
    travel.push_back(d);
    last = node0->y();
  }
  EXPECT_EQ(done, 1);
  EXPECT_EQ(finals, (std::vector<int>{1, 1, 1, 0}));
  EXPECT_EQ(node0->y(), 200.0f);
  // Constant speed, then slower and slower, then backwards.
  EXPECT_NEAR(travel[10], travel[80], 1.0);
  EXPECT_LT(travel[130], travel[95]);
  EXPECT_LT(travel[170], 0.0f);
  EXPECT_GT(travel[155], 0.0f);
}

TEST(SlotSimpleReel, AStripThatCannotRollCallsItsListenerAtOnce) {
  testkit::Harness h;
  auto strip = std::make_shared<ui::Component>();
  auto n = std::make_shared<ui::Component>();
  n->name = "n1";
  strip->AddChild(n);
  SlotSimpleReel one(strip, 0, false, {});
  int done = 0;
  one.Start([&] { ++done; }, 3.0f);
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(h.log().ContainsAt(core::LogLevel::Error, "SlotSimpleReel: cannot roll"));
}

}  // namespace
