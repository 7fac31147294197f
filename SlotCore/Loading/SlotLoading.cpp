// The loading controller's start-up: from the cover page through the login
// and the core services to the lobby, its consent, first guide and greetings.
//
// Index: [SECTION] instance · [SECTION] start-up · [SECTION] cover page ·
// [SECTION] lobby load · [SECTION] opening the lobby

#include "SlotCore/Loading/SlotLoading.h"

#include <fmt/format.h>

#include <cmath>
#include <exception>
#include <string>
#include <utility>

#include "SlotCore/ABTest/ABTestManager.h"
#include "SlotCore/Debug/DebugController.h"
#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "SlotCore/Loading/SlotLoadingLogin.h"
#include "SlotCore/Loading/SlotNotification.h"
#include "SlotCore/SDK/MakeArrangements.h"
#include "SlotCore/SDK/MakeArrangementsDataTheme.h"
#include "SlotCore/SDK/OrvelSdk.h"
#include "SlotCore/SlotCore/Assets/AssetDownloader.h"
#include "SlotCore/SlotCore/Assets/AssetManager.h"
#include "SlotCore/SlotCore/Data/DataController.h"
#include "SlotCore/SlotCore/MainUI/SlotMainUI.h"
#include "SlotCore/SlotCore/PopupQueue.h"
#include "SlotCore/SlotCore/PrizeDebt.h"
#include "SlotCore/SlotCore/SafeAreaHelper.h"
#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "SlotCore/SlotCore/SlotActivity/SlotActivityMaster.h"
#include "SlotCore/SlotCore/SlotActivity/packWeekend/WeekTheme.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotConfig/SlotConfig.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotDBCommit.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotOnce.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/core/Clock.h"
#include "platform/core/Lazy.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/engine/Resources.h"
#include "platform/engine/World.h"
#include "platform/task/Awaitables.h"
#include "platform/task/TaskHost.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Loader.h"
#include "platform/ui/PackageRegistry.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Root.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/Window.h"

namespace {

SlotDB& Default() {
  return SlotDB::Inst("default");
}

struct InstanceSlot {
  std::weak_ptr<SlotLoading> ptr;
};

// The reference is weak, so remembering the controller here does not keep it alive; whoever uses
// it has to lock it first.
std::weak_ptr<SlotLoading>& Slot() {
  return core::Lazy<InstanceSlot>::Inst().ptr;
}

// May be null, so the callers in this file test the result before using it; the same holds for
// Group().
ILegacySlotGame* Game() {
  return LegacySlot::SlotGame::Inst();
}

AbTest* Group() {
  return ABTestManager::Instance().abTest.get();
}

// "slot-first-guide" and friends: the lobby's flags default to true.
bool Flag(const char* key, bool def) {
  return Default().GetBool(key, def);
}

}  // namespace

// [SECTION] instance

std::shared_ptr<SlotLoading> SlotLoading::Live() {
  // Locking succeeds as long as a shared pointer still holds the component, so engine::Alive is
  // asked as well before it is handed out.
  auto p = Slot().lock();
  return engine::Alive(p) ? p : nullptr;
}

SlotLoading& SlotLoading::Inst() {
  if (auto live = Live()) return *live;
  engine::World& world = engine::World::Get();
  auto found = world.scenes().FindFirst<SlotLoading>();
  if (!found) found = world.scenes().Create("SlotLoading", /*persistent=*/true)->AddComponent<SlotLoading>();
  // Remembers a controller found in the scene too, so the next call is answered by Live() without
  // another search.
  Slot() = found;
  return *found;
}

// Steps are stored in the order they ran, so the scan meets the earliest first. After a second
// lobby load, "lobby packages" still gives the frame of the boot's load.
int64_t SlotLoading::StepFrame(const std::string& name) const {
  for (const Step& s : steps_)
    if (s.name == name) return s.frame;
  return -1;
}

