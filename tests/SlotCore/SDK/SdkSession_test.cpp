// A whole headless session against the SDK bridge: start, log in with the
// device id, read remote values, watch a rewarded video, buy, report and quit,
// once with the simulated SDK and once with the bridge down.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SlotCore/SDK/ADSDK.h"
#include "SlotCore/SDK/AnalyticsCatalog.h"
#include "SlotCore/SDK/OrvelSdk.h"
#include "SlotCore/SDK/OrvelSdkListener.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "platform/core/Files.h"
#include "platform/core/Paths.h"
#include "platform/testing/Harness.h"
#include "sdk_bridge/SimulatedSdk.h"

namespace {

struct Outcome {
  std::string uuid;
  std::string root;
  std::string defaultTheme;
  std::string appId;
  std::string versionCode;
  bool localNotification = false;
  int32_t permission = -1;
  bool rewardedReady = false;
  std::vector<std::string> ads;
  std::vector<std::string> payments;
  std::string prices;
  bool saved = false;
  bool reachedTheEnd = false;
};

Outcome RunSession(testkit::Harness& h) {
  Outcome out;
  auto& sdk = OrvelSdk::Instance();
  sdk.Init();
  h.Step();
  sdk.HideSplash();

  // Log in with the device id.
  out.uuid = sdk.GetConfig(OrvelSdk::ConfigKeys::CONFIG_KEY_UUID);
  SlotPlayer* player = SlotPlayer::Create(out.uuid);
  out.root = SlotDB::RootDir();
  out.defaultTheme = sdk.GetRemoteConfigString("default_theme");
  out.localNotification = sdk.GetRemoteConfigBoolean("local_notification");
  out.appId = sdk.GetConfig(OrvelSdk::ConfigKeys::CONFIG_KEY_APP_ID);
  out.versionCode = sdk.GetConfig(OrvelSdk::ConfigKeys::CONFIG_KEY_VERSION_CODE);
  out.permission = sdk.LoadNotificationPermissionState();
  if (out.permission == 2) sdk.RequestNotificationPermission();
  out.prices = sdk.GetPaymentDatas();
  if (player) AnalyticsCatalog::LevelStart("theme_1", player->GetGold(), "House");

  // A rewarded video, waited for as the wrapper does.
  bool adDone = false;
  OrvelSdkListener::OnRewardedAdEvent().Subscribe([&](AdEvents kind, const std::string& tag) {
    out.ads.push_back(std::string(ToString(kind)) + " " + tag);
    adDone = adDone || kind == AdEvents::AD_CLOSED || kind == AdEvents::AD_SHOW_FAILED;
  });
  out.rewardedReady = ADSDK::HasRewardedAd();
  if (out.rewardedReady) {
    AnalyticsCatalog::AdsVideoTrigger("show_video", "win-double");
    sdk.ShowRewardedAd("default", "default", std::nullopt);
    h.RunUntil([&] { return adDone; }, 30);
  }

  // A purchase, waited for as the shop does: only its own bill counts.
  bool paid = false;
  OrvelSdkListener::OnPaymentEvent().Subscribe([&](PaymentResult r, int32_t id, const std::string&) {
    out.payments.push_back(std::string(ToString(r)) + " " + std::to_string(id));
    paid = paid || id == 3;
  });
  AnalyticsCatalog::Purchase("purchase_click", "shop_coin_3");
  sdk.Pay(3);
  h.RunUntil([&] { return paid; }, 30);
  if (paid) AnalyticsCatalog::Purchase("purchase_success", "shop_coin_3");

  sdk.ShowBannerAd("default", OrvelSdk::BannerAdPosition::POSITION_CENTER_BOTTOM, "default");
  sdk.CloseBannerAd("default");
  sdk.PushNotificationTask("daily", "Coins", "", "", "icon", "", "", 3600, 0, true, std::string(), false);
  sdk.Toast("bye");
  h.Step();

  // Quit: everything saved, the SDK told.
  out.saved = SlotDB::SaveAll() && player && player->Save();
  sdk.ForceQuit();
  out.reachedTheEnd = true;
  return out;
}

}  // namespace

