// A theme's "data.json": every section read, with symbol skeletons found for
// some paths and not for others.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "ThemeGame/SlotGame/SlotThemeData.h"
#include "platform/core/Log.h"
#include "tests/fuzz/FuzzScene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fuzztest::Scene scene;  // the free-game key asks the A/B group
  static const bool quiet = (core::Log::ResetSinks(false), true);
  (void)scene;
  (void)quiet;
  SlotThemeData::Source source;
  source.gameId = "theme_fuzz";
  source.fileExists = [](const std::string& path) { return path.size() % 2 == 0; };
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const SlotThemeData d = SlotThemeData::ParseText(text, source);
  (void)d;
  return 0;
}