void SlotLoading::Note(std::string name) {
  engine::World* world = engine::World::Current();
  const int64_t frame = world ? world->time().frameCount() : 0;
  // The log line has to come before the push, which moves name away.
  core::Log::Infof("boot: {} (frame {})", name, frame);
  steps_.push_back({std::move(name), frame});
}

void SlotLoading::OnCreate() {
  // Recorded before the runStartUp_ test, so a controller that does not boot is found by Live() as
  // well.
  Slot() = std::static_pointer_cast<SlotLoading>(shared_from_this());
  if (!runStartUp_) return;
  OrvelSdk& sdk = OrvelSdk::Instance();
  sdk.Init();
  if (sdk.IsDebug()) DebugController::Instantiate(engine::World::Get().scenes());
  engine::Time::Get().SetTargetFrameRate(60);
  // Every commit saves what the pause saves, once start-up has read it all.
  SlotCommit::SetSaver([] {
    // The saver captures nothing and looks the controller up on each run, so it can stay
    // registered after the controller is gone and then does nothing.
    auto self = Live();
    if (!self || !self->isLoadDown) return;
    if (ILegacySlotGame* game = Game()) game->Pause();
  });
  Note("created");
}

void SlotLoading::OnStart() {
  if (runStartUp_ && sceneObject()) sceneObject()->host().Start(Initialize());
}

// [SECTION] start-up

task::Task<> SlotLoading::Initialize() {
  Note("initialize");
  engine::Application& app = engine::World::Get().app();
  app.SetMultiTouchEnabled(false);
  app.SetNeverSleep(true);
  // A failed asset start-up is logged there; the boot goes on with what is on the device.
  co_await AssetManager::Initialize();
  Note("assets");
  SlotActivityMaster& activities = SlotActivityMaster::Inst();
  // This early refresh serves the cover page: the loop below reads the hot masters to choose its
  // skin. LoadToMain refreshes them again once the campaign configuration has been read.
  activities.RefreshHotMaster();
  // Each running holiday overwrites the one before, so with several the last in the list wins.
  // With none the name stays empty and the plain skin is used.
  customPack.clear();
  for (const auto& hm : activities.hotMasters)
    if (hm && hm->IsHoliday() && hm->IsHolidayRun()) customPack = hm->name;
  if (!customPack.empty()) core::Log::Infof("slotloading holiday skin: {}", customPack);
  // Both packages have to be added before LoadToMain runs, because PageLogin creates the page from
  // one and looks the other up in the registry.
  SlotTools::AddPackage("mainloading");
  if (!customPack.empty()) SlotTools::AddPackage(customPack);
  // Travels as the listener through LoadToMain, LoadMain, LoadPackageMain and OpenLobby into the
  // last entry of QueueGreetings, so the update check waits until the greetings are over. On the
  // first-run route OpenLobby returns before queuing it.
  Action done = [] {
    auto self = Live();
    if (!self) return;
    self->isLoadDown = true;
    core::Log::Info("isloaddown true1");
    self->Note("update check");
    AssetDownloader::AssetUpdateCheck();
  };
  // This wait ends once LoadMain has started the lobby load, not when the lobby is open; that load
  // is a coroutine of its own.
  co_await LoadToMain(std::move(done));
  co_await task::NextFrame();
}

