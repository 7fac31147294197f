/*
 * Runs a played or scripted session, in a window when SDL is built in and a display opens, else in
 * the terminal. RunPlay makes that choice, opens the first screen, hands control to the script
 * runner or the front end's loop, then quits the app and lets FinalSave settle the exit code. The
 * console's input commands push SDL events and step frames, so their input travels through the
 * window's event queue. The Space and Escape bindings search the ui tree for a reachable button
 * and tap its centre. Commands and probe point at the front end, which fixes the order of the
 * teardown.
 */
#include "app/Play.h"

#include <unistd.h>

#include <signal.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "SlotCore/Debug/DebugTools.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "app/FirstScreen.h"
#include "app/Options.h"
#include "app/StopSignals.h"
#include "app/Tui.h"
#include "platform/core/Log.h"
#include "platform/debug/Console.h"
#include "platform/engine/World.h"

#ifdef SLOT_WITH_SDL
#include "platform/audio/AudioDevice.h"
#include "platform/audio_sdl/SdlAudio.h"
#include "platform/render_sdl/ScreenshotCommand.h"
#include "platform/render_sdl/SdlFrontend.h"
#include "platform/ui/Button.h"
#include "platform/ui/Input.h"
#include "platform/ui/Query.h"
#include "platform/ui/Root.h"
#include "platform/ui/Stage.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/Window.h"
#endif

