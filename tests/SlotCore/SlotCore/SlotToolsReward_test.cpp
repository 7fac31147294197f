/*
 * Checks the reward popups from opening to payment, and two screen helpers, a paged list with
 * arrows and a guide that lifts objects above the rest. A table holds one small function for each
 * popup case; the runner gives it a new Reward, which wraps a RewardWorld and counts listener
 * calls, and then requires that no error was logged. Cases typically open a popup, compare its
 * texts and icons, tap a button, move the clock past the roll and the coin flight, and compare
 * gold, tickets or diamonds. Many coin prizes are multiples of a bet, so the expected sum is the
 * count times that bet.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "SlotCore/ABTest/ABController.h"
#include "SlotCore/Loading/SlotLoading.h"
#include "SlotCore/SlotCore/PopupQueue.h"
#include "SlotCore/SlotCore/SlotEvent/NewSlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEventCmd.h"
#include "SlotCore/SlotCore/SlotShop/SlotBetPrice.h"
#include "SlotCore/SlotCore/SlotTimer.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Graph.h"
#include "platform/ui/Input.h"
#include "platform/ui/List.h"
#include "platform/ui/Loader.h"
#include "platform/ui/ScrollPane.h"
#include "tests/SlotCore/SlotCore/RewardTestWorld.h"

namespace {

using rewardtest::RewardWorld;
using Prizes = std::map<std::string, uint64_t>;

// Long enough for a collect: the roll, its half second and the coin flight.
constexpr double kCollect = 4;

// No decimals and at most 11 digits, the form the popups' coin text is compared with: 10000 gives
// "10,000".
std::string Coins(uint64_t v) {
  return SlotTools::FormatGoldUnit(num::BigInt(v), 0, 11);
}

uint64_t Cent() {
  // Whole division, so the prize sums below are compared as multiples of this rounded amount.
  return SlotBetPrice::Inst().GetCoin("$0.99") / 100;
}

struct Reward {
  RewardWorld w;
  int done = 0;
  std::function<void()> Listener() {
    // Holds this, so the Reward must outlive the popups it opens.
    return [this] { ++done; };
  }
  ui::Ptr<ui::Component> Content(const std::string& window) {
    ui::Window* win = ui::Root::Inst().FindWindow(window);
    // Null when the window is not open, which lets Page answer -1 instead of failing.
    return win ? win->content() : nullptr;
  }
  int Page(const std::string& window) {
    auto c = Content(window);
    return c ? c->ControllerAt(0)->selectedIndex() : -1;
  }
  // An empty string stands for a missing object or one that is not a loader, so an icon check
  // fails with a plain mismatch.
  std::string Icon(const std::string& path) {
    auto l = std::dynamic_pointer_cast<ui::Loader>(w.h.Find(path));
    return l ? l->url() : std::string();
  }
  // Collects the open popup by its button, "bt_collect" or the video's
  // "bt_collect_2", and answers the coins it paid.
  num::BigInt CollectBy(const std::string& window, const char* button) {
    // The difference is taken after the whole collect has run, so a second or late payment would
    // show in it.
    const num::BigInt before = w.Gold();
    EXPECT_TRUE(w.h.Tap("window:" + window + "/" + button));
    w.h.Advance(kCollect);
    EXPECT_FALSE(w.Shown(window)) << window << " closes once collected";
    return w.Gold() - before;
  }
  int ShowButtons(const std::string& mode) {
    int n = 0;
    // Each matching event adds 1; a missing parameter reads as "" and does not match.
    for (const auto& e : w.sdk().analytics())
      n += e.backend == "firebase" && e.event == "ads_video_trigger" &&
           e.params.value("video_condition", "") == "show_button" && e.params.value("video_mode", "") == mode;
    return n;
  }
};

// The reward popups' cases: what each shows, pays and leaves to the caller.
TEST(RewardPopups, EdgeCases) {
  struct Case {
    const char* name;
    std::function<void(Reward&)> run;
  };
  const Case cases[] = {
      {"coin 5 at the reference bet 2,000",
       [](Reward& r) {
         SlotTools::PopupCommonCollect("daily7day", Prizes{{"coin", 5}}, r.Listener());
         EXPECT_EQ(r.w.Text("window:Popup_collect_prop/coin"), Coins(10000));
         EXPECT_EQ(r.Page("Popup_collect_prop"), 0);
         EXPECT_EQ(r.ShowButtons("daily7day"), 2);
         EXPECT_EQ(r.CollectBy("Popup_collect_prop", "bt_collect"), num::BigInt(10000));
         EXPECT_EQ(r.done, 1);
       }},
      {"coin 5 by video",
       [](Reward& r) {
         SlotTools::PopupCommonCollect("daily7day", Prizes{{"coin", 5}}, r.Listener());
         ASSERT_TRUE(r.w.h.Tap("window:Popup_collect_prop/bt_collect_2"));
         r.w.h.Advance(0.5);  // the video, then half the roll
         // Caught between the single and the doubled amount, which shows that the text rolls
         // instead of jumping.
         const std::string midway = r.w.Text("window:Popup_collect_prop/coin");
         EXPECT_NE(midway, Coins(10000));
         EXPECT_NE(midway, Coins(20000));
         r.w.h.Advance(kCollect);
         // The world starts with 1,000,000 gold; the video doubles 10,000 to 20,000.
         EXPECT_EQ(r.w.Gold(), num::BigInt(1000000 + 20000));
         EXPECT_TRUE(r.w.h.audio().Played("num_scroll"));
         EXPECT_EQ(r.done, 1);
       }},
      {"no video ready: toast 0 and a plain collect stays possible",
       [](Reward& r) {
         r.w.sdk().SetRewardedAvailable(false);
         SlotTools::PopupCommonCollect("daily7day", Prizes{{"coin", 5}}, r.Listener());
         ASSERT_TRUE(r.w.h.Tap("window:Popup_collect_prop/bt_collect_2"));
         EXPECT_TRUE(r.w.Shown("Popup_Tip"));
         // Lets the toast run out before the next tap.
         r.w.h.Advance(2.5);
         EXPECT_EQ(r.CollectBy("Popup_collect_prop", "bt_collect"), num::BigInt(10000));
       }},
      {"dailybonus-7 pays its coins as they stand",
       [](Reward& r) {
         // For this name the count is the payment itself: 5,000, not 5,000 times the bet.
         SlotTools::PopupCommonCollect("dailybonus-7", Prizes{{"coin", 5000}}, r.Listener(), -1, true);
         EXPECT_EQ(r.CollectBy("Popup_collect_prop", "bt_collect"), num::BigInt(5000));
       }},
      {"the limited bet is clamped to 8,000",
       [](Reward& r) {
         // Here the bet is 8,000, so 5 pays 40,000, where the plain bet of 2,000 would give
         // 10,000. The empty listener is accepted.
         SlotTools::PopupCommonCollect("wt-end", Prizes{{"coin", 5}}, {}, -1, true, true);
         EXPECT_EQ(r.CollectBy("Popup_collect_prop", "bt_collect"), num::BigInt(40000));
       }},
      {"coin and diamonds: page 1, diamonds in both items",
       [](Reward& r) {
         SlotTools::PopupCommonCollect("card-endPrize", Prizes{{"coin", 1}, {"diamond", 50}}, r.Listener());
         EXPECT_EQ(r.Page("Popup_collect_prop"), 1);
         EXPECT_EQ(r.w.Text("window:Popup_collect_prop/item1/num"), "50");
         EXPECT_EQ(r.Icon("window:Popup_collect_prop/item1/icon"), "ui://common/item_diamond");
         EXPECT_EQ(r.w.Text("window:Popup_collect_prop/item2/num"), "50");
         EXPECT_EQ(r.CollectBy("Popup_collect_prop", "bt_collect"), num::BigInt(2000));
         // The two items show one prize twice; it is paid once, 50 and not 100.
         EXPECT_EQ(SlotShop::Inst().getDiamondCount(), 50);
       }},
      {"coin, tickets and diamonds: tickets first, diamonds second, both doubled by video",
       [](Reward& r) {
         SlotTools::PopupCommonCollect("dailymission-end",
                                       Prizes{{"coin", 1}, {"ticket", 3}, {"diamond", 50}});
         EXPECT_EQ(r.Page("Popup_collect_prop"), 2);
         EXPECT_EQ(r.w.Text("window:Popup_collect_prop/item1/num"), "3");
         EXPECT_EQ(r.Icon("window:Popup_collect_prop/item1/icon"), "ui://common/item_double");
         EXPECT_EQ(r.w.Text("window:Popup_collect_prop/item2/num"), "50");
         r.w.h.Tap("window:Popup_collect_prop/bt_collect_2");
         // Checked before the collect ends: the texts show the doubled counts, 3 to 6 and 50 to
         // 100, and the stores must later agree with them.
         r.w.h.Advance(1.2);  // the video and the rolls, not yet the flight
         EXPECT_EQ(r.w.Text("window:Popup_collect_prop/item1/num"), "6");
         EXPECT_EQ(r.w.Text("window:Popup_collect_prop/item2/num"), "100");
         r.w.h.Advance(kCollect);
         EXPECT_EQ(SlotShop::Inst().GetTicketCount(), 6);
         EXPECT_EQ(SlotShop::Inst().getDiamondCount(), 100);
       }},
      {"mission points, cups and pass points are shown, never paid",
       [](Reward& r) {
         SlotTools::PopupCommonCollect("dailyMission-collect",
                                       Prizes{{"missionScore", 30}, {"missionCup", 2}, {"missionPasses", 40}},
                                       {}, 0);
         // Only two item slots are checked here, filled by the points and the pass points; the 2
         // cups appear in neither.
         EXPECT_EQ(r.Page("Popup_collect_prop"), 0);
         EXPECT_EQ(r.w.Text("window:Popup_collect_prop/item1/num"), "30");
         EXPECT_EQ(r.Icon("window:Popup_collect_prop/item1/icon"), "ui://common/item_task");
         EXPECT_EQ(r.w.Text("window:Popup_collect_prop/item2/num"), "40");
         EXPECT_EQ(r.Icon("window:Popup_collect_prop/item2/icon"), "ui://common/item_pass");
         EXPECT_EQ(r.CollectBy("Popup_collect_prop", "bt_collect"), num::BigInt(0));
         EXPECT_EQ(SlotShop::Inst().GetTicketCount(), 0);
         EXPECT_EQ(SlotShop::Inst().getDiamondCount(), 0);
       }},
      {"the chest pays 20 to 30 hundredths of the $0.99 coins",
       [](Reward& r) {
         SlotTools::PopupPrizeBox(r.Listener());
         // The two steps bracket the opening: still under way at 1.5 s, collect popup shown by 1.7
         // s.
         r.w.h.Advance(1.5);
         EXPECT_FALSE(r.w.Shown("popup_collect_coin")) << "the chest is still opening";
         EXPECT_TRUE(r.w.h.audio().Played("box_open"));
         r.w.h.Advance(0.2);
         ASSERT_TRUE(r.w.Shown("popup_collect_coin"));
         const num::BigInt paid = r.CollectBy("popup_collect_coin", "bt_collect");
         // The remainder proves a whole number of hundredths; the bounds then limit that number to
         // 20 to 30, both ends allowed.
         EXPECT_EQ(paid % num::BigInt(Cent()), num::BigInt(0));
         EXPECT_GE(paid, num::BigInt(Cent() * 20));
         EXPECT_LE(paid, num::BigInt(Cent() * 30));
         EXPECT_FALSE(r.w.Shown("Box"));
         EXPECT_EQ(r.done, 1);
         EXPECT_EQ(r.ShowButtons("dailygameslot"), 1);
       }},
      {"the card pays 30 to 50 hundredths, doubled by video",
       [](Reward& r) {
         SlotTools::PopupPrizeCard(r.Listener());
         // Read before the card opens, so that the amount promised can be compared with the one in
         // the collect popup.
         const std::string shown = r.w.Text("window:Card/coin");
         ASSERT_EQ(shown.substr(0, 1), "$");
         r.w.h.Advance(1.3);
         EXPECT_FALSE(r.w.h.log().Contains("sound not find"));  // "card_open" plays
         ASSERT_TRUE(r.w.Shown("popup_collect_coin"));
         EXPECT_EQ("$" + r.w.Text("window:popup_collect_coin/coin"), shown);
         const num::BigInt paid = r.CollectBy("popup_collect_coin", "bt_collect_2");
         // Doubling turns 30 to 50 hundredths into 60 to 100, and only even counts can occur.
         EXPECT_EQ(paid % num::BigInt(2 * Cent()), num::BigInt(0));
         EXPECT_GE(paid, num::BigInt(Cent() * 60));
         EXPECT_LE(paid, num::BigInt(Cent() * 100));
         EXPECT_FALSE(r.w.Shown("Card"));
         EXPECT_EQ(r.done, 1);
       }},
      {"the pig teaser shows whole days while more than one is left",
       [](Reward& r) {
         // 0 selects the teaser window; otherwise the pig goes through the popup queue, as a later
         // case shows.
         ABController::Instance().PopupMain = 0;
         SlotTools::PigPopup();
         ASSERT_TRUE(r.w.Shown("pig_start"));
         // 259199 is three days less one second, so two whole days are left and the rest is cut.
         EXPECT_EQ(SlotTimer::Inst().GetLeftTime("coin_pig_window"), 259199);
         EXPECT_EQ(r.w.Text("window:pig_start/timer"), "2 DAYS LEFT");
       }},
      {"the pig teaser's last day counts down its clock",
       [](Reward& r) {
         ABController::Instance().PopupMain = 0;
         // 86399 is 23 hours, 59 minutes and 59 seconds, under one day, so the clock form is used.
         SlotTimer::Inst().Travel("coin_pig_window", 86399);
         SlotTools::PigPopup();
         EXPECT_EQ(r.w.Text("window:pig_start/timer"), "23:59:59");
         r.w.h.Advance(1.01);
         EXPECT_EQ(r.w.Text("window:pig_start/timer"), "23:59:58");
       }},
      {"the pig teaser's button hands over to the piggy bank view, which closes it",
       [](Reward& r) {
         ABController::Instance().PopupMain = 0;
         SlotTools::PigPopup();
         ASSERT_TRUE(r.w.h.Tap("window:pig_start/bt_go"));
         // With no receiver the teaser stays open and can be tapped again.
         EXPECT_TRUE(r.w.Shown("pig_start")) << "nothing is bound to COIN_PIG";
         SlotNextAction next;
         SlotUIMaster::Inst().BindUI(SlotUIMSG::COIN_PIG,
                                     [&](const std::any&, SlotNextAction n) { next = n; });
         ASSERT_TRUE(r.w.h.Tap("window:pig_start/bt_go"));
         EXPECT_TRUE(r.w.Shown("pig_start"));
         ASSERT_TRUE(next);
         // The receiver decides when the teaser closes. A second call must do no harm.
         next();
         next();
         EXPECT_FALSE(r.w.Shown("pig_start"));
       }},
      {"under the main-popup switch the pig goes to the events page, once a lobby load",
       [](Reward& r) {
         std::vector<std::string> shown;
         NewSlotEvent::Register(SlotEventCmd::OnShowEvent,
                                [&](const std::any& a) { shown.push_back(std::any_cast<std::string>(a)); });
         // Two requests leave one entry in the queue, and isPopupMain is set by then. The event is
         // not raised until the queue is started.
         SlotTools::PigPopup();
         SlotTools::PigPopup();
         EXPECT_TRUE(SlotLoading::Inst().isPopupMain);
         EXPECT_EQ(PopupQueue::Inst().size(), 1u);
         EXPECT_FALSE(r.w.Shown("pig_start"));
         PopupQueue::Inst().StartWindowQueue();
         r.w.h.Advance(0.6);
         EXPECT_EQ(shown, (std::vector<std::string>{"PIGGY DAY"}));
       }},
      {"the sale-back offer fills its four props and only closes",
       [](Reward& r) {
         SlotTools::PopupSaleBack();
         EXPECT_EQ(r.w.Text("window:sale_back/prop_1/nu"), SlotTools::FormatGoldUnit(num::BigInt(8000)));
         EXPECT_EQ(r.w.Text("window:sale_back/prop_4/nu"), "1");
         const num::BigInt paid = r.CollectBy("sale_back", "btn_free");
         EXPECT_EQ(paid, num::BigInt(0));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each case keeps gold and analytics counts from adding up across cases.
    Reward r;
    c.run(r);
    EXPECT_EQ(r.w.h.log().Errors(), 0);
  }
}

TEST(RewardPopups, RewardCountIsTimesTheReferenceBet) {
  RewardWorld w;
  EXPECT_EQ(SlotTools::RewardCount(5), 10000u);
  // The reference bet follows this stored value: 3 times 123456 is 370368.
  w.Store().SetLong("hisb", 123456);
  EXPECT_EQ(SlotTools::RewardCount(3), 370368u);
  // Stops at the 64-bit maximum instead of wrapping.
  EXPECT_EQ(SlotTools::RewardCount(UINT64_MAX), UINT64_MAX);
}

// A list of five pages with its arrows beside it.
TEST(ListWithButton, ArrowsHideAtTheEnds) {
  RewardWorld w;
  auto list = std::make_shared<ui::List>();
  list->layout = ui::List::Layout::Row;
  list->defaultItem = "ui://common/prop_coins";  // 80 wide: a page each
  // As wide as one item, so each item is a page and five pages need four steps.
  list->SetSize(80, 80);
  list->SetPosition(100, 100);
  ui::Root::Inst().AddChild(list);
  for (int i = 0; i < 5; ++i)
    list->AddItemFromPool();
  auto arrow = [&](const char* name, float x) {
    auto b = std::make_shared<ui::Button>();
    b->name = name;
    b->SetSize(60, 60);
    b->SetPosition(x, 120);
    ui::Root::Inst().AddChild(b);
    return b;
  };
  auto left = arrow("left", 20);
  auto right = arrow("right", 220);
  SlotTools::ListWithButton(list, left, right);
  EXPECT_FALSE(left->visible());
  EXPECT_TRUE(right->visible());
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(w.h.Tap("root/right"));
    // The scroll takes time, and the arrows are checked only after it settles.
    w.h.Advance(1);
  }
  EXPECT_TRUE(list->scroll().atRightEnd());
  EXPECT_TRUE(left->visible());
  EXPECT_FALSE(right->visible());
  ASSERT_TRUE(w.h.Tap("root/left"));
  w.h.Advance(1);
  EXPECT_TRUE(left->visible());
  EXPECT_TRUE(right->visible());
}

TEST(BrightGuide, LiftsTheGuidesAndPutsThemBackInOrder) {
  struct Case {
    bool first;
    bool withGuides;
    ui::Vec2 outside;  // a tap that restores only when first is off
  };
  // With first on, the tap outside must restore nothing and a tap on the first guide must, unless
  // there are no guides; then any tap does, or the screen would stay covered.
  const Case cases[] = {{false, true, {900, 1500}}, {true, true, {900, 1500}}, {true, false, {900, 1500}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "first " << c.first << " guides " << c.withGuides);
    RewardWorld w;
    auto panel = w.AddToRoot("panel", 100, 200, 800, 800);
    std::vector<ui::Ptr<ui::Object>> kids;
    for (int i = 0; i < 4; ++i) {
      auto k = std::make_shared<ui::Component>();
      k->name = "k" + std::to_string(i);
      k->SetSize(100, 100);
      k->SetPosition(50 + 150.0f * i, 50);
      panel->AddChild(k);
      kids.push_back(k);
    }
    // Taken before the call so that layers left behind would show as a difference at the end.
    const int rootChildren = ui::Root::Inst().numChildren();
    int restored = 0;
    std::vector<ui::Ptr<ui::Object>> guides;
    // Given out of child order: on return k1 must land at index 1 and k3 at index 3, whatever
    // order they are listed in.
    if (c.withGuides) guides = {kids[3], kids[1]};
    SlotTools::BrightGuide(
        guides, [&] { ++restored; }, c.first);
    if (c.withGuides) {
      EXPECT_EQ(kids[3]->parent(), &ui::Root::Inst());
      // The panel at (100, 200) plus the child at (500, 50) gives (600, 250) on screen, so the
      // change of parent must convert the position.
      EXPECT_EQ(kids[3]->LocalToGlobal({0, 0}), (ui::Vec2{600, 250})) << "lifted in place";
      EXPECT_EQ(panel->numChildren(), 2);
    }
    ui::Input::PointerDown(c.outside);
    ui::Input::PointerUp(c.outside);
    w.h.Step();
    const bool anyTap = !c.first || !c.withGuides;
    EXPECT_EQ(restored, anyTap ? 1 : 0);
    if (!anyTap) {
      // Inside the first guide, on screen where it stood.
      const ui::Vec2 inside = {650, 300};
      // The centre of k3, which covers 600 to 700 by 250 to 350.
      ui::Input::PointerDown(inside);
      ui::Input::PointerUp(inside);
      w.h.Step();
      EXPECT_EQ(restored, 1);
    }
    ASSERT_EQ(panel->numChildren(), 4);
    for (int i = 0; i < 4; ++i) {
      // Both the order and the panel-relative position must come back, undoing the conversion made
      // for the lift.
      EXPECT_EQ(panel->GetChildAt(i), kids[i]);
      EXPECT_EQ(kids[i]->position(), (ui::Vec2{50 + 150.0f * i, 50}));
    }
    EXPECT_EQ(ui::Root::Inst().numChildren(), rootChildren) << "both layers are gone";
  }
}

}  // namespace
