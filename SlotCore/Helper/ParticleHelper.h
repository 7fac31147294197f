#pragma once
// ParticleHelper: particle effects of the running theme inside its screen, on
// one shared layer (a component named after the theme id + "_Particle", a
// child of the theme's main view). Each particle is a template of the theme's
// asset package, wrapped in a holder graph of the layer. A template that
// cannot be loaded is logged and its callback still runs.

#include <functional>
#include <string>

#include "platform/fx/Particle.h"
#include "platform/ui/Object.h"

namespace ui {
class Component;
}

class ParticleHelper {
 public:
  using Callback = std::function<void()>;
  static constexpr const char* kTemplateExtension = ".fx.json";

  ParticleHelper() = delete;

  // The shared layer; null until the first particle call of a game.
  static ui::Ptr<ui::Component>& particlesObj();
  static void CreateParticle();
  // Disposes the layer with every particle still in it: at game load and exit.
  static void ClearParticle();
  // Forgets the layer without disposing it.
  static void Reset();

  // Plays "wild_lz", moves the particle from starPos to endPos in
  // durationtime, then runs callback and removes it delayedCall later.
  static void ParticleMove(const std::string& particleName, fx::Vec3 starPos, fx::Vec3 endPos,
                           float durationtime, Callback callback = {}, float delayedCall = 0.2f);
  // The same with the sound Sounds; a start at y 0 or above the top shows
  // nothing and only runs callback.
  static void ParticleMove_Sound(const std::string& particleName, const std::string& Sounds, fx::Vec3 starPos,
                                 fx::Vec3 endPos, float durationtime, Callback callback = {});
  // Moves two named children of the particle; the particle objects carry no
  // child tree, so this logs the miss, runs callback and removes the particle.
  static void ParticleMoveChildren(const std::string& particleName, const std::string& childName1,
                                   const std::string& childName2, fx::Vec3 rootPos, fx::Vec3 childStartPos,
                                   fx::Vec3 childEndPos, float durationtime, Callback callback = {});
  // Plays "wild_lz" and starts the particle at starPos; it stays until the
  // layer is cleared. callback runs at once.
  static void SpawnParticle(const std::string& particleName, fx::Vec3 starPos, Callback callback = {});
  // Plays the particle once (its root system not looping); after its full
  // length runs callback and removes it.
  static void SpawnParticleOnce(const std::string& particleName, fx::Vec3 pos, Callback callback = {});
};
