/*
 * Feeds the console lines of text and checks what comes back: the Result, the errors seen by a
 * core::LogCapture, and local variables that the registered commands and probes write or read. The
 * first tests run single lines through Execute, covering argument parsing, name lookup and the
 * expect comparisons. Later ones pass whole scripts to RunScript and files to RunScriptFile, and
 * check the counts and texts of the report. A capture has to exist before the lines it should
 * count, so it is created just ahead of them.
 */
#include "platform/debug/Console.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace {

using debug::Arg;
using debug::ArgKind;
using debug::Console;
using debug::Result;

TEST(Console, TypedArgumentsParseOrFailWithOneError) {
  Console console;
  Arg got;
  // The five commands share this handler, which copies the argument out so that the loop can look
  // at it after Execute returns. The first word of a row's line decides which kind of parsing is
  // tested.
  auto keep = [&](const Arg& a) {
    got = a;
    return Result::Ok();
  };
  console.Register("n", "none", ArgKind::None, keep);
  console.Register("i", "int", ArgKind::Int, keep);
  console.Register("l", "long", ArgKind::Long, keep);
  console.Register("f", "float", ArgKind::Float, keep);
  console.Register("t", "text", ArgKind::Text, keep);

  // Int and Long fill both integer and number, so "i 42" expects 42 in each. Float leaves integer
  // at 0 and Text leaves both numbers at 0. In rows with ok false the last three values are filler
  // that is not compared. Text loses its outer blanks but keeps the inner ones, so "t  hello
  // world " gives "hello   world".
  struct Case {
    const char* line;
    bool ok;
    int64_t integer;
    double number;
    const char* text;
  };
  const Case cases[] = {
      {"n", true, 0, 0, ""},
      {"n extra", false, 0, 0, ""},
      {"i 42", true, 42, 42, "42"},
      {"i -7", true, -7, -7, "-7"},
      {"i +3", true, 3, 3, "+3"},
      {"i", false, 0, 0, ""},
      {"i 4x", false, 0, 0, ""},
      {"i 1.5", false, 0, 0, ""},
      {"i 2147483648", false, 0, 0, ""},  // beyond 32 bits
      {"l 2147483648", true, 2147483648LL, 2147483648.0, "2147483648"},
      {"f 0.25", true, 0, 0.25, "0.25"},
      {"f 3", true, 0, 3, "3"},
      {"f nan", false, 0, 0, ""},
      {"f inf", false, 0, 0, ""},
      {"f", false, 0, 0, ""},
      {"t  hello   world ", true, 0, 0, "hello   world"},
      {"t", true, 0, 0, ""},
  };
  for (const auto& c : cases) {
    // A new capture for each row starts the error count at zero, so a rejected line must log
    // exactly one error of its own.
    core::LogCapture log;
    // Without this reset, the value kept by an earlier row could satisfy the checks even if the
    // handler did not run.
    got = Arg{};
    Result r = console.Execute(c.line);
    EXPECT_EQ(r.ok, c.ok) << c.line;
    EXPECT_EQ(log.Errors(), c.ok ? 0 : 1) << c.line;
    if (c.ok) {
      EXPECT_EQ(got.integer, c.integer) << c.line;
      EXPECT_DOUBLE_EQ(got.number, c.number) << c.line;
      EXPECT_EQ(got.text, c.text) << c.line;
    }
  }
}

TEST(Console, UnknownCommandLogsOneErrorAndBlankLinesAreNothing) {
  Console console;
  core::LogCapture log;
  EXPECT_FALSE(console.Execute("fly away").ok);
  EXPECT_EQ(log.Errors(), 1);
  EXPECT_TRUE(log.Contains("console: unknown command \"fly away\""));
  EXPECT_TRUE(console.Execute("   ").ok);
  EXPECT_TRUE(console.Execute("# a comment").ok);
  // The count is still 1 from the unknown command: the blank line and the comment succeed without
  // logging.
  EXPECT_EQ(log.Errors(), 1);
}

TEST(Console, LongestMultiWordNameWins) {
  Console console;
  std::string ran;
  console.Register("sdk", "", ArgKind::Text, [&](const Arg& a) {
    ran = "sdk:" + a.text;
    return Result::Ok();
  });
  console.Register("sdk pay", "", ArgKind::Text, [&](const Arg& a) {
    ran = "pay:" + a.text;
    return Result::Ok();
  });
  // The three spaces do not stop the two-word name from matching, and only what follows that name
  // becomes the argument.
  console.Execute("sdk   pay success 3");
  EXPECT_EQ(ran, "pay:success 3");
  // Names match by whole words. "payx" merely starts with "pay", so the shorter command runs and
  // gets "payx" as its text.
  console.Execute("sdk payx");
  EXPECT_EQ(ran, "sdk:payx");
  console.Execute("sdk");
  EXPECT_EQ(ran, "sdk:");
}

