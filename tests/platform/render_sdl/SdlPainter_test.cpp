/*
 * Paints the shared test screen into a memory surface and checks the painter's text handling: the
 * fallback without a font, labels and measures with one, and a bounded texture cache. Canvas owns
 * the surface and its renderer, and passes a fresh draw list between BeginFrame and EndFrame.
 * Tests declare the painter after the canvas, so it is destroyed while the renderer still exists.
 */
#include "platform/render_sdl/SdlPainter.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/render/DrawList.h"
#include "tests/platform/render_sdl/SdlTestScreen.h"

namespace {

// A painter on the software renderer of a surface of the screen's size.
struct Canvas {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGBA8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ~Canvas() {
    // The renderer draws into the surface, so it has to go first.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  void Paint(render::SdlPainter& p, const ui::Root& root, int64_t frame = 1) {
    p.BeginFrame({frame, 540, 960});
    const render::DrawList list = render::DrawList::Build(root);
    for (const auto& c : list.commands())
      p.Draw(c);
    p.EndFrame();
  }
};

TEST(SdlPainter, WithoutItsFontTextIsOutlinedAndTheGameGoesOn) {
  sdltest::Screen s;
  Canvas canvas;
  // Set up before the painter, so a warning given while the painter is constructed is captured
  // too.
  core::LogCapture log;
  render::SdlPainter painter(canvas.renderer, "/no/such/font.ttf");
  EXPECT_FALSE(painter.hasFont());
  canvas.Paint(painter, s.w.root(), 1);
  canvas.Paint(painter, s.w.root(), 2);
  // Once, however many frames.
  int fontWarnings = 0;
  for (const auto& l : log.lines())
    if (l.text.find("font") != std::string::npos) ++fontWarnings;
  EXPECT_EQ(fontWarnings, 1);
  EXPECT_NE(painter.FindRecord("root/Screen/title", "Coins 0"), nullptr);
  // Text measures fall back to fixed cells.
  EXPECT_EQ(painter.MeasureText("abcd", ui::TextStyle{20, {}, ui::TextAlign::Left}), (ui::Vec2{40, 24}));
}

TEST(SdlPainter, NamesClipTilesAndMeasuresText) {
  sdltest::Screen s;
  Canvas canvas;
  render::SdlPainter painter(canvas.renderer);
  ASSERT_TRUE(painter.hasFont());
  // The screen's "sym" clip is stopped at frame 2, so it gets the name; for other frames the empty
  // string is returned.
  painter.SetClipNamer([](const render::DrawCommand& c) { return c.frame == 2 ? std::string("WILD") : ""; });
  canvas.Paint(painter, s.w.root());
  EXPECT_NE(painter.FindRecord("root/Screen/sym", "WILD"), nullptr);
  const ui::Vec2 one = painter.MeasureText("Spin", ui::TextStyle{40, {}, ui::TextAlign::Left});
  const ui::Vec2 two = painter.MeasureText("Spin\nSpin spin", ui::TextStyle{40, {}, ui::TextAlign::Left});
  EXPECT_GT(one.x, 40);
  EXPECT_GT(two.x, one.x);
  EXPECT_NEAR(two.y, 2 * one.y, 1);
}

TEST(SdlPainter, TextTexturesStayBounded) {
  sdltest::Screen s;
  Canvas canvas;
  render::SdlPainter painter(canvas.renderer);
  auto title = s.screen->Child<ui::TextField>("title");
  // A counter rolling for a long time makes a new text every frame.
  for (int frame = 1; frame <= 300; ++frame) {
    title->SetVar("count", std::to_string(frame));
    canvas.Paint(painter, s.w.root(), frame);
  }
  // 300 different titles were drawn, so staying under 200 means that old textures were let go.
  EXPECT_LT(painter.cachedTextures(), 200u);
}

}  // namespace
