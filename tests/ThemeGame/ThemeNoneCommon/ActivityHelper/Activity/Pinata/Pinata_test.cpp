// The pieces: placement, tap to play, coin texts, the bonus reel and fades.

#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Activity/Pinata/Pinata.h"

#include <gtest/gtest.h>

#include <vector>

#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Core/LumoSlot.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Diagnostics.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/TextField.h"
#include "tests/ThemeGame/ThemeNoneCommon/ActivityHelper/Activity/Pinata/PieceFixture.h"

namespace {

using piecefixture::Rig;

std::shared_ptr<Pinata> Piece(const Rig& rig, const PinataConfigMap& config, int x, int y, int w, int h,
                              bool monkey = false) {
  const PinataConfig* c = FindPinataConfig(config, {w, h});
  EXPECT_NE(c, nullptr);
  return PinataCreateHelper::CreatePinata(x, y, w, h, rig.parent, c,
                                          monkey ? PinataTwin::OfMonkeyKing() : PinataTwin::OfPinata());
}

// The page of the root's first controller. A show item stands on page 1 until its blast turns it
// to 0; a bonus reel cell uses the page to pick the symbol it shows.
int Page(const ui::Ptr<ui::Component>& root) {
  return root->GetController(0)->selectedIndex();
}

}  // namespace

TEST(Pinata, MonkeysOfOneColumnHangLowerThanPinatas) {
  const PinataConfigMap pinata = PinataFeatureGameParas::GetDefaultConfig();
  const PinataConfigMap monkey = MonkeyKingFeatureGameParas::GetDefaultConfig();
  struct Case {
    bool monkey;
    int x, y, w, h;
    ui::Vec2 at;
  };
  // The y of a cell counts from the bottom of three rows, while positions run down from the top. A
  // piece therefore starts (3 - y - h) rows down: the pinata 2x2 at (2, 0) lies 2 x 200 across and
  // 1 x 174 down.
  const Case cases[] = {
      {false, 2, 0, 2, 2, {400, 174}},
      {false, 0, 2, 1, 1, {0, 0}},
      {false, 0, 0, 1, 3, {0, 0}},
      // Monkey cells are 196 x 200: a 1 x 3 a row lower, a 1 x 2 half a row,
      // every wider piece where a pinata would be.
      {true, 0, 0, 1, 3, {0, 200}},
      {true, 1, 1, 1, 2, {196, 100}},
      {true, 0, 0, 2, 3, {0, 0}},
      {true, 1, 0, 3, 2, {196, 200}},
      {true, 4, 2, 1, 1, {784, 0}},
  };
  for (const Case& c : cases) {
    const PinataConfigMap& map = c.monkey ? monkey : pinata;
    // The position comes from config, size and cell alone, so no parent is needed here.
    Pinata p(nullptr, FindPinataConfig(map, {c.w, c.h}), c.w, c.h, c.x, c.y,
             c.monkey ? PinataTwin::OfMonkeyKing() : PinataTwin::OfPinata());
    EXPECT_EQ(p.CalcPosition(), c.at) << (c.monkey ? "monkey " : "pinata ") << p.ToString();
  }
}