// A command can fail by returning Result::Fail or by throwing. Execute catches the exception, so
// both come back as a failed Result with one error each, and the logged text starts with the
// command's name.
TEST(Console, FailingOrThrowingCommandIsOneLoggedError) {
  Console console;
  console.Register("bad", "", ArgKind::None, [](const Arg&) { return Result::Fail("no such thing"); });
  console.Register("throws", "", ArgKind::None,
                   [](const Arg&) -> Result { throw std::runtime_error("oops"); });
  core::LogCapture log;
  EXPECT_FALSE(console.Execute("bad").ok);
  EXPECT_FALSE(console.Execute("throws").ok);
  EXPECT_EQ(log.Errors(), 2);
  EXPECT_TRUE(log.Contains("bad: no such thing"));
  EXPECT_TRUE(log.Contains("throws: failed: oops"));
}

TEST(Console, HelpListsEveryCommandWithItsArgument) {
  Console console;
  console.Register("frames", "steps N frames", ArgKind::Int, [](const Arg&) { return Result::Ok(); });
  Result r = console.Execute("help");
  ASSERT_TRUE(r.ok);
  EXPECT_NE(r.output.find("frames <int>"), std::string::npos);
  EXPECT_NE(r.output.find("steps N frames"), std::string::npos);
  // The test registers only "frames", so the expect command listed here comes from the console
  // itself.
  EXPECT_NE(r.output.find("expect <text>"), std::string::npos);
}

TEST(Console, ExpectComparesProbesAndCounts) {
  Console console;
  std::string text = "pay(3) then close";
  console.RegisterProbe("frame", [] { return std::string("10"); });
  // This is the nearest double to what 0.1 + 0.2 gives. The row "expect time == 0.3" passes only
  // if equality of fractions tolerates rounding of that size.
  console.RegisterProbe("time", [] { return std::string("0.30000000000000004"); });
  console.RegisterProbe("last", [&] { return text; });
  console.RegisterProbe("empty", [] { return std::string(); });
  // The argument is the text between the parentheses, so "count(pay)" calls this with "pay" and
  // gets "2", and any other argument gets "0".
  console.RegisterArgProbe("count", [](std::string_view arg) { return arg == "pay" ? "2" : "0"; });

  // The right-hand side runs to the end of the line, so a text with spaces needs no quotes, and
  // one surrounding pair is dropped if present. That makes == "" and a bare == the same check for
  // empty text. When both sides are numbers they compare by value, which is why 10 equals 10.0.
  struct Case {
    const char* line;
    bool pass;
  };
  const Case cases[] = {
      {"expect frame == 10", true},
      {"expect frame == 10.0", true},
      {"expect frame != 10", false},
      {"expect frame < 11", true},
      {"expect frame < 10", false},
      {"expect frame <= 10", true},
      {"expect frame > 9", true},
      {"expect frame >= 11", false},
      {"expect time == 0.3", true},
      {"expect last contains pay(3)", true},
      {"expect last contains refund", false},
      {"expect last == pay(3) then close", true},
      {"expect last == \"pay(3) then close\"", true},
      {"expect last != other", true},
      {"expect empty == \"\"", true},
      {"expect empty ==", true},
      {"expect last < 3", false},  // not a number: fails
      {"expect count(pay) == 2", true},
      {"expect count(ad) == 0", true},
      {"expect count == 0", false},      // an argument probe needs its argument
      {"expect frame(1) == 10", false},  // a plain probe takes none
      {"expect nothing == 1", false},
      {"expect frame ~ 10", false},
      {"expect frame", false},
  };
  // Tallied beside the console's own totals. Malformed expects, such as an unknown operator or a
  // missing one, count as failed too, which gives 14 passed and 10 failed.
  int passed = 0, failed = 0;
  for (const auto& c : cases) {
    core::LogCapture log;
    Result r = console.Execute(c.line);
    EXPECT_EQ(r.ok, c.pass) << c.line << " -> " << r.output;
    EXPECT_EQ(log.Errors(), c.pass ? 0 : 1) << c.line;
    (c.pass ? passed : failed)++;
  }
  EXPECT_EQ(console.expects().passed, passed);
  EXPECT_EQ(console.expects().failed, failed);
}

