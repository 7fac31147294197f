// SlotTools: the rewarded-video wrapper every video button goes through.

#include <utility>

#include "SlotCore/SDK/ADSDK.h"
#include "SlotCore/SDK/MakeArrangements.h"
#include "SlotCore/SDK/OrvelSdkListener.h"
#include "SlotCore/SDK/OrvelSdkTypes.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/core/Lazy.h"
#include "platform/core/Log.h"

namespace {

// Runs a rewarded video and passes its outcome to the caller as a bool. ShowRewardAd stores a
// closure in the one shared AdState, subscribes adDone to the SDK's event and only then starts the
// ad, so events raised during the start already find their listener. adDone forwards each event to
// whatever closure is stored, so a new request takes the place of the previous one.
constexpr const char* kAdTag = "default";

struct AdState {
  SlotTools::AdListener adListener;
  // The adDone subscription on the SDK receiver (0: none yet).
  int subscription = 0;
};

AdState& Ads() {
  return core::Lazy<AdState>::Inst();
}

void TrackVideo(const char* condition, const std::string& name) {
  json::OrderedMap params;
  params.Set("video_condition", condition);
  params.Set("video_mode", name);
  MakeArrangements::TrackEventWithPlayerInfo("ads_video_trigger", params);
}

}  // namespace

SlotTools::AdListener& SlotTools::adListener() {
  return Ads().adListener;
}

void SlotTools::adDone(AdEvents t, const std::string& tag) {
  // Copied: a listener may start the next request and replace itself.
  if (AdListener listener = Ads().adListener) listener(t, tag);
}

// With no ad ready, the listener gets false before this returns, and the stored listener of an
// earlier request stays in place.
void SlotTools::ShowRewardAd(const std::string& name, std::function<void(bool)> listener) {
  if (!ADSDK::HasRewardedAd()) {
    PopupToast(0);
    if (listener) listener(false);
    return;
  }
  TrackVideo("show_video", name);

  Ads().adListener = [name, listener = std::move(listener)](AdEvents t, const std::string& tag) {
    // Events for other tags reach adDone through the same subscription and must not settle this
    // request.
    if (tag != kAdTag) return;
    // Keeps values outside the enum's range away from ToString and the switch.
    if (t < AdEvents::AD_LOADED || t > AdEvents::AD_REWARD_USER) {
      core::Log::Warningf("show reward ad: unknown event kind {} ignored", static_cast<int32_t>(t));
      return;
    }
    core::Log::Infof("show reward ad: result - {0}, tag - {1}, name - {2}", ToString(t), tag, name);
    switch (t) {
      case AdEvents::AD_SHOW_FAILED:
        if (listener) listener(false);
        core::Log::Info("show reward ad failed");
        PopupToast(0);
        break;
      case AdEvents::AD_CLOSED:
        if (listener) listener(false);
        break;
      case AdEvents::AD_REWARD_USER:
        TrackVideo("success_video", name);
        SlotEvent::Trigger("watch-reward-video", UniValue(int32_t{0}));
        if (listener) listener(true);
        break;
      case AdEvents::AD_LOADED:
      case AdEvents::AD_LOAD_FAILED:
      case AdEvents::AD_SHOW_SUCCEED:
      case AdEvents::AD_CLICKED:
        break;
    }
  };

  // Unsubscribed first, so adDone stays subscribed once however many videos ran.
  auto& event = OrvelSdkListener::OnRewardedAdEvent();
  event.Unsubscribe(Ads().subscription);
  Ads().subscription = event.Subscribe(&SlotTools::adDone);

  ADSDK::ShowRewardedAd(kAdTag, kAdTag, std::nullopt);
}
