// An activity item earned on a spin flies from a cell of the board on
// screen: never from a cell of a board already left, whose objects are gone.
#include "ThemeGame/SlotGame/System/SpinLinks.h"

#include <gtest/gtest.h>

#include <memory>

#include "ThemeGame/SlotEffect/SlotEffect.h"
#include "platform/testing/Harness.h"
#include "platform/ui/Component.h"

namespace {

TEST(SpinLinks, AnItemNeverFliesFromACellOfABoardLeft) {
  testkit::Harness h;
  auto& cells = SlotEffect::Inst().slotCells;
  auto left = std::make_shared<ui::Component>();
  left->Dispose();
  cells = {left, left};
  EXPECT_EQ(SlotSpinLinks::Inst().randomSlotCell(), nullptr) << "no cell to fly from: collected where it is";
  auto shown = std::make_shared<ui::Component>();
  cells = {left, shown, left};
  for (int i = 0; i < 20; ++i)
    EXPECT_EQ(SlotSpinLinks::Inst().randomSlotCell(), shown);
  cells.clear();
}

}  // namespace
