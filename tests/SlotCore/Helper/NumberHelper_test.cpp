/*
 * Covers number text, a rolling number display and random coin amounts. AddNumber raises a shared
 * target and rolls the field towards it as the harness advances, so the target has to be reset
 * once a roll is done with. Random draws depend on the harness, which is why the last test builds
 * a new one per run.
 */
#include "SlotCore/Helper/NumberHelper.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/testing/Harness.h"
#include "platform/ui/TextField.h"

namespace {

TEST(NumberHelper, ParseAndFormat) {
  EXPECT_EQ(NumberHelper::ParseNumber("1,234,567"), 1234567u);
  EXPECT_EQ(NumberHelper::ParseNumber(""), 0u);
  EXPECT_EQ(NumberHelper::ParseNumber("WIN"), 0u);
  EXPECT_EQ(NumberHelper::ParseNumber("-5"), 0u);
  // Too large for 64 bits, and read as 0 rather than as the largest value or a wrapped one.
  // Negative and non-numeric text gives 0 too.
  EXPECT_EQ(NumberHelper::ParseNumber("99999999999999999999999"), 0u);
  EXPECT_EQ(NumberHelper::FormatNumber(1234567), "1,234,567");
}

// Both additions go to one target; the second roll starts from the number shown.
TEST(NumberHelper, AddNumberTwiceRollsOnToTheSum) {
  testkit::Harness h;
  auto text = std::make_shared<ui::TextField>();
  text->SetText("0");
  NumberHelper::AddNumber(text, 1000);
  // Stops partway through the roll, so the second addition meets a number between 0 and 1000.
  h.Advance(0.25);
  const uint64_t midway = NumberHelper::ParseNumber(text->text());
  EXPECT_GT(midway, 0u);
  EXPECT_LT(midway, 1000u);
  NumberHelper::AddNumber(text, 500);
  // The target adds up the amounts, 1000 + 500, and doesn't build on the number shown midway.
  EXPECT_EQ(NumberHelper::totalTarget(), 1500u);
  h.Step();
  EXPECT_GE(NumberHelper::ParseNumber(text->text()), midway) << "on from the shown value";
  h.Advance(1);
  EXPECT_EQ(text->text(), "1,500");
  // The target doesn't belong to a field, so without this the 1500 would carry over into the next
  // addition.
  NumberHelper::ResetTotalTarget();
  EXPECT_EQ(NumberHelper::totalTarget(), 0u);
  NumberHelper::AddNumber(nullptr, 5);
  EXPECT_EQ(NumberHelper::totalTarget(), 0u) << "an absent field does nothing";
}

TEST(NumberHelper, RandomFactorsFollowTheWorldSeed) {
  std::vector<uint64_t> first;
  for (int run = 0; run < 2; ++run) {
    // A new harness for each run starts the random sequence again from the same seed.
    testkit::Harness h;
    std::vector<uint64_t> coins;
    std::set<uint64_t> kinds;
    for (int i = 0; i < 400; ++i) {
      coins.push_back(NumberHelper::GetRandomCoin(100));
      kinds.insert(coins.back());
      const float u = NumberHelper::Range01();
      EXPECT_GE(u, 0.0f);
      EXPECT_LT(u, 1.0f);
    }
    // The factors are 0.5, 1, 1.5 and 2. With 400 draws all four turn up, and no other amount may.
    EXPECT_EQ(kinds, (std::set<uint64_t>{50, 100, 150, 200}));
    if (run == 0)
      first = coins;
    else
      EXPECT_EQ(coins, first) << "the same seed draws the same coins";
  }
}

}  // namespace
