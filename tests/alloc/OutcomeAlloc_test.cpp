// Steady-state outcomes allocate nothing.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "ThemeGame/SlotGame/Target/OutcomeRig.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/json/Node.h"
#include "platform/testing/Harness.h"
#include "tests/alloc/CountingNew.h"

namespace {

std::string FixtureText(const std::string& theme, const std::string& file) {
  std::ifstream in(core::Paths::Assets("packages/DefaultPackage/" + theme + "/" + file));
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Jackpots of 3 to 5 symbols, which a 5-column grid can hold.
std::string Placeable(const std::string& dataText) {
  json::Document doc = json::Document::parse(dataText);
  int count = 3;
  if (doc.contains("jackpots"))
    for (auto& jp : doc["jackpots"])
      jp["count"] = std::min(count++, 5);
  return doc.dump();
}

TEST(TargetController, SteadyStateOutcomesDoNotAllocate) {
  for (const char* theme : {"theme_fixtureplain", "theme_fixturefreejackpot", "theme_fixturerespin"}) {
    for (bool economy : {false, true}) {
      testkit::Harness h;
      core::Log::SetMinLevel(core::LogLevel::Warning);
      std::string error;
      std::unique_ptr<OutcomeRig> rig = OutcomeRig::FromText(
          theme, Placeable(FixtureText(theme, "data.json")), FixtureText(theme, "controller.json"), &error);
      ASSERT_TRUE(rig) << error;
      rig->economy = economy;
      rig->controller->SwitchTarget(SlotPlayerType::NORMAL_PLAYER);
      TargetController& c = *rig->controller;
      const auto spin = [&] {
        std::fill(rig->grid.begin(), rig->grid.end(), 0);
        c.TriggerSpin();
        c.ProduceWinResult(rig->grid);
      };
      for (int i = 0; i < 3000; ++i)
        spin();
      alloctest::StartCounting();
      for (int i = 0; i < 5000; ++i)
        spin();
      EXPECT_EQ(alloctest::StopCounting(), 0) << theme << (economy ? " economy" : " target sets");
      core::Log::SetMinLevel(core::LogLevel::Info);
    }
  }
}

}  // namespace
