/*
 * Drives the number rolls of SlotTools on the harness's virtual clock and checks which values they
 * show, when, and that they settle on the exact end value. Each test builds a fresh harness,
 * starts one or more rolls, then advances time in steps and reads the result. Tests of the bare
 * builders collect updates in a Roll, whose callbacks stamp them with the harness time. The
 * FlipGoldText and FilpNum tests read the text field that the roll writes to.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/testing/Harness.h"
#include "platform/tween/TweenClock.h"
#include "platform/ui/TextField.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// One roll's updates and completion, with their virtual times.
struct Roll {
  explicit Roll(testkit::Harness& harness) : h(harness) {}

  testkit::Harness& h;
  std::vector<num::BigInt> values;
  std::vector<double> at;
  double completed = -1;
  int completions = 0;

  // The returned callback captures this, so the Roll must stay in place and outlive every advance
  // that can still run its sequence.
  std::function<void(const num::BigInt&)> Update() {
    return [this](const num::BigInt& v) {
      values.push_back(v);
      at.push_back(h.world().time().time());
    };
  }
  std::function<void()> Complete() {
    return [this] {
      ++completions;
      completed = h.world().time().time();
    };
  }
  // Equal neighbours pass in either direction, since rounding may repeat a value. With fewer than
  // two values there is nothing to compare and the result is true.
  bool Monotone(bool up) const {
    for (size_t i = 1; i < values.size(); ++i)
      if (up ? values[i] < values[i - 1] : values[i] > values[i - 1]) return false;
    return true;
  }
};

// Dereferences the parse result unchecked, so the text must be a valid integer. It serves values
// too large for an integer literal.
num::BigInt Big(const char* text) {
  return *num::BigInt::Parse(text);
}

// Frames of 1/60 s at most maxFrame, none below minStep; then the exact end
// value, 0.5 s and the completion. The sequences play without being played.
TEST(FlipNumber, FramesStepsAndTheExactEnd) {
  struct Case {
    const char* name;
    int32_t minStep, maxFrame;
    num::BigInt from, to;
    double rollSeconds;  // the last rolling update
    int rollingUpdates;  // updates before the final one
  };
  // The frame count is the gap divided by minStep, capped at maxFrame. From 0 to 30 by 1 gives 30
  // frames, or 0.5 s; from 0 to 1000 is capped at 60 frames, or 1 s; from 100 to 105 by 10 gives 0
  // frames, so just the end value is reported.
  const Case cases[] = {
      {"30 steps of 1", 1, 60, 0, 30, 0.5, 30},
      {"capped at 60 frames", 1, 60, 0, 1000, 1.0, 60},
      {"gap below the step", 10, 120, 100, 105, 0, 0},
      {"counting down", 1, 60, 30, 0, 0.5, 30},
      {"no gap", 1, 60, 7, 7, 0, 0},
      {"a negative maxFrame is 0", 1, -5, 0, 30, 0, 0},
      {"a gap beyond 64 bits saturates", 1, 60, 0, Big("1180591620717411303424"), 1.0, 60},
      {"and downwards", 1, 60, Big("1180591620717411303424"), Big("-1180591620717411303424"), 1.0, 60},
  };
  for (const Case& c : cases) {
    testkit::Harness h;
    Roll r(h);
    SlotTools::CreateFlipNumberAction(c.minStep, c.maxFrame, c.from, c.to, r.Update(), r.Complete());
    h.Advance(3);
    ASSERT_EQ(r.values.size(), static_cast<size_t>(c.rollingUpdates + 1)) << c.name;
    EXPECT_EQ(r.values.back(), c.to) << c.name;
    EXPECT_TRUE(r.Monotone(c.to >= c.from)) << c.name;
    // The last entry is the separate end value, so the roll's own last update is the one before
    // it. With no rolling updates the end value is the sole entry and arrives on the first frame,
    // which is why the expected time is at least kFrame.
    const double rollEnd = c.rollingUpdates > 0 ? r.at[r.values.size() - 2] : r.at.back();
    EXPECT_NEAR(rollEnd, std::max(c.rollSeconds, kFrame), 1e-6) << c.name;
    EXPECT_EQ(r.completions, 1) << c.name;
    EXPECT_NEAR(r.completed - r.at.back(), 0.5, kFrame + 1e-6) << c.name;
  }
}

TEST(FlipNumber, FloatFrameCountIsTruncatedAndTheFloatRollEndsOnItsValue) {
  testkit::Harness h;
  Roll r(h);
  SlotTools::CreateFlipNumberAction(1, 30.9f, 0, 1000, r.Update(), r.Complete());
  std::vector<float> floats;
  SlotTools::CreateFlipFloatAction(0.5f, 60, 0.0f, 10.0f, [&](float v) { floats.push_back(v); });
  h.Advance(2);
  // 30.9 is cut to 30 rather than rounded to 31. The float roll below has no extra closing update:
  // 10 / 0.5 gives 20 frames, and the 20th already carries the end value.
  EXPECT_EQ(r.values.size(), 31u) << "30 frames, then the end value";
  ASSERT_EQ(floats.size(), 20u) << "20 frames of 0.5";
  EXPECT_FLOAT_EQ(floats.back(), 10.0f);
}

// The builders' sequences play from the next tween update by themselves;
// one appended to a sequence of the caller plays inside it; one killed does not.
TEST(FlipNumber, UnplayedSequencesStillRoll) {
  testkit::Harness h;
  Roll alone(h), appended(h), killed(h);
  SlotTools::CreateFlipNumberAction(1, 60, 0, 30, alone.Update(), alone.Complete());
  tween::Sequence outer = tween::TweenClock::lib().NewSequence();
  outer.AppendInterval(1.0);
  outer.Append(SlotTools::CreateFlipNumberAction(1, 60, 0, 30, appended.Update(), appended.Complete()));
  // Killed before the first advance, so not even one update may get through.
  SlotTools::CreateFlipNumberAction(1, 60, 0, 30, killed.Update(), killed.Complete()).Kill();
  h.Advance(3);
  EXPECT_EQ(alone.completions, 1);
  EXPECT_EQ(appended.completions, 1);
  EXPECT_GE(appended.at.front(), 1.0) << "inside its outer sequence, after the interval";
  EXPECT_EQ(appended.values.back(), num::BigInt(30));
  EXPECT_TRUE(killed.values.empty());
}

// The second argument, 2, does not stretch the roll: a gap of 30 takes 30 frames, or 0.5 s, and
// the callback follows half a second later, at 1.0 s. The checks at 0.25 s and 0.55 s bracket the
// roll's end.
TEST(FlipGoldText, RollsForTheGapNotTheTime) {
  testkit::Harness h;
  auto text = std::make_shared<ui::TextField>();
  int done = 0;
  double doneAt = 0;
  SlotTools::FlipGoldText(text, 2, 0, 30, [&] {
    ++done;
    doneAt = h.world().time().time();
  });
  h.Advance(0.25);
  EXPECT_NE(text->text(), "30");
  h.Advance(0.3);
  EXPECT_EQ(text->text(), "30");
  h.Advance(1);
  EXPECT_EQ(done, 1);
  EXPECT_NEAR(doneAt, 1.0, kFrame + 1e-6);
}

TEST(FilpNum, ShowsAtOnceAndRollsUpTheAmountAdded) {
  struct Case {
    const char* name;
    num::BigInt count, add;
    bool coinSpecial;
    std::string now;   // right after the call
    num::BigInt from;  // the roll's start, or -1 for no roll
  };
  const Case cases[] = {
      {"nothing added", 500, 0, false, "500", -1},
      {"count below the amount added", 500, 1000, false, "500", -1},
      {"rolls from 4,000", 5000, 1000, true, SlotTools::FormatGoldUnit(1000, 0, 11), 4000},
      // 16,777,219 is 16,777,220 in single precision: the roll starts at 0.
      {"rounding past count starts at 0", 16777219, 16777219, false,
       SlotTools::FormatGoldUnit(16777219, 0, 11), 0},
      {"a negative amount rolls nothing", 500, -100, false, "500", -1},
  };
  for (const Case& c : cases) {
    testkit::Harness h;
    auto text = std::make_shared<ui::TextField>();
    SlotTools::FilpNum(text, c.count, c.add, c.coinSpecial);
    EXPECT_EQ(text->text(), c.now) << c.name;
    h.Step();
    // A negative start is the marker for no roll, so it cannot double as a real starting value in
    // this table.
    if (c.from.Sign() < 0) {
      EXPECT_EQ(text->text(), c.now) << c.name << ": no roll";
    } else {
      // One frame into the roll: past its start, below count (shown in full, with commas).
      std::string digits;
      for (char ch : text->text())
        if (ch != ',') digits += ch;
      const num::BigInt shown = *num::BigInt::Parse(digits);
      EXPECT_GE(shown, c.from) << c.name;
      // One frame of a 60-frame roll covers 1/60 of the gap, and 1/50 leaves room for rounding.
      // From 4,000 to 5,000 the text must show less than 4,020 after one frame.
      EXPECT_LT(shown, c.from + (c.count - c.from) / num::BigInt(50)) << c.name;
    }
    h.Advance(3);
    EXPECT_EQ(text->text(), SlotTools::FormatGoldUnit(c.count, 0, 11)) << c.name << ": ends on count";
  }
}

TEST(FilpNum, ASecondCallStopsTheFirstRoll) {
  testkit::Harness h;
  auto text = std::make_shared<ui::TextField>();
  SlotTools::FilpNum(text, 100000, 50000, false);
  h.Advance(0.3);
  // Both calls write to the same field, and the 3 s that follow outlast either roll, so the text
  // must rest on the second count.
  SlotTools::FilpNum(text, 200, 100, false);
  h.Advance(3);
  EXPECT_EQ(text->text(), "200");
}

}  // namespace
