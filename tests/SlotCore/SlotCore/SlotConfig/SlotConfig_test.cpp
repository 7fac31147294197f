/*
 * Tests how SlotConfig turns JSON assets into theme descriptors and answers questions about
 * unlocks, versions and upgrades. Most tests write "sc" (or "sc_c" for group C) and "crc" into a
 * private resources folder, call RefreshConfig on the shared instance and inspect its public
 * fields. Clock, remote strings, saved records and asset packages are set up beforehand where a
 * result depends on them. The last two tests point the resources folder back at the source tree to
 * check the real catalog and bet tables.
 */
#include "SlotCore/SlotCore/SlotConfig/SlotConfig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "SlotCore/ABTest/ABTestManager.h"
#include "SlotCore/ABTest/AbTest_C.h"
#include "SlotCore/SDK/OrvelSdk.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "platform/core/Clock.h"
#include "platform/core/Paths.h"
#include "platform/engine/Resources.h"
#include "platform/engine/World.h"
#include "platform/testing/Harness.h"
#include "sdk_bridge/SimulatedSdk.h"
#include "tests/SlotCore/SlotCore/Assets/AssetTestKit.h"

namespace {

constexpr int64_t kThursday = 1767225600;  // 2026-01-01 00:00:00 UTC

// Configuration assets written for one test into its own resources folder.
class SlotConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The original folder has to be read before SetResourcesDir replaces it, since the built-in
    // tests switch back to it later.
    builtin_ = core::Paths::ResourcesDir();
    res_ = h.dataDir() + "/res";
    std::filesystem::create_directories(res_ + "/Configs");
    core::Paths::SetResourcesDir(res_);
    OrvelSdk::Instance().Init();
    // A missing crc asset is logged as an error, so an empty one is there by default for the tests
    // that expect a clean log.
    Write("crc", "{}");
  }
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(res_ + "/Configs/" + name + ".json", std::ios::binary) << text;
  }
  // A configuration whose "games" array holds the given theme objects.
  void WriteGames(const std::string& games, const std::string& file = "sc") {
    // The theme objects go between the array brackets as they are, so a caller passes several by
    // separating them with commas.
    Write(file, R"({"data": {"open-to-all": true, "redeem-url": "https://r.example/redeem",
                   "fan-page": "https://f.example", "email": "a@b.c", "apk-version-code": 120,
                   "games": [)" +
                    games + "]}}");
  }
  // Returns the same shared instance after rereading the assets. References to its themes should
  // be taken after this call, because the list is rebuilt.
  SlotConfig& Refresh() {
    SlotConfig::Inst().RefreshConfig();
    return SlotConfig::Inst();
  }

  testkit::Harness h;
  std::string builtin_;  // the source tree's resources
  std::string res_;
};

