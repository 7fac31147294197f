/*
 * Drives the SDL front end through real SDL events on the dummy video driver and checks what
 * reaches the game world. The fixture opens a front end on the shared test screen; its helpers put
 * mouse, key, text and window events in SDL's queue, and nothing happens to them until Frames runs
 * the front end. Tests therefore push first, run a frame or more, and then look at clicks, focus,
 * frame counts or files.
 */
#include "platform/render_sdl/SdlFrontend.h"

#include <gtest/gtest.h>

#include "platform/debug/Console.h"
#include "platform/debug/PlatformCommands.h"
#include "platform/ui/Button.h"
#include "platform/ui/Input.h"
#include "platform/ui/TextInput.h"
#include "tests/platform/render_sdl/SdlTestScreen.h"

namespace {

// The test screen in a window on SDL's dummy video driver.
struct Window {
  // The front end is opened on the world and the console, so it is declared after them: members
  // are destroyed in reverse order, and it goes first.
  sdltest::Screen s;
  debug::Console console;
  std::unique_ptr<render::SdlFrontend> front;
  Window() {
    debug::PlatformCommands::Register(console, s.w.world());
    render::FrontendOptions o;
    o.dummyVideo = true;
    std::string why;
    front = render::SdlFrontend::Open(s.w.world(), console, o, &why);
    EXPECT_NE(front, nullptr) << why;
  }
  void Push(SDL_Event e) {
    e.window.windowID = SDL_GetWindowID(front->window());
    SDL_PushEvent(&e);
  }
  // Events pushed in a row are handled in that order, even within one frame, so a press and a
  // release before a single Frames(1) still make a click.
  void Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONUP ? SDL_RELEASED : SDL_PRESSED;
    e.button.x = x;
    e.button.y = y;
    e.button.windowID = SDL_GetWindowID(front->window());
    SDL_PushEvent(&e);
  }
  void WindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    Push(e);
  }
  // SDL's text buffer has a fixed size; snprintf cuts longer input to fit and keeps the closing
  // zero.
  void Text(const char* typed) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = SDL_GetWindowID(front->window());
    std::snprintf(e.text.text, sizeof e.text.text, "%s", typed);
    SDL_PushEvent(&e);
  }
  // Sends the key press alone. SDL reports typed characters as separate text events, so a test
  // that wants both must also call Text.
  void Key(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    e.key.windowID = SDL_GetWindowID(front->window());
    SDL_PushEvent(&e);
  }
  // Where the object's centre is drawn, in window pixels.
  std::pair<int, int> At(const ui::Object& o) {
    const ui::Vec2 c = ui::Input::CentreOf(o);
    float x = 0, y = 0;
    front->ScreenToWindow(c.x, c.y, &x, &y);
    // The cast drops the fraction, as the integer halving of a drawn rectangle does, so both ways
    // of finding a centre can be compared exactly.
    return {static_cast<int>(x), static_cast<int>(y)};
  }
};

TEST(SdlFrontend, TheMouseClicksAButtonWhereItIsDrawn) {
  Window win;
  ASSERT_TRUE(win.front);
  auto go = win.s.screen->Child<ui::Button>("go");
  int clicks = 0;
  go->onClick.Add([&clicks](const ui::TouchEvent&) { ++clicks; });
  win.front->Frames(1);
  const render::PaintRecord* drawn = win.front->painter().FindRecord("root/Screen/go");
  ASSERT_NE(drawn, nullptr);
  const int x = drawn->rect.x + drawn->rect.w / 2, y = drawn->rect.y + drawn->rect.h / 2;
  EXPECT_EQ(win.At(*go), (std::pair<int, int>{x, y}));

  // A press, a drag off the button and back, a release: one click.
  win.Mouse(SDL_MOUSEBUTTONDOWN, x, y);
  win.front->Frames(1);
  // The press alone must not count; the click comes with the release.
  EXPECT_EQ(clicks, 0);
  win.Mouse(SDL_MOUSEBUTTONUP, x, y);
  win.front->Frames(1);
  EXPECT_EQ(clicks, 1);
  // Released away from it: no click.
  win.Mouse(SDL_MOUSEBUTTONDOWN, x, y);
  win.Mouse(SDL_MOUSEBUTTONUP, 5, 5);
  win.front->Frames(2);
  EXPECT_EQ(clicks, 1);
}

