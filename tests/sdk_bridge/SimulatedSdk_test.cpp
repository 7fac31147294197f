/*
 * Checks the simulated SDK from the game's side: calls enter through the jni entry class or the
 * activity object, and replies come back as messages to the listener when the world steps. Tests
 * set outcomes on w.sdk first, make the call, step the world, then compare the received list or
 * the records the SDK keeps. Nothing arrives inside a call, so a test must step before it expects
 * a reply. The device id tests also build several worlds over one directory to see what persists
 * between runs.
 */
#include "sdk_bridge/SimulatedSdk.h"

#include <gtest/gtest.h>

#include <fstream>

#include "SdkTestWorld.h"
#include "platform/core/Log.h"

namespace {

using jni::Args;
using jni::Value;
using sdktest::Received;
using sdktest::SdkWorld;
using sdktest::TempDir;

TEST(SimulatedSdk, EveryEntryMethodAnswersAndIsLogged) {
  TempDir dir;
  SdkWorld w(dir.path);
  ASSERT_NE(w.entry, nullptr);
  auto activity = w.sdk->activity();

  struct Case {
    const char* method;
    Args args;
    Value result;
  };
  // The rows run in order on one SDK and some depend on earlier ones. The permission state reads 2
  // because the request comes after it, and the notification pushed under daily is cancelled by
  // the row that follows. An empty Value is the answer of methods that have nothing to return.
  const Case cases[] = {
      {"onCreate", {Value(activity)}, Value()},
      {"showBannerAd", {Value("default"), Value(4), Value("default")}, Value()},
      {"closeBannerAd", {Value("default")}, Value()},
      {"hasInterstitialAd", {}, Value(false)},
      {"showInterstitialAd", {Value("t"), Value("p"), Value()}, Value()},
      {"hasRewardedAd", {}, Value(true)},
      {"showRewardedAd", {Value("default"), Value("default"), Value()}, Value()},
      {"pay", {Value(12)}, Value()},
      {"getPaymentDatas", {}, Value("{}")},
      {"trackEventToFirebase", {Value("spin"), Value("{\"bet\":100}")}, Value()},
      {"trackEventToAppsflyer", {Value("purchase"), Value("{}")}, Value()},
      {"getRemoteConfigBoolean", {Value("local_notification")}, Value(false)},
      {"getRemoteConfigString", {Value("default_theme")}, Value("")},
      {"getOrvelRemoteConfigString", {Value("InterAdJson")}, Value("")},
      {"loadNotificationPermissionState", {}, Value(2)},
      {"requestNotificationPermission", {}, Value()},
      {"pushNotificationTask",
       {Value("daily"), Value("Title"), Value("Sub"), Value("Big"), Value("s"), Value("l"), Value(""),
        Value(int64_t{3600}), Value(int64_t{900}), Value(true), Value(""), Value(false)},
       Value()},
      {"cancelNotification", {Value("daily")}, Value()},
      {"getConfig", {Value(22)}, Value("wifi")},
      {"toast", {Value("hello")}, Value()},
      {"forceQuit", {}, Value()},
      {"isDebug", {}, Value(false)},
  };
  // A static method added to the entry class without a row here fails this check, which keeps the
  // table complete.
  EXPECT_EQ(w.entry->StaticMethodNames().size(), std::size(cases));

  core::LogCapture log;
  for (const auto& c : cases) {
    EXPECT_EQ(w.Call(c.method, c.args), c.result) << c.method;
    // Looked up after each call, so the test proves that the call was logged with its exact
    // arguments, not just that the total is right.
    const sdk::Call* last = w.sdk->calls().Last();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->method, c.method);
    EXPECT_EQ(last->args, c.args) << c.method;
  }
  EXPECT_EQ(log.Errors() + log.Warnings(), 0);
  EXPECT_EQ(w.sdk->calls().size(), std::size(cases));
  EXPECT_EQ(w.sdk->calls().Last("pay")->Text(), "pay(12)");

