#pragma once
// A theme that is listed and has a logo but is on no device: every real theme
// ships in the built-in copy, so tests of downloads list this one.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "SlotCore/SlotCore/Assets/AssetManager.h"
#include "platform/ui/PackageRegistry.h"

namespace lobbytest {

inline constexpr const char* kOffDevice = "theme_offdevice";

// The logo package again, with the dragon's two logos copied under kOffDevice.
inline void ListOffDeviceLogo() {
  ui::PackageRegistry& registry = ui::PackageRegistry::Inst();
  if (registry.GetItem("theme_logo", std::string("small_") + kOffDevice)) return;
  std::string text = AssetManager::GetFileText("theme_logo", "theme_logo.ui.json").value_or(std::string());
  for (const char* size : {"small_", "big_"}) {
    const std::string key = std::string("\"") + size + "theme_dragonfury\"";
    const size_t at = text.find(key);
    ASSERT_NE(at, std::string::npos) << key;
    const size_t end = text.find('\n', at);
    std::string line = text.substr(at, end - at);
    for (size_t p = line.find("theme_dragonfury"); p != std::string::npos;
         p = line.find("theme_dragonfury", p))
      line.replace(p, std::string("theme_dragonfury").size(), kOffDevice);
    if (line.back() != ',') line += ',';
    text.insert(at, line + "\n");
  }
  registry.Remove("theme_logo");
  registry.Add("theme_logo", [text](const std::string&, const std::string& ext, ui::FileKind) {
    return ext == ".ui.json" ? std::optional<std::string>(text) : std::nullopt;
  });
}

}  // namespace lobbytest
