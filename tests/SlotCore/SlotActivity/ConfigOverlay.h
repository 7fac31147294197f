#pragma once
// The built-in resources with some configuration texts replaced, for as long
// as the overlay lives: the registry reads "Configs/ac" and "Configs/cam"
// through the resources, as the app does.

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "platform/core/Paths.h"
#include "platform/testing/TempDir.h"

namespace activitytest {

class ConfigOverlay {
 public:
  // name ("Configs/ac") -> text; an empty text removes the file.
  using Texts = std::map<std::string, std::string>;
  explicit ConfigOverlay(const Texts& texts) : builtin_(core::Paths::ResourcesDir()) {
    std::filesystem::copy(builtin_, dir_.path(), std::filesystem::copy_options::recursive);
    for (const auto& [name, text] : texts)
      Write(name, text);
    core::Paths::SetResourcesDir(dir_.path());
  }
  ~ConfigOverlay() { core::Paths::SetResourcesDir(builtin_); }
  ConfigOverlay(const ConfigOverlay&) = delete;
  ConfigOverlay& operator=(const ConfigOverlay&) = delete;

  void Write(const std::string& name, const std::string& text) {
    const std::string path = dir_.Sub(name + ".json");
    std::filesystem::remove(path);
    if (!text.empty()) std::ofstream(path, std::ios::binary) << text;
  }

 private:
  std::string builtin_;
  testkit::TempDir dir_{"slotgame-res"};
};

}  // namespace activitytest
