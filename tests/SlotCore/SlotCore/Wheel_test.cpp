/*
 * Runs wheels on a simulated clock and checks their layout, draw, turn, sounds and stop.
 * SetWeights fixes the sector count and calls the item listener; Start draws a sector into lastIdx
 * at once, then a tween turns the face, and the stop callback reports the sector when the turn
 * ends. A RewardWorld comes first, since it supplies the clock, the audio and the log. Draws are
 * made certain with Only or repeatable with a seed.
 */
#include "SlotCore/SlotCore/Wheel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "platform/tween/TweenClock.h"
#include "tests/SlotCore/SlotCore/RewardTestWorld.h"

namespace {

using rewardtest::RewardWorld;

// A wheel component on the root with sector children "n1" .. "n<sectors>".
ui::Ptr<ui::Component> WheelFace(int sectors) {
  auto face = std::make_shared<ui::Component>();
  face->name = "face";
  face->SetSize(400, 400);
  for (int i = 1; i <= sectors; ++i) {
    auto n = std::make_shared<ui::Component>();
    n->name = "n" + std::to_string(i);
    face->AddChild(n);
  }
  ui::Root::Inst().AddChild(face);
  return face;
}

// Weights that always draw `target` out of `sectors`, one entry per sector.
std::vector<int32_t> Only(int sectors, int target) {
  // `target` counts from 0 and must be below `sectors`; with the other weights at 0 no other
  // sector can be drawn.
  std::vector<int32_t> ws(static_cast<size_t>(sectors), 0);
  ws[static_cast<size_t>(target)] = 1;
  return ws;
}

TEST(Wheel, ItemListenerRunsInWheelOrderFromThePointer) {
  struct Case {
    int entries, step, pointer, children;
    std::vector<std::string> order;  // child names, "-" for a missing child
  };
  // The order is pointer to count, then 1 to pointer - 1. Eight entries of step 2 make 4 sectors,
  // and pointer 3 gives n3, n4, n1, n2. With 3 sectors and pointer 5 the first run is empty and
  // the second goes from n1 to n4, where n4 is null.
  const Case cases[] = {
      {20, 2, 10, 10, {"n10", "n1", "n2", "n3", "n4", "n5", "n6", "n7", "n8", "n9"}},
      {10, 1, 1, 10, {"n1", "n2", "n3", "n4", "n5", "n6", "n7", "n8", "n9", "n10"}},
      {8, 2, 3, 4, {"n3", "n4", "n1", "n2"}},
      // A pointer past the count: only the run from "n1", which meets a missing child.
      {6, 2, 5, 3, {"n1", "n2", "n3", "-"}},
  };
  for (const Case& c : cases) {
    RewardWorld w;
    auto face = WheelFace(c.children);
    std::vector<std::string> seen;
    std::vector<int> indices;
    Wheel wheel(face, [&](Wheel&, const ui::Ptr<ui::Object>& item, int32_t index) {
      seen.push_back(item ? item->name : "-");
      indices.push_back(index);
    });
    wheel.SetWeights(std::vector<int32_t>(static_cast<size_t>(c.entries), 1), c.entries, c.pointer, c.step,
                     0);
    EXPECT_EQ(wheel.count, c.entries / c.step);
    EXPECT_EQ(seen, c.order) << c.entries << "/" << c.step << " pointer " << c.pointer;
    for (size_t i = 0; i < indices.size(); ++i)
      EXPECT_EQ(indices[i], static_cast<int>(i));
  }
}

// Spins onto sector 7 from sector 3 of a ten-sector wheel.
TEST(Wheel, TurnsByWholeTurnsPlusTheSectorsBetween) {
  struct Case {
    bool clockWise, soundFull;
    float turn;
    bool ticks;
  };
  // From sector 3 to 7 is 4 x 36 = 144 degrees, on top of ten whole turns (3600) with the full
  // sound or six (2160) without. Going back, the sum is negated: -(3600 + 144) = -3744.
  const Case cases[] = {
      {true, true, 3600 + 144, false},
      {false, true, -3744, false},
      {true, false, 2160 + 144, true},
      {false, false, -(2160 + 144), false},  // the accumulator never reaches its mark going back
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "clockwise " << c.clockWise << " full " << c.soundFull);
    RewardWorld w;
    auto face = WheelFace(10);
    face->SetRotation(-30.7f);  // truncated, its remainder keeps the sign
    Wheel wheel(face);
    wheel.SetWeights(Only(10, 7), 1, 1);
    wheel.lastIdx = 3;
    std::optional<int> stopped;
    wheel.Start(
        c.clockWise, [&](uint16_t k) { stopped = k; }, 0.5f, 4, c.soundFull);
    EXPECT_EQ(wheel.lastIdx, 7);
    // The delay of 0.5 s and the turn of 4 s end at 4.5 s, so at 2.5 s the turn is half over, and
    // 2.1 s more passes its end.
    w.h.Advance(2.5);
    EXPECT_FALSE(stopped);
    const int midTicks = w.h.audio().Count("wheel_inter");
    w.h.Advance(2.1);
    ASSERT_EQ(stopped, 7);
    EXPECT_NEAR(face->rotation(), -30 + c.turn, 0.01);
    EXPECT_EQ(w.h.audio().Played("wheel"), c.soundFull);
    EXPECT_TRUE(w.h.audio().Played("wheel_get"));
    // 144 degrees a frame against a mark of 400: a tick every third frame, eased or not.
    const int ticks = w.h.audio().Count("wheel_inter");
    if (c.ticks) {
      // Three frames of 144 degrees pass the mark of 400, and 4 s at 60 frames a second are 240
      // frames, so 80 ticks, half of them by the middle.
      EXPECT_NEAR(ticks, 80, 1);
      EXPECT_NEAR(midTicks, 40, 2) << "ticks come at a fixed rate of updates";
    } else {
      EXPECT_EQ(ticks, 0);
    }
  }
}

