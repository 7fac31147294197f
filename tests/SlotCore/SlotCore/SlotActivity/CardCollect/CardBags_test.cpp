// The album's drops, star rolls and pick, seeded.

#include <gtest/gtest.h>

#include <any>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "SlotCore/SlotCore/SlotActivity/CardCollect/SlotCardCollectMaster/SlotCardCollectMaster.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "tests/SlotCore/SlotCore/SlotActivity/CardCollect/AlbumWorld.h"

namespace {

using albumtest::AlbumWorld;

// The bag levels the album dropped, in order.
struct Drops {
  // The handler keeps a pointer to this object, so a Drops must stay where it was built while bets
  // are played. The level is the digit in the fourth character of the item's component name.
  Drops() {
    SlotEvent::RegisterEvent("collect-hot-item", [this](const std::any& v) {
      if (const auto* item = std::any_cast<SlotHotItem>(&v)) levels.push_back(item->comp[3] - '0');
    });
  }
  std::vector<int> levels;
};

// Pearson's statistic of counts against expected shares.
double ChiSquare(const std::map<int, int>& counts, const std::map<int, double>& shares, int n) {
  // Walks the expected shares, so a key without a share is ignored and a share without a count is
  // taken as 0. Shares must be above zero because each is divided by. With n = 2000 and a share of
  // 0.65, 1300 are expected, and a count of 1350 adds 50 * 50 / 1300, about 1.92.
  double chi = 0;
  for (const auto& [k, p] : shares) {
    const double e = p * n;
    const auto it = counts.find(k);
    const double o = it == counts.end() ? 0 : it->second;
    chi += (o - e) * (o - e) / e;
  }
  return chi;
}

TEST(CardBags, ASeasonsFirstCountedBetDropsALevelTwoBagThenTheRowsThresholdsRule) {
  AlbumWorld w;
  w.BindIcon();
  Drops d;
  w.player->SetLevel(120);
  // While collectFirst is set, the first counted bet drops a bag at once and clears the flag.
  w.album->OnBet(10);
  ASSERT_EQ(d.levels, (std::vector<int>{2}));
  EXPECT_FALSE(w.album->collectFirst);
  // 99 further bets stay under the lowest threshold of 150, so no second drop may come.
  for (int i = 0; i < 99; ++i)
    w.album->OnBet(10);
  EXPECT_EQ(d.levels.size(), 1u) << "the next drop waits for 150..200 bets";
}

TEST(CardBags, OnlyBetsUnderAShownIconCountAndTheMaximumCountsAsMax) {
  struct Case {
    bool bound, visible;
    uint64_t bet;
    int maxCount, simpleCount;
  };
  // The first two rows differ by one coin around the maximum of 1000. The last two show that a
  // hidden panel or an unbound icon leaves both counters alone.
  const Case cases[] = {{true, true, 1000, 1, 0},
                        {true, true, 999, 0, 1},
                        {true, false, 1000, 0, 0},
                        {false, true, 1000, 0, 0}};
  for (const Case& c : cases) {
    AlbumWorld w;
    if (c.bound) w.BindIcon(c.visible);
    // Without this the bet would be spent on the season's first drop instead of on the counters.
    w.album->collectFirst = false;
    w.player->SetLevel(50);
    w.album->OnBet(c.bet);
    EXPECT_EQ(w.album->maxBetCount, c.maxCount);
    EXPECT_EQ(w.album->simpleBetCount, c.simpleCount);
  }
}

TEST(CardBags, AtLevelFiftyTheTwoCountersDropApart) {
  AlbumWorld w;
  w.BindIcon();
  w.album->collectFirst = false;
  w.player->SetLevel(50);
  Drops d;
  int bets = 0, last = 0;
  std::vector<int> gaps;
  // Each gap is the number of bets from one drop to the next. Thirty are taken, as the threshold
  // is drawn anew and a single gap would say little about its range.
  while (gaps.size() < 30) {
    w.album->OnBet(1000);
    ++bets;
    if (static_cast<int>(d.levels.size()) > last) {
      last = static_cast<int>(d.levels.size());
      gaps.push_back(bets);
      bets = 0;
    }
  }
  for (int g : gaps) {
    // Maximum bets drop after 90 to 100 bets, the smaller ones below after 100 to 150.
    EXPECT_GE(g, 90);
    EXPECT_LE(g, 100);
  }
  EXPECT_EQ(w.album->simpleBetCount, 0) << "max bets leave the other counter alone";
  w.album->simpleBetCount = 0;
  gaps.clear();
  bets = 0;
  while (gaps.size() < 30) {
    w.album->OnBet(10);
    ++bets;
    // The value of last carries over from the first loop, so its drops are not counted again.
    if (static_cast<int>(d.levels.size()) > last) {
      last = static_cast<int>(d.levels.size());
      gaps.push_back(bets);
      bets = 0;
    }
  }
  for (int g : gaps) {
    EXPECT_GE(g, 100);
    EXPECT_LE(g, 150);
  }
}

TEST(CardBags, DropLevelsFollowTheirRows) {
  struct Case {
    int level;
    uint64_t bet;
    std::map<int, double> shares;
  };
  // The bet picks between two rows of the same player level: at level 60 a bet of 10 gives a
  // level-three bag in 10 % of drops, a maximum bet in 5 %.
  const Case cases[] = {
      {20, 10, {{1, 0.65}, {2, 0.25}, {3, 0.10}}},   {60, 10, {{1, 0.60}, {2, 0.30}, {3, 0.10}}},
      {60, 1000, {{1, 0.55}, {2, 0.40}, {3, 0.05}}}, {120, 1000, {{1, 0.50}, {2, 0.50}}},
      {250, 10, {{1, 0.30}, {2, 0.50}, {3, 0.20}}},
  };
  for (const Case& c : cases) {
    AlbumWorld w;
    w.BindIcon();
    w.album->collectFirst = false;
    w.player->SetLevel(c.level);
    Drops d;
    while (d.levels.size() < 2000)
      w.album->OnBet(c.bet);
    std::map<int, int> counts;
    for (int l : d.levels)
      ++counts[l];
    // ChiSquare passes over levels that have no share, so this line is what catches a level-three
    // bag at level 120, where none may drop.
    EXPECT_EQ(counts.count(3) == 0, c.shares.count(3) == 0) << "level " << c.level;
    // 99.9 % points of chi-square with 2 and 1 degrees of freedom.
    EXPECT_LT(ChiSquare(counts, c.shares, 2000), c.shares.size() == 3 ? 13.8 : 10.8) << "level " << c.level;
  }
}

TEST(CardBags, StarRollsFollowTheirTables) {
  AlbumWorld w;
  struct Case {
    int bag;
    std::map<int, double> shares;  // of the five cards
  };
  const Case cases[] = {
      {1, {{1, 0.8}, {2, 0.2}}},
      {2, {{1, 0.4}, {2, 0.6}}},
      {3, {{1, 0.4}, {2, 0.4}, {3, 0.2}}},
  };
  for (const Case& c : cases) {
    std::map<int, int> counts;
    const int bags = 4000;
    for (int i = 0; i < bags; ++i)
      for (int s : SlotCardCollectMaster::RollStars(c.bag))
        ++counts[s];
    // Each bag rolls five stars, so the shares are measured against 20000 rolls.
    EXPECT_LT(ChiSquare(counts, c.shares, 5 * bags), c.shares.size() == 3 ? 13.8 : 10.8) << "bag " << c.bag;
  }
}

TEST(CardBags, TheFirstRollOfALevelFiveBagPicksItsFivesAndTheRestsStars) {
  struct Case {
    std::vector<int> rolls;  // R, then the fresh rolls
    std::vector<int32_t> stars;
  };
  // R decides how many fives there are and which two levels the other cards come from; each other
  // card then takes one fresh roll. R 40 gives two fives, and 10, 90, 90 become stars 1, 2, 2. R
  // 90 gives one five, and 10, 90, 90, 90 become 1, 4, 4, 4. The result is in ascending order.
  const Case cases[] = {
      {{40, 10, 90, 90}, {1, 2, 2, 5, 5}},
      {{90, 10, 90, 90, 90}, {1, 4, 4, 4, 5}},
      {{55, 99, 99, 99, 99}, {2, 2, 2, 2, 5}},
      {{70, 21, 21, 21, 21}, {3, 3, 3, 3, 5}},
  };
  for (const Case& c : cases) {
    size_t i = 0;
    const auto stars = SlotCardCollectMaster::RollStars(5, [&] { return c.rolls[i++ % c.rolls.size()]; });
    EXPECT_EQ(stars, c.stars) << "R " << c.rolls[0];
  }
}

TEST(CardBags, ThePickPrefersMissingCardsAndTakesAnOwnedOneWhenNoneIsMissing) {
  AlbumWorld w({{1, 1, 1, 2}});
  SlotCardCollectMaster& a = *w.album;
  auto& cards = a.PlayAlbum()->pages[0].cards;
  // One of the three one-star cards is owned; the other two are reset on each pass so that they
  // are missing at every pick.
  cards[0].CountChange(1);
  int owned = 0;
  const int n = 3000;
  for (int i = 0; i < n; ++i) {
    cards[1].Reset();
    cards[2].Reset();
    Card* c = a.PickCard(1);
    ASSERT_NE(c, nullptr);
    owned += c == &cards[0] ? 1 : 0;
    if (c == &cards[0]) {
      // Takes one copy off again, so the owned card does not pile up copies over the passes.
      c->CountChange(-1);
    } else {
      EXPECT_TRUE(c->isNowGet);
    }
  }
  // Owned only when r = 1: a tenth of the picks.
  EXPECT_NEAR(owned / static_cast<double>(n), 0.1, 0.03);
  cards[1].CountChange(1);
  cards[2].CountChange(1);
  // With all three owned, a pick must still answer a card of the wanted level, not null.
  for (int i = 0; i < 50; ++i) {
    Card* c = a.PickCard(1);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->level, 1);
  }
  // No card of four stars: the nearest level with cards, the lower first.
  Card* c = a.PickCard(4);
  ASSERT_NE(c, nullptr);
  // Levels 3 and 5 are empty as well, so the search goes two steps down to the single two-star
  // card.
  EXPECT_EQ(c->level, 2);
}

}  // namespace
