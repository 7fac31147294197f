/*
 * Feeds callback names and bar-separated texts to the SDK listener and checks the typed events
 * that come out. Recorder subscribes to the listener's events and writes each one as a line of
 * text; Wire joins it to a harness with the bridge up, and its Send delivers one message and
 * returns the lines it caused. Some tests call Receive directly with the bridge down, which skips
 * the frame step. Refused input must raise nothing and leave one log line. The last groups check
 * the lifetime of the listener object, the SdkEvent handler list and random garbled texts.
 */
#include "SlotCore/SDK/OrvelSdkListener.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cstdint>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "SlotCore/SDK/OrvelSdk.h"
#include "platform/core/Lazy.h"
#include "platform/core/Prng.h"
#include "platform/testing/Harness.h"
#include "sdk_bridge/SimulatedSdk.h"

namespace {

// The bridge is down: no SDK classes on the Java bridge.
testkit::HarnessOptions NoSdk() {
  testkit::HarnessOptions options;
  options.simulatedSdk = false;
  return options;
}

std::string B(bool v) {
  return v ? "true" : "false";
}

// The quotes keep an empty string that was delivered ('') apart from a missing value (none), a
// difference that the cloud read and query events carry.
std::string Opt(const std::optional<std::string>& t) {
  return t ? "'" + *t + "'" : "none";
}

// Every event raised, as one line each: "OnPaymentEvent(Success, 12, 'abc')".
struct Recorder {
  std::vector<std::string> lines;

