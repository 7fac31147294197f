// Campaign popups and sale windows in the lobby: the popup events with their
// rate and interval, the queue, the events-page path, the countdown and what
// a purchase pays.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "SlotCore/ABTest/ABController.h"
#include "SlotCore/Loading/SlotLoading.h"
#include "SlotCore/SlotCore/PopupQueue.h"
#include "SlotCore/SlotCore/SlotActivity/SlotActivityMaster.h"
#include "SlotCore/SlotCore/SlotEvent/NewSlotEvent.h"
#include "SlotCore/SlotCore/SlotShop/SlotBetPrice.h"
#include "SlotCore/SlotCore/SlotShop/SlotShop.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/core/Clock.h"
#include "platform/ui/MovieClip.h"
#include "platform/ui/PackageRegistry.h"
#include "platform/ui/TextField.h"
#include "tests/SlotCore/MainUI/LobbyWorld.h"
#include "tests/SlotCore/SlotActivity/ConfigOverlay.h"

namespace {

using activitytest::ConfigOverlay;
using lobbytest::LobbyWorld;

// Runs campaign popups and sale windows in a simulated lobby. Small builders put together the
// campaign JSON, the fixture lays it over the resources and has the registry reload it, and the
// tests then raise events, tap windows and advance the clock. The registry's queue, its busy flag
// and the campaigns' last popup times carry over from step to step within a test, so the order of
// shows and closes matters. The sale tests skip the popup chain and bind a window straight into
// the root, to check labels, payouts and closing delays.
std::string Shop(const std::string& bills) {
  return R"({"name": "shop", "shop": {"bills": [)" + bills + "]}}";
}

// One campaign of the test's "Configs/cam".
std::string Camp(const std::string& name, const std::string& package, const std::string& cards,
                 const std::string& extra = "") {
  // The extra text must begin with a comma and lands behind the default keys. A key given again
  // there stands twice in the object, and the tests count on the later one: with "loop": 0
  // appended after "loop": 3 the campaign is done from the start.
  return R"({"name": ")" + name + R"(", "loop": 3, "package": ")" + package +
         R"(", "versions": [1], "time": {"start": 0, "end": 2000000000},
             "show": {"popup": true, "rate": 100, "interval": 600, "events": ["ev"]}, "cards": [)" +
         cards + "]" + extra + "}";
}

// The bill is the price paid and the origin the crossed-out one. In the price table of the sale
// tests bill 1 reads $0.99 and origin 5 reads $4.99.
const std::string kCoinCard = R"({"action": )" + Shop(R"({"bill": 1, "origin": 5})") +
                              R"(, "rewards": [{"name": "coin", "count": 10}]})";

class CampaignPopups : public ::testing::Test {
 protected:
  // A fatal failure in SetUp makes gtest skip the test body, so no test runs in a lobby that did
  // not come up.
  void SetUp() override { ASSERT_TRUE(l.ok); }
  // Replaces the campaigns with these and reloads them as the boot does.
  void Load(const std::string& campaigns) {
    // The old overlay has to go first. Were it replaced by the assignment alone, the new one would
    // take the old directory for the built-in one, and the old destructor would then point the
    // resources back, away from the new texts.
    res.reset();
    res = std::make_unique<ConfigOverlay>(
        ConfigOverlay::Texts{{"Configs/cam", R"({"data": [)" + campaigns + "]}"}});
    // With 0 a campaign opens a window of its own. A test that wants the events page must set 1
    // after Load, because Load clears it.
    ABController::Instance().PopupMain = 0;
    acts().RefreshConfig();
  }
  SlotActivityMaster& acts() { return SlotActivityMaster::Inst(); }
  // A missing field gives a marker with its path instead of a null access, so the failed
  // comparison names what was not found.
  std::string Text(const std::string& path) {
    auto t = std::dynamic_pointer_cast<ui::TextField>(ui::Query::TryFind(path));
    return t ? t->text() : "<missing " + path + ">";
  }
  // The campaigns are queued at the trigger; the half second lets the first window open. The clock
  // has therefore moved on when this returns.
  void Ev() {
    SlotEvent::Trigger("ev", UniValue(int32_t{0}));
    l.h().Advance(0.5);
  }
  // ASSERT leaves only this helper, so the test goes on after a failed tap. The second that
  // follows covers the closing and the opening of the next queued window.
  void Close(const std::string& window) {
    ASSERT_TRUE(l.Tap("window:" + window + "/bt_close")) << window;
    l.h().Advance(1);
  }