  // What the calls left behind.
  EXPECT_TRUE(w.sdk->created());
  // The banner was shown and then closed: the flag drops, while the position and the number of
  // shows are kept.
  EXPECT_FALSE(w.sdk->banner().shown);
  EXPECT_EQ(w.sdk->banner().position, 4);
  EXPECT_EQ(w.sdk->banner().shows, 1);
  EXPECT_EQ(w.sdk->permissionState(), 1);  // the request was granted
  EXPECT_TRUE(w.sdk->notifications().empty());
  EXPECT_EQ(w.sdk->cancelledNotifications(), std::vector<std::string>{"daily"});
  EXPECT_EQ(w.sdk->toasts(), std::vector<std::string>{"hello"});
  EXPECT_TRUE(w.sdk->forceQuit());
  ASSERT_EQ(w.sdk->analytics().size(), 2u);
  EXPECT_EQ(w.sdk->analytics()[0].backend, "firebase");
  // The params arrive as JSON text and are stored parsed, so the bet compares as a number.
  EXPECT_EQ(w.sdk->analytics()[0].params["bet"], 100);
  EXPECT_EQ(w.sdk->analytics()[1].backend, "appsflyer");
  EXPECT_TRUE(w.sdk->analytics()[1].params.is_object());
}

TEST(SimulatedSdk, ConfigKeysAnswerTheirValues) {
  TempDir dir;
  SdkWorld w(dir.path);
  w.sdk->SetAppId("app-7");
  w.sdk->SetVersionCode(321);
  struct Case {
    int32_t key;
    std::string value;
  };
  // Every answer is a string, so version code 321 comes back as the text 321. Keys 0, 2 and 12
  // answer with empty text, not null. Key 11 is compared with the SDK's own id because that
  // differs from run to run.
  const Case cases[] = {
      {1, "app-7"}, {2, ""},   {4, "1080"},  {5, "1920"}, {8, "321"}, {11, w.sdk->deviceId()},
      {12, ""},     {21, "1"}, {22, "wifi"}, {0, ""}};
  for (const auto& c : cases)
    EXPECT_EQ(w.Call("getConfig", {Value(c.key)}), Value(c.value)) << c.key;
  // Key 22 is worked out on each call: it said wifi in the loop and must say none once the app is
  // unreachable.
  w.world.app().SetReachable(false);
  EXPECT_EQ(w.Call("getConfig", {Value(22)}), Value("none"));
}

TEST(SimulatedSdk, AWrongJavaSignatureNeverReachesTheSdk) {
  TempDir dir;
  SdkWorld w(dir.path);
  struct Case {
    const char* method;
    Args args;
  };
  // A call must match in argument count and in exact type, with no widening from int to long or
  // narrowing back. Each row therefore returns null, logs one error and stays out of the call log.
  const Case cases[] = {
      {"pay", {Value("12")}},
      {"pay", {Value(int64_t{12})}},
      {"pay", {}},
      {"getConfig", {Value(11), Value(1)}},
      {"showBannerAd", {Value("default"), Value(int64_t{4}), Value("default")}},
      // pushTime and interval are Java longs; an int there is a different method.
      {"pushNotificationTask",
       {Value("t"), Value(""), Value(""), Value(""), Value(""), Value(""), Value(""), Value(3600), Value(900),
        Value(true), Value(""), Value(false)}},
      {"onCreate", {Value("activity")}},
  };
  for (const auto& c : cases) {
    core::LogCapture log;
    EXPECT_TRUE(w.Call(c.method, c.args).IsNull()) << c.method;
    EXPECT_EQ(log.Errors(), 1) << c.method;
  }
  EXPECT_EQ(w.sdk->calls().size(), 0u);
  EXPECT_TRUE(w.received.empty());
  // Stepping once more shows that the refused calls did not leave a reply waiting either.
  w.Step();
  EXPECT_TRUE(w.received.empty());
}

TEST(SimulatedSdk, PaymentsArriveBetweenFramesInOrderAfterTheirDelay) {
  TempDir dir;
  SdkWorld w(dir.path);
  // Each pay takes the next queued outcome, and bill 5 finds the queue empty and falls back to the
  // default. A reply called for in frame 0 with delay d arrives in frame 1 + d: bill 1 in frame 1,
  // bill 5 in frame 2, bills 2 and 4 in frame 3. Bill 3 is silent and never arrives.
  w.sdk->QueuePayment({sdk::PayOutcome::Success, 0});
  w.sdk->QueuePayment({sdk::PayOutcome::Fail, 2});
  w.sdk->QueuePayment({sdk::PayOutcome::Silent, 0});
  w.sdk->QueuePayment({sdk::PayOutcome::Success, 2});
  w.sdk->SetPaymentDefault({sdk::PayOutcome::Fail, 1});

  for (int bill : {1, 2, 3, 4, 5})
    w.Call("pay", {Value(bill)});
  EXPECT_TRUE(w.received.empty());  // nothing is delivered inside the call
  w.Step(5);
  // The order number counts the payments made, including failed and silent ones, so the fourth
  // call gets order-4. It is not the bill number: elsewhere bill 9 gets order-1 as the first
  // payment.
  const std::vector<Received> expected = {
      {1, "onPaymentSuccess", "1|order-1"},
      {2, "onPaymentFail", "5|fail"},
      {3, "onPaymentFail", "2|fail"},  // same frame as bill 4: the order of the calls
      {3, "onPaymentSuccess", "4|order-4"},
  };
  EXPECT_EQ(w.received, expected);
  // Zero here also means that a silent payment does not stay behind as a waiting reply.
  EXPECT_EQ(w.sdk->pendingReplies(), 0u);
}