task::Task<> SlotLoading::LoadToMain(Action listener) {
  OrvelSdk& sdk = OrvelSdk::Instance();
  Note("language");
  // The string table is installed before the cover page is built, so the page's texts have a
  // source.
  LoadLanguage();
  PageLogin();
  // The cover page gets three frames on screen before the splash is hidden, so that hiding it does
  // not uncover an empty screen.
  co_await task::Frames(3);

  Note("splash");
  sdk.HideSplash();
  const char* voice = SlotRandom::GetSlotRandom(0, 1) == 1 ? "welcome" : "welcome1";
  if (auto item = SlotAudio::Inst().GetUiAudioClip("mainloading", voice); item && item->clip)
    SlotAudio::Inst().PlaySoundClip(item->clip);
  co_await task::NextFrame();

  Note("login");
  ui::Root::Inst().modalWaitUrl = "ui://common/Popup_Load";
  // LoginWithUUID does its work before it returns, so the steps below can follow directly and the
  // listener has nothing to do.
  SlotLoadingLogin::Inst().LoginWithUUID(sdk.GetConfig(ConfigKeys::CONFIG_KEY_UUID), [](bool) {});
  co_await task::NextFrame();

  Note("game data");
  DataController::Load();
  co_await task::NextFrame();

  Note("config");
  SlotConfig::Inst().RefreshConfig();
  co_await task::NextFrame();

  Note("campaigns");
  SlotActivityMaster::Inst().RefreshConfig();
  co_await task::NextFrame();

  Note("activities");
  SlotActivityMaster::Inst().RefreshHotMaster();
  co_await task::NextFrame();

  Note("default events");
  SlotEvent::registerDefaultEvents();
  co_await task::NextFrame();

  Note("notifications");
  try {
    // The key walks from 0 to 1 here and from 1 to 2 in FirstGuide. On a first boot 0 is read and
    // 1 is written; once FirstGuide has written 2, later boots skip this block.
    if (Default().GetInt("notifyPermission_first_guide", 0) == 0) {
      // Marked before the SDK is asked, so an exception from it does not bring the request back on
      // the next boot.
      Default().SetInt("notifyPermission_first_guide", 1);
      if (sdk.LoadNotificationPermissionState() == 2) {
        core::Log::Info("[PellorSdk] call RequestNotificationPermission");
        sdk.RequestNotificationPermission();
      }
    }
  } catch (const std::exception& e) {
    core::Log::Error(e.what());
  }
  try {
    // Only a stored 1 is checked again. If the SDK now answers 2, that 2 is stored and the next
    // boot no longer enters here; a missing key reads as -1 and is skipped too.
    if (Default().GetInt("notifyState", -1) == 1) {
      const int32_t state = sdk.LoadNotificationPermissionState();
      if (state != 1) Default().SetInt("notifyState", state);
    }
  } catch (const std::exception& e) {
    core::Log::Error(e.what());
  }
  // False means still due: QueueGreetings queues the two hot-activity events only for flags that
  // read false, and a missing key would read true there.
  Default().SetBool("popup-hot-window-per", false);
  Default().SetBool("popup-hot-window-per-later", false);
  SlotNotification& notes = SlotNotification::Inst();
  notes.Init();
  notes.CheckEnter();
  notes.ResetQuitNotifi();
  co_await task::NextFrame();

  Note("lobby");
  // The empty id says that no game is being left, so LoadMain sends no "theme_end" and OpenLobby
  // triggers no "close-game".
  LoadMain("", LoadState::FIRST_ENTER, std::move(listener));
}

void SlotLoading::LoadLanguage() {
  // Overwrites the stored language on each call; a caller that wants to keep the player's choice
  // has to read it beforehand and write it back, as Restart does.
  core::Prefs::Inst().SetInt("language-id", 0);
  const std::optional<std::string> xml = engine::Resources::LoadText("Language/en");
  auto table = std::make_shared<ui::StringTable>();
  if (!xml || !table->LoadXml(*xml, "Language/en")) {
    core::Log::Error(
        "SlotLoading: the string table \"Language/en\" is missing or broken; texts show their keys");
  }
  // The new table is installed after a failed load too, so the earlier source is replaced either
  // way.
  ui::Root::Inst().SetStringSource(std::move(table));
}

// [SECTION] cover page