  LobbyWorld l;
  // Declared after the lobby and so destroyed before it: the resource path is restored while the
  // lobby still stands.
  std::unique_ptr<ConfigOverlay> res;
};

// Takes B off "ev", so that raising "ev" queues A alone.
const std::string kOtherEvent =
    R"(, "show": {"popup": true, "rate": 100, "interval": 600, "events": ["other"]})";

TEST_F(CampaignPopups, RateOneHundredPopsOnceAnIntervalAndTwoEventsQueueTwice) {
  Load(Camp("A", "sale_superpack", kCoinCard) + "," + Camp("B", "sale_weekenddeal", kCoinCard, kOtherEvent));
  std::vector<std::string> left;
  SlotEvent::RegisterEvent("close-activity", [&left](const UniValue& v) { left.push_back(v.ToString()); });
  int allClosed = 0;
  SlotEvent::RegisterEvent("close-all-activity", [&allClosed](const UniValue&) { ++allClosed; });
  // Read before Ev, which moves the clock: the popup is stamped with the time of the trigger.
  const int32_t first = SlotTools::GetNowTime();
  Ev();
  EXPECT_EQ(l.Top(), "sale_superpack");
  EXPECT_EQ(acts().GetActivity("A")->popup.lastPopupTime, first);
  Close("sale_superpack");
  EXPECT_EQ(l.Top(), "none");
  EXPECT_EQ(left, (std::vector<std::string>{"A"}));
  EXPECT_EQ(allClosed, 1);

  // The interval counts from the stamp: 599 s after it the event is refused, at 600 s A may pop
  // again.
  core::Clock::Get().Set(first + 599);
  Ev();
  EXPECT_EQ(l.Top(), "none") << "inside the interval";
  core::Clock::Get().Set(first + 600);
  // B shown by hand: A's two events wait behind it, and A shows twice.
  acts().PopupActivity("B", nullptr);
  l.h().Advance(0.5);
  ASSERT_EQ(l.Top(), "sale_weekenddeal");
  Ev();
  Ev();
  // A is stamped when it is shown, not when it is queued, so both events pass the interval check
  // while B is up. The second showing follows the first by about a second, which means a queued
  // entry is not held to the interval again.
  EXPECT_EQ(acts().popupStack.size(), 2u);
  Close("sale_weekenddeal");
  EXPECT_EQ(l.Top(), "sale_superpack");
  Close("sale_superpack");
  EXPECT_EQ(l.Top(), "sale_superpack") << "queued twice, shown twice";
  Close("sale_superpack");
  EXPECT_EQ(l.Top(), "none");
  EXPECT_FALSE(acts().poping);
  // One name per closed window, while "close-all-activity" comes once per chain: the first chain
  // was A alone, the second B, A, A.
  EXPECT_EQ(left, (std::vector<std::string>{"A", "B", "A", "A"}));
  EXPECT_EQ(allClosed, 2) << "the chain that B began by hand ends as an automatic one";
}

TEST_F(CampaignPopups, ManualShowsSkipTheRulesLaterOnesDoNot) {
  Load(Camp("D", "sale_superpack", kCoinCard, R"(, "loop": 0)") + "," +
       Camp("E", "sale_weekenddeal", kCoinCard));
  // The appended "loop": 0 leaves D no shows, which an automatic popup respects and a manual one
  // ignores.
  ASSERT_TRUE(acts().GetActivity("D")->IsDone());
  int closed = 0;
  acts().PopupActivity("D", [&closed] { ++closed; });
  l.h().Advance(0.5);
  EXPECT_EQ(l.Top(), "sale_superpack") << "a done campaign still opens by hand";
  EXPECT_EQ(acts().GetActivity("D")->popup.lastPopupTime, 0) << "a manual show stamps nothing";
  Close("sale_superpack");
  EXPECT_EQ(closed, 1);
  // Asked by hand while D is open, E and then D come up later as automatic
  // ones: E is shown and stamped, D is skipped as done.
  acts().PopupActivity("D", nullptr);
  l.h().Advance(0.5);
  acts().PopupActivity("E", nullptr);
  acts().PopupActivity("D", nullptr);
  // Taken before Close, because E opens and is stamped somewhere within the second that Close lets
  // pass. Hence the comparison below is "not earlier" rather than equal.
  const int32_t before = SlotTools::GetNowTime();
  Close("sale_superpack");
  EXPECT_EQ(l.Top(), "sale_weekenddeal");
  EXPECT_GE(acts().GetActivity("E")->popup.lastPopupTime, before) << "shown as automatic";
  Close("sale_weekenddeal");
  EXPECT_EQ(l.Top(), "none");
  EXPECT_EQ(acts().GetActivity("D")->popup.lastPopupTime, 0);
  int unknown = 0;
  // An unknown name still calls the callback, at once and without a window, so a caller that waits
  // for the close is not left hanging.
  acts().PopupActivity("nobody", [&unknown] { ++unknown; });
  EXPECT_EQ(unknown, 1);
  EXPECT_EQ(l.Top(), "none");
}