namespace app {

namespace {

// The run's exit code once the game has quit: a final save that failed, or
// the signal that stopped it, says so on one line.
int FinalSave(int code) {
  // Lost progress outranks both a caught signal and the code passed in: a script that passed its
  // checks still ends with kExitInput if a file stayed unsaved.
  const std::vector<std::string> unsaved = SlotDB::UnsavedFiles();
  if (!unsaved.empty()) {
    std::string names;
    for (const std::string& n : unsaved)
      names += (names.empty() ? "" : ", ") + n;
    std::fprintf(stderr, "slotgame: the last save failed (%s in %s); play since the last good save is lost\n",
                 names.c_str(), SlotDB::RootDir().c_str());
    return kExitInput;
  }
  if (const int sig = StopSignals::Caught()) {
    std::fprintf(stderr, "slotgame: stopped by %s; the game is saved\n", StopSignals::Name(sig));
    // The shell's convention for a run ended by a signal: SIGINT (2) gives 130, SIGTERM (15) gives
    // 143.
    return 128 + sig;
  }
  return code;
}

}  // namespace

int RunTerminal(engine::World& world, debug::Console& console) {
  // Installed before the first screen opens, so that a signal during loading is covered too.
  StopSignals::Install();
  std::string why;
  auto screen = ShowFirstScreen(world, &why);
  if (!screen) {
    core::Log::Errorf("tui: the first screen did not open: {}", why);
    return kExitInput;
  }
  // The last argument tells the text interface whether a terminal or a pipe feeds its input.
  const int code = RunTui(world, console, std::cin, std::cout, isatty(STDIN_FILENO) != 0);
  // Pushes out the game's own output before FinalSave writes its lines to stderr.
  std::cout.flush();
  return FinalSave(code);
}

#ifndef SLOT_WITH_SDL

bool WindowBuilt() {
  return false;
}

void RegisterWindowCommands(debug::Console&, engine::World&) {}

int RunPlay(const PlayOptions& options, engine::World& world, debug::Console& console) {
  // Refused with a usage error, since falling back to the terminal would start a session without
  // running the script.
  if (!options.script.empty()) {
    std::fprintf(stderr,
                 "slotgame: play --script needs the window front end (configure with -DSLOT_WITH_SDL=ON)\n");
    return kExitUsage;
  }
  if (!options.fallBackQuietly)
    core::Log::Warning("play: this build has no window front end; playing in the terminal");
  return RunTerminal(world, console);
}

#else

namespace {

void PrintOut(std::string_view text) {
  // back() below must not be called on an empty view.
  if (text.empty()) return;
  std::fwrite(text.data(), 1, text.size(), stdout);
  if (text.back() != '\n') std::fputc('\n', stdout);
  // Flushed at once, so that script output keeps its place among the lines written to stderr.
  std::fflush(stdout);
}

// The first shown button of one of these names that a finger reaches now,
// in the top window when one shows, else anywhere on the screen.
ui::Ptr<ui::Object> ReachableButton(std::initializer_list<const char*> names, bool topWindowOnly) {
  ui::Root& root = ui::Stage::Get().root();
  ui::Ptr<ui::Object> found;
  std::vector<ui::Ptr<ui::Object>> stack;
  // An open window narrows the search to itself even when topWindowOnly is false, so Space cannot
  // find a spin button behind a dialog. The flag matters when no window is open.
  if (ui::Window* top = root.TopWindow()) {
    stack.push_back(top->shared_from_this());
  } else if (topWindowOnly) {
    return nullptr;
  } else {
    stack.push_back(root.shared_from_this());
  }
  while (!stack.empty() && !found) {
    ui::Ptr<ui::Object> o = stack.back();
    stack.pop_back();
    // Skipping a hidden object also skips its children, as they are pushed further down.
    if (!o->shown()) continue;
    if (dynamic_cast<ui::Button*>(o.get())) {
      for (const char* n : names)
        if (o->name == n && ui::Input::Blocker(*o).empty()) found = o;
    }
    // Children go on the stack in reverse so that the first is popped first: for A, B the pushes
    // are B, A, and A with its whole subtree is visited before B. This is what makes "first
    // button" mean first in tree order.
    if (auto* c = dynamic_cast<ui::Component*>(o.get()))
      for (auto it = c->children().rbegin(); it != c->children().rend(); ++it)
        stack.push_back(*it);
  }
  return found;
}

// What closes the top window: the button its owner recorded, else a button
// of a usual close name that has a click bound. Null when the window has no
// close a finger reaches now: it stays open.
ui::Ptr<ui::Object> TopWindowClose() {
  ui::Window* top = ui::Stage::Get().root().TopWindow();
  if (!top) return nullptr;
  // A recorded close button settles the matter: when it is blocked the answer is null, without
  // trying the usual names.
  if (auto b = ui::Input::CloseButtonOf(*top)) return ui::Input::Blocker(*b).empty() ? b : nullptr;
  auto named = ReachableButton({"bt_close", "Button_Close", "Close"}, true);
  auto* b = dynamic_cast<ui::Button*>(named.get());
  // A matching name is not enough. A button with neither a click listener nor a clickAction counts
  // as no close, which lets Escape go on to look for a back button.
  if (!b || (b->onClick.empty() && !b->clickAction)) return nullptr;
  return named;
}

// A tap at the button's drawn centre, the way the mouse would give it.
void TapButton(const ui::Ptr<ui::Object>& button) {
  // Null is accepted so that callers can pass a search result straight in.
  if (!button) return;
  const ui::Vec2 at = ui::Input::CentreOf(*button);
  render::SdlFrontend::TapAt(at.x, at.y);
}

bool ParseNumber(const std::string& text, double& out) {
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  // Empty text needs its own test, because strtod then leaves end at the start, which is also the
  // end. isfinite drops "inf", "nan" and overflow such as "1e999", which could not be turned into
  // a pixel or a frame count.
  return !text.empty() && end == text.c_str() + text.size() && std::isfinite(out);
}

// Takes window pixels and rounds them to the nearest whole one. The event is merely queued, as a
// copy, so the caller must step a frame to have it delivered.
void PushMouse(render::SdlFrontend& f, Uint32 type, double x, double y) {
  SDL_Event e{};
  e.type = type;
  e.button.windowID = SDL_GetWindowID(f.window());
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = static_cast<Sint32>(std::lround(x));
  e.button.y = static_cast<Sint32>(std::lround(y));
  SDL_PushEvent(&e);
}

// click, press and key: input fed through the window's event queue, then
// frames stepped so it is delivered.
void RegisterInputCommands(debug::Console& console, engine::World& world, render::SdlFrontend& f) {
  // In seconds. At the 60 frames a second used by "press", the longest hold steps 3600 frames
  // inside one command.
  constexpr double kMaxPress = 60;
  // The handlers run long after this function returns, so they hold pointers to the world and the
  // front end. Both must stay alive until the commands are unregistered, which RunPlay does before
  // it drops the front end.
  engine::World* w = &world;
  render::SdlFrontend* front = &f;
  const char* kInFrame = "cannot step frames while a frame is being stepped";
  console.Register("click", "X Y | PATH: a mouse click at window pixels X, Y, or where the object is drawn",
                   debug::ArgKind::Text, [w, front, kInFrame](const debug::Arg& a) {
                     auto words = debug::SplitWords(a.text);
                     double x = 0, y = 0;
                     // One word is read as an object path, two as coordinates; any other count
                     // ends in the usage message.
                     if (words.size() == 1) {
                       auto o = ui::Query::TryFind(words[0]);
                       if (!o) return debug::Result::Fail("no object at " + words[0]);
                       const ui::Vec2 at = ui::Input::CentreOf(*o);
                       float wx = 0, wy = 0;
                       front->ScreenToWindow(at.x, at.y, &wx, &wy);
                       // floor picks the pixel that contains the point. For 10.7 that is 10,
                       // whereas the rounding in PushMouse alone would give 11.
                       x = std::floor(wx);
                       y = std::floor(wy);
                     } else if (words.size() != 2 || !ParseNumber(words[0], x) || !ParseNumber(words[1], y)) {
                       return debug::Result::Fail("expects X Y or PATH");
                     }
                     // A command may itself be run from within a frame, and Frames would then
                     // start a second step inside the first.
                     if (w->stepping()) return debug::Result::Fail(kInFrame);
                     PushMouse(*front, SDL_MOUSEBUTTONDOWN, x, y);
                     // Press and release get a frame each, so the ui sees the button held before
                     // it is let go.
                     front->Frames(1);
                     PushMouse(*front, SDL_MOUSEBUTTONUP, x, y);
                     front->Frames(1);
                     return debug::Result::Ok(fmt::format("clicked {:g},{:g}", x, y));
                   });
  console.Register("press", "X Y SECS: the mouse held at window pixels X, Y for SECS seconds",
                   debug::ArgKind::Text, [w, front, kInFrame](const debug::Arg& a) {
                     auto words = debug::SplitWords(a.text);
                     double x = 0, y = 0, secs = 0;
                     if (words.size() != 3 || !ParseNumber(words[0], x) || !ParseNumber(words[1], y) ||
                         !ParseNumber(words[2], secs) || secs < 0 || secs > kMaxPress)
                       return debug::Result::Fail("expects X Y SECS (0 to 60)");
                     if (w->stepping()) return debug::Result::Fail(kInFrame);
                     PushMouse(*front, SDL_MOUSEBUTTONDOWN, x, y);
                     // Whole frames, rounded up and at least one: 0.5 s gives 30, 0.01 s gives 0.6
                     // and so 1, and 0 s gives 1 as well.
                     front->Frames(std::max(1, static_cast<int>(std::ceil(secs * 60))));
                     PushMouse(*front, SDL_MOUSEBUTTONUP, x, y);
                     front->Frames(1);
                     return debug::Result::Ok(fmt::format("pressed {:g},{:g} for {:g} s", x, y, secs));
                   });
  // What the window last painted for an object: "X,Y WxH label" in window pixels.
  console.RegisterArgProbe("window.drawn", [front](std::string_view path) -> std::string {
    const render::PaintRecord* r = front->painter().FindRecord(debug::Trim(path));
    // An object without a paint record reads as "null", the same answer the probe gives after the
    // window has closed.
    if (!r) return "null";
    return fmt::format("{},{} {}x{} {}", r->rect.x, r->rect.y, r->rect.w, r->rect.h, r->label);
  });
  console.Register("key", "NAME: a key pressed and let go (Space, Escape, F12, ...)", debug::ArgKind::Text,
                   [w, front, kInFrame](const debug::Arg& a) {
                     const SDL_Keycode key = SDL_GetKeyFromName(a.text.c_str());
                     if (key == SDLK_UNKNOWN) return debug::Result::Fail("no key named " + a.text);
                     if (w->stepping()) return debug::Result::Fail(kInFrame);
                     // Down and up are queued in that order and delivered by the single frame
                     // stepped after the loop, unlike a click, which takes two.
                     for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
                       SDL_Event e{};
                       e.type = type;
                       e.key.windowID = SDL_GetWindowID(front->window());
                       e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
                       e.key.keysym.sym = key;
                       e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
                       SDL_PushEvent(&e);
                     }
                     front->Frames(1);
                     return debug::Result::Ok("key " + a.text);
                   });
  console.Register("text", "STRING: typed on the keyboard, as the window's text input gives it",
                   debug::ArgKind::Text, [w, front, kInFrame](const debug::Arg& a) {
                     if (w->stepping()) return debug::Result::Fail(kInFrame);
                     const std::string& typed = a.text;
                     // An event holds a few bytes; a character is never split between two.
                     constexpr size_t kChunk = SDL_TEXTINPUTEVENT_TEXT_SIZE - 1;
                     for (size_t at = 0; at < typed.size();) {
                       size_t n = std::min(kChunk, typed.size() - at);
                       // Steps back while the byte after the cut is a UTF-8 continuation byte
                       // (10xxxxxx); three steps suffice, as a character has at most four bytes.
                       // With 31 usable bytes, 30 letters and then a three-byte character, the
                       // first cut at 31 falls inside the character, so n drops to 30 and the next
                       // event carries all three bytes.
                       for (size_t back = 0; back < 3 && at + n < typed.size() && n > 1 &&
                                             (static_cast<unsigned char>(typed[at + n]) & 0xC0) == 0x80;
                            ++back)
                         --n;
                       SDL_Event e{};
                       e.type = SDL_TEXTINPUT;
                       e.text.windowID = SDL_GetWindowID(front->window());
                       // The event starts zeroed and n is at most kChunk, so a terminating zero
                       // remains after the copied bytes.
                       std::memcpy(e.text.text, typed.data() + at, n);
                       SDL_PushEvent(&e);
                       at += n;
                     }
                     front->Frames(1);
                     // Asked after the frame, so the reply names the field that has the focus once
                     // the text was delivered.
                     auto field = ui::Input::Focused();
                     return debug::Result::Ok(field ? "typed into " + ui::Query::PathOf(*field)
                                                    : std::string("typed; no field has the focus"));
                   });
}

// Given to both the screenshot command and the front end, so the two name a draw command alike.
std::string ClipName(const render::DrawCommand& c) {
  return SymbolShortName(c);
}

// With no display named and no video driver chosen, SDL would only try its
// drivers in vain (its off-screen one loads a GL stack to show nothing).
bool DisplayNamed() {
  for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* v = std::getenv(name);
    // A variable that is set but empty counts as not set.
    if (v && *v) return true;
  }
  return false;
}

}  // namespace

