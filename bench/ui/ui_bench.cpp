// UI costs that bound a frame: building from packages, a busy frame, a
// scrolled virtual list and registering a large package.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <string>

#include "platform/core/Lazy.h"
#include "platform/engine/World.h"
#include "platform/tween/TweenClock.h"
#include "platform/ui/Component.h"
#include "platform/ui/List.h"
#include "platform/ui/PackageRegistry.h"
#include "platform/ui/Root.h"
#include "platform/ui/ScrollPane.h"
#include "platform/ui/Stage.h"
#include "platform/ui/Transition.h"

namespace {

// Gives each benchmark a fresh world and stage. The stage is fetched after the reset and is not
// owned here; the world is destroyed before the singletons are reset again.
struct Env {
  Env() {
    core::ResetAllSingletons();
    world = std::make_unique<engine::World>();
    stage = &ui::Stage::Get();
  }
  ~Env() {
    world.reset();
    core::ResetAllSingletons();
  }
  // The loader refers to the caller's json instead of copying it, so it must not be called once
  // that string is gone.
  const ui::Package* Add(const std::string& name, const std::string& json) {
    return stage->packages().Add(
        name,
        [&json](const std::string&, const std::string& ext, ui::FileKind) -> std::optional<std::string> {
          // Answers for the package description alone; a request for another file type reports
          // that there is none.
          if (ext == ".ui.json") return json;
          return std::nullopt;
        });
  }
  std::unique_ptr<engine::World> world;
  ui::Stage* stage = nullptr;
};

// 50 cells of 10 objects each: a 500-object component.
std::string BigComponentPackage() {
  // A cell counts as 10 objects: itself and its nine children. The cell entries go through fmt and
  // need doubled braces, while the raw text below does not and keeps "{count=0}" as written.
  std::string cells;
  for (int i = 0; i < 50; ++i) {
    if (i) cells += ",";
    cells += fmt::format(R"({{"name": "c{}", "use": "Cell", "pos": [{}, 0]}})", i, i * 20);
  }
  return R"({"items": {
    "Cell": {"type": "component", "size": [180, 180], "children": [
      {"name": "sym", "type": "movieclip", "frames": 12}, {"name": "coin", "type": "text", "text": "{count=0}"},
      {"name": "bt", "type": "button", "size": [50, 50]}, {"name": "bg", "type": "graph"},
      {"name": "a", "type": "image"}, {"name": "b", "type": "image"}, {"name": "c", "type": "text", "text": "x"},
      {"name": "d", "type": "component"}, {"name": "e", "type": "graph"}]},
    "Big": {"type": "component", "size": [1080, 1920], "children": [)" +
         cells + "]}}}";
}

void BM_Create500ObjectComponent(benchmark::State& state) {
  Env env;
  env.Add("big", BigComponentPackage());
  for (auto _ : state) {
    // The object is released at the end of each pass, so the time covers tearing the tree down as
    // well as building it.
    auto obj = env.stage->packages().CreateObject("big", "Big");
    benchmark::DoNotOptimize(obj);
  }
}
BENCHMARK(BM_Create500ObjectComponent)->Unit(benchmark::kMicrosecond);

// 1,000 visible objects, 50 looping transitions with keyed tracks, 200 tweens.
void BM_BusyFrame(benchmark::State& state) {
  Env env;
  auto& root = env.stage->root();
  std::vector<std::shared_ptr<ui::Component>> panels;
  for (int p = 0; p < 50; ++p) {
    auto panel = std::make_shared<ui::Component>();
    // With the panel itself this makes 20 objects, and 50 panels give the 1,000.
    for (int i = 0; i < 19; ++i) {
      auto o = std::make_shared<ui::Object>();
      o->name = fmt::format("o{}", i);
      panel->AddChild(o);
    }
    ui::Ptr<ui::Transition> t = panel->AddTransition("win");
    ui::Transition::Key a, b;
    a.time = 0;
    a.alpha = 0;
    b.time = 1.0;
    b.alpha = 1;
    // The track finds its object by name, so "o3" must be one of the names given above. Alpha runs
    // from 0 to 1 over one second.
    t->AddTrack({"o3", ui::Transition::Prop::Alpha, {a, b}, {}});
    a.pos = {0, 0};
    b.pos = {100, 100};
    t->AddTrack({"o4", ui::Transition::Prop::Position, {a, b}, {}});
    // The label puts the hook halfway through the one-second track, so each loop also pays for a
    // hook call.
    t->SetLabel("mid", 0.5);
    t->SetHook("mid", [] {});
    t->Play({}, -1);
    root.AddChild(panel);
    panels.push_back(panel);
  }
  // Children 10 to 18 are used, clear of o3 and o4, which the transitions drive. Each panel gets
  // four tweens on four different children: panel 0 is hit by i = 0, 50, 100 and 150, which pick
  // children 10, 15, 11 and 16.
  for (int i = 0; i < 200; ++i) {
    auto target = panels[i % panels.size()]->GetChildAt(10 + i % 9);
    // The setter captures a bare pointer and the target is passed as a weak one, so the tween does
    // not keep the object alive. The panels hold the objects for the whole run.
    tween::TweenClock::ui()
        .To<float>(0.f, 1.f, 1.0, [o = target.get()](float v) { o->SetAlpha(v); })
        .SetLoops(-1)
        .SetTarget(target->weak_from_this());
  }
  for (auto _ : state)
    env.world->Step(1.0 / 60.0);
}
BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMicrosecond);

// A virtual list of 1,000 rows scrolled by 10 rows a frame.
void BM_VirtualListScroll(benchmark::State& state) {
  Env env;
  env.Add("lst", R"({"items": {"Row": {"type": "component", "size": [1000, 100], "children": [
      {"name": "icon", "type": "image"}, {"name": "label", "type": "text", "text": "{n=0}"}]}}})");
  auto list = std::make_shared<ui::List>();
  list->SetSize(1000, 1500);
  list->defaultItem = "ui://lst/Row";
  // Made virtual before the item count is set, so that the list need not build 1,000 rows. Its
  // height of 1500 shows 15 rows of 100.
  list->SetVirtual();
  int renders = 0;
  list->SetItemRenderer([&](int, ui::Ptr<ui::Object>) { ++renders; });
  list->SetNumItems(1000);
  env.stage->root().AddChild(list);
  for (auto _ : state) {
    // Ten rows of 100 make a step of 1000. A step that would pass the end goes back to the top
    // instead, so each frame still moves the list.
    float y = list->scroll().posY() + 1000;
    if (y > list->scroll().maxY()) y = 0;
    list->scroll().SetPosY(y);
    env.world->Step(1.0 / 60.0);
  }
  // Shows how many rows are bound per frame, which should follow the rows scrolled into view and
  // not the length of the list.
  state.counters["renders/frame"] = benchmark::Counter(renders, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_VirtualListScroll)->Unit(benchmark::kMicrosecond);

// Loading and registering a package file of about 200 KB.
void BM_LoadAndRegister200KB(benchmark::State& state) {
  Env env;
  std::string items;
  // Numbers the items so that their names are unique, and tells the first one, which takes no
  // comma before it.
  int n = 0;
  while (items.size() < 200 * 1024) {
    if (n) items += ",";
    items += fmt::format(R"("Item{}": {{"type": "component", "size": [180, 180], "children": [)", n) +
             R"({"name": "sym", "type": "movieclip", "frames": 12, "pos": [0, 0]},)" +
             R"({"name": "coin", "type": "text", "text": "{count=0}", "visible": false}],)" +
             R"("transitions": [{"name": "show", "duration": 0.6, "labels": {"mid": 0.3}}]})";
    ++n;
  }
  const std::string json = R"({"format": 1, "name": "big", "items": {)" + items + "}}";
  for (auto _ : state) {
    env.Add("big", json);
    // Removing the package lets the next pass register the same name from scratch; the time
    // therefore includes the removal.
    env.stage->packages().Remove("big");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(json.size()));
}
BENCHMARK(BM_LoadAndRegister200KB)->Unit(benchmark::kMicrosecond);

}  // namespace