TEST(SimulatedSdk, APaymentMadeInsideAFrameCountsItsDelayFromThatFrame) {
  TempDir dir;
  SdkWorld w(dir.path);
  w.Step(3);
  w.sdk->SetPaymentDefault({sdk::PayOutcome::Success, 1});
  // A tap in frame 4 pays; one frame of delay lands it in frame 6.
  w.world.AddPhaseHook(engine::Phase::Input, [&](const engine::FrameTime& t) {
    // The arrival frame is the frame of the call, plus one, plus the delay: 4 + 1 + 1 = 6. With no
    // delay it would be frame 5.
    if (t.frame == 4) w.Call("pay", {Value(9)});
  });
  // Runs frames 4 to 7, one past the expected arrival, so a second reply in frame 7 would be
  // caught too.
  w.Step(4);
  EXPECT_EQ(w.received, (std::vector<Received>{{6, "onPaymentSuccess", "9|order-1"}}));
  EXPECT_EQ(w.sdk->calls().Last()->frame, 4);
}

TEST(SimulatedSdk, RewardedAdSendsTheExactCallbackTexts) {
  struct Case {
    const char* name;
    bool available;
    std::vector<sdk::AdOutcome> queue;
    std::vector<std::pair<std::string, std::string>> sent;
  };
  // The texts are compared character for character, including the first field, which is 1 for the
  // reward and 2 for the other callbacks. An empty queue acts like a queued reward. In the last
  // row a reward is queued, but with no ad available the show still fails.
  const Case cases[] = {
      {"default is a reward",
       true,
       {},
       {{"onAdShowSuccess", "2|x|default"},
        {"onAdRewardUser", "1|x|default"},
        {"onAdClosed", "2|x|default"}}},
      {"reward",
       true,
       {sdk::AdOutcome::Reward},
       {{"onAdShowSuccess", "2|x|default"},
        {"onAdRewardUser", "1|x|default"},
        {"onAdClosed", "2|x|default"}}},
      {"close",
       true,
       {sdk::AdOutcome::Close},
       {{"onAdShowSuccess", "2|x|default"}, {"onAdClosed", "2|x|default"}}},
      {"showfail", true, {sdk::AdOutcome::ShowFail}, {{"onAdShowFailed", "2|x|default"}}},
      {"none available", false, {sdk::AdOutcome::Reward}, {{"onAdShowFailed", "2|x|default"}}},
  };
  for (const auto& c : cases) {
    // Declared before the world, so the world is gone before its directory is removed at the end
    // of each pass. Every case thus starts with a new SDK and empty files.
    TempDir dir(c.name[0] == 'n' ? "none" : "ad");
    SdkWorld w(dir.path);
    w.sdk->SetRewardedAvailable(c.available);
    for (auto o : c.queue)
      w.sdk->QueueAd(o);
    // Asking for availability does not use up a queued outcome; the show below still gets it.
    EXPECT_EQ(w.Call("hasRewardedAd"), Value(c.available)) << c.name;
    w.Call("showRewardedAd", {Value("default"), Value("default"), Value()});
    w.Step();
    std::vector<std::pair<std::string, std::string>> got;
    for (auto& r : w.received) {
      EXPECT_EQ(r.frame, 1) << c.name;
      got.emplace_back(r.method, r.text);
    }
    EXPECT_EQ(got, c.sent) << c.name;
  }
}