void SlotLoading::PageLogin() {
  auto page = std::dynamic_pointer_cast<ui::Component>(
      ui::PackageRegistry::Inst().CreateObject("mainloading", "mainloading"));
  if (!page) {
    core::Log::Error("SlotLoading: the cover page \"mainloading\" cannot be made");
    // With both pointers empty the bar helpers do nothing, so the load can run on without a cover
    // page.
    _loadContent.reset();
    _bar.reset();
    return;
  }
  // Unlike PageGame, this does not dispose the page held before, so call it when the former
  // loading page is already off the screen.
  _loadContent = page;
  auto logo = page->FindChild("logo");
  auto bg = std::dynamic_pointer_cast<ui::Loader>(page->FindChild("bg"));
  if (!bg) core::Log::Info("111");
  // The skin is applied only if its package is registered; otherwise the page keeps its own logo
  // and background.
  if (!customPack.empty() && ui::PackageRegistry::Inst().Find(customPack)) {
    if (auto skel = std::dynamic_pointer_cast<ui::SkeletonLoader>(logo)) {
      skel->SetUrl("ui://" + customPack + "/cover");
      page->host().Start(PlayLogoLoopAsync(skel));
    }
    if (bg) bg->SetUrl("ui://" + customPack + "/loading_bg");
  }
  page->MakeFullScreen();
  ui::Root::Inst().AddChild(page);
  // Page 0 once the date has passed, page 1 until then; a cover without controllers keeps its
  // look.
  if (page->numControllers() > 0)
    page->GetController(0)->SetSelectedIndex(SlotTools::HasPassedDate(2026, 7, 20) ? 0 : 1);
  _bar = page->Child<ui::ProgressBar>("bar");
  SetBar(0);
}

task::Task<> SlotLoading::PlayLogoLoopAsync(ui::Ptr<ui::Object> logo) {
  auto loader = std::dynamic_pointer_cast<ui::SkeletonLoader>(logo);
  for (;;) {
    // This test is what ends the loop: once the cover page and its logo are disposed, the next
    // pass returns.
    if (!ui::Alive(loader)) co_return;
    bool played = false;
    for (const char* anim : {"logo1", "logo2"}) {
      // A skin with both animations alternates between them, and one with a single animation
      // repeats it.
      if (!SkeletonLoaderExtend::AnimationExist(loader, anim)) continue;
      played = true;
      co_await SkeletonLoaderExtend::SafelyPlayOnceIE(loader, anim);
    }
    // A skin without either animation: a frame per pass, never a busy loop.
    if (!played) co_await task::NextFrame();
  }
}

// A load whose page could not be made, or is already disposed, gets here without a live bar; the
// value is then dropped. TweenBar follows the same rule.
void SlotLoading::SetBar(float value) {
  if (ui::Alive(_bar)) _bar->SetValue(value);
}

void SlotLoading::TweenBar(float value, double seconds) {
  if (ui::Alive(_bar)) _bar->TweenValue(value, seconds);
}

void SlotLoading::DisposeLoadContent() {
  if (ui::Alive(_loadContent)) {
    _loadContent->RemoveFromParent();
    _loadContent->Dispose();
  }
  // Cleared even if the page was no longer alive, so a second call finds nothing to do. The bar is
  // a child of the page and goes with it.
  _loadContent.reset();
  _bar.reset();
}

// [SECTION] lobby load

std::vector<std::string> SlotLoading::MainPackages(LoadState ls) {
  std::vector<std::string> list = {
      "dailybonus",         "dailytask",       "dailygame",         "mainui",
      "dailyevents",        "pack_worldtrip",  "theme_logo",        "pack_guide",
      "theme_logo_online",  "pack_cardmain",   "pack_weekend",      "pack_bingo",
      "sale_firstpurchase", "sale_luckybonus", "theme_logo_events", "pack_endlesstreasure"};
  // NORMAL, which GameToMain passes on the way back from a game, goes without these three.
  if (ls == LoadState::FIRST_ENTER || ls == LoadState::RESTART) {
    for (const char* p : {"common", "shop", "gift_coinpig"})
      list.emplace_back(p);
  }
  return list;
}

