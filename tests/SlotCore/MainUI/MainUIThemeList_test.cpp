// The theme list: its length, the tile of each kind of theme, downloads and entry.

#include "SlotCore/SlotCore/MainUI/Components/MainUIThemeList.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SlotCore/ABTest/ABTestManager.h"
#include "SlotCore/ABTest/AbTest.h"
#include "SlotCore/SlotCore/Assets/AssetManager.h"
#include "SlotCore/SlotCore/Assets/SlotDownLoadMaster.h"
#include "SlotCore/SlotCore/SlotConfig/SlotConfig.h"
#include "SlotCore/SlotCore/SlotConfig/SlotTheme.h"
#include "platform/assets/Downloader.h"
#include "platform/ui/List.h"
#include "platform/ui/Loader.h"
#include "platform/ui/PackageRegistry.h"
#include "platform/ui/ScrollPane.h"
#include "tests/SlotCore/MainUI/LobbyWorld.h"
#include "tests/SlotCore/MainUI/OffDeviceTheme.h"

namespace {

using lobbytest::kOffDevice;
using lobbytest::ListOffDeviceLogo;
using lobbytest::LobbyWorld;

const char* kList = "root/mainui/Theme_List/Theme_List";
// Builds a new theme object on each call, even for a repeated id, so a test can change one without
// touching the others. For kOffDevice the logo is listed first, because the tile expected for a
// theme without a logo is the "upcoming" one.
std::shared_ptr<SlotTheme> Theme(const std::string& id) {
  if (id == kOffDevice) ListOffDeviceLogo();
  auto st = std::make_shared<SlotTheme>();
  st->_name = id;
  st->_icon = "theme_logo";
  return st;
}

// Themes fill the rows in list order, two to a row: the theme at index i is at row i / 2, side i %
// 2 + 1. Index 6, for example, is at Tile(3, 1). Rows count from 0 and sides from 1.
std::string Tile(int row, int side) {
  return std::string(kList) + "/theme" + std::to_string(row) + "/" + std::to_string(side);
}

// Looks the list up again on each call, so after a Rebuild or a return to the lobby the caller
// gets the list now on screen.
ui::Ptr<ui::List> MainList() {
  return ui::Query::TryFind(kList)->As<ui::List>();
}

// An even and an odd count are both needed: 50 themes fill their last row, while 51 leave its
// second side without a theme.
TEST(MainUIThemeList, TwoBannersAndARowPerTwoThemesPlusAnUpcomingRow) {
  for (int n : {50, 51}) {
    LobbyWorld l;
    ASSERT_TRUE(l.ok);
    std::vector<std::shared_ptr<SlotTheme>> games;
    // Only the last theme is off the device, so a "Download_fail" page shows exactly where the end
    // of the list landed.
    for (int i = 0; i < n; ++i)
      games.push_back(Theme(i == n - 1 ? "theme_offdevice" : "theme_dragonfury"));
    SlotConfig::Inst()._games = games;
    l.Rebuild();
    auto list = MainList();
    ASSERT_TRUE(list);
    // For 50 themes: 2 banners + 25 theme rows + 1 upcoming row = 28. For 51 the half-filled row
    // makes 26 theme rows, hence 29.
    EXPECT_EQ(list->numItems(), n == 50 ? 28 : 29) << n;
    // The rows checked below are the last ones, so the list is scrolled to its end and given two
    // steps to lay them out.
    list->scroll().SetPosY(list->scroll().maxY());
    l.h().Step(2);
    // 49 / 2 = 24 for 50 themes and 50 / 2 = 25 for 51. The last theme is then on side 2 for the
    // even count and on side 1 for the odd one.
    const int lastTheme = (n - 1) / 2;  // the row holding the last theme
    EXPECT_EQ(l.Page(Tile(lastTheme, n % 2 == 1 ? 1 : 2), 0), "Download_fail") << n << ": theme_offdevice";
    if (n % 2 == 1) {
      EXPECT_EQ(l.Page(Tile(lastTheme, 2), 2), "upcoming");
    }
    EXPECT_EQ(l.Page(Tile(lastTheme + 1, 1), 2), "upcoming") << n;
    EXPECT_EQ(l.Page(Tile(lastTheme + 1, 2), 2), "upcoming") << n;
  }
}

TEST(MainUIThemeList, EachKindOfThemeGetsItsTile) {
  LobbyWorld l;
  ASSERT_TRUE(l.ok);
  auto noLogo = Theme("theme_nologo");
  auto update = Theme("theme_offdevice");
  // A required version far above the running one turns the tile to "Update", although the theme is
  // also off the device.
  update->_requireVersion = 100000;
  auto soon = Theme("theme_buffalowild");
  soon->_comingSoon = true;
  auto locked = Theme("theme_offdevice");
  locked->_minLevel = 5;
  auto cached = Theme("theme_dragonfury");
  cached->_ad = true;
  // No built-in package holds it: a tile that must download.
  auto missing = Theme("theme_offdevice");
  missing->_isVip = true;
  auto weekend = Theme("theme_offdevice");
  // A minimum level of 0 locks nothing, so this tile shows the same "Download_fail" page as any
  // other theme that is off the device.
  weekend->_minLevel = 0;
  // The order decides which tile each theme gets, so the table below must follow it. Seven themes
  // leave Tile(3, 2) over, which is the table's last row.
  SlotConfig::Inst()._games = {noLogo, update, soon, locked, cached, missing, weekend};
  l.Rebuild();
  struct Row {
    int row, side;
    const char* first;  // first controller's page
    const char* hot;
    const char* state;
  };
  const Row rows[] = {
      {0, 1, "None", "normal", "upcoming"},
      {0, 2, "Update", "normal", "normal"},
      {1, 1, "soon", "normal", "normal"},
      {1, 2, "Lock", "normal", "normal"},
      {2, 1, "None", "hot", "normal"},
      {2, 2, "Download_fail", "vip", "normal"},
      {3, 1, "Download_fail", "normal", "normal"},
      {3, 2, "None", "hot", "upcoming"},
  };
  for (const Row& r : rows) {
    const std::string path = Tile(r.row, r.side);
    EXPECT_EQ(l.Page(path, 0), r.first) << path;
    EXPECT_EQ(l.Page(path, 1), r.hot) << path;
    EXPECT_EQ(l.Page(path, 2), r.state) << path;
  }
  EXPECT_FALSE(ui::Query::TryFind(Tile(0, 1) + "/hot")->visible()) << "no logo hides the badge";
  // The locked, update and coming-soon tiles say why and start nothing.
  ASSERT_TRUE(l.Tap(Tile(1, 2)));
  // The locked tile is tapped first and the update tile second, and the last two toasts are
  // compared in that order.
  ASSERT_TRUE(l.Tap(Tile(0, 2)));
  // A null task means that the tap began no download.
  EXPECT_FALSE(locked->task);
  EXPECT_FALSE(update->task);
  const auto& toasts = l.h().sdk()->toasts();
  ASSERT_GE(toasts.size(), 2u);
  EXPECT_EQ(toasts[toasts.size() - 2], "Your level is less than 5");
  EXPECT_EQ(toasts.back(), "Please update");
}

TEST(MainUIThemeList, BigBannerFallsBackToTheFirstTheme) {
  LobbyWorld l;
  ASSERT_TRUE(l.ok);
  EXPECT_EQ(l.UI().themeList().bannerShowGame, "theme_dragonfury");
  // The picture's name is "big_" plus the theme id, so the banner's field and its picture have to
  // name the same theme.
  EXPECT_EQ(ui::Query::TryFind(std::string(kList) + "/1/list/0/theme")->As<ui::Loader>()->url(),
            "ui://theme_logo/big_theme_dragonfury");
}

TEST(MainUIThemeList, OfflineDownloadFailsOnTheTileAndShowsTheNetworkPopup) {
  LobbyWorld l;
  ASSERT_TRUE(l.ok);
  SlotConfig::Inst()._games = {Theme("theme_dragonfury"), Theme("theme_offdevice")};
  l.Rebuild();
  auto uncached = SlotConfig::Inst()._games[1];
  // A tap during a download does nothing.
  uncached->task = SlotDownLoadMaster::Inst().DownForce("theme_unlisted");
  ASSERT_TRUE(uncached->task);
  // Keeps the pointer, so the check after the tap can tell the same task from a new one put in its
  // place.
  const auto running = uncached->task;
  ASSERT_TRUE(l.Tap(Tile(0, 2)));
  EXPECT_EQ(uncached->task, running);
  uncached->task.reset();
  // The package is listed nowhere, so its download lands nothing: a failure.
  ASSERT_TRUE(l.Tap(Tile(0, 2)));
  l.h().Step(2);
  EXPECT_FALSE(uncached->task);
  EXPECT_EQ(l.Page(Tile(0, 2)), "Download_fail");
  EXPECT_EQ(l.Top(), "Popup_NetWork");
}

TEST(MainUIThemeList, ADownloadEndingAfterARebuildChangesNoTile) {
  LobbyWorld l;
  ASSERT_TRUE(l.ok);
  SlotConfig::Inst()._games = {Theme("theme_dragonfury"), Theme("theme_offdevice")};
  l.Rebuild();
  auto uncached = SlotConfig::Inst()._games[1];
  ASSERT_TRUE(l.Tap(Tile(0, 2)));
  auto oldTile = ui::Query::TryFind(Tile(0, 2));
  // The lobby goes while the download is still under way, so its end finds no tile to update.
  l.UI().Destroy();
  // Waits for the theme to drop its task instead of a fixed time: the missing popup proves
  // something only once the download is over.
  ASSERT_TRUE(l.h().RunUntil([&] { return !uncached->task; }, 3000));
  EXPECT_EQ(l.Top(), "none") << "no popup for a tile gone";
}

TEST(MainUIThemeList, ACachedTileEntersTheThemeAndTheListComesBackWhereItWas) {
  LobbyWorld l;
  ASSERT_TRUE(l.ok);
  std::vector<std::shared_ptr<SlotTheme>> games;
  // Twenty themes make ten rows, enough for a scroll position of 600. With one id for all of them,
  // whichever tile is tapped enters the same theme.
  for (int i = 0; i < 20; ++i)
    games.push_back(Theme("theme_dragonfury"));
  SlotConfig::Inst()._games = games;
  l.Rebuild();
  MainList()->scroll().SetPosY(600);
  l.h().Step(2);
  const std::string tile = Tile(3, 1);
  ASSERT_TRUE(l.Tap(tile));
  // The position is saved by the tap itself, in a static that outlives this lobby and its list.
  // The rebuilt list takes its position from there.
  EXPECT_FLOAT_EQ(MainUIThemeList::_savedScrollY, 600);
  ASSERT_TRUE(l.w.RunToStep("game view theme_dragonfury"));
  l.h().Advance(1);
  const auto starts = l.w.Events("level_start");
  ASSERT_FALSE(starts.empty());
  EXPECT_EQ(starts.back()["enter_source"], "House");
  ABTestManager::Instance().abTest->EnterMain();
  ASSERT_TRUE(l.w.RunToStep("lobby open", 2));
  l.h().Step(2);
  EXPECT_FLOAT_EQ(MainList()->scroll().posY(), 600);
}

}  // namespace