TEST(Pinata, ASmallPieceCountsAsTappedABigOneWaitsForItsTap) {
  Rig rig;
  const PinataConfigMap config = piecefixture::Config(false);
  auto small = Piece(rig, config, 0, 0, 1, 1);
  // False means there is no tap to wait for. The piece already reads as tapped, so a caller can
  // wait on the flag of any piece without telling the sizes apart.
  EXPECT_FALSE(small->ShowSpinButton());
  EXPECT_TRUE(small->spinBtnTapped());

  auto big = Piece(rig, config, 2, 0, 2, 2);
  auto show = big->GetShowGraphic();
  ASSERT_NE(show, nullptr);
  auto tip = show->groot()->FindChild("taptoplay");
  auto button = show->groot()->FindChild("pinata_skeleton");
  EXPECT_FALSE(tip->visible());
  // The button holds the skeleton of its name.
  ASSERT_NE(show->gskeleton(), nullptr);
  // The skeleton sits inside the button, so the tap path below ends at the button and not at the
  // animation.
  EXPECT_EQ(show->gskeleton()->parent(), button.get());
  // Not offered yet: a tap does nothing.
  (void)rig.h.Tap("root/board/2x2/pinata_skeleton");
  EXPECT_FALSE(big->spinBtnTapped());

  // From here the tap counts: the hint shows and the flag stays false until the button is hit.
  EXPECT_TRUE(big->ShowSpinButton());
  EXPECT_TRUE(tip->visible());
  EXPECT_FALSE(big->spinBtnTapped());
  ASSERT_TRUE(rig.h.Tap("root/board/2x2/pinata_skeleton"));
  EXPECT_TRUE(big->spinBtnTapped());
  EXPECT_FALSE(tip->visible());
  // The button is switched off by its tap, so one offer takes one tap.
  EXPECT_FALSE(button->touchable());
  EXPECT_EQ(rig.h.log().Errors(), 0);
}

TEST(Pinata, CoinTextsGroupDigitsOnlyOnPinatasWiderThanTwoCells) {
  struct Case {
    bool monkey;
    int w, h;
    const char* text;
  };
  // The 3x2 and the 2x3 cover the same six cells, so it is the width and not the area that picks
  // the long form. The monkey's text stays short even at three columns.
  const Case cases[] = {
      {false, 3, 2, "1,234,567"},
      {false, 2, 3, "1M"},
      {true, 3, 2, "1M"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.monkey ? "monkey " : "pinata ") << c.w << "x" << c.h);
    Rig rig;
    const PinataConfigMap config = piecefixture::Config(c.monkey);
    auto p = Piece(rig, config, 0, 0, c.w, c.h, c.monkey);
    auto show = p->GetShowGraphic();
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(Page(show->groot()), 1);
    ASSERT_TRUE(rig.Run(p->BlastAndShow(1234567, 100)));
    EXPECT_EQ(show->owner().gcoin->text(), c.text);
    // The blast turns the item from page 1 to page 0 and lifts it to the sorting order passed in,
    // here 100.
    EXPECT_EQ(Page(show->groot()), 0);
    EXPECT_EQ(show->groot()->sortingOrder(), 100);
    // The monkey's burst shows its coin.
    EXPECT_EQ(show->groot()->FindChild("coin1")->visible(), c.monkey);
  }
}

TEST(Pinata, OnlyBigPiecesSwitchToTheBonusReel) {
  Rig rig;
  const PinataConfigMap config = piecefixture::Config(false);
  auto tall = Piece(rig, config, 0, 0, 1, 2);
  auto show = tall->GetShowGraphic();
  ASSERT_NE(show, nullptr);
  // A piece one cell wide has no bonus reel. The refusal is logged and the show graphic stays in
  // place and alive, as the next checks demand.
  EXPECT_EQ(tall->SwitchToSpinGraphic(), nullptr);
  EXPECT_TRUE(rig.h.log().Contains("try to convert to spin garphic at a only show pinata\nconfig:\n"));
  EXPECT_EQ(tall->graphic(), show);
  EXPECT_TRUE(ui::Alive(show->groot()));
  // The adaptive children stretch by the cells.
  EXPECT_EQ(show->groot()->FindChild("n1")->size(), (ui::Vec2{200, 348}));
  EXPECT_EQ(show->groot()->FindChild("n4")->size(), (ui::Vec2{200, 120}));

  auto big = Piece(rig, config, 1, 1, 2, 2);
  auto bigShow = big->GetShowGraphic();
  auto spin = big->SwitchToSpinGraphic();
  ASSERT_NE(spin, nullptr);
  // The switch disposes of the show graphic; the reel takes over its parent and its place on the
  // board.
  EXPECT_FALSE(ui::Alive(bigShow->groot()));
  EXPECT_EQ(spin->groot()->parent(), rig.parent.get());
  EXPECT_EQ(spin->groot()->position(), big->CalcPosition());
  // A second switch hands back the same reel instead of building another.
  EXPECT_EQ(big->SwitchToSpinGraphic(), spin);
}