TEST_F(SlotConfigTest, ThemeKeysBecomeTheDescriptor) {
  // The checksum is above the signed 32-bit maximum of 2147483647, so it shows that the value is
  // kept unsigned.
  Write("crc", R"({"theme_zeus": 3735928559})");
  WriteGames(
      R"({"name": "theme_zeus", "display-name": "Zeus", "package": "theme_logo_online", "builtin": true,
                 "is-ad": true, "coming-soon": false, "version-code": 3, "apk-version-code": 90,
                 "unlock-level": 12, "task-weight": 4, "portrait": true})");
  SlotConfig& c = Refresh();
  EXPECT_TRUE(c._openToAll);
  EXPECT_EQ(c._redeemUrl, "https://r.example/redeem");
  EXPECT_EQ(c._fanPage, "https://f.example");
  EXPECT_EQ(c._email, "a@b.c");
  EXPECT_EQ(c._apkVersionCode, 120);
  ASSERT_EQ(c._games.size(), 1u);
  const SlotTheme& t = *c._games[0];
  EXPECT_EQ(t._name, "theme_zeus");
  EXPECT_EQ(t._displayName, "Zeus");
  EXPECT_FALSE(t._isVip);
  // The icon comes from the "package" key. It names the package in the skeleton URL below, while
  // the small and big loader URLs use the fixed package theme_logo.
  EXPECT_EQ(t._icon, "theme_logo_online");
  EXPECT_TRUE(t._builtin && t._ad && t._portrait);
  EXPECT_FALSE(t._comingSoon);
  EXPECT_EQ(t._versionCode, 3);
  EXPECT_EQ(t._requireVersion, 90);
  EXPECT_EQ(t._minLevel, 12);
  EXPECT_EQ(t._taskWeight, 4);
  EXPECT_EQ(t._crc, 3735928559u);
  EXPECT_EQ(t.LoaderSmallUrl(), "ui://theme_logo/small_theme_zeus");
  EXPECT_EQ(t.LoaderBigUrl(), "ui://theme_logo/big_theme_zeus");
  EXPECT_EQ(t.IconSkeletonUrl(), "ui://theme_logo_online/theme_zeus");
  EXPECT_EQ(t.SmallAniName(), "Small_theme_zeus");
  EXPECT_EQ(t.BigAniName(), "Big_theme_zeus");
  EXPECT_EQ(c.GetTheme("theme_zeus"), c._games[0]);
  // Lookup is by exact name, so a different case finds no theme and gives null.
  EXPECT_EQ(c.GetTheme("theme_Zeus"), nullptr);
}

TEST_F(SlotConfigTest, VipPrefixAndTaskWeight) {
  struct Case {
    const char* themeKeys;
    const char* displayName;
    bool vip;
    int taskWeight;
  };
  // The mark is the exact text "VIP_" at the start of the display name, and it is cut off:
  // "VIP_Vero 777" becomes "Vero 777" and "VIP_" alone becomes empty. Lower case, a missing
  // underscore or a later position leaves the name as it is. Task weights below 1, or absent,
  // become 1.
  const Case cases[] = {
      {R"("display-name": "VIP_Vero 777", "task-weight": 5)", "Vero 777", true, 5},
      {R"("display-name": "VIP", "task-weight": 0)", "VIP", false, 1},
      {R"("display-name": "VIP_", "task-weight": 1)", "", true, 1},
      {R"("display-name": "vip_Zeus")", "vip_Zeus", false, 1},
      {R"("display-name": "Zeus VIP_", "task-weight": -4)", "Zeus VIP_", false, 1},
      {R"("task-weight": 2)", "null", false, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.themeKeys);
    WriteGames(std::string(R"({"name": "theme_x", )") + c.themeKeys + "}");
    const SlotTheme& t = *Refresh()._games.at(0);
    EXPECT_EQ(t._displayName, c.displayName);
    EXPECT_EQ(t._isVip, c.vip);
    EXPECT_EQ(t._taskWeight, c.taskWeight);
  }
}

TEST_F(SlotConfigTest, MissingKeysReadAsFalseZeroAndNull) {
  Write("crc", "{}");
  WriteGames("{}");
  const SlotTheme& t = *Refresh()._games.at(0);
  EXPECT_EQ(t._name, "null");
  EXPECT_EQ(t._icon, "null");
  EXPECT_FALSE(t._builtin || t._ad || t._comingSoon || t._portrait);
  EXPECT_EQ(t._minLevel, 0);
  EXPECT_EQ(t._requireVersion, 0);
  EXPECT_EQ(t._crc, 0u);
}

