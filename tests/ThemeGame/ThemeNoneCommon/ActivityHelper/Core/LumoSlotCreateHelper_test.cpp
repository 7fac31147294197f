/*
 * Builds small component trees by hand and checks which reels and slots the create helper finds in
 * them. Parts are looked up by numbered name ("r1", "n1", "reel1", "3reel"), so a gap in the
 * numbers ends a search whatever else the parent holds. The helper hides some of each reel's
 * cells, and how many depends on the kind of slot. A null result means that no slot could be made,
 * which the tests keep apart from an empty list.
 */
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Core/LumoSlotCreateHelper.h"

#include <gtest/gtest.h>

#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Core/LumoSlot.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Core/PieceSymbols.h"
#include "platform/testing/Harness.h"
#include "tests/ThemeGame/ThemeNoneCommon/ActivityHelper/Core/MiniSlotBoard.h"

namespace {

using ActivityHelper::Core::LumoSlotCreateHelper;
using ActivityHelper::Core::SlotCreatorParas;
using minislot::Comp;
using minislot::ReelComp;
using minislot::SlotComp;

TEST(LumoSlotCreateHelper, SearchesEndAtTheFirstMissingName) {
  testkit::Harness h;
  const SlotCreatorParas paras{"pkg", "Skel"};
  // A reel whose first cell is "n2" gives no reel, and the slot search stops there.
  auto noFirst = ReelComp("r1", 4);
  noFirst->GetChild("n1")->name = "n9";
  EXPECT_EQ(LumoSlotCreateHelper::CreateDefaultReel(noFirst), nullptr);

  // "r1", "r2" and "r4": two reels.
  auto gap = Comp("slot");
  for (const char* r : {"r1", "r2", "r4"})
    gap->AddChild(ReelComp(r, 4));
  auto slot = LumoSlotCreateHelper::CreateDefaultSlot(gap, paras);
  ASSERT_TRUE(slot);
  EXPECT_EQ(slot->reels().size(), 2u);
  // One of the four cells is hidden, which leaves three valid.
  EXPECT_EQ(slot->reels()[0]->validCount(), 3);
  // Two reels of four cells log eight lines; "r4", behind the gap, adds none.
  EXPECT_EQ(minislot::Lines(h.log(), "symbol init: id is"), 8);

  // A one-cell reel cannot measure its cell distance: refused, logged.
  auto oneCell = Comp("slot");
  oneCell->AddChild(ReelComp("r1", 1));
  EXPECT_EQ(LumoSlotCreateHelper::CreateDefaultSlot(oneCell, paras), nullptr);
  EXPECT_EQ(minislot::Lines(h.log(), "a reel needs two at least"), 1);
}

TEST(LumoSlotCreateHelper, TheSlotCountPicksTheViewOrItsGroup) {
  testkit::Harness h;
  const SlotCreatorParas paras{"pkg", "Skel"};
  // The view has its own "r1", so it is a slot itself as well as the parent of the groups.
  auto view = SlotComp("view");
  auto three = Comp("3reel");
  for (int i = 1; i <= 3; ++i)
    three->AddChild(SlotComp("reel" + std::to_string(i)));
  view->AddChild(three);
  // Slots next to the group are not looked at.
  view->AddChild(SlotComp("reel1"));

  auto one = LumoSlotCreateHelper::CreateDefaultMultipleSlot(view, 1, paras);
  ASSERT_TRUE(one);
  ASSERT_EQ(one->size(), 1u);
  // Comparing the cell object itself shows which tree was used: here the view's own reel, not the
  // one in its "reel1" child.
  EXPECT_EQ(one->front()->reels()[0]->symbols()[0]->gRoot(),
            view->Child<ui::Component>("r1")->GetChild("n1"));

  auto found = LumoSlotCreateHelper::CreateDefaultMultipleSlot(view, 3, paras);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->size(), 3u);
  EXPECT_EQ(found->front()->reels()[0]->symbols()[0]->gRoot(),
            three->Child<ui::Component>("reel1")->Child<ui::Component>("r1")->GetChild("n1"));

  // There is no "2reel" group, and the view's other children do not stand in for it.
  EXPECT_FALSE(LumoSlotCreateHelper::CreateDefaultMultipleSlot(view, 2, paras));
  // An empty group is a group: no slots.
  view->AddChild(Comp("4reel"));
  auto empty = LumoSlotCreateHelper::CreateDefaultMultipleSlot(view, 4, paras);
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
}

// Piece cells: a component with "sym", "mask" and the piece's skeleton.
ui::Ptr<ui::Component> PieceReel(const std::string& name, int cells) {
  auto reel = Comp(name);
  for (int n = 1; n <= cells; ++n) {
    auto cell = Comp("n" + std::to_string(n));
    // The cells stack upwards: of five, "n1" lies lowest at 4 x kCell and "n5" at 0.
    cell->SetPosition(0, static_cast<float>(cells - n) * minislot::kCell);
    auto clip = std::make_shared<ui::MovieClip>();
    clip->name = "sym";
    clip->SetFrameCount(13);
    cell->AddChild(clip);
    auto mask = Comp("mask");
    cell->AddChild(mask);
    reel->AddChild(cell);
  }
  return reel;
}

TEST(LumoSlotCreateHelper, PieceSlotsKeepTwoHiddenRowsAndBonusReelsOne) {
  testkit::Harness h;
  auto board = Comp("board");
  board->AddChild(PieceReel("r1", 5));
  board->AddChild(PieceReel("r2", 5));
  auto pinata = LumoSlotCreateHelper::CreatePinataSlots(board, 10);
  ASSERT_TRUE(pinata);
  ASSERT_EQ(pinata->size(), 1u);
  EXPECT_EQ(pinata->front()->reels().size(), 2u);
  // Five cells less two hidden rows leave three.
  EXPECT_EQ(pinata->front()->reels()[0]->validCount(), 3);
  EXPECT_TRUE(LumoSlotCreateHelper::CreateMonkeyKingSlots(board, 6));
  // A board without "r1" gives no result, not an empty list.
  EXPECT_FALSE(LumoSlotCreateHelper::CreatePinataSlots(Comp("empty"), 10));

  auto bonus = PieceReel("bonus", 4);
  // The bonus component is itself the reel, with its cells directly inside and no "r1" around
  // them. Four cells less one hidden leave three.
  auto graphic = LumoSlotCreateHelper::CreatePinataGraphicSpinSlot(bonus, {0, 2, 4, 3, 5});
  ASSERT_TRUE(graphic);
  ASSERT_EQ(graphic->reels().size(), 1u);
  EXPECT_EQ(graphic->reels()[0]->validCount(), 3);
  EXPECT_TRUE(LumoSlotCreateHelper::CreateMonkeyKingGraphicSpinSlot(bonus, {0, 2, 4, 3, 5}));
}

}  // namespace
