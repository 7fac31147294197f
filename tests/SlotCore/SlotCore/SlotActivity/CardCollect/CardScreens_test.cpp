// The album's screens: bag buttons, season tabs, the page view and the countdown.

#include <gtest/gtest.h>

#include <string>

#include "SlotCore/SlotCore/SlotActivity/CardCollect/SlotCardCollectMaster/SlotCardCollectMaster.h"
#include "platform/ui/Controller.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/TextField.h"
#include "tests/SlotCore/SlotCore/SlotActivity/CardCollect/AlbumWorld.h"

namespace {

using albumtest::AlbumWorld;

// Answers "-" if the path leads nowhere or to something other than a text field.
std::string Text(AlbumWorld& w, const std::string& path) {
  auto t = std::dynamic_pointer_cast<ui::TextField>(w.h.Find(path));
  return t ? t->text() : std::string("-");
}

// Answers -1 if the component or its controller is missing, so a wrong path cannot pass for page
// 0.
int Index(AlbumWorld& w, const std::string& path, const char* controller) {
  auto c = std::dynamic_pointer_cast<ui::Component>(w.h.Find(path));
  auto ctl = c ? c->FindController(controller) : nullptr;
  return ctl ? ctl->selectedIndex() : -1;
}

// Opens the album and closes the wheel and the offer that come with it.
void OpenAlbum(AlbumWorld& w) {
  w.album->Show();
  // Each popup needs time to arrive before it can be closed; the wheel comes first and the offer
  // only after it. A failed ASSERT here leaves this helper but not the test that called it.
  w.Step(1.5);
  ASSERT_EQ(AlbumWorld::TopName(), "free_pack");
  ASSERT_TRUE(w.Tap("bt_close"));
  w.Step(1.5);
  ASSERT_EQ(AlbumWorld::TopName(), "Purchase");
  ASSERT_TRUE(w.Tap("bt_close"));
  ASSERT_EQ(AlbumWorld::TopName(), "Pack_CardCollection");
}

TEST(CardScreens, BagButtonsOpenTheNewestBagOfTheirLevelOrOfferMore) {
  AlbumWorld w;
  // Bags are kept oldest first, so {2, "map"} is the newest of level 2 although it is not the only
  // one.
  w.album->cardBags = {{2, "Spin"}, {1, "Shop"}, {2, "map"}};
  OpenAlbum(w);
  // A button is named one above its bag level: "3" stands for the two level-2 bags and "4" for
  // level 3.
  EXPECT_EQ(Text(w, "window:Pack_CardCollection/3/num"), "2");
  EXPECT_EQ(Index(w, "window:Pack_CardCollection/4", "has"), 1) << "no level-3 bag: the offer";
  ASSERT_TRUE(w.Tap("3"));
  // The bag leaves the list on the tap, before its cards have been shown.
  EXPECT_EQ(w.album->cardBags.size(), 2u);
  EXPECT_EQ(w.album->cardBags.back().source, "Shop") << "the newest level-2 bag went";
  EXPECT_EQ(w.album->cardBags.front().source, "Spin");
  EXPECT_EQ(AlbumWorld::TopName(), "popup_card_open");
  w.Step(3);
  ASSERT_TRUE(w.Tap("bt_collect"));
  w.Step(4);
  ASSERT_EQ(AlbumWorld::TopName(), "Pack_CardCollection");
  EXPECT_EQ(Text(w, "window:Pack_CardCollection/3/num"), "1");
  ASSERT_TRUE(w.Tap("4"));
  EXPECT_EQ(AlbumWorld::TopName(), "Purchase");
}

TEST(CardScreens, OnlyPastSeasonTabsSwitchTheShownAlbum) {
  AlbumWorld w;
  // One card in the first season, which is past, lets its bar read 1 while the season in play
  // reads 0.
  w.album->albums[0].pages[0].cards[0].CountChange(1);
  OpenAlbum(w);
  auto bar = std::dynamic_pointer_cast<ui::ProgressBar>(w.h.Find("window:Pack_CardCollection/bar"));
  ASSERT_TRUE(bar);
  // The controller's page is 0 for a past season, 1 for the one in play and 2 for a later one.
  EXPECT_EQ(Index(w, "window:Pack_CardCollection/season1", "c1"), 0);
  EXPECT_EQ(Index(w, "window:Pack_CardCollection/season2", "c1"), 1);
  EXPECT_EQ(Index(w, "window:Pack_CardCollection/season3", "c1"), 2);
  ASSERT_TRUE(w.Tap("season3"));
  // The tap itself lands, but the selection stays. nowSelected counts from 1 and currentSeason
  // from 0, so 2 and 1 mean the same season.
  EXPECT_EQ(w.album->nowSelected, 2) << "a later season cannot be picked";
  ASSERT_TRUE(w.Tap("season1"));
  EXPECT_EQ(w.album->nowSelected, 1);
  w.Step(0.5);
  EXPECT_EQ(bar->value(), 1) << "season 1's bar";
  // Looking at a past season changes nowSelected only.
  EXPECT_EQ(w.album->currentSeason, 1) << "bags still open into the album in play";
  ASSERT_TRUE(w.Tap("season2"));
  EXPECT_EQ(w.album->nowSelected, 2);
  w.Step(0.5);
  EXPECT_EQ(bar->value(), 0);
}

TEST(CardScreens, APageViewClearsNewMarksAndAOnePageAlbumKeepsItsPage) {
  AlbumWorld w({{1, 1, 2, 3}});
  auto& cards = w.album->PlayAlbum()->pages[0].cards;
  // Three copies, one copy and two cards never received cover the three ways a card is shown, and
  // make the page 2/4.
  cards[0].CountChange(3);
  cards[1].CountChange(1);
  bool closed = false;
  w.album->ShowPages(0, 2, nullptr, [&] { closed = true; });
  ASSERT_EQ(AlbumWorld::TopName(), "Album");
  // Showing the page is enough to clear the mark; no card has to be tapped.
  EXPECT_FALSE(cards[0].isNew);
  EXPECT_EQ(Text(w, "window:Album/list_card/1/num"), "3");
  EXPECT_EQ(Index(w, "window:Album/list_card/2", "num"), 1) << "one copy shows no count";
  EXPECT_EQ(Index(w, "window:Album/list_card/3", "get"), 1) << "never received";
  EXPECT_EQ(Text(w, "window:Album/n12"), "2/4");
  auto left = w.h.Find("window:Album/left");
  auto right = w.h.Find("window:Album/right");
  ASSERT_TRUE(left && right);
  EXPECT_FALSE(right->visible());
  EXPECT_TRUE(left->visible());
  ASSERT_TRUE(w.h.Click("window:Album/left"));
  EXPECT_FALSE(left->visible());
  ASSERT_TRUE(w.Tap("bt_close"));
  // The close callback is checked only after the window has had a second to go away.
  w.Step(1);
  EXPECT_TRUE(closed);
}

TEST(CardScreens, TheCountdownShowsWholeDays) {
  AlbumWorld w;
  // Leaves 1 day and 23 hours of the season. Rounding would show 2, while whole days show 1, and
  // the three seconds OpenAlbum takes do not change the result.
  AlbumWorld::SetNow(albumtest::kEpoch + 2592000 - (86400 + 23 * 3600));
  OpenAlbum(w);
  auto timer = std::dynamic_pointer_cast<ui::TextField>(w.h.Find("window:Pack_CardCollection/timer"));
  ASSERT_TRUE(timer);
  EXPECT_EQ(timer->GetVar("days"), "1");
  EXPECT_EQ(SlotCardCollectMaster::DaysLeft(86400 + 23 * 3600), 1);
  // One second short of a day already counts as none.
  EXPECT_EQ(SlotCardCollectMaster::DaysLeft(86399), 0);
}

}  // namespace
