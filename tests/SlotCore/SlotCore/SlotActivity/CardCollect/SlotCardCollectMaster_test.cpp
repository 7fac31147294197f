/*
 * Tests the album in two parts: how seasons, pages, prizes and bags behave, then how the records
 * are written and read. Most tests set counts, bags and season fields directly, call one album
 * method and check both the model and the window on top. A page's prize and a bag's cards wait for
 * taps, so those tests alternate Tap and Step until the callbacks have run. The record tests save
 * from one album and read into a second one built by MakeAlbum.
 */
#include "SlotCore/SlotCore/SlotActivity/CardCollect/SlotCardCollectMaster/SlotCardCollectMaster.h"

#include <gtest/gtest.h>

#include <any>
#include <array>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/TaskEvent.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/core/ByteReader.h"
#include "platform/core/ByteWriter.h"
#include "tests/SlotCore/SlotCore/SlotActivity/CardCollect/AlbumWorld.h"

namespace {

using albumtest::AlbumWorld;
using albumtest::kEpoch;
using Album = SlotCardCollectMaster::Album;

// Opened as binary so the bytes come back unchanged. A file that cannot be opened gives an empty
// string.
std::string FileBytes(const std::string& file) {
  std::ifstream in(SlotDB::FilePath(file), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Sets each card's unspent copies (and copies) on page 0 of the album in play.
void Copies(SlotCardCollectMaster& a, const std::vector<int>& left) {
  // Writes the fields directly instead of going through CountChange; the list must not be longer
  // than the page.
  auto& cards = a.PlayAlbum()->pages[0].cards;
  for (size_t i = 0; i < left.size(); ++i) {
    cards[i].count = left[i];
    cards[i].leftCount = left[i];
    cards[i].isHaved = left[i] > 0;
  }
}

// [model]

TEST(CardAlbum, TheSeasonEndsAtItsLastSecondButResetsOnlyAtALaterInit) {
  AlbumWorld w;
  SlotCardCollectMaster& a = *w.album;
  AlbumWorld::SetNow(kEpoch + 2592000 - 1);
  EXPECT_TRUE(a.Valid());
  EXPECT_EQ(a.LeftTime(), 1);
  AlbumWorld::SetNow(kEpoch + 2592000);
  EXPECT_FALSE(a.Valid());
  EXPECT_EQ(a.LeftTime(), 0);
  // The clock stands at exactly 30 days. The season is no longer valid, but MakeValid still keeps
  // the bag; one second later it starts a new season and the bag is gone.
  a.cardBags.push_back({1, "Spin"});
  a.MakeValid();
  EXPECT_EQ(a.GetCardBagsCount(), 1) << "the season's last second is not past it";
  AlbumWorld::SetNow(kEpoch + 2592000 + 1);
  a.MakeValid();
  EXPECT_EQ(a.GetCardBagsCount(), 0);
  EXPECT_TRUE(a.Valid());
}

TEST(CardAlbum, ASeasonEndMovesPlayAndTheShownAlbumTogetherAndWraps) {
  AlbumWorld w;
  SlotCardCollectMaster& a = *w.album;
  // The last of the four seasons, counted from 0. The next one wraps to index 0, which
  // nowSelected, counting from 1, calls 1.
  a.currentSeason = 3;
  // The season about to be entered holds copies and a paid prize from an earlier round, and both
  // must be cleared for it to be played again.
  a.albums[0].pages[0].cards[0].CountChange(2);
  a.albums[0].isCollectedPrize = true;
  a.cardBags.push_back({2, "shop"});
  a.hiss.emplace_back(1, 1, "c0_0", "Spin", 5, false);
  a.collectFirst = false;
  a.random_1 = 40;
  a.Reset();
  EXPECT_EQ(a.currentSeason, 0);
  EXPECT_EQ(a.nowSelected, 1);
  EXPECT_EQ(a.nowversion, 1);
  EXPECT_EQ(a.albums[0].pages[0].cards[0].count, 0);
  EXPECT_FALSE(a.albums[0].isCollectedPrize);
  EXPECT_TRUE(a.cardBags.empty());
  EXPECT_TRUE(a.hiss.empty());
  EXPECT_TRUE(a.collectFirst);
  EXPECT_EQ(a.random_1, 0);
}

TEST(CardAlbum, APageCompletesOnUnspentCopiesAndSpendsOneOfEach) {
  struct Case {
    std::vector<int> left;
    bool completes;
    std::vector<int> after;
  };
  // A page needs at least one unspent copy of each card and then spends one of each: {2, 1, 3, 1}
  // becomes {1, 0, 2, 0}. That result has zeros, so as the second case it does not complete.
  const Case cases[] = {
      {{2, 1, 3, 1}, true, {1, 0, 2, 0}},
      {{1, 0, 2, 0}, false, {1, 0, 2, 0}},
      {{0, 0, 0, 0}, false, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    AlbumWorld w;
    SlotCardCollectMaster& a = *w.album;
    Copies(a, c.left);
    auto& page = a.PlayAlbum()->pages[0];
    EXPECT_EQ(page.IsCompleted(), c.completes);
    bool done = false;
    // With nothing to pay, the callback runs at once; otherwise it waits until the prize has been
    // collected.
    a.CheckCompletion([&] { done = true; });
    if (c.completes) {
      EXPECT_FALSE(done) << "the page's prize shows first";
      EXPECT_EQ(AlbumWorld::TopName(), "popup_card_open");
      ASSERT_TRUE(w.Tap("bt_collect"));
      w.Step(5);
    }
    EXPECT_TRUE(done);
    for (size_t i = 0; i < c.after.size(); ++i)
      EXPECT_EQ(page.cards[i].leftCount, c.after[i]);
  }
}

TEST(CardAlbum, APageOfTwosPaysAtTwoOpeningsAndTheAlbumPrizeOnce) {
  AlbumWorld w({{1, 1, 2, 3}});
  SlotCardCollectMaster& a = *w.album;
  // Two unspent copies of each card let the only page pay twice.
  Copies(a, {2, 2, 2, 2});
  const num::BigInt start = w.player->GetGold();
  // Prizes are multiples of this bet: 10 for the page and 500 for the album.
  const uint64_t bet = SlotTools::HistoryBet();
  a.CheckCompletion({});
  ASSERT_TRUE(w.Tap("bt_collect"));
  w.Step(5);
  // Every page has paid: the album prize follows in the common collect popup.
  EXPECT_EQ(AlbumWorld::TopName(), "Popup_collect_prop");
  ASSERT_TRUE(w.Tap("bt_collect"));
  w.Step(5);
  EXPECT_EQ(w.player->GetGold() - start, num::BigInt((10 + 500) * bet));
  EXPECT_TRUE(a.PlayAlbum()->isCollectedPrize);
  // Spends the second set of copies. The page pays its 10 again but the album's 500 does not come
  // back, so the total is 520 bets.
  a.CheckCompletion({});
  ASSERT_TRUE(w.Tap("bt_collect"));
  w.Step(5);
  EXPECT_EQ(AlbumWorld::TopName(), "none") << "the album prize is paid once";
  EXPECT_EQ(w.player->GetGold() - start, num::BigInt((10 + 500 + 10) * bet));
  // Both sets are spent now, although the cards still count as received.
  EXPECT_FALSE(a.PlayAlbum()->pages[0].IsCompleted());
}

TEST(CardAlbum, TheHistoryKeepsTheNewestTwenty) {
  AlbumWorld w;
  for (int i = 0; i < 25; ++i)
    w.album->AddHis({1, 1, "c" + std::to_string(i), "Spin", i, false});
  // 25 entries lose the five oldest, c0 to c4, and the rest keep their order.
  ASSERT_EQ(w.album->hiss.size(), 20u);
  EXPECT_EQ(w.album->hiss.front().name, "c5");
  EXPECT_EQ(w.album->hiss.back().name, "c24");
}

TEST(CardAlbum, GrantsKeepBagsAndCallWhatTheirPathPromises) {
  struct Case {
    int count;
    bool caught, popup;
    int bags, listener, closer;
    std::string top;
  };
  // The bags are granted in every case with a positive count. What differs is the callbacks:
  // dropped without a window, run at once when there is nothing to open, or held back while the
  // bag window is up.
  const Case cases[] = {
      {2, true, false, 2, 0, 0, "none"},            // no window: no callback
      {1, false, true, 1, 1, 1, "none"},            // not caught: both at once
      {0, true, true, 0, 1, 1, "none"},             // nothing granted: both, warned
      {3, true, true, 3, 0, 0, "popup_card_open"},  // the bag window waits
  };
  for (const Case& c : cases) {
    AlbumWorld w;
    SlotCardCollectMaster& a = *w.album;
    a.isCatch = c.caught;
    int listener = 0, closer = 0;
    std::vector<int32_t> told;
    // The event carries the total number of bags as an int32_t, not the number just added.
    SlotEvent::RegisterEvent("update-card-btn", [&](const std::any& v) {
      if (const auto* n = std::any_cast<int32_t>(&v)) told.push_back(*n);
    });
    a.PopupGetBag(
        2, c.count, "test", [&] { ++listener; }, [&] { ++closer; }, c.popup);
    EXPECT_EQ(a.GetCardBagsCount(), c.bags);
    EXPECT_EQ(listener, c.listener);
    EXPECT_EQ(closer, c.closer);
    EXPECT_EQ(AlbumWorld::TopName(), c.top);
    if (c.count > 0) {
      ASSERT_FALSE(told.empty());
      EXPECT_EQ(told.back(), c.bags) << "the icon is told even with none bound";
    }
  }
}

TEST(CardAlbum, ABagWindowOpensOneBagOfItsOwnLevelAndLeavesTheRest) {
  AlbumWorld w;
  SlotCardCollectMaster& a = *w.album;
  int listener = 0, closer = 0;
  std::map<std::string, int> stars;
  // Counts the events raised per star level, and only those whose payload is a TaskEvent.
  for (const char* e : {"pack-card-1", "pack-card-2", "pack-card-3", "pack-card-4", "pack-card-5"})
    SlotEvent::RegisterEvent(e, [&stars, e](const std::any& v) {
      if (std::any_cast<TaskEvent>(&v)) ++stars[e];
    });
  a.PopupGetBag(
      3, 3, "map", [&] { ++listener; }, [&] { ++closer; }, true);
  // Granted without a window while the level-3 window is open. If the window simply took the
  // newest bag, the tap would open this one.
  a.PopupGetBag(1, 1, "Shop", {}, {}, false);
  ASSERT_TRUE(w.Tap("pack"));
  EXPECT_EQ(closer, 1) << "taking the bag calls the close listener at once";
  EXPECT_EQ(a.BagCount(3), 2);
  EXPECT_EQ(a.BagCount(1), 1) << "the newer level-1 grant stays";
  // Adds up the copies on all pages straight after the tap; the five cards are in the model before
  // any frame of the reveal has run.
  int copies = 0;
  for (const auto& p : a.PlayAlbum()->pages)
    for (const auto& c : p.cards)
      copies += c.count;
  EXPECT_EQ(copies, 5) << "credited before the reveal";
  w.Step(3);
  ASSERT_TRUE(w.Tap("bt_collect"));
  w.Step(5);
  // Five new cards may complete a four-card page, whose prize uses a window of the same name, so
  // this goes on until no such window is left.
  while (AlbumWorld::TopName() == "popup_card_open" && w.Tap("bt_collect"))
    w.Step(5);
  // The listener waits for the whole sequence to end, unlike the close listener, which ran on the
  // tap.
  EXPECT_EQ(listener, 1);
  int raised = 0;
  for (const auto& [e, n] : stars)
    raised += n;
  EXPECT_EQ(raised, 5);
  // The other four stars are drawn at random, so only a lower bound can be given.
  EXPECT_GE(stars["pack-card-3"], 1) << "a level-3 bag holds a three-star card";
}

// [records]

TEST(CardAlbum, RecordsReadBackToTheSameFiveFiles) {
  AlbumWorld w;
  SlotCardCollectMaster& a = *w.album;
  a.albums[1].pages[1].cards[2].CountChange(3);
  a.albums[1].pages[0].isCollectedPrize = true;
  a.albums[3].isCollectedPrize = true;
  a.cardBags = {{1, "Spin"}, {3, "free_pack"}};
  a.hiss.emplace_back(2, 3, "c1_2", "map", 77, true);
  a.collectFirst = false;
  a.random_1 = 93;
  a.random_2 = 120;
  // Records are written with a salt, so the salts are seeded alike before both saves; otherwise
  // equal data could give different bytes.
  SlotDB::SeedSalts(7);
  a.Save();
  // One main record for bags, history and counters, and one for each season's album.
  const std::array<std::string, 5> files = {"Pack_CardCollection", "packcardmain0", "packcardmain1",
                                            "packcardmain2", "packcardmain3"};
  std::array<std::string, 5> first;
  for (size_t i = 0; i < files.size(); ++i)
    first[i] = FileBytes(files[i]);

  auto b = AlbumWorld::MakeAlbum({{1, 1, 2, 3}, {1, 2, 4, 5}});
  ASSERT_TRUE(SlotDB::ReadDB("Pack_CardCollection",
                             [&](core::ByteReader& r, int32_t, int32_t salt) { b->ReadRecord(r, salt); }));
  // Only the main record was opened above, so ReadRecord must have loaded the season records as
  // well.
  EXPECT_EQ(b->albums[1].pages[1].cards[2].count, 3);
  EXPECT_TRUE(b->albums[1].pages[1].cards[2].isNew);
  EXPECT_EQ(b->cardBags.size(), 2u);
  EXPECT_EQ(b->cardBags[1].source, "free_pack");
  EXPECT_EQ(b->random_2, 120);
  SlotDB::SeedSalts(7);
  b->Save();
  for (size_t i = 0; i < files.size(); ++i)
    EXPECT_EQ(FileBytes(files[i]), first[i]) << files[i];
}

TEST(CardAlbum, AlbumRecordsOfOtherShapesFillWhatMatchesAndDropTheRest) {
  // Stored: two pages of 4 cards with copies; configured: one of 2, and three of 5.
  AlbumWorld w({{1, 1, 2, 3}, {1, 2, 4, 5}});
  for (auto& p : w.album->albums[0].pages)
    for (auto& c : p.cards)
      c.CountChange(2);
  // Stored under season index 0, the same index the albums below read from.
  w.album->albums[0].Save(0);
  struct Case {
    std::vector<std::vector<int>> pages;
    int expectCount;
  };
  // The first shape has fewer cards and pages than the record, so the surplus stored data is
  // skipped. The second has more of both, and the fifth card and the third page find nothing to
  // read.
  for (const Case& c : {Case{{{1, 1}}, 2}, Case{{{1, 1, 2, 3, 3}, {1, 1, 1, 1, 1}, {2, 2, 2, 2, 2}}, 2}}) {
    auto b = AlbumWorld::MakeAlbum(c.pages);
    b->albums[0].Read(0);
    EXPECT_EQ(b->albums[0].pages[0].cards[0].count, c.expectCount);
    if (c.pages.size() > 2) {
      EXPECT_EQ(b->albums[0].pages[0].cards[4].count, 0) << "a card the record lacks stays fresh";
      EXPECT_EQ(b->albums[0].pages[2].cards[0].count, 0);
    }
  }
}

TEST(CardAlbum, ARecordFromAnotherWindowResetsTheSeason) {
  AlbumWorld w;
  SlotCardCollectMaster& a = *w.album;
  a.cardBags = {{2, "Spin"}};
  // A copy in the season that comes next, to show that it is emptied when the season changes.
  a.albums[2].pages[0].cards[0].CountChange(1);
  a.Save();
  auto b = AlbumWorld::MakeAlbum({{1, 1, 2, 3}, {1, 2, 4, 5}});
  // One second of difference in the start time is enough for the record to count as another
  // window's.
  b->startTime += 1;
  ASSERT_TRUE(SlotDB::ReadDB("Pack_CardCollection",
                             [&](core::ByteReader& r, int32_t, int32_t salt) { b->ReadRecord(r, salt); }));
  EXPECT_TRUE(b->cardBags.empty());
  EXPECT_EQ(b->currentSeason, 2) << "the stored season + 1";
  // Season index 2 is the one just entered, so its saved copy is gone.
  EXPECT_EQ(b->albums[2].pages[0].cards[0].count, 0);
  EXPECT_EQ(b->innerStartTime, -1);
}

TEST(CardAlbum, SeasonsOutOfShapeAreLeftOutOrClamped) {
  AlbumWorld w;
  EXPECT_FALSE(SlotCardCollectMaster::ParseSeason("not json", 1));
  EXPECT_FALSE(SlotCardCollectMaster::ParseSeason("{\"pages\": []}", 1)) << "the album is the first element";
  // Star levels are held within 1 to 5: 0 becomes 1, 9 becomes 5 and 3 stays.
  auto a = SlotCardCollectMaster::ParseSeason(albumtest::SeasonJson({{0, 9, 3}}), 2);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->pages[0].cards[0].level, 1);
  EXPECT_EQ(a->pages[0].cards[1].level, 5);
  EXPECT_EQ(a->pages[0].cards[2].season, 2);
  // After clamping the page has levels 1, 5 and 3, which leaves 2 and 4 without a card.
  EXPECT_EQ(a->MissingLevels(), (std::vector<int32_t>{2, 4}));
}

}  // namespace
