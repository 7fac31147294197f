/*
 * Fills a theme from one JSON object, then drops its unlock level to 0 at weekends or when the
 * remote default theme names it. Both queries are answered afresh on each call, from the asset
 * manager and from SlotConfig's app version code.
 */
#include "SlotCore/SlotCore/SlotConfig/SlotTheme.h"

#include "SlotCore/SDK/OrvelSdk.h"
#include "SlotCore/SlotCore/Assets/AssetManager.h"
#include "SlotCore/SlotCore/SlotConfig/SlotConfig.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"

SlotTheme::SlotTheme(const json::Node& j) {
  _name = j["name"].Text();
  std::string display = j["display-name"].Text();
  // The match is case-sensitive: "VIP_Gold" is shown as "Gold" and marked VIP, while "vip_Gold"
  // stays whole.
  if (display.size() >= 4 && display.compare(0, 4, "VIP_") == 0) {
    display.erase(0, 4);
    _isVip = true;
  }
  _displayName = std::move(display);
  _icon = j["package"].Text();
  _builtin = j["builtin"].AsBool(false);
  _ad = j["is-ad"].AsBool(false);
  _comingSoon = j["coming-soon"].AsBool(false);
  _versionCode = j["version-code"].AsInt(0);
  _requireVersion = j["apk-version-code"].AsInt(0);
  _minLevel = j["unlock-level"].AsInt(0);
  const int weight = j["task-weight"].AsInt(0);
  // Zero, negative and absent weights all become 1.
  _taskWeight = weight < 2 ? 1 : weight;
  _portrait = j["portrait"].AsBool(false);

  // Fixed when built: a theme built on Sunday stays open past midnight until
  // the next refresh.
  const int weekday = core::Clock::Get().DayOfWeek();
  if (weekday == 0 || weekday == 6) {
    core::Log::Info("Is weekend");
    _minLevel = 0;
  }
  if (OrvelSdk::Instance().GetRemoteConfigString("default_theme") == _name) _minLevel = 0;
}

bool SlotTheme::IsCached() const {
  return AssetManager::AssetReady(_name, true);
}

bool SlotTheme::IsMatchApp() const {
  return SlotConfig::Inst()._appVersionCode >= _requireVersion;
}
