/*
 * Runs a World in an SDL window: each frame drains the window's events, runs queued console lines,
 * attaches the painter for one World step, then adds the console overlay and presents. Mouse
 * positions are converted with the viewport that Layout computes, so Layout has to follow a change
 * of window size or minimised state. Keys go to the console line while it is open, then to a
 * focused text field, then to bound actions. The done flag, set by window events, console lines or
 * the application's quit, ends the loops.
 */
#include "platform/render_sdl/SdlFrontend.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

#include "platform/core/Log.h"
#include "platform/debug/Console.h"
#include "platform/engine/World.h"
#include "platform/render/Renderer.h"
#include "platform/render_sdl/ScreenshotCommand.h"
#include "platform/render_sdl/Snapshot.h"
#include "platform/ui/Input.h"
#include "platform/ui/Root.h"
#include "platform/ui/TextInput.h"

namespace render {

namespace {

constexpr double kFrame = 1.0 / 60.0;
// The overlay keeps this many of the latest lines, echoed commands included.
constexpr size_t kPromptOutputLines = 8;

// Adds a newline only if the text lacks one, and flushes so that the output shows at once.
void Print(const std::string& text) {
  if (text.empty()) return;
  std::fwrite(text.data(), 1, text.size(), stdout);
  if (text.back() != '\n') std::fputc('\n', stdout);
  std::fflush(stdout);
}

// Drops the last UTF-8 character.
void PopChar(std::string& s) {
  while (!s.empty()) {
    const auto c = static_cast<unsigned char>(s.back());
    s.pop_back();
    // Continuation bytes look like 10xxxxxx, so popping goes on until a byte of another form has
    // gone. For the two bytes C3 A9, A9 is popped first and C3 ends the loop.
    if ((c & 0xC0) != 0x80) break;
  }
}

}  // namespace

SdlFrontend::SdlFrontend(engine::World& world, debug::Console& console) : world_(world), console_(console) {}

std::unique_ptr<SdlFrontend> SdlFrontend::Open(engine::World& world, debug::Console& console,
                                               const FrontendOptions& options, std::string* why) {
  // The hint has to be set before the video subsystem starts, which is when SDL picks its driver.
  if (options.dummyVideo) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  // When this fails no front end exists yet, so the SDL_QuitSubSystem in the destructor does not
  // run. From the next step on, the destructor balances this call.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    if (why) *why = SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<SdlFrontend> f(new SdlFrontend(world, console));
  f->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                std::max(1, options.width), std::max(1, options.height),
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (f->window_) f->renderer_ = SDL_CreateRenderer(f->window_, -1, 0);
  // Some drivers have no accelerated renderer; the software one always works.
  if (f->window_ && !f->renderer_) f->renderer_ = SDL_CreateRenderer(f->window_, -1, SDL_RENDERER_SOFTWARE);
  if (!f->renderer_) {
    if (why) *why = SDL_GetError();
    return nullptr;  // the destructor closes what opened
  }
  f->painter_ = std::make_shared<SdlPainter>(f->renderer_, options.fontPath);
  // SDL can start with text input on; SyncTextInput turns it on once something takes text.
  SDL_StopTextInput();
  f->Layout();
  return f;
}

SdlFrontend::~SdlFrontend() {
  // Renderer::Get works on the current World, so the painter is taken off only if that is ours,
  // and only if no other painter has replaced it.
  if (engine::World::Current() == &world_) {
    auto& renderer = Renderer::Get();
    if (renderer.painter() == painter_) renderer.SetPainter(nullptr);
  }
  // The painter destroys its textures when it goes, which needs a live renderer; hence painter,
  // renderer, window, in this order.
  painter_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlFrontend::SetClipNamer(SdlPainter::ClipNamer namer) {
  // Kept here as well because TakeScreenshot passes it on to Snapshot.
  namer_ = namer;
  painter_->SetClipNamer(std::move(namer));
}

void SdlFrontend::BindKey(const std::string& keyName, std::function<void()> action) {
  const SDL_Keycode key = SDL_GetKeyFromName(keyName.c_str());
  if (key == SDLK_UNKNOWN) {
    core::Log::Warningf("window: no key named {}", keyName);
    return;
  }
  keys_[key] = std::move(action);
}

void SdlFrontend::TapAt(float x, float y) {
  ui::Input::PointerDown({x, y});
  ui::Input::PointerUp({x, y});
}

// [layout] The design size scaled into the window's pixels, centred, with
// black bars on the long side. The application's screen is the scaled area.
void SdlFrontend::Layout() {
  int ow = 0, oh = 0, ww = 0, wh = 0;
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  SDL_GetWindowSize(window_, &ww, &wh);
  // A 540-wide window with 1080 output pixels gives 2.
  pixelsPerPoint_ = ww > 0 && ow > 0 ? static_cast<float>(ow) / static_cast<float>(ww) : 1;
  // Returning here leaves the viewport and the application's screen size as they last were.
  if (ow <= 0 || oh <= 0 || minimised_) {
    drawingPaused_ = true;
    return;
  }
  // The smaller ratio lets the whole design fit. If the design were 1080x1920, an output of
  // 540x1200 would give ratios 0.5 and 0.625: an area of 540x960 with 120 pixels of black above
  // and below.
  const float s = std::min(static_cast<float>(ow) / ui::Root::kDesignWidth,
                           static_cast<float>(oh) / ui::Root::kDesignHeight);
  const int w = std::max(1, static_cast<int>(std::lround(ui::Root::kDesignWidth * s)));
  const int h = std::max(1, static_cast<int>(std::lround(ui::Root::kDesignHeight * s)));
  viewport_ = {(ow - w) / 2, (oh - h) / 2, w, h};
  painter_->SetViewport(viewport_);
  const auto& screen = world_.app().screen();
  // Resize events that leave the scaled size unchanged do not reach the application.
  if (screen.width != w || screen.height != h) {
    engine::ScreenInfo info;
    info.width = w;
    info.height = h;
    info.safeArea = {0, 0, static_cast<float>(w), static_cast<float>(h)};
    world_.app().SetScreen(info);
  }
  drawingPaused_ = false;
}

// Fills the point in even when it lies on the black bars; the result tells whether it is on the
// screen, with the right and bottom edges counted as outside. With 2 pixels per point and a
// viewport at x 100, window x 60 becomes 20.
bool SdlFrontend::WindowToScreen(float x, float y, float* sx, float* sy) const {
  *sx = x * pixelsPerPoint_ - static_cast<float>(viewport_.x);
  *sy = y * pixelsPerPoint_ - static_cast<float>(viewport_.y);
  return *sx >= 0 && *sy >= 0 && *sx < static_cast<float>(viewport_.w) &&
         *sy < static_cast<float>(viewport_.h);
}

void SdlFrontend::ScreenToWindow(float sx, float sy, float* x, float* y) const {
  *x = (sx + static_cast<float>(viewport_.x)) / pixelsPerPoint_;
  *y = (sy + static_cast<float>(viewport_.y)) / pixelsPerPoint_;
}

void SdlFrontend::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      // The game's own way out: its quit handlers save.
      world_.app().Quit();
      done_ = true;
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          world_.app().Quit();
          done_ = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          world_.app().SetPaused(true);  // as a phone going to the background: the game saves
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          world_.app().SetPaused(false);
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          // Layout reads this flag, so it is set first.
          minimised_ = true;
          Layout();
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          minimised_ = false;
          Layout();
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
          Layout();
          break;
        default:
          break;
      }
      break;
    case SDL_MOUSEBUTTONDOWN: {
      if (e.button.button != SDL_BUTTON_LEFT) break;
      float x = 0, y = 0;
      // A press on the black bars is dropped and leaves pointerDown_ false, so the motion and
      // release that follow it are dropped too.
      if (!WindowToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y), &x, &y)) break;
      ui::Input::PointerDown({x, y});
      pointerDown_ = true;
      break;
    }
    case SDL_MOUSEMOTION: {
      if (!pointerDown_) break;
      float x = 0, y = 0;
      // The result is ignored on purpose: a drag that began on the screen keeps reporting points
      // after it leaves it.
      WindowToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), &x, &y);
      ui::Input::PointerMove({x, y});
      break;
    }
    case SDL_MOUSEBUTTONUP: {
      if (e.button.button != SDL_BUTTON_LEFT || !pointerDown_) break;
      float x = 0, y = 0;
      WindowToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y), &x, &y);
      ui::Input::PointerUp({x, y});
      pointerDown_ = false;
      break;
    }
    case SDL_KEYDOWN:
      HandleKey(e.key);
      break;
    case SDL_TEXTINPUT:
      // An open console line takes the text before any focused field.
      if (promptOpen_) {
        prompt_ += e.text.text;
      } else if (auto field = ui::Input::Focused()) {
        field->Insert(e.text.text);
      }
      break;
    default:
      break;
  }
}