std::vector<std::string> SlotLoading::GamePackages() {
  return {"gameui", "pack_worldtrip", "pack_guide", "pack_cardmain", "pack_levelchallenge"};
}

void SlotLoading::LoadMain(const std::string& gameId, LoadState ls, Action listener) {
  ILegacySlotGame* game = Game();
  // Sent only when a game is being left, and before game->LoadMain() below, while the game still
  // answers for its id and its spin data.
  if (!gameId.empty() && game) {
    MakeArrangementsDataTheme* data = game->GetMAData();
    json::OrderedMap m;
    m.Set("theme_id", game->GetGameId());
    m.Set("total_spins", static_cast<int64_t>(data ? data->GetSpinCount() : 0));
    const SlotPlayer* player = SlotPlayer::Inst();
    const num::BigInt gained = player ? player->GetGold() - startCoin : num::BigInt();
    // The event carries the digit count of the coins gained since startCoin, not the amount.
    // Without a player a default BigInt is counted.
    m.Set("net_win", static_cast<int64_t>(SlotTools::GetDigitCount(gained)));
    const double now = engine::Time::Get().time();
    // Rounded down to a whole number: a start at 10.5 and a present time of 75.2 give 64. Without
    // data the start counts as 0.
    m.Set("duration", static_cast<int64_t>(std::floor(now - (data ? data->GetStartTime() : 0))));
    MakeArrangements::TrackEvent("theme_end", m);
  }
  // From here on MainToGame takes the lobby route again instead of handing the request to the A/B
  // group.
  isInGame = false;
  SlotTools::DisposeRetainWindows();
  PopupQueue::Inst().ClearWindowQueue();
  std::vector<std::string> list = MainPackages(ls);
  if (game) game->LoadMain();
  // The group gets the list before it is moved into the coroutine, so what it adds is registered
  // with the rest.
  if (AbTest* group = Group()) group->OnLoadPackage(list);
  _progressRecord = 0;
  _progressShow = 0;
  // LoadPackageMain takes its arguments by value because it runs on after this call has returned,
  // when a reference to gameId could be gone.
  if (sceneObject())
    sceneObject()->host().Start(LoadPackageMain(std::move(list), gameId, std::move(listener)));
}

task::Task<> SlotLoading::RegisterPackages(std::vector<std::string> packages, float share) {
  _registered.clear();
  // Packages that are not ready still count in the divisor. With a share of 60 and 16 packages a
  // step is 3.75, so if 12 are ready the record ends at 45. An empty list would divide by zero,
  // hence the test.
  _perStep = packages.empty() ? 0 : share / static_cast<float>(packages.size());
  for (const std::string& pkg : packages) {
    // A skipped package costs no frame and does not enter _registered.
    if (!AssetManager::AssetReady(pkg, true)) continue;
    _progressShow = _progressRecord + _perStep;
    TweenBar(_progressShow, 0.05);
    // "font" is not added to the UI, yet it counts as registered and moves the bar like the
    // others.
    if (pkg != "font") AssetManager::AddPackageToUi(pkg);
    _registered.push_back(pkg);
    _progressRecord += _perStep;
    co_await task::NextFrame();
  }
}

