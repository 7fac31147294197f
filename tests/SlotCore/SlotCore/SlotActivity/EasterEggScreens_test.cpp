// The egg hunt's screens on the virtual clock, in the lobby of a booted game,
// on the built-in "pack_eastercarnival" (stage 1: 3 coin, 1 ticket, 1 diamond,
// 1 hammer, 1 coin-multiplier and 2 rabbit eggs; coin eggs of 5; an end prize
// of 200 coins, 5 tickets and 50 diamonds).

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "SlotCore/SlotCore/SlotActivity/EasterEgg.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "SlotCore/SlotCore/SlotShop/SlotShop.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/json/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Input.h"
#include "platform/ui/Query.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "tests/SlotCore/MainUI/LobbyWorld.h"

namespace {

using lobbytest::LobbyWorld;
using Zeph::Activity::EasterEgg;
using Zeph::Activity::PrizeType;

// The full-grid popup is a step of the popup queue; here it is opened directly.
class OpenEgg : public EasterEgg {
 public:
  using EasterEgg::EasterEgg;
  using EasterEgg::PopupLeisure;
};

constexpr int32_t kStart = 1767000000;
// The draw values of stage 1 by kind (the running sums of its counts).
constexpr int32_t kTicketDraw = 3, kRabbitDraw = 7;
// From the tap to the roll's last frame and its 1.5 s wait.
constexpr double kBreakToCollect = 8;

// Each test gets its own booted lobby and its own hunt. TearDown closes the window, disposes the
// hunt and runs the clock one more second while the lobby still stands; egg is declared after l,
// so it is also destroyed first.
class EggScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(l.ok);
    l.Player().SetLevel(29);
    // The doubled braces are fmt's escapes for literal ones. The two {} take the start and the end
    // of the event, which lie 3000000 s (about 34.7 days) apart.
    egg = std::make_shared<OpenEgg>(json::Parse(fmt::format(
        R"({{"package": "pack_eastercarnival", "comp": "Pack_EasterCarnival", "start_time": {}, "end_time": {}}})",
        kStart, kStart + 3000000)));
    egg->Init();
    // EnsureOrders below fills prizeIdxs. NextDraw overwrites an entry of that list by index, so
    // it needs the list to be there before a test begins.
    ASSERT_EQ(egg->stages.size(), 3u);
    egg->EnsureOrders();
  }
  void TearDown() override {
    egg->CloseWindow();
    egg->Dispose();
    l.h().Advance(1);
  }
  // Opens the window with both tours already seen.
  void OpenSeen() {
    egg->firstHelp = egg->secondHelp = true;
    egg->Show();
    l.h().Advance(0.5);
    ASSERT_EQ(l.Top(), "Pack_EasterCarnival");
  }
  std::shared_ptr<ui::Component> Content(const std::shared_ptr<ui::Window>& w) {
    return w ? w->content() : nullptr;
  }
  // Buttons count from 1 and nineEggs from 0, so egg4 on screen is nineEggs[3]. The lookup does
  // not check for a missing window, so the egg window must be open.
  std::shared_ptr<ui::Button> Egg(int n) {
    return Content(egg->eggsWindow)
        ->Child<ui::Component>("eggs")
        ->Child<ui::Button>("egg" + std::to_string(n));
  }
  // Anything that is not a text field gives "null", so a wrong path shows up as a failed
  // comparison instead of a null dereference.
  std::string Text(const std::string& path) {
    auto t = std::dynamic_pointer_cast<ui::TextField>(ui::Query::TryFind(path));
    return t ? t->text() : "null";
  }
  // The next egg broken holds the kind of this draw value.
  void NextDraw(int32_t v) { egg->prizeIdxs[static_cast<size_t>(egg->nowPrizeId)] = v; }
  // Presses at the target's screen position instead of firing its button, so the touch takes the
  // same way through the input as a player's finger. The ASSERT leaves only this helper; the
  // calling test runs on after it.
  void FingerOnGuide() {
    auto targets = SlotTools::GuideTargets();
    ASSERT_FALSE(targets.empty());
    const ui::Vec2 at = ui::Input::CentreOf(*targets.front());
    ui::Input::PointerDown(at);
    ui::Input::PointerUp(at);
  }
  num::BigInt Coins() { return l.Player().GetGold(); }
  // Coin prizes are paid in multiples of HistoryBet, so tests state amounts as a number of bets:
  // Bets(15) is fifteen times that bet.
  static num::BigInt Bets(int64_t n) { return num::BigInt(n) * num::BigInt(SlotTools::HistoryBet()); }

  LobbyWorld l;
  std::shared_ptr<OpenEgg> egg;
};

