/*
 * Drives the asset and audio console commands, first through a script with its own expectations
 * and then one line at a time. The script has to initialise assets and add the common package
 * before its later lines can play a sound or read theme text.
 */
#include "SlotCore/SlotCore/Assets/AssetCommands.h"

#include <gtest/gtest.h>

#include "platform/debug/Console.h"
#include "platform/testing/Harness.h"

namespace {

// The script the app runs headless, on the copy that ships with the game.
TEST(AssetCommands, ScriptRegistersCommonPlaysASoundAndReadsThemeData) {
  testkit::Harness h;
  debug::Console console;
  RegisterAssetCommands(console);
  auto report = debug::RunScript(console, R"(
asset init
asset add-package common
audio play popup_open
expect audio.played(popup_open) == true
expect audio.played(wheel) == false
expect asset.ready(common) == true
expect asset.ready(font) == false
expect asset.text(theme_fixtureplain/data.json) contains "payline"
)");
  EXPECT_EQ(report.errors, 0);
  // One for each expect line in the script; adding or removing one there changes this number.
  EXPECT_EQ(report.passed, 5);
  EXPECT_EQ(report.failed, 0);

  auto text = console.Execute("asset text theme_fixtureplain data.json");
  EXPECT_TRUE(text.ok);
  EXPECT_NE(text.output.find("\"payline\""), std::string::npos);

  struct Case {
    const char* line;
    const char* message;
  };
  const Case failures[] = {
      {"audio play no_such_sound", "sound not find no_such_sound"},
      {"asset text theme_fixtureplain nope.json", "no text asset"},
      {"asset text onlyone", "expects PKG FILE"},
      {"asset add-package no_such_package", "was not registered"},
  };
  for (const auto& c : failures) {
    auto r = console.Execute(c.line);
    EXPECT_FALSE(r.ok) << c.line;
    // Only a fragment of the message is matched, so the wording around it may change freely.
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.line << ": " << r.output;
  }
}

}  // namespace
