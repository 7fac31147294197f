// The loading controller's switches between lobby and games, and its answers
// to the app's pause, return and quit.
//
// Index: [SECTION] lobby to game · [SECTION] game to lobby · [SECTION] pages ·
// [SECTION] game load · [SECTION] lifecycle

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

#include "SlotCore/ABTest/ABTestManager.h"
#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "SlotCore/Loading/SlotLoading.h"
#include "SlotCore/Loading/SlotNotification.h"
#include "SlotCore/SDK/MakeArrangements.h"
#include "SlotCore/SDK/OrvelSdk.h"
#include "SlotCore/SlotCore/Assets/AssetManager.h"
#include "SlotCore/SlotCore/MainUI/SlotMainUI.h"
#include "SlotCore/SlotCore/PopupQueue.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotConfig/SlotConfig.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotDBCommit.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/engine/World.h"
#include "platform/task/Awaitables.h"
#include "platform/task/TaskHost.h"
#include "platform/tween/TweenClock.h"
#include "platform/ui/PackageRegistry.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Root.h"

namespace {

ILegacySlotGame* Game() {
  return LegacySlot::SlotGame::Inst();
}

AbTest* Group() {
  return ABTestManager::Instance().abTest.get();
}

std::string Lower(std::string s) {
  // The unsigned char parameter matters: std::tolower is undefined for negative values other than
  // EOF, which a plain char can hold.
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Null without a current World, in which case Collect does nothing.
engine::Application* App() {
  engine::World* world = engine::World::Current();
  return world ? &world->app() : nullptr;
}

// The engine's full memory collection and, with wait, its pending clean-up.
void Collect(bool wait) {
  if (engine::Application* app = App()) {
    app->CollectGarbage();
    if (wait) app->WaitPendingCleanup();
  }
}

}  // namespace

// [SECTION] lobby to game

void SlotLoading::MainToGame(const std::string& gameId, ContentListener listener,
                             ContentListener startListener, const std::string& enter) {
  if (isInGame) {
    ILegacySlotGame* game = Game();
    const std::string running = game ? game->GetGameId() : std::string();
    core::Log::Info(gameId + "_MainToGame_" + running);
    // The running game is entered already; entering it again would build a second view.
    if (running == gameId) return;
    // With a game loaded the switch is left to the A/B group; without a group the request ends
    // here and the running game stays.
    if (AbTest* group = Group())
      group->GameEnterGame(running, gameId, std::move(listener), std::move(startListener), enter);
    return;
  }
  // An entry whose page is still turning takes no second one: two would build
  // two game views over each other.
  if (isToGame) {
    core::Log::Warningf("SlotLoading: {} is not entered, another game is on its way in", gameId);
    return;
  }
  Note("main to game " + gameId);
  // Stays set while the game is being played, until GameToMain clears it; isInGame follows only
  // later, in LoadGame.
  isToGame = true;
  OrvelSdk::Instance().CloseBannerAd("default");
  ui::Root::Inst().ShowModalWait();
  // Tweens are stopped before the lobby is destroyed, so none keeps running on its objects.
  tween::TweenClock::lib().KillAll();
  Collect(false);
  // PageGame calls this before it returns, with the game's loading page already up, so the lobby
  // is taken down behind that page.
  PageGame(gameId, [gameId, listener = std::move(listener), startListener = std::move(startListener), enter] {
    auto self = Live();
    if (!self) return;
    ui::Root::Inst().CloseModalWait();
    SlotMainUI::Inst().Destroy();
    SlotTools::DisposeRetainWindows();
    PopupQueue::Inst().ClearWindowQueue();
    self->LoadGame(gameId, listener, startListener, enter);
  });
}

void SlotLoading::GameToGame(const std::string&, const std::string& gameId, ContentListener listener,
                             ContentListener startListener, const std::string& enter) {
  Note("game to game " + gameId);
  tween::TweenClock::lib().KillAll();
  OrvelSdk::Instance().CloseBannerAd("default");
  ui::Root::Inst().ShowModalWait();
  if (AbTest* group = Group()) group->OnExitGame();
  // The same hand-over as in MainToGame, except that the old game's view and UI are torn down here
  // instead of the lobby. That has to happen before LoadGame starts the next game.
  PageGame(gameId, [gameId, listener = std::move(listener), startListener = std::move(startListener), enter] {
    auto self = Live();
    if (!self) return;
    Collect(true);
    ui::Root::Inst().CloseModalWait();
    if (ILegacySlotGame* game = Game()) game->DestroySlotGameUI();
    SlotUIMaster::Inst().Clear();
    SlotTools::DisposeRetainWindows();
    PopupQueue::Inst().ClearWindowQueue();
    self->LoadGame(gameId, listener, startListener, enter);
  });
}

// [SECTION] game to lobby

void SlotLoading::GameToMain(const std::string& gameId, Action listener) {
  Note("game to main " + gameId);
  isToGame = false;
  ILegacySlotGame* game = Game();
  if (game) game->GameToMianClearAction();
  SlotDB& db = SlotDB::Inst("default");
  if (db.GetBool("first_trigger_back_to_homepage", true)) {
    // Stored before the event is sent, so "first_trigger" goes out on the first return only.
    db.SetBool("first_trigger_back_to_homepage", false);
    json::OrderedMap m;
    m.Set("action_type", "back_to_homepage");
    MakeArrangements::TrackEvent("first_trigger", m);
  }
  AssetManager::RemoveThemeUiPackages();
  // The first collection follows the removal of the theme's packages; the second comes after the
  // tweens are killed, so that what they still held can go too, and it alone waits for the
  // clean-up.
  Collect(false);
  tween::TweenClock::lib().KillAll();
  Collect(true);
  OrvelSdk::Instance().CloseBannerAd("default");
  // The cover page goes up before the game's UI is destroyed, so the player does not see the
  // teardown.
  PageMain();
  if (game) game->DestroySlotGameUI();
  SlotUIMaster::Inst().Clear();
  if (AbTest* group = Group()) group->OnExitGame();
  // The id of the game left is passed on: because it is not empty, LoadMain sends "theme_end" and
  // OpenLobby triggers "close-game".
  LoadMain(gameId, LoadState::NORMAL, std::move(listener));
}

void SlotLoading::Restart() {
  Note("restart");
  OrvelSdk::Instance().CloseBannerAd("default");
  ui::Root& root = ui::Root::Inst();
  root.DisposeModalWait();
  root.RemoveChildren(/*dispose=*/true);
  // Has to follow RemoveChildren, which would otherwise take the new cover page away with the
  // rest. The removal below names "mainloading" because that page draws from it.
  PageMain();
  AssetManager::RemoveAllUiPackages({"mainloading"});
  SlotMainUI::Inst().Destroy();
  SlotConfig::Inst().RefreshConfig();
  // The settings menu restarts to apply the language just picked; the
  // string table's reload must not put it back to English.
  const int language = core::Prefs::Inst().GetInt("language-id", 0);
  LoadLanguage();
  core::Prefs::Inst().SetInt("language-id", language);
  // RESTART makes MainPackages add "common", "shop" and "gift_coinpig" again after the removal
  // above. The listener may be null, as the last greeting tests it before the call.
  LoadMain("", LoadState::RESTART, nullptr);
}

// [SECTION] pages

void SlotLoading::PageMain() {
  // The switch to a game clears out UI packages, so the cover page's own may be gone by the time
  // the player returns.
  if (!ui::PackageRegistry::Inst().Find("mainloading")) AssetManager::AddPackageToUi("mainloading");
  PageLogin();
}

void SlotLoading::PageGame(const std::string& gameId, Action listener) {
  // Package and page names are in lower case: "Theme_X" gives the package "theme_x" and the page
  // "theme_x_loading".
  const std::string id = Lower(gameId);
  AssetManager::AddPackageToUi(id);
  // Takes the cover page or the previous game's page off first; if no new page can be made, both
  // pointers stay empty and the load goes on without a bar.
  DisposeLoadContent();
  auto page =
      std::dynamic_pointer_cast<ui::Component>(ui::PackageRegistry::Inst().CreateObject(id, id + "_loading"));
  if (page) {
    _loadContent = page;
    page->MakeFullScreen();
    ui::Root::Inst().AddChild(page);
    _bar = page->Child<ui::ProgressBar>("Loading");
    SetBar(0);
  } else {
    core::Log::Errorf("SlotLoading: {} has no loading page \"{}_loading\"", id, id);
  }
  // Comes after the old page is disposed and names the game's own package, which the new page
  // needs. The listener then runs within this call.
  AssetManager::RemoveAllUiPackages({id, customPack});
  if (listener) listener();
}

// [SECTION] game load

void SlotLoading::LoadGame(const std::string& gameId, ContentListener listener, ContentListener startListener,
                           const std::string& enter) {
  Note("load game " + gameId);
  // Set before the game has loaded, so a MainToGame arriving during the load goes to the A/B group
  // instead of starting another lobby entry.
  isInGame = true;
  SlotAudio::Inst().PauseMusic();
  PopupQueue::Inst().ClearWindowQueue();
  std::vector<std::string> list = GamePackages();
  ILegacySlotGame* game = Game();
  const bool loaded = game && game->LoadGame(gameId);
  // The starting point for the "net_win" that LoadMain reports when the game is left.
  if (const SlotPlayer* player = SlotPlayer::Inst()) startCoin = player->GetGold();
  _progressRecord = 0;
  _progressShow = 0;
  const std::string id = Lower(gameId);
  // Runs only after the packages are registered, so everything it needs is captured by value,
  // including whether the theme loaded.
  Action made = [gameId, id, loaded, listener = std::move(listener), startListener = std::move(startListener),
                 enter] {
    if (auto self = Live()) self->Note("game view " + gameId);
    // A theme that did not load gets no view: StartLoadGame then takes the player back.
    if (!loaded) {
      if (ILegacySlotGame* g = Game()) g->StartLoadGame(startListener, listener, gameId, nullptr, enter);
      return;
    }
    ui::PackageRegistry::Inst().CreateObjectAsync(
        id, id, [gameId, listener, startListener, enter](ui::Ptr<ui::Object> obj) {
          // StartLoadGame takes startListener first and listener second, the reverse of LoadGame's
          // own order.
          if (ILegacySlotGame* g = Game())
            g->StartLoadGame(startListener, listener, gameId, std::dynamic_pointer_cast<ui::Component>(obj),
                             enter);
        });
  };
  if (sceneObject()) sceneObject()->host().Start(LoadPackage(std::move(list), std::move(made)));
}

task::Task<> SlotLoading::LoadPackage(std::vector<std::string> packages, Action listener) {
  co_await RegisterPackages(packages, 40.0f);
  // The remaining 60 is split over the registered packages only. With four of five ready, the
  // first part gives 4 times 8, or 32, and this one 4 times 15, so the record reaches 92 before it
  // is set to 100.
  _perStep = _registered.empty() ? 0 : 60.0f / static_cast<float>(_registered.size());
  for (size_t i = 0; i < _registered.size(); ++i) {
    co_await task::NextFrame();
    // Only the record moves in this loop; the bar stays where it is until SetBar(100).
    _progressRecord += _perStep;
  }
  _progressRecord = 100;
  _progressShow = 100;
  SetBar(100);
  Note("game packages");
  if (!listener) co_return;
  // Leaves the full bar on screen for a moment before the game view is built.
  co_await task::Seconds(0.1);
  listener();
}

// [SECTION] lifecycle

namespace {

// The pause's saves; with commits on they go as one commit (its saver runs them).
void SaveForPause() {
  if (!SlotCommit::FrameCommits()) {
    if (ILegacySlotGame* game = Game()) game->Pause();
    return;
  }
  {
    // The braces destroy the batch before Commit is called, so the commit is not made from inside
    // it.
    const SlotCommit::Batch batch;
    if (ILegacySlotGame* game = Game()) game->Pause();
  }
  SlotCommit::Commit(/*durable=*/true);
}

}  // namespace

void SlotLoading::OnAppPause(bool paused) {
  // A pause during start-up is ignored, since a save would then run before the stored data has
  // been read.
  if (!isLoadDown) return;
  engine::Time& time = engine::Time::Get();
  if (paused) {
    Note("pause");
    time.SetTimeScale(0);
    // Comes before the save, here and in OnAppQuit, so anything it stores is covered by that save.
    SlotNotification::Inst().EnterBack();
    SaveForPause();
    SlotAudio::Inst().PauseAll();
    return;
  }
  Note("return");
  time.SetTimeScale(1);
  SlotAudio::Inst().UnPauseAll();
  // The first return only sets the flag; ExitBack is called from the second return on.
  if (running) {
    SlotNotification::Inst().ExitBack();
  } else {
    running = true;
  }
}

void SlotLoading::OnAppQuit() {
  if (!isLoadDown) return;
  Note("quit");
  SlotNotification::Inst().EnterBack();
  SaveForPause();
  // Stays last: the notifications and the save have to be finished before the app is made to quit.
  OrvelSdk::Instance().ForceQuit();
}