TEST_F(CampaignPopups, AnEventCardRaisesItsEventAndLetsTheNextOneUp) {
  Load(Camp("N", "none", R"({"action": {"name": "event", "event": ["note-it"]}})") + "," +
       Camp("A", "sale_superpack", kCoinCard));
  std::vector<std::string> got;
  SlotEvent::RegisterEvent("note-it", [&got](const UniValue& v) { got.push_back(v.ToString()); });
  // Both campaigns listen to "ev". N has no window and thus no close button that could move the
  // chain on, so it must hand over to A by itself.
  Ev();
  EXPECT_EQ(got, (std::vector<std::string>{"ev"})) << "with the name of the event that queued it";
  EXPECT_EQ(l.Top(), "sale_superpack");
  Close("sale_superpack");
}

TEST_F(CampaignPopups, CountdownsAndTheirText) {
  // 266709 s are 74 * 3600 + 5 * 60 + 9, shown as 74:05:09: the hours run past 24 instead of
  // turning into days. The appended window of one second replaces the default one and must not
  // matter.
  Load(Camp("C", "sale_superpack", kCoinCard, R"(, "time": {"start": 5, "end": 6, "duration": 266709})"));
  std::shared_ptr<ActionStruct> c = acts().GetActivity("C");
  EXPECT_TRUE(acts().ValidTime(*c)) << "an unshown countdown is in time whatever its window";
  auto text = std::make_shared<ui::TextField>();
  text->SetText("{time}");
  ui::Root::Inst().AddChild(text);
  // The first display starts the countdown: begin is set to now, and from there the text loses one
  // second per second.
  acts().SetTimer(*c, text, nullptr);
  EXPECT_EQ(c->time.begin, SlotTools::GetNowTime());
  EXPECT_EQ(text->GetVar("time"), "74:05:09");
  l.h().Advance(2.0);
  EXPECT_EQ(text->GetVar("time"), "74:05:07");
  text->RemoveFromParent();
  text->Dispose();
}

TEST_F(CampaignPopups, UnderTheEventsPageTheChainGoesOn) {
  Load(Camp("A", "sale_superpack", kCoinCard) + "," + Camp("B", "sale_weekenddeal", kCoinCard));
  ABController::Instance().PopupMain = 1;
  // The flag says that the events page has already been asked for. It must be down here, or A
  // would find the page taken and queue nothing.
  SlotLoading::Inst().isPopupMain = false;
  std::vector<std::string> shown;
  // any_cast throws on another type, so the handler also checks that the event carries a
  // std::string.
  NewSlotEvent::Register("OnShowEvent",
                         [&shown](const std::any& d) { shown.push_back(std::any_cast<std::string>(d)); });
  Ev();
  EXPECT_EQ(l.Top(), "none") << "no window of its own";
  EXPECT_TRUE(SlotLoading::Inst().isPopupMain);
  // Up to here the page is merely waiting in PopupQueue; starting the queue raises "OnShowEvent"
  // and opens "dailyevents".
  PopupQueue::Inst().StartWindowQueue();
  l.h().Advance(2);
  EXPECT_EQ(shown, (std::vector<std::string>{""}));
  EXPECT_EQ(l.Top(), "dailyevents");
  ASSERT_TRUE(l.Tap("window:dailyevents/bt_close"));
  l.h().Advance(2);
  EXPECT_FALSE(acts().poping) << "the events page ran the chain: B came up and, the page taken, went on";
  EXPECT_TRUE(acts().popupStack.empty());
  // B is stamped although no window of its own came up, so its interval runs as after a real show.
  EXPECT_GT(acts().GetActivity("B")->popup.lastPopupTime, 0) << "shown, as far as the page lets it";
}

