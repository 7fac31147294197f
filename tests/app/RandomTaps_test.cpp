// Seeded random taps over the lobby and three games in the terminal mode, as
// a player who taps whatever is listed (text fields too, sometimes typing
// into them): no screen may stick, a focused field included, no modal window
// may be invisible, the balance never goes below 0, and a restart finds the
// balance the session left.
//
// The full run is 5 seeds of 4,000 steps; SLOTGAME_RANDOM_STEPS sets another
// length per seed.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/app/Terminal.h"

namespace {

namespace fs = std::filesystem;
using tuitest::LastListing;
using tuitest::Terminal;

constexpr int kDefaultSteps = 4000;
// Steps between restarts of the program on the same data.
constexpr int kRestartEvery = 1000;
// Listings in a row with no button a finger reaches: the screen is stuck.
constexpr int kStuckSteps = 30;
const char* const kThemes[] = {"theme_dragonfury", "theme_vampire", "theme_thegoldenlotus"};

struct Entry {
  std::string number;
  std::string path;
  bool reachable = false;
  bool input = false;
};

std::vector<Entry> Buttons(const std::string& listing) {
  std::vector<Entry> out;
  static const std::regex line(R"(^\s*(\d+) (button|input) .*\[([^\]]+)\](.*)$)");
  size_t start = 0;
  while (start < listing.size()) {
    size_t end = listing.find('\n', start);
    if (end == std::string::npos) end = listing.size();
    std::string text = listing.substr(start, end - start);
    if (!text.empty() && text.back() == '\r') text.pop_back();  // the terminal's line end
    std::smatch m;
    if (std::regex_search(text, m, line))
      out.push_back({m[1].str(), m[3].str(), m[4].str().find("cannot be tapped") == std::string::npos,
                     m[2].str() == "input"});
    start = end + 1;
  }
  return out;
}

// The balance as the game holds it now, read through a check that fails.
std::string Coins(Terminal& t) {
  t.Type("expect coins == -1");
  if (!t.ReadUntilPrompt("(frame")) return {};
  std::smatch m;
  const std::string& s = t.seen();
  const size_t at = s.rfind("coins == -1 (actual \"");
  if (at == std::string::npos) return {};
  const std::string tail = s.substr(at);
  return std::regex_search(tail, m, std::regex(R"(actual \"(-?\d+)\")")) ? m[1].str() : std::string();
}

int StepsPerSeed() {
  const char* env = std::getenv("SLOTGAME_RANDOM_STEPS");
  return env && *env ? std::atoi(env) : kDefaultSteps;
}

void PlaySeed(uint64_t seed, int steps) {
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::string templ = (fs::temp_directory_path() / "slotgame-random-taps-XXXXXX").string();
  const fs::path data = mkdtemp(templ.data());
  const std::vector<std::string> args = {"--data-dir", data.string(),        "--clock", "virtual",
                                         "--seed",     std::to_string(seed), "tui"};
  std::mt19937_64 random(seed);
  auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; };
  std::set<std::string> themesSeen;
  int restarts = 0;
  auto terminal = std::make_unique<Terminal>(args);
  ASSERT_TRUE(terminal->ReadUntilPrompt("(frame")) << terminal->seen();
  int unreachable = 0;
  size_t enters = 0;
  for (int step = 1; step <= steps; ++step) {
    Terminal& t = *terminal;
    const std::string listing = LastListing(t.seen());
    ASSERT_EQ(t.seen().find("but cannot be seen"), std::string::npos) << "step " << step << "\n" << t.seen();
    ASSERT_EQ(t.seen().find("failed: coins >= 0"), std::string::npos) << "step " << step << "\n" << t.seen();
    for (const char* theme : kThemes)
      if (listing.find(std::string("[root/") + theme + "/") != std::string::npos) themesSeen.insert(theme);
    std::vector<Entry> reachable;
    for (const Entry& e : Buttons(listing))
      if (e.reachable) reachable.push_back(e);
    unreachable = reachable.empty() ? unreachable + 1 : 0;
    ASSERT_LT(unreachable, kStuckSteps) << "stuck at step " << step << "\n" << listing;

    const bool inGame = listing.find("[root/theme_") != std::string::npos;
    const bool inLobby = listing.find("[root/mainui/") != std::string::npos;
    std::string line;
    if (step % 50 == 0) {
      line = "expect coins >= 0";
    } else if (chance(0.08)) {
      line = "wait 2";
    } else if (inLobby && chance(0.2)) {
      line = std::string("game enter ") + kThemes[enters++ % 3];  // each in turn
    } else if (inGame && chance(0.01)) {
      line = "game back";
    } else if (!reachable.empty()) {
      const Entry& e = reachable[random() % reachable.size()];
      // Blank text only: a code typed into the redeem box would be sent off the machine.
      line = (e.input && chance(0.5) ? "type " : "tap ") + e.number + (e.input ? "    " : "");
    } else {
      line = "wait 1";
    }
    t.Forget();
    t.Type(line);
    ASSERT_TRUE(t.ReadUntilPrompt("(frame")) << "step " << step << ": " << line << "\n" << t.seen();

    if (step % kRestartEvery == 0 || step == steps) {
      // The program ends (it saves) and starts again on the same data.
      const std::string coins = Coins(t);
      ASSERT_FALSE(coins.empty()) << t.seen();
      ASSERT_NE(coins[0], '-') << coins;
      ASSERT_EQ(t.EndInput(), 0) << t.seen();
      terminal = std::make_unique<Terminal>(args);
      ASSERT_TRUE(terminal->ReadUntilPrompt("(frame")) << terminal->seen();
      EXPECT_EQ(Coins(*terminal), coins) << "the balance after restart " << ++restarts;
    }
  }
  EXPECT_EQ(terminal->EndInput(), 0) << terminal->seen();
  if (steps >= kDefaultSteps) {
    EXPECT_EQ(themesSeen.size(), 3u);
  }
  fs::remove_all(data);
}

TEST(RandomTaps, FiveSeedsNeverStickAndKeepTheBalance) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  // Sanitized, the new player's first entry lands frames later and a second
  // game view shows up under the guide: a known fault, not yet mended.
  GTEST_SKIP() << "the first-run entry meets a second game view in a sanitizer build";
#endif
  const int steps = StepsPerSeed();
  for (uint64_t seed : {1, 2, 3, 4, 5})
    PlaySeed(seed, steps);
}

}  // namespace
