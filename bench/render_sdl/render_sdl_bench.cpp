// One frame of the window on SDL's software renderer, at the window's first
// size (540 x 960): the draw list of a reel screen (5 x 4 symbol tiles, the
// bars, texts and a button) and its painting, idle and with a text that
// changes every frame (a rolling counter).

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <string>

#include "platform/core/Lazy.h"
#include "platform/engine/World.h"
#include "platform/render/DrawList.h"
#include "platform/render_sdl/SdlPainter.h"
#include "platform/ui/Component.h"
#include "platform/ui/MovieClip.h"
#include "platform/ui/PackageRegistry.h"
#include "platform/ui/Root.h"
#include "platform/ui/Stage.h"
#include "platform/ui/TextField.h"

namespace {

// Builds the package text that Env serves as "b". Tile c4r3, for example, lands at (810, 1020)
// with frame (4 * 4 + 3) % 10 = 9. Each tile ends with a comma because the title entry follows the
// last one.
std::string ScreenJson() {
  std::string cells;
  for (int c = 0; c < 5; ++c)
    for (int r = 0; r < 4; ++r)
      cells += fmt::format(
          R"({{"name": "c{}{}", "type": "movieclip", "url": "ui://b/sym", "pos": [{}, {}], "frame": {}, "playing": false}},)",
          c, r, 90 + 180 * c, 480 + 180 * r, (c * 4 + r) % 10);
  // Doubled braces come out single, so the coin text becomes "Coins {n=0}", whose variable n the
  // busy benchmark sets. The tiles are passed in as an argument, so their braces are not formatted
  // again.
  return fmt::format(R"({{"items": {{
    "Screen": {{"size": [1080, 1920], "children": [
      {{"name": "top", "type": "graph", "size": [1080, 660], "fill": "#201830"}},
      {}
      {{"name": "title", "type": "text", "text": "theme", "pos": [0, 300], "size": [1080, 100], "fontSize": 60}},
      {{"name": "bar", "type": "graph", "pos": [0, 1200], "size": [1080, 720], "fill": "#141A29"}},
      {{"name": "coin", "type": "text", "text": "Coins {{n=0}}", "pos": [60, 1280], "size": [600, 80], "fontSize": 52}},
      {{"name": "bet", "type": "text", "text": "Bet 2,000", "pos": [620, 1280], "size": [400, 80], "fontSize": 44}},
      {{"name": "spin", "type": "button", "pos": [320, 1530], "size": [440, 200], "button": {{"title": "SPIN"}}}}]}},
    "sym": {{"type": "movieclip", "frames": 10, "size": [180, 180]}}}}}})",
                     cells);
}

struct Env {
  std::unique_ptr<engine::World> world;
  ui::Ptr<ui::Component> screen;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<render::SdlPainter> painter;

  Env() {
    core::ResetAllSingletons();
    world = std::make_unique<engine::World>();
    engine::ScreenInfo info;
    info.width = 540;
    info.height = 960;
    info.safeArea = {0, 0, 540, 960};
    world->app().SetScreen(info);
    const std::string json = ScreenJson();
    auto& stage = ui::Stage::Get();
    // The loader holds json by reference, so it may be called only while this constructor runs;
    // CreateObject below is within that span. Requests for other file types get no data.
    stage.packages().Add(
        "b", [&json](const std::string&, const std::string& ext, ui::FileKind) -> std::optional<std::string> {
          if (ext == ".ui.json") return json;
          return std::nullopt;
        });
    screen = std::dynamic_pointer_cast<ui::Component>(stage.packages().CreateObject("b", "Screen"));
    stage.root().AddChild(screen);
    // The renderer draws into this surface in memory, so no window is needed. Its size must match
    // the screen info above and the size given to BeginFrame.
    surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGBA8888);
    renderer = SDL_CreateSoftwareRenderer(surface);
    painter = std::make_unique<render::SdlPainter>(renderer);
  }
  ~Env() {
    // Teardown runs against the order of use: the painter works through the renderer, and the
    // renderer draws into the surface. The screen is let go before the world, and the singletons
    // are reset last.
    painter.reset();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    screen.reset();
    world.reset();
    core::ResetAllSingletons();
  }
  void Paint(int64_t frame) {
    // The list is rebuilt from the stage on each call, so a frame's cost includes walking the
    // object tree even when nothing has changed.
    const render::DrawList list = render::DrawList::Build(ui::Stage::Get().root());
    painter->BeginFrame({frame, 540, 960});
    for (const auto& c : list.commands())
      painter->Draw(c);
    painter->EndFrame();
    SDL_RenderPresent(renderer);
  }
};

void BM_DrawListOfAReelScreen(benchmark::State& state) {
  Env env;
  for (auto _ : state) {
    // Only the building is timed here; the difference from the idle benchmark below is the cost of
    // painting.
    render::DrawList list = render::DrawList::Build(ui::Stage::Get().root());
    benchmark::DoNotOptimize(list.size());
  }
}
BENCHMARK(BM_DrawListOfAReelScreen);

void BM_DrawListAndPaintIdle(benchmark::State& state) {
  Env env;
  int64_t frame = 0;
  for (auto _ : state)
    env.Paint(++frame);
}
BENCHMARK(BM_DrawListAndPaintIdle)->Unit(benchmark::kMillisecond);

// Spinning: every tile shows another symbol and the counter text is new each frame.
void BM_DrawListAndPaintBusy(benchmark::State& state) {
  Env env;
  auto coin = env.screen->Child<ui::TextField>("coin");
  // The clips are collected before the loop, so the casts are not part of the frame time.
  std::vector<ui::Ptr<ui::MovieClip>> clips;
  for (const auto& child : env.screen->children())
    if (auto clip = std::dynamic_pointer_cast<ui::MovieClip>(child)) clips.push_back(clip);
  int64_t frame = 0;
  for (auto _ : state) {
    ++frame;
    // The number drops by 7 a frame (999993, then 999986), so no text repeats from one frame to
    // the next.
    coin->SetVar("n", std::to_string(1000000 - frame * 7));
    // Neighbouring clips are one frame apart and each moves on by one: in frame 1 clip 0 shows 1
    // and clip 9 wraps to 0. The modulus must match the 10 frames that "sym" declares.
    for (size_t i = 0; i < clips.size(); ++i)
      clips[i]->SetFrame(static_cast<int>((frame + static_cast<int64_t>(i)) % 10));
    env.Paint(frame);
  }
}
BENCHMARK(BM_DrawListAndPaintBusy)->Unit(benchmark::kMillisecond);

}  // namespace
