#pragma once
// Stage: the UI state of one World: the root, the package registry, input,
// and the timelines advanced in the frame's timeline step.

#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Phase.h"
#include "platform/ui/Object.h"

namespace engine {
class World;
}

namespace ui {

class Root;
class PackageRegistry;
class Input;
class Ticker;

class Stage {
 public:
  explicit Stage(engine::World& world);
  ~Stage();
  Stage(const Stage&) = delete;
  Stage& operator=(const Stage&) = delete;

  // The Stage of the current World, made on first use; null without a World.
  static Stage* Current();
  static Stage& Get();  // asserts there is a World

  Root& root() { return *root_; }
  const Ptr<Root>& rootPtr() const { return root_; }
  PackageRegistry& packages() { return *packages_; }
  Input& input() { return *input_; }

  // Ticked in the timeline step until its Tick answers false; never twice a frame.
  void AddTicker(const std::weak_ptr<Ticker>& ticker);
  // Runs `fn` in the next frame's delivery step (asynchronous creation).
  void Post(std::function<void()> fn);

  // The per-frame work, public so that tests without a frame loop can drive it.
  void DeliverPosted();
  void TickTimelines(double dt);
  size_t tickerCount() const { return tickers_.size(); }

 private:
  engine::World* world_;
  std::vector<int> hooks_;
  Ptr<Root> root_;
  std::unique_ptr<PackageRegistry> packages_;
  std::unique_ptr<Input> input_;
  std::vector<std::weak_ptr<Ticker>> tickers_;
  std::vector<std::weak_ptr<Ticker>> added_;  // added while ticking
  bool ticking_ = false;
  std::vector<std::function<void()>> posted_;
};

}  // namespace ui