TEST_F(SlotConfigTest, WeekendsAndTheRemoteDefaultThemeOpenThemes) {
  struct Case {
    const char* day;
    int64_t now;
    const char* defaultTheme;
    int zeus, athena;
  };
  // The offsets count days from Thursday: two days less one second is the last moment of Friday,
  // and two full days is Saturday 00:00. A weekend sets both levels to 0, whereas the remote
  // default theme opens just the theme it names, so on Friday zeus stays at 10.
  const Case cases[] = {
      {"Thursday", kThursday, "", 10, 40},
      {"Friday 23:59:59", kThursday + 2 * 86400 - 1, "", 10, 40},
      {"Saturday 00:00", kThursday + 2 * 86400, "", 0, 0},
      {"Sunday", kThursday + 3 * 86400 + 5000, "", 0, 0},
      {"Monday", kThursday + 4 * 86400, "", 10, 40},
      {"Friday, remote default theme", kThursday + 86400, "theme_legendofathena", 10, 0},
  };
  WriteGames(
      R"({"name": "theme_zeus", "unlock-level": 10}, {"name": "theme_legendofathena", "unlock-level": 40})");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.day);
    core::Clock::Get().Set(c.now);
    // Set for each row, empty included, so that a default theme from one row cannot reach the
    // next.
    h.sdk()->SetRemoteString("default_theme", c.defaultTheme);
    h.log().Clear();
    SlotConfig& cfg = Refresh();
    EXPECT_EQ(cfg._games[0]->_minLevel, c.zeus);
    EXPECT_EQ(cfg._games[1]->_minLevel, c.athena);
    // zeus is 0 in the weekend rows and nowhere else, so it doubles as the flag for the expected
    // log line.
    EXPECT_EQ(h.log().Contains("Is weekend"), c.zeus == 0);
  }
}

TEST_F(SlotConfigTest, TheWeekendFollowsTheLocalDay) {
  // Friday 20:00 UTC is already Saturday 04:00 at UTC+8.
  core::Clock::Get().SetUtcOffset(8 * 3600);
  core::Clock::Get().Set(kThursday + 86400 + 20 * 3600);
  WriteGames(R"({"name": "theme_zeus", "unlock-level": 10})");
  // By UTC it is still Friday and the level would stay 10; the 0 shows that the offset is applied
  // before the weekday is taken.
  EXPECT_EQ(Refresh()._games[0]->_minLevel, 0);
}

// The count asks the asset packages which theme packages are on the device.
class SlotConfigAssetsTest : public assettest::AssetFixture {};

// A theme counts when it is on the device, is not coming soon and its level is within the player's
// shown level, which is the stored level plus one. Stored level 4 shows as 5 and opens theme_a and
// theme_b; stored level 5 shows as 6 and adds theme_e. theme_c, theme_d and theme_f never count,
// although their level is 1.
TEST_F(SlotConfigAssetsTest, UnlockedCountSkipsComingSoonLockedAndMissingThemes) {
  std::vector<assettest::SourceFile> files = assettest::BaseFiles();
  for (const char* theme : {"theme_a", "theme_b", "theme_c", "theme_d", "theme_e"})
    files.push_back({std::string(theme) + "/data.json", std::string(R"({"theme": ")") + theme + "\"}"});
  // theme_d is only on the CDN; theme_f is in no package at all.
  PackBuiltin(files, "1-0-0-0", {"common", "theme_a", "theme_b", "theme_c", "theme_e"});
  const std::string res = dataDir() + "/res";
  assettest::WriteText(res + "/Configs/crc.json", "{}");
  assettest::WriteText(res + "/Configs/sc.json", R"({"data": {"games": [
      {"name": "theme_a", "unlock-level": 1}, {"name": "theme_b", "unlock-level": 5},
      {"name": "theme_c", "unlock-level": 1, "coming-soon": true}, {"name": "theme_d", "unlock-level": 1},
      {"name": "theme_e", "unlock-level": 6}, {"name": "theme_f", "unlock-level": 1}]}})");
  // This fixture does not keep the original folder, so the test saves it here and puts it back at
  // the end.
  const std::string builtin = core::Paths::ResourcesDir();
  core::Paths::SetResourcesDir(res);
  SlotConfig& c = SlotConfig::Inst();
  c.RefreshConfig();
  ASSERT_EQ(c._games.size(), 6u);
  EXPECT_EQ(c.GetUnlockThemeCount(), 0) << "nothing is on the device before the packages start";

  // The refresh came first and is not repeated: the count asks the packages at the time of the
  // call, so it changes from 0 to 1 without rereading the configuration.
  ASSERT_TRUE(InitAssets());
  EXPECT_EQ(c.GetUnlockThemeCount(), 1) << "no player: shown level 1";
  SlotPlayer::Create("p1")->SetLevel(4);
  EXPECT_EQ(c.GetUnlockThemeCount(), 2) << "shown level 5 opens theme_b";
  SlotPlayer::Inst()->SetLevel(5);
  EXPECT_EQ(c.GetUnlockThemeCount(), 3);
  EXPECT_TRUE(c._games[2]->IsCached()) << "coming soon, though on the device";
  EXPECT_FALSE(c._games[3]->IsCached());
  EXPECT_FALSE(c._games[5]->IsCached());
  core::Paths::SetResourcesDir(builtin);
}

