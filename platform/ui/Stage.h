#pragma once
// Stage: the UI state of one World: the root, the package registry, input,
// and the tickers advanced in the frame's transition and movie-clip phases.

#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Phase.h"
#include "platform/ui/Object.h"
#include "platform/ui/Ticker.h"

namespace engine {
class World;
}

namespace ui {

class Root;
class PackageRegistry;
class Input;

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

  // Ticked in its lane's phase until its Tick answers false; never twice a frame.
  void AddTicker(const std::weak_ptr<Ticker>& ticker);
  // Runs `fn` in the next frame's delivery step (asynchronous creation).
  void Post(std::function<void()> fn);

  // The per-frame work, public so that tests without a frame loop can drive it.
  void DeliverPosted();
  void TickLane(Ticker::Lane lane, double dt, double unscaledDt);
  // Both lanes, in phase order.
  void TickTimelines(double dt);
  size_t tickerCount() const;

 private:
  struct LaneState {
    std::vector<std::weak_ptr<Ticker>> tickers;
    std::vector<std::weak_ptr<Ticker>> added;  // added while ticking
    bool ticking = false;
  };
  LaneState& LaneOf(Ticker::Lane lane) { return lanes_[lane == Ticker::Lane::Transitions ? 0 : 1]; }
  void ApplyScreen();

  engine::World* world_;
  std::vector<int> hooks_;
  int screenListener_ = 0;
  Ptr<Root> root_;
  std::unique_ptr<PackageRegistry> packages_;
  std::unique_ptr<Input> input_;
  LaneState lanes_[2];
  std::vector<std::function<void()>> posted_;
};

}  // namespace ui
