/*
 * Checks the OrvelSdk bridge from both sides: what callers get while it is down, and what reaches
 * the simulated SDK once Init has opened it. One shared list of calls with their neutral answers
 * runs against a missing entry class and against a bridge that was not initialised. With the
 * bridge up, a table compares each result with the call the SDK recorded. The device id tests
 * follow the id from the SDK or from a local file in the data directory to the save folder named
 * after it.
 */
#include "SlotCore/SDK/OrvelSdk.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "SlotCore/SDK/ADSDK.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Files.h"
#include "platform/core/Lazy.h"
#include "platform/core/Paths.h"
#include "platform/core/TextUtil.h"
#include "platform/testing/Harness.h"
#include "sdk_bridge/SimulatedSdk.h"

namespace {

// The bridge is down: no SDK classes on the Java bridge.
testkit::HarnessOptions NoSdk() {
  testkit::HarnessOptions options;
  options.simulatedSdk = false;
  return options;
}

using K = OrvelSdk::ConfigKeys;

std::string B(bool v) {
  return v ? "true" : "false";
}

// Every call of the bridge with the value it answers while down ("" for calls without a result).
struct NeutralCase {
  const char* name;
  // Takes the bridge as an argument so that one list serves both tests, and turns each result into
  // text so that calls of different types compare alike. The ADSDK entry ignores the argument and
  // goes through the static wrapper.
  std::function<std::string(OrvelSdk&)> call;
  std::string neutral;
};

std::vector<NeutralCase> NeutralCases() {
  return {
      {"ShowBannerAd",
       [](OrvelSdk& s) {
         s.ShowBannerAd("default", OrvelSdk::BannerAdPosition::POSITION_CENTER_BOTTOM, "default");
         return std::string();
       },
       ""},
      {"CloseBannerAd",
       [](OrvelSdk& s) {
         s.CloseBannerAd("default");
         return std::string();
       },
       ""},
      {"HasInterstitialAd", [](OrvelSdk& s) { return B(s.HasInterstitialAd()); }, "false"},
      {"ShowInterstitialAd",
       [](OrvelSdk& s) {
         s.ShowInterstitialAd("t", "p", std::nullopt);
         return std::string();
       },
       ""},
      {"HasRewardedAd", [](OrvelSdk& s) { return B(s.HasRewardedAd()); }, "false"},
      {"ADSDK::HasRewardedAd", [](OrvelSdk&) { return B(ADSDK::HasRewardedAd()); }, "false"},
      {"ShowRewardedAd",
       [](OrvelSdk& s) {
         s.ShowRewardedAd("default", "default", std::nullopt);
         return std::string();
       },
       ""},
      {"Pay",
       [](OrvelSdk& s) {
         s.Pay(3);
         // Asking for the bill shows whether Pay noted it before finding the bridge closed; a true
         // here would let a later success for bill 3 be credited.
         return B(s.TakePendingBill(3));  // a skipped payment leaves nothing pending
       },
       "false"},
      {"GetPaymentDatas", [](OrvelSdk& s) { return s.GetPaymentDatas(); }, "{}"},
      {"TrackEventToFirebase",
       [](OrvelSdk& s) {
         s.TrackEventToFirebase("e", nullptr);
         return std::string();
       },
       ""},
      {"TrackEventToAppsflyer",
       [](OrvelSdk& s) {
         s.TrackEventToAppsflyer("e", json::OrderedMap());
         return std::string();
       },
       ""},
      {"GetRemoteConfigBoolean",
       [](OrvelSdk& s) { return B(s.GetRemoteConfigBoolean("local_notification")); }, "false"},
      {"GetRemoteConfigString", [](OrvelSdk& s) { return s.GetRemoteConfigString("default_theme"); }, ""},
      {"GetOrvelRemoteConfigString", [](OrvelSdk& s) { return s.GetOrvelRemoteConfigString("InterAdJson"); },
       ""},
      {"LoadNotificationPermissionState",
       [](OrvelSdk& s) { return std::to_string(s.LoadNotificationPermissionState()); }, "0"},
      {"RequestNotificationPermission",
       [](OrvelSdk& s) {
         s.RequestNotificationPermission();
         return std::string();
       },
       ""},
      {"PushNotificationTask",
       [](OrvelSdk& s) {
         s.PushNotificationTask("tag", "t", "s", "b", "si", "li", "bp", 60, 900, true, std::nullopt, false);
         return std::string();
       },
       ""},
      {"CancelNotification",
       [](OrvelSdk& s) {
         s.CancelNotification("tag");
         return std::string();
       },
       ""},
      {"GetConfig(APP_ID)", [](OrvelSdk& s) { return s.GetConfig(K::CONFIG_KEY_APP_ID); }, ""},
      {"GetConfig(VERSION_CODE)", [](OrvelSdk& s) { return s.GetConfig(K::CONFIG_KEY_VERSION_CODE); }, ""},
      {"GetConfig(NETWORK_TYPE)", [](OrvelSdk& s) { return s.GetConfig(K::SDK_KEY_NETWORK_TYPE); }, ""},
      {"Toast",
       [](OrvelSdk& s) {
         s.Toast("hello");
         return std::string();
       },
       ""},
      {"ForceQuit",
       [](OrvelSdk& s) {
         s.ForceQuit();
         return std::string();
       },
       ""},
      {"IsDebug", [](OrvelSdk& s) { return B(s.IsDebug()); }, "false"},
  };
}

}  // namespace

