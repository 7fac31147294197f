// A prize shown and not collected is owed beside the wallet: the next start
// pays it once, and a collect clears it in the same change as its coins.

#include "SlotCore/SlotCore/PrizeDebt.h"

#include <gtest/gtest.h>

#include <memory>

#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "platform/core/Lazy.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/testing/Harness.h"
#include "tests/SlotCore/LegacyThemeAdapter/FakeLegacySlotGame.h"

namespace {

class PrizeDebtTest : public ::testing::Test {
 protected:
  void SetUp() override { Launch(); }
  // A start of the game on the same device: memory gone, the files kept.
  SlotPlayer& Launch() {
    core::ResetAllSingletons();
    core::Paths::SetDataDir(h.dataDir());
    LegacySlot::SlotGame::Install(std::make_unique<FakeLegacySlotGame>());
    return *SlotPlayer::Create("p1");
  }
  static void Quit() { ASSERT_TRUE(SlotDB::SaveAll()); }

  testkit::Harness h;
};

TEST_F(PrizeDebtTest, AnOwedPrizeIsPaidAtTheNextStartOnceAndACollectedOneNever) {
  SlotPlayer& p = *SlotPlayer::Inst();
  p.UpdateGold(num::BigInt(1000), true);
  PrizeDebt::Owe("egg:pack_eastercarnival", num::BigInt(250));
  PrizeDebt::Owe("dice:pack_christmas", num::BigInt(40));
  // The dice window's prize is collected: it is paid and no longer owed.
  PrizeDebt::Settle("dice:pack_christmas");
  p.UpdateGold(num::BigInt(40), true);
  Quit();

  SlotPlayer& again = Launch();
  ASSERT_EQ(again.GetGold(), num::BigInt(1040));
  ASSERT_EQ(PrizeDebt::All().size(), 1u);
  EXPECT_EQ(PrizeDebt::PayOwed(), 1);
  EXPECT_EQ(again.GetGold(), num::BigInt(1290));
  EXPECT_TRUE(PrizeDebt::All().empty());
  Quit();

  SlotPlayer& third = Launch();
  EXPECT_EQ(PrizeDebt::PayOwed(), 0);
  EXPECT_EQ(third.GetGold(), num::BigInt(1290));
}

TEST_F(PrizeDebtTest, ALineThatIsNoPrizeIsDroppedAndTheRestPaid) {
  SlotDB::Default().SetString("owed-prizes", "egg:a 100 0 0\nnot a prize\nbingo:b -5 0 0\ndice:c 7 0 0\n");
  core::LogCapture log;
  EXPECT_EQ(PrizeDebt::PayOwed(), 2);
  EXPECT_EQ(SlotPlayer::Inst()->GetGold(), num::BigInt(107));
  EXPECT_EQ(log.Errors(), 2);
  EXPECT_FALSE(SlotDB::Default().HasString("owed-prizes"));
}

}  // namespace
