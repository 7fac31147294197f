#pragma once
// A World owns all platform state of one run: time, scenes, application flags,
// native messages and the services higher modules register. One World is
// current per thread.

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/engine/Application.h"
#include "platform/engine/NativeMessages.h"
#include "platform/engine/Phase.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"

namespace engine {

class Time;
class SceneManager;
class Application;
class NativeMessages;

struct WorldConfig {
  uint64_t seed = 1;
  std::string dataDir;       // empty: the default data directory
  std::string resourcesDir;  // built-in resources (Configs/..., Language/...)
  std::string streamingDir;  // streaming assets (built-in version file)
  bool virtualClock = true;
  int64_t epoch = 1767225600;  // 2026-01-01 00:00:00 UTC
  bool hasUtcOffset = false;
  int32_t utcOffset = 0;
};

class World {
 public:
  explicit World(WorldConfig config = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The current World of this thread (the newest one alive); null when none.
  static World* Current();
  static World& Get();  // asserts there is one

  const WorldConfig& config() const { return config_; }
  uint64_t seed() const { return config_.seed; }

  Time& time();
  SceneManager& scenes();
  Application& app();
  NativeMessages& messages();

  // Steps one frame of `dt` seconds (capped at 1/30 s) through the phases.
  void Step(double dt = 1.0 / 60.0);
  static constexpr double kMaxDt = 1.0 / 30.0;

  // True while Step runs; `phase()` is the phase being run (Count outside Step).
  bool stepping() const { return phase_ != Phase::Count; }
  Phase phase() const { return phase_; }

  // Work for a phase, run in registration order within the phase. Returns a
  // token for RemovePhaseHook.
  using PhaseFn = std::function<void(const FrameTime&)>;
  int AddPhaseHook(Phase phase, PhaseFn fn);
  void RemovePhaseHook(int token);

  // Services keyed by type, created by the module that owns them and
  // destroyed with the World (newest first).
  template <class T>
  T* Service() {
    // Asked for many times a frame: the last answer is kept per thread, for this World.
    thread_local struct {
      uint64_t world = 0;
      T* service = nullptr;
    } last;
    if (id_ != 0 && last.world == id_) return last.service;
    auto it = services_.find(std::type_index(typeid(T)));
    if (it == services_.end()) return nullptr;
    T* found = std::any_cast<std::shared_ptr<T>>(&it->second)->get();
    // Not while the World goes (id 0): its services are leaving one by one.
    if (id_ != 0) last = {id_, found};
    return found;
  }
  template <class T, class... Args>
  T& EnsureService(Args&&... args) {
    if (T* s = Service<T>()) return *s;
    auto p = std::make_shared<T>(std::forward<Args>(args)...);
    services_.emplace(std::type_index(typeid(T)), p);
    serviceOrder_.push_back(std::type_index(typeid(T)));
    return *p;
  }

 private:
  WorldConfig config_;
  // Unique among the process's Worlds, so a kept service answer never outlives its World.
  uint64_t id_ = 0;
  World* previous_ = nullptr;
  std::unique_ptr<Time> time_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<Application> app_;
  std::unique_ptr<NativeMessages> messages_;
  struct Hook {
    int token;
    PhaseFn fn;
  };
  std::vector<Hook> hooks_[static_cast<int>(Phase::Count)];
  int nextToken_ = 1;
  std::map<std::type_index, std::any> services_;
  std::vector<std::type_index> serviceOrder_;

  void RunPhase(Phase phase, const FrameTime& ft);
  void RunHooks(Phase phase, const FrameTime& ft);
  void CompactHooks(int phase);
  Phase phase_ = Phase::Count;
  // Hooks added to the phase that is running wait here until it ends, so the
  // running hook is never moved while it executes.
  int iteratingPhase_ = -1;
  std::vector<std::pair<int, Hook>> pendingHooks_;
  bool hooksDirty_[static_cast<int>(Phase::Count)] = {};
  core::Clock savedClock_;
};

}  // namespace engine