TEST(OrvelSdk, EveryCallIsNeutralWhenTheEntryClassIsMissing) {
  testkit::Harness h(NoSdk());
  auto& sdk = OrvelSdk::Instance();
  sdk.Init();
  // Init returns normally when the class cannot be opened; the error line and up() are the only
  // signs of the failure.
  EXPECT_FALSE(sdk.up());
  EXPECT_TRUE(h.log().ContainsAt(core::LogLevel::Error, "unable to init sdk class com.orvel.sdk.OrvelSdk"));
  for (const auto& c : NeutralCases())
    EXPECT_EQ(c.call(sdk), c.neutral) << c.name;
}

TEST(OrvelSdk, NothingReachesTheSdkBeforeInit) {
  // The SDK classes are present this time and only Init is missing. Since the simulator has a
  // rewarded ad ready by default, the neutral false for it comes from the closed bridge and not
  // from the SDK.
  testkit::Harness h;
  auto& sdk = OrvelSdk::Instance();
  for (const auto& c : NeutralCases())
    EXPECT_EQ(c.call(sdk), c.neutral) << c.name;
  // Neutral answers alone would not prove this: a call could reach the SDK and have its result
  // dropped.
  EXPECT_EQ(h.sdk()->calls().size(), 0u) << h.sdk()->calls().Dump();
  EXPECT_TRUE(h.sdk()->analytics().empty());
}

TEST(OrvelSdk, InitOpensTheClassAndCallsOnCreateOnce) {
  testkit::Harness h;
  auto& sdk = OrvelSdk::Instance();
  sdk.Init();
  // The repeated Init must not open the SDK again, which the count of one onCreate call below
  // confirms.
  sdk.Init();
  EXPECT_TRUE(sdk.up());
  EXPECT_TRUE(h.sdk()->created());
  EXPECT_EQ(h.sdk()->calls().Count("onCreate"), 1);
  EXPECT_EQ(h.sdk()->calls().Last("onCreate")->Text(), "onCreate(<com.orvel.engine.GamePlayer$Activity>)");
  // The receiver is there from the start, whether or not the SDK answers.
  EXPECT_NE(h.world().scenes().FindByName("OrvelSdkListener"), nullptr);
  EXPECT_EQ(h.log().Errors(), 0);
}

