/*
 * Shows particle templates in holder graphs on one shared layer, then moves or plays them. The
 * public effects go through Show, which creates the layer on demand, loads the template for the
 * current game and deals with failure. Moves and one-shot effects then remove their holder after a
 * delay. Delayed steps hold it weakly and check it again, so the layer may be cleared while they
 * wait.
 */
#include "SlotCore/Helper/ParticleHelper.h"

#include <memory>
#include <utility>

#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "SlotCore/SlotCore/Assets/AssetManager.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/TweenHelper.h"
#include "platform/core/Lazy.h"
#include "platform/core/Log.h"
#include "platform/tween/TweenClock.h"
#include "platform/ui/Component.h"
#include "platform/ui/Graph.h"

namespace {

struct LayerState {
  ui::Ptr<ui::Component> layer;
};

ILegacySlotGame* Game() {
  return LegacySlot::SlotGame::Inst();
}

fx::Vec3 Lerp(fx::Vec3 a, fx::Vec3 b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

// Keeps the particle and its holder in step; z reaches only the particle, as the graph is placed
// by x and y.
void Place(ui::Graph& holder, fx::ParticleObject& particle, fx::Vec3 pos) {
  particle.localPosition = pos;
  holder.SetPosition(pos.x, pos.y);
}

// The template in a new holder graph on the layer, or null (logged; callback run).
ui::Ptr<ui::Graph> Show(const std::string& name, const char* holderName, fx::Vec3 pos,
                        const ParticleHelper::Callback& callback, const std::string& failure) {
  // Makes sure of the layer first; this returns at once when a live one exists.
  ParticleHelper::CreateParticle();
  ILegacySlotGame* game = Game();
  std::shared_ptr<fx::ParticleObject> particle =
      game ? AssetManager::GetInstantiateSceneObject(game->GetGameId(), name,
                                                     ParticleHelper::kTemplateExtension)
           : nullptr;
  // Having no current game ends here too, just like a template that fails to load.
  if (!particle) {
    core::Log::Error(failure);
    // Run on failure as well, so a sequence waiting for the effect goes on. Callers must not run
    // it again when they get null.
    if (callback) callback();
    return nullptr;
  }
  // Placed before the holder takes it, so it never shows at its template origin.
  auto holder = std::make_shared<ui::Graph>();
  holder->name = holderName;
  Place(*holder, *particle, pos);
  holder->SetNativeObject(std::move(particle));
  if (ui::Alive(ParticleHelper::particlesObj())) ParticleHelper::particlesObj()->AddChild(holder);
  return holder;
}

// Does nothing when the holder is gone or disposed, so a delayed call may arrive late.
void Remove(const std::weak_ptr<ui::Graph>& weak) {
  auto holder = weak.lock();
  if (!ui::Alive(holder)) return;
  holder->SetNativeObject(nullptr);
  holder->Dispose();
}

// Moves the holder's particle from a to b, then runs callback and removes it `linger` later.
void Move(const ui::Ptr<ui::Graph>& holder, fx::Vec3 a, fx::Vec3 b, float duration,
          ParticleHelper::Callback callback, float linger) {
  // The tween must not keep the holder alive, so its steps lock this pointer each time and skip a
  // dead holder.
  std::weak_ptr<ui::Graph> weak = holder;
  // Tweens a single progress value so that the three axes stay together: from x 100 to x 300, t =
  // 0.5 places the particle at 200.
  tween::TweenClock::lib()
      .To<float>(0.0f, 1.0f, TweenHelper::Seconds(duration),
                 [weak, a, b](float t) {
                   auto h = weak.lock();
                   if (ui::Alive(h) && h->nativeObject()) Place(*h, *h->nativeObject(), Lerp(a, b, t));
                 })
      .OnComplete([weak, callback = std::move(callback), linger] {
        // Runs on arrival, before the linger, so what follows can start while the particle is
        // still there. It runs even if the holder has gone in the meantime.
        if (callback) callback();
        tween::TweenClock::lib().Delay(TweenHelper::Seconds(linger), [weak] { Remove(weak); });
      });
}

}  // namespace

// Returns the shared pointer by reference, so callers can replace it. It may be null or point to a
// disposed layer, so test it with ui::Alive.
ui::Ptr<ui::Component>& ParticleHelper::particlesObj() {
  return core::Lazy<LayerState>::Inst().layer;
}

void ParticleHelper::CreateParticle() {
  ui::Ptr<ui::Component>& layer = particlesObj();
  // A live layer is reused as it is, while a disposed one is replaced.
  if (ui::Alive(layer)) return;
  ILegacySlotGame* game = Game();
  layer = std::make_shared<ui::Component>();
  layer->name = (game ? game->GetGameId() : std::string()) + "_Particle";
  ui::Ptr<ui::Component> view = game ? game->_gameView() : nullptr;
  if (!ui::Alive(view)) {
    core::Log::Warning("ParticleHelper: no game view to hold " + layer->name);
    // The layer is kept although no view holds it, so Show can still add holders and their
    // callbacks still run.
    return;
  }
  layer->SetSize(view->width(), view->height());
  view->AddChild(layer);
}

void ParticleHelper::ClearParticle() {
  ui::Ptr<ui::Component>& layer = particlesObj();
  // Disposed before the pointer is dropped; Reset, by contrast, only forgets the layer.
  if (layer) layer->Dispose();
  layer.reset();
}

void ParticleHelper::Reset() {
  particlesObj().reset();
}

void ParticleHelper::ParticleMove(const std::string& particleName, fx::Vec3 starPos, fx::Vec3 endPos,
                                  float durationtime, Callback callback, float delayedCall) {
  SlotAudio::Inst().PlaySoundLong("wild_lz");
  auto holder = Show(particleName, "particle_graph", starPos, callback, "Particle could not be created");
  // Show has already logged the failure and run the callback. The callback is moved only below,
  // after Show has used it.
  if (!holder) return;
  Move(holder, starPos, endPos, durationtime, std::move(callback), delayedCall);
}

void ParticleHelper::ParticleMove_Sound(const std::string& particleName, const std::string& Sounds,
                                        fx::Vec3 starPos, fx::Vec3 endPos, float durationtime,
                                        Callback callback) {
  // A start with y at 0 or less skips both sound and particle but still reports completion, so the
  // caller's sequence does not stall.
  if (starPos.y <= 0) {
    if (callback) callback();
    return;
  }
  SlotAudio::Inst().PlaySoundLong(Sounds);
  auto holder =
      Show(particleName, "particle_graph_sound", starPos, callback, "Particle could not be created");
  if (!holder) return;
  // The linger is fixed at 0.2 here, while ParticleMove takes it from its caller.
  Move(holder, starPos, endPos, durationtime, std::move(callback), 0.2f);
}

void ParticleHelper::ParticleMoveChildren(const std::string& particleName, const std::string& childName1,
                                          const std::string& childName2, fx::Vec3 rootPos, fx::Vec3, fx::Vec3,
                                          float, Callback callback) {
  SlotAudio::Inst().PlaySoundLong("wild_lz");
  auto holder = Show(particleName, "particle_graph", rootPos, callback, "Particle could not be created");
  if (!holder) return;
  core::Log::Error("Particle child not found: " + childName1 + " / " + childName2);
  if (callback) callback();
  Remove(holder);
}

void ParticleHelper::SpawnParticle(const std::string& particleName, fx::Vec3 starPos, Callback callback) {
  SlotAudio::Inst().PlaySoundLong("wild_lz");
  auto holder = Show(particleName, "spawn_graph", starPos, callback, "Particle could not be created");
  if (!holder) return;
  // A holder returned by Show has its particle set, so this needs no null test.
  fx::ParticleObject& particle = *holder->nativeObject();
  if (particle.HasSystem())
    particle.Play();
  else
    core::Log::Warning("ParticleHelper: " + particle.name() + " has no particle system");
  // Runs within this same call and does not wait for the effect to end; no removal is scheduled
  // here.
  if (callback) callback();
}

void ParticleHelper::SpawnParticleOnce(const std::string& particleName, fx::Vec3 pos, Callback callback) {
  auto holder =
      Show(particleName, "spawn_once_graph", pos, callback, "Particle could not be created: " + particleName);
  if (!holder) return;
  fx::ParticleObject& particle = *holder->nativeObject();
  // With nothing to play there is no length to wait for, so the callback and the removal happen at
  // once.
  if (!particle.HasSystem()) {
    core::Log::Warning("ParticleHelper: " + particle.name() + " has no particle system");
    if (callback) callback();
    Remove(holder);
    return;
  }
  // Set before Play, so that this system does not start over while the delay below runs.
  particle.systems.front().loop = false;
  particle.Play();
  const double length = particle.LongestLifetime();
  core::Log::Infof("destroyDelay: {}", length);
  std::weak_ptr<ui::Graph> weak = holder;
  // Waits for the longest lifetime, then reports and removes in one step. The callback does not
  // depend on the holder still being there.
  tween::TweenClock::lib().Delay(length, [weak, callback = std::move(callback)] {
    if (callback) callback();
    Remove(weak);
  });
}
