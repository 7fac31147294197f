#pragma once
// The device as the game sees it: pause and quit events, URLs, reachability,
// screen and safe area, and the flags the game sets on start-up.

#include <functional>
#include <string>
#include <vector>

namespace engine {

class World;

// A rectangle in pixels, measured from the bottom-left corner of the screen.
struct PixelRect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
};

// Screen size in pixels and the part of it clear of notches and rounded corners.
struct ScreenInfo {
  int width = 1080;
  int height = 1920;
  PixelRect safeArea{0, 0, 1080, 1920};
};

// Application state of one World. Effects on the outside world are recorded.
class Application {
 public:
  explicit Application(World& world) : world_(world) {}

  // Raises OnAppPause(paused) on every behaviour when the state changes. The
  // game sets the time scale itself.
  void SetPaused(bool paused);
  bool paused() const { return paused_; }

  // Raises OnAppQuit once and sets the quit flag; the run loop ends on it.
  void Quit();
  bool quitRequested() const { return quit_; }

  void OpenUrl(std::string url) { urls_.push_back(std::move(url)); }
  const std::vector<std::string>& openedUrls() const { return urls_; }

  bool reachable() const { return reachable_; }
  void SetReachable(bool reachable) { reachable_ = reachable; }

  // [screen] The one screen state: its size and safe area in pixels. The UI
  // root follows it through a listener. A size of 0 or less is logged and
  // ignored; a safe area reaching off the screen is cut to it.
  const ScreenInfo& screen() const { return screen_; }
  void SetScreen(ScreenInfo screen);
  // Called after every change with the new state; returns a token.
  using ScreenListener = std::function<void(const ScreenInfo&)>;
  int AddScreenListener(ScreenListener fn);
  void RemoveScreenListener(int token);

  // The device's language by its English name: "English", "Spanish",
  // "Portuguese", "ChineseSimplified", "ChineseTraditional", ...
  const std::string& systemLanguage() const { return language_; }
  void SetSystemLanguage(std::string name) { language_ = std::move(name); }

  bool multiTouchEnabled() const { return multiTouch_; }
  void SetMultiTouchEnabled(bool enabled) { multiTouch_ = enabled; }
  bool neverSleep() const { return neverSleep_; }
  void SetNeverSleep(bool neverSleep) { neverSleep_ = neverSleep; }

  // Nothing to collect here; the calls are counted.
  void CollectGarbage() { ++gcCalls_; }
  void WaitPendingCleanup() { ++cleanupCalls_; }
  int collectGarbageCalls() const { return gcCalls_; }
  int waitPendingCleanupCalls() const { return cleanupCalls_; }

 private:
  World& world_;
  bool paused_ = false;
  bool quit_ = false;
  std::vector<std::string> urls_;
  bool reachable_ = true;
  ScreenInfo screen_;
  std::vector<std::pair<int, ScreenListener>> screenListeners_;
  int nextListener_ = 1;
  std::string language_ = "English";
  bool multiTouch_ = true;
  bool neverSleep_ = false;
  int gcCalls_ = 0;
  int cleanupCalls_ = 0;
};

}  // namespace engine
