// The lobby root: the hot-activity popups, the welcome bonus, the returning
// gift and the tear-down.

#include "SlotCore/SlotCore/MainUI/SlotMainUI.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SlotCore/ABTest/ABController.h"
#include "SlotCore/ABTest/ABTestManager.h"
#include "SlotCore/ABTest/AbTest.h"
#include "SlotCore/SlotCore/PopupQueue.h"
#include "SlotCore/SlotCore/SlotActivity/SlotActivityMaster.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotShop/SlotShop.h"
#include "ThemeGame/SlotGame/SlotGameLinks.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "tests/SlotCore/MainUI/LobbyWorld.h"
#include "tests/SlotCore/SlotActivity/ConfigOverlay.h"

namespace {

using lobbytest::LobbyWorld;

// An activity that notes its start popup in a shared log; it shows the
// fixture popup as its start window.
class NotingActivity : public SlotHotMaster {
 public:
  // The log belongs to the test and is only pointed to, so it must outlive the activity.
  NotingActivity(const json::Node& entry, std::vector<std::string>* log) : SlotHotMaster(entry), log_(log) {}
  void Init() override {
    // Sets isCatch before the base Init runs, so the base finds the activity ready.
    CheckCatch();
    SlotHotMaster::Init();
  }
  void CheckCatch() override { isCatch = true; }
  // The activities all use the same component, so each start popup is found under the one path
  // "window:Popup".
  std::string GetPopupStartComponentName() override { return "Popup"; }
  // Runs when the start popup is filled, so the order of the log is the order in which popups
  // opened.
  void InitPopupStartContent(const std::shared_ptr<ui::Window>&) override {
    log_->push_back("start " + name);
  }

