/*
 * Gives the album tests one object that holds the harness, the fake game, the player and a ready
 * album. The constructor sets the clock, installs the game and seeds the random sources before it
 * creates the player and the album, so runs repeat exactly. Tests then change the album's fields
 * directly, bind an icon if bets are to count, and work the screens through Tap and Step.
 */
#pragma once
// A run for the card album: the virtual clock at a fixed UTC time, a player,
// the album's and the season packages, a recording game, and an album built
// from small season configurations (no registry, no downloads).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "SlotCore/SlotCore/SlotActivity/CardCollect/SlotCardCollectMaster/SlotCardCollectMaster.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "platform/core/Clock.h"
#include "platform/json/Node.h"
#include "platform/testing/Harness.h"
#include "platform/ui/Button.h"
#include "platform/ui/List.h"
#include "platform/ui/PackageRegistry.h"
#include "platform/ui/Root.h"
#include "platform/ui/Window.h"
#include "tests/SlotCore/LegacyThemeAdapter/FakeLegacySlotGame.h"

namespace albumtest {

inline constexpr int64_t kEpoch = 1767225600;  // 2026-01-01 00:00:00 UTC
inline constexpr double kFrame = 1.0 / 60.0;

// One page per entry, each card a star level.
inline std::string SeasonJson(const std::vector<std::vector<int>>& pages, int albumCoin = 500) {
  // The root is an array with one season object. Page p pays 10 * (p + 1) coins, so the second
  // page's prize is 20, and cards are named by page and index, such as c1_2.
  std::string out = "[{\"prize\": {\"coin\": " + std::to_string(albumCoin) + "}, \"pages\": [";
  for (size_t p = 0; p < pages.size(); ++p) {
    out += (p ? ", " : "") + std::string("{\"name\": \"page") + std::to_string(p + 1) +
           "\", \"prize\": {\"coin\": " + std::to_string(10 * (p + 1)) + "}, \"cards\": [";
    for (size_t c = 0; c < pages[p].size(); ++c)
      out += (c ? ", " : "") + std::string("{\"level\": ") + std::to_string(pages[p][c]) + ", \"name\": \"c" +
             std::to_string(p) + "_" + std::to_string(c) + "\"}";
    out += "]}";
  }
  return out + "]}]";
}

class AlbumWorld {
 public:
  explicit AlbumWorld(const std::vector<std::vector<int>>& pages = {{1, 1, 2, 3}, {1, 2, 4, 5}})
      : h(testkit::At(kEpoch, 0)) {
    // Install takes ownership of the game; the pointer kept below is only for setting it up.
    LegacySlot::SlotGame::Install(std::make_unique<FakeLegacySlotGame>());
    game = FakeLegacySlotGame::Installed();
    // A bet of 1000 therefore counts as the maximum and 999 does not.
    game->maxBetPerLine = 1000;
    auto& registry = ui::PackageRegistry::Inst();
    for (const char* pkg : {"common", "pack_cardmain", "pack_cardseason1", "pack_cardseason2",
                            "pack_cardseason3", "pack_cardseason4"})
      registry.Add(pkg, ui::PackageRegistry::DirectoryLoader("assets/packages/DefaultPackage"));
    SlotDB::InitWithUUID("player");
    SlotDB::SeedSalts(7);
    SlotRandom::SeedForTests(11);
    player = SlotPlayer::Create("player");
    album = MakeAlbum(pages);
  }

  // Static, so a test can build a second album and read into it what the first one saved.
  static std::shared_ptr<SlotCardCollectMaster> MakeAlbum(const std::vector<std::vector<int>>& pages) {
    // The window opens at kEpoch and lasts 1461 days, far longer than one thirty-day season.
    auto a = std::make_shared<SlotCardCollectMaster>(json::Parse(
        R"({"type": "card", "package": "pack_cardmain", "comp": "Pack_CardCollection",
            "start_time": 1767225600, "end_time": 1893456000})"));
    // Seasons are numbered from 1 but stored from index 0. The parse result is dereferenced
    // unchecked, so the pages given must form a valid season.
    for (int s = 1; s <= SlotCardCollectMaster::kSeasons; ++s)
      a->albums.push_back(*SlotCardCollectMaster::ParseSeason(SeasonJson(pages), s));
    a->init = true;
    // An index from 0: play starts in the second season, which leaves one past season and later
    // ones for the tab tests.
    a->currentSeason = 1;
    a->seasonStartTime = static_cast<int32_t>(kEpoch);
    a->CheckCatch();
    return a;
  }

  // Binds an icon in a shown panel, as the game screen's top bar does.
  void BindIcon(bool panelVisible = true) {
    panel = std::make_shared<ui::Component>();
    // Visibility is set on the outer panel, not on the icon, so hiding the panel tests an icon
    // that is bound but not on screen.
    panel->SetVisible(panelVisible);
    auto list = std::make_shared<ui::List>();
    panel->AddChild(list);
    auto icon = std::make_shared<ui::Button>();
    list->AddChild(icon);
    album->icon = icon;
    ui::Root::Inst().AddChild(panel);
  }

  // Moves the clock without running any frames; follow it with Step when timers or windows have to
  // react.
  static void SetNow(int64_t t) { core::Clock::Get().Set(t); }
  void Step(double seconds) { h.Advance(seconds); }
  static std::string TopName() {
    // Answers "none" both when no window is open and when the top one has no content.
    ui::Window* w = ui::Root::Inst().TopWindow();
    return w && w->content() ? w->content()->name : std::string("none");
  }
  // Taps a child of the top window's content by path ("bt_collect", "pack").
  bool Tap(const std::string& path) { return h.Tap("window:" + TopName() + "/" + path); }

  // Declared first, so the clock is set before the other members are built and the harness
  // outlives the album and the panel.
  testkit::Harness h;
  FakeLegacySlotGame* game = nullptr;
  SlotPlayer* player = nullptr;
  std::shared_ptr<SlotCardCollectMaster> album;
  std::shared_ptr<ui::Component> panel;
};

}  // namespace albumtest
