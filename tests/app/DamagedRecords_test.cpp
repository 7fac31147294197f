// A damaged record of the player or of an activity, cut short, zero-filled or
// overwritten with random bytes, costs its last save: the game reads its
// previous save in its place and shows exactly what that save holds, with one
// error line naming the file. When the previous save is damaged too the
// activity alone starts over. Either way the rest of the game is as it was.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/Cli.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kBoot = R"(net offline
sdk debug 1
sdk ad-available 1
boot
)";

// A new install through its greetings, then every activity given a state of its own.
const std::string kFirstRun = std::string(clitest::kGreetedIntoTheme) + R"(album grant 2 3
egg hammers 7
dice add 4
bingo balls 9
pass add 350
task open
spin 5
game back
wait 2
game enter theme_legendofathena
wait 5
spin 5
game back
wait 2
game enter theme_creepyhalloween
wait 5
spin 5
game back
wait 2
pause
)";

// A returning player who moves every activity on, so each record's previous
// save differs from its last one.
constexpr const char* kLaterRun = R"(wait 1
ui tap window:Popup_NetWork/bt_close
wait 1
egg hammers -2
dice add 3
bingo balls -4
pass add 20
game enter theme_fixtureplain
wait 5
album grant 1 2
wait 2
spin 3
game back
wait 2
album open
wait 1.5
ui tap window:free_pack/bt_close
wait 1.5
ui tap window:Purchase/bt_close
wait 1
ui tap window:Pack_CardCollection/bt_close
wait 1
game enter theme_legendofathena
wait 5
spin 3
game back
wait 2
game enter theme_creepyhalloween
wait 5
spin 3
game back
wait 2
pause
)";

// What a returning player finds: the wallet and every activity's state. The
// two in-theme activities are read by entering their themes.
constexpr const char* kLook = R"(wait 3
lobby wallet
album state
egg state
dice state
pass state
task list
week state
wq state
challenge state
expect bingo.balls == -1
expect bingo.stage == -1
game enter theme_legendofathena
wait 5
game back
wait 2
game enter theme_creepyhalloween
wait 5
game back
wait 2
pause
)";

// Every record an activity keeps (the bingo's lives in the player store).
const char* const kFiles[] = {"default",
                              "gamepl",
                              "pack_christmas",
                              "pack_eastercarnival",
                              "card_free_pack",
                              "Pack_CardCollection",
                              "packcardmain1",
                              "BattlePass",
                              "dtc",
                              "dtm",
                              "week-mission",
                              "athena_activity_data",
                              "creepy_activity_data"};

// Whose readers take nothing of a damaged body: without a previous save they
// start over as a new player's would. The player's stores keep what was read
// whole; the album's cards are files of their own and stay read.
bool StartsOver(const std::string& file) {
  return file != "default" && file != "gamepl" && file != "Pack_CardCollection";
}

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

struct Damage {
  const char* name;
  std::string (*make)(const std::string&);
};

const Damage kDamages[] = {
    {"cut in half", [](const std::string& b) { return b.substr(0, b.size() / 2); }},
    {"zero-filled", [](const std::string& b) { return std::string(b.size(), '\0'); }},
    {"random bytes",
     [](const std::string& b) {
       std::mt19937 rng(static_cast<unsigned>(b.size()) * 2654435761u);
       std::string out(b.size(), '\0');
       for (char& c : out)
         c = static_cast<char>(rng() & 0xFF);
       return out;
     }},
};

// One look at a data folder: what it printed, the state probes' answers, the
// error lines, and the in-theme records as the look left them.
struct Look {
  std::string state;
  std::vector<std::string> errors;
  std::string themes;
};

class DamagedRecordsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string templ = (fs::temp_directory_path() / "slotgame-damage-test-XXXXXX").string();
    root_ = mkdtemp(templ.data());
    WriteFile(root_ / "first.txt", std::string(kBoot) + kFirstRun);
    WriteFile(root_ / "later.txt", std::string(kBoot) + kLaterRun);
    WriteFile(root_ / "look.txt", std::string(kBoot) + kLook);
    const std::string data = (root_ / "base").string();
    for (const char* script : {"first.txt", "later.txt", "later.txt"}) {
      const clitest::Exit e =
          clitest::Run({"--data-dir", data, "script", "--lenient", (root_ / script).string()});
      ASSERT_EQ(e.code, 0) << script << "\n" << e.err;
    }
    for (const auto& d : fs::directory_iterator(root_ / "base" / "Db"))
      player_ = d.path().filename();
  }
  static void TearDownTestSuite() { fs::remove_all(root_); }

  // A copy of the played folder; returns the copy's record folder.
  static fs::path Copy(const std::string& name) {
    fs::copy(root_ / "base", root_ / name, fs::copy_options::recursive);
    return root_ / name / "Db" / player_;
  }

  static std::unique_ptr<clitest::Child> Start(const std::string& name) {
    return std::make_unique<clitest::Child>(std::vector<std::string>{
        "--data-dir", (root_ / name).string(), "script", "--lenient", (root_ / "look.txt").string()});
  }

  static Look Finish(const std::string& name, clitest::Child& child) {
    const clitest::Exit e = child.Finish();
    // The look's probes fail on purpose (their answers are the state): only a hang or a crash is wrong.
    EXPECT_FALSE(e.hung) << name;
    EXPECT_EQ(e.signal, 0) << name << "\n" << e.err;
    Look look;
    for (const std::string& line : clitest::Lines(e.out))
      if (line.find(" passed, ") == std::string::npos) look.state += line + "\n";
    for (const std::string& line : clitest::Lines(e.err)) {
      if (line.rfind("[error] expect: failed:", 0) == 0) {
        look.state += line + "\n";
      } else if (line.rfind("[error]", 0) == 0) {
        look.errors.push_back(line);
      }
    }
    const fs::path db = root_ / name / "Db" / player_;
    for (const char* f : {"athena_activity_data", "creepy_activity_data"}) {
      // The body after the salted header: the activity's own text.
      const std::string bytes = ReadFile(db / f);
      look.themes += std::string(f) + ": " + (bytes.size() > 8 ? bytes.substr(8) : std::string()) + "\n";
    }
    return look;
  }

  static fs::path root_;
  static fs::path player_;
};

