/*
 * Runs the UI package linter over packages held as strings, and over a temporary folder through
 * its command line. The first tests hand pairs of path and text to Lint and look at the lines that
 * come back: none for a valid set of packages, exactly one for each broken case. The last test
 * writes packages to disk and calls Main, so it also covers the folder walk and the exit codes.
 * The two sample packages have to be linted together, because the first refers to an item of the
 * second.
 */
#include "tools/ui_lint/Lint.h"

#include <gtest/gtest.h>

#include "tests/platform/assets/TestTree.h"

namespace {

using assets::uilint::Lint;
using assets::uilint::Problem;
using assets::uilint::SourceFile;

// The package format's own example, trimmed: it must lint clean.
const char* kZeus = R"({ "format": 1, "name": "theme_zeus", "design": [1080,1920], "items": {
  "theme_zeus": { "type": "component", "size": [1080,1920],
    "controllers": [ {"name": "c1", "pages": ["default","feature"]} ],
    "transitions": [ {"name": "show", "duration": 0.6},
      {"name": "trans", "duration": 2.0, "labels": {"mid": 1.0}, "sounds": [{"at": 0, "url": "ui://theme_zeus/switch"}],
       "tracks": [{"target": "feature_bg", "prop": "visible", "keys": [[1.0, true]]}]} ],
    "children": [
      {"name": "main_reel", "type": "component", "pos": [90,620], "size": [900,540], "children": [
         {"name": "r1", "use": "Reel", "pos": [0,0]}, {"name": "r2", "use": "Reel", "pos": [180,0]} ]},
      {"name": "gameui", "use": "ui://gameui/GameUI"},
      {"name": "bar", "type": "progress", "value": 3, "min": 0, "max": 10, "reverse": false},
      {"name": "themes", "type": "list", "list": {"item": "ui://theme_zeus/Cell", "columns": 2, "virtual": true}},
      {"name": "spin", "type": "button", "button": {"title": "Spin", "sound": "ui://theme_zeus/bg"}},
      {"name": "feature_bg", "type": "image", "url": "ui://theme_zeus/bg2", "gear": {"display": {"controller": "c1", "pages": ["feature"]}}} ] },
  "Reel": { "type": "component", "size": [180,540], "children": [
      {"name": "n1", "use": "Cell", "pos": [0,360]}, {"name": "particle", "type": "graph"} ] },
  "Cell": { "type": "component", "size": [180,180], "children": [ {"name": "sym", "type": "movieclip", "frames": 12},
      {"name": "coin", "type": "text", "text": "{count=0}", "visible": false} ] },
  "bg": { "type": "sound", "duration": 32.0, "file": "bg.ogg" },
  "box_skel": { "type": "skeleton", "size": [300,300], "animations": {"box2": 1.0, "box4": {"duration": 0.8, "events": [{"name": "knock", "time": 0.3}]}} } } })";

const char* kGameUi = R"({"format": 1, "name": "gameui", "items": {"GameUI": {"type": "component"}}})";

// Keeps just the text of each problem, so that a failed check can print the whole list with
// PrintToString.
std::vector<std::string> Lines(const std::vector<Problem>& problems) {
  std::vector<std::string> out;
  for (const auto& p : problems)
    out.push_back(p.line);
  return out;
}

TEST(UiLint, GoodPackageSetIsClean) {
  // Lint takes the package name from the file name, so the part before .ui.json has to equal the
  // "name" inside the text.
  auto problems = Lint({{"pk/theme_zeus.ui.json", kZeus}, {"pk/gameui.ui.json", kGameUi}});
  EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(Lines(problems));
}

// Each bad package gives exactly one line, naming the file, the place and
// the word that tells what is wrong.
TEST(UiLint, EachRuleReportsOneLine) {
  struct Case {
    const char* name;
    std::string items;  // the "items" object of a package "p"
    const char* where;  // part of the line that names the place
    const char* what;   // part of the line that names the fault
  };
  const Case cases[] = {
      {"unknown type", R"({"a": {"type": "widget"}})", "items/a", "widget"},
      {"unknown key", R"({"a": {"type": "component", "colour": 1}})", "items/a", "colour"},
      {"unknown nested key",
       R"({"a": {"type": "component", "children": [{"name": "b", "type": "text", "txt": "x"}]}})", "(b)",
       "txt"},
      {"local use missing", R"({"a": {"type": "component", "children": [{"name": "b", "use": "Nope"}]}})",
       "items/a/children/0(b)", "use target Nope: no item \"Nope\" in package \"p\""},
      {"package of use missing", R"({"a": {"use": "ui://other/X"}})", "items/a",
       "use target ui://other/X: package \"other\" not found"},
      {"sound without duration", R"({"s": {"type": "sound", "file": "s.ogg"}})", "items/s", "duration"},
      {"negative sound duration", R"({"s": {"type": "sound", "duration": -1}})", "items/s", "negative"},
      {"sound duration as text", R"({"s": {"type": "sound", "duration": "2"}})", "items/s", "duration"},
      {"negative animation", R"({"k": {"type": "skeleton", "animations": {"idle": -0.5}}})",
       "animations/idle", "negative"},
      {"animation without duration", R"({"k": {"type": "skeleton", "animations": {"idle": {"events": []}}}})",
       "animations/idle", "duration"},
      {"unknown transition key", R"({"a": {"type": "component", "transitions": [{"name": "t", "loop": 1}]}})",
       "items/a", "loop"},
      {"unknown gear",
       R"({"a": {"type": "component", "children": [{"name": "b", "type": "image", "gear": {"xy": {}}}]}})",
       "(b)/gear", "xy"},
  };
  for (const auto& c : cases) {
    // The name "p" agrees with the file name p.ui.json, which leaves the fault inside c.items as
    // the single thing to report.
    std::string text = R"({"format": 1, "name": "p", "items": )" + c.items + "}";
    auto lines = Lines(Lint({{"dir/p.ui.json", text}}));
    // An ASSERT, because the checks below index lines[0], which does not exist when nothing was
    // reported. A failure here ends the test, so the later cases do not run.
    ASSERT_EQ(lines.size(), 1u) << c.name << ": " << ::testing::PrintToString(lines);
    // rfind with position 0 can match only at the start, which makes this a prefix test: the line
    // has to begin with the path as it was given, folder included.
    EXPECT_EQ(lines[0].rfind("dir/p.ui.json: ", 0), 0u) << c.name << ": " << lines[0];
    EXPECT_NE(lines[0].find(c.where), std::string::npos) << c.name << ": " << lines[0];
    EXPECT_NE(lines[0].find(c.what), std::string::npos) << c.name << ": " << lines[0];
  }
}

