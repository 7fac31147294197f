#pragma once
// The built-in fixture themes' data, read as the outcome tests edit it.

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/Paths.h"
#include "platform/json/Node.h"

namespace outcometest {

// A file of a fixture theme's package, as text ("" when missing).
inline std::string FixtureText(const std::string& theme, const std::string& file) {
  std::ifstream in(core::Paths::Assets("packages/DefaultPackage/" + theme + "/" + file));
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The fixtures' jackpots need more symbols than their 5 columns hold (one per
// column): these need 3 to 5.
inline std::string PlaceableJackpots(const std::string& dataText) {
  json::Document doc = json::Document::parse(dataText);
  int count = 3;
  if (doc.contains("jackpots"))
    for (auto& jp : doc["jackpots"])
      jp["count"] = std::min(count++, 5);
  return doc.dump();
}

}  // namespace outcometest
