/*
 * Supplies the default answers and actions that a group falls back on when it overrides nothing.
 * Screen changes go through SlotLoading and lobby popups through SlotMainUI, while several hooks
 * are deliberately empty so that callers need no group check. State is read from the running game,
 * the player and the saved data at the moment of the call; none is kept here.
 */
#include "SlotCore/ABTest/AbTest.h"

#include <utility>

#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "SlotCore/Loading/SlotLoading.h"
#include "SlotCore/SlotCore/MainUI/SlotMainUI.h"
#include "SlotCore/SlotCore/SlotConfig/SlotConfig.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotWorldQuest/SlotWorldQuest.h"
#include "SlotCore/ZephActivity/ThemeMapData.h"

std::string AbTest::GetDataName() const {
  return "data";
}

std::string AbTest::GetControllerName(const json::Node&) const {
  return "controls";
}

std::string AbTest::GetFreeName(const json::Node&) const {
  return "freegames";
}

int AbTest::GetMinBetLevel() const {
  return 0;
}

// The two weights add up to 101, as group C's 98 and 3 do, so a change to one side shifts the
// other.
std::vector<int> AbTest::GetBingGoRate() const {
  return {99, 2};
}

void AbTest::OnServery(std::function<void()> listener) {
  SlotMainUI::Inst().PopupSurvery(std::move(listener));
}

void AbTest::OnFirstEnterTheme(ui::Ptr<ui::Component>) {
  SlotMainUI::Inst().PopupNewPrize(false);
}

void AbTest::EnterGame(const std::string& name, const std::string& enter) {
  SlotLoading::Inst().MainToGame(name, nullptr, nullptr, enter);
}

// A game entered from the world quest carries the isWQ mark. It is cleared before leaving, so the
// quest window is asked for once, and the callback looks the quest up again because it runs later
// and may find none.
void AbTest::EnterMain() {
  ILegacySlotGame* game = LegacySlot::SlotGame::Inst();
  const std::string gameId = game ? game->GetGameId() : std::string();
  if (game && game->isWQ()) {
    game->isWQ() = false;
    SlotLoading::Inst().GameToMain(gameId, [] {
      if (SlotWorldQuest* q = SlotWorldQuest::Instance()) q->Popup();
    });
    return;
  }
  SlotLoading::Inst().GameToMain(gameId, nullptr);
}

void AbTest::GameEnterGame(const std::string&, const std::string& nextGame, ContentListener listener,
                           ContentListener startListener, const std::string& enter) {
  SlotLoading::Inst().GameToGame("", nextGame, std::move(listener), std::move(startListener), enter);
}

AbTest::ContentListener AbTest::EnterListener(const std::string&) {
  return nullptr;
}

void AbTest::OnExitGame() {}

void AbTest::OnReelDone() {
  if (ILegacySlotGame* game = LegacySlot::SlotGame::Inst()) game->HandNextSpinEndHandler();
}

void AbTest::OnSpinStart() {}

void AbTest::OnLoadPackage(std::vector<std::string>&) {}

void AbTest::OnInit() {}

void AbTest::OnSave() {}

void AbTest::BindTheme(ui::Ptr<ui::Component> item, std::shared_ptr<SlotTheme> st, int index) {
  SlotMainUI::Inst().BindTheme(std::move(item), std::move(st), index);
}

// Levels are stored from 0 and shown from 1: a stored level 4 counts as 5 and opens a theme with
// _minLevel 5. A map round above 0 opens every configured theme. Ids outside the list are refused
// before indexing.
bool AbTest::IsThemeUnlocked(int id) {
  const auto& games = SlotConfig::Inst()._games;
  if (id < 0 || static_cast<size_t>(id) >= games.size()) return false;
  const SlotPlayer* player = SlotPlayer::Inst();
  const int shownLevel = (player ? player->GetLevel() : 0) + 1;
  return games[id]->_minLevel <= shownLevel || Zeph::Activity::ThemeMapData::Inst().round > 0;
}

bool AbTest::IsNewBird() const {
  return SlotDB::Inst("default").GetBool("new-bird", false);
}

std::string AbTest::GetLocalServerUrl() const {
  return "";
}

std::string AbTest::GetScName() const {
  return "sc";
}