TEST(Pinata, TheBonusReelLandsOnTheClampedResultWithFreshCoinsPassingBy) {
  // The page each symbol id shows, indexed by id: the ids do not follow page order, so id 2 is on
  // page 4 and id 3 on page 3.
  const std::vector<int> pages = {0, 2, 4, 3, 5};
  struct Case {
    bool monkey;
    int result;
    int landed;
  };
  // Results are held within ids 0 to 4: 7 lands on 4 and -1 on the base coin, 0.
  for (const Case& c : {Case{false, 7, 4}, Case{false, -1, 0}, Case{false, 2, 2}, Case{true, -1, 0}}) {
    SCOPED_TRACE(testing::Message() << (c.monkey ? "monkey " : "pinata ") << c.result);
    Rig rig;
    const PinataConfigMap config = piecefixture::Config(c.monkey);
    auto p = Piece(rig, config, 0, 0, 2, 2, c.monkey);
    int draws = 0;
    // Each call gives a new amount and counts itself, so the number of coins drawn for the passing
    // cells can be checked.
    auto fresh = [&draws] { return 1000 * static_cast<uint64_t>(++draws); };
    int blasts = 0;
    int spins = 0;
    // The first amount is the piece's own and must be the one on the landing coin; the fresh
    // amounts are only for coins passing by.
    ASSERT_TRUE(rig.Run(p->BlastAndSpin(
        1234567, fresh, c.result, 103, [&blasts] { ++blasts; }, [&spins] { ++spins; })));
    EXPECT_EQ(blasts, 1);
    EXPECT_EQ(spins, 1);
    // The pinata's burst (0.6 s; the monkey game bursts before the tap), then
    // the reel: 6.57 s at full speed, 1.52 s slowed, the 0.8 s creep and the snap.
    EXPECT_NEAR(rig.frames / 60.0, c.monkey ? 8.9 : 9.5, 0.1);
    // The piece swapped its graphic during the run, so it has to be fetched again here.
    auto spin = std::dynamic_pointer_cast<PinataSpinGraphic>(p->graphic());
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->groot()->sortingOrder(), 103);
    auto& reel = *spin->owner().tslot->reels()[0];
    auto& symbol = reel.GetValidSymbol(0);
    EXPECT_EQ(symbol.id(), c.landed);
    auto cell = std::dynamic_pointer_cast<ui::Component>(symbol.gRoot());
    EXPECT_EQ(Page(cell), pages[static_cast<size_t>(c.landed)]);
    // Two base coins in every three rounds pass before the last: 20 fresh draws.
    EXPECT_EQ(draws, 20);
    if (c.landed == 0) {
      EXPECT_EQ(cell->Child<ui::TextField>("coin1_num")->text(), "1M");
      // The monkey's landed coin lights up.
      EXPECT_EQ(cell->FindChild("coin_light")->visible(), c.monkey);
    }
  }
}

TEST(PinataSpinGraphic, EveryThirdRoundShowsTheNextJackpot) {
  ActivityHelper::Core::SpinLumoSlotParas paras;
  // Thirty rounds make ten groups of three: twenty base coins and ten jackpots. The jackpots cycle
  // 1 to 4, so the tenth is 2.
  paras.rounds = 30;
  std::vector<int> ids;
  for (const auto& row : PinataSpinGraphic::GetResultSymbol(2, 5, 0, paras))
    ids.push_back(row.at(0));
  const std::vector<int> expected = {0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0, 4, 0, 0, 1,
                                     0, 0, 2, 0, 0, 3, 0, 0, 4, 0, 0, 1, 0, 0, 2};
  EXPECT_EQ(ids, expected);
  // A reel of the base symbol alone shows it throughout.
  for (const auto& row : PinataSpinGraphic::GetResultSymbol(0, 1, 0, paras))
    EXPECT_EQ(row.at(0), 0);
}