TEST(SimulatedSdk, DeviceIdIsMadeOnceAndKeptInTheDataDirectory) {
  TempDir dir;
  std::string first;
  {
    // The block ends this world before the next one opens the same directory, so the id can only
    // be carried over by the file.
    SdkWorld w(dir.path, 1);
    first = w.sdk->deviceId();
    EXPECT_EQ(first.size(), 36u);
    EXPECT_EQ(w.Call("getConfig", {Value(11)}), Value(first));
  }
  {
    // A different seed with the same directory must give the same id, which shows that the kept
    // file wins over the seed.
    SdkWorld w(dir.path, 99);
    EXPECT_EQ(w.sdk->deviceId(), first);
  }
  {
    // Another install under the same seed has an id of its own, as with a real SDK.
    TempDir other("other");
    SdkWorld w(other.path, 1);
    EXPECT_NE(w.sdk->deviceId(), first);
    EXPECT_EQ(w.sdk->deviceId().size(), 36u);
  }
  {
    sdk::SdkSettings settings;
    settings.deviceId = "cli-device";
    // An id in the settings takes precedence over the one kept in this directory.
    SdkWorld w(dir.path, 1, settings);
    EXPECT_EQ(w.Call("getConfig", {Value(11)}), Value("cli-device"));
  }
  SdkWorld w(dir.path, 5);  // the flag did not overwrite the kept id
  EXPECT_EQ(w.sdk->deviceId(), first);
}

TEST(SimulatedSdk, ACorruptDeviceIdFileIsReplacedWithOneError) {
  TempDir dir;
  std::filesystem::create_directories(dir.path);
  const std::string file = dir.path + "/" + sdk::kDeviceIdFile;
  // The bad contents are an empty file, blank lines only, a space inside the id, a control
  // character and 200 characters in a row. Each must be rejected and replaced by a new id.
  for (std::string bad : {std::string(""), std::string("\n\n"), std::string("two words"),
                          std::string("id\x01"), std::string(200, 'a')}) {
    // Truncation drops the good id the previous pass wrote, and binary mode keeps the bytes
    // exactly as given. The temporary stream closes before the SDK reads the file.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bad;
    // Must exist before the world, because the id is loaded while the SDK is being created and the
    // error is logged then.
    core::LogCapture log;
    SdkWorld w(dir.path);
    EXPECT_EQ(log.Errors(), 1);
    EXPECT_EQ(w.sdk->deviceId().size(), 36u);
    // Reads the file back to check that the new id was saved and not just held in memory.
    std::ifstream in(file);
    std::string kept;
    in >> kept;
    EXPECT_EQ(kept, w.sdk->deviceId());
  }
}

TEST(SimulatedSdk, AnUnwritableDataDirectoryStillGivesAnId) {
  TempDir dir;
  std::filesystem::create_directories(dir.path);
  // A regular file in the middle of the path makes creating the directory fail whatever rights the
  // test runs with, which changing permissions would not guarantee.
  std::ofstream(dir.path + "/file") << "x";
  core::LogCapture log;
  SdkWorld w(dir.path + "/file/below");  // a file where a directory should be
  EXPECT_FALSE(w.sdk->deviceId().empty());
  // A lower bound, because the test does not fix how many steps of saving the id report their
  // failure.
  EXPECT_GE(log.Errors(), 1);
}

TEST(SimulatedSdk, ActivityHidesTheSplashAndHandsOutARecordingVibrator) {
  TempDir dir;
  SdkWorld w(dir.path);
  auto player = jni::ClassRegistry::Get().Open(sdk::kDefaultPlayerClass);
  ASSERT_NE(player, nullptr);
  // Takes the route a game would: the static field of the player class leads to the activity, and
  // the activity hands out the vibrator.
  auto activity = player->GetStatic("currentActivity").AsObject();
  ASSERT_NE(activity, nullptr);
  activity->Call("hideSplash");
  EXPECT_EQ(w.sdk->splashHides(), 1);

  auto vibrator = activity->Call("getSystemService", {Value("vibrator")}).AsObject();
  ASSERT_NE(vibrator, nullptr);
  // A service other than the vibrator answers null, yet the request is logged, which is why
  // getSystemService counts 2 below.
  EXPECT_TRUE(activity->Call("getSystemService", {Value("camera")}).IsNull());
  vibrator->Call("vibrate", {Value(int64_t{30})});
  // The second overload takes a pattern and a repeat index; both forms end up in the same
  // vibrations list in call order.
  vibrator->Call("vibrate", {Value(std::vector<int64_t>{0, 100, 50}), Value(-1)});
  vibrator->Call("cancel");
  {
    core::LogCapture log;
    vibrator->Call("vibrate", {Value(30)});  // an int is not the Java long
    EXPECT_EQ(log.Errors(), 1);
  }
  // The refused int call left no trace: two vibrations are recorded, and the call log also counts
  // two.
  ASSERT_EQ(w.sdk->vibrations().size(), 2u);
  EXPECT_EQ(w.sdk->vibrations()[0].ms, 30);
  EXPECT_EQ(w.sdk->vibrations()[1].pattern, (std::vector<int64_t>{0, 100, 50}));
  EXPECT_EQ(w.sdk->vibrations()[1].repeat, -1);
  EXPECT_EQ(w.sdk->vibratorCancels(), 1);
  EXPECT_EQ(w.sdk->calls().Count("vibrate"), 2);
  EXPECT_EQ(w.sdk->calls().Count("getSystemService"), 2);
}

