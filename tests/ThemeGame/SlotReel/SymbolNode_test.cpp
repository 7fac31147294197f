/*
 * Checks that a SymbolNode maps symbol ids to clip frames and decides from its cell whether it
 * drives a clip or a mini reel, and that SlotSymbolController passes calls on only while listeners
 * are set. The helpers build named clips and components because the node finds its parts by child
 * name. The node takes its parts from the cell at construction, so each cell gets its children
 * first.
 */
#include "ThemeGame/SlotReel/SymbolNode.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "ThemeGame/SlotReel/SingleReel.h"
#include "ThemeGame/SlotReel/SlotSymbolController.h"
#include "platform/testing/Harness.h"
#include "platform/ui/Component.h"
#include "platform/ui/MovieClip.h"
#include "platform/ui/TextField.h"

namespace {

ui::Ptr<ui::MovieClip> Clip(const std::string& name, int frames) {
  auto clip = std::make_shared<ui::MovieClip>();
  clip->name = name;
  clip->SetFrameCount(frames);
  return clip;
}

ui::Ptr<ui::Component> Comp(const std::string& name) {
  auto c = std::make_shared<ui::Component>();
  c->name = name;
  return c;
}

TEST(SymbolNode, AnIdShowsTheFrameBeforeIt) {
  struct Case {
    uint16_t id;
    int frame;
  };
  // Ids count from 1 and frames from 0, with both ends clamped: id 0 shows frame 0, and id 40 on a
  // 12-frame clip shows the last frame, 11, while GetSymbol still returns 40.
  const Case cases[] = {{0, 0}, {1, 0}, {2, 1}, {12, 11}, {40, 11}};
  testkit::Harness h;
  auto cell = Comp("n1");
  auto sym = Clip("sym", 12);
  cell->AddChild(sym);
  SymbolNode node(7, 0, cell, 2);
  for (const auto& c : cases) {
    node.SetFrame(c.id, false);
    EXPECT_EQ(node.GetFrame(), c.frame) << "id " << c.id;
    EXPECT_EQ(node.GetSymbol(), c.id);
  }
  // A frame number is set as it is and leaves the symbol id alone.
  node.SetFrame(3);
  EXPECT_EQ(sym->frame(), 3);
  EXPECT_EQ(node.GetSymbol(), 40);
  EXPECT_EQ(node.GetFrameCount(), 12);
  EXPECT_EQ(node.GetIdx(), 7);
  EXPECT_EQ(node.GetReelIdx(), 2);
}

TEST(SymbolNode, TheCellsKindDecidesClipCoinTextAndMiniReel) {
  testkit::Harness h;
  struct Case {
    const char* what;
    std::function<ui::Ptr<ui::Object>()> make;
    bool clip, coin;
    int miniReelSymbols;  // -1: no mini reel
  };
  const Case cases[] = {
      {"a component with a clip and a coin text",
       [] {
         auto c = Comp("n1");
         c->AddChild(Clip("sym", 10));
         auto coin = std::make_shared<ui::TextField>();
         coin->name = "coin";
         c->AddChild(coin);
         return c;
       },
       true, true, -1},
      {"a cell that is itself a clip has no coin text", [] { return Clip("n1", 10); }, true, false, -1},
      {"no clip but n0 and n3: a two-symbol mini reel",
       [] {
         auto c = Comp("n1");
         for (const char* n : {"n0", "n3"}) {
           auto s = Comp(n);
           s->AddChild(Clip("sym", 6));
           c->AddChild(s);
         }
         return c;
       },
       false, false, 2},
      {"neither: a one-symbol mini reel made from the cell", [] { return Comp("n1"); }, false, false, 1},
  };
  for (const auto& c : cases) {
    // The 9 comes back as the mini reel's index, and a reel index of -1 is read back as 0.
    SymbolNode node(3, 9, c.make(), -1);
    EXPECT_EQ(node._sym != nullptr, c.clip) << c.what;
    EXPECT_EQ(node._coin != nullptr, c.coin) << c.what;
    EXPECT_EQ(node.GetReelIdx(), 0) << c.what;
    if (c.miniReelSymbols < 0) {
      EXPECT_EQ(node._reel, nullptr) << c.what;
      // A node without a mini reel has nothing to start and answers false. The checks further down
      // read through _reel, so such a case ends here.
      EXPECT_FALSE(node.Start(0, {}, false)) << c.what;
      continue;
    }
    ASSERT_NE(node._reel, nullptr) << c.what;
    EXPECT_EQ(node._reel->_symbols.size(), static_cast<size_t>(c.miniReelSymbols)) << c.what;
    EXPECT_EQ(node._reel->GetIdx(), 9) << c.what;
    // The first symbol of a two-symbol reel points back to that reel; in the one-symbol reel made
    // from the bare cell it does not.
    const bool told = node._reel->_symbols[0]->_reel == node._reel.get();
    EXPECT_EQ(told, c.miniReelSymbols == 2) << c.what;
  }
}

TEST(SymbolNode, AMiniReelShowsTheIdsFrameOnItsFirstSymbol) {
  testkit::Harness h;
  auto cell = Comp("n1");
  auto s0 = Comp("n0");
  auto pic = Clip("sym", 6);
  s0->AddChild(pic);
  cell->AddChild(s0);
  cell->AddChild(Comp("n3"));
  SymbolNode node(0, 0, cell, 1);
  // With no clip of its own, the node hands frame calls to the mini reel: id 4 shows frame 3 on
  // the clip under n0, and the count of 6 is that clip's too.
  node.SetFrame(4, true);
  EXPECT_EQ(pic->frame(), 3);
  EXPECT_EQ(node.GetFrame(), 3);
  EXPECT_EQ(node.GetFrameCount(), 6);
  node.Dispose();
  EXPECT_EQ(node._reel, nullptr);
}

TEST(SlotSymbolController, ListenersFireOnlyWhileSet) {
  testkit::Harness h;
  SlotSymbolController& sc = SlotSymbolController::Inst();
  SymbolNode node(0, 0, Clip("n1", 4), 0);
  EXPECT_FALSE(sc.OnStand(node)) << "no stand listener: the column completes without delay";
  int calls = 0;
  sc._onStandListener = [&](SymbolNode&) {
    ++calls;
    return true;
  };
  sc._onHitListener = [&](SymbolNode&) { ++calls; };
  sc._onClickableListener = [&](SymbolNode&) { ++calls; };
  sc._onClickListener = [&](SymbolNode&) { ++calls; };
  sc._onClearListener = [&](SymbolNode&) { ++calls; };
  EXPECT_TRUE(sc.OnStand(node));
  sc.OnHit(node);
  sc.OnClickable(node);
  sc.OnClick(node);
  sc.OnClear(node);
  EXPECT_EQ(calls, 5);
  // The controller is a singleton and the listeners capture the local counter by reference, so
  // they have to be dropped before the test returns. The calls that follow must leave the count at
  // 5.
  sc.Destroy();
  EXPECT_FALSE(sc.OnStand(node));
  sc.OnHit(node);
  sc.OnClickable(node);
  sc.OnClick(node);
  sc.OnClear(node);
  EXPECT_EQ(calls, 5);
}

}  // namespace
