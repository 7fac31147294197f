#pragma once
// Particle effects headless: a template lists its particle systems' timings
// (from an "FX_*.fx.json" file); an object is one placed instance of it.
//
// File form: {"name": "FX_Notify", "systems": [{"startDelay": 0,
// "startLifetime": 1.5, "duration": 1, "loop": true}, ...]}. The first system
// is the root's.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fx {

// A local position, scale or rotation.
struct Vec3 {
  float x = 0, y = 0, z = 0;
  friend bool operator==(const Vec3&, const Vec3&) = default;
};

// The timings of one particle system.
struct ParticleSystem {
  double startDelay = 0;     // the largest start delay, seconds
  double startLifetime = 0;  // the largest particle lifetime, seconds
  double duration = 0;       // one emission cycle, seconds
  bool loop = false;
};

// A particle effect as authored: its systems, root first.
struct ParticleTemplate {
  std::string name;
  std::vector<ParticleSystem> systems;

  // Parses the file text; `source` names it in logs. Malformed JSON logs one
  // error and gives nullopt; a bad field logs an error and keeps its default.
  static std::optional<ParticleTemplate> Parse(std::string_view text, std::string_view source);
};

// An instance of a template in the scene.
class ParticleObject {
 public:
  explicit ParticleObject(std::shared_ptr<const ParticleTemplate> tmpl);

  const std::string& name() const { return template_->name; }
  const std::shared_ptr<const ParticleTemplate>& source() const { return template_; }

  Vec3 localPosition;
  Vec3 localScale{1, 1, 1};
  Vec3 localRotation;  // Euler angles, degrees
  bool active = true;
  // This instance's systems, copied from the template so loop flags can change.
  std::vector<ParticleSystem> systems;

  bool HasSystem() const { return !systems.empty(); }
  // Plays or stops the root's system together with the ones below it.
  void Play();
  void Stop();
  bool isPlaying() const { return playing_; }

  // The largest (start delay + start lifetime + duration) over the systems;
  // how long a one-shot play lasts. 0 without systems.
  double LongestLifetime() const;

 private:
  std::shared_ptr<const ParticleTemplate> template_;
  bool playing_ = false;
};

}  // namespace fx
