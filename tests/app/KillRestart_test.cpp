// The game killed with SIGKILL at the moments that used to lose what it had
// shown (a win, a dice board's last roll, bingo balls, an egg's prize window),
// then started again on the same data: the wallet and the activity's record
// are a state the uninterrupted run passed through, and a prize the window
// owed is paid once.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/Cli.h"

namespace {

using Probes = std::map<std::string, std::string>;

// The first boot of a fresh player, its windows answered, in the plain fixture theme at level 30.
const std::vector<std::string> kIntoTheme = [] {
  std::vector<std::string> lines = {"net offline", "sdk debug 1", "sdk ad-available 1", "boot"};
  for (const std::string& line : clitest::Lines(clitest::kGreetedIntoTheme))
    lines.push_back(line);
  return lines;
}();

// A failing expect reports the probe's value: the marker that a line is done,
// and what it left.
std::string Mark(const std::string& probe) {
  return "expect " + probe + " == -12345";
}

class KillRestart : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/killrestart-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  std::string Script(const std::string& name, const std::vector<std::string>& lines) {
    const std::string path = dir_ + "/" + name;
    std::ofstream out(path);
    for (const auto& l : lines)
      out << l << "\n";
    return path;
  }

  // Every value the marks reported, in order: (probe, value).
  static std::vector<std::pair<std::string, std::string>> Marks(const std::string& err) {
    static const std::regex kMark(R"re(failed: (\S+) == -12345 \(actual "([^"]*)"\))re");
    std::vector<std::pair<std::string, std::string>> out;
    for (const std::string& line : clitest::Lines(err)) {
      std::smatch m;
      if (std::regex_search(line, m, kMark)) out.emplace_back(m[1], m[2]);
    }
    return out;
  }

  // Runs `lines` on `data` and kills the game with SIGKILL once `marks` marks
  // have been reported, `delay` later; answers the marks seen.
  std::vector<std::pair<std::string, std::string>> RunAndKill(const std::string& data,
                                                              const std::vector<std::string>& lines,
                                                              size_t marks, std::chrono::milliseconds delay) {
    std::vector<std::string> all = lines;
    // Idle frames after the last line: the kill meets a game that goes on.
    all.push_back("wait 3600");
    clitest::Child child({"--data-dir", data, "--clock", "virtual", "script", Script("run.txt", all)});
    EXPECT_TRUE(child.started());
    const bool reached = child.ReadUntil(
        [marks](const clitest::Exit& e) { return Marks(e.err).size() >= marks; }, std::chrono::seconds(240));
    EXPECT_TRUE(reached) << "the marks never came";
    if (delay.count() > 0) std::this_thread::sleep_for(delay);
    child.Signal(SIGKILL);
    const clitest::Exit e = child.Finish();
    EXPECT_EQ(e.signal, SIGKILL) << e.err.substr(e.err.size() > 2000 ? e.err.size() - 2000 : 0);
    return Marks(e.err);
  }

  // A returning start on `data`: the probes after its lobby is built.
  Probes Restart(const std::string& data, const std::vector<std::string>& probes) {
    std::vector<std::string> lines = {"net offline", "boot", "wait 3"};
    for (const auto& p : probes)
      lines.push_back(Mark(p));
    const clitest::Exit e =
        clitest::Run({"--data-dir", data, "--clock", "virtual", "script", Script("restart.txt", lines)});
    Probes out;
    for (auto& [k, v] : Marks(e.err))
      out[k] = v;
    return out;
  }

  std::string dir_;
};

TEST_F(KillRestart, AWinShownIsKeptByAKillRightAfterIt) {
  std::vector<std::string> lines = kIntoTheme;
  // The fixture's first two spins: the second pays 4,560,000 (a kill here used to lose it).
  lines.insert(lines.end(), {Mark("coins"), "spin 2", Mark("coins")});
  const std::string data = dir_ + "/data";
  const auto marks = RunAndKill(data, lines, 2, std::chrono::milliseconds(0));
  ASSERT_EQ(marks.size(), 2u);
  ASSERT_NE(marks[0].second, marks[1].second) << "the spins changed no coins";
  const Probes after = Restart(data, {"coins", "prize.owed"});
  EXPECT_EQ(after.at("coins"), marks[1].second);
  EXPECT_EQ(after.at("prize.owed"), "0");
}

TEST_F(KillRestart, ADiceBoardsLastRollKeepsItsPrizesAndItsEnd) {
  std::vector<std::string> lines = kIntoTheme;
  lines.insert(lines.end(), {"dice add 250", "dice roll 300", Mark("dice.ended"), Mark("coins")});
  const std::string data = dir_ + "/data";
  const auto marks = RunAndKill(data, lines, 2, std::chrono::milliseconds(0));
  ASSERT_EQ(marks.size(), 2u);
  ASSERT_EQ(marks[0].second, "true") << "the board did not end";
  const Probes after = Restart(data, {"dice.ended", "coins"});
  EXPECT_EQ(after.at("dice.ended"), "true");
  EXPECT_EQ(after.at("coins"), marks[1].second);
}

TEST_F(KillRestart, AnEggsPrizeWindowOpenAtTheKillIsPaidOnceAtTheNextStart) {
  std::vector<std::string> lines = kIntoTheme;
  // The egg hunt's first tour breaks its first egg, a coin egg, whose window then waits for "Get".
  lines.insert(lines.end(), {"ui tap root/theme_fixtureplain/gameui/topbar/n20/list#2", "wait 1.5",
                             "ui tap window:detail_howtoplay/bt_close", "wait 1", "egg guide", "wait 8",
                             Mark("window.top"), Mark("coins"), Mark("prize.owedcoins")});
  const std::string data = dir_ + "/data";
  const auto marks = RunAndKill(data, lines, 3, std::chrono::milliseconds(0));
  ASSERT_EQ(marks.size(), 3u);
  ASSERT_EQ(marks[0].second, "Coin_collect");
  const long long coins = std::stoll(marks[1].second), owed = std::stoll(marks[2].second);
  ASSERT_GT(owed, 0) << "the coin egg's window owes nothing";
  const Probes first = Restart(data, {"coins", "prize.owed", "egg.left"});
  EXPECT_EQ(std::stoll(first.at("coins")), coins + owed);
  EXPECT_EQ(first.at("prize.owed"), "0");
  EXPECT_EQ(first.at("egg.left"), "8") << "the broken egg stays broken";
  // Paid once: a second start pays nothing more.
  const Probes second = Restart(data, {"coins", "prize.owed"});
  EXPECT_EQ(second.at("coins"), first.at("coins"));
}

// Kills at several moments of a run of bingo balls: each restart is one of the
// states the uninterrupted run showed between balls, never a part of one.
TEST_F(KillRestart, BingoBallsKilledMidwayRestartAtAStateBetweenBalls) {
  std::vector<std::string> lines = kIntoTheme;
  lines.insert(lines.end(),
               {"game back", "wait 3", "ui tap window:Popup_NetWork/bt_close", "wait 1",
                "ui tap window:popup/bt_close", "wait 2", "ui tap window:popup/bt_close", "wait 2",
                "ui tap window:popup/bt_close", "wait 2", "ui tap window:Popup_start/close", "wait 1",
                "ui tap root/mainui/bingo", "wait 1", "ui tap window:detail_howtoplay/close", "wait 1",
                "ui tap window:popup_item_adget/collect", "wait 1", "bingo balls 395"});
  constexpr int kBalls = 40;
  const std::vector<std::string> state = {Mark("coins"), Mark("bingo.balls"), Mark("bingo.stage"),
                                          Mark("prize.owedcoins")};
  lines.insert(lines.end(), state.begin(), state.end());
  for (int i = 0; i < kBalls; ++i) {
    lines.push_back("bingo bot 1");
    lines.insert(lines.end(), state.begin(), state.end());
  }
  // The uninterrupted run: every state between balls, the balance with what was then owed.
  std::vector<std::string> whole = lines;
  whole.push_back("quit");
  const clitest::Exit ref =
      clitest::Run({"--data-dir", dir_ + "/ref", "--clock", "virtual", "script", Script("ref.txt", whole)});
  const auto refMarks = Marks(ref.err);
  ASSERT_EQ(refMarks.size(), state.size() * (kBalls + 1));
  // A ball is drawn (and saved in the tray) before the bot marks it: between
  // two states the run also shows the next ball's count with the coins before it.
  std::vector<std::string> passed;
  auto at = [&](size_t k, size_t field) { return refMarks[k * state.size() + field].second; };
  auto text = [&](size_t coinsOf, size_t ballsOf) {
    return std::to_string(std::stoll(at(coinsOf, 0)) + std::stoll(at(coinsOf, 3))) + " " + at(ballsOf, 1) +
           " " + at(coinsOf, 2);
  };
  for (size_t k = 0; k <= static_cast<size_t>(kBalls); ++k) {
    passed.push_back(text(k, k));
    if (k < static_cast<size_t>(kBalls)) passed.push_back(text(k, k + 1));
  }
  ASSERT_NE(passed.front(), passed.back()) << "the balls changed nothing";

  struct Row {
    size_t ball;
    int delayMs;
  };
  for (const Row& row : {Row{3, 0}, Row{7, 2}, Row{12, 5}, Row{20, 1}, Row{31, 8}}) {
    SCOPED_TRACE("killed after ball " + std::to_string(row.ball) + " + " + std::to_string(row.delayMs) +
                 " ms");
    const std::string data = dir_ + "/kill" + std::to_string(row.ball);
    RunAndKill(data, lines, state.size() * (row.ball + 1), std::chrono::milliseconds(row.delayMs));
    const Probes after = Restart(data, {"coins", "bingo.balls", "bingo.stage", "prize.owed"});
    const std::string now = after.at("coins") + " " + after.at("bingo.balls") + " " + after.at("bingo.stage");
    EXPECT_TRUE(std::find(passed.begin(), passed.end(), now) != passed.end()) << "restart at " << now;
    EXPECT_EQ(after.at("prize.owed"), "0");
  }
}

}  // namespace
