/*
 * Ties one World's UI to its frame: phase hooks deliver posted functions, pump input and tick two
 * lanes of tickers. A ticker is held weakly and stays in its lane while its Tick answers true.
 * Work that is added during a pass, whether posted functions or tickers, is set aside, so the
 * running loop does not meet it.
 */
#include "platform/ui/Stage.h"

#include "platform/core/Log.h"
#include "platform/engine/World.h"
#include "platform/ui/Input.h"
#include "platform/ui/PackageRegistry.h"
#include "platform/ui/Root.h"

namespace ui {

Stage::Stage(engine::World& world)
    : world_(&world),
      root_(std::make_shared<Root>()),
      packages_(std::make_unique<PackageRegistry>()),
      input_(std::make_unique<Input>()) {
  hooks_.push_back(world.AddPhaseHook(engine::Phase::DeliverAssets,
                                      [this](const engine::FrameTime&) { DeliverPosted(); }));
  hooks_.push_back(world.AddPhaseHook(engine::Phase::Input,
                                      [this](const engine::FrameTime& t) { input_->Pump(t.unscaledDelta); }));
  hooks_.push_back(world.AddPhaseHook(engine::Phase::Transitions, [this](const engine::FrameTime& t) {
    TickLane(Ticker::Lane::Transitions, t.delta, t.unscaledDelta);
  }));
  hooks_.push_back(world.AddPhaseHook(engine::Phase::MovieClips, [this](const engine::FrameTime& t) {
    TickLane(Ticker::Lane::MovieClips, t.delta, t.unscaledDelta);
    // Runs after the movie clips have ticked, and in unscaled time.
    root_->WatchModalWindows(t.unscaledDelta);
  }));
  // The root's pixel scale follows the application's one screen state.
  screenListener_ = world.app().AddScreenListener([this](const engine::ScreenInfo&) { ApplyScreen(); });
  // The listener reports later changes; this call sets the scale for the screen as it is now.
  ApplyScreen();
}

Stage::~Stage() {
  // The hooks and the screen listener capture this, so they must be gone before the members are
  // destroyed.
  for (int token : hooks_)
    world_->RemovePhaseHook(token);
  world_->app().RemoveScreenListener(screenListener_);
  // The tree is released, not disposed: disposing would reach for other
  // services of a World that is going away.
}

Stage* Stage::Current() {
  engine::World* w = engine::World::Current();
  return w ? &w->EnsureService<Stage>(*w) : nullptr;
}

Stage& Stage::Get() {
  Stage* s = Current();
  SLOT_ASSERT(s != nullptr);
  return *s;
}

void Stage::ApplyScreen() {
  const engine::ScreenInfo& s = world_->app().screen();
  root_->FitScreen(static_cast<float>(s.width), static_cast<float>(s.height));
}

void Stage::AddTicker(const std::weak_ptr<Ticker>& ticker) {
  auto t = ticker.lock();
  // The flag keeps a ticker from being listed twice. One that restarts inside its own Tick is
  // turned away here and stays listed by answering true.
  if (!t || t->scheduled_) return;
  t->scheduled_ = true;
  LaneState& lane = LaneOf(t->lane());
  (lane.ticking ? lane.added : lane.tickers).push_back(ticker);
}

size_t Stage::tickerCount() const {
  return lanes_[0].tickers.size() + lanes_[1].tickers.size();
}

void Stage::Post(std::function<void()> fn) {
  posted_.push_back(std::move(fn));
}

void Stage::DeliverPosted() {
  if (posted_.empty()) return;
  // Moved out first: a function that posts another one appends to posted_, not to the batch being
  // walked, and the new one waits for the next delivery.
  auto batch = std::move(posted_);
  posted_.clear();
  for (auto& fn : batch) {
    try {
      fn();
    } catch (const std::exception& e) {
      core::Log::Errorf("ui: error in an asynchronous creation: {}", e.what());
    }
  }
}

void Stage::TickTimelines(double dt) {
  // Without a frame loop there is no time scale, so the same step serves as scaled and unscaled
  // time.
  TickLane(Ticker::Lane::Transitions, dt, dt);
  TickLane(Ticker::Lane::MovieClips, dt, dt);
}

void Stage::TickLane(Ticker::Lane which, double dt, double unscaledDt) {
  LaneState& lane = LaneOf(which);
  // Most frames nothing plays on a lane.
  if (lane.tickers.empty() && lane.added.empty()) return;
  lane.ticking = true;
  size_t keep = 0;
  for (size_t i = 0; i < lane.tickers.size(); ++i) {
    auto t = lane.tickers[i].lock();
    // Stays false for an expired ticker and for one whose Tick throws, so both leave the lane
    // while the others go on.
    bool more = false;
    if (t) {
      try {
        more = t->Tick(t->unscaled() ? unscaledDt : dt);
      } catch (const std::exception& e) {
        core::Log::Errorf("ui: error in a timeline callback: {}", e.what());
      }
      // Lets AddTicker accept this ticker again later.
      if (!more) t->scheduled_ = false;
    }
    // Closes gaps in place and keeps the order: when the second of three is done, the third moves
    // to slot 1 and the list is cut to 2.
    if (more) lane.tickers[keep++] = lane.tickers[i];
  }
  lane.tickers.resize(keep);
  lane.ticking = false;
  // Started during this step: they move from the next frame on.
  for (auto& w : lane.added)
    lane.tickers.push_back(std::move(w));
  lane.added.clear();
}

}  // namespace ui
