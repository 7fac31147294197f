// The console's counts at the ends of their range: a grant below 1 or past
// what a player could hold is refused with one line and changes nothing; an
// add takes a negative count down to 0 and refuses one that would pass the
// cap. Nothing overflows, and nothing grows without limit.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/app/Cli.h"

namespace {

namespace fs = std::filesystem;

const std::string kStart = std::string("net offline\nsdk debug 1\nboot\n") + clitest::kGreetedIntoTheme;

struct Case {
  const char* line;
  bool refused;
  // Checked after the line: a console line whose output must hold `shows`.
  const char* look;
  const char* shows;
};

const Case kCases[] = {
    {"egg hammers -2147483648", false, "egg state", "whole, 0 hammers"},
    {"egg hammers -1", false, "egg state", "whole, 0 hammers"},
    {"egg hammers 0", false, "egg state", "whole, 0 hammers"},
    {"egg hammers 2147483647", true, "egg state", "whole, 0 hammers"},
    {"egg hammers 10000", false, "egg state", "whole, 10000 hammers"},
    {"egg hammers 1", true, "egg state", "whole, 10000 hammers"},
    {"dice add -2147483648", false, "dice state", "dice 0, prison"},
    {"dice add -1", false, "dice state", "dice 0, prison"},
    {"dice add 0", false, "dice state", "dice 0, prison"},
    {"dice add 2147483647", true, "dice state", "dice 0, prison"},
    {"dice add 10000", false, "dice state", "dice 10000, prison"},
    {"dice add 1", true, "dice state", "dice 10000, prison"},
    {"bingo balls -2147483648", false, "bingo balls 0", "bingo balls 0"},
    {"bingo balls -1", false, "bingo balls 0", "bingo balls 0"},
    {"bingo balls 2147483647", true, "bingo balls 0", "bingo balls 0"},
    {"bingo balls 10000", false, "bingo balls 0", "bingo balls 10000"},
    {"bingo balls 1", true, "bingo balls 0", "bingo balls 10000"},
    {"album grant 1 -2147483648", true, "album state", "bags 0 ("},
    {"album grant 1 -1", true, "album state", "bags 0 ("},
    {"album grant 1 0", true, "album state", "bags 0 ("},
    {"album grant 1 2147483647", true, "album state", "bags 0 ("},
    {"pass add -2147483648", true, "pass state", "level 0 points 0/"},
    {"pass add -1", true, "pass state", "level 0 points 0/"},
    {"pass add 0", true, "pass state", "level 0 points 0/"},
    {"pass add 2147483647", true, "pass state", "level 0 points 0/"},
    {"pass buy -2147483648", true, "pass state", "level 0 points 0/"},
    {"pass buy -1", true, "pass state", "level 0 points 0/"},
    {"pass buy 0", true, "pass state", "level 0 points 0/"},
    {"pass buy 2147483647", true, "pass state", "level 0 points 0/"},
};

TEST(ConsoleCounts, CountsAreRefusedOrTakenDownToZero) {
  std::string templ = (fs::temp_directory_path() / "slotgame-counts-test-XXXXXX").string();
  const fs::path dir = mkdtemp(templ.data());
  std::string script = kStart;
  int refused = 0;
  for (const Case& c : kCases) {
    script += std::string(c.line) + "\n" + c.look + "\nexpect out contains " + c.shows + "\n";
    refused += c.refused ? 1 : 0;
  }
  std::ofstream(dir / "counts.txt") << script;
  const clitest::Exit e =
      clitest::Run({"--data-dir", (dir / "data").string(), "script", (dir / "counts.txt").string()});
  fs::remove_all(dir);
  ASSERT_FALSE(e.hung);
  // Every look as the table has it, and one line for each refusal, naming its
  // command: nothing else fails.
  EXPECT_NE(e.out.find(std::to_string(std::size(kCases)) + " passed, " + std::to_string(refused) + " failed"),
            std::string::npos)
      << e.out << e.err;
  std::vector<std::string> errors;
  for (const std::string& line : clitest::Lines(e.err))
    if (line.rfind("[error]", 0) == 0) errors.push_back(line);
  ASSERT_EQ(static_cast<int>(errors.size()), refused) << e.err;
  size_t next = 0;
  for (const Case& c : kCases) {
    if (!c.refused) continue;
    const std::string line = errors[next++];
    // Every command here is named by its first two words.
    const std::string_view text(c.line);
    const std::string command(text.substr(0, text.find(' ', text.find(' ') + 1)));
    EXPECT_NE(line.find(command), std::string::npos) << line;
  }
}

}  // namespace
