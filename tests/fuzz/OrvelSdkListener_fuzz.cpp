// The SDK's callback texts: the first byte picks a callback by its wire name
// (or one the game does not know), the rest is the '|'-separated text.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

#include "SlotCore/SDK/OrvelSdkListener.h"
#include "platform/core/Log.h"
#include "tests/fuzz/FuzzScene.h"

namespace {

// The seeds pick by index: add names at the end only.
const char* const kCallbacks[] = {
    "onPaymentSuccess",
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
    "onAbTestConfigsSynced",
    "onNoSuchCallback",
};

// The bridge stays down.
testkit::HarnessOptions BridgeDown() {
  testkit::HarnessOptions options;
  options.simulatedSdk = false;
  return options;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fuzztest::Scene scene(BridgeDown());
  static const bool quiet = (core::Log::ResetSinks(false), true);
  (void)scene;
  (void)quiet;
  if (size == 0) return 0;
  const char* callback = kCallbacks[data[0] % std::size(kCallbacks)];
  OrvelSdkListener::Receive(callback, std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  return 0;
}