void SdlFrontend::HandleKey(const SDL_KeyboardEvent& key) {
  const SDL_Keycode k = key.keysym.sym;
  if (k == SDLK_F1) {
    promptOpen_ = !promptOpen_;
    // What was typed is dropped on opening and on closing, but earlier output stays for the next
    // opening.
    prompt_.clear();
    SyncTextInput();
    return;
  }
  // While the line is open this block swallows the key, so no field, screenshot or bound action
  // sees it. Key repeat is let through, so holding Backspace keeps erasing.
  if (promptOpen_) {
    if (k == SDLK_RETURN || k == SDLK_KP_ENTER) {
      // Queued instead of run, as this is still event handling; RunPromptLines takes it later in
      // the same frame, before the step.
      promptQueue_.push_back(prompt_);
      prompt_.clear();
    } else if (k == SDLK_BACKSPACE) {
      PopChar(prompt_);
    } else if (k == SDLK_ESCAPE) {
      promptOpen_ = false;
      SyncTextInput();
    }
    return;
  }
  // A focused field takes the keys: its text comes as text input, Escape
  // and Return leave it, and no key the game binds acts meanwhile.
  if (auto field = ui::Input::Focused(); field && k != SDLK_F12) {
    if (k == SDLK_BACKSPACE) {
      field->Erase();
    } else if (k == SDLK_ESCAPE || k == SDLK_RETURN || k == SDLK_KP_ENTER) {
      if (!key.repeat) ui::Input::LeaveField();
    }
    return;
  }
  // From here on a held key acts once.
  if (key.repeat) return;
  if (k == SDLK_F12) {
    TakeScreenshot();
    return;
  }
  // An empty action may be bound; it is skipped, since calling an empty std::function throws.
  if (auto it = keys_.find(k); it != keys_.end() && it->second) it->second();
}

