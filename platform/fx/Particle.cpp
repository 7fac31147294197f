/*
 * Turns the JSON text of a particle effect into a template and keeps the play state of objects
 * made from it. Parse is lenient past the top level: a bad field or system is logged and the rest
 * is still read. Each ParticleObject shares its template but works on its own copy of the systems.
 */
#include "platform/fx/Particle.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace fx {

namespace {

using Json = nlohmann::json;

// Leaves `out` untouched when the key is absent or its value is rejected, so the caller's default
// stands. Only a rejected value is logged.
void ReadSeconds(const Json& obj, const char* key, double& out, std::string_view source) {
  auto it = obj.find(key);
  if (it == obj.end()) return;
  if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < 0) {
    core::Log::Errorf("{}: \"{}\" must be a number of seconds >= 0, got {}", source, key, it->dump());
    return;
  }
  out = it->get<double>();
}

}  // namespace

std::optional<ParticleTemplate> ParticleTemplate::Parse(std::string_view text, std::string_view source) {
  const Json doc = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded() || !doc.is_object()) {
    core::Log::Errorf("{}: not a particle template (malformed JSON or not an object)", source);
    return std::nullopt;
  }
  ParticleTemplate t;
  if (auto it = doc.find("name"); it != doc.end()) {
    if (it->is_string()) {
      t.name = it->get<std::string>();
    } else {
      core::Log::Errorf("{}: \"name\" must be a string", source);
    }
  }
  auto systems = doc.find("systems");
  if (systems == doc.end()) return t;
  if (!systems->is_array()) {
    core::Log::Errorf("{}: \"systems\" must be an array", source);
    return t;
  }
  for (const Json& s : *systems) {
    if (!s.is_object()) {
      core::Log::Errorf("{}: a particle system must be an object, got {}", source, s.dump());
      // A skipped entry leaves no gap: if the first one is bad, the next good one becomes the
      // root's system.
      continue;
    }
    ParticleSystem ps;
    ReadSeconds(s, "startDelay", ps.startDelay, source);
    ReadSeconds(s, "startLifetime", ps.startLifetime, source);
    ReadSeconds(s, "duration", ps.duration, source);
    if (auto it = s.find("loop"); it != s.end()) {
      if (it->is_boolean()) {
        ps.loop = it->get<bool>();
      } else {
        core::Log::Errorf("{}: \"loop\" must be true or false", source);
      }
    }
    t.systems.push_back(ps);
  }
  return t;
}

ParticleObject::ParticleObject(std::shared_ptr<const ParticleTemplate> tmpl) : template_(std::move(tmpl)) {
  // An empty template stands in for null, so name() can dereference template_ without a test.
  if (!template_) template_ = std::make_shared<const ParticleTemplate>();
  systems = template_->systems;
}

void ParticleObject::Play() {
  // Without systems this leaves the object stopped. Playing does not end by itself after
  // LongestLifetime; it lasts until Stop.
  playing_ = HasSystem();
}

void ParticleObject::Stop() {
  playing_ = false;
}

double ParticleObject::LongestLifetime() const {
  double longest = 0;
  // The sum is taken per system: 0 + 1.5 + 1 gives 2.5 and 0.5 + 1 + 0.5 gives 2, so the result is
  // 2.5. The loop flag plays no part.
  for (const auto& s : systems)
    longest = std::max(longest, s.startDelay + s.startLifetime + s.duration);
  return longest;
}

}  // namespace fx
