/*
 * Checks that the shared record of misses stops at kCapacity, drops the oldest first and reports
 * how many it dropped.
 */
#include "platform/ui/Diagnostics.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Log.h"

namespace {

TEST(Diagnostics, KeepsTheNewestMissesAndSaysHowManyWentBefore) {
  auto& d = ui::Diagnostics::Inst();
  d.Clear();
  core::LogCapture quiet;
  for (size_t i = 0; i < ui::Diagnostics::kCapacity + 5; ++i)
    d.RecordMiss("root/x" + std::to_string(i), "missing");
  EXPECT_EQ(d.misses().size(), ui::Diagnostics::kCapacity);
  EXPECT_EQ(d.total(), ui::Diagnostics::kCapacity + 5);
  EXPECT_EQ(d.misses().front().path, "root/x5");
  std::string report = d.Report();
  // Searching back from size - 2 skips the final newline, so this cuts out the last line.
  EXPECT_EQ(report.substr(report.rfind('\n', report.size() - 2) + 1), "5 older misses dropped\n");
  d.Clear();
}

}  // namespace