// Console lines run between frames, never inside a World step.
void SdlFrontend::RunPromptLines() {
  while (!promptQueue_.empty()) {
    // Copied before the pop destroys the queued string.
    const std::string line = promptQueue_.front();
    promptQueue_.pop_front();
    Print("> " + line);
    debug::Result r = console_.Execute(line);
    Print(r.output);
    promptOutput_.push_back("> " + line);
    size_t start = 0;
    // A failure that printed nothing still leaves a line; a success that printed nothing leaves
    // only its echo.
    const std::string& out = r.ok || !r.output.empty() ? r.output : std::string("(failed)");
    // Splits at newlines: an empty line in the middle is kept, and a newline at the very end adds
    // no extra line.
    while (start < out.size()) {
      size_t end = out.find('\n', start);
      if (end == std::string::npos) end = out.size();
      promptOutput_.push_back(out.substr(start, end - start));
      start = end + 1;
    }
    // With 11 lines the first 3 go and the last 8 stay.
    if (promptOutput_.size() > kPromptOutputLines)
      promptOutput_.erase(promptOutput_.begin(),
                          promptOutput_.end() - static_cast<std::ptrdiff_t>(kPromptOutputLines));
    // Lines still queued after a quit run as well; Frame then returns before the step.
    if (console_.quitRequested() || world_.app().quitRequested()) done_ = true;
  }
}