TEST(OrvelSdk, AFailedOnCreateLeavesTheBridgeUp) {
  testkit::Harness h;
  auto& sdk = OrvelSdk::Instance();
  // The entry class is real and only the player class is missing. The player class supplies the
  // activity passed to onCreate, so that one call fails while the entry class stays open for the
  // rest.
  sdk.SetClassNames(OrvelSdk::kDefaultEntryClass, "com.orvel.engine.Missing");
  sdk.Init();
  EXPECT_TRUE(sdk.up());
  EXPECT_FALSE(h.sdk()->created());
  EXPECT_TRUE(
      h.log().ContainsAt(core::LogLevel::Error,
                         "sdk onCreate failed: unable to open the player class com.orvel.engine.Missing"));
  EXPECT_TRUE(sdk.HasRewardedAd()) << "later calls still go through";
}

TEST(OrvelSdk, HideSplashReachesTheActivityWithoutTheEntryClass) {
  testkit::Harness h;
  auto& sdk = OrvelSdk::Instance();
  // The reverse of the test above: no entry class, but a real player class. HideSplash uses only
  // the activity, so the splash can still be taken down when the SDK failed to load.
  sdk.SetClassNames("com.orvel.sdk.Missing", OrvelSdk::kDefaultPlayerClass);
  sdk.Init();
  ASSERT_FALSE(sdk.up());
  sdk.HideSplash();
  EXPECT_EQ(h.sdk()->splashHides(), 1);
  EXPECT_FALSE(h.sdk()->created());
}

TEST(OrvelSdk, HideSplashWithoutThePlayerClassIsLogged) {
  testkit::Harness h(NoSdk());
  // Init is not called, so the error comes from HideSplash itself, and it is logged and not thrown
  // to the caller.
  OrvelSdk::Instance().HideSplash();
  EXPECT_TRUE(
      h.log().ContainsAt(core::LogLevel::Error,
                         "hide splash failed: unable to open the player class com.orvel.engine.GamePlayer"));
}

