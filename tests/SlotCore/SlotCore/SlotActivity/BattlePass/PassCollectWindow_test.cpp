/*
 * Feeds prize lists to the battle pass's CollectAll and checks the popup it opens, found by window
 * name in the UI root. The fixture sets up the package, the SDK and the player before each test,
 * and its helpers read widgets by path. One test covers the page and numbers shown for different
 * mixes of prizes, the other the payout after a rewarded video.
 */
#include "SlotCore/SlotCore/SlotActivity/BattlePass/PassCollectWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SlotCore/SDK/OrvelSdk.h"
#include "SlotCore/SlotCore/SlotActivity/BattlePass/SlotBattlePassMaster.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotShop/SlotShop.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Root.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "sdk_bridge/SimulatedSdk.h"
#include "tests/SlotCore/SlotCore/PopupTestWorld.h"

namespace {

class PassCollect : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::PackageRegistry::Inst().Add("dailytask",
                                    ui::PackageRegistry::DirectoryLoader("assets/packages/DefaultPackage"));
    OrvelSdk::Instance().Init();
    SlotDB::InitWithUUID("player");
    player = SlotPlayer::Create("player");
  }
  ui::Ptr<ui::Component> Content() {
    auto win = ui::Root::Inst().FindWindow("Popup_collect");
    return win ? win->content() : nullptr;
  }
  std::string Text(const std::string& path) {
    auto t = std::dynamic_pointer_cast<ui::TextField>(w.h.Find("window:Popup_collect/" + path));
    // A missing widget yields "-", so a wrong path cannot pass for a field with empty text.
    return t ? t->text() : std::string("-");
  }

  popuptest::PopupWorld w;
  SlotPlayer* player = nullptr;
};

TEST_F(PassCollect, TheLayoutFollowsTheKindsSummed) {
  struct Case {
    std::vector<Prize> prizes;
    std::string page;  // of the content's first controller
    std::string where, text;
  };
  // Prizes of one kind are summed before the layout is chosen: 10 + 5 coins count as one kind,
  // shown as 15 x 8000 = 120,000, and the diamonds make the second.
  const Case cases[] = {
      {{Prize(10, "coin"), Prize(5, "coin"), Prize(20, "diamond")}, "coin_2", "coin", "120,000"},
      {{Prize(10, "coin"), Prize(5, "coin"), Prize(20, "diamond")}, "coin_2", "pass_point/num", "20"},
      {{Prize(3, "diamond")}, "prop_1", "prop1/num", "3"},
      {{Prize(1, "box"), Prize(2, "double")}, "prop_2", "pass_point/num", "2"},
      {{Prize(1, "box"), Prize(1, "wheel"), Prize(1, "card"), Prize(4, "diamond")},
       "all",
       "reward_all/4/num",
       "1"},
  };
  for (const auto& c : cases) {
    SlotBattlePassMaster::Inst().CollectAll(c.prizes, {});
    auto content = Content();
    ASSERT_TRUE(content);
    EXPECT_EQ(content->ControllerAt(0)->selectedPage(), c.page);
    EXPECT_EQ(Text(c.where), c.text) << c.where;
    // Hidden on each pass, or the final check that no window exists would find an old one.
    ui::Root::Inst().FindWindow("Popup_collect")->Hide();
  }
  SlotBattlePassMaster::Inst().CollectAll({Prize(0, "coin")}, {});
  EXPECT_FALSE(ui::Root::Inst().FindWindow("Popup_collect")) << "nothing summed, no window";
}

TEST_F(PassCollect, AVideoDoublesEveryPrizeOnce) {
  const num::BigInt before = player->GetGold();
  const int32_t diamonds = SlotShop::Inst().getDiamondCount();
  SlotBattlePassMaster::Inst().CollectAll({Prize(15, "coin"), Prize(20, "diamond")}, {});
  // The ad has to be available before the tap on the video button.
  w.h.sdk()->SetRewardedAvailable(true);
  ASSERT_TRUE(w.h.Tap("window:Popup_collect/bt_collect_2"));
  w.h.Step(120);
  EXPECT_FALSE(w.h.Tap("window:Popup_collect/bt_collect")) << "granted once";
  // 15 coins doubled are 30, each worth 8000; the 20 diamonds become 40.
  EXPECT_EQ(player->GetGold() - before, num::BigInt(30 * 8000));
  EXPECT_EQ(SlotShop::Inst().getDiamondCount() - diamonds, 40);
}

}  // namespace
