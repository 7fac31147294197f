/*
 * Routes theme entry, spins, saving and lobby tiles to ThemeMap and ThemeMapData. Entering a game
 * hands SlotLoading a listener that starts the map's tasks on the new screen, and leaving it ends
 * them. During play, OnSpinStart resets the map's check and OnReelDone decides between that check
 * and the ordinary spin-end chain.
 */
#include "SlotCore/ABTest/AbTest_C.h"

#include <utility>

#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "SlotCore/Loading/SlotLoading.h"
#include "SlotCore/SlotCore/MainUI/SlotMainUI.h"
#include "SlotCore/SlotCore/PopupQueue.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/ZephActivity/ThemeMap.h"
#include "SlotCore/ZephActivity/ThemeMapData.h"

namespace {

// SlotGameType::FREE_GAME of the running game.
constexpr int kFreeGame = 2;

}  // namespace

std::string AbTest_C::GetControllerName(const json::Node& j) const {
  return j.Has("controls_b") ? "controls_b" : "controls";
}

std::string AbTest_C::GetFreeName(const json::Node& j) const {
  return j.Has("freegames_b") ? "freegames_b" : "freegames";
}

std::vector<int> AbTest_C::GetBingGoRate() const {
  return {98, 3};
}

// The flag is stored before the listener runs, so whatever the listener starts already finds it
// set. An empty listener is allowed.
void AbTest_C::OnServery(std::function<void()> listener) {
  SlotDB::Inst("default").SetBool("new-bird-guide", true);
  if (listener) listener();
}

// Both windows are pushed before the queue is started, which puts the task start ahead of the
// prize. The lambda holds its own pointer to mainContent because it may run after this method has
// returned.
void AbTest_C::OnFirstEnterTheme(ui::Ptr<ui::Component> mainContent) {
  PopupQueue& queue = PopupQueue::Inst();
  queue.PushWindow([mainContent] { Zeph::Activity::ThemeMap::Inst().StartTask(mainContent, true); });
  queue.PushWindow([] { SlotMainUI::Inst().PopupNewPrize(false); });
  queue.StartWindowQueue();
}

// The name is captured by value since the listener outlives this call. The current theme is tested
// when the screen is ready, not when the listener is made, so a change during loading is
// respected.
AbTest::ContentListener AbTest_C::EnterListener(const std::string& name) {
  return [name](ui::Ptr<ui::Component> content) {
    auto& map = Zeph::Activity::ThemeMap::Inst();
    if (map.IsCurrentTheme(name)) map.StartTask(std::move(content), false);
  };
}

void AbTest_C::EnterGame(const std::string& name, const std::string& enter) {
  SlotLoading::Inst().MainToGame(name, EnterListener(name), nullptr, enter);
}

void AbTest_C::EnterMain() {
  const ILegacySlotGame* game = LegacySlot::SlotGame::Inst();
  SlotLoading::Inst().GameToMain(game ? game->GetGameId() : std::string(), nullptr);
}

// Unlike EnterListener, this listener starts the tasks without comparing the new game with the
// map's current theme.
void AbTest_C::GameEnterGame(const std::string&, const std::string& nextGame, ContentListener,
                             ContentListener, const std::string& enter) {
  auto listener = [](ui::Ptr<ui::Component> content) {
    Zeph::Activity::ThemeMap::Inst().StartTask(std::move(content), false);
  };
  SlotLoading::Inst().GameToGame("", nextGame, listener, nullptr, enter);
}

void AbTest_C::OnExitGame() {
  Zeph::Activity::ThemeMap::Inst().EndTasks();
}

// The base version hands on the next spin-end handler. The last path calls CheckTaskStatu instead
// and does not run that handler from here. With no running game, inFreeGames is false and
// isChecked alone decides.
void AbTest_C::OnReelDone() {
  ILegacySlotGame* game = LegacySlot::SlotGame::Inst();
  const bool inFreeGames = game && game->GetGameType() == kFreeGame;
  if (Zeph::Activity::ThemeMap::Inst().isChecked || inFreeGames) {
    AbTest::OnReelDone();
    return;
  }
  Zeph::Activity::ThemeMap::Inst().CheckTaskStatu();
}

void AbTest_C::OnSpinStart() {
  Zeph::Activity::ThemeMap::Inst().ResetCheck();
}

void AbTest_C::OnLoadPackage(std::vector<std::string>& packs) {
  packs.push_back("pack_map");
}

void AbTest_C::OnInit() {
  Zeph::Activity::ThemeMapData::Inst().Init();
}

void AbTest_C::OnSave() {
  Zeph::Activity::ThemeMapData::Inst().Save();
}

void AbTest_C::BindTheme(ui::Ptr<ui::Component> item, std::shared_ptr<SlotTheme> st, int index) {
  Zeph::Activity::ThemeMap::Inst().BindTheme(std::move(item), std::move(st), index);
}

bool AbTest_C::IsThemeUnlocked(int id) {
  return Zeph::Activity::ThemeMap::Inst().IsThemeUnlocked(id);
}

bool AbTest_C::IsNewBird() const {
  return true;
}

std::string AbTest_C::GetLocalServerUrl() const {
  return "abtest/";
}

std::string AbTest_C::GetScName() const {
  return "sc_c";
}