  // The handlers capture this and are not unsubscribed here, so a Recorder has to stay at the same
  // address for as long as events can be raised.
  Recorder() {
    using L = OrvelSdkListener;
    // Each helper takes an event name and returns a handler for one signature, with the name bound
    // in. Only the pointer is captured, which holds because the names passed in are string
    // literals.
    auto pay = [this](const char* name) {
      return [this, name](PaymentResult r, int32_t id, const std::string& p) {
        lines.push_back(fmt::format("{}({}, {}, '{}')", name, ToString(r), id, p));
      };
    };
    auto flag = [this](const char* name) {
      return [this, name](bool f) { lines.push_back(fmt::format("{}({})", name, B(f))); };
    };
    auto textFlag = [this](const char* name) {
      return [this, name](const std::string& t, bool f) {
        lines.push_back(fmt::format("{}('{}', {})", name, t, B(f)));
      };
    };
    auto ad = [this](const char* name) {
      return [this, name](AdEvents k, const std::string& tag) {
        lines.push_back(fmt::format("{}({}, '{}')", name, ToString(k), tag));
      };
    };
    auto cloud = [this](const char* name) {
      return [this, name](const std::string& a, const std::string& b, bool ok) {
        lines.push_back(fmt::format("{}('{}', '{}', {})", name, a, b, B(ok)));
      };
    };
    // Like cloud, with an optional third text: the success messages carry a result and the failure
    // messages do not.
    auto cloudResult = [this](const char* name) {
      return [this, name](const std::string& a, const std::string& b, const std::optional<std::string>& c,
                          bool ok) {
        lines.push_back(fmt::format("{}('{}', '{}', {}, {})", name, a, b, Opt(c), B(ok)));
      };
    };
    auto signal = [this](const char* name) {
      return [this, name] { lines.push_back(fmt::format("{}()", name)); };
    };
    L::OnPaymentEvent().Subscribe(pay("OnPaymentEvent"));
    L::OnPaymentWithPayloadEvent().Subscribe([this](PaymentResult r, int32_t id, const std::string& a,
                                                    const std::string& b) {
      lines.push_back(fmt::format("OnPaymentWithPayloadEvent({}, {}, '{}', '{}')", ToString(r), id, a, b));
    });
    L::OnPaymentShippingEvent().Subscribe(textFlag("OnPaymentShippingEvent"));
    L::HelperUnreadMsgCountEvent().Subscribe(
        [this](int32_t n) { lines.push_back(fmt::format("HelperUnreadMsgCountEvent({})", n)); });
    L::OnAuthPlatformInitializeEvent().Subscribe(signal("OnAuthPlatformInitializeEvent"));
    L::OnPlayGamesLoginEvent().Subscribe(flag("OnPlayGamesLoginEvent"));
    L::OnGoogleLoginEvent().Subscribe(flag("OnGoogleLoginEvent"));
    L::OnGoogleLogoutEvent().Subscribe(flag("OnGoogleLogoutEvent"));
    L::OnFacebookLoginEvent().Subscribe(flag("OnFacebookLoginEvent"));
    L::OnFacebookLogoutEvent().Subscribe(flag("OnFacebookLogoutEvent"));
    L::OnFirebaseLoginEvent().Subscribe(textFlag("OnFirebaseLoginEvent"));
    L::OnReceivedNotificationEvent().Subscribe([this](const std::string& a) {
      lines.push_back(fmt::format("OnReceivedNotificationEvent('{}')", a));
    });
    L::OnInterstitialAdEvent().Subscribe(ad("OnInterstitialAdEvent"));
    L::OnRewardedAdEvent().Subscribe(ad("OnRewardedAdEvent"));
    L::OnBannerAdEvent().Subscribe(ad("OnBannerAdEvent"));
    L::OnFirebaseUnlinkEvent().Subscribe(textFlag("OnFirebaseUnlinkEvent"));
    L::OnCloudDataSaveEvent().Subscribe(cloud("OnCloudDataSaveEvent"));
    L::OnCloudDataReadEvent().Subscribe(cloudResult("OnCloudDataReadEvent"));
    L::OnCloudDataMergeEvent().Subscribe(cloud("OnCloudDataMergeEvent"));
    L::OnCloudDataQueryEvent().Subscribe(cloudResult("OnCloudDataQueryEvent"));
    L::OnCloudDataDeleteEvent().Subscribe(cloud("OnCloudDataDeleteEvent"));
    // Subscribed by hand because its third text is always present, on failure too, so cloudResult
    // with its optional does not fit.
    L::OnCloudDataUpdateEvent().Subscribe(
        [this](const std::string& a, const std::string& b, const std::string& c, bool ok) {
          lines.push_back(fmt::format("OnCloudDataUpdateEvent('{}', '{}', '{}', {})", a, b, c, B(ok)));
        });
    L::OnCloudDataSnapshotEvent().Subscribe(cloud("OnCloudDataSnapshotEvent"));
    L::OnFirebaseCloudFunctionEvent().Subscribe(cloud("OnFirebaseCloudFunctionEvent"));
    L::OnAbTestConfigsSyncEvent().Subscribe(signal("OnAbTestConfigsSyncEvent"));
    L::OnRemoteDataSyncEvent().Subscribe(signal("OnRemoteDataSyncEvent"));
  }
};

// A harness with the bridge up, so SDK answers arrive as native messages.
struct Wire {
  testkit::Harness h;
  Recorder rec;

  // Both members are built before this body runs, so the world exists and the handlers are
  // subscribed by the time Init opens the bridge.
  Wire() { OrvelSdk::Instance().Init(); }

  // Delivers one message and returns a copy of the lines it raised. The log is left as the message
  // made it, so a caller can check it until the next Send clears it.
  std::vector<std::string> Send(const std::string& callback, const std::string& text) {
    // Both records are emptied first, so the result and the log counts belong to this message
    // alone and not to the one before.
    rec.lines.clear();
    h.log().Clear();
    h.sdk()->Send(callback, text);
    // The message is handed over during a frame, not inside the SDK's Send, so without this step
    // the result would be empty.
    h.Step();
    return rec.lines;
  }
};

using Lines = std::vector<std::string>;

// Counts every match where a lookup by name would stop at one, so a second listener object shows
// up.
int CountNamed(engine::World& world, const std::string& name) {
  int n = 0;
  for (const auto& o : world.scenes().Objects())
    n += o->name() == name ? 1 : 0;
  return n;
}

}  // namespace

