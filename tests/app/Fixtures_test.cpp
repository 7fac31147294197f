// The game does what it did: for fixed seeds, the reports of `simulate` (every
// line but speed and time, with 1 and 8 threads, fast and full) and of
// `outcomes` on every fixture theme, and the files a game saves after its
// spins under fixed salts and a fixed device id, match the ones recorded in
// tests/fixtures/. A change that means to change the game refreshes them with
// SLOT_REFRESH_FIXTURES=1 and says why in its commit.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "SlotCore/SlotCore/SlotDB.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SlotSimulation.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "sdk_bridge/SimulatedSdk.h"
#include "tests/app/Cli.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kThemes[] = {"theme_fixtureplain", "theme_fixturefreejackpot", "theme_fixturerespin"};
constexpr const char* kDeviceId = "fixture-device-0001";
const fs::path kReports = "tests/fixtures/reports";
const fs::path kSaves = "tests/fixtures/saves";

bool Refreshing() {
  const char* v = std::getenv("SLOT_REFRESH_FIXTURES");
  return v && std::string(v) == "1";
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// The report without the lines that measure the machine.
std::string WithoutTimings(const std::string& report) {
  std::string out;
  for (const std::string& line : clitest::Lines(report)) {
    if (line.rfind("speed ", 0) == 0 || line.rfind("spins per second:", 0) == 0) continue;
    out += line + "\n";
  }
  return out;
}

class Fixtures : public ::testing::Test {
 protected:
  Fixtures() {
    std::string templ = (fs::temp_directory_path() / "slotgame-fixtures-XXXXXX").string();
    dir = mkdtemp(templ.data());
  }
  ~Fixtures() override { fs::remove_all(dir); }

  // Compares (or, refreshing, writes) one recorded file.
  void Check(const fs::path& recorded, const std::string& now) {
    if (Refreshing()) {
      WriteFile(recorded, now);
      return;
    }
    ASSERT_TRUE(fs::exists(recorded)) << recorded << " is not recorded (SLOT_REFRESH_FIXTURES=1)";
    EXPECT_TRUE(ReadFile(recorded) == now) << recorded << " differs; now:\n" << now;
  }

  fs::path dir;
};

struct ReportRun {
  std::string name;
  std::vector<std::string> args;
};

std::vector<ReportRun> ReportRuns() {
  std::vector<ReportRun> runs;
  for (std::string theme : kThemes) {
    runs.push_back({"simulate-" + theme + "-t1",
                    {"simulate", theme, "--spins", "40000", "--threads", "1", "--seed", "11"}});
    runs.push_back({"simulate-" + theme + "-t8",
                    {"simulate", theme, "--spins", "40000", "--threads", "8", "--seed", "11"}});
    runs.push_back({"simulate-" + theme + "-full",
                    {"simulate", theme, "--spins", "300", "--threads", "1", "--seed", "11", "--full"}});
    runs.push_back({"outcomes-" + theme, {"outcomes", theme, "--n", "40000", "--seed", "11"}});
    runs.push_back(
        {"outcomes-" + theme + "-economy", {"outcomes", theme, "--n", "40000", "--seed", "11", "--economy"}});
  }
  return runs;
}

TEST_F(Fixtures, ReportsOfEveryFixtureThemeAreTheRecordedOnes) {
  for (const ReportRun& run : ReportRuns()) {
    std::vector<std::string> args = {"--data-dir", (dir / "data").string(), "--device-id", kDeviceId};
    args.insert(args.end(), run.args.begin(), run.args.end());
    const clitest::Exit e = clitest::Run(args);
    ASSERT_EQ(e.code, 0) << run.name << ": " << e.err;
    Check(kReports / (run.name + ".txt"), WithoutTimings(e.out));
  }
}

// The game's files after its spins and a pause, by path under the data folder.
std::map<std::string, std::string> SavedFiles(const std::string& theme, const fs::path& root) {
  SlotSimulationSetup setup;
  setup.themeId = theme;
  setup.seed = 23;
  setup.dataRoot = root.string();
  setup.onWorld = [](engine::World& world) -> std::shared_ptr<void> {
    sdk::SdkSettings settings;
    settings.deviceId = kDeviceId;
    return sdk::SimulatedSdk::Create(world, settings);
  };
  std::map<std::string, std::string> files;
  SlotSimulation sim(setup);
  if (!sim.ok()) return files;
  SlotDB::SeedSalts(5);
  sim.Run(3000);
  sim.game().Pause();
  const fs::path data = core::Paths::DataDir();
  for (const auto& e : fs::recursive_directory_iterator(data)) {
    if (!e.is_regular_file()) continue;
    const std::string rel = fs::relative(e.path(), data).generic_string();
    // The asset cache is the built-in package's copy, not the game's state.
    if (rel.rfind("AssetCache/", 0) == 0) continue;
    files[rel] = ReadFile(e.path());
  }
  return files;
}

TEST_F(Fixtures, SavedFilesAfterSpinsAreByteForByteTheRecordedOnes) {
  core::Log::SetMinLevel(core::LogLevel::Warning);
  for (std::string theme : kThemes) {
    const std::map<std::string, std::string> files = SavedFiles(theme, dir);
    ASSERT_FALSE(files.empty()) << theme << ": nothing was saved";
    const fs::path recorded = kSaves / theme;
    if (Refreshing()) fs::remove_all(recorded);
    for (const auto& [rel, bytes] : files)
      Check(recorded / rel, bytes);
    if (Refreshing()) continue;
    // And nothing recorded is missing now.
    for (const auto& e : fs::recursive_directory_iterator(recorded)) {
      if (!e.is_regular_file()) continue;
      const std::string rel = fs::relative(e.path(), recorded).generic_string();
      EXPECT_TRUE(files.count(rel)) << theme << ": " << rel << " is no longer saved";
    }
  }
  core::Log::SetMinLevel(core::LogLevel::Info);
}

}  // namespace