// A double has 53 bits of precision, so 18446744073709551617 and 18446744073709551616 both round
// to 2^64 and would look equal. Whole numbers must therefore be compared by their digits, with
// care for the sign (-5 is not below -6) and for leading zeros (007 equals 7).
TEST(Console, WholeNumbersCompareExactlyAtAnyLength) {
  Console console;
  std::string value;
  // Captured by reference: the probe reads value when the expect runs, so each row assigns it
  // before calling Execute.
  console.RegisterProbe("v", [&] { return value; });
  struct Case {
    const char* value;
    const char* check;
    bool pass;
  };
  const Case cases[] = {
      {"123456789012345", "v > 123456789012344", true},  // one apart near 2^47
      {"123456789012345", "v == 123456789012344", false},
      {"18446744073709551617", "v > 18446744073709551616", true},  // past 64 bits
      {"-5", "v < 3", true},
      {"-5", "v < -6", false},
      {"007", "v == 7", true},
      {"-0", "v == 0", true},
      {"0.5", "v == 0.5", true},  // fractions still compare as numbers
      {"2", "v == 2.0", true},
  };
  for (const auto& c : cases) {
    value = c.value;
    core::LogCapture log;
    EXPECT_EQ(console.Execute(std::string("expect ") + c.check).ok, c.pass) << c.value << ": " << c.check;
  }
}

TEST(Console, ScriptSkipsCommentsCountsExpectsAndStopsAtQuit) {
  Console console;
  int counter = 0;
  console.Register("inc", "", ArgKind::Int, [&](const Arg& a) {
    counter += static_cast<int>(a.integer);
    return Result::Ok();
  });
  // The script stops because this command calls RequestQuit, not because of its name. The line
  // that asks for the quit still completes and is counted.
  console.Register("quit", "", ArgKind::None, [&](const Arg&) {
    console.RequestQuit();
    return Result::Ok();
  });
  console.RegisterProbe("counter", [&] { return std::to_string(counter); });

  core::LogCapture log;
  // Line ends are mixed on purpose: "inc 3" is followed by CRLF, and the carriage return must not
  // reach the integer parser.
  auto report = debug::RunScript(console,
                                 "# setup\r\n"
                                 "inc 2\n"
                                 "\n"
                                 "   # indented comment\n"
                                 "inc 3\r\n"
                                 "bogus line\n"
                                 "expect counter == 5\n"
                                 "expect counter == 6\n"
                                 "quit\n"
                                 "inc 100\n"
                                 "expect counter == 105");
  EXPECT_EQ(counter, 5);
  // These are the two inc lines, the bogus line, the two expects and quit. Comments, the blank
  // line and everything after quit are left out.
  EXPECT_EQ(report.lines, 6);
  EXPECT_EQ(report.errors, 2);  // the unknown line and the failed expect
  EXPECT_EQ(report.unknown, 1);
  EXPECT_EQ(report.passed, 1);
  EXPECT_EQ(report.failed, 2);  // the unknown line fails the run too
  EXPECT_TRUE(report.quit);
  EXPECT_EQ(report.Summary(), "1 passed, 2 failed");
  EXPECT_EQ(log.Errors(), 2);

  // A second run counts its own expects and is not stopped by the old quit.
  auto again = debug::RunScript(console, "expect counter == 5\ninc 1");
  EXPECT_EQ(again.Summary(), "1 passed, 0 failed");
  EXPECT_FALSE(again.quit);
  EXPECT_EQ(counter, 6);
}

TEST(Console, ScriptFileThatCannotBeReadIsOneError) {
  Console console;
  core::LogCapture log;
  auto report = debug::RunScriptFile(console, "/nonexistent/dir/script.txt");
  // loaded says only whether the file could be read. The second half shows the other side: a file
  // whose one expect fails is still loaded.
  EXPECT_FALSE(report.loaded);
  EXPECT_EQ(log.Errors(), 1);

  auto path = std::filesystem::temp_directory_path() / "console_test_script.txt";
  { std::ofstream(path) << "help\nexpect missing == 1\n"; }
  // The stream above is a temporary, so the file is flushed and closed by the time it is read
  // here.
  auto ok = debug::RunScriptFile(console, path.string());
  std::filesystem::remove(path);
  EXPECT_TRUE(ok.loaded);
  EXPECT_EQ(ok.Summary(), "0 passed, 1 failed");
}

