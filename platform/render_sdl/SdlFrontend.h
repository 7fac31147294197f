#pragma once
// SdlFrontend: plays a World in an SDL2 window. The design size is scaled
// into the window and letterboxed; the mouse drives the UI's pointer (the
// same hit test scripts use); F1 opens a console line, F12 writes a
// screenshot into the data directory; other keys run what the game binds to
// them. A text input the player tapped takes the typed text (Backspace
// erases, Escape or Return leaves it) and, while it has the focus, no bound
// key acts. Focus lost and regained pause and resume the application, closing
// the window quits it. A window made 0x0 or minimised stops drawing while
// the game goes on.

#include <SDL.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/render_sdl/SdlPainter.h"

namespace engine {
class World;
}
namespace debug {
class Console;
}

namespace render {

struct FrontendOptions {
  int width = 540;  // the window's first size, in window pixels
  int height = 960;
  std::string title = "slotgame";
  std::string fontPath = SdlPainter::kDefaultFont;
  // Use SDL's dummy video driver (no display needed): scripted runs and tests.
  bool dummyVideo = false;
};

class SdlFrontend {
 public:
  // Opens the window on `world`; null, with why, when no video device opens.
  // The World and the console must outlive the front end.
  static std::unique_ptr<SdlFrontend> Open(engine::World& world, debug::Console& console,
                                           const FrontendOptions& options, std::string* why);
  ~SdlFrontend();
  SdlFrontend(const SdlFrontend&) = delete;
  SdlFrontend& operator=(const SdlFrontend&) = delete;

  // The real-time loop: 60 frames a second on the system clock (dt capped
  // by the World), until the application quits or the window closes.
  void Run();
  // One frame: the window's events, a World step of `dt` seconds, painting.
  void Frame(double dt);
  // Frames of 1/60 s, as fast as they paint, for scripted runs.
  void Frames(int n);
  bool done() const { return done_; }

  // What a key does, by SDL key name ("Space", "Escape"); F1 and F12 are the front end's own.
  void BindKey(const std::string& keyName, std::function<void()> action);
  // Taps the screen at a point in screen pixels through the UI's pointer.
  static void TapAt(float x, float y);

  // Window pixels to screen pixels (the letterbox taken off) and back.
  bool WindowToScreen(float x, float y, float* sx, float* sy) const;
  void ScreenToWindow(float sx, float sy, float* x, float* y) const;

  SdlPainter& painter() { return *painter_; }
  SDL_Window* window() { return window_; }
  // True while nothing is drawn (a window of no size, or minimised).
  bool drawingPaused() const { return drawingPaused_; }
  int framesPainted() const { return framesPainted_; }
  // The console line being typed after F1, or null when none is open.
  const std::string* promptLine() const { return promptOpen_ ? &prompt_ : nullptr; }

  // Where F12 writes: "screenshots/shot-<frame>.png" in the data directory.
  std::string TakeScreenshot();
  void SetClipNamer(SdlPainter::ClipNamer namer);

 private:
  SdlFrontend(engine::World& world, debug::Console& console);
  void Layout();
  void HandleEvent(const SDL_Event& e);
  void HandleKey(const SDL_KeyboardEvent& key);
  void RunPromptLines();
  void SyncTextInput();
  void PaintOverlay();

  engine::World& world_;
  debug::Console& console_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::shared_ptr<SdlPainter> painter_;
  SdlPainter::ClipNamer namer_;
  SDL_Rect viewport_{0, 0, 0, 0};
  float pixelsPerPoint_ = 1;  // renderer pixels per window coordinate (high-density screens)
  bool drawingPaused_ = false;
  bool minimised_ = false;
  bool pointerDown_ = false;
  bool done_ = false;
  int framesPainted_ = 0;
  std::map<SDL_Keycode, std::function<void()>> keys_;
  // F1's console line, and what the last lines printed.
  bool promptOpen_ = false;
  std::string prompt_;
  std::deque<std::string> promptQueue_;
  std::vector<std::string> promptOutput_;
};

}  // namespace render