// Messages that raise exactly one event, field counts exact.
TEST(OrvelSdkListener, EachCallbackRaisesItsEvent) {
  Wire w;
  struct Case {
    const char* callback;
    const char* text;
    const char* raised;
  };
  // Bars split the fields. In "2|x|default" kind 2 selects the rewarded event, the middle field
  // does not reach the subscriber, and default is the tag. Load messages hold only the kind, so
  // their tag is reported as '0'. Flags are true only for 1: "ship|7" is a valid integer but gives
  // false. Notification and unlink-success texts are passed on unsplit, bars included.
  const Case cases[] = {
      {"onPaymentFail", "12|oops", "OnPaymentEvent(Failed, 12, 'oops')"},
      {"onShippingResult", "ship|1", "OnPaymentShippingEvent('ship', true)"},
      {"onShippingResult", "ship|7", "OnPaymentShippingEvent('ship', false)"},
      {"onPaymentSystemValid", "", "OnPaymentEvent(PaymentSystemValid, 0, '')"},
      {"onPaymentSystemValid", "any|thing", "OnPaymentEvent(PaymentSystemValid, 0, '')"},
      {"onPaymentSystemError", "", "OnPaymentEvent(PaymentSystemError, 0, '')"},
      {"unreadHelperMsgCount", "5", "HelperUnreadMsgCountEvent(5)"},
      {"unreadHelperMsgCount", "-3", "HelperUnreadMsgCountEvent(-3)"},
      {"onAuthPlatformsInitialized", "", "OnAuthPlatformInitializeEvent()"},
      {"onLoginSuccess", "play_games", "OnPlayGamesLoginEvent(true)"},
      {"onLoginSuccess", "facebook", "OnFacebookLoginEvent(true)"},
      {"onLoginSuccess", "google", "OnGoogleLoginEvent(true)"},
      {"onLoginFailed", "google|why", "OnGoogleLoginEvent(false)"},
      {"onLoginFailed", "play_games|", "OnPlayGamesLoginEvent(false)"},
      {"onLogout", "facebook", "OnFacebookLogoutEvent(true)"},
      {"onLogout", "google", "OnGoogleLogoutEvent(true)"},
      {"onReceivedNotifyAction", "open|gift", "OnReceivedNotificationEvent('open|gift')"},
      {"onAdLoaded", "1", "OnInterstitialAdEvent(AD_LOADED, '0')"},
      {"onAdLoadFailed", "3", "OnBannerAdEvent(AD_LOAD_FAILED, '0')"},
      {"onAdShowSuccess", "2|x|default", "OnRewardedAdEvent(AD_SHOW_SUCCEED, 'default')"},
      {"onAdShowFailed", "1|x|inter", "OnInterstitialAdEvent(AD_SHOW_FAILED, 'inter')"},
      {"onAdClicked", "3|x|banner", "OnBannerAdEvent(AD_CLICKED, 'banner')"},
      {"onAdClosed", "2|x|default", "OnRewardedAdEvent(AD_CLOSED, 'default')"},
      {"onAdRewardUser", "1|x|default", "OnRewardedAdEvent(AD_REWARD_USER, 'default')"},
      {"onFirebaseUnlinkSuccess", "a|b", "OnFirebaseUnlinkEvent('a|b', true)"},
      {"onFirebaseUnlinkFailed", "x|reason", "OnFirebaseUnlinkEvent('reason', false)"},
      {"onReloadFBLoginStatus", "x|1", "OnFirebaseLoginEvent('', true)"},
      {"onFirebaseLoginResult", "uid|0|x", "OnFirebaseLoginEvent('uid', false)"},
      {"onCDSaveSuccess", "a|b", "OnCloudDataSaveEvent('a', 'b', true)"},
      {"onCDSaveFailed", "a|b", "OnCloudDataSaveEvent('a', 'b', false)"},
      {"onCDReadSuccess", "a||c", "OnCloudDataReadEvent('a', '', 'c', true)"},
      {"onCDReadFailed", "a|b", "OnCloudDataReadEvent('a', 'b', none, false)"},
      {"onCDMergeSuccess", "a|b", "OnCloudDataMergeEvent('a', 'b', true)"},
      {"onCDMergeFailed", "a|b", "OnCloudDataMergeEvent('a', 'b', false)"},
      {"onCDQuerySuccess", "a|b|c", "OnCloudDataQueryEvent('a', 'b', 'c', true)"},
      {"onCDQueryFailed", "a|b", "OnCloudDataQueryEvent('a', 'b', none, false)"},
      {"onCDDeleteSuccess", "a|b", "OnCloudDataDeleteEvent('a', 'b', true)"},
      {"onCDDeleteFailed", "a|b", "OnCloudDataDeleteEvent('a', 'b', false)"},
      {"onCDUpdateSuccess", "a|b|c", "OnCloudDataUpdateEvent('a', 'b', 'c', true)"},
      {"onCDUpdateFailed", "a|b|c", "OnCloudDataUpdateEvent('a', 'b', 'c', false)"},
      {"onCDSnapshotSuccess", "a|b", "OnCloudDataSnapshotEvent('a', 'b', true)"},
      {"onCDSnapshotFailed", "a|b", "OnCloudDataSnapshotEvent('a', 'b', false)"},
      {"onCloudFunctionSuccess", "f|r", "OnFirebaseCloudFunctionEvent('f', 'r', true)"},
      {"onCloudFunctionFailure", "f|r", "OnFirebaseCloudFunctionEvent('f', 'r', false)"},
      {"onRemoteConfigSynced", "", "OnRemoteDataSyncEvent()"},
      {"onAbTestConfigsSynced", "", "OnAbTestConfigsSyncEvent()"},
  };
  for (const auto& c : cases) {
    // Comparing the whole list also proves that no other event fired beside the expected one.
    EXPECT_EQ(w.Send(c.callback, c.text), Lines{c.raised}) << c.callback << " '" << c.text << "'";
    // An accepted message must be quiet too, so a handler that raises the event and still
    // complains fails here.
    EXPECT_EQ(w.h.log().Warnings() + w.h.log().Errors(), 0) << c.callback << " '" << c.text << "'";
  }
}

