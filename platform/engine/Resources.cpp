#include "platform/engine/Resources.h"

#include <fstream>
#include <sstream>

#include "platform/core/Paths.h"

namespace engine {

std::optional<std::string> Resources::LoadText(std::string_view name) {
  // The World puts its configured directory into Paths; without one the
  // default resources of the source tree are used.
  return LoadTextFrom(core::Paths::ResourcesDir(), name);
}

std::optional<std::string> Resources::LoadTextFrom(const std::string& resourcesDir, std::string_view name) {
  static constexpr const char* kExtensions[] = {".json", ".txt", ".xml"};
  if (resourcesDir.empty() || name.empty()) return std::nullopt;
  std::string base = resourcesDir;
  if (!base.empty() && base.back() != '/') base += '/';
  base += name;
  for (const char* ext : kExtensions) {
    std::ifstream in(base + ext, std::ios::binary);
    if (!in) continue;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  return std::nullopt;
}

}  // namespace engine