task::Task<> SlotLoading::LoadPackageMain(std::vector<std::string> packages, std::string gameId,
                                          Action listener) {
  co_await RegisterPackages(packages, 60.0f);
  Note("lobby packages");
  // Goes to 80 however many packages were ready, which closes the gap the skipped ones left.
  TweenBar(80, 0.05);
  _mainView =
      std::dynamic_pointer_cast<ui::Component>(ui::PackageRegistry::Inst().CreateObject("mainui", "mainui"));
  if (!_mainView)
    core::Log::Error("SlotLoading: the lobby view \"mainui\" cannot be made; the lobby is empty");
  co_await task::NextFrame();
  _progressRecord = 100;
  _progressShow = 100;
  SetBar(100);
  co_await task::Seconds(0.1);

  ui::PackageRegistry& registry = ui::PackageRegistry::Inst();
  if (!customPack.empty() && registry.Find(customPack) && _mainView) {
    // The lobby's holiday look sits on the page named "halloween" and in the child
    // "holiday_halloween"; both serve whichever pack customPack names. The two items below are
    // optional, and a pack without one leaves that part unchanged.
    if (_mainView->numControllers() > 0) _mainView->GetController(0)->SetSelectedPage("halloween");
    if (registry.GetItem(customPack, "home")) {
      if (auto loader = _mainView->Child<ui::SkeletonLoader>("holiday_halloween")) {
        loader->SetUrl("ui://" + customPack + "/home");
        loader->SetAnimation("bg", true);
      }
    }
    if (registry.GetItem(customPack, "main_bg")) {
      if (auto bg = _mainView->Child<ui::Loader>("bg")) bg->SetUrl("ui://" + customPack + "/main_bg");
    }
  }
  if (AbTest* group = Group()) group->OnInit();
  SlotMainUI::Inst().Init(_mainView);
  Note("lobby built");
  // An accepted consent leads straight to OpenLobby, so FirstGuide and its survey are reached only
  // through the popup's accept button.
  if (Flag("privacy-accepted", false)) {
    OpenLobby(gameId, std::move(listener));
  } else {
    // The id and the listener are copied, because this coroutine has finished long before the
    // player presses accept.
    PopupPrivacy([gameId, listener] {
      if (auto self = Live()) self->FirstGuide(gameId, listener);
    });
  }
  // Set while the consent popup may still be open, so from now on pause, quit and the commit saver
  // do their work even if the player never gets further.
  isLoadDown = true;
  core::Log::Info("isloaddown true0");
  // What a quit, a pause or a kill left shown and not collected.
  PrizeDebt::PayOwed();
}

void SlotLoading::PopupPrivacy(Action listener) {
  Note("consent");
  ui::Ptr<ui::Window> win = SlotTools::CreatePopupWindow("Common", "Popup_Privacy", {}, true, false, false);
  ui::Ptr<ui::Component> content = win ? win->content() : nullptr;
  // "privacy-accepted" stays unset and the listener is not called, so the next start asks again.
  if (!content) {
    core::Log::Error("SlotLoading: the consent popup cannot be shown; the consent is still due");
    return;
  }
  SlotTools::ShowPopupWindow(win, "popup_open", false);
  if (auto b = content->Child<ui::Button>("bt_privacy"))
    b->onClick.Add([](const ui::TouchEvent&) { SlotConfig::Inst().GotoPrivacyURL(); });
  if (auto b = content->Child<ui::Button>("bt_terms"))
    b->onClick.Add([](const ui::TouchEvent&) { SlotConfig::Inst().GotoTermURL(); });
  if (auto b = content->Child<ui::Button>("Button_Accept")) {
    // The handler belongs to a button inside the window; a strong pointer here would make the
    // window hold itself alive.
    std::weak_ptr<ui::Window> weak = win;
    // Kept behind a shared pointer because the handler is a const lambda and could not change a
    // plain captured bool. It stops a second tap during the closing from running the listener
    // twice.
    auto once = std::make_shared<bool>(false);
    b->onClick.Add([weak, once, listener = std::move(listener)](const ui::TouchEvent&) {
      if (*once) return;
      *once = true;
      Default().SetBool("privacy-accepted", true);
      if (auto w = weak.lock(); ui::Alive(w)) SlotTools::ClosePopupWindow(w, true);
      if (listener) listener();
    });
  }
}