TEST(OrvelSdk, CallsReachTheEntryClassWithJavaArgumentsAndResults) {
  testkit::Harness h;
  auto* sim = h.sdk();
  // Each value is set to something other than the neutral answer, so a result that came from a
  // closed bridge cannot pass for a real one.
  sim->SetInterstitialAvailable(true);
  sim->SetPaymentDatas(R"({"3":{"price":"$0.99"}})");
  sim->SetRemoteBool("local_notification", true);
  sim->SetRemoteString("default_theme", "theme_7");
  sim->SetOrvelRemoteString("InterAdJson", "[1]");
  sim->SetDebug(true);
  sim->SetAppId("42");
  sim->SetVersionCode(321);
  auto& sdk = OrvelSdk::Instance();
  sdk.Init();
  ASSERT_TRUE(sdk.up());

  struct Case {
    std::function<std::string()> call;
    std::string result;
    std::string wire;  // the call as the SDK recorded it
  };
  // The recorded text shows the Java types as well: a missing optional arrives as null, the two
  // times are longs (3600L, 900L) while the banner position is the int 4, and config keys go out
  // as their numbers, such as 8 for the version code. Order matters, since the notification pushed
  // in one row is cancelled in the next.
  const Case cases[] = {
      {[&] {
         sdk.ShowBannerAd("default", OrvelSdk::BannerAdPosition::POSITION_CENTER_BOTTOM, "default");
         return std::string();
       },
       "", R"(showBannerAd("default", 4, "default"))"},
      {[&] {
         sdk.CloseBannerAd("default");
         return std::string();
       },
       "", R"(closeBannerAd("default"))"},
      {[&] { return B(sdk.HasInterstitialAd()); }, "true", "hasInterstitialAd()"},
      {[&] {
         ADSDK::ShowInterstitialAd("inter", "lobby");
         return std::string();
       },
       "", R"(showInterstitialAd("inter", "lobby", null))"},
      {[&] { return B(ADSDK::HasRewardedAd()); }, "true", "hasRewardedAd()"},
      {[&] {
         ADSDK::ShowRewardedAd("t", "p", std::string("info"));
         return std::string();
       },
       "", R"(showRewardedAd("t", "p", "info"))"},
      {[&] { return sdk.GetPaymentDatas(); }, R"({"3":{"price":"$0.99"}})", "getPaymentDatas()"},
      {[&] { return B(sdk.GetRemoteConfigBoolean("local_notification")); }, "true",
       R"(getRemoteConfigBoolean("local_notification"))"},
      {[&] { return sdk.GetRemoteConfigString("default_theme"); }, "theme_7",
       R"(getRemoteConfigString("default_theme"))"},
      {[&] { return sdk.GetOrvelRemoteConfigString("InterAdJson"); }, "[1]",
       R"(getOrvelRemoteConfigString("InterAdJson"))"},
      {[&] { return std::to_string(sdk.LoadNotificationPermissionState()); }, "2",
       "loadNotificationPermissionState()"},
      {[&] {
         sdk.PushNotificationTask("gift", "Title", "Sub", "Big", "small", "large", "pic", 3600, 900, true,
                                  std::nullopt, false);
         return std::string();
       },
       "",
       R"(pushNotificationTask("gift", "Title", "Sub", "Big", "small", "large", "pic", 3600L, 900L, true, null, false))"},
      {[&] {
         sdk.CancelNotification("gift");
         return std::string();
       },
       "", R"(cancelNotification("gift"))"},
      {[&] { return sdk.GetConfig(K::CONFIG_KEY_APP_ID); }, "42", "getConfig(1)"},
      {[&] { return sdk.GetConfig(K::CONFIG_KEY_VERSION_CODE); }, "321", "getConfig(8)"},
      {[&] { return sdk.GetConfig(K::CONFIG_KEY_UUID); }, sim->deviceId(), "getConfig(11)"},
      {[&] { return sdk.GetConfig(K::SDK_KEY_NETWORK_TYPE); }, "wifi", "getConfig(22)"},
      {[&] {
         sdk.Toast("hi");
         return std::string();
       },
       "", R"(toast("hi"))"},
      {[&] { return B(sdk.IsDebug()); }, "true", "isDebug()"},
      {[&] {
         sdk.ForceQuit();
         return std::string();
       },
       "", "forceQuit()"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.call(), c.result) << c.wire;
    // Stops the test if no call was recorded, because the next line reads through this pointer.
    ASSERT_NE(sim->calls().Last(), nullptr);
    EXPECT_EQ(sim->calls().Last()->Text(), c.wire);
  }
  EXPECT_TRUE(sim->forceQuit());
  EXPECT_EQ(sim->notifications().count("gift"), 0u);  // pushed, then cancelled
  EXPECT_EQ(h.log().Errors(), 0);                     // every argument list fitted its Java signature
}

TEST(OrvelSdk, AnalyticsWithoutAMapSendEmptyObject) {
  testkit::Harness h;
  auto& sdk = OrvelSdk::Instance();
  sdk.Init();
  // A null map and an empty map both become "{}", so the SDK always has an object to parse.
  sdk.TrackEventToFirebase("no_params", nullptr);
  json::OrderedMap data;
  data.Set("theme_id", "theme_1");
  // Set as a number and sent without quotes, while the theme id stays a string.
  data.Set("total_spins", 12);
  sdk.TrackEventToAppsflyer("with_params", data);
  const auto& events = h.sdk()->analytics();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].backend, "firebase");
  EXPECT_EQ(events[0].json, "{}");
  EXPECT_EQ(events[1].backend, "appsflyer");
  EXPECT_EQ(events[1].json, R"({"theme_id":"theme_1","total_spins":12})");
}

// ---- the local device id: with no id from the SDK, saves still get a directory of their own

