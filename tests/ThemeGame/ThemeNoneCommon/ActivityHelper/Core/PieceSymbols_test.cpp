/*
 * Checks cell symbols that turn an id into a picture, either a controller page looked up in a list
 * or a movie clip frame. The tests write ids through SetId or SetRandomID and then read the cell's
 * children, because what matters is the side effects: the onIdSet callback, the coin light and the
 * mask.
 */
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Core/PieceSymbols.h"

#include <gtest/gtest.h>

#include "platform/testing/Harness.h"
#include "platform/ui/Controller.h"
#include "platform/ui/MovieClip.h"
#include "platform/ui/SkeletonLoader.h"
#include "tests/ThemeGame/ThemeNoneCommon/ActivityHelper/Core/MiniSlotBoard.h"

namespace {

using ActivityHelper::Core::MonkeyKingGraphicSymbol;
using ActivityHelper::Core::PieceGraphicSymbol;
using ActivityHelper::Core::PinataGraphicSymbol;
using ActivityHelper::Core::PinataSymbol;
using minislot::Comp;

// The index is the id and the value is the page, so ids run from 0 to 4 and page 1 is not
// reachable.
const auto kPages = std::make_shared<const std::vector<int>>(std::vector<int>{0, 2, 4, 3, 5});

ui::Ptr<ui::Component> GraphicCell() {
  auto cell = Comp("n1");
  cell->AddController("c1", {"p0", "p1", "p2", "p3", "p4", "p5"});
  auto light = std::make_shared<ui::SkeletonLoader>();
  light->name = "coin_light";
  cell->AddChild(light);
  return cell;
}

TEST(PieceSymbols, GraphicIdsPickPagesAndReportEveryWrite) {
  testkit::Harness h;
  auto cell = GraphicCell();
  PinataGraphicSymbol s(cell, kPages);
  int raised = 0;
  s.onIdSet = [&raised](PieceGraphicSymbol&) { ++raised; };
  const int pages[] = {0, 2, 4, 3, 5};
  for (int id = 0; id < 5; ++id) {
    s.SetId(id);
    EXPECT_EQ(cell->ControllerAt(0)->selectedIndex(), pages[id]) << "id " << id;
  }
  EXPECT_EQ(raised, 5);
  // The same id again: raised, nothing else.
  s.SetId(4);
  EXPECT_EQ(raised, 6);
  // Past the list: logged, ignored.
  s.SetId(5);
  EXPECT_EQ(raised, 6);
  EXPECT_EQ(s.id(), 4);
  EXPECT_TRUE(h.log().Contains("try set id(5) which is illegal\nlegal candidate is:\n0~4"));
}

TEST(PieceSymbols, ARandomGraphicIdIsNeverTheCurrentOne) {
  testkit::Harness h;
  // The pick is random, so the check is repeated: one run could miss a wrong id by luck.
  for (int i = 0; i < 200; ++i) {
    auto s = PinataGraphicSymbol::Create(GraphicCell(), kPages);
    EXPECT_NE(s->id(), 1);
    const int before = s->id();
    s->SetRandomID();
    EXPECT_NE(s->id(), before);
  }
  // No other candidate: the id stays.
  auto single = std::make_shared<const std::vector<int>>(std::vector<int>{3});
  PinataGraphicSymbol lone(GraphicCell(), single);
  lone.SetId(0);
  lone.SetRandomID();
  EXPECT_EQ(lone.id(), 0);
  EXPECT_EQ(h.log().Errors(), 0);
}

TEST(PieceSymbols, TheMonkeyCoinLightGoesOffOnAChangeOnly) {
  testkit::Harness h;
  auto cell = GraphicCell();
  MonkeyKingGraphicSymbol s(cell, kPages);
  auto light = cell->Child<ui::SkeletonLoader>("coin_light");
  s.SetId(2);
  // The light goes on after the first SetId, since a change of id would put it out; writing 2
  // again must then leave it lit.
  s.ShowCoinLight(true);
  s.SetId(2);
  EXPECT_TRUE(light->visible());
  s.SetId(3);
  EXPECT_FALSE(light->visible());
}

TEST(PieceSymbols, ABoardSymbolMasksEveryIdButThePiece) {
  testkit::Harness h;
  auto cell = Comp("n1");
  auto clip = std::make_shared<ui::MovieClip>();
  clip->name = "sym";
  clip->SetFrameCount(13);
  cell->AddChild(clip);
  auto mask = Comp("mask");
  cell->AddChild(mask);
  // The second argument is the piece's id, the one id that leaves the mask hidden.
  auto s = PinataSymbol::CreatePinataSymbol(cell, 10);
  s->SetId(10);
  EXPECT_FALSE(mask->visible());
  s->SetId(3);
  EXPECT_TRUE(mask->visible());
  // The same id is written again: the mask is worked out again.
  mask->SetVisible(false);
  s->SetId(3);
  EXPECT_TRUE(mask->visible());
  // Frames count from 0 and these ids from 1, so id 3 shows frame 2.
  EXPECT_EQ(clip->frame(), 2);
  // The reset hides the mask even though the last id written, 3, is not the piece.
  s->ResetState();
  EXPECT_FALSE(mask->visible());
}

}  // namespace