TEST_F(SlotConfigTest, BrokenOrMissingAssetsGiveAnEmptyThemeList) {
  struct Case {
    const char* what;
    const char* sc;   // null: no file
    const char* crc;  // null: no file
    size_t themes;
  };
  const Case cases[] = {
      {"no configuration", nullptr, "{}", 0},
      {"configuration is not JSON", R"({"data": {"games": [)", "{}", 0},
      {"configuration is a number", "42", "{}", 0},
      {"games is not an array", R"({"data": {"games": {"name": "theme_a"}}})", "{}", 0},
      {"no crc", R"({"data": {"games": [{"name": "theme_a"}]}})", nullptr, 1},
      {"crc is not JSON", R"({"data": {"games": [{"name": "theme_a"}]}})", "{,", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The folder is emptied for each row, which also removes the crc file written by SetUp; a null
    // entry then really means no file.
    std::filesystem::remove_all(res_ + "/Configs");
    std::filesystem::create_directories(res_ + "/Configs");
    if (c.sc) Write("sc", c.sc);
    if (c.crc) Write("crc", c.crc);
    // Three leftover themes are planted so that an empty result proves the refresh cleared the
    // list, not that it was empty already.
    SlotConfig::Inst()._games.assign(3, std::make_shared<SlotTheme>());
    h.log().Clear();
    SlotConfig& cfg = Refresh();
    EXPECT_EQ(cfg._games.size(), c.themes);
    // The unlock flags follow the theme list in length, even when the refresh fails.
    EXPECT_EQ(cfg._unlocks.size(), c.themes);
    // Errors are expected for an absent file or text that does not parse. The number 42 and an
    // object under "games" are valid JSON, so they give no themes but log nothing. A bad crc file
    // is logged too, yet the theme is still loaded.
    const bool broken =
        !c.sc || !c.crc || std::string(c.sc) == R"({"data": {"games": [)" || std::string(c.crc) == "{,";
    EXPECT_EQ(h.log().Errors() > 0, broken);
    EXPECT_EQ(cfg._apkVersionCode, 0);
  }
}

TEST_F(SlotConfigTest, ThemeUnlocksRecordIsReadAgainstTheThemeList) {
  WriteGames(R"({"name": "theme_a"}, {"name": "theme_b"}, {"name": "theme_c"})");
  SlotDB::InitWithUUID("p1");
  // Five flags for three themes: the last two are for themes no longer configured.
  ASSERT_TRUE(SlotDB::SaveDB("theme_unlocks", 1, [](core::ByteWriter& w, int32_t, int32_t salt) {
    SlotDB::WriteInt(w, SlotDB::AddSalt(int32_t{5}, salt));
    for (bool b : {true, false, true, true, true})
      SlotDB::WriteBool(w, b);
  }));
  SlotConfig& c = Refresh();
  EXPECT_EQ(c._unlocks, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(h.log().Errors(), 0);
  // Index 3 is the first past the three themes, even though the saved record held a flag there;
  // outside the list the answer is false.
  EXPECT_FALSE(c.GetUnlock(3));
  EXPECT_FALSE(c.GetUnlock(-1));

  c.SetUnlocks(1, true);
  // Index 7 has no theme, so this call must neither grow the list nor disturb it, while the change
  // at index 1 has to survive the refresh.
  c.SetUnlocks(7, true);
  Refresh();
  EXPECT_EQ(c._unlocks, (std::vector<bool>{true, true, true}));
}

TEST_F(SlotConfigTest, GroupCReadsItsOwnConfiguration) {
  WriteGames(R"({"name": "theme_a"})", "sc");
  WriteGames(R"({"name": "theme_map1"}, {"name": "theme_map2"})", "sc_c");
  EXPECT_EQ(Refresh()._games.size(), 1u) << "before login: group A's file";
  // The active test group decides which file a refresh reads, so switching it takes effect at the
  // next refresh; the two files hold different theme counts to tell them apart.
  ABTestManager::Instance().abTest = std::make_unique<AbTest_C>();
  EXPECT_EQ(Refresh()._games.at(1)->_name, "theme_map2");
}

TEST(SlotConfig, VersionCodesComeFromTheSdk) {
  struct Case {
    bool sdkUp;
    int32_t code;
    int expected;
  };
  // Without the simulated SDK there is nothing to receive the code 123, and both version codes
  // fall back to 1.
  for (const Case& c : {Case{true, 123, 123}, Case{false, 123, 1}}) {
    SCOPED_TRACE(c.sdkUp);
    testkit::HarnessOptions options;
    options.simulatedSdk = c.sdkUp;
    testkit::Harness h(options);
    if (h.sdk()) h.sdk()->SetVersionCode(c.code);
    OrvelSdk::Instance().Init();
    SlotConfig& cfg = SlotConfig::Inst();
    EXPECT_EQ(cfg._appVersionCode, c.expected);
    EXPECT_EQ(cfg._apkVersionCode, c.expected);
    EXPECT_TRUE(cfg.MatchVersion(c.expected));
    // A required version equal to the app's own passes and one higher fails, so the requirement is
    // a minimum. SlotTheme::IsMatchApp follows the same rule.
    EXPECT_FALSE(cfg.MatchVersion(c.expected + 1));
    SlotTheme t;
    t._requireVersion = c.expected;
    EXPECT_TRUE(t.IsMatchApp());
    t._requireVersion = c.expected + 1;
    EXPECT_FALSE(t.IsMatchApp());
  }
}

TEST_F(SlotConfigTest, SmallSettings) {
  SlotConfig& c = SlotConfig::Inst();
  SlotDB::InitWithUUID("p1");
  // The apk code is one ahead of the app code, which is what makes an upgrade due.
  c._appVersionCode = 100;
  c._apkVersionCode = 101;
  EXPECT_TRUE(c.NeedUpgrade());
  EXPECT_EQ(c.UpgradeCoin(), 1000000);
  c.UpgradeAlerted();
  // The saved key ends in the running app's version, 100, not the newer 101. Once it is set the
  // reward drops from 1000000 to 0.
  EXPECT_EQ(SlotDB::Inst("default").GetInt("upgrade-alerted100"), 1);
  EXPECT_EQ(c.UpgradeCoin(), 0);
  c.GotoTermURL();
  c.GotoPrivacyURL();
  c.GotoFackBookURL();
  EXPECT_EQ(
      h.world().app().openedUrls(),
      (std::vector<std::string>{SlotConfig::kTermUrl, SlotConfig::kPrivacyUrl, SlotConfig::kFanPageUrl}));
}

// The built-in assets the game starts on.
TEST_F(SlotConfigTest, BuiltInCatalogListsEveryTheme) {
  core::Paths::SetResourcesDir(builtin_);
  // Keep this in alphabetical order: it is compared with names taken from a std::set, which
  // iterates sorted.
  const std::vector<std::string> expected = {"theme_buffalowild",       "theme_creepyhalloween",
                                             "theme_dadedudava",        "theme_dragonfury",
                                             "theme_dragonlegend",      "theme_dragonvstiger",
                                             "theme_eastercarnival",    "theme_emperorstreasure",
                                             "theme_gazeofmedusa",      "theme_ghostpirate",
                                             "theme_goldendragon",      "theme_goldentrain",
                                             "theme_happyhalloween",    "theme_happythanksgiving",
                                             "theme_legendofathena",    "theme_legendofnezha",
                                             "theme_machine",           "theme_magicunicorn",
                                             "theme_magicword",         "theme_mayanlegend",
                                             "theme_megafortune",       "theme_minertreasure",
                                             "theme_monkeyking",        "theme_mysteryofegypt",
                                             "theme_nirvanarebirth",    "theme_phantomrevel",
                                             "theme_pinataparty",       "theme_poweroffreedom",
                                             "theme_richpiggy",         "theme_roadtobillionaire",
                                             "theme_royalganesh",       "theme_sambamania",
                                             "theme_santagifts",        "theme_santasfavor",
                                             "theme_shiningdiamond",    "theme_snowwhite",
                                             "theme_thanksgivingparty", "theme_thegoldenlotus",
                                             "theme_vampire",           "theme_vegascash",
                                             "theme_vegasnight",        "theme_vero777",
                                             "theme_westerntales",      "theme_wildpixies",
                                             "theme_wonderfullamp",     "theme_zeus",
                                             "theme_zizurevabingo"};
  // Group C has to come second, because the test group set for it stays in place afterwards.
  for (bool groupC : {false, true}) {
    SCOPED_TRACE(groupC ? "sc_c" : "sc");
    if (groupC) ABTestManager::Instance().abTest = std::make_unique<AbTest_C>();
    h.log().Clear();
    SlotConfig& c = Refresh();
    EXPECT_EQ(h.log().Errors(), 0);
    std::set<std::string> names;
    int vip = 0, soon = 0, lastLevel = 0;
    for (const auto& t : c._games) {
      names.insert(t->_name);
      vip += t->_isVip;
      EXPECT_NE(t->_crc, 0u) << t->_name;
      EXPECT_NE(t->_displayName.rfind("VIP_", 0), 0u);
      // Themes that are coming soon are left out of the level order and the version check, so
      // lastLevel carries over them.
      if (t->_comingSoon) {
        ++soon;
        continue;
      }
      // Themes are listed by rising unlock level, and equal levels may follow each other.
      EXPECT_GE(t->_minLevel, lastLevel) << t->_name;
      lastLevel = t->_minLevel;
      EXPECT_TRUE(t->IsMatchApp()) << t->_name;
    }
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.end()), expected);
    // The set above hides duplicates, so the list's own size is compared as well: a theme listed
    // twice would pass the name check but fail here.
    EXPECT_EQ(c._games.size(), expected.size());
    EXPECT_GE(vip, 2);
    EXPECT_EQ(soon, 0) << "every built-in theme opens";
    EXPECT_EQ(c._games.front()->_name, "theme_dragonfury");
    EXPECT_TRUE(c._games.front()->_builtin);
  }
  EXPECT_EQ(SlotRandom::RandomTheme(), "any") << "no descriptor opens itself to the daily tasks";
}

// Levels may repeat from one entry to the next but bets must strictly rise. Both start from 0, so
// the first bet has to be positive.
TEST_F(SlotConfigTest, BuiltInBetTablesRiseInLevelAndBet) {
  core::Paths::SetResourcesDir(builtin_);
  for (const char* name : {"Configs/data", "Configs/data_b"}) {
    SCOPED_TRACE(name);
    const auto text = engine::Resources::LoadText(name);
    ASSERT_TRUE(text);
    const json::Node table = json::Parse(*text);
    ASSERT_TRUE(table.IsArray());
    ASSERT_GE(table.size(), 10u);
    int64_t level = 0, bet = 0;
    for (const json::Node& e : table) {
      EXPECT_GE(e["level"].AsInt64(), level);
      EXPECT_GT(e["bet"].AsInt64(), bet);
      level = e["level"].AsInt64();
      bet = e["bet"].AsInt64();
    }
    // The first row has to start at level 1, so that the lowest level has a bet.
    EXPECT_EQ(table[0]["level"].AsInt(), 1);
  }
}

}  // namespace