TEST(Console, FailingLinesFailTheRunUnlessLenient) {
  Console console;
  console.Register("boom", "", ArgKind::None, [](const Arg&) { return Result::Fail("no"); });
  console.Register("n", "", ArgKind::Int, [](const Arg&) { return Result::Ok(); });
  // Five lines that fail in different ways: an unknown name, a command that fails, an argument
  // that does not parse, an expect that is false and an expect on a probe that does not exist.
  const char* text = "bogus\nboom\nn x\nexpect out == \"\"\nexpect frame == 1\n";
  core::LogCapture log;
  auto strict = debug::RunScript(console, text);
  EXPECT_EQ(strict.unknown, 1);
  EXPECT_EQ(strict.errors, 5);  // every line; "out" holds the last failure's text
  EXPECT_EQ(strict.Summary(), "0 passed, 5 failed");

  // Lenient mode leaves "bogus", "boom" and "n x" out of the failed count, so 5 drops to 2, while
  // the unknown line is still reported in its own count.
  debug::ScriptOptions lenient;
  lenient.lenient = true;
  auto old = debug::RunScript(console, text, lenient);
  EXPECT_EQ(old.unknown, 1);
  EXPECT_EQ(old.Summary(), "0 passed, 2 failed");  // the expects alone
}

TEST(Console, OutIsTheLastCommandsOutputAndPrintGetsIt) {
  Console console;
  console.Register("say", "", ArgKind::Text, [](const Arg& a) { return Result::Ok("said " + a.text); });
  console.Register("boom", "", ArgKind::None, [](const Arg&) { return Result::Fail("it broke"); });
  std::vector<std::string> printed;
  debug::ScriptOptions options;
  // The view is copied into a string, as the vector is read only after the script has ended.
  options.print = [&](std::string_view text) { printed.emplace_back(text); };
  core::LogCapture log;
  auto report = debug::RunScript(console,
                                 "expect out == \"\"\n"
                                 "say hello world\n"
                                 "expect out contains hello\n"
                                 "expect out == said hello world\n"  // an expect does not replace it
                                 "# a comment does not either\n"
                                 "expect out contains world\n"
                                 "boom\n"
                                 "expect out == it broke\n",
                                 options);
  EXPECT_EQ(report.passed, 5);
  EXPECT_EQ(report.failed, 1);  // boom
  // Only the output of the successful command is printed. The failure text of boom reaches the out
  // probe but not print, and the passing expects print nothing.
  EXPECT_EQ(printed, std::vector<std::string>{"said hello world"});
}

TEST(Console, ScriptFilesThatAreNotShortTextsRunNothing) {
  auto dir = std::filesystem::temp_directory_path() / "console_test_files";
  std::filesystem::create_directories(dir);
  // Binary mode keeps the bytes exactly as given. The temporary stream closes at the end of its
  // statement, so the file is complete before its path is returned.
  auto write = [&](const char* name, const std::string& bytes) {
    std::ofstream(dir / name, std::ios::binary) << bytes;
    return (dir / name).string();
  };
  struct Case {
    std::string path;
    const char* why;
  };
  // The length 13 is explicit because a string built from the bare literal would end at the NUL.
  // It covers nine text characters, three control bytes and the literal's terminator. /dev/zero
  // never ends, so the size limit has to apply while reading.
  const Case cases[] = {
      {dir.string(), "is a directory"},
      {write("nul.txt", std::string("frames 1\n\0\1\2", 13)), "not a text file"},
      {write("big.txt", std::string(debug::kMaxScriptBytes + 1, '#')), "larger than"},
      {write("long.txt", "help\n# " + std::string(debug::kMaxScriptLineBytes, 'x') + "\n"),
       "line 2 is longer"},
      {"/dev/zero", "larger than"},
  };
  for (const auto& c : cases) {
    Console console;
    int ran = 0;
    console.Register("frames", "", ArgKind::Int, [&](const Arg&) {
      ++ran;
      return Result::Ok();
    });
    core::LogCapture log;
    auto report = debug::RunScriptFile(console, c.path);
    EXPECT_FALSE(report.loaded) << c.path;
    EXPECT_NE(report.error.find(c.why), std::string::npos) << c.path << ": " << report.error;
    EXPECT_EQ(log.Errors(), 1) << c.path;
    // This matters most for nul.txt, whose first line is a valid "frames 1": the whole file is
    // checked before any line runs.
    EXPECT_EQ(ran, 0) << c.path;
  }
  // At the limits a file still runs; tabs and CRLF are text.
  Console console;
  // The "#" and kMaxScriptBytes are not what is tested here: the last line is "#" plus
  // kMaxScriptLineBytes - 1 characters, exactly the line limit, whereas long.txt goes over it by
  // two.
  auto fits = write("fits.txt", "help\t\r\n#" + std::string(debug::kMaxScriptLineBytes - 1, 'x'));
  EXPECT_TRUE(debug::RunScriptFile(console, fits).loaded);
  std::filesystem::remove_all(dir);
}

}  // namespace
