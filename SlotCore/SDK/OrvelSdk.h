#pragma once
// OrvelSdk: the bridge to the publisher SDK's Java entry class. Every call
// answers a fixed neutral value while the bridge is down, so the game runs
// without the SDK.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "SlotCore/SDK/OrvelSdkTypes.h"
#include "platform/json/Write.h"

namespace jni {
class Class;
}

// The publisher SDK bridge; one per process, reached through Instance().
class OrvelSdk {
 public:
  using ConfigKeys = ::ConfigKeys;
  using BannerAdPosition = ::BannerAdPosition;
  using PaymentResult = ::PaymentResult;
  using AdEvents = ::AdEvents;

  static constexpr const char* kDefaultEntryClass = "com.orvel.sdk.OrvelSdk";
  static constexpr const char* kDefaultPlayerClass = "com.orvel.engine.GamePlayer";
  // The device id made (at random, once per data directory) when the SDK
  // gives none, kept in the data directory.
  static constexpr const char* kLocalDeviceIdFile = "device-id";

  static OrvelSdk& Instance();

  // The Java classes to open; read by Init and HideSplash.
  void SetClassNames(std::string entryClass, std::string playerClass);
  const std::string& entryClassName() const { return entryClassName_; }
  const std::string& playerClassName() const { return playerClassName_; }

  // Creates the receiver object, opens the entry class and hands it the
  // running activity. Once the class is open, later calls do nothing.
  void Init();
  bool up() const { return entry_ != nullptr; }
  // Works without the entry class: it talks to the activity itself.
  void HideSplash();

  // ---- ads
  void ShowBannerAd(const std::string& tag, BannerAdPosition position, const std::string& placement);
  void CloseBannerAd(const std::string& placement);
  bool HasInterstitialAd();
  void ShowInterstitialAd(const std::string& tag, const std::string& placement,
                          const std::optional<std::string>& clientInfo);
  bool HasRewardedAd();
  void ShowRewardedAd(const std::string& tag, const std::string& placement,
                      const std::optional<std::string>& clientInfo);

  // ---- payments
  // The answer comes back as a payment event carrying the same bill id.
  void Pay(int32_t id);
  // JSON object text keyed by bill id; "{}" when down.
  std::string GetPaymentDatas();
  // True when `id` was asked for through Pay and has not been answered with
  // a success yet; the answer consumes it. A success for any other bill is
  // not handed to the shop.
  bool TakePendingBill(int32_t id);
  // Drops one pending request for `id` (a failed payment).
  void ForgetPendingBill(int32_t id);

  // ---- analytics: the parameters travel as one JSON object text; no map is "{}".
  void TrackEventToFirebase(const std::string& eventName, const json::OrderedMap* data);
  void TrackEventToFirebase(const std::string& eventName, const json::OrderedMap& data) {
    TrackEventToFirebase(eventName, &data);
  }
  void TrackEventToAppsflyer(const std::string& eventName, const json::OrderedMap* data);
  void TrackEventToAppsflyer(const std::string& eventName, const json::OrderedMap& data) {
    TrackEventToAppsflyer(eventName, &data);
  }

  // ---- remote configuration
  bool GetRemoteConfigBoolean(const std::string& key);
  std::string GetRemoteConfigString(const std::string& key);
  std::string GetOrvelRemoteConfigString(const std::string& key);

  // ---- notifications
  int32_t LoadNotificationPermissionState();
  void RequestNotificationPermission();
  // pushTime: seconds from now; interval: a period in seconds.
  void PushNotificationTask(const std::string& tag, const std::string& title, const std::string& subtitle,
                            const std::string& bigText, const std::string& smallIcon,
                            const std::string& largeIcon, const std::string& bigPicture, int64_t pushTime,
                            int64_t interval, bool autoCancel, const std::optional<std::string>& action,
                            bool repeat);
  void CancelNotification(const std::string& tag);

  // ---- device and app
  // Empty when down, except CONFIG_KEY_UUID: when the SDK gives no id, or one
  // that cannot name a save folder (SlotDB::IsSafeUUID; logged), that is the
  // local device id, so saves never land in Db/ itself or outside it.
  std::string GetConfig(ConfigKeys key);
  void Toast(const std::string& message);
  void ForceQuit();
  bool IsDebug();

 private:
  std::string LocalDeviceId();
  void TrackEvent(const char* method, const char* backend, const std::string& eventName,
                  const json::OrderedMap* data);

  std::string entryClassName_ = kDefaultEntryClass;
  std::string playerClassName_ = kDefaultPlayerClass;
  std::shared_ptr<jni::Class> entry_;  // set once by Init, never released
  std::map<int32_t, int> pendingBills_;
  std::string localDeviceId_;
};
