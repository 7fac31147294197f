#include "platform/ui/Stage.h"

#include "platform/core/Log.h"
#include "platform/engine/World.h"
#include "platform/ui/Input.h"
#include "platform/ui/PackageRegistry.h"
#include "platform/ui/Root.h"
#include "platform/ui/Ticker.h"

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
  hooks_.push_back(world.AddPhaseHook(engine::Phase::Timelines,
                                      [this](const engine::FrameTime& t) { TickTimelines(t.delta); }));
}

Stage::~Stage() {
  for (int token : hooks_)
    world_->RemovePhaseHook(token);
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

void Stage::AddTicker(const std::weak_ptr<Ticker>& ticker) {
  auto t = ticker.lock();
  if (!t || t->scheduled_) return;
  t->scheduled_ = true;
  (ticking_ ? added_ : tickers_).push_back(ticker);
}

void Stage::Post(std::function<void()> fn) {
  posted_.push_back(std::move(fn));
}

void Stage::DeliverPosted() {
  if (posted_.empty()) return;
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
  ticking_ = true;
  size_t keep = 0;
  for (size_t i = 0; i < tickers_.size(); ++i) {
    auto t = tickers_[i].lock();
    bool more = false;
    if (t) {
      try {
        more = t->Tick(dt);
      } catch (const std::exception& e) {
        core::Log::Errorf("ui: error in a timeline callback: {}", e.what());
      }
      if (!more) t->scheduled_ = false;
    }
    if (more) tickers_[keep++] = tickers_[i];
  }
  tickers_.resize(keep);
  ticking_ = false;
  // Started during this step: they move from the next frame on.
  for (auto& w : added_)
    tickers_.push_back(std::move(w));
  added_.clear();
}

}  // namespace ui
