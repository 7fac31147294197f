// The jackpot counters: time-driven growth and its stop, the spin-driven
// count-up, and the click-spin counters with a name outside the fixed table.

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>

#include "SlotCore/SlotCore/SlotEvent/NewSlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEventCmd.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "tests/ThemeGame/GameUI/ScreenTestWorld.h"

namespace {

using screentest::Options;
using screentest::ScreenWorld;

uint64_t Pool(ScreenWorld& s, const char* name) {
  return s.game().GetJackpot(name)->_progressived;
}

// With a reference bet of 2000 and a level time of 15 s each tick adds 13
// coins per counter text; "grand" has a main and a feature text, so twice.
// Stopped, counters and pools stand still; cleared, both go on.
TEST(JackpotCounters, TimeDrivenTicksGrowThePoolsUntilStopped) {
  ScreenWorld s;
  ASSERT_EQ(SlotGame::HistoryBet(), 2000u);
  ASSERT_EQ(s.game().GetJackpot("mini")->GetLevelTime(), 15);
  const uint64_t mini = Pool(s, "mini");
  const uint64_t grand = Pool(s, "grand");
  s.h().Advance(1.0);
  const uint64_t grown = Pool(s, "mini") - mini;
  EXPECT_GT(grown, 0u);
  EXPECT_EQ(grown % 13, 0u);
  EXPECT_EQ(Pool(s, "grand") - grand, 2 * grown);
  const std::string path = s.Root() + "/jackpot/mini";
  EXPECT_EQ(s.Text(path),
            SlotTools::FormatGoldUnit(num::BigInt(s.game().GetJackpot("mini")->Coins()), 0, 11));

  s.screen().IsStopJackpot(true);
  const uint64_t held = Pool(s, "mini");
  const std::string shown = s.Text(path);
  s.h().Advance(2);
  EXPECT_EQ(Pool(s, "mini"), held);
  EXPECT_EQ(s.Text(path), shown);
  s.screen().IsStopJackpot(false);
  s.h().Advance(0.5);
  EXPECT_GT(Pool(s, "mini"), held);
}

// Spin-driven: the counter shows the pool at bind time and counts up by a
// paid spin's share in at most a second.
TEST(JackpotCounters, SpinDrivenCountsUpByTheSpinsShare) {
  ScreenWorld s;
  s.screen().IsStopJackpot(true);
  s.screen().BindOldJackpot(s.view);
  const auto j = s.game().GetJackpot("major");
  const std::string path = s.Root() + "/jackpot/major";
  EXPECT_EQ(s.Text(path), SlotTools::FormatGoldUnit(num::BigInt(j->Coins()), 0, 11));
  j->Progressive(100000);
  SlotUIMaster::Inst().Trigger(SlotUIMSG::CHANGE_JACKPOT_STATE, std::any(uint64_t{100000}));
  s.h().Step();
  EXPECT_NE(s.Text(path), SlotTools::FormatGoldUnit(num::BigInt(j->Coins()), 0, 11));
  s.h().Advance(1.1);
  EXPECT_EQ(s.Text(path), SlotTools::FormatGoldUnit(num::BigInt(j->Coins()), 0, 11));
}

// A jackpot named outside the pick-a-jackpot table gets no counter (a
// warning); the others show their running amounts and move on a paid spin.
TEST(JackpotCounters, ClickSpinSkipsANameOutsideTheTable) {
  Options o;
  o.theme = "theme_fixturerespin";
  o.scripted = false;
  ScreenWorld s(o);
  auto odd = std::make_shared<SlotJackpot>();
  odd->_name = "super";
  s.game().GetJackpots().Set("super", odd);
  auto container = std::dynamic_pointer_cast<ui::Component>(s.view->FindChild("jackpot"));
  auto text = std::make_shared<ui::TextField>();
  text->name = "super";
  container->AddChild(text);
  s.screen().BindClickSpinJackpot(s.view, false);
  EXPECT_TRUE(
      s.h().log().ContainsAt(core::LogLevel::Warning, "jackpot \"super\" is not a pick-a-jackpot name"));
  EXPECT_EQ(text->text(), "");
  const auto mini = s.game().GetJackpot("mini");
  const std::string path = s.Root() + "/jackpot/mini";
  EXPECT_EQ(s.Text(path),
            SlotTools::FormatGoldUnit(num::BigInt(mini->ClickCoins("mini", false, false, true)), 0, 11));
  NewSlotEvent::Trigger(SlotEventCmd::SpinAddJackpot);
  s.h().Advance(1.1);
  EXPECT_EQ(text->text(), "");
  EXPECT_FALSE(s.Text(path).empty());
}

}  // namespace