TEST_F(EggScreens, TheFirstOpeningTeachesThenBreaksEggFourAndTheNextRefreshTellsOfRabbits) {
  // Draws 0 to 2 are the three coin eggs, so 3 is the first value past them and means the ticket.
  // It is set before the window opens, so whichever egg is tapped first holds it.
  NextDraw(kTicketDraw);
  egg->Show();
  l.h().Advance(1.3);
  EXPECT_EQ(l.Top(), "Pack_EasterCarnival") << "the how-to waits 1.4 s";
  l.h().Advance(0.2);
  ASSERT_EQ(l.Top(), "detail_howtoplay");
  ASSERT_TRUE(l.Tap("window:detail_howtoplay/bt_close"));
  l.h().Advance(0.5);
  ASSERT_FALSE(SlotTools::GuideTargets().empty());
  EXPECT_EQ(SlotTools::GuideTargets().front()->name, "egg4");
  FingerOnGuide();
  l.h().Advance(0.1);
  // A fresh hunt starts with 2 hammers and the tap spends one at once, before the roll has shown
  // anything.
  EXPECT_EQ(egg->hammerCount, 1);
  EXPECT_FALSE(egg->nineEggs[3]);
  EXPECT_TRUE(egg->breaking);

  // Taps during the roll leave the grid alone.
  Egg(1)->FireClick(false);
  l.h().Advance(0.1);
  EXPECT_EQ(egg->hammerCount, 1);
  EXPECT_TRUE(egg->nineEggs[0]);

  // Read after the tap, so the egg's 2 tickets are already in this count. Closing the prize window
  // must leave it as it is.
  const int tickets = SlotShop::Inst().GetTicketCount();
  l.h().Advance(kBreakToCollect);
  ASSERT_EQ(l.Top(), "lucky_draw");
  EXPECT_EQ(Text("window:lucky_draw/count"), "x2");
  ASSERT_TRUE(l.Tap("window:lucky_draw/n7"));
  l.h().Advance(0.5);
  EXPECT_EQ(SlotShop::Inst().GetTicketCount(), tickets) << "booked at the tap, not again";
  EXPECT_FALSE(egg->breaking);

  // The second tour: the hammer counter, then the rabbits' button, which opens their window.
  EXPECT_TRUE(egg->secondHelp);
  // secondHelp is already true while the tour's first target is still showing: the flag marks the
  // tour as begun, not as finished.
  ASSERT_FALSE(SlotTools::GuideTargets().empty());
  EXPECT_EQ(SlotTools::GuideTargets().front()->name, "hammer");
  ASSERT_TRUE(l.Tap("root/bright_guide_tap"));
  l.h().Advance(0.5);
  ASSERT_FALSE(SlotTools::GuideTargets().empty());
  EXPECT_EQ(SlotTools::GuideTargets().front()->name, "bunny");
  FingerOnGuide();
  l.h().Advance(0.5);
  EXPECT_EQ(l.Top(), "Popup_Bunny");
  ASSERT_TRUE(l.Tap("window:Popup_Bunny/bt_close"));
  l.h().Advance(0.5);
  EXPECT_EQ(l.Top(), "Pack_EasterCarnival");
}

TEST_F(EggScreens, WithoutHammersATapShakesAndToastsAtMostOnceInFiveMinutes) {
  egg->hammerCount = 0;
  OpenSeen();
  const std::string toast = "Spin in any theme to get fortune hammer!";
  auto toasts = [&] {
    const auto& all = l.w.h.sdk()->toasts();
    return std::count(all.begin(), all.end(), toast);
  };
  const long before = toasts();
  struct Step {
    double after;
    long toasts;
  };
  // The first field is the wait before a tap, the second the running total of toasts. With the 0.1
  // s after each tap, the taps fall at 0, 100.1 and 301.2 s. The last comes only 201.1 s after the
  // silent one, so a tap without a toast must not restart the five minutes.
  for (const Step& s : {Step{0, 1}, Step{100, 1}, Step{201, 2}}) {
    l.h().Advance(s.after);
    Egg(2)->FireClick(false);
    l.h().Advance(0.1);
    EXPECT_EQ(toasts() - before, s.toasts) << "at " << s.after;
  }
  EXPECT_EQ(egg->LeftEgg(), 9);
}