// Messages the table refuses: nothing raised, one logged line naming the callback.
TEST(OrvelSdkListener, RefusedTextsRaiseNothingAndLogOneLine) {
  Wire w;
  struct Case {
    const char* callback;
    const char* text;
    core::LogLevel level;
    const char* logged;
  };
  using core::LogLevel;
  // Field counts are exact and empty fields count: "2|x|default|" has four, the last one empty.
  // "|abc" has the right two, so it gets past the count and fails on the empty number. 2147483648
  // is one more than the largest signed 32-bit value, and the trailing space in "12 " is not
  // trimmed away. Shape problems are warnings, while a field that is not a number is an error.
  const Case cases[] = {
      // wrong field counts
      {"onPaymentFail", "12", LogLevel::Warning, "onPaymentFail: 1 fields where 2 belong"},
      {"onPaymentFail", "12|a|b", LogLevel::Warning, "onPaymentFail: 3 fields where 2 belong"},
      {"onAdShowSuccess", "2|default", LogLevel::Warning, "onAdShowSuccess: 2 fields where 3 belong"},
      {"onAdClosed", "2|x|default|", LogLevel::Warning, "onAdClosed: 4 fields where 3 belong"},
      {"onLoginFailed", "google", LogLevel::Warning, "onLoginFailed: 1 fields where 2 belong"},
      {"onCDReadSuccess", "a|b", LogLevel::Warning, "onCDReadSuccess: 2 fields where 3 belong"},
      {"onCDSaveSuccess", "a|b|c", LogLevel::Warning, "onCDSaveSuccess: 3 fields where 2 belong"},
      {"onFirebaseLoginResult", "uid|1", LogLevel::Warning, "onFirebaseLoginResult: 2 fields where 3 belong"},
      // empty texts
      {"onPaymentSuccess", "", LogLevel::Warning, "onPaymentSuccess: empty text ignored"},
      {"unreadHelperMsgCount", "", LogLevel::Warning, "unreadHelperMsgCount: empty text ignored"},
      {"onLoginSuccess", "", LogLevel::Warning, "onLoginSuccess: empty text ignored"},
      {"onReceivedNotifyAction", "", LogLevel::Warning, "onReceivedNotifyAction: empty text ignored"},
      {"onAdLoaded", "", LogLevel::Warning, "onAdLoaded: empty text ignored"},
      {"onCDSnapshotFailed", "", LogLevel::Warning, "onCDSnapshotFailed: empty text ignored"},
      // integers that are not signed 32-bit decimals
      {"onPaymentSuccess", "x|abc", LogLevel::Error, "onPaymentSuccess: field 1 'x' is not a 32-bit integer"},
      {"onPaymentFail", "|abc", LogLevel::Error, "onPaymentFail: field 1 '' is not a 32-bit integer"},
      {"onPaymentFail", "2147483648|abc", LogLevel::Error, "field 1 '2147483648' is not a 32-bit integer"},
      {"onPaymentFail", "12 |abc", LogLevel::Error, "field 1 '12 ' is not a 32-bit integer"},
      {"unreadHelperMsgCount", "many", LogLevel::Error, "unreadHelperMsgCount: field 1 'many' is not"},
      {"onShippingResult", "ship|yes", LogLevel::Error, "onShippingResult: field 2 'yes' is not"},
      {"onReloadFBLoginStatus", "x|true", LogLevel::Error, "onReloadFBLoginStatus: field 2 'true' is not"},
      {"onAdLoaded", "one", LogLevel::Error, "onAdLoaded: field 1 'one' is not"},
      {"onAdClicked", "1.5|x|t", LogLevel::Error, "onAdClicked: field 1 '1.5' is not"},
      {"onAdRewardUser", "a|x|default", LogLevel::Error, "onAdRewardUser: field 1 'a' is not"},
      // ad kinds and the reward's fixed first field
      {"onAdShowSuccess", "4|x|default", LogLevel::Warning, "onAdShowSuccess: unknown ad kind 4"},
      {"onAdLoaded", "0", LogLevel::Warning, "onAdLoaded: unknown ad kind 0"},
      {"onAdRewardUser", "2|x|default", LogLevel::Warning, "onAdRewardUser: first field 2 where 1 belongs"},
      // names the game does not know
      {"onSomethingNew", "1|2", LogLevel::Warning, "native message onSomethingNew has no handler"},
  };
  for (const auto& c : cases) {
    // Nothing may be raised even when part of the text was readable, such as the good tag behind a
    // bad kind.
    EXPECT_EQ(w.Send(c.callback, c.text), Lines{}) << c.callback << " '" << c.text << "'";
    EXPECT_TRUE(w.h.log().ContainsAt(c.level, c.logged)) << c.callback << " '" << c.text << "'";
    // The line above finds the expected message; this total shows it was the only warning or
    // error.
    EXPECT_EQ(w.h.log().Warnings() + w.h.log().Errors(), 1) << c.callback << " '" << c.text << "'";
  }
}

