/*
 * Plays the tiger slot popup through its window and checks what the player sees against the record
 * the popup keeps of spins, purchases and payments. A run starts on page 0 with the spin button
 * and ends on page 1, where the buy button works; a purchase leads back to page 0. Wins are random
 * here, so steps that collect coins depend on what was won.
 */
#include <gtest/gtest.h>

#include <string>

#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/SlotGame/TigerSlotPopup.h"
#include "platform/ui/TextField.h"
#include "tests/ThemeGame/GameUI/ScreenTestWorld.h"

namespace {

using screentest::ScreenWorld;

// One spin (the endless treasure's): it plays, its coins are paid through the
// win popup, the completion runs and the pays are ten times the opening ones.
TEST(PopupTigerReelSlot, OneSpinPaysAndCompletes) {
  ScreenWorld s;
  AssetManager::AddPackageToUi("dailygame");
  int completed = 0;
  s.game().PopupTigerReelSlot(1, [&completed] { ++completed; });
  ASSERT_TRUE(s.Showing("Slots"));
  const uint64_t bet = SlotTools::FixedHisBet();
  const std::string opening = SlotTools::FormatGoldUnit(num::BigInt(500 * bet), 0, 11);
  EXPECT_EQ(s.Text("window:Slots/multiple_1"), opening);
  EXPECT_EQ(s.Text("window:Slots/bt_spin/num"), "1");
  ASSERT_TRUE(s.h().Tap("window:Slots/bt_spin"));
  EXPECT_EQ(s.Text("window:Slots/bt_spin/num"), "0");
  ASSERT_TRUE(s.h().RunUntil([&completed] { return completed > 0; }, 60 * 20));
  EXPECT_EQ(s.PageIndex("window:Slots"), 1);
  // The same text field now shows 5000 bets where it opened with 500.
  EXPECT_EQ(s.Text("window:Slots/multiple_1"), SlotTools::FormatGoldUnit(num::BigInt(5000 * bet), 0, 11));
  const TigerSlotRecord& r = TigerSlotLog();
  ASSERT_EQ(r.spins.size(), 1u);
  const uint64_t won = r.spins[0].coins;
  EXPECT_EQ(s.Showing("popup_collect_coin"), won > 0);
  if (won > 0) {
    // Read while the popup is still open, so the difference after the tap is the collected win
    // alone.
    const num::BigInt before = s.player->GetGold();
    ASSERT_TRUE(s.h().Tap("window:popup_collect_coin/bt_collect"));
    s.h().Advance(4);
    EXPECT_EQ(s.player->GetGold(), before + num::BigInt(won));
    EXPECT_EQ(r.paid, num::BigInt(won));
  }
  EXPECT_EQ(completed, 1);
}

// The buy button acts on the buy page only; a second purchase answering
// while the first one's spins run adds five and keeps the coins won.
TEST(PopupTigerReelSlot, PurchasesOnTheBuyPage) {
  ScreenWorld s;
  AssetManager::AddPackageToUi("dailygame");
  s.game().PopupTigerReelSlot(1, {});
  ASSERT_TRUE(s.Showing("Slots"));
  auto buy = s.Find<ui::Button>("window:Slots/bt_buy");
  ASSERT_NE(buy, nullptr);
  buy->FireClick(false);  // on the play page: nothing
  s.h().Advance(0.5);
  EXPECT_EQ(TigerSlotLog().purchases, 0);
  ASSERT_TRUE(s.h().Tap("window:Slots/bt_spin"));
  ASSERT_TRUE(s.h().RunUntil([] { return TigerSlotLog().runsEnded == 1; }, 60 * 20));
  if (s.Showing("popup_collect_coin")) {
    ASSERT_TRUE(s.h().Tap("window:popup_collect_coin/bt_collect"));
    s.h().Advance(4);
  }
  ASSERT_EQ(s.PageIndex("window:Slots"), 1);
  // Both answers are queued before the clicks. The second carries 150, so it arrives after the
  // first purchase has already reopened the play page.
  s.sdk().QueuePayment({sdk::PayOutcome::Success, 0});
  s.sdk().QueuePayment({sdk::PayOutcome::Success, 150});
  buy->FireClick(false);
  buy->FireClick(false);
  ASSERT_TRUE(s.h().RunUntil([] { return TigerSlotLog().purchases == 1; }, 60));
  EXPECT_EQ(TigerSlotLog().left, 5);
  EXPECT_EQ(s.PageIndex("window:Slots"), 0);
  ASSERT_TRUE(s.h().Tap("window:Slots/bt_spin"));
  // Sampled at each check until the second purchase shows, so it holds the coins won just before
  // that purchase.
  uint64_t wonBefore = 0;
  ASSERT_TRUE(s.h().RunUntil(
      [&wonBefore] {
        if (TigerSlotLog().purchases == 2) return true;
        wonBefore = TigerSlotLog().winCoin;
        return false;
      },
      60 * 5));
  // Spins of the first five may already be used, but the second five are added on top: with two
  // used, 5 - 2 + 5 leaves 8.
  EXPECT_GE(TigerSlotLog().left, 5);
  EXPECT_EQ(TigerSlotLog().winCoin, wonBefore);
  ASSERT_TRUE(s.h().RunUntil([] { return TigerSlotLog().runsEnded == 2; }, 60 * 60));
  // One opening spin and two purchases of five; the ten bought spins end as a single run.
  EXPECT_EQ(TigerSlotLog().spins.size(), 11u);
}

}  // namespace