void SlotLoading::FirstGuide(const std::string& gameId, Action listener) {
  if (!Flag("slot-first-guide", true)) {
    OpenLobby(gameId, std::move(listener));
    return;
  }
  Note("first guide");
  if (Default().GetInt("notifyPermission_first_guide", 1) == 1) {
    Default().SetInt("notifyPermission_first_guide", 2);
    try {
      // The next boot's check in LoadToMain starts from this value and asks the SDK again only if
      // it is 1.
      Default().SetInt("notifyState", OrvelSdk::Instance().LoadNotificationPermissionState());
    } catch (const std::exception& e) {
      core::Log::Error(e.what());
    }
  }
  // Touches are blocked for the 0.8 seconds until the delayed call turns them on again; the two
  // settings belong together.
  if (ui::Alive(_mainView)) _mainView->SetTouchable(false);
  SlotTools::DelayCall(0.8f, [gameId, listener] {
    auto self = Live();
    if (!self) return;
    if (ui::Alive(self->_mainView)) self->_mainView->SetTouchable(true);
    // Stored before the survey starts, so leaving the app during it does not bring the guide back.
    Default().SetBool("slot-first-guide", false);
    self->Note("survey");
    // The lobby opens only when this is called: the A/B group receives it with the survey, and
    // without a group it runs at once.
    Action open = [gameId, listener] {
      if (auto s = Live()) s->OpenLobby(gameId, listener);
    };
    if (AbTest* group = Group()) {
      group->OnServery(std::move(open));
    } else {
      open();
    }
  });
}

// [SECTION] opening the lobby

void SlotLoading::OpenLobby(const std::string& gameId, Action listener) {
  Note("lobby open");
  isPopupMain = false;
  if (ui::Alive(_mainView)) {
    _mainView->MakeFullScreen();
    // The view was built by LoadPackageMain but goes on screen only here, after the consent and
    // the guide.
    ui::Root::Inst().AddView(_mainView);
    SafeAreaHelper::ApplySafeAreaMainUI(_mainView);
  }
  OrvelSdk::Instance().ShowBannerAd("default", BannerAdPosition::POSITION_CENTER_BOTTOM, "default");
  // The first-run route leaves before the cover page is disposed, the music starts or the
  // greetings are queued. The cover page stays up until PageGame replaces it with the game's
  // loading page.
  if (Flag("new-bird-guide", false)) {
    FirstRunEntry();
    return;
  }
  if (!gameId.empty()) SlotEvent::Trigger("close-game", UniValue(std::string()));
  DisposeLoadContent();
  SlotAudio::Inst().PlayMusic("Main2", true, true, false);
  // The whole queue is filled before StartWindowQueue. WaitAllWindowsClosed comes after both,
  // since an empty queue would satisfy it at once.
  QueueGreetings(std::move(listener));
  PopupQueue::Inst().StartWindowQueue();
  if (!Flag("head-icon-guide-done", false) && sceneObject())
    sceneObject()->host().Start(WaitAllWindowsClosed());
}

void SlotLoading::FirstRunEntry() {
  // Cleared first, so the next OpenLobby takes the usual route even if the entry below is
  // interrupted.
  Default().SetBool("new-bird-guide", false);
  if (ui::Alive(_mainView)) _mainView->SetTouchable(false);
  ui::Root::Inst().ShowModalWait();
  const std::string remote = OrvelSdk::Instance().GetRemoteConfigString("default_theme");
  core::Log::Info("slotloading theme: " + remote);
  std::string theme = remote;
  // rfind with position 0 is a starts-with test: "Game12" and an empty answer both become
  // kFirstTheme, while "theme_x" goes on to the checks below.
  if (theme.empty() || theme.rfind("Game", 0) == 0) theme = kFirstTheme;
  // An id the configuration does not list, or one whose package is not on
  // the device, would leave the cover page up for good.
  std::shared_ptr<SlotTheme> st = SlotConfig::Inst().GetTheme(theme);
  // kFirstTheme itself is not checked, as there is nothing further to fall back to.
  if (theme != kFirstTheme && (!st || !AssetManager::AssetReady(theme, true))) {
    core::Log::Errorf("slotloading: the remote default theme \"{}\" is {}; {} is entered instead", theme,
                      st ? "not on the device" : "unknown", kFirstTheme);
    theme = kFirstTheme;
  }
  core::Log::Info("slotloading theme2: " + theme);
  Note("first theme " + theme);
  SlotTools::DelayCall(0.8f, [theme] {
    auto self = Live();
    if (!self) return;
    self->isLoadDown = true;
    core::Log::Info("isloaddown true2");
    if (ui::Alive(self->_mainView)) self->_mainView->SetTouchable(true);
    self->MainToGame(
        theme,
        [](ui::Ptr<ui::Component> view) {
          if (AbTest* group = Group()) group->OnFirstEnterTheme(std::move(view));
        },
        nullptr, "House");
  });
}

