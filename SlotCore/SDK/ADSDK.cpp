/*
 * Forwards each ad call to the OrvelSdk instance and keeps no state itself, so readiness is asked
 * of the bridge anew on each call.
 */
#include "SlotCore/SDK/ADSDK.h"

#include "SlotCore/SDK/OrvelSdk.h"

bool ADSDK::HasRewardedAd() {
  return OrvelSdk::Instance().HasRewardedAd();
}

void ADSDK::ShowInterstitialAd(const std::string& tag, const std::string& placement) {
  OrvelSdk::Instance().ShowInterstitialAd(tag, placement, std::nullopt);
}

void ADSDK::ShowRewardedAd(const std::string& tag, const std::string& placement,
                           const std::optional<std::string>& clientInfo) {
  OrvelSdk::Instance().ShowRewardedAd(tag, placement, clientInfo);
}
