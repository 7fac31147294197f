/*
 * Builds a World, makes it current for its thread and steps its frames. The constructor sets
 * clock, random seed and paths before it makes the subsystems. The destructor takes objects,
 * services and subsystems down while the World is still current. Step advances Time once, then
 * runs the phases in enum order; RunPhase does the built-in work first, then the phase's hooks,
 * then the flush of destroyed objects. iteratingPhase_, pendingHooks_ and hooksDirty_ together let
 * a running hook add or remove hooks.
 */
#include "platform/engine/World.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <iterator>

#include "platform/core/EngineRandom.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/engine/Application.h"
#include "platform/engine/NativeMessages.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"

namespace engine {

namespace {
thread_local World* tCurrent = nullptr;

// Views, so a hook's call does not measure its phase's name.
std::string_view PhaseName(Phase p) {
  // The enum value is the index, so the names must stand in the order of Phase. The assertion
  // below checks their count, not their order.
  static constexpr std::string_view kNames[] = {"Time",      "DeliverMessages", "DeliverNet", "DeliverAssets",
                                                "Input",     "Behaviours",      "Tasks",      "TweensUi",
                                                "TweensLib", "Transitions",     "Skeletons",  "MovieClips",
                                                "Video",     "Audio",           "Render",     "EndOfFrame"};
  static_assert(std::size(kNames) == static_cast<size_t>(Phase::Count));
  int i = static_cast<int>(p);
  return i >= 0 && i < static_cast<int>(Phase::Count) ? kNames[i] : "?";
}
}  // namespace

World::World(WorldConfig config) : config_(std::move(config)), previous_(tCurrent) {
  // Set before the subsystems are built, so World::Get() already finds this World in their
  // constructors.
  tCurrent = this;
  // A copy of the clock as it stood. The destructor puts it back, so a nested World does not leave
  // its own time behind.
  savedClock_ = core::Clock::Get();
  auto& clock = core::Clock::Get();
  if (config_.virtualClock) {
    clock.SetVirtual(config_.epoch);
  } else {
    clock.SetSystem();
  }
  if (config_.hasUtcOffset) {
    clock.SetUtcOffset(config_.utcOffset);
  } else {
    clock.ClearUtcOffset();
  }
  core::EngineRandom::SeedAll(config_.seed);
  if (!config_.dataDir.empty()) core::Paths::SetDataDir(config_.dataDir);
  if (!config_.resourcesDir.empty()) core::Paths::SetResourcesDir(config_.resourcesDir);
  if (!config_.streamingDir.empty()) core::Paths::SetStreamingDir(config_.streamingDir);
  time_ = std::make_unique<Time>();
  scenes_ = std::make_unique<SceneManager>(*this);
  app_ = std::make_unique<Application>(*this);
  messages_ = std::make_unique<NativeMessages>(*this);
}

World::~World() {
  // Objects first: their OnDestroy may still use services. Then the services,
  // newest first, while the World is still current for them.
  scenes_->DestroyAll();
  closing_ = true;
  serviceCache_.clear();
  // EnsureService lists a service after its constructor returns. Services that constructor ensured
  // therefore stand earlier in the list and are released later here.
  for (auto it = serviceOrder_.rbegin(); it != serviceOrder_.rend(); ++it)
    services_.erase(*it);
  serviceOrder_.clear();
  scenes_.reset();
  messages_.reset();
  app_.reset();
  core::Clock::Get() = savedClock_;
  if (tCurrent == this) tCurrent = previous_;
}

size_t World::NextServiceSlot() {
  static std::atomic<size_t> next{0};
  return next.fetch_add(1, std::memory_order_relaxed);
}

World* World::Current() {
  return tCurrent;
}

World& World::Get() {
  SLOT_ASSERT(tCurrent != nullptr);
  return *tCurrent;
}

Time& World::time() {
  return *time_;
}
SceneManager& World::scenes() {
  return *scenes_;
}
Application& World::app() {
  return *app_;
}
NativeMessages& World::messages() {
  return *messages_;
}

int World::AddPhaseHook(Phase phase, PhaseFn fn) {
  int p = static_cast<int>(phase);
  SLOT_ASSERT(p >= 0 && p < static_cast<int>(Phase::Count));
  int token = nextToken_++;
  // While this phase's hooks run, a new one waits and first runs in the next frame. A hook for a
  // later phase goes straight in and still runs in this frame.
  if (p == iteratingPhase_) {
    pendingHooks_.emplace_back(p, Hook{token, std::move(fn)});
  } else {
    hooks_[p].push_back(Hook{token, std::move(fn)});
  }
  return token;
}

void World::RemovePhaseHook(int token) {
  // Token 0 marks a retired hook, so a search for it could match one. Real tokens start at 1.
  if (token <= 0) return;
  for (int p = 0; p < static_cast<int>(Phase::Count); ++p) {
    auto& list = hooks_[p];
    auto it = std::find_if(list.begin(), list.end(), [token](const Hook& h) { return h.token == token; });
    if (it == list.end()) continue;
    if (p == iteratingPhase_) {
      // The hook may be the one running: retire it now, free it after the phase.
      it->token = 0;
      hooksDirty_[p] = true;
    } else {
      list.erase(it);
    }
    return;
  }
  // Reached when no list holds the token: a hook still waiting is dropped here and never runs.
  std::erase_if(pendingHooks_, [token](const auto& e) { return e.second.token == token; });
}

void World::CompactHooks(int p) {
  if (hooksDirty_[p]) {
    hooksDirty_[p] = false;
    std::erase_if(hooks_[p], [](const Hook& h) { return h.token == 0; });
  }
  if (!pendingHooks_.empty()) {
    auto pending = std::move(pendingHooks_);
    pendingHooks_.clear();
    for (auto& [phase, hook] : pending)
      hooks_[phase].push_back(std::move(hook));
  }
}

void World::RunHooks(Phase phase, const FrameTime& ft) {
  int p = static_cast<int>(phase);
  auto& list = hooks_[p];
  iteratingPhase_ = p;
  // Hooks added meanwhile wait in pendingHooks_, so `list` neither grows nor
  // moves while a hook runs.
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].token == 0) continue;
    // CallGuarded's messages, the phase's name looked up only on a throw.
    try {
      list[i].fn(ft);
    } catch (const std::exception& e) {
      core::Log::Errorf("exception in {} {}: {}", "phase hook", PhaseName(phase), e.what());
    } catch (...) {
      core::Log::Errorf("exception in {} {}: unknown exception", "phase hook", PhaseName(phase));
    }
  }
  iteratingPhase_ = -1;
  if (hooksDirty_[p] || !pendingHooks_.empty()) CompactHooks(p);
}

