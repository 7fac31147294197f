/*
 * Builds a small resource tree in a temporary directory, points a World at it through
 * resourcesDir, and checks which file LoadText picks for a name given without an extension. The
 * answer is an optional, so an empty file and a missing one stay distinct results.
 */
#include "platform/engine/Resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Lazy.h"
#include "platform/core/Log.h"
#include "platform/engine/World.h"

namespace {

namespace fs = std::filesystem;

struct TempResources {
  fs::path dir;
  TempResources() {
    // mkdtemp overwrites the trailing X characters in place, so the pattern has to be a writable
    // string.
    std::string pattern = (fs::temp_directory_path() / "slot-engine-XXXXXX").string();
    dir = ::mkdtemp(pattern.data());
  }
  ~TempResources() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  void Write(const std::string& rel, const std::string& text) const {
    fs::create_directories((dir / rel).parent_path());
    std::ofstream(dir / rel, std::ios::binary) << text;
  }
};

TEST(Resources, LoadTextTriesJsonThenTxtThenXml) {
  TempResources res;
  res.Write("Configs/sc.json", "{\"a\":1}");
  res.Write("Configs/sc.txt", "not me");
  res.Write("Configs/bp.txt", "bp text");
  res.Write("Language/en.xml", "<strings/>");
  res.Write("Configs/empty.json", "");
  // This file exists under the exact name asked for, yet the lookup gives nullopt, because a name
  // is tried only with an extension added.
  res.Write("Configs/odd", "no extension");
  core::ResetAllSingletons();
  engine::WorldConfig config;
  config.resourcesDir = res.dir.string();
  engine::World world(config);
  core::LogCapture log;

  struct Case {
    const char* name;
    std::optional<std::string> text;
  };
  const Case cases[] = {
      {"Configs/sc", "{\"a\":1}"}, {"Configs/bp", "bp text"},     {"Language/en", "<strings/>"},
      {"Configs/empty", ""},       {"Configs/odd", std::nullopt}, {"Configs/none", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(engine::Resources::LoadText(c.name), c.text) << c.name;
  }
  EXPECT_TRUE(log.lines().empty());  // a miss is the caller's to report
  core::ResetAllSingletons();
}

}  // namespace
