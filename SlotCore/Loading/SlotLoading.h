#pragma once
// SlotLoading: the loading controller. It boots the app from the cover page to
// the lobby, one step per frame, and afterwards performs every switch between
// the lobby and the games and answers the app's pause, return and quit.
//
// Index: [SECTION] state · [SECTION] start-up · [SECTION] switches · [SECTION] lifecycle

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SlotCore/LegacyThemeAdapter/ILegacySlotGame.h"
#include "platform/engine/Scene.h"
#include "platform/num/BigInt.h"
#include "platform/task/Task.h"
#include "platform/ui/Component.h"

namespace ui {
class ProgressBar;
}

// How the lobby is being loaded.
enum class LoadState : int32_t { FIRST_ENTER = 0, NORMAL = 1, RESTART = 2 };

// The loading controller: one component on the persistent scene object
// "SlotLoading", kept for the process.
class SlotLoading : public engine::Behaviour {
 public:
  using ContentListener = ILegacySlotGame::ContentListener;
  using Action = std::function<void()>;

  // [SECTION] state

  // The first remote "default_theme" fallback and the theme a new player enters.
  static constexpr const char* kFirstTheme = "theme_dragonfury";

  // The loading scene's controller runs start-up on its first frame; one made
  // on demand outside a boot (Inst) only holds the flags and the switches.
  explicit SlotLoading(bool runStartUp = false) : runStartUp_(runStartUp) {}

  // The instance known; else one among the live scene objects; else a new
  // persistent "SlotLoading" object with the component. Needs a World.
  static SlotLoading& Inst();
  // Null when none is alive (no World needed).
  static std::shared_ptr<SlotLoading> Live();

  // The holiday skin UI package chosen at start-up, or empty.
  std::string customPack;
  // The loading page on screen: the cover page or a game's loading page.
  ui::Ptr<ui::Component> _loadContent;
  ui::Ptr<ui::ProgressBar> _bar;
  float _progressRecord = 0;
  float _progressShow = 0;
  float _perStep = 0;
  // Set on the first return from the background after start-up.
  bool running = false;
  // Start-up is far enough for pause and quit handling.
  bool isLoadDown = false;
  // A lobby-to-game entry is under way.
  bool isToGame = false;
  // A game is loaded.
  bool isInGame = false;
  // The player's coins when the current game was entered.
  num::BigInt startCoin;
  // A main popup has been shown on this lobby visit.
  bool isPopupMain = false;

  // Each start-up step and switch step as it runs, with the frame it ran in.
  struct Step {
    std::string name;
    int64_t frame = 0;
  };
  const std::vector<Step>& steps() const { return steps_; }
  // The frame of the first step of that name; -1 when it has not run.
  int64_t StepFrame(const std::string& name) const;
  // The lobby view built by the latest lobby load; null before one.
  const ui::Ptr<ui::Component>& lobbyView() const { return _mainView; }
  // Packages the latest lobby or game load registered, in order.
  const std::vector<std::string>& registeredPackages() const { return _registered; }

  // [SECTION] start-up

  // The frame-stepped start-up, run on the controller's first frame.
  task::Task<> Initialize();
  // The per-frame boot steps, ending in LoadMain.
  task::Task<> LoadToMain(Action listener);
  // The UI string table, always English.
  void LoadLanguage();
  // Puts a new cover page on screen.
  void PageLogin();
  task::Task<> PlayLogoLoopAsync(ui::Ptr<ui::Object> logo);
  // Loads the lobby: analytics for the game left, clean-up, the package list.
  void LoadMain(const std::string& gameId, LoadState ls, Action listener);
  task::Task<> LoadPackageMain(std::vector<std::string> packages, std::string gameId, Action listener);
  // The consent popup; listener on accept.
  void PopupPrivacy(Action listener);
  // Every 0.1 s until no window is open and the popup queue is empty, then
  // the lobby's head-icon guide.
  task::Task<> WaitAllWindowsClosed();

  // The 16 lobby packages (19 on FIRST_ENTER and RESTART), before the A/B group's.
  static std::vector<std::string> MainPackages(LoadState ls);
  // The five packages of a game visit.
  static std::vector<std::string> GamePackages();

  // [SECTION] switches

  // Lobby to game; with a game loaded, through the A/B group's GameEnterGame.
  void MainToGame(const std::string& gameId, ContentListener listener, ContentListener startListener,
                  const std::string& enter);
  void GameToGame(const std::string& lastGameId, const std::string& gameId, ContentListener listener,
                  ContentListener startListener, const std::string& enter);
  // Game to lobby; listener when the lobby's greeting queue reaches its end.
  void GameToMain(const std::string& gameId, Action listener);
  void Restart();
  void PageGame(const std::string& gameId, Action listener);
  void PageMain();
  void LoadGame(const std::string& gameId, ContentListener listener, ContentListener startListener,
                const std::string& enter);
  task::Task<> LoadPackage(std::vector<std::string> packages, Action listener);
  // Registers the ready packages one a frame, the bar gaining `share` percent over all of them.
  task::Task<> RegisterPackages(std::vector<std::string> packages, float share);

  // Takes the loading page off the screen and disposes it; the game screen
  // calls it once it is up.
  void DisposeLoadContent();

  // [SECTION] lifecycle

  void OnCreate() override;
  void OnStart() override;
  void OnAppPause(bool paused) override;
  void OnAppQuit() override;

 private:
  void Note(std::string name);
  // The consent's continuation: the first guide and the survey.
  void FirstGuide(const std::string& gameId, Action listener);
  void OpenLobby(const std::string& gameId, Action listener);
  void FirstRunEntry();
  void QueueGreetings(Action listener);
  void TweenBar(float value, double seconds);
  void SetBar(float value);

  bool runStartUp_ = false;
  std::vector<Step> steps_;
  ui::Ptr<ui::Component> _mainView;
  std::vector<std::string> _registered;
};