TEST(OrvelSdkDeviceId, BridgeDownGivesAStableLocalIdKeptInTheDataDirectory) {
  testkit::Harness h(NoSdk());
  OrvelSdk::Instance().Init();
  const std::string id = OrvelSdk::Instance().GetConfig(K::CONFIG_KEY_UUID);
  ASSERT_FALSE(id.empty());
  // The id becomes a folder name, so a slash would split it into two levels.
  EXPECT_EQ(id.find('/'), std::string::npos);
  EXPECT_TRUE(h.log().ContainsAt(core::LogLevel::Info, "using the new local id " + id));
  // The file keeps the id with a line break at its end, which has to be cut off again when the
  // file is read.
  EXPECT_EQ(core::Files::ReadText(core::Paths::Data(OrvelSdk::kLocalDeviceIdFile)).value_or(""), id + "\n");
  EXPECT_EQ(OrvelSdk::Instance().GetConfig(K::CONFIG_KEY_UUID), id);

  // A later run (a fresh bridge) reads the same id back and says so.
  h.log().Clear();
  // A separate object instead of Instance(), so it holds no id from above and has to read the
  // file. The log wording tells the two apart: "the new local id" when one is made, "the local id"
  // when one is read.
  OrvelSdk later;
  EXPECT_EQ(later.GetConfig(K::CONFIG_KEY_UUID), id);
  EXPECT_TRUE(h.log().ContainsAt(core::LogLevel::Info, "using the local id " + id));
}

TEST(OrvelSdkDeviceId, ACorruptIdFileIsReplaced) {
  // Two texts with no id in them and three that fail as a folder name because of dots and slashes,
  // a space, or a slash.
  const char* corrupt[] = {"", "  \n", "../../elsewhere", "has space", "a/b"};
  for (const char* text : corrupt) {
    // Made anew for each text, because an id remembered from the previous round would be returned
    // without looking at the file.
    testkit::Harness h(NoSdk());
    const std::string path = core::Paths::Data(OrvelSdk::kLocalDeviceIdFile);
    // Has to be written before the first request for the id, which is when the file is read.
    ASSERT_TRUE(core::AtomicWrite(path, std::string_view(text)));
    const std::string id = OrvelSdk::Instance().GetConfig(K::CONFIG_KEY_UUID);
    EXPECT_FALSE(id.empty()) << text;
    EXPECT_NE(id, text);
    EXPECT_TRUE(h.log().ContainsAt(core::LogLevel::Error, "is corrupt; making a new id")) << text;
    EXPECT_EQ(core::Files::ReadText(path).value_or(""), id + "\n") << text;
  }
}

TEST(OrvelSdkDeviceId, AFailedWriteKeepsTheIdForThisRun) {
  testkit::Harness h(NoSdk());
  std::string id;
  {
    // Makes the rename that would put the finished file in place fail. The scope ends before the
    // checks, so the second request below runs without the fault.
    core::ScopedAtomicFault fault(core::AtomicStep::Rename);
    id = OrvelSdk::Instance().GetConfig(K::CONFIG_KEY_UUID);
  }
  EXPECT_FALSE(id.empty());
  EXPECT_TRUE(h.log().ContainsAt(core::LogLevel::Error, "cannot keep the local device id"));
  EXPECT_FALSE(core::Files::Exists(core::Paths::Data(OrvelSdk::kLocalDeviceIdFile)));
  // No file exists at this point, so the same id can only come from memory. Without that, one run
  // could spread its saves over two folders.
  EXPECT_EQ(OrvelSdk::Instance().GetConfig(K::CONFIG_KEY_UUID), id);
}

TEST(OrvelSdkDeviceId, TheSdkIdWinsAndAnEmptyOneFallsBack) {
  testkit::Harness h;
  auto& sdk = OrvelSdk::Instance();
  sdk.Init();
  const std::string sdkId = h.sdk()->deviceId();
  ASSERT_FALSE(sdkId.empty());
  EXPECT_EQ(sdk.GetConfig(K::CONFIG_KEY_UUID), sdkId);
  // While the SDK supplies an id, none is made locally and no file is written.
  EXPECT_FALSE(core::Files::Exists(core::Paths::Data(OrvelSdk::kLocalDeviceIdFile)));

  // The id is looked up from the SDK on each request, so this change is seen at once even though
  // the previous call returned a good one.
  h.sdk()->SetDeviceId("");
  const std::string local = sdk.GetConfig(K::CONFIG_KEY_UUID);
  EXPECT_FALSE(local.empty());
  EXPECT_NE(local, sdkId);
  EXPECT_TRUE(core::Files::Exists(core::Paths::Data(OrvelSdk::kLocalDeviceIdFile)));
  EXPECT_EQ(h.log().Errors(), 0) << "no id is not a fault";
}