// Login platforms without an event are not bad input: they pass without a word.
TEST(OrvelSdkListener, OtherLoginPlatformsRaiseNothingQuietly) {
  Wire w;
  // play_games raises an event on login but has none for logout, so it appears here only under
  // onLogout. apple has no event in either direction.
  const std::pair<const char*, const char*> cases[] = {{"onLoginSuccess", "apple"},
                                                       {"onLoginFailed", "apple|x"},
                                                       {"onLogout", "play_games"},
                                                       {"onLogout", "apple"}};
  for (const auto& [callback, text] : cases) {
    EXPECT_EQ(w.Send(callback, text), Lines{}) << callback << " " << text;
    EXPECT_EQ(w.h.log().Warnings() + w.h.log().Errors(), 0) << callback << " " << text;
  }
}

// Follows the pending bills: Pay opens one, and a success or a failure closes it. A success is
// raised only while its bill is open, so one purchase cannot be credited twice.
TEST(OrvelSdkListener, PaymentSuccessIsHandedOnOnlyForABillThisRunAskedFor) {
  Wire w;
  // The silent outcome keeps the simulated SDK from answering Pay by itself, so the messages sent
  // by hand below are the only answers.
  w.h.sdk()->SetPaymentDefault({sdk::PayOutcome::Silent, 0});
  OrvelSdk::Instance().Pay(12);
  // This answer uses up bill 12, which is why the identical message that follows finds nothing
  // pending.
  EXPECT_EQ(w.Send("onPaymentSuccess", "12|abc"), Lines{"OnPaymentEvent(Success, 12, 'abc')"});
  // The same bill again (a duplicate answer) and a bill never asked for.
  EXPECT_EQ(w.Send("onPaymentSuccess", "12|abc"), Lines{});
  EXPECT_TRUE(
      w.h.log().ContainsAt(core::LogLevel::Warning, "payment success for unknown bill 12; not credited"));
  // Bill 7 has the same text shape as an accepted message; only the missing request makes it fail.
  EXPECT_EQ(w.Send("onPaymentSuccess", "7|abc"), Lines{});
  EXPECT_TRUE(
      w.h.log().ContainsAt(core::LogLevel::Warning, "payment success for unknown bill 7; not credited"));

  // The payload form draws on the same pending bills: 5 was requested and passes, 6 was not and is
  // dropped.
  OrvelSdk::Instance().Pay(5);
  EXPECT_EQ(w.Send("onPaymentSuccessWithPayload", "5|p|q"),
            Lines{"OnPaymentWithPayloadEvent(Success, 5, 'p', 'q')"});
  EXPECT_EQ(w.Send("onPaymentSuccessWithPayload", "6|p|q"), Lines{});

  // A failure closes the request: a late success for it is not credited.
  OrvelSdk::Instance().Pay(9);
  // The failure is raised to subscribers and also takes bill 9 off the pending list.
  EXPECT_EQ(w.Send("onPaymentFail", "9|declined"), Lines{"OnPaymentEvent(Failed, 9, 'declined')"});
  EXPECT_EQ(w.Send("onPaymentSuccess", "9|late"), Lines{});
}

