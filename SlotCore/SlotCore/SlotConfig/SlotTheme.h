#pragma once
// SlotTheme: the descriptor of one configured theme (slot machine).

#include <cstdint>
#include <string>

#include "platform/assets/Operation.h"
#include "platform/json/Node.h"

// One theme of the configuration, as the lobby shows it. Built fresh by every
// configuration refresh, so per-tile state (showSkeleton, task) starts over.
class SlotTheme {
 public:
  SlotTheme() = default;
  // From one object of the configuration's "games" array. The unlock level
  // already carries the weekend rule and the remote "default_theme" override.
  explicit SlotTheme(const json::Node& j);

  // The theme's package is ready on the device.
  bool IsCached() const;
  // The installed app is recent enough to run it.
  bool IsMatchApp() const;
  std::string LoaderSmallUrl() const { return "ui://theme_logo/small_" + _name; }
  std::string LoaderBigUrl() const { return "ui://theme_logo/big_" + _name; }
  // The animated icon's item.
  std::string IconSkeletonUrl() const { return "ui://" + _icon + "/" + _name; }
  std::string SmallAniName() const { return "Small_" + _name; }
  std::string BigAniName() const { return "Big_" + _name; }

  // Theme id; also the name of its asset package and logo items.
  std::string _name;
  // Shown to the player, without a leading "VIP_".
  std::string _displayName;
  bool _isVip = false;
  // UI package holding the animated icon.
  std::string _icon;
  bool _builtin = false;
  bool _ad = false;
  bool _comingSoon = false;
  // Lowest app version code that runs it.
  int _requireVersion = 0;
  // Compared with the player's level + 1.
  int _minLevel = 0;
  // At least 1.
  int _taskWeight = 1;
  int _versionCode = 0;
  bool _portrait = false;
  // Set by the lobby when the tile shows the animated icon.
  bool showSkeleton = false;
  // The running download of the theme's package; null when none.
  assets::OperationPtr task;
  // Never set: the daily tasks' theme draw relies on it staying false.
  bool openning = false;
  // The theme's entry in "Configs/crc".
  uint32_t _crc = 0;
};