TEST(SimulatedSdk, AnalyticsWithMalformedJsonIsRecordedWithOneError) {
  TempDir dir;
  SdkWorld w(dir.path);
  core::LogCapture log;
  // The first JSON text is cut off and the second argument is null. Each logs one error, and both
  // events are still recorded so that a test can see them.
  w.Call("trackEventToFirebase", {Value("spin"), Value("{\"bet\":")});
  w.Call("trackEventToAppsflyer", {Value("spin"), Value()});
  EXPECT_EQ(log.Errors(), 2);
  ASSERT_EQ(w.sdk->analytics().size(), 2u);
  EXPECT_TRUE(w.sdk->analytics()[0].params.is_null());
  // The raw text is kept even when it cannot be parsed.
  EXPECT_EQ(w.sdk->analytics()[0].json, "{\"bet\":");
}

TEST(SimulatedSdk, ANotificationTagHoldsTheNewestSchedule) {
  TempDir dir;
  SdkWorld w(dir.path);
  // Only the tag, title and time vary. The time is an int64_t because the method takes Java longs
  // and would refuse an int.
  auto push = [&](const char* tag, const char* title, int64_t at) {
    w.Call("pushNotificationTask",
           {Value(tag), Value(title), Value(""), Value(""), Value(""), Value(""), Value(""), Value(at),
            Value(int64_t{0}), Value(true), Value(""), Value(false)});
  };
  push("daily", "first", 60);
  push("daily", "second", 120);
  push("wheel", "spin", 30);
  // Three pushes under two tags leave two entries: the second daily push replaces the first, title
  // and time included.
  ASSERT_EQ(w.sdk->notifications().size(), 2u);
  const auto& daily = w.sdk->notifications().at("daily");
  EXPECT_EQ(daily.title, "second");
  EXPECT_EQ(daily.pushTime, 120);
  EXPECT_TRUE(daily.autoCancel);
  // The expected value is a constant, so the schedule time does not come from the clock of the
  // machine running the test.
  EXPECT_EQ(daily.scheduledAt, 1767225600);
}

TEST(SimulatedSdk, ClosingTheSdkTakesTheBridgeDown) {
  TempDir dir;
  SdkWorld w(dir.path);
  auto kept = w.entry;  // the game keeps its handle
  // With a delay of 3 this reply is due in frame 4, so it is still waiting when the SDK goes away,
  // and the five steps below run past that frame.
  w.sdk->QueuePayment({sdk::PayOutcome::Success, 3});
  w.Call("pay", {Value(1)});
  w.sdk.reset();
  // Both classes are unregistered with the SDK, so opening them again gives null.
  EXPECT_EQ(jni::ClassRegistry::Get().Open(sdk::kDefaultEntryClass), nullptr);
  EXPECT_EQ(jni::ClassRegistry::Get().Open(sdk::kDefaultPlayerClass), nullptr);
  core::LogCapture log;
  // A handle held from before stays usable: the call answers null and logs one warning.
  EXPECT_TRUE(kept->CallStatic("hasRewardedAd").IsNull());
  EXPECT_EQ(log.Warnings(), 1);
  w.Step(5);  // the pending reply died with the SDK
  EXPECT_TRUE(w.received.empty());
}

TEST(SimulatedSdk, ClassNamesAreSettings) {
  TempDir dir;
  sdk::SdkSettings settings;
  settings.entryClass = "org.example.Entry";
  settings.playerClass = "org.example.Player";
  // The fixture opens the default entry class, which is not registered under these settings, so
  // this test goes through the registry and not through w.Call.
  SdkWorld w(dir.path, 1, settings);
  auto& reg = jni::ClassRegistry::Get();
  EXPECT_EQ(reg.Open(sdk::kDefaultEntryClass), nullptr);
  ASSERT_NE(reg.Open("org.example.Entry"), nullptr);
  EXPECT_EQ(reg.Open("org.example.Entry")->CallStatic("isDebug"), Value(false));
  EXPECT_NE(reg.Open("org.example.Player")->GetStatic("currentActivity").AsObject(), nullptr);
}

}  // namespace