TEST_F(EggScreens, RandomRollFramesShowNoCoinNoRabbitOnceAllAreShownAndNotTheEggBeforeTheLast) {
  // With three rabbits shown a rabbit frame is allowed; with all six shown it is not. The ban on
  // coins holds in both cases.
  for (const int shown : {3, 6}) {
    egg->rabbitShowId = shown;
    egg->nowPrizeType = PrizeType::DIAMOND;
    for (int draw = 0; draw < 2000; ++draw) {
      // k is the frame's place in the roll, 1 to 14. In 2000 draws each place comes up at least
      // 142 times, enough for a banned kind to show itself by chance.
      const int k = 1 + draw % 14;
      const PrizeType c = egg->RandomFrameKind(k);
      ASSERT_NE(c, PrizeType::COIN);
      if (shown == 6) {
        ASSERT_NE(c, PrizeType::RABBIT);
      }
      // Frame 14 comes just before the result. Were it the same kind as the prize, the last change
      // of picture would not be seen.
      if (k == 14) {
        ASSERT_NE(c, PrizeType::DIAMOND);
      }
    }
  }
  // A whole roll: fourteen random frames, then the egg.
  egg->rabbitShowId = egg->nowRabbitId;
  OpenSeen();
  NextDraw(kTicketDraw);
  Egg(5)->FireClick(false);
  l.h().Advance(kBreakToCollect);
  // Fourteen random frames and the result make 15. rollFrames counts from 0, so index 13 is frame
  // 14, and end() - 1 below leaves the result out of the coin count.
  ASSERT_EQ(egg->rollFrames.size(), 15u);
  EXPECT_EQ(egg->rollFrames.back(), PrizeType::TICKET);
  EXPECT_NE(egg->rollFrames[13], PrizeType::TICKET);
  EXPECT_EQ(std::count(egg->rollFrames.begin(), egg->rollFrames.end() - 1, PrizeType::COIN), 0);
}

TEST_F(EggScreens, TheCoinEggPaysItsAmountOnGetAndTheMultiplierOnlyAfterAVideo) {
  struct Case {
    const char* how;
    bool video;
    bool ad;
    int64_t bets;
  };
  // The egg holds 3 bets. Get pays those 3; Double with a video pays 3 x 5 = 15; Double with no
  // video pays nothing by itself, and the Get after it still pays the plain 3.
  for (const Case& c : {Case{"get", false, true, 3}, Case{"double x5", true, true, 15},
                        Case{"double without a video, then get", true, false, 3}}) {
    l.w.h.sdk()->SetRewardedAvailable(c.ad);
    // Kind and count are set by hand and no egg is broken, so this tests the coin window alone.
    egg->nowPrizeType = PrizeType::COIN;
    egg->nowPrizeCount = 3;
    egg->CollectCoinEgg();
    // Half a sweep: the pointer at the middle, on the x5 zone.
    l.h().Advance(0.625);
    ASSERT_EQ(l.Top(), "Coin_collect") << c.how;
    // resultCount is the multiplier under the pointer, not the payout.
    EXPECT_EQ(egg->resultCount, 5) << c.how;
    const num::BigInt before = Coins();
    if (c.video) {
      ASSERT_TRUE(l.Tap("window:Coin_collect/Double"));
      l.h().Advance(1);
    }
    // The 3 s let the toast leave the top, so the coin window can be tapped again. The balance
    // must not have moved by then.
    if (!c.ad) {
      EXPECT_EQ(l.Top(), "Popup_Tip") << "no video: the toast";
      l.h().Advance(3);
      EXPECT_EQ(Coins(), before);
    }
    if (!c.video || !c.ad) {
      ASSERT_TRUE(l.Tap("window:Coin_collect/Get")) << c.how;
      // A second tap in the same frame takes nothing more.
      l.Tap("window:Coin_collect/Get");
    }
    l.h().Advance(2);
    EXPECT_EQ(Coins() - before, Bets(c.bets)) << c.how;
    EXPECT_NE(l.Top(), "Coin_collect") << c.how;
  }
  l.w.h.sdk()->SetRewardedAvailable(true);
}