TEST(Pinata, AFadeRunsItsAnimationsLengthOrLandsAtOnceWithoutIt) {
  Rig rig;
  PinataConfigMap config = piecefixture::Config(false);
  auto p = Piece(rig, config, 0, 0, 1, 1);
  // No fade has been started, so there is nothing to wait for and the step reports done.
  EXPECT_TRUE(p->StepFade(0.1f));

  p->FadeInit(0, 1);
  auto root = p->GetShowGraphic()->groot();
  EXPECT_FLOAT_EQ(root->alpha(), 0);
  // The fade lasts 0.4 s here, so a step of 0.2 s leaves the alpha halfway and the next one ends
  // it.
  EXPECT_FALSE(p->StepFade(0.2f));
  EXPECT_NEAR(root->alpha(), 0.5f, 1e-4);
  EXPECT_TRUE(p->StepFade(0.2f));
  EXPECT_FLOAT_EQ(root->alpha(), 1);
  // A second fade runs the full length again.
  p->FadeOutInit();
  // Time left over from the first fade would end this one at its first step.
  EXPECT_FALSE(p->StepFade(0.3f));
  EXPECT_TRUE(p->StepFade(0.1f));
  EXPECT_FLOAT_EQ(root->alpha(), 0);

  // The skeleton lacks the fade: the alpha lands, the fade is done.
  config[0].second.show->rotateAniName = "pinata_gone";
  auto bare = Piece(rig, config, 1, 0, 1, 1);
  bare->FadeInit(0, 1);
  EXPECT_FLOAT_EQ(bare->GetShowGraphic()->groot()->alpha(), 1);
  // Even a step of no time reports done, so a loop waiting on the fade cannot hang.
  EXPECT_TRUE(bare->StepFade(0));
  EXPECT_TRUE(rig.h.log().Contains("pinata_gone"));
}

TEST(Pinata, AShowItemLackingItsChildrenOrMissingPlaysThroughAsTapped) {
  Rig rig;
  PinataConfigMap config = piecefixture::Config(false);
  // Pieces one cell wide get an item without the expected children, and wider ones a name that
  // yields no graphic.
  for (auto& [id, c] : config)
    c.show->itemName = id.width == 1 ? "Bare" : "Nothing";
  // No children: no stretch, no hint, no button (tapped), no animations.
  auto tall = Piece(rig, config, 0, 0, 1, 2);
  ASSERT_NE(tall->GetShowGraphic(), nullptr);
  EXPECT_FALSE(tall->ShowSpinButton());
  EXPECT_TRUE(tall->spinBtnTapped());
  // The blast has no animation to wait for and must still finish.
  EXPECT_TRUE(rig.Run(tall->BlastAndShow(500, 100)));
  // The missing children are recorded as diagnostics while play goes on.
  EXPECT_GT(ui::Diagnostics::Inst().total(), 0u);
  // No item at all: the piece shows nothing and holds nothing up.
  auto big = Piece(rig, config, 1, 0, 2, 2);
  EXPECT_EQ(big->GetShowGraphic(), nullptr);
  EXPECT_TRUE(big->spinBtnTapped());
  big->FadeInInit();
  EXPECT_TRUE(big->StepFade(0));
  EXPECT_TRUE(rig.Run(big->BlastAndShow(500, 100)));
  // Without a graphic the coin source and both callbacks may be null, and the spin still
  // completes.
  EXPECT_TRUE(rig.Run(big->BlastAndSpin(500, nullptr, 1, 101, nullptr, nullptr)));
}
