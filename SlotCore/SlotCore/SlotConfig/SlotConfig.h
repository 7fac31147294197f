#pragma once
// SlotConfig: the game configuration (theme list, global settings, the app's
// version code), read from the built-in "Configs/" asset of the A/B group.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "SlotCore/SlotCore/SlotConfig/SlotTheme.h"
#include "SlotCore/SlotCore/SlotDB.h"

// The single configuration (Inst). RefreshConfig rebuilds the theme list.
class SlotConfig {
 public:
  // The record file of the per-theme unlock flags.
  static constexpr const char* kUnlocksFile = "theme_unlocks";
  static constexpr int32_t kUnlocksVersion = 1;

  static SlotConfig& Inst();

  // Takes both version codes from the SDK.
  SlotConfig();

  // Reads "Configs/" + the group's configuration name and "Configs/crc", then
  // the "theme_unlocks" record. A missing or broken asset is logged and read
  // as empty: the lobby then starts with no themes instead of failing.
  void RefreshConfig();

  // The first descriptor named exactly themeName; null when none is.
  std::shared_ptr<SlotTheme> GetTheme(std::string_view themeName) const;
  // Playable themes open at the player's level whose package is on the device.
  int GetUnlockThemeCount() const;
  bool MatchVersion(int v) const { return _appVersionCode >= v; }

  void GotoTermURL();
  void GotoPrivacyURL();
  void GotoFackBookURL();
  // The slot engine calls it when it loads a theme; there is nothing to register.
  void RegisterConfig(const std::string& gameId);

  bool IsOpenToAll() const { return _openToAll; }
  const std::string& GetRedeemUrl() const { return _redeemUrl; }
  const std::string& getFaceBookUrl() const { return _fanPage; }
  bool NeedUpgrade() const { return _appVersionCode < _apkVersionCode; }
  int UpgradeCoin() const;
  void UpgradeAlerted();
  bool LocalServer() const { return false; }
  void RegisterSounds() {}

  // False past the end of the list.
  bool GetUnlock(int id) const;
  // Sets the flag when id is in range and writes the record at once.
  void SetUnlocks(int id, bool b);

  // The addresses the three Goto calls open.
  static constexpr const char* kTermUrl = "https://www.slotgame.example/slots/terms-of-use.html";
  static constexpr const char* kPrivacyUrl = "https://www.slotgame.example/slots/privacy-policy.html";
  static constexpr const char* kFanPageUrl = "https://www.slotgame.example/slots/fan-page.html";

  // Themes in configuration order.
  std::vector<std::shared_ptr<SlotTheme>> _games;
  // One flag per theme, from "theme_unlocks".
  std::vector<bool> _unlocks;
  // All bet levels open whatever the player's level.
  bool _openToAll = false;
  std::string _redeemUrl;
  std::string _fanPage;
  std::string _email;
  int _appVersionCode = 1;
  int _apkVersionCode = 1;

 private:
  void ReadUnlocks();
  void SaveUnlocks() const;

  SlotDBSource unlocksSource_;
};