TEST_F(EggScreens, TheSixthRabbitCongratulatesThenTheRabbitWindowPaysTheEndPrizeOnce) {
  // Five rabbits are found and one is left. In sixRabbits true means still hidden, so all entries
  // but the last are cleared.
  egg->rabbitCount = egg->nowRabbitId = egg->rabbitShowId = 5;
  std::fill(egg->sixRabbits.begin(), egg->sixRabbits.end() - 1, false);
  egg->coinUp = 0.3f;
  OpenSeen();
  // Coin, ticket, diamond, hammer and multiplier eggs take 3 + 1 + 1 + 1 + 1 = 7 draw values, 0 to
  // 6, so 7 is the first rabbit.
  NextDraw(kRabbitDraw);
  Egg(7)->FireClick(false);
  l.h().Advance(kBreakToCollect);
  ASSERT_EQ(l.Top(), "lucky_draw");
  ASSERT_TRUE(l.Tap("window:lucky_draw/n7"));
  l.h().Advance(0.5);
  ASSERT_EQ(l.Top(), "Bunny_unlock");
  ASSERT_TRUE(l.Tap("window:Bunny_unlock/go"));
  l.h().Advance(0.5);
  ASSERT_EQ(l.Top(), "Popup_Bunny");
  // The pointer is kept because the same button is looked at again after the payment and then
  // fired directly.
  auto get = std::dynamic_pointer_cast<ui::Button>(ui::Query::TryFind("window:Popup_Bunny/get"));
  ASSERT_TRUE(get);
  EXPECT_FALSE(get->grayed());
  // Both strips: the rabbit window's shows the grown coins, the egg window's the
  // base coins and the percentage.
  EXPECT_EQ(Text("window:Popup_Bunny/reward/coin"), SlotTools::FormatGoldUnit(Bets(260), 2));
  EXPECT_EQ(Text("window:Pack_EasterCarnival/reward/coin"), SlotTools::FormatGoldUnit(Bets(200), 2));
  // The node's name stays "+10%_num" whatever it shows: a coinUp of 0.3 reads "+30%" and turns the
  // base 200 bets into 260.
  EXPECT_EQ(Text("window:Pack_EasterCarnival/reward/+10%_num"), "+30%");

  const num::BigInt coins = Coins();
  const int tickets = SlotShop::Inst().GetTicketCount();
  const int32_t diamonds = SlotShop::Inst().getDiamondCount();
  ASSERT_TRUE(l.Tap("window:Popup_Bunny/get"));
  l.h().Advance(1);
  EXPECT_EQ(Coins() - coins, Bets(260));
  EXPECT_EQ(SlotShop::Inst().GetTicketCount() - tickets, 5);
  EXPECT_EQ(SlotShop::Inst().getDiamondCount() - diamonds, 50);
  EXPECT_TRUE(get->grayed());
  // Fired on the button itself, not through Tap, so the handler is reached even if a grayed button
  // would not take a touch. The prize must still be paid only once.
  get->FireClick(false);
  l.h().Advance(1);
  EXPECT_EQ(Coins() - coins, Bets(260)) << "taken once";

  // Its close goes back to the grid with the egg's grant done.
  ASSERT_TRUE(l.Tap("window:Popup_Bunny/bt_close"));
  l.h().Advance(0.5);
  EXPECT_EQ(l.Top(), "Pack_EasterCarnival");
  EXPECT_FALSE(egg->breaking);
}

TEST_F(EggScreens, TheFullGridPopupOffersItsCloseAndPlayOpensTheEggs) {
  egg->hammerCount = 9;
  egg->firstHelp = egg->secondHelp = true;
  std::string offered;
  // Keeps the path while the popup offers its button and clears it when the offer is withdrawn, so
  // an empty string means that nothing is on offer.
  egg->offerTap = [&offered](const std::string& path, bool on) { offered = on ? path : ""; };
  // The close comes first because it leaves no window open; play leaves the egg window up, which
  // TearDown then closes.
  for (const char* button : {"bt_close", "play"}) {
    egg->PopupLeisure();
    l.h().Advance(0.5);
    ASSERT_EQ(l.Top(), "Hammer_Collect") << button;
    EXPECT_EQ(Text("window:Hammer_Collect/count"), "x9");
    EXPECT_EQ(offered, "window:Hammer_Collect/bt_close");
    ASSERT_TRUE(l.Tap(std::string("window:Hammer_Collect/") + button));
    l.h().Advance(0.5);
    EXPECT_EQ(offered, "") << button;
    EXPECT_EQ(l.Top(), std::string(button) == "play" ? "Pack_EasterCarnival" : "none") << button;
  }
}

}  // namespace