fs::path DamagedRecordsTest::root_;
fs::path DamagedRecordsTest::player_;

TEST_F(DamagedRecordsTest, ADamagedRecordIsReadFromItsPreviousSaveOrItsActivityStartsOver) {
  ASSERT_FALSE(player_.empty());
  int n = 0;
  for (const std::string file : kFiles) {
    SCOPED_TRACE(file);
    const fs::path base = root_ / "base" / "Db" / player_;
    ASSERT_TRUE(fs::exists(base / file)) << "the played folder has no " << file;
    ASSERT_TRUE(fs::exists(base / (file + ".prev"))) << "the played folder has no previous " << file;
    const std::string last = ReadFile(base / file);
    const std::string prev = ReadFile(base / (file + ".prev"));

    // The previous save as the only one: what a whole fallback must show.
    const std::string tag = std::to_string(n++);
    const fs::path ref = Copy("ref" + tag);
    WriteFile(ref / file, prev);
    fs::remove(ref / (file + ".prev"));
    // Neither save: the activity as a new player finds it.
    const fs::path fresh = Copy("fresh" + tag);
    fs::remove(fresh / file);
    fs::remove(fresh / (file + ".prev"));

    std::vector<std::string> names = {"ref" + tag, "fresh" + tag};
    for (size_t d = 0; d < std::size(kDamages); ++d) {
      const fs::path one = Copy("damaged" + tag + "-" + std::to_string(d));
      WriteFile(one / file, kDamages[d].make(last));
      names.push_back("damaged" + tag + "-" + std::to_string(d));
      // Both saves damaged.
      const fs::path both = Copy("both" + tag + "-" + std::to_string(d));
      WriteFile(both / file, kDamages[d].make(last));
      WriteFile(both / (file + ".prev"), kDamages[d].make(prev));
      names.push_back("both" + tag + "-" + std::to_string(d));
    }
    std::vector<std::unique_ptr<clitest::Child>> runs;
    for (const std::string& name : names)
      runs.push_back(Start(name));
    std::vector<Look> looks;
    for (size_t i = 0; i < names.size(); ++i)
      looks.push_back(Finish(names[i], *runs[i]));

    const Look& wanted = looks[0];
    const Look& started = looks[1];
    EXPECT_TRUE(wanted.errors.empty()) << wanted.errors.front();
    for (size_t d = 0; d < std::size(kDamages); ++d) {
      SCOPED_TRACE(kDamages[d].name);
      const Look& damaged = looks[2 + 2 * d];
      EXPECT_EQ(damaged.state, wanted.state);
      EXPECT_EQ(damaged.themes, wanted.themes);
      ASSERT_EQ(damaged.errors.size(), 1u) << ::testing::PrintToString(damaged.errors);
      EXPECT_NE(damaged.errors[0].find("\"" + file + "\""), std::string::npos) << damaged.errors[0];
      EXPECT_NE(damaged.errors[0].find("only its last save is lost"), std::string::npos) << damaged.errors[0];

      const Look& lost = looks[3 + 2 * d];
      // Without the player store the game is a new install's, whose greetings
      // the look's lines do not answer: only its first line is the game's.
      if (file != "default") {
        ASSERT_EQ(lost.errors.size(), 1u) << ::testing::PrintToString(lost.errors);
      }
      ASSERT_FALSE(lost.errors.empty());
      EXPECT_NE(lost.errors[0].find("\"" + file + "\""), std::string::npos) << lost.errors[0];
      EXPECT_NE(lost.errors[0].find("previous save is damaged too"), std::string::npos) << lost.errors[0];
      if (StartsOver(file)) {
        EXPECT_EQ(lost.state, started.state);
        EXPECT_EQ(lost.themes, started.themes);
      }
    }
  }
}

}  // namespace
