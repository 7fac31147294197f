#include "ThemeGame/Themes/Themes/FeatureSpinLoop.h"

#include <gtest/gtest.h>

#include <memory>

#include "SlotCore/ABTest/ABTestManager.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "ThemeGame/SlotGame/HeadlessUiBinding.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SpinPipeline.h"
#include "tests/ThemeGame/SlotGame/SlotGameTestWorld.h"

namespace {

// The plain fixture headless: its spin button is the binding's.
struct LoopWorld {
  LoopWorld() {
    ABTestManager::Instance().InitAbTest();
    SlotPlayer* player = SlotPlayer::Create(slotgametest::kPlayer);
    player->SetGold(num::BigInt(1000000));
    w.game().AfterLogin();
    EXPECT_TRUE(w.game().TryLoadGame("theme_fixtureplain"));
    w.game().UpdateBetLevel(false, false, true, false);
    binding = std::make_unique<HeadlessUiBinding>(w.game());
    // The binding says "spin" for every spin its button starts.
    spins = SlotEvent::RegisterEvent("spin", [this](const UniValue&) { ++spun; });
  }
  ~LoopWorld() { SlotEvent::RemoveEvent("spin", spins); }
  void Pump() {
    for (int i = 0; i < 20; ++i)
      binding->Pump();
  }
  SlotGame& game() { return w.game(); }
  num::BigInt Gold() const { return SlotPlayer::Inst()->GetGold(); }

  slotgametest::GameWorld w;
  std::unique_ptr<HeadlessUiBinding> binding;
  int spins = -1;
  int spun = 0;
};

// Every spin of the context is played, spins added on the way too, with no
// bet taken; the end runs once, the context goes and the spin listener is
// given back to the loop the feature ran inside.
TEST(FeatureSpinLoop, PlaysEverySpinThenEndsOnceAndGivesTheListenerBack) {
  LoopWorld s;
  int outer = 0;
  s.game()._spinListener = [&outer] { ++outer; };
  auto context = SpinPipeline::Create(3, 0, true);
  int before = 0;
  int collected = 0;
  FeatureSpinLoop::Options o;
  o.popup = "popup_featuregame";
  o.beforeSpin = [&before, context] {
    if (++before == 2) context->OnWinAdditionalSpinTime(2);
  };
  o.collected = [&collected] { ++collected; };
  const num::BigInt gold = s.Gold();
  FeatureSpinLoop::Run(std::move(o));
  s.Pump();
  EXPECT_EQ(before, 5);
  EXPECT_EQ(s.spun, 5);
  EXPECT_EQ(collected, 1);
  EXPECT_EQ(outer, 0);
  EXPECT_EQ(SpinPipeline::spinPipeline().size(), 1u);
  ASSERT_TRUE(s.game()._spinListener);
  s.game()._spinListener();
  EXPECT_EQ(outer, 1);
  EXPECT_GE(s.Gold(), gold);
}

// An end of the caller's own stands in for the collect popup.
TEST(FeatureSpinLoop, AnOwnEndReplacesTheCollectPopup) {
  LoopWorld s;
  SpinPipeline::Create(2, 0, true);
  int ended = 0;
  int collected = 0;
  FeatureSpinLoop::Options o;
  o.popup = "popup_featuregame";
  o.collected = [&collected] { ++collected; };
  o.end = [&ended] { ++ended; };
  FeatureSpinLoop::Run(std::move(o));
  s.Pump();
  EXPECT_EQ(s.spun, 2);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(collected, 0);
  // The caller's end owns the context.
  EXPECT_EQ(SpinPipeline::spinPipeline().size(), 2u);
}

}  // namespace
