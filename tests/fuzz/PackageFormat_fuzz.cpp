// A "<pkg>.ui.json" package file: parsed, then every item built into objects.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/ui/PackageFormat.h"
#include "platform/ui/PackageRegistry.h"
#include "tests/fuzz/FuzzScene.h"

// Looks up and builds each item of a package that parses, dropping the results. Nothing is
// compared, so a finding is a crash or an escaping exception.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fuzztest::Scene scene;
  // Has to follow the scene, whose harness attaches a log capture that this takes off.
  static const bool quiet = (core::Log::ResetSinks(false), true);
  (void)scene;
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto pkg = ui::PackageFormat::Parse(text, "fuzz", "fuzz/fuzz.ui.json");
  if (!pkg) return 0;
  const ui::PackageRegistry registry;
  for (const auto& [name, item] : pkg->items) {
    (void)pkg->Item(name);
    (void)ui::PackageFormat::Build(item, registry);
  }
  return 0;
}
