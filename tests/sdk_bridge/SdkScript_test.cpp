/*
 * Feeds text commands to the simulated SDK, from a script file and from the debug console, and
 * checks their effect through the same entry calls and callbacks a game would use. A command
 * changes settings or queued outcomes, a later Call reads them, and Step delivers the replies into
 * w.received. Bad commands must each log one error and leave the rest working. The console tests
 * need RegisterCommands before they execute an sdk line.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "SdkTestWorld.h"
#include "platform/core/Log.h"
#include "platform/debug/Console.h"
#include "sdk_bridge/SimulatedSdk.h"

namespace {

using jni::Value;
using sdktest::Received;
using sdktest::SdkWorld;
using sdktest::TempDir;

TEST(SdkScript, AScriptFileSetsTheStateAndSkipsBadLines) {
  TempDir dir;
  SdkWorld w(dir.path);
  std::filesystem::create_directories(dir.path);
  const std::string path = dir.path + "/sdk.txt";
  // The stream is a temporary that closes at the end of this statement, so the text is on disk
  // before LoadScript opens it.
  std::ofstream(path) << "# the SDK for a shop test\n"
                         "sdk remote-bool local_notification 1\n"
                         "sdk remote-string default_theme  Lucky Sevens \n"
                         "sdk orvel-remote-string InterAdJson {\"gap\": 3}\n"
                         "sdk frobnicate 3\n"  // unknown: one error, skipped
                         "sdk pay maybe\n"     // bad argument: one error, skipped
                         "frames 3\n"          // not an sdk line here
                         "sdk pay fail 2\n"
                         "sdk ad showfail\n"
                         "sdk ad-available 1\n"
                         "sdk permission 0\n"
                         "sdk debug 1\n"
                         "sdk device-id dev-42\n"
                         "sdk app-id app-9\n"
                         "sdk version-code 250\n"
                         "sdk payment-datas {\"1\":{\"price\":\"$0.99\"}}\n"
                         "\n";
  core::LogCapture log;
  auto report = w.sdk->LoadScript(path);
  EXPECT_TRUE(report.loaded);
  // Of the 17 lines written, the comment and the blank one are not counted, which leaves 15. The
  // three bad lines are among those 15: the unknown command, the bad argument and the frames line.
  EXPECT_EQ(report.lines, 15);
  EXPECT_EQ(report.errors, 3);
  EXPECT_EQ(log.Errors(), 3);

  EXPECT_EQ(w.Call("getRemoteConfigBoolean", {Value("local_notification")}), Value(true));
  // The script has two spaces before this value and one after it. Both ends are trimmed while the
  // space between the words stays.
  EXPECT_EQ(w.Call("getRemoteConfigString", {Value("default_theme")}), Value("Lucky Sevens"));
  EXPECT_EQ(w.Call("getOrvelRemoteConfigString", {Value("InterAdJson")}), Value("{\"gap\": 3}"));
  EXPECT_EQ(w.Call("getRemoteConfigString", {Value("InterAdJson")}), Value(""));  // another store
  EXPECT_EQ(w.Call("loadNotificationPermissionState"), Value(0));
  EXPECT_EQ(w.Call("isDebug"), Value(true));
  EXPECT_EQ(w.Call("getConfig", {Value(11)}), Value("dev-42"));
  EXPECT_EQ(w.Call("getConfig", {Value(1)}), Value("app-9"));
  EXPECT_EQ(w.Call("getConfig", {Value(8)}), Value("250"));
  EXPECT_EQ(w.Call("getPaymentDatas"), Value("{\"1\":{\"price\":\"$0.99\"}}"));

  w.Call("pay", {Value(3)});
  w.Call("showRewardedAd", {Value("default"), Value("default"), Value()});
  // The payment was asked for first but carries a delay of 2, so it lands in frame 3. The ad
  // failure has no delay and lands in frame 1, which puts it first.
  w.Step(3);
  EXPECT_EQ(w.received,
            (std::vector<Received>{{1, "onAdShowFailed", "2|x|default"}, {3, "onPaymentFail", "3|fail"}}));
}

TEST(SdkScript, AMissingScriptIsOneError) {
  TempDir dir;
  SdkWorld w(dir.path);
  core::LogCapture log;
  EXPECT_FALSE(w.sdk->LoadScript(dir.path + "/none.txt").loaded);
  EXPECT_EQ(log.Errors(), 1);
}

TEST(SdkScript, ConsoleCommandsAndProbes) {
  TempDir dir;
  SdkWorld w(dir.path);
  debug::Console console;
  w.sdk->RegisterCommands(console);

  EXPECT_NE(console.Execute("help").output.find("sdk pay"), std::string::npos);
  // These three calls are what the probes below count, so they must come before the table runs.
  w.Call("pay", {Value(5)});
  w.Call("pay", {Value(6)});
  w.Call("toast", {Value("hi")});
  struct Case {
    const char* line;
    bool ok;
  };
  // The expect lines read probes, and string arguments appear quoted in the text of a call. The
  // rejected commands add nothing to the call log, as the listing after the loop shows. The last
  // row has to succeed, because the end of the test relies on payments being silent from then on.
  const Case cases[] = {
      {"expect sdk.calls == 3", true},
      {"expect sdk.last == toast(\"hi\")", true},
      {"expect sdk.count(pay) == 2", true},
      {"expect sdk.count(getConfig) == 0", true},
      {"sdk remote-bool k 2", false},
      {"sdk remote-bool k", false},
      {"sdk ad-available yes", false},
      {"sdk ad later", false},
      {"sdk pay success -1", false},
      {"sdk pay success 1 2", false},
      {"sdk permission x", false},
      {"sdk device-id", false},
      {"sdk send", false},
      {"sdk pay-default silent", true},
  };
  for (const auto& c : cases) {
    // A new capture for each line ties the error count to that line alone.
    core::LogCapture log;
    EXPECT_EQ(console.Execute(c.line).ok, c.ok) << c.line;
    EXPECT_EQ(log.Errors(), c.ok ? 0 : 1) << c.line;
  }
  auto calls = console.Execute("sdk calls");
  ASSERT_TRUE(calls.ok);
  EXPECT_EQ(calls.output, "frame 0: pay(5)\nframe 0: pay(6)\nframe 0: toast(\"hi\")\n");

  // A payment's outcome is fixed when pay is called, not when the reply goes out, so switching the
  // default to silent does not affect the two already waiting.
  w.Step();
  EXPECT_EQ(w.received.size(), 2u);  // bills 5 and 6 used the old default
  w.Call("pay", {Value(7)});         // silent now
  // A payment under the old default was answered within one step, so an unchanged count after
  // three shows that no reply is coming.
  w.Step(3);
  EXPECT_EQ(w.received.size(), 2u);
}

TEST(SdkScript, RawSendKeepsTheTextExactly) {
  TempDir dir;
  SdkWorld w(dir.path);
  debug::Console console;
  w.sdk->RegisterCommands(console);
  // The text after the callback name is passed on unsplit: the empty field in a||c survives, and a
  // command without text sends an empty string. A direct Send joins the same queue, so all four
  // arrive in frame 1 in the order they were issued.
  console.Execute("sdk send onLoginSuccess apple");
  console.Execute("sdk send onCDReadSuccess a||c");
  console.Execute("sdk send onPaymentSuccess");
  w.sdk->Send("onAdRewardUser", "1|x|default");
  w.Step();
  const std::vector<Received> expected = {{1, "onLoginSuccess", "apple"},
                                          {1, "onCDReadSuccess", "a||c"},
                                          {1, "onPaymentSuccess", ""},
                                          {1, "onAdRewardUser", "1|x|default"}};
  EXPECT_EQ(w.received, expected);
}

TEST(SdkScript, CommandsOutlivingTheSdkFailCleanly) {
  TempDir dir;
  SdkWorld w(dir.path);
  debug::Console console;
  w.sdk->RegisterCommands(console);
  // The console still holds the commands, so they must notice that the SDK is gone: a command
  // fails with one error, and the probe reads as empty text instead of an old count.
  w.sdk.reset();
  core::LogCapture log;
  EXPECT_FALSE(console.Execute("sdk ad reward").ok);
  EXPECT_EQ(log.Errors(), 1);
  EXPECT_EQ(console.ReadProbe("sdk.calls"), "");
}

}  // namespace
