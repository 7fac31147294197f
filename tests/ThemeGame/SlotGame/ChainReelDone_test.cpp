#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/ThemeGame/SlotGame/SpinTestWorld.h"

namespace {

using spintest::SpinWorld;

// Only the last column carries the reel-done listener, for the roll and for
// the quick stop alike: one chain per spin however the reels come to rest.
TEST(ChainReelDone, OncePerSpinWhetherTheReelsRollOutOrAreStoppedEarly) {
  struct Case {
    const char* name;
    int stopAfterFrames;  // -1: never stopped
    bool quicker;         // the stop shortened the spin
  };
  // The last column rolls 8 laps, 2.87 s (172 frames).
  const Case cases[] = {
      {"rolled out", -1, false},
      {"stopped at once", 1, true},
      {"stopped midway", 60, true},
      {"stopped too late to gain time", 168, false},
  };
  const int rollOut = 172;
  for (const auto& c : cases) {
    SpinWorld s;
    s.BuildReels();
    s.log.clear();
    for (int spin = 1; spin <= 2; ++spin) {
      spintest::ScriptedTheme::grids = {spintest::kLineWin};
      ASSERT_TRUE(s.button->Tap()) << c.name;
      s.button->Pump();
      for (int f = 0; f < c.stopAfterFrames; ++f)
        s.h().Step();
      if (c.stopAfterFrames >= 0) SlotEvent::Trigger("spinning-stop", UniValue(0));
      const int settle = s.StepUntilIdle(600);
      ASSERT_GE(settle, 0) << c.name;
      const int frames = std::max(0, c.stopAfterFrames) + settle;
      if (c.quicker) {
        EXPECT_LT(frames, rollOut - 30) << c.name;
      } else {
        EXPECT_GE(frames, rollOut) << c.name;
      }
      EXPECT_EQ(s.Only("OnReelDownStart").size(), static_cast<size_t>(spin)) << c.name;
      EXPECT_EQ(s.ended, spin) << c.name;
    }
    // Nothing fires later either.
    s.h().Advance(5.0);
    s.Answer();
    EXPECT_EQ(s.Only("OnReelDownStart").size(), 2u) << c.name;
    EXPECT_EQ(s.Only("OnWin").size(), 2u) << c.name;
  }
}

}  // namespace