TEST(OrvelSdkListener, TheSimulatedPurchaseAndRewardedVideoArriveOnTheNextFrames) {
  Wire w;
  w.rec.lines.clear();
  // The 2 is a delay in frames: after two steps nothing has arrived, and the third delivers the
  // result. Unlike the hand-sent messages above, this answer comes from the simulator in response
  // to Pay.
  w.h.sdk()->QueuePayment({sdk::PayOutcome::Success, 2});
  OrvelSdk::Instance().Pay(3);
  w.h.Step(2);
  EXPECT_TRUE(w.rec.lines.empty());
  w.h.Step();
  EXPECT_EQ(w.rec.lines, Lines{"OnPaymentEvent(Success, 3, 'order-1')"});

  w.rec.lines.clear();
  // One frame brings all three events, and their order is part of the check: the reward comes
  // after the show and before the close.
  OrvelSdk::Instance().ShowRewardedAd("default", "default", std::nullopt);
  w.h.Step();
  EXPECT_EQ(w.rec.lines, (Lines{"OnRewardedAdEvent(AD_SHOW_SUCCEED, 'default')",
                                "OnRewardedAdEvent(AD_REWARD_USER, 'default')",
                                "OnRewardedAdEvent(AD_CLOSED, 'default')"}));
  EXPECT_EQ(w.h.log().Errors() + w.h.log().Warnings(), 0);
}

TEST(OrvelSdkListener, AFailingSubscriberIsLoggedAndTheNextMessageStillArrives) {
  Wire w;
  // If this exception escaped the listener it would come out of the frame step and end the test.
  // It has to be caught, logged with the callback's name, and leave the listener able to handle
  // the next message.
  OrvelSdkListener::OnRewardedAdEvent().Subscribe(
      [](AdEvents, const std::string&) { throw std::runtime_error("boom"); });
  w.Send("onAdClosed", "2|x|default");
  EXPECT_TRUE(w.h.log().ContainsAt(core::LogLevel::Error, "sdk callback onAdClosed: a handler failed: boom"));
  EXPECT_EQ(w.Send("onAdLoaded", "1"), Lines{"OnInterstitialAdEvent(AD_LOADED, '0')"});
}

TEST(OrvelSdkListener, ReceiveRunsTheTableWithoutTheWire) {
  testkit::Harness h(NoSdk());
  Recorder rec;
  // Receive works at once in the caller's stack, so no frame step is needed before the lines are
  // read.
  OrvelSdkListener::Receive("onAdLoaded", "2");
  EXPECT_EQ(rec.lines, Lines{"OnRewardedAdEvent(AD_LOADED, '0')"});
  // Called directly, the listener itself reports the unknown name. Over the wire, in the refusal
  // table, such a name is reported as a native message without a handler, so the two wordings
  // differ.
  OrvelSdkListener::Receive("noSuchCallback", "x");
  EXPECT_TRUE(h.log().ContainsAt(core::LogLevel::Warning, "sdk callback noSuchCallback is unknown; ignored"));
}