// The id names the save folder: one the folder rule refuses puts the player
// under the local id instead, never in "Db/" itself or outside it.
TEST(OrvelSdkDeviceId, AnSdkIdUnsafeAsAFolderFallsBackToTheLocalId) {
  struct Case {
    std::string id;
    bool safe;
  };
  // The two lengths sit on either side of the limit: 64 characters pass and 65 do not. The rows
  // with dots and slashes would lead to "Db/" itself, to a folder below it or out of it. A space,
  // a tab or a letter outside ASCII is refused as well.
  const Case cases[] = {
      {"dev-42", true},
      {std::string(64, 'a'), true},
      {"..", false},
      {".", false},
      {"/", false},
      {"a/b", false},
      {"../../etc", false},
      {"has space", false},
      {"x\ty", false},
      {"Zo\xC3\xAB", false},
      {std::string(65, 'a'), false},
  };
  for (const auto& c : cases) {
    // All rows share the checks below, so the trace names the id that failed.
    SCOPED_TRACE(c.id);
    testkit::Harness h;
    auto& sdk = OrvelSdk::Instance();
    sdk.Init();
    h.sdk()->SetDeviceId(c.id);
    const std::string uuid = sdk.GetConfig(K::CONFIG_KEY_UUID);
    // Creating the player points SlotDB at its save folder, which is what the last two checks look
    // at.
    SlotPlayer::Create(uuid);
    if (c.safe) {
      EXPECT_EQ(uuid, c.id);
      EXPECT_EQ(h.log().Errors(), 0);
    } else {
      // The id returned must match the one kept in the file, with the line break trimmed off
      // before comparing.
      EXPECT_EQ(uuid,
                core::Trim(core::Files::ReadText(core::Paths::Data(OrvelSdk::kLocalDeviceIdFile)).value()));
      EXPECT_TRUE(h.log().ContainsAt(core::LogLevel::Error, "cannot name a save folder; using the local id"));
      // Exactly one error: the refusal is reported once, and neither making the local id nor
      // creating the player adds another.
      EXPECT_EQ(h.log().Errors(), 1);
    }
    // Checked for accepted and refused ids alike: the folder sits directly under "Db" and bears
    // the id that GetConfig returned, not the one the SDK gave.
    EXPECT_EQ(SlotDB::RootDir(), core::Paths::Join(core::Paths::Data("Db"), uuid));
    EXPECT_TRUE(core::Files::IsDirectory(SlotDB::RootDir()));
  }
}

TEST(OrvelSdkDeviceId, EveryDataDirectoryGetsItsOwnLocalIdWhateverTheSeed) {
  std::set<std::string> ids;
  for (int install = 0; install < 3; ++install) {
    testkit::Harness h(NoSdk());  // the same world seed every time
    const std::string id = OrvelSdk::Instance().GetConfig(K::CONFIG_KEY_UUID);
    // A locally made id has to pass the same folder rule as an SDK id, or the fallback would
    // itself be refused. Its 36 characters are well under the limit of 64.
    EXPECT_TRUE(SlotDB::IsSafeUUID(id)) << id;
    EXPECT_EQ(id.size(), 36u);
    ids.insert(id);
  }
  // The set drops repeats, so it holds three entries only if no two directories got the same id.
  // Ids drawn from the world seed would collapse to one.
  EXPECT_EQ(ids.size(), 3u);
}
