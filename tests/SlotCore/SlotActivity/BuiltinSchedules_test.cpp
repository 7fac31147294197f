// The built-in "Configs/ac" and "Configs/cam" read through the registry on a
// set clock: what a player finds on days up to the end of 2036, the state a
// cycle's end clears, and the one-time reset of a record whose schedule changed.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "SlotCore/SlotCore/SlotActivity/CardCollect/SlotCardCollectMaster/SlotCardCollectMaster.h"
#include "SlotCore/SlotCore/SlotActivity/EasterEgg.h"
#include "SlotCore/SlotCore/SlotActivity/SlotActivityMaster.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotShop/SlotShop.h"
#include "platform/core/Clock.h"
#include "platform/core/Paths.h"
#include "tests/SlotCore/MainUI/LobbyWorld.h"
#include "tests/SlotCore/SlotActivity/ConfigOverlay.h"

namespace {

using lobbytest::LobbyWorld;

const char* const kYearRound[] = {"SUPER PACK",      "LUCKY TREASURE", "SPECIAL OFFER",
                                  "VEGAS PROMOTION", "FIRST PURCHASE", "WEEKEND DEAL"};

std::string Short(const std::string& package) {
  if (package == "pack_bingo") return "bingo";
  if (package == "pack_cardmain") return "album";
  if (package == "pack_eastercarnival") return "egg";
  if (package == "pack_christmas") return "dice";
  if (package == "pack_levelchallenge") return "level";
  if (package == "holiday_halloween") return "halloween";
  if (package == "holiday_harvest") return "harvest";
  return package;
}

bool YearRound(const std::string& name) {
  for (const char* n : kYearRound)
    if (name == n) return true;
  return false;
}

// Refreshes both sides of the registry at `now`, as a lobby visit does.
void RefreshAt(int64_t now) {
  core::Clock::Get().Set(now);
  SlotActivityMaster& acts = SlotActivityMaster::Inst();
  acts.RefreshHotMaster();
  acts.InitHotMaster();
  acts.RefreshConfig();
}

// The valid activities in list order, each named once (a holiday has an entry a year).
std::string ValidActivities() {
  std::vector<std::string> seen;
  std::string out;
  for (const auto& m : SlotActivityMaster::Inst().hotMasters) {
    if (!m->Valid()) continue;
    const std::string n = Short(m->PackageName());
    if (std::find(seen.begin(), seen.end(), n) != seen.end()) continue;
    seen.push_back(n);
    out += (out.empty() ? "" : " ") + n;
  }
  return out;
}

TEST(BuiltinSchedules, WhatRunsOnDaysUpToTheEndOf2036) {
  LobbyWorld l;
  ASSERT_TRUE(l.ok);
  struct Case {
    int64_t now;
    const char* what;
    const char* activities;
    const char* seasonal;  // campaigns in time besides the year-round ones
  };
  const Case cases[] = {
      {1798545600, "a day of this year's frost sale", "bingo album egg dice level", "Frosty Frenzy"},
      {1798761599, "the last second of 2026", "bingo album egg dice level", "Frosty Frenzy"},
      {1798761600, "the first second of 2027", "bingo album egg dice level", ""},
      {1824465600, "the Halloween season of 2027", "halloween bingo album egg dice level",
       "SUPER HALLOWEEN 2027"},
      {1825070400, "both holiday seasons of 2027", "halloween harvest bingo album egg dice level",
       "SUPER HALLOWEEN 2027, BEST OF FALL SALE 2027"},
      {1826668800, "the harvest season of 2027", "harvest bingo album egg dice level",
       "BEST OF FALL SALE 2027"},
      {1829606400, "the frost sale of 2027", "bingo album egg dice level", "Frosty Frenzy 2027"},
      {1930176000, "the last second of an egg hunt cycle", "bingo album egg dice level", ""},
      {1930176001, "its pause", "bingo album dice level", ""},
      {1930262400, "the next egg hunt cycle", "bingo album egg dice level", ""},
      {1939248000, "a summer day of 2031", "bingo album egg dice level", ""},
      {1950307200, "the Halloween season of 2031", "halloween bingo album egg dice level",
       "SUPER HALLOWEEN 2031"},
      {1952035200, "the harvest season of 2031", "harvest bingo album egg dice level",
       "BEST OF FALL SALE 2031"},
      {1954627200, "the frost sale of 2031", "bingo album egg dice level", "Frosty Frenzy 2031"},
      {2093738400, "the last second of a dice board cycle", "bingo album egg dice level", ""},
      {2093738401, "its pause", "bingo album egg level", ""},
      {2093774400, "the next dice board cycle", "bingo album egg dice level", ""},
      {2108937600, "both holiday seasons of 2036", "halloween harvest bingo album egg dice level",
       "SUPER HALLOWEEN 2036, BEST OF FALL SALE 2036"},
      {2114380799, "the last second of 2036", "bingo album egg dice level", "Frosty Frenzy 2036"},
  };
  SlotActivityMaster& acts = SlotActivityMaster::Inst();
  // In order of time: a record saved ahead of the clock stays in its later cycle.
  for (const Case& c : cases) {
    RefreshAt(c.now);
    EXPECT_EQ(ValidActivities(), c.activities) << c.what;
    std::string seasonal;
    int yearRound = 0;
    for (const auto& a : acts.activities) {
      if (YearRound(a->name)) {
        yearRound += acts.ValidTime(*a) ? 1 : 0;
      } else if (acts.ValidTime(*a)) {
        seasonal += (seasonal.empty() ? "" : ", ") + a->name;
      }
    }
    EXPECT_EQ(seasonal, c.seasonal) << c.what;
    EXPECT_EQ(yearRound, 6) << c.what;
  }
}

// The three records a cycle's end clears, set to something a player has.
struct Played {
  std::shared_ptr<Zeph::Activity::EasterEgg> egg;
  std::shared_ptr<SlotCardCollectMaster> album;