// Covers faults of a file as a whole. Lint finds some of them itself from the path, namely a wrong
// suffix and a second package of the same name; the others come from the package reader.
TEST(UiLint, FileLevelProblems) {
  struct Case {
    const char* name;
    SourceFile file;
    const char* what;
  };
  const Case cases[] = {
      {"bad JSON", {"p.ui.json", "{\"items\": {"}, "not a package file"},
      {"wrong name", {"p.ui.json", R"({"name": "q", "items": {}})"}, "\"q\""},
      {"no items", {"p.ui.json", R"({"name": "p"})"}, "items"},
      {"unknown top key", {"p.ui.json", R"({"name": "p", "items": {}, "extra": 1})"}, "extra"},
      {"not a package file", {"p.json", "{}"}, "does not end in .ui.json"},
  };
  for (const auto& c : cases) {
    // Each file is linted on its own. Passed together, the cases named p.ui.json would count as
    // repeated definitions of package p.
    auto lines = Lines(Lint({c.file}));
    ASSERT_EQ(lines.size(), 1u) << c.name << ": " << ::testing::PrintToString(lines);
    EXPECT_EQ(lines[0].rfind(c.file.path + ": ", 0), 0u) << c.name << ": " << lines[0];
    EXPECT_NE(lines[0].find(c.what), std::string::npos) << c.name << ": " << lines[0];
  }
  // Both paths give the package name "p" although the folders differ. Lint keeps the first and
  // reports the second without parsing it, hence one line.
  auto twice = Lines(Lint(
      {{"a/p.ui.json", R"({"name": "p", "items": {}})"}, {"b/p.ui.json", R"({"name": "p", "items": {}})"}}));
  ASSERT_EQ(twice.size(), 1u);
  EXPECT_NE(twice[0].find("defined twice"), std::string::npos);
}

TEST(UiLint, CommandLineExitCodes) {
  assets_test::TempDir dir;
  assets_test::WriteFile(dir / "good/theme_zeus.ui.json", kZeus);
  assets_test::WriteFile(dir / "good/gameui.ui.json", kGameUi);
  // The folder walk picks up only names ending in .ui.json, so this file must not turn the good
  // folder into exit code 1. Named directly on the command line it would be reported.
  assets_test::WriteFile(dir / "good/data.json", "not a ui file, not linted");
  assets_test::WriteFile(dir / "bad/p.ui.json", R"({"name": "p", "items": {"s": {"type": "sound"}}})");
  struct Case {
    std::vector<std::string> args;
    int code;
  };
  // No arguments give 2, a set without problems 0, and one bad file beside a good folder is enough
  // for 1. The missing file also gives 1: it is not a folder, so it is taken as a file and fails
  // to open.
  const Case cases[] = {
      {{}, 2},
      {{dir / "good"}, 0},
      {{dir / "good", dir / "bad/p.ui.json"}, 1},
      {{dir / "missing.ui.json"}, 1},
  };
  for (const auto& c : cases) {
    // Stands in the place of argv[0], which Main skips by starting at index 1.
    std::vector<std::string> args = {"ui_lint"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::vector<char*> argv;
    // argv points into the strings of args, so args must not grow or change between here and the
    // call.
    for (auto& a : args)
      argv.push_back(a.data());
    // Catches the problem lines that Main prints to stdout. The usage text that goes with exit
    // code 2 is written to stderr and does not show up in out.
    testing::internal::CaptureStdout();
    int code = assets::uilint::Main(static_cast<int>(argv.size()), argv.data());
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, c.code) << ::testing::PrintToString(c.args) << out;
    if (c.code == 1) {
      EXPECT_FALSE(out.empty());
    }
  }
}

}  // namespace