TEST(Wheel, ConsecutiveSpinsStayAlignedWithoutAReset) {
  RewardWorld w;
  auto face = WheelFace(8);
  Wheel wheel(face);
  // The repeated 2 asks for whole turns alone. A sector is 45 degrees, so 5 rests at 225 and 2 at
  // 90, with the angle carried over between spins.
  for (int target : {5, 2, 2, 0}) {
    wheel.SetWeights(Only(8, target), 1, 1);
    wheel.Start(true, {}, 0, 1);
    w.h.Advance(1.1);
    // The face sits at whole turns plus the target's sector.
    const int rest = (static_cast<int>(std::lround(face->rotation())) % 360 + 360) % 360;
    EXPECT_EQ(rest, target * 45) << target;
  }
}

TEST(Wheel, NoSectorsAnswersZeroAtOnceUnturned) {
  RewardWorld w;
  auto face = WheelFace(4);
  Wheel wheel(face);
  std::vector<int> stops;
  wheel.Start(true, [&](uint16_t k) { stops.push_back(k); });  // no weights yet
  wheel.SetWeights({5, 5}, 10, 1, 0, 0);                       // step 0: no sectors
  wheel.Start(true, [&](uint16_t k) { stops.push_back(k); });
  // The clock has not advanced, so both callbacks came from inside Start.
  EXPECT_EQ(stops, (std::vector<int>{0, 0}));
  EXPECT_EQ(face->rotation(), 0);
  EXPECT_EQ(w.h.log().Errors(), 2);
  EXPECT_EQ(tween::TweenClock::lib().ActiveCount(), 0);
}

TEST(Wheel, ASpinWhoseFaceIsDisposedStopsSilently) {
  RewardWorld w;
  auto face = WheelFace(10);
  auto wheel = std::make_unique<Wheel>(face);
  wheel->SetWeights(Only(10, 4), 1, 1);
  bool stopped = false;
  wheel->Start(
      true, [&](uint16_t) { stopped = true; }, 0, 2);
  w.h.Advance(1);
  // This is halfway through the 2 s turn. The wheel itself is freed next, and the clock then runs
  // past the planned end to show that nothing calls back.
  wheel->Dispose();
  EXPECT_TRUE(face->disposed());
  EXPECT_EQ(face->parent(), nullptr);
  wheel.reset();
  w.h.Advance(2);
  EXPECT_FALSE(stopped);
  EXPECT_FALSE(w.h.audio().Played("wheel_get"));
}

// Chi-square of 100,000 draws against the popup's two tables, 9 and 7
// degrees of freedom, at a 0.1% level (27.88 and 24.32).
TEST(Wheel, DrawsFollowTheWeights) {
  struct Case {
    std::vector<int32_t> pairs;
    double critical;
  };
  const Case cases[] = {
      {{80, 13, 90, 13, 100, 13, 115, 11, 120, 11, 120, 11, 130, 8, 135, 8, 140, 8, 150, 4}, 27.88},
      {{8720, 2, 120, 18, 1300, 18, 1350, 16, 1400, 16, 1450, 15, 1500, 10, 1600, 5}, 24.32},
  };
  for (const Case& c : cases) {
    RewardWorld w;
    SlotRandom::SeedForTests(20260101);
    auto face = WheelFace(10);
    Wheel wheel(face);
    wheel.SetWeights(c.pairs, 100, 1, 2, 1);
    constexpr int kDraws = 100000;
    // Sized after SetWeights, which sets the count: 20 / 2 = 10 and 16 / 2 = 8 sectors.
    std::vector<int> hits(wheel.count, 0);
    for (int i = 0; i < kDraws; ++i) {
      wheel.Start(true, {}, 0, 1, false);
      ++hits[wheel.lastIdx];
      // The draw is read as soon as Start returns, so the turns are left unfinished; dropping them
      // after each thousand draws keeps them from piling up.
      if (i % 1000 == 999) tween::TweenClock::lib().KillAll();
    }
    double chi = 0;
    for (size_t k = 0; k < hits.size(); ++k) {
      // The weights sit at the odd positions and add up to 100: sector 0 of the first table has
      // 13, so 13000 hits are expected.
      const double expected = kDraws * c.pairs[2 * k + 1] / 100.0;
      chi += (hits[k] - expected) * (hits[k] - expected) / expected;
    }
    EXPECT_LT(chi, c.critical) << "sectors " << hits.size();
  }
}

}  // namespace
