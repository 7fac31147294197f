/*
 * Readies the device's player during the boot: LoginWithUUID sets up the A/B groups, the player
 * and the shop, and FirstTime then tells a first login from a later one before the game side hears
 * of it.
 */
#include "SlotCore/Loading/SlotLoadingLogin.h"

#include <utility>

#include "SlotCore/ABTest/ABController.h"
#include "SlotCore/ABTest/ABTestManager.h"
#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotOnce.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotShop/SlotShop.h"
#include "SlotCore/SlotCore/SlotTools.h"

void SlotLoadingLogin::LoginWithUUID(const std::string& uuid, std::function<void(bool)> listener) {
  ABTestManager::Instance().InitAbTest();
  ABController::Instance().InitAbTest();
  // A player that already exists is kept, so a repeated login creates no second one.
  _player = SlotPlayer::Inst() ? SlotPlayer::Inst() : SlotPlayer::Create(uuid);
  if (!SlotShop::Inst().initialised()) SlotShop::Inst().Init();
  FirstTime(uuid);
  if (ILegacySlotGame* game = LegacySlot::SlotGame::Inst()) game->AfterLogin();
  if (listener) listener(true);
}

void SlotLoadingLogin::FirstTime(const std::string& uuid) {
  SlotDB& db = SlotDB::Inst("default");
  // The device id is itself the key; the later-login branch relies on the integer 1 written below
  // reading as true.
  if (db.GetBool(uuid, false)) {
    db.SetBool("guide1", false);
  } else {
    db.SetInt(uuid, 1);
    if (_player) _player->SetBetLevel(0);
    db.SetBool("guide1", true);
    db.SetInt("first-login-time", SlotTools::GetNowTime());
  }
  SlotOnce::Inst().TriggerTodayEvent("today-login-count", 3);
  if (_player) _player->CheckType();
  db.SetInt("login-time", SlotTools::GetNowTime());
}
