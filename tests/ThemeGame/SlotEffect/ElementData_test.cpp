/*
 * Drives the shared ElementData instance through its index arithmetic, its timed 13-to-14 exchange
 * and its per-cell effect objects. The last two run on the climb theme's board with scripted
 * outcomes off, and the exchange advances the harness clock by hand to look just before and just
 * after each landing. The instance outlives a single test, so the effect test clears the objects
 * it makes.
 */
#include "ThemeGame/SlotEffect/ElementData.h"

#include <gtest/gtest.h>

#include <vector>

#include "ThemeGame/SlotReel/SlotReel.h"
#include "ThemeGame/SlotReel/SymbolNode.h"
#include "platform/ui/Component.h"
#include "tests/ThemeGame/GameUI/ScreenTestWorld.h"

namespace {

screentest::Options Climb() {
  screentest::Options o;
  o.theme = "theme_fixtureclimb";
  o.scripted = false;
  return o;
}

TEST(ElementData, GridWidthIsAlwaysFive) {
  struct Case {
    // With width 3, index 12 would give x 0 and y 4; the expected 2 and 2 come from 12 % 5 and 12
    // / 5, so the argument has no influence.
    int index, width, x, y;
  } cases[] = {{12, 5, 2, 2}, {12, 3, 2, 2}, {0, 5, 0, 0}, {14, 5, 4, 2}};
  for (const auto& c : cases) {
    EXPECT_EQ(ElementData::GetObjXorY(c.index, c.width, true), c.x) << c.index;
    EXPECT_EQ(ElementData::GetObjXorY(c.index, c.width, false), c.y) << c.index;
  }
  EXPECT_EQ(&ElementData::Instance(), &ElementData::Instance());
}

// Three 13s: a particle a second, each cell shows 14 once its particle has
// landed (0.8 s after it left), then the callback.
TEST(ElementData, ExchangeTurnsEachThirteenIntoFourteen) {
  screentest::ScreenWorld s(Climb());
  auto& reels = s.game()._reels;
  ASSERT_EQ(reels.size(), 5u);
  std::vector<std::shared_ptr<SymbolNode>> thirteens = {
      reels[0]->GetSymbolNode(0), reels[2]->GetSymbolNode(1), reels[4]->GetSymbolNode(2)};
  // The board's own symbols could include a 13, which would add a step and shift every later time,
  // so all 15 cells are overwritten first.
  for (auto& reel : reels) {
    for (int r = 0; r < 3; ++r)
      reel->GetSymbolNode(r)->SetFrame(uint16_t{3}, true);
  }
  for (auto& n : thirteens)
    n->SetFrame(uint16_t{13}, true);
  ElementData& e = ElementData::Instance();
  e.GetTemporaryElementsPos();
  bool done = false;
  e.StartStepTaskExchange([&done] { done = true; }, 0);
  // Landings fall at 0.8, 1.8 and 2.8 s; the checks below stand at 0.7, 0.9, 1.9, 2.9 and 3.1 s.
  s.h().Advance(0.7);
  EXPECT_EQ(thirteens[0]->GetSymbol(), 13);
  s.h().Advance(0.2);
  EXPECT_EQ(thirteens[0]->GetSymbol(), 14);
  EXPECT_EQ(thirteens[1]->GetSymbol(), 13);
  s.h().Advance(1.0);
  EXPECT_EQ(thirteens[1]->GetSymbol(), 14);
  EXPECT_FALSE(done);
  s.h().Advance(1.0);
  EXPECT_EQ(thirteens[2]->GetSymbol(), 14);
  EXPECT_FALSE(done);
  s.h().Advance(0.2);
  EXPECT_TRUE(done);
  EXPECT_EQ(reels[1]->GetSymbolNode(0)->GetSymbol(), 3);
}

// One effect object a cell until they are cleared; a cell off the grid gets none.
TEST(ElementData, EffectObjectsOverCells) {
  screentest::ScreenWorld s(Climb());
  ElementData& e = ElementData::Instance();
  auto first = e.CreateObjInEffect(1, 2, 3, 1.0f, false, false);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(e.CreateObjInEffect(1, 2, 3, 1.0f, false, false), first);
  EXPECT_EQ(e.effectPosAndGcom.size(), 1u);
  EXPECT_EQ(e.CreateObjInEffect(7, 0, 3, 1.0f, false, false), nullptr);
  EXPECT_EQ(slotgametest::CountLines(s.h().log(), core::LogLevel::Error, "outside the main grid"), 1);
  e.ClearAllEffectCreated();
  EXPECT_TRUE(e.effectPosAndGcom.empty());
  auto again = e.CreateObjInEffect(1, 2, 3, 1.0f, false, false);
  ASSERT_NE(again, nullptr);
  // `first` still holds the old object, so its address cannot be reused and the comparison is
  // meaningful.
  EXPECT_NE(again, first);
  auto father = std::make_shared<ui::Component>();
  auto clip = e.TestCreate(1, 2, father, 5, e.GetPicPosAndGcom());
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(e.GetPicPosAndGcom().size(), 1u);
  e.ClearAllInCollect();
  EXPECT_TRUE(e.GetPicPosAndGcom().empty());
}

}  // namespace
