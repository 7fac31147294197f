#pragma once
// OrvelSdkListener: the scene object the publisher SDK answers to. It reads
// each '|'-separated callback text and raises one of its typed events.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "SlotCore/SDK/OrvelSdkTypes.h"
#include "SlotCore/SDK/SdkEvent.h"
#include "platform/engine/Scene.h"

// The receiver component on the persistent scene object "OrvelSdkListener".
// It holds no state of its own; the events are class-level and reset with the
// other singletons.
class OrvelSdkListener : public engine::Behaviour {
 public:
  // The typed events of the SDK's answers. Subscribers live until they unsubscribe.
  using PaymentEvent = SdkEvent<PaymentResult, int32_t, std::string>;  // result, bill id, payload
  using PaymentWithPayloadEvent = SdkEvent<PaymentResult, int32_t, std::string, std::string>;
  using PaymentShippingEvent = SdkEvent<std::string, bool>;
  using CountEvent = SdkEvent<int32_t>;
  using SignalEvent = SdkEvent<>;
  using FlagEvent = SdkEvent<bool>;
  using TextEvent = SdkEvent<std::string>;
  using TextFlagEvent = SdkEvent<std::string, bool>;
  using AdEvent = SdkEvent<AdEvents, std::string>;  // kind, tag
  using CloudDataEvent = SdkEvent<std::string, std::string, bool>;
  // The third text is absent on failures that carry only two.
  using CloudDataResultEvent = SdkEvent<std::string, std::string, std::optional<std::string>, bool>;
  using CloudDataUpdateEvent = SdkEvent<std::string, std::string, std::string, bool>;

  // The scene object's name is part of the wire: the SDK addresses it.
  static constexpr const char* kObjectName = "OrvelSdkListener";

  // The remembered receiver, else one found among the scene objects, else a
  // new persistent object. Null (logged) when no World runs.
  static std::shared_ptr<OrvelSdkListener> Instance();

  // Handles one callback as the SDK's message would. Unknown names are
  // logged and ignored. Tools and tests use this; the SDK goes through the
  // engine's native messages.
  static void Receive(std::string_view callback, const std::string& text);

  void OnCreate() override;

  static PaymentEvent& OnPaymentEvent();
  static PaymentWithPayloadEvent& OnPaymentWithPayloadEvent();
  static PaymentShippingEvent& OnPaymentShippingEvent();
  static CountEvent& HelperUnreadMsgCountEvent();
  static SignalEvent& OnAuthPlatformInitializeEvent();
  static FlagEvent& OnPlayGamesLoginEvent();
  static FlagEvent& OnGoogleLoginEvent();
  static FlagEvent& OnGoogleLogoutEvent();
  static FlagEvent& OnFacebookLoginEvent();
  static FlagEvent& OnFacebookLogoutEvent();
  static TextFlagEvent& OnFirebaseLoginEvent();
  static TextEvent& OnReceivedNotificationEvent();
  static AdEvent& OnInterstitialAdEvent();
  static AdEvent& OnRewardedAdEvent();
  static AdEvent& OnBannerAdEvent();
  static TextFlagEvent& OnFirebaseUnlinkEvent();
  static CloudDataEvent& OnCloudDataSaveEvent();
  static CloudDataResultEvent& OnCloudDataReadEvent();
  static CloudDataEvent& OnCloudDataMergeEvent();
  static CloudDataResultEvent& OnCloudDataQueryEvent();
  static CloudDataEvent& OnCloudDataDeleteEvent();
  static CloudDataUpdateEvent& OnCloudDataUpdateEvent();
  static CloudDataEvent& OnCloudDataSnapshotEvent();
  static CloudDataEvent& OnFirebaseCloudFunctionEvent();
  static SignalEvent& OnAbTestConfigsSyncEvent();
  static SignalEvent& OnRemoteDataSyncEvent();
};