bool WindowBuilt() {
  return true;
}

void RegisterWindowCommands(debug::Console& console, engine::World& world) {
  render::RegisterScreenshotCommand(console, world, ClipName);
}

int RunPlay(const PlayOptions& options, engine::World& world, debug::Console& console) {
  const bool scripted = !options.script.empty();
  render::FrontendOptions fo;
  // This text stands as the reason when Open is not even tried; a failed Open gets to put its own
  // there.
  std::string why = "no DISPLAY or WAYLAND_DISPLAY";
  std::unique_ptr<render::SdlFrontend> front;
  if (DisplayNamed()) front = render::SdlFrontend::Open(world, console, fo, &why);
  if (front && !scripted) {
    // The dummy and off-screen drivers show nothing: a person could not play there.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // Dropping the front end here sends the session down the same terminal fallback as a missing
    // display. A script keeps such a driver, since the enclosing test leaves it out.
    if (driver == "dummy" || driver == "offscreen") {
      front.reset();
      why = "the video driver \"" + driver + "\" shows nothing";
    }
  }
  if (!front && scripted) {
    // A script needs no one to watch it.
    core::Log::Warningf("play: no display ({}); the script runs on SDL's dummy video driver", why);
    fo.dummyVideo = true;
    front = render::SdlFrontend::Open(world, console, fo, &why);
    if (!front) {
      std::fprintf(stderr, "slotgame: play: no window could open: %s\n", why.c_str());
      return kExitInput;
    }
  }
  if (!front) {
    // Even a quiet fallback is announced when input comes from a terminal, where someone is
    // probably there to read it.
    if (!options.fallBackQuietly || isatty(STDIN_FILENO))
      core::Log::Warningf("play: no display ({}); playing in the terminal", why);
    return RunTerminal(world, console);
  }
  front->SetClipNamer(ClipName);
  if (!scripted) {
    // The window's library turns SIGINT and SIGTERM into a close, which saves;
    // a hang-up goes the same way.
    struct sigaction onInt {};
    // Has to come after Open, because SDL installs its handlers while it starts up. The two tests
    // keep a default or ignored SIGINT from being copied: with the default action a hang-up would
    // end the process before the save.
    if (::sigaction(SIGINT, nullptr, &onInt) == 0 && onInt.sa_handler != SIG_DFL &&
        onInt.sa_handler != SIG_IGN)
      ::sigaction(SIGHUP, &onInt, nullptr);
  }

  std::unique_ptr<audio::SdlAudio> sound = audio::SdlAudio::Open(audio::AudioDevice::Get(), &why);
  // Sound is optional: sound stays null and the session goes on.
  if (!sound) core::Log::Warningf("play: no audio device ({}); the game plays silent", why);

  auto screen = ShowFirstScreen(world, &why);
  if (!screen) {
    core::Log::Errorf("play: the first screen did not open: {}", why);
    return kExitInput;
  }
  // Space spins while the game screen shows; Escape closes the top window, else goes back.
  front->BindKey("Space", [] { TapButton(ReachableButton({"Spin_Button"}, false)); });
  front->BindKey("Escape", [] {
    // With a window open that has no reachable close, the search for a back button stays inside
    // that window too, so Escape does not leave the screen behind it.
    auto close = TopWindowClose();
    TapButton(close ? close : ReachableButton({"Back", "bt_back"}, false));
  });
  // A coin tracker placed from the console: S draws its chart, C clears it.
  front->BindKey("S", [] {
    // Looked up on each key press, since a tracker may be placed, or be gone, after the key was
    // bound.
    if (CoinTracker* t = CoinTracker::Inst()) t->OnClickDraw();
  });
  front->BindKey("C", [] {
    if (CoinTracker* t = CoinTracker::Inst()) t->OnClickClear();
  });
  RegisterInputCommands(console, world, *front);

  // The first screen on the window before anything else happens.
  front->Frames(1);
  int code = kExitDone;
  if (scripted) {
    debug::ScriptOptions so;
    so.lenient = options.lenient;
    so.print = PrintOut;
    auto report = debug::RunScriptFile(console, options.script, so);
    // A script that could not be loaded is an input error; failed checks are judged only for one
    // that ran.
    if (!report.loaded) {
      code = kExitInput;
    } else {
      std::printf("%s\n", report.Summary().c_str());
      // With strict set, a script whose checks passed still fails if errors were logged, and the
      // count is the log's, not the script report's.
      if (report.failed > 0 || (options.strict && core::Log::Count(core::LogLevel::Error) > 0))
        code = kExitCheckFailed;
    }
  } else {
    front->Run();
  }
  // However the run ended, the game leaves the way closing the window does.
  if (!world.app().quitRequested()) world.app().Quit();
  // Comes after Quit, so that a failure of the save made on leaving is seen as well. It can
  // replace the code the script earned.
  code = FinalSave(code);
  // These handlers hold a raw pointer to the front end, and the console outlives this function, so
  // they must go before front is reset.
  for (const char* name : {"click", "press", "key", "text"})
    console.Unregister(name);
  // The probe points at the front end too, so its name is given a version that needs no window.
  console.RegisterArgProbe("window.drawn", [](std::string_view) { return std::string("null"); });
  // Screen and sound go while the window still exists. The early return above gets the same order
  // from the locals, which are destroyed in reverse of their declaration.
  screen.reset();
  sound.reset();
  front.reset();
  return code;
}

#endif

}  // namespace app