// ---- sale windows ----

class SaleWindows : public CampaignPopups {
 protected:
  // The base SetUp is called by hand, since gtest runs just the override. The coin amounts are the
  // row's bet times its multiple times the price's increase: 5000 * 200 * 7.5 = 7,500,000 for
  // $2.99.
  void SetUp() override {
    CampaignPopups::SetUp();
    // $0.99 buys 1,000,000 coins, $4.99 5,000,000, $2.99 7,500,000 at the history bet of 2,000.
    SlotBetPrice::Inst().Load(json::Parse(R"({"bet_multiple": [{"bet": 5000, "multiple": 200}],
        "price_add": [{"price": "$0.99", "increase": 1.0}, {"price": "$4.99", "increase": 5.0},
                      {"price": "$2.99", "increase": 7.5}, {"price": "$1.99", "increase": 2.0}]})"));
  }
  // Binds the campaign's window into a component of its own, as the events page does.
  std::shared_ptr<ui::Component> Bind(const std::string& name, int* closed) {
    std::shared_ptr<ActionStruct> a = acts().GetActivity(name);
    // The package must be registered before CreateObject can build from it. EXPECT is used because
    // ASSERT cannot stand in a function that returns a value.
    EXPECT_TRUE(SlotTools::AddPackage(a->package));
    auto content = std::dynamic_pointer_cast<ui::Component>(
        ui::PackageRegistry::Inst().CreateObject(a->package, a->package));
    // This name makes the "root/sale/..." paths that Buy and the label checks look up.
    content->name = "sale";
    ui::Root::Inst().AddChild(content);
    // The callback merely counts. The content stays in the root after it, so each test removes and
    // disposes it itself, and the counter must outlive the binding.
    acts().BindSaleWindow("events", a, content, [closed] { ++*closed; });
    return content;
  }
  // The half second spent here belongs to the closing delay, and the tests subtract it from their
  // waits.
  bool Buy(const std::string& button) {
    const bool tapped = l.Tap("root/sale/" + button);
    l.h().Advance(0.5);
    return tapped;
  }
};

TEST_F(SaleWindows, FreeAndPaidCardsBuyTheLastPaidOneAndPayBoth) {
  Load(Camp(
      "S", "sale_specialoffer",
      R"({"action": )" + Shop(R"({"bill": 0, "origin": 1})") +
          R"(, "rewards": [{"name": "ticket", "count": 2}]},
               {"action": )" +
          Shop(R"({"bill": 1, "origin": 5})") +
          R"(, "rewards": [{"name": "coin", "count": 1}, {"name": "diamond", "count": 50, "extra": 20}]})"));
  int closed = 0;
  auto w = Bind("S", &closed);
  // The packs are numbered in card order. Coins follow the origin price, $4.99 for 5,000,000, not
  // the $0.99 paid; the diamonds are 50 plus 20 percent, 60.
  EXPECT_EQ(Text("root/sale/pack_2/coin"), "5,000,000");
  EXPECT_EQ(Text("root/sale/pack_2/diamond"), "60");
  EXPECT_EQ(Text("root/sale/pack_1/double"), "2");
  EXPECT_EQ(Text("root/sale/buy/pirce"), "$0.99");
  SlotShop& shop = SlotShop::Inst();
  // The lobby's player may already own something, so the payout is checked as a difference.
  const int tickets = shop.GetTicketCount();
  const int diamonds = shop.getDiamondCount();
  const num::BigInt coins = l.Player().GetGold();
  ASSERT_TRUE(Buy("buy"));
  EXPECT_EQ(l.Player().GetGold() - coins, num::BigInt(5000000)) << "the crossed-out price's coins";
  EXPECT_EQ(shop.getDiamondCount() - diamonds, 60);
  EXPECT_EQ(shop.GetTicketCount() - tickets, 2) << "the free card comes with it";
  // Two cards paid out, yet it counts as one purchase.
  EXPECT_EQ(acts().GetActivity("S")->doneTime, 1u);
  // With the 0.5 s from Buy this makes 1.9 s, just short of the delay; the next step reaches 2.1
  // s.
  l.h().Advance(1.4);
  EXPECT_EQ(closed, 0);
  l.h().Advance(0.2);
  EXPECT_EQ(closed, 1) << "2 s after the coins";
  w->RemoveFromParent();
  w->Dispose();
}

