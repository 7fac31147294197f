/*
 * Runs RunOutcomes on the fixture themes and checks its return value, 0 for a finished run and 1
 * for a refusal, and the report it writes to the given stream. The repeat test passes both reports
 * through WithoutTimings before comparing them, since measured speed differs from run to run. Each
 * finished run gets its own Harness and stream, so a report holds one run's text only.
 */
#include "ThemeGame/SlotGame/Target/OutcomeRun.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/testing/Harness.h"

namespace {

std::string WithoutTimings(const std::string& report) {
  std::istringstream in(report);
  std::string line;
  std::string kept;
  while (std::getline(in, line))
    if (line.rfind("spins per second", 0) != 0) kept += line + "\n";
  return kept;
}

TEST(RunOutcomes, FixtureThemesReportCleanlyOnBothPaths) {
  for (const char* theme : {"theme_fixtureplain", "theme_fixturefreejackpot", "theme_fixturerespin"}) {
    for (bool economy : {false, true}) {
      testkit::Harness h;
      std::ostringstream out;
      EXPECT_EQ(RunOutcomes(theme, 3000, 7, "", economy, out), 0) << out.str();
      const std::string report = out.str();
      for (const char* line :
           {"RTP ", "losing-grid violations: 0", "plan-sum checks: ", " 0 failed", "spins per second: "})
        EXPECT_NE(report.find(line), std::string::npos) << theme << ": " << line << "\n" << report;
      // The respin fixture sets "new-strategy": it always takes the economy path.
      const bool newStrategy = std::string(theme) == "theme_fixturerespin";
      // The report mentions "weight" only off the economy path: the plain fixture shows it for
      // economy false and not for true, the respin fixture for neither.
      EXPECT_EQ(report.find("weight") != std::string::npos, !economy && !newStrategy) << theme;
    }
  }
}

TEST(RunOutcomes, SameSeedSameReport) {
  std::string first;
  for (int run = 0; run < 2; ++run) {
    testkit::Harness h;
    std::ostringstream out;
    ASSERT_EQ(RunOutcomes("theme_fixturefreejackpot", 2000, 11, "game_user", true, out), 0);
    if (run == 0) {
      first = WithoutTimings(out.str());
    } else {
      EXPECT_EQ(WithoutTimings(out.str()), first);
    }
  }
}

TEST(RunOutcomes, RefusesUnknownThemesAndSegments) {
  testkit::Harness h;
  std::ostringstream out;
  EXPECT_EQ(RunOutcomes("theme_nowhere", 10, 7, "", false, out), 1);
  // The theme is a known one here, so the segment alone causes the refusal.
  EXPECT_EQ(RunOutcomes("theme_fixtureplain", 10, 7, "whale_user", false, out), 1);
  EXPECT_NE(out.str().find("unknown segment"), std::string::npos);
}

}  // namespace