// Tests in the body are made when the lobby opens, those inside an entry when its turn comes. So a
// daily bonus collected in the meantime is no longer offered, while the network is judged once,
// here.
void SlotLoading::QueueGreetings(Action listener) {
  PopupQueue& queue = PopupQueue::Inst();
  if (Flag("slot-guide-prize", true)) queue.PushWindow([] { SlotMainUI::Inst().PopupNewPrize(false); });
  engine::World* world = engine::World::Current();
  if (world && !world->app().reachable()) queue.PushWindow([] { SlotMainUI::Inst().PopupNetWorkError(); });
  queue.PushWindow([] {
    SlotNotification::Inst().CheckEnter();
    SlotNotification::Inst().CheckPrize(false);
  });
  queue.PushWindow([] {
    SlotPlayer* player = SlotPlayer::Inst();
    if (player && !player->IsTodayCollected()) SlotMainUI::Inst().PopupDailyBonus();
  });
  const int dow = core::Clock::Get().DayOfWeek(core::Clock::Get().NowUnix());
  // Runs at once and not as a queue entry, at most on days 0 and 6 and only if SlotOnce has no
  // "weekTheme" for today.
  if ((dow == 0 || dow == 6) && !SlotOnce::Inst().IsToday("weekTheme")) WeekTheme::Inst().Init();
  queue.PushWindow([] {
    // Shows at most once a day: the time stored on showing lies after today's start, so the test
    // fails until a later day's start exceeds it.
    if (Default().GetInt("popup-pigpopup-day-once", 0) < SlotTools::Today(0, 0, 0)) {
      Default().SetInt("popup-pigpopup-day-once", SlotTools::GetNowTime());
      SlotTools::PigPopup();
    }
  });
  const SlotPlayer* player = SlotPlayer::Inst();
  const int32_t last = player ? player->GetLastLoginTime() : 0;
  // A last login of 0 counts as unknown and is skipped. The gap has to reach 604800, which is 7
  // times 86400, so seven full days with times in seconds.
  if (last != 0 && SlotTools::GetNowTime() - last > 604799)
    queue.PushWindow([] { SlotMainUI::Inst().PopupBackPrize(); });
  if (!Flag("popup-hot-window-per", true))
    queue.PushWindow([] { SlotEvent::Trigger("popupHotActivity", UniValue(int32_t{0})); });
  if (!Flag("popup-hot-window-per-later", true))
    queue.PushWindow([] { SlotEvent::Trigger("popupHotActivityLater", UniValue(int32_t{0})); });
  // Has to stay the last entry, because the listener stands for the end of the greetings.
  queue.PushWindow([listener = std::move(listener)] {
    if (auto self = Live()) self->Note("greetings");
    if (listener) listener();
  });
}

task::Task<> SlotLoading::WaitAllWindowsClosed() {
  for (;;) {
    co_await task::Seconds(0.1);
    // Both tests are needed: between two greetings no window is open although entries are still
    // waiting.
    if (ui::Root::Inst().openWindowCount() == 0 && PopupQueue::Inst().IsQueueEmpty()) {
      SlotMainUI::Inst().TriggerHeadIconGuide();
      co_return;
    }
  }
}
