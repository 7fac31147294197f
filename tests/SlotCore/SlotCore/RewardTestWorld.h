#pragma once
// The popup world with the reward popups' packages and sounds, a logged-in
// player on the simulated SDK, the shop's price list and a coin counter on
// screen for the coin flights.

#include <gtest/gtest.h>

#include <string>

#include "SlotCore/SDK/OrvelSdk.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotShop/SlotShop.h"
#include "platform/audio/PlayLog.h"
#include "platform/ui/TextField.h"
#include "sdk_bridge/SimulatedSdk.h"
#include "tests/SlotCore/SlotCore/PopupTestWorld.h"

namespace rewardtest {

class RewardWorld : public popuptest::PopupWorld {
 public:
  explicit RewardWorld(int64_t coins = 1000000) {
    auto& registry = ui::PackageRegistry::Inst();
    for (const char* pkg : {"dailygame", "gift_coinpig", "sale_back"})
      registry.Add(pkg, ui::PackageRegistry::DirectoryLoader("assets/packages/DefaultPackage"));
    // The sound player pools its sources in its start step.
    SlotAudio::Inst();
    h.Step();
    for (const char* pkg : {"common", "dailygame"})
      SlotAudio::Inst().RegisterBaseSound(pkg);
    OrvelSdk::Instance().Init();
    player = SlotPlayer::Create("player");
    player->SetGold(num::BigInt(coins));
    SlotShop::Inst().Init();
    game->coinPosition = AddToRoot("coin_counter", 40, 40, 300, 80);
  }

  SlotDB& Store() { return SlotDB::Inst("default"); }
  sdk::SimulatedSdk& sdk() { return *h.sdk(); }
  num::BigInt Gold() const { return player->GetGold(); }
  // The text of a showing window's child, "" when there is none.
  std::string Text(const std::string& path) {
    auto t = std::dynamic_pointer_cast<ui::TextField>(h.Find(path));
    return t ? t->displayText() : std::string();
  }
  bool Shown(const std::string& window) { return ui::Root::Inst().FindWindow(window) != nullptr; }

  SlotPlayer* player = nullptr;
};

}  // namespace rewardtest