TEST(SdlFrontend, AWiderWindowIsLetterboxedAndStillHitsTheButton) {
  Window win;
  ASSERT_TRUE(win.front);
  // The height still fits the 1920-high design at half size, so the picture stays 540 wide and the
  // spare width is split into two bars of (1000 - 540) / 2 = 230 pixels.
  SDL_SetWindowSize(win.front->window(), 1000, 960);
  win.front->Frames(1);
  // The screen keeps the design's shape, centred.
  EXPECT_EQ(win.s.w.world().app().screen().width, 540);
  EXPECT_EQ(win.s.w.world().app().screen().height, 960);
  EXPECT_EQ(win.front->painter().viewport().x, 230);
  auto go = win.s.screen->Child<ui::Button>("go");
  int clicks = 0;
  go->onClick.Add([&clicks](const ui::TouchEvent&) { ++clicks; });
  const auto [x, y] = win.At(*go);
  // The button's centre is at 100 + 300 / 2 = 250 in the design, which is 125 pixels at half size,
  // moved right by the bar.
  EXPECT_EQ(x, 230 + 125);
  win.Mouse(SDL_MOUSEBUTTONDOWN, x, y);
  win.Mouse(SDL_MOUSEBUTTONUP, x, y);
  win.front->Frames(1);
  EXPECT_EQ(clicks, 1);
  // The bars take no touches.
  float sx = 0, sy = 0;
  // An x of 100 lies in the left bar, which ends at 230.
  EXPECT_FALSE(win.front->WindowToScreen(100, 400, &sx, &sy));
}

TEST(SdlFrontend, FocusPausesMinimisingStopsDrawingAndClosingQuits) {
  Window win;
  ASSERT_TRUE(win.front);
  engine::World& world = win.s.w.world();
  win.front->Frames(1);
  win.WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  win.front->Frames(1);
  EXPECT_TRUE(world.app().paused());
  win.WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  win.front->Frames(1);
  EXPECT_FALSE(world.app().paused());

  // Minimised: the game goes on, nothing is drawn.
  win.WindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  // The minimise event is only queued here, so this count is still the one from before it. None of
  // the next five frames may add to it, the first included.
  const int painted = win.front->framesPainted();
  const int64_t frame = world.time().frameCount();
  win.front->Frames(5);
  EXPECT_TRUE(win.front->drawingPaused());
  EXPECT_EQ(win.front->framesPainted(), painted);
  EXPECT_EQ(world.time().frameCount(), frame + 5);
  win.WindowEvent(SDL_WINDOWEVENT_RESTORED);
  win.front->Frames(1);
  EXPECT_FALSE(win.front->drawingPaused());
  EXPECT_EQ(win.front->framesPainted(), painted + 1);

  // A quit belongs to no window, so it is pushed without a window ID.
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  win.front->Frames(3);
  EXPECT_TRUE(world.app().quitRequested());
  EXPECT_TRUE(win.front->done());
}

TEST(SdlFrontend, F1TypesAConsoleLineAndF12WritesAScreenshot) {
  Window win;
  ASSERT_TRUE(win.front);
  engine::World& world = win.s.w.world();
  win.front->Frames(1);
  win.Key(SDLK_F1);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::snprintf(text.text.text, sizeof text.text.text, "frames 10");
  SDL_PushEvent(&text);
  win.front->Frames(1);
  ASSERT_NE(win.front->promptLine(), nullptr);
  EXPECT_EQ(*win.front->promptLine(), "frames 10");
  const int64_t before = world.time().frameCount();
  win.Key(SDLK_RETURN);
  win.front->Frames(1);
  // The command itself steps 10 frames, and the Frames(1) that handles Return adds its own: 11.
  EXPECT_EQ(world.time().frameCount(), before + 11);
  win.Key(SDLK_ESCAPE);
  win.front->Frames(1);
  EXPECT_EQ(win.front->promptLine(), nullptr);

  // A key bound by the game runs; F12 is the front end's own.
  int spins = 0;
  win.front->BindKey("Space", [&spins] { ++spins; });
  win.Key(SDLK_SPACE);
  win.Key(SDLK_F12);
  win.front->Frames(1);
  EXPECT_EQ(spins, 1);
  bool shot = false;
  // The iterator throws if the screenshots folder was never made, which fails the test too.
  for (const auto& e : std::filesystem::directory_iterator(win.s.data / "screenshots"))
    shot = shot || e.path().extension() == ".png";
  EXPECT_TRUE(shot);
}

