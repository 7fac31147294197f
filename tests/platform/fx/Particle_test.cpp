/*
 * Checks how particle templates are parsed from JSON and how a ParticleObject plays one. Parse
 * gives an optional template, logging errors for bad parts. A ParticleObject is then built on a
 * shared, constant template and keeps its own copy of the systems.
 */
#include "platform/fx/Particle.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Log.h"

namespace fx {
namespace {

TEST(ParticleTemplate, ParsesSystemsAndLongestLifetime) {
  auto t = ParticleTemplate::Parse(R"({"name": "FX_Notify", "systems": [
      {"startDelay": 0, "startLifetime": 1.5, "duration": 1, "loop": true},
      {"startDelay": 0.5, "startLifetime": 2, "duration": 0.75},
      {"duration": 3}]})",
                                   "FX_Notify.fx.json");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->name, "FX_Notify");
  ASSERT_EQ(t->systems.size(), 3u);
  EXPECT_TRUE(t->systems[0].loop);
  EXPECT_FALSE(t->systems[1].loop);

  ParticleObject obj(std::make_shared<const ParticleTemplate>(*t));
  EXPECT_EQ(obj.LongestLifetime(), 3.25);  // 0.5 + 2 + 0.75 beats 2.5 and 3
  EXPECT_EQ(obj.name(), "FX_Notify");
  EXPECT_EQ(obj.localScale, (Vec3{1, 1, 1}));
  EXPECT_TRUE(obj.active);
}

TEST(ParticleTemplate, BadInputLogsAndFallsBack) {
  struct Case {
    const char* text;
    bool parses;
    size_t systems;
    int errors;
  };
  // Text that is not a JSON object gives no template; a bad part inside one costs an error and is
  // replaced or skipped. In the fourth case the 3 is dropped, and the negative duration and the
  // text given for loop are reported, which makes three errors and one remaining system.
  const Case cases[] = {
      {"{not json", false, 0, 1},
      {"[1, 2]", false, 0, 1},
      {R"({"systems": 5})", true, 0, 1},
      {R"({"systems": [3, {"duration": -1, "loop": "yes"}]})", true, 1, 3},
      {R"({"name": 7, "systems": [{"startLifetime": "long"}]})", true, 1, 2},
      {"{}", true, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    core::LogCapture log;
    auto t = ParticleTemplate::Parse(c.text, "FX_Bad.fx.json");
    EXPECT_EQ(t.has_value(), c.parses);
    if (t) {
      EXPECT_EQ(t->systems.size(), c.systems);
      // Rejected numbers fall back to 0, so a negative duration does not reach the template.
      for (const auto& s : t->systems)
        EXPECT_EQ(s.startLifetime + s.duration, 0);
    }
    EXPECT_EQ(log.Errors(), c.errors);
  }
}

TEST(ParticleObject, PlaysOnlyWithASystemAndLoopFlagsAreItsOwn) {
  auto tmpl = std::make_shared<const ParticleTemplate>(ParticleTemplate{"FX_Rotate", {{0, 1, 1, true}}});
  ParticleObject a(tmpl), b(tmpl);
  // Both objects share tmpl, so b would change too if this flag were stored in the template.
  a.systems[0].loop = false;
  EXPECT_TRUE(b.systems[0].loop);
  a.Play();
  EXPECT_TRUE(a.isPlaying());
  a.Stop();
  EXPECT_FALSE(a.isPlaying());

  // A template without systems is valid. Play then has no effect, and the longest lifetime is 0.
  ParticleObject empty(std::make_shared<const ParticleTemplate>());
  EXPECT_FALSE(empty.HasSystem());
  empty.Play();
  EXPECT_FALSE(empty.isPlaying());
  EXPECT_EQ(empty.LongestLifetime(), 0);
}

}  // namespace
}  // namespace fx