TEST(OrvelSdkListener, InstanceIsOnePersistentObjectThatSurvivesSceneLoads) {
  testkit::Harness h(NoSdk());
  // The first call creates the object, since nothing in this test has made one and Init is not
  // called.
  auto first = OrvelSdkListener::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->sceneObject()->name(), "OrvelSdkListener");
  EXPECT_TRUE(first->sceneObject()->persistent());
  // A listener that died with its scene would come back as another pointer, and one that failed to
  // find itself would raise the count to two.
  h.world().scenes().Load("SampleScene");
  EXPECT_EQ(OrvelSdkListener::Instance(), first);
  EXPECT_EQ(CountNamed(h.world(), "OrvelSdkListener"), 1);
}

TEST(OrvelSdkListener, InstanceAdoptsAReceiverAlreadyInTheScene) {
  testkit::Harness h(NoSdk());
  // Placed before the first Instance() call, so the lookup has to find this component and return
  // it instead of adding a second object of the same name.
  auto placed = h.world().scenes().Create("OrvelSdkListener", true)->AddComponent<OrvelSdkListener>();
  EXPECT_EQ(OrvelSdkListener::Instance(), placed);
  EXPECT_EQ(CountNamed(h.world(), "OrvelSdkListener"), 1);
}

TEST(OrvelSdkListener, InstanceWithoutAWorldIsNullAndLogged) {
  // Clears any world an earlier test left behind, so that Instance() really has none to attach to.
  core::ResetAllSingletons();
  core::LogCapture log;
  EXPECT_EQ(OrvelSdkListener::Instance(), nullptr);
  EXPECT_TRUE(log.ContainsAt(core::LogLevel::Error, "no World"));
  // Reset once more so that whatever this test set up without a world does not carry over to the
  // next one.
  core::ResetAllSingletons();
}

// ---- SdkEvent: the handler list a raise walks is the one it started with

TEST(SdkEvent, SubscribeDuringARaiseWaitsAndUnsubscribeDuringARaiseStillRuns) {
  SdkEvent<int> event;
  std::vector<std::string> calls;
  // Captured by reference in the first handler, which is subscribed before this token exists. The
  // real value is filled in before the raise, so the handler removes the right registration.
  int second = 0;
  int first = event.Subscribe([&](int v) {
    calls.push_back("first " + std::to_string(v));
    event.Unsubscribe(second);
    event.Subscribe([&](int x) { calls.push_back("late " + std::to_string(x)); });
  });
  second = event.Subscribe([&](int v) { calls.push_back("second " + std::to_string(v)); });
  // The raise walks the list as it stood at the start, first and second. Second is removed midway
  // and still runs, while late is added midway and does not.
  event.Raise(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second 1"}));
  calls.clear();
  // With first gone and second already removed, only late is left. This also keeps first from
  // adding another late handler during the next raise.
  event.Unsubscribe(first);
  event.Raise(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"late 2"}));
}

TEST(SdkEvent, UnsubscribeThenSubscribeKeepsOneRegistration) {
  SdkEvent<> event;
  int runs = 0;
  int token = 0;
  for (int i = 0; i < 3; ++i) {
    // In the first round the token is still 0, which names no registration, so this removes
    // nothing. Later rounds remove the handler added the round before, which keeps the count at
    // one.
    event.Unsubscribe(token);
    token = event.Subscribe([&] { ++runs; });
  }
  EXPECT_EQ(event.size(), 1u);
  event.Raise();
  EXPECT_EQ(runs, 1);
  // A null handler is refused with token 0 and is not stored, so a later raise cannot try to call
  // it.
  EXPECT_EQ(event.Subscribe(nullptr), 0);
  EXPECT_EQ(event.size(), 1u);
}