 private:
  std::vector<std::string>* log_;
};

TEST(SlotMainUI, HotActivityPopupsGoFirstInReverseAndLockedOnesLater) {
  LobbyWorld l;
  ASSERT_TRUE(l.ok);
  std::vector<std::string> log;
  // The factory must be in place before Rebuild, which creates the activities from the config. It
  // ignores the name it is given and makes a NotingActivity for every entry.
  SlotGameLinks::Inst().createHotMaster = [&log](const std::string&, const json::Node& j) {
    return std::make_shared<NotingActivity>(j, &log);
  };
  // Two entries are open to the player and the third needs level 99, which keeps it locked. The
  // overlay has to exist before Rebuild reads the config.
  activitytest::ConfigOverlay res(activitytest::ConfigOverlay::Texts{{"Configs/ac", R"({"data": [
      {"package": "fixture_ui", "comp": "pack_bingo", "start_time": 0, "end_time": 2000000000},
      {"package": "fixture_ui", "comp": "pack_christmas", "start_time": 0, "end_time": 2000000000},
      {"package": "pack_c", "comp": "Pack_EasterCarnival", "unlock-level": 99, "start_time": 0,
       "end_time": 2000000000}]})"}});
  ABController::Instance().PopupMain = 0;
  l.Rebuild();
  ASSERT_EQ(SlotActivityMaster::Inst().hotMasters.size(), 3u);
  PopupQueue& queue = PopupQueue::Inst();
  // The first step raises the event and the second only logs. The popups that the event queues
  // must go ahead of the waiting "step 8". As each goes to the front, the one queued last,
  // pack_christmas, opens first.
  queue.PushWindow([] { SlotEvent::Trigger("popupHotActivity", UniValue()); });
  queue.PushWindow([&log] { log.push_back("step 8"); });
  queue.StartWindowQueue();
  // There are two popups to close. The third round finds none, which is why the result of Tap is
  // not checked.
  for (int i = 0; i < 3; ++i) {
    l.h().Advance(1);
    l.Tap("window:Popup/bt_close");
  }
  l.h().Advance(1);
  EXPECT_EQ(log, (std::vector<std::string>{"start pack_christmas", "start pack_bingo", "step 8"}));
  // The key is the package name followed directly by "isCanPopupLater". Only the locked activity
  // leaves a note to pop up later; the two open ones share the package fixture_ui and leave none.
  EXPECT_TRUE(l.Default().GetBool("pack_cisCanPopupLater", false));
  EXPECT_FALSE(l.Default().GetBool("fixture_uiisCanPopupLater", false));
}

TEST(SlotMainUI, NoHotActivityStepAfterAGameInTheSameRun) {
  LobbyWorld l;
  ASSERT_TRUE(l.ok);
  int hot = 0;
  // Listens from before the game visit, so an event raised on the way in, on the way back or by
  // the greeting would be counted.
  SlotEvent::RegisterEvent("test", "popupHotActivity", [&hot](const UniValue&) { ++hot; });
  ABTestManager::Instance().abTest->EnterGame("theme_dragonfury", "House");
  ASSERT_TRUE(l.w.RunToStep("game view theme_dragonfury"));
  l.h().Advance(1);
  ABTestManager::Instance().abTest->EnterMain();
  ASSERT_TRUE(l.w.RunToStep("lobby open", 2));
  l.w.Greet();
  EXPECT_EQ(hot, 0);
}

TEST(SlotMainUI, WelcomeBonusRaisesTheSpinGuideOnlyWhenNotOld) {
  // Both kinds of player get the same coins; the only difference is the guide event, raised once
  // for false and not at all for true.
  for (bool old : {false, true}) {
    LobbyWorld l;
    ASSERT_TRUE(l.ok);
    int guides = 0;
    SlotEvent::RegisterEvent("test", "guide-spin", [&guides](const UniValue&) { ++guides; });
    const num::BigInt before = l.Player().GetGold();
    l.UI().PopupNewPrize(old);
    ASSERT_EQ(l.Top(), "pack_guide");
    EXPECT_EQ(ui::Query::TryFind("window:pack_guide/coin/coin")->As<ui::TextField>()->text(), "10,000,000");
    ASSERT_TRUE(l.Tap("window:pack_guide/bt_collect"));
    // The first tap must disable the button at once, since the window is still closing and a
    // second tap could pay again.
    EXPECT_FALSE(l.Tap("window:pack_guide/bt_collect")) << "the button is spent";
    l.h().Advance(3);
    EXPECT_EQ(l.Player().GetGold() - before, num::BigInt(10000000)) << "paid once";
    EXPECT_EQ(l.Top(), "none");
    EXPECT_EQ(guides, old ? 0 : 1) << old;
  }
}

TEST(SlotMainUI, ReturningGiftPaysCoinsDiamondsTicketsAndOneBox) {
  LobbyWorld l;
  ASSERT_TRUE(l.ok);
  l.Default().SetLong("hisb", 5000);
  // The gift is checked by differences, so the test does not depend on what a new player starts
  // with.
  const num::BigInt before = l.Player().GetGold();
  const int diamonds = SlotShop::Inst().getDiamondCount();
  const int tickets = SlotShop::Inst().GetTicketCount();
  l.UI().PopupBackPrize();
  ASSERT_EQ(l.Top(), "sale_back");
  EXPECT_FALSE(ui::Query::TryFind("window:sale_back/prop_3")->visible()) << "the slot nothing pays";
  EXPECT_EQ(ui::Query::TryFind("window:sale_back/prop_1/nu")->As<ui::TextField>()->text(), "100K");
  ASSERT_TRUE(l.Tap("window:sale_back/btn_free"));
  // The second tap may or may not land, so its result is ignored. The exact amounts below would
  // show a second payment.
  l.Tap("window:sale_back/btn_free");
  EXPECT_EQ(l.Player().GetGold() - before, num::BigInt(100000));
  EXPECT_EQ(SlotShop::Inst().getDiamondCount() - diamonds, 100);
  EXPECT_EQ(SlotShop::Inst().GetTicketCount() - tickets, 2);
  // The box opens some time after the gift closes, so it is waited for. The balances are compared
  // before that, which keeps anything the box pays out of the sums.
  EXPECT_TRUE(l.h().RunUntil([&l] { return l.Top() == "Box"; }, 300)) << "one box follows";
}

TEST(SlotMainUI, DestroyTwice) {
  LobbyWorld l;
  ASSERT_TRUE(l.ok);
  ASSERT_TRUE(l.UI().view());
  // Holds on to the view so that it can still be asked, after Destroy has cleared the lobby's own
  // pointer, whether it is alive.
  auto view = l.UI().view();
  l.UI().Destroy();
  EXPECT_FALSE(l.UI().view());
  EXPECT_TRUE(l.UI().images.empty());
  EXPECT_FALSE(ui::Alive(view));
  // The second call finds no view and no images and must do nothing.
  l.UI().Destroy();
  EXPECT_FALSE(l.UI().view());
}

}  // namespace