void World::RunPhase(Phase phase, const FrameTime& ft) {
  phase_ = phase;
  switch (phase) {
    case Phase::DeliverMessages:
      messages_->Deliver();
      break;
    case Phase::Behaviours:
      scenes_->RunBehaviours();
      break;
    default:
      break;
  }
  // A phase without hooks costs no call.
  if (!hooks_[static_cast<int>(phase)].empty()) RunHooks(phase, ft);
  // Outside the hook test, so it also runs after a phase that has no hooks.
  scenes_->FlushDestroyed();
}

void World::Step(double dt) {
  if (stepping()) {
    core::Log::Error("World::Step called while a frame is being stepped; ignored");
    return;
  }
  if (!(dt > 0)) dt = 0;  // also NaN
  // A long stall moves the frame by 1/30 s at most: a dt of 0.1 becomes about 0.033.
  dt = std::min(dt, kMaxDt);

  time_->Advance(dt);
  auto& clock = core::Clock::Get();
  // Shifted by the unscaled dt, so the virtual clock goes on even at time scale 0.
  if (clock.mode() == core::ClockMode::Virtual) clock.Shift(dt);
  // Filled once by Advance, so the phases share the same values. A SetTimeScale made in a hook
  // shows here from the next frame.
  const FrameTime& ft = time_->frame();
  for (int p = 0; p < static_cast<int>(Phase::Count); ++p)
    RunPhase(static_cast<Phase>(p), ft);
  phase_ = Phase::Count;
}

}  // namespace engine