TEST(SdkEvent, TokensWrapPastTheLargestIntAndNeverGiveZero) {
  SdkEvent<> event;
  std::vector<int> ran;
  auto add = [&](int id) { return event.Subscribe([&ran, id] { ran.push_back(id); }); };
  // The counter holds the last token given out, so the next is one higher. From max - 1 the first
  // subscriber gets max, the second wraps to the smallest int, and the third gets the value after
  // that.
  event.SetTokenCounter(std::numeric_limits<int32_t>::max() - 1);
  const int a = add(1), b = add(2), c = add(3);
  EXPECT_EQ(a, std::numeric_limits<int32_t>::max());
  EXPECT_EQ(b, std::numeric_limits<int32_t>::min());
  // One step from -1 would be 0, the value that stands for refusal, so the counter passes over it
  // and gives 1.
  event.SetTokenCounter(-1);
  const int d = add(4);
  EXPECT_EQ(d, 1) << "0 means refused";
  EXPECT_EQ(std::set<int>({a, b, c, d}).size(), 4u);
  event.Unsubscribe(b);
  // Handlers run in the order they subscribed, not by token value: 1 holds the largest token and
  // still runs first. Only 2, whose token is the smallest int, has been removed.
  event.Raise();
  EXPECT_EQ(ran, (std::vector<int>{1, 3, 4}));
}

// Garbled texts of every shape reach each callback: none crashes, and none
// costs more than one logged line.
TEST(OrvelSdkListener, GarbledTextsNeverCostMoreThanOneLine) {
  testkit::Harness h(NoSdk());
  Recorder rec;
  const char* callbacks[] = {"onPaymentSuccess",
                             "onPaymentSuccessWithPayload",
                             "onPaymentFail",
                             "onShippingResult",
                             "onPaymentSystemValid",
                             "onPaymentSystemError",
                             "unreadHelperMsgCount",
                             "onAuthPlatformsInitialized",
                             "onLoginSuccess",
                             "onLoginFailed",
                             "onLogout",
                             "onReceivedNotifyAction",
                             "onAdLoaded",
                             "onAdLoadFailed",
                             "onAdShowSuccess",
                             "onAdShowFailed",
                             "onAdClicked",
                             "onAdClosed",
                             "onAdRewardUser",
                             "onFirebaseUnlinkSuccess",
                             "onFirebaseUnlinkFailed",
                             "onReloadFBLoginStatus",
                             "onFirebaseLoginResult",
                             "onCDSaveSuccess",
                             "onCDSaveFailed",
                             "onCDReadSuccess",
                             "onCDReadFailed",
                             "onCDMergeSuccess",
                             "onCDMergeFailed",
                             "onCDQuerySuccess",
                             "onCDQueryFailed",
                             "onCDDeleteSuccess",
                             "onCDDeleteFailed",
                             "onCDUpdateSuccess",
                             "onCDUpdateFailed",
                             "onCDSnapshotSuccess",
                             "onCDSnapshotFailed",
                             "onCloudFunctionSuccess",
                             "onCloudFunctionFailure",
                             "onRemoteConfigSynced",
                             "onAbTestConfigsSynced"};
  // Pieces picked to hit the parsers: separators, signs without digits, a number too large for 32
  // bits, a byte that is not valid UTF-8, and a login platform name. The empty piece adds nothing
  // to the text.
  const std::string alphabet[] = {"|", "1", "2",           "-",    "+",        "0",
                                  "x", " ", "99999999999", "\xff", "facebook", ""};
  // A fixed seed gives the same texts on every run, so a failure can be repeated.
  core::Prng rng(7);
  for (const char* callback : callbacks) {
    for (int i = 0; i < 200; ++i) {
      std::string text;
      const int parts = rng.NextInt(0, 8);
      // Indexing with the size as the limit relies on NextInt leaving out its upper bound: twelve
      // pieces give indexes 0 to 11. By the same rule a text has at most seven pieces, and with
      // none it is empty.
      for (int p = 0; p < parts; ++p)
        text += alphabet[rng.NextInt(0, static_cast<int>(std::size(alphabet)))];
      h.log().Clear();
      // No Init and no Pay took place, so a well-formed payment success is an unknown bill and
      // costs its one line as well.
      OrvelSdkListener::Receive(callback, text);
      EXPECT_LE(h.log().Warnings() + h.log().Errors(), 1) << callback << " '" << text << "'";
    }
  }
  // Guards against a loop that proves nothing: some texts must be accepted. onPaymentSystemValid,
  // for one, raises its event whatever the text is.
  EXPECT_FALSE(rec.lines.empty());
}
