#pragma once
// A logged-in player in a theme loaded without a screen: the theme's and the
// game screen's packages registered, the bet set, and the headless binding
// standing in for the spin button and the feature windows. The theme tests
// build their own worlds on it.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "SlotCore/ABTest/ABTestManager.h"
#include "SlotCore/SlotCore/Assets/AssetManager.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "ThemeGame/SlotGame/HeadlessUiBinding.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "platform/core/Log.h"
#include "tests/ThemeGame/SlotGame/FeatureStatsReads.h"
#include "tests/ThemeGame/SlotGame/SlotGameTestWorld.h"

namespace themetest {

// Info lines off while a world lives: long runs log a line a spin.
struct QuietLog {
  QuietLog() { core::Log::SetMinLevel(core::LogLevel::Warning); }
  ~QuietLog() { core::Log::SetMinLevel(core::LogLevel::Info); }
};

struct HeadlessWorld {
  // beforeLogin runs once the player exists, before the game logs in.
  explicit HeadlessWorld(const std::string& theme, int64_t gold = 1000000000,
                         const std::function<void(SlotPlayer&)>& beforeLogin = {}) {
    ABTestManager::Instance().InitAbTest();
    SlotPlayer* player = SlotPlayer::Create(slotgametest::kPlayer);
    player->SetGold(num::BigInt(gold));
    if (beforeLogin) beforeLogin(*player);
    game().AfterLogin();
    for (const std::string& pkg : {std::string("common"), std::string("gameui"), theme})
      AssetManager::AddPackageToUi(pkg);
    EXPECT_TRUE(game().TryLoadGame(theme));
    game().UpdateBetLevel(false, false, true, false);
    binding = std::make_unique<HeadlessUiBinding>(game());
    start = Gold();
  }

  SlotGame& game() { return w.game(); }
  num::BigInt Gold() const { return SlotPlayer::Inst()->GetGold(); }
  // Frames of 1/60 s, the binding's waiting taps run before each.
  void Settle(int frames) {
    for (int i = 0; i < frames; ++i) {
      binding->Pump();
      w.h.Advance(1.0 / 60);
    }
  }
  // One paid spin with all it leads to, over `frames` frames.
  void Round(int frames) {
    ASSERT_TRUE(binding->Tap());
    Settle(frames);
    ASSERT_TRUE(binding->idle());
  }
  // The coins moved exactly as the spins' records and the features' own credits say.
  void ExpectLedger(const num::BigInt& added = num::BigInt(0)) {
    const auto& l = binding->ledger();
    EXPECT_EQ(Gold(), start - l.bets + l.wins + featuretest::Paid() + added);
  }

  QuietLog quiet;
  slotgametest::GameWorld w;
  std::unique_ptr<HeadlessUiBinding> binding;
  num::BigInt start;
};

}  // namespace themetest
