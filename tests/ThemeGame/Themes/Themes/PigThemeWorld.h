#pragma once
// A pig theme loaded headless with its package, spun through the headless
// binding, with the planner's draws scripted.

#include <memory>
#include <string>

#include "SlotCore/ABTest/ABTestManager.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/HeadlessUiBinding.h"
#include "tests/ThemeGame/SlotGame/SlotGameTestWorld.h"
#include "tests/ThemeGame/Themes/Themes/PigDraws.h"

namespace pigtest {

template <class Theme>
struct PigThemeWorld {
  explicit PigThemeWorld(const std::string& themeId) : use(draws) {
    ABTestManager::Instance().InitAbTest();
    player = SlotPlayer::Create(slotgametest::kPlayer);
    player->SetGold(num::BigInt(1000000000));
    game().AfterLogin();
    for (const char* pkg : {"common", "gameui"})
      AssetManager::AddPackageToUi(pkg);
    AssetManager::AddPackageToUi(themeId);
    EXPECT_TRUE(game().TryLoadGame(themeId));
    game().UpdateBetLevel(false, false, true, false);
    binding = std::make_unique<HeadlessUiBinding>(game());
    FeatureStats::Inst().Clear();
  }
  SlotGame& game() { return w.game(); }
  Theme& theme() { return dynamic_cast<Theme&>(*game().gameTheme); }
  uint64_t bet() { return game().GetBet(); }
  // One paid spin and all it leads to; false when it does not end.
  bool Spin() {
    if (!binding->Tap()) return false;
    return Settle();
  }
  bool Settle() {
    for (int i = 0; i < 6000; ++i) {
      binding->Pump();
      if (binding->idle()) return true;
      w.h.Advance(1.0 / 60);
    }
    return binding->idle();
  }

  slotgametest::GameWorld w;
  ScriptedDraws draws;
  UseDraws use;
  SlotPlayer* player = nullptr;
  std::unique_ptr<HeadlessUiBinding> binding;
};

}  // namespace pigtest