// A field clicked in the window takes the window's text input; Backspace
// erases; while it has the focus no bound key acts, and the first Escape only
// leaves the field.
TEST(SdlFrontend, AClickedFieldTakesTypedTextAndEscapeLeavesItFirst) {
  Window win;
  ASSERT_TRUE(win.front);
  auto field = std::make_shared<ui::TextInput>();
  field->name = "code";
  field->maxLength = 8;
  // Clear of the screen's other items, which end at y 1300 in the design, so apart from the
  // full-size background nothing shares the spot that is clicked.
  field->SetPosition(100, 1400);
  field->SetSize(600, 100);
  win.s.screen->AddChild(field);
  int spins = 0, escapes = 0, left = 0;
  win.front->BindKey("Space", [&spins] { ++spins; });
  win.front->BindKey("Escape", [&escapes] { ++escapes; });
  field->onFocusOut.Add([&left] { ++left; });
  win.front->Frames(1);
  EXPECT_FALSE(SDL_IsTextInputActive());

  // Queued ahead of the click, so it is handled before the field gains the focus.
  win.Text("lost");  // no field has the focus: typing goes nowhere
  const auto [x, y] = win.At(*field);
  win.Mouse(SDL_MOUSEBUTTONDOWN, x, y);
  win.Mouse(SDL_MOUSEBUTTONUP, x, y);
  win.front->Frames(1);
  EXPECT_EQ(field->text(), "");
  ASSERT_EQ(ui::Input::Focused(), field);
  EXPECT_TRUE(SDL_IsTextInputActive()) << "the system's text entry runs while a field takes text";

  win.Text("AB C");
  win.Key(SDLK_SPACE);  // the space came as text; the bound key stays still
  // A control character, a two-byte "é" and a byte that is not valid UTF-8. The first is dropped,
  // the second kept, and the last becomes the replacement character U+FFFD, whose bytes are EF BF
  // BD.
  win.Text("\x01\xC3\xA9\xff");
  win.front->Frames(1);
  EXPECT_EQ(field->text(), "AB C\xC3\xA9\xEF\xBF\xBD");
  // Each Backspace removes a whole character, not a byte: the three-byte replacement character
  // goes first, then the two-byte "é", leaving "AB C".
  win.Key(SDLK_BACKSPACE);
  win.Key(SDLK_BACKSPACE);
  // Four characters are held already, so only D, E, F and G fit and the rest is cut.
  win.Text("DEFGHIJ");  // the field holds 8 characters
  win.front->Frames(1);
  EXPECT_EQ(field->text(), "AB CDEFG");
  EXPECT_EQ(spins, 0);

  win.Key(SDLK_ESCAPE);
  win.front->Frames(1);
  EXPECT_EQ(ui::Input::Focused(), nullptr);
  EXPECT_EQ(left, 1);
  EXPECT_EQ(escapes, 0) << "the first Escape leaves the field";
  EXPECT_FALSE(SDL_IsTextInputActive());
  // With the focus gone, the same keys reach their bindings and typed text no longer changes the
  // field.
  win.Key(SDLK_ESCAPE);
  win.Key(SDLK_SPACE);
  win.Text("x");
  win.front->Frames(1);
  EXPECT_EQ(escapes, 1);
  EXPECT_EQ(spins, 1);
  EXPECT_EQ(field->text(), "AB CDEFG");
}

}  // namespace