TEST_F(SaleWindows, DelaysFollowTheRewardsAndAnOpenWindowShowsTheNextStep) {
  struct Case {
    const char* rewards;
    double closesAfter;  // < 0: stays open
  };
  // The first two cases hold the same kinds of reward in opposite order: with the coins last the
  // window closes after 2 s, with the tickets last after 5 s. Without coins or tickets it stays
  // open.
  for (const Case& c : {Case{R"({"name": "ticket", "count": 50}, {"name": "coin", "count": 1})", 2.0},
                        Case{R"({"name": "coin", "count": 1}, {"name": "ticket", "count": 50})", 5.0},
                        Case{R"({"name": "shield", "count": 1}, {"name": "dice", "count": 2})", -1}}) {
    // A campaign of its own per case: each purchase is saved in its record.
    const std::string name = "T" + std::to_string(c.closesAfter);
    // The three bills are three steps, and a purchase moves the card to the next: $0.99 first,
    // then $1.99 crossed out from $2.99.
    Load(Camp(name, "sale_superpack",
              R"({"action": )" +
                  Shop(R"({"bill": 1, "origin": 5}, {"bill": 2, "origin": 3}, {"bill": 3, "origin": 5})") +
                  R"(, "rewards": [)" + c.rewards + "]}"));
    int closed = 0;
    auto w = Bind(name, &closed);
    EXPECT_EQ(Text("root/sale/now_price"), "$0.99") << c.rewards;
    ASSERT_TRUE(Buy("bt_buy"));
    if (c.closesAfter > 0) {
      // Buy has used 0.5 s, so this stops 0.2 s before the delay and the next advance ends 0.2 s
      // after it: 1.8 and 2.2 s for a delay of 2 s.
      l.h().Advance(c.closesAfter - 0.7);
      EXPECT_EQ(closed, 0) << c.rewards;
      l.h().Advance(0.4);
      EXPECT_EQ(closed, 1) << c.rewards;
    } else {
      // Longer than the longest delay above, 5 s, so a late close would show.
      l.h().Advance(6);
      EXPECT_EQ(closed, 0) << c.rewards;
      EXPECT_EQ(Text("root/sale/now_price"), "$1.99") << "the window left open shows step 2";
      EXPECT_EQ(Text("root/sale/was_price"), "$2.99");
    }
    w->RemoveFromParent();
    w->Dispose();
  }
}

TEST_F(SaleWindows, LuckyDigitsRollTheLeadingZeros) {
  Load(Camp("L", "sale_luckybonus",
            R"({"action": )" + Shop(R"({"bill": 1, "origin": 3})") +
                R"(, "rewards": [{"name": "coin", "count": 1}]})"));
  int closed = 0;
  auto w = Bind("L", &closed);
  std::string shown;
  // Children "3" to "9" hold the seven digits of 7,500,000, each as the frame of its clip. The
  // places before them would be leading zeros and roll instead.
  for (int i = 3; i <= 9; ++i)
    shown +=
        std::to_string(ui::Query::TryFind("root/sale/" + std::to_string(i))->As<ui::MovieClip>()->frame());
  EXPECT_EQ(shown, "7500000");
  auto face = [](const std::string& path) { return ui::Query::TryFind(path)->As<ui::MovieClip>()->frame(); };
  EXPECT_EQ(face("root/sale/1/1"), face("root/sale/1/1"));
  std::vector<int> seen;
  // Samples every 0.1 s over 4 s, so that a rolling clip is caught on several frames.
  for (int i = 0; i < 40; ++i) {
    l.h().Advance(0.1);
    seen.push_back(face("root/sale/1/1"));
  }
  // std::unique drops just neighbouring duplicates, so the frames are sorted first; the distance
  // to its result is the number of distinct ones.
  std::sort(seen.begin(), seen.end());
  EXPECT_GT(std::unique(seen.begin(), seen.end()) - seen.begin(), 2) << "the first wheel rolls";
  w->RemoveFromParent();
  w->Dispose();
  // Time goes on after the disposal, to show that a window taken away without a purchase does not
  // report a close.
  l.h().Advance(1);
  EXPECT_EQ(closed, 0);
}

}  // namespace