  Played() { Find(); }
  void Find() {
    SlotActivityMaster& acts = SlotActivityMaster::Inst();
    egg = std::dynamic_pointer_cast<Zeph::Activity::EasterEgg>(acts.GetHotMaster("pack_eastercarnival"));
    album = std::dynamic_pointer_cast<SlotCardCollectMaster>(acts.GetHotMaster("pack_cardmain"));
  }
  static int32_t Dice() { return SlotShop::Inst().GetSantaDiceCount(); }
  void Play() {
    egg->hammerCount = 9;
    SlotShop::Inst().AddSantaDiceCount(5 - Dice());
    album->cardBags.push_back({2, "test"});
    album->hiss.emplace_back(album->currentSeason, 1, "card", "test", 0, false);
    SlotActivityMaster::Inst().Save();
  }
};

TEST(BuiltinSchedules, EachCycleEndClearsOnlyItsOwnActivity) {
  LobbyWorld l;
  ASSERT_TRUE(l.ok);
  const int64_t start = 1766966400;  // the configured start, 2025-12-29
  RefreshAt(start + 3 * 86400);
  Played p;
  ASSERT_TRUE(p.egg && p.album);
  p.Play();
  const num::BigInt coins = l.Player().GetGold();

  // The dice board's second cycle (7 days and a 10-hour pause): the egg hunt's first one still runs.
  RefreshAt(start + 7 * 86400 + 36000 + 60);
  p.Find();
  EXPECT_EQ(Played::Dice(), 0);
  EXPECT_EQ(p.egg->hammerCount, 9);
  EXPECT_EQ(p.album->cardBags.size(), 1u);
  EXPECT_EQ(l.Player().GetGold(), coins);
  SlotShop::Inst().AddSantaDiceCount(4);
  SlotActivityMaster::Inst().Save();

  // The egg hunt's second cycle (13 days and a day's pause): the dice board's second one still runs.
  RefreshAt(start + 14 * 86400 + 60);
  p.Find();
  EXPECT_EQ(p.egg->hammerCount, 2);
  EXPECT_EQ(Played::Dice(), 4);
  EXPECT_EQ(p.album->cardBags.size(), 1u);
  EXPECT_EQ(p.album->hiss.size(), 1u);
  EXPECT_EQ(l.Player().GetGold(), coins);

  // The album's 30-day season ends: its unopened bags and history go.
  const int32_t season = p.album->currentSeason;
  RefreshAt(p.album->seasonStartTime + 30 * 86400 + 60);
  p.Find();
  EXPECT_NE(p.album->currentSeason, season);
  EXPECT_TRUE(p.album->cardBags.empty());
  EXPECT_TRUE(p.album->hiss.empty());
  EXPECT_EQ(l.Player().GetGold(), coins);
}

TEST(BuiltinSchedules, AChangedScheduleResetsAReturningPlayersRecordOnce) {
  LobbyWorld l;
  ASSERT_TRUE(l.ok);
  const int64_t day = 1766966400 + 3 * 86400;
  RefreshAt(day);
  Played p;
  ASSERT_TRUE(p.egg && p.album);
  p.Play();
  const num::BigInt coins = l.Player().GetGold();

  // The same data again: nothing changes.
  RefreshAt(day);
  p.Find();
  EXPECT_EQ(p.egg->hammerCount, 9);
  EXPECT_EQ(Played::Dice(), 5);
  EXPECT_EQ(p.album->cardBags.size(), 1u);

  // Every window ends a day earlier: each record starts afresh, once.
  std::ifstream in(core::Paths::ResourcesDir() + "/Configs/ac.json");
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::string end = "\"end_time\": 2114380800";
  ASSERT_NE(text.find(end), std::string::npos);
  for (size_t at = text.find(end); at != std::string::npos; at = text.find(end, at))
    text.replace(at, end.size(), "\"end_time\": 2114294400");
  activitytest::ConfigOverlay moved(activitytest::ConfigOverlay::Texts{{"Configs/ac", text}});
  RefreshAt(day);
  p.Find();
  EXPECT_EQ(p.egg->hammerCount, 2);
  EXPECT_EQ(Played::Dice(), 0);
  EXPECT_TRUE(p.album->cardBags.empty());
  EXPECT_TRUE(p.album->hiss.empty());
  EXPECT_EQ(l.Player().GetGold(), coins);

  p.Play();
  RefreshAt(day);
  p.Find();
  EXPECT_EQ(p.egg->hammerCount, 9) << "the new schedule is saved with the record";
  EXPECT_EQ(Played::Dice(), 5);
  EXPECT_EQ(p.album->cardBags.size(), 1u);
}

}  // namespace
