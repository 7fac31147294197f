#pragma once
// ADSDK: the static facade over the SDK bridge for rewarded and interstitial ads.

#include <optional>
#include <string>

class ADSDK {
 public:
  ADSDK() = delete;

  static bool HasRewardedAd();
  // No client info travels with it.
  static void ShowInterstitialAd(const std::string& tag, const std::string& placement);
  static void ShowRewardedAd(const std::string& tag, const std::string& placement,
                             const std::optional<std::string>& clientInfo);
};
