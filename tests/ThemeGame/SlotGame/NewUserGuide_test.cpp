/*
 * Plays NewUserGuide::Apply one spin at a time and checks which spins ask for a big win or for the
 * free2 request. The guide's progress lives in SlotDB under its own keys, while requests show up
 * there and in the controller's isMustWin flag. The fixture wipes that state before a run and
 * clears the requests after each spin, so one spin's answer cannot leak into the next. Seeding the
 * random source per run keeps the draws repeatable.
 */
#include "ThemeGame/SlotGame/NewUserGuide.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "ThemeGame/SlotGame/Target/TargetController.h"
#include "platform/json/Node.h"
#include "platform/testing/Harness.h"

namespace {

struct Guide : ::testing::Test {
  testkit::Harness h;
  SlotDB& db = SlotDB::Inst("default");
  TargetController controller{json::Parse("{}")};

  // The database outlives a single run inside a test, so progress and pending requests must both
  // go before a new player can be played.
  void Forget() {
    for (const char* key : {NewUserGuide::KEY_NEW_USER_SPIN_COUNT, NewUserGuide::KEY_NEW_USER_PHASE1_DONE,
                            NewUserGuide::KEY_NEW_USER_PHASE2_DONE, NewUserGuide::KEY_NEW_USER_BIGWIN_COUNT,
                            NewUserGuide::kForceBigWinKey, NewUserGuide::kFree2Key})
      db.Remove(key);
    controller.isMustWin = false;
  }
  // One paid spin of a new player; what it asked of the generator. The
  // generator clears both requests when it produces the next outcome.
  struct Asked {
    bool bigWin = false;
    bool free2 = false;
  };
  Asked PaidSpin() {
    NewUserGuide::Apply(SlotPlayerType::NEW_PLAYER, false, &controller);
    // A big win counts as asked for only when the controller flag and the stored key are both set.
    // Read them before the lines below clear them.
    Asked a{controller.isMustWin && db.GetBool(NewUserGuide::kForceBigWinKey),
            db.GetBool(NewUserGuide::kFree2Key)};
    controller.isMustWin = false;
    db.SetBool(NewUserGuide::kForceBigWinKey, false);
    db.SetBool(NewUserGuide::kFree2Key, false);
    return a;
  }
};

TEST_F(Guide, EveryNewPlayerGetsTheWholePlanInTheFirst50Spins) {
  const int runs = 400;
  int phase1Hits = 0;
  int phase1Draws = 0;
  for (int run = 0; run < runs; ++run) {
    SlotRandom::SeedForTests(static_cast<uint64_t>(run + 1));
    Forget();
    int firstWin = 0;
    int feature = 0;
    int lateBigWins = 0;
    // Ten spins beyond the plan's end, so a big win asked for after spin 50 trips the upper bound
    // below.
    for (int n = 1; n <= 60; ++n) {
      const Asked a = PaidSpin();
      if (n <= 5 && a.bigWin) {
        if (firstWin == 0) firstWin = n;
        if (n < 5) {
          ++phase1Hits;
        }
      }
      // Spin 5 is left out because it is certain when nothing fired earlier, which would skew the
      // rate. 400 runs give 1600 draws, so 800 hits are expected, give or take 5 * sqrt(400) =
      // 100.
      if (n < 5) ++phase1Draws;
      if (a.free2) {
        ASSERT_GE(n, 6);
        ASSERT_LE(n, 10);
        ++feature;
      }
      if (n >= 11 && a.bigWin) {
        ASSERT_LE(n, 50);
        ++lateBigWins;
      }
    }
    ASSERT_GE(firstWin, 1) << "run " << run;
    ASSERT_EQ(feature, 1) << "run " << run;
    ASSERT_EQ(lateBigWins, 10) << "run " << run;
    EXPECT_EQ(db.GetInt(NewUserGuide::KEY_NEW_USER_SPIN_COUNT), 60);
  }
  // Spins 1-4 draw at one half whether or not an earlier spin fired.
  EXPECT_NEAR(phase1Hits, phase1Draws * 0.5, 5 * std::sqrt(phase1Draws * 0.25));
}

TEST_F(Guide, CertaintiesAtTheEndOfEachPhase) {
  struct Case {
    int spinCount;  // stored before the spin
    bool phase1Done;
    bool phase2Done;
    int bigWins;
    bool wantBigWin;
    bool wantFree2;
  };
  const Case cases[] = {
      {4, false, true, 0, true, false},    // spin 5, phase 1 not granted yet
      {9, true, false, 0, false, true},    // spin 10, phase 2 not granted yet
      {40, true, true, 0, true, false},    // spin 41, ten owed in ten spins
      {49, true, true, 9, true, false},    // spin 50, one owed
      {49, true, true, 10, false, false},  // all granted
      {50, true, true, 0, false, false},   // spin 51: the guide is over
  };
  // A certainty must hold for each seed; a one-half chance would pass all 30 only about once in a
  // billion.
  for (int seed = 1; seed <= 30; ++seed) {
    SlotRandom::SeedForTests(static_cast<uint64_t>(seed));
    for (const Case& c : cases) {
      Forget();
      db.SetInt(NewUserGuide::KEY_NEW_USER_SPIN_COUNT, c.spinCount);
      db.SetBool(NewUserGuide::KEY_NEW_USER_PHASE1_DONE, c.phase1Done);
      db.SetBool(NewUserGuide::KEY_NEW_USER_PHASE2_DONE, c.phase2Done);
      db.SetInt(NewUserGuide::KEY_NEW_USER_BIGWIN_COUNT, c.bigWins);
      const Asked a = PaidSpin();
      ASSERT_EQ(a.bigWin, c.wantBigWin) << c.spinCount;
      ASSERT_EQ(a.free2, c.wantFree2) << c.spinCount;
    }
  }
}

TEST_F(Guide, OtherSegmentsAndFreeSpinsChangeNothing) {
  Forget();
  for (int s = -1; s <= 8; ++s) {
    // Only segment 0 is passed true for the second argument. The others go in with false, so their
    // segment alone must keep the guide from storing anything.
    NewUserGuide::Apply(static_cast<SlotPlayerType>(s), s == 0, &controller);
  }
  EXPECT_FALSE(db.HasInt(NewUserGuide::KEY_NEW_USER_SPIN_COUNT));
  EXPECT_FALSE(db.HasInt(NewUserGuide::KEY_NEW_USER_PHASE1_DONE));
  EXPECT_FALSE(controller.isMustWin);
  // Coming back to the segment resumes from the stored count.
  db.SetInt(NewUserGuide::KEY_NEW_USER_SPIN_COUNT, 30);
  NewUserGuide::Apply(SlotPlayerType::NEW_PLAYER, false, &controller);
  EXPECT_EQ(db.GetInt(NewUserGuide::KEY_NEW_USER_SPIN_COUNT), 31);
}

}  // namespace
