#pragma once
// Built-in resources by name without extension ("Configs/sc", "Language/en").

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Reads built-in text resources of the current World.
class Resources {
 public:
  // The text of <resources>/<name> + ".json", ".txt" or ".xml", the first that
  // exists; nullopt (and no log line) when none does: the caller decides.
  static std::optional<std::string> LoadText(std::string_view name);
  // The same under an explicit resources directory.
  static std::optional<std::string> LoadTextFrom(const std::string& resourcesDir, std::string_view name);
};

}  // namespace engine