void SdlFrontend::SyncTextInput() {
  // The system's text entry (an input method, a screen keyboard) runs only
  // while something takes text.
  const bool want = promptOpen_ || ui::Input::Focused() != nullptr;
  // SDL is called only when the state has to change.
  if (want == (SDL_IsTextInputActive() == SDL_TRUE)) return;
  if (want) {
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
}

void SdlFrontend::PaintOverlay() {
  if (!promptOpen_) return;
  std::vector<std::string> lines = promptOutput_;
  // The underscore stands for the caret.
  lines.push_back("> " + prompt_ + "_");
  painter_->DrawOverlay(lines);
}

void SdlFrontend::Frame(double dt) {
  SDL_Event e;
  while (SDL_PollEvent(&e))
    HandleEvent(e);
  RunPromptLines();
  if (done_) return;
  auto& renderer = Renderer::Get();
  // Without a painter Renderer::Paint returns at once, so the World still steps while drawing is
  // paused.
  renderer.SetPainter(drawingPaused_ ? nullptr : painter_);
  world_.Step(dt);
  // Frames a console line steps on its own (a script's wait) are not painted.
  renderer.SetPainter(nullptr);
  if (world_.app().quitRequested()) done_ = true;
  // The step may have moved the focus, so text entry is matched to it afterwards.
  SyncTextInput();
  if (drawingPaused_) return;
  // The step's render phase has painted the UI by now; the console line goes on top of it, before
  // the present shows both.
  PaintOverlay();
  SDL_RenderPresent(renderer_);
  ++framesPainted_;
}

void SdlFrontend::Frames(int n) {
  for (int i = 0; i < n && !done_; ++i)
    Frame(kFrame);
}

void SdlFrontend::Run() {
  using Clock = std::chrono::steady_clock;
  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrame));
  auto last = Clock::now();
  auto next = last + period;
  // Nothing has been measured before the first step, so it takes the nominal frame time.
  double dt = kFrame;
  const auto start = last;
  const int paintedBefore = framesPainted_;
  while (!done_) {
    Frame(std::min(dt, engine::World::kMaxDt));
    const auto now = Clock::now();
    // Far behind (a slow frame, a debugger): start the beat again rather than race to catch up.
    if (now > next + period) next = now;
    std::this_thread::sleep_until(next);
    // Counted from the last target and not from the moment of waking, so small oversleeps do not
    // add up.
    next += period;
    const auto woke = Clock::now();
    // Measured from wake to wake, which includes both the work and the sleep.
    dt = std::chrono::duration<double>(woke - last).count();
    last = woke;
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (seconds > 0)
    core::Log::Infof("window: {} frames painted in {:.1f} s ({:.1f} a second)",
                     framesPainted_ - paintedBefore, seconds, (framesPainted_ - paintedBefore) / seconds);
}

// At World frame 1200 the file is screenshots/shot-1200.png. The result is empty when the path is
// refused or the snapshot fails.
std::string SdlFrontend::TakeScreenshot() {
  std::string why;
  const std::string path =
      ScreenshotPath(fmt::format("screenshots/shot-{}.png", world_.time().frameCount()), &why);
  if (path.empty()) {
    core::Log::Warningf("window: no screenshot: {}", why);
    return {};
  }
  SnapshotInfo info;
  if (!Snapshot(world_, path, &info, false, namer_)) return {};
  Print("screenshot " + path);
  return path;
}

}  // namespace render