TEST(SdkSession, LogsInThroughTheSimulatedSdk) {
  testkit::Harness h;
  auto* sim = h.sdk();
  sim->SetRemoteString("default_theme", "theme_9");
  sim->SetRemoteBool("local_notification", true);
  sim->SetPaymentDatas(R"({"3":{"price":"$1.99"}})");
  const Outcome out = RunSession(h);

  ASSERT_TRUE(out.reachedTheEnd);
  EXPECT_EQ(out.uuid, sim->deviceId());
  EXPECT_EQ(out.root, core::Paths::Join(core::Paths::Data("Db"), sim->deviceId()));
  EXPECT_EQ(out.defaultTheme, "theme_9");
  EXPECT_TRUE(out.localNotification);
  EXPECT_EQ(out.appId, "1");
  EXPECT_EQ(out.versionCode, "100");
  EXPECT_EQ(out.permission, 2);
  EXPECT_EQ(sim->permissionState(), 1) << "the permission was asked for";
  EXPECT_EQ(out.prices, R"({"3":{"price":"$1.99"}})");
  EXPECT_TRUE(out.rewardedReady);
  EXPECT_EQ(out.ads, (std::vector<std::string>{"AD_SHOW_SUCCEED default", "AD_REWARD_USER default",
                                               "AD_CLOSED default"}));
  EXPECT_EQ(out.payments, std::vector<std::string>{"Success 3"});
  EXPECT_TRUE(out.saved);

  EXPECT_TRUE(sim->created());
  EXPECT_EQ(sim->splashHides(), 1);
  EXPECT_TRUE(sim->forceQuit());
  EXPECT_EQ(sim->banner().shows, 1);
  EXPECT_EQ(sim->banner().closes, 1);
  EXPECT_EQ(sim->notifications().count("daily"), 1u);
  EXPECT_EQ(sim->toasts(), std::vector<std::string>{"bye"});
  std::vector<std::string> events;
  for (const auto& e : sim->analytics())
    if (e.backend == "firebase") events.push_back(e.event);
  EXPECT_EQ(events, (std::vector<std::string>{"level_start", "ads_video_trigger", "purchase", "purchase"}));
  EXPECT_EQ(h.log().Errors(), 0);
}

TEST(SdkSession, RunsToTheEndWithTheBridgeDown) {
  testkit::HarnessOptions options;
  options.simulatedSdk = false;
  testkit::Harness h(options);
  const Outcome out = RunSession(h);

  ASSERT_TRUE(out.reachedTheEnd);
  // The player still gets a directory of its own, named by the local id.
  ASSERT_FALSE(out.uuid.empty());
  EXPECT_EQ(core::Files::ReadText(core::Paths::Data(OrvelSdk::kLocalDeviceIdFile)).value_or(""),
            out.uuid + "\n");
  EXPECT_EQ(out.root, core::Paths::Join(core::Paths::Data("Db"), out.uuid));
  EXPECT_TRUE(core::Files::IsDirectory(out.root));
  EXPECT_TRUE(out.saved);
  // Every other answer is neutral, and nothing arrives.
  EXPECT_EQ(out.defaultTheme, "");
  EXPECT_FALSE(out.localNotification);
  EXPECT_EQ(out.appId, "");
  EXPECT_EQ(out.versionCode, "");
  EXPECT_EQ(out.permission, 0);
  EXPECT_EQ(out.prices, "{}");
  EXPECT_FALSE(out.rewardedReady);
  EXPECT_TRUE(out.ads.empty());
  EXPECT_TRUE(out.payments.empty());
  // Only the start itself complains: the class is missing and the splash has no activity.
  EXPECT_EQ(h.log().Errors(), 2);
  EXPECT_TRUE(h.log().ContainsAt(core::LogLevel::Error, "unable to init sdk class"));
  EXPECT_TRUE(h.log().ContainsAt(core::LogLevel::Error, "hide splash failed"));

  // The next start with the bridge down logs in as the same player.
  OrvelSdk next;
  EXPECT_EQ(next.GetConfig(OrvelSdk::ConfigKeys::CONFIG_KEY_UUID), out.uuid);
}
