/*
 * Runs the command-line game as a separate process with many argument lists and checks what a
 * shell would see: the exit code or ending signal, standard output, standard error and the files
 * left on disk. Each test gets a temporary folder from the fixture, writes its scripts there, and
 * passes a data folder below it to the runs that need one. Runs that end by themselves go through
 * clitest::Run; those that must be watched or signalled halfway use clitest::Child, which is
 * started, signalled and then finished to collect the same kind of result. The later tests depend
 * on timing, so they wait for a visible sign of progress, a new folder or a line on the terminal,
 * before they send a signal.
 */
#include "app/Main.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/app/Cli.h"

namespace {

namespace fs = std::filesystem;

// A temporary folder of the test's own, with a regular file in it.
class CliTest : public ::testing::Test {
 protected:
  // mkdtemp replaces the six X's in place and creates the folder, so it needs a writable buffer,
  // which is why the path is first copied into a string. GoogleTest builds a new fixture object
  // for each test, so no two tests share a folder.
  CliTest() {
    std::string templ = (fs::temp_directory_path() / "slotgame-cli-test-XXXXXX").string();
    dir = mkdtemp(templ.data());
    file = dir / "plain-file";
    std::ofstream(file) << "not a folder\n";
  }
  // Takes the data folder, scripts and logs along with it, since they are all made below dir.
  ~CliTest() override { fs::remove_all(dir); }

  // Returns the full path, ready to be used as an argument. The stream is a temporary that closes
  // at the end of its statement, so the bytes are in the file before a child process can open it.
  // Binary mode keeps control bytes and line ends exactly as given.
  std::string Write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir / name, std::ios::binary) << bytes;
    return (dir / name).string();
  }
  // Only names the folder and does not create it. A test that puts something there before its
  // first run has to call create_directories first, because an ofstream makes no missing folders.
  std::string Data() const { return (dir / "data").string(); }
  // What is left in the folder besides the test's own file.
  std::vector<std::string> Leftovers(const fs::path& where) const {
    // The folder must exist, since directory_iterator throws on a missing one. An empty answer
    // therefore also shows that the folder itself is still there. Names come in no particular
    // order, so sort them before comparing a whole list.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(where))
      if (e.path() != file) names.push_back(e.path().filename().string());
    return names;
  }

  fs::path dir;
  // Stands where a folder is expected: given as the data folder it is "not a folder", and a path
  // below it can never be created.
  fs::path file;
};

// Codes follow the kind of mistake: 2 for a bad argument, 3 for a file or folder that cannot be
// used, 1 for a script that ran and failed. Whatever the kind, standard error must hold exactly
// one line.
TEST_F(CliTest, BadValuesAreOneLineAndAnExitCode) {
  const std::string smoke = "tests/scripts/smoke.txt";
  const std::string plain = file.string();
  // The length is given because the text holds a zero byte, at which a plain C string would end.
  // "frames 1" and its newline are 9 bytes, and the three control bytes make 12.
  const std::string binary = Write("binary.txt", std::string("frames 1\n\0\x01\x02", 12));
  // With "# " in front the line is 5002 bytes, past the limit of 4096, so even a comment line is
  // refused for its length.
  const std::string longLine = Write("long.txt", "# " + std::string(5000, 'x') + "\n");
  // The bad line stands between two good ones. A normal run fails because of it, while the lenient
  // run further down must still reach the last line and count its check as the one that passed.
  const std::string unknown = Write("unknown.txt", "frames 1\nfly to the moon\nexpect frame == 1\n");
  const std::string failing = Write("failing.txt", "frames 2\nexpect frame == 3\n");
  // Each of the four lines is wrong by itself, which is where the 4 error lines and "0 passed, 4
  // failed" below come from. If one of the waits were accepted, the run would hang instead of
  // failing.
  const std::string hugeWait = Write("wait.txt", "wait 1e308\nrealwait 1e308\nframes 99999999\nwait 0x10\n");
  const std::string badSdk = Write("sdk.txt", "sdk remote-bool local_notification 1\nfly to the moon\n");
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* err;  // a text the one line of standard error holds
  };
  // A case pins only a piece of the message, so wording around it may change freely. /dev/zero has
  // no end: that case can finish only if reading stops at the size limit.
  const Case cases[] = {
      // counts: negative, zero, not a number, past 64 bits, past the maximum
      {{"simulate", "theme_fixtureplain", "--spins", "-1"}, 2, "--spins"},
      {{"simulate", "theme_fixtureplain", "--spins", "0"}, 2, "from 1 to 1000000000000"},
      {{"simulate", "theme_fixtureplain", "--spins", "ten"}, 2, "\"ten\""},
      {{"simulate", "theme_fixtureplain", "--spins", "1e3"}, 2, "--spins"},
      {{"simulate", "theme_fixtureplain", "--spins", "18446744073709551616"}, 2, "--spins"},
      {{"simulate", "theme_fixtureplain", "--spins", "1000000000001"}, 2, "--spins"},
      {{"simulate", "theme_fixtureplain", "--spins", "0x10"}, 2, "--spins"},
      {{"outcomes", "theme_fixtureplain", "--n", "-5"}, 2, "--n"},
      {{"simulate", "theme_fixtureplain", "--bet-level", "-5"}, 2, "--bet-level"},
      {{"simulate", "theme_fixtureplain", "--spins", "1", "--bet-level", "99999"}, 2, "bet level 99999"},
      {{"simulate", "theme_fixtureplain", "--threads", "100000"}, 2, "from 0 to 256"},
      {{"simulate", "theme_fixtureplain", "--threads", "-1"}, 2, "--threads"},
      {{"simulate", "theme_fixtureplain", "--force-feature", "wheel"}, 2, "--force-feature"},
      {{"simulate", "theme_fixtureplain", "--force-every", "0"}, 2, "--force-every"},
      {{"simulate", "theme_fixtureplain", "--bet-switch-every", "0"}, 2, "--bet-switch-every"},
      {{"simulate", "theme_fixtureplain", "--restart-every", "x"}, 2, "--restart-every"},
      {{"simulate", "theme_fixtureplain", "--stall-seconds", "0"}, 2, "--stall-seconds"},
      {{"--seed", "-3", "script", smoke}, 2, "--seed"},
      {{"--clock", "virtual:-5", "script", smoke}, 2, "--clock"},
      {{"--clock", "sometimes", "script", smoke}, 2, "--clock"},
      {{"--tz", "+25:00", "script", smoke}, 2, "--tz"},
      {{"--sdk", "real", "script", smoke}, 2, "--sdk"},
      // modes and flags
      {{"dance"}, 2, "dance"},
      {{"serve-assets"}, 2, "not built yet"},
      {{"--frobnicate", "script", smoke}, 2, "--frobnicate"},
      {{"outcomes", "theme_fixtureplain", "--segment", "whales"}, 2, "--segment"},
      // theme ids that would leave the package, or name no theme
      {{"outcomes", "../theme_fixtureplain"}, 2, "is not a theme id"},
      {{"theme", "load", "theme_fixtureplain/../../x", "--dump"}, 2, "is not a theme id"},
      {{"simulate", "/etc", "--spins", "1"}, 2, "is not a theme id"},
      {{"simulate", "theme_nope", "--spins", "1"}, 2, "unknown theme theme_nope"},
      // files and folders
      {{"--data-dir", plain, "script", smoke}, 3, "is not a folder"},
      {{"--data-dir", plain + "/below", "theme", "load", "theme_fixtureplain"}, 3, "cannot be created"},
      {{"--data-dir", plain + "/below", "simulate", "theme_fixtureplain", "--spins", "1"},
       3,
       "cannot be created"},
      {{"--assets", dir.string() + "/none", "script", smoke}, 3, "--assets"},
      {{"--log", plain + "/below/log.txt", "script", smoke}, 3, "--log"},
      {{"--data-dir", Data(), "script", dir.string()}, 3, "is a directory"},
      {{"--data-dir", Data(), "script", dir.string() + "/missing.txt"}, 3, "cannot be opened"},
      {{"--data-dir", Data(), "script", "/dev/zero"}, 3, "larger than 1048576 bytes"},
      {{"--data-dir", Data(), "script", binary}, 3, "not a text file"},
      {{"--data-dir", Data(), "script", longLine}, 3, "longer than 4096 bytes"},
      // script lines: an unknown command and a failed check fail the run
      {{"--data-dir", Data(), "script", unknown}, 1, "unknown command \"fly to the moon\""},
      {{"--data-dir", Data(), "script", failing}, 1, "frame == 3"},
  };
  // The arguments are joined into one line so that a failure names its case. The checks on hang,
  // signal and code let the loop go on, but a wrong number of error lines ends the test, because
  // lines[0] is read right after it.
  for (const auto& c : cases) {
    std::string line;
    for (const auto& a : c.args)
      line += a + " ";
    const clitest::Exit e = clitest::Run(c.args);
    EXPECT_FALSE(e.hung) << line;
    EXPECT_EQ(e.signal, 0) << line;
    EXPECT_EQ(e.code, c.code) << line << "\n" << e.err;
    const auto lines = clitest::Lines(e.err);
    ASSERT_EQ(lines.size(), 1u) << line << "\n" << e.err;
    EXPECT_NE(lines[0].find(c.err), std::string::npos) << line << "\n" << e.err;
  }

  // Values past a script's limits fail their line, and so the run, at once.
  const clitest::Exit waits = clitest::Run({"--data-dir", Data(), "script", hugeWait});
  EXPECT_EQ(waits.code, 1) << waits.err;
  EXPECT_EQ(clitest::Lines(waits.err).size(), 4u) << waits.err;
  EXPECT_NE(waits.out.find("0 passed, 4 failed"), std::string::npos) << waits.out;
  // An SDK script line that fails stops the run before it starts, naming the line.
  const clitest::Exit sdk = clitest::Run({"--data-dir", Data(), "--sdk-script", badSdk, "script", smoke});
  // The same unknown words give 1 in the main script but 3 here: a bad SDK script counts as an
  // unusable input file, found before any command of the smoke script has run.
  EXPECT_EQ(sdk.code, 3) << sdk.err;
  EXPECT_NE(sdk.err.find("line 2: fly to the moon"), std::string::npos) << sdk.err;
  // --lenient keeps the old rule: only expect lines decide.
  const clitest::Exit lenient = clitest::Run({"--data-dir", Data(), "script", "--lenient", unknown});
  EXPECT_EQ(lenient.code, 0) << lenient.err;
  EXPECT_NE(lenient.out.find("1 passed, 0 failed"), std::string::npos) << lenient.out;
}

TEST_F(CliTest, HelpListsTheExitCodes) {
  const clitest::Exit e = clitest::Run({"--help"});
  EXPECT_EQ(e.code, 0);
  for (const char* text : {"Exit codes:", "0  done", "1  a check failed", "2  bad usage", "3  a missing"})
    EXPECT_NE(e.out.find(text), std::string::npos) << text;
}

// The script has four expect lines, and those alone make up the "4 passed" looked for at the end.
// Nothing in it boots the game, so coins must read as null.
TEST_F(CliTest, ScriptModePrintsWhatItsCommandsPrint) {
  const std::string script = Write("print.txt",
                                   "help\n"
                                   "expect out contains frames\n"
                                   "asset init\n"
                                   "asset text theme_fixtureplain data.json\n"
                                   "expect out contains payline\n"
                                   "theme load theme_fixtureplain --dump\n"
                                   "expect out contains reloaded: record unchanged\n"
                                   "expect coins == null\n");
  const clitest::Exit e = clitest::Run({"--data-dir", Data(), "script", script});
  EXPECT_EQ(e.code, 0) << e.err;
  EXPECT_EQ(e.err.find("not find"), std::string::npos) << e.err;
  for (const char* text : {"frames <int>", "asset version", "payline", "theme theme_fixtureplain",
                           "reloaded: record unchanged", "4 passed, 0 failed"})
    EXPECT_NE(e.out.find(text), std::string::npos) << text << "\n" << e.out;
}

TEST_F(CliTest, ThemeDumpWhoseSaveFailsFails) {
  // The storage root cannot be made where a file stands in its way.
  fs::create_directories(Data());
  // A regular file takes the name of the storage folder. The data folder itself is usable, so the
  // run gets past its start and fails only when it saves, with code 1 and not the 3 of an unusable
  // data folder.
  std::ofstream(fs::path(Data()) / "Db") << "in the way\n";
  const clitest::Exit e =
      clitest::Run({"--data-dir", Data(), "theme", "load", "theme_fixtureplain", "--dump"});
  EXPECT_EQ(e.code, 1);
  EXPECT_EQ(e.out.find("record unchanged"), std::string::npos) << e.out;
  EXPECT_NE(e.err.find("the record could not be saved"), std::string::npos) << e.err;
}

// Standard error must be quite empty for the smoke script, the outcomes run and the simulations.
// The popup and boot scripts are held to less: other lines may appear there, but none about a
// sound that was not found.
TEST_F(CliTest, MainJobAndSimulateWarnOfNothing) {
  const clitest::Exit job = clitest::Run({"--data-dir", Data(), "script", "assets/scripts/smoke.txt"});
  EXPECT_EQ(job.code, 0);
  EXPECT_EQ(job.err, "");
  // Every sound the scripts' popups, themes and boot play is in a package.
  for (const char* file :
       {"assets/scripts/boot.txt", "tests/scripts/popups.txt", "tests/scripts/theme_switch.txt"}) {
    // Each script starts without the saves of the one before it.
    fs::remove_all(Data());
    const clitest::Exit e = clitest::Run({"--data-dir", Data(), "script", file});
    EXPECT_EQ(e.code, 0) << file << "\n" << e.err;
    EXPECT_EQ(e.err.find("sound not find"), std::string::npos) << file << "\n" << e.err;
  }
  // An outcome run reads no store of the player's and leaves no folder behind.
  const clitest::Exit outcomes =
      clitest::Run({"--data-dir", Data(), "outcomes", "theme_fixtureplain", "--n", "1000"});
  EXPECT_EQ(outcomes.code, 0) << outcomes.err;
  EXPECT_EQ(outcomes.err, "");
  EXPECT_NE(outcomes.out.find("paid spins 1000"), std::string::npos) << outcomes.out;
  // The data folder still holds what the last script saved, so the test looks for the run's own
  // folder name and not for an empty folder.
  for (const std::string& name : Leftovers(Data()))
    EXPECT_EQ(name.find("slotgame-outcomes"), std::string::npos) << name;
  for (const char* theme : {"theme_fixtureplain", "theme_fixturefreejackpot", "theme_fixturerespin"}) {
    const clitest::Exit sim =
        clitest::Run({"--data-dir", Data(), "simulate", theme, "--spins", "3000", "--threads", "2"});
    EXPECT_EQ(sim.code, 0) << theme << "\n" << sim.err;
    EXPECT_EQ(sim.err, "") << theme;
    EXPECT_NE(sim.out.find("ledger      exact"), std::string::npos) << sim.out;
    const clitest::Exit full =
        clitest::Run({"--data-dir", Data(), "simulate", theme, "--spins", "200", "--full"});
    EXPECT_EQ(full.code, 0) << theme << "\n" << full.err;
    EXPECT_EQ(full.err, "") << theme;
  }
}

// The drives' lines show only when a drive was asked for; a feature the theme
// lacks fails the run.
TEST_F(CliTest, SimulateDrivesPrintTheirLines) {
  // The undriven run comes first, to show that the word "mismatches" is absent unless a drive was
  // asked for.
  const clitest::Exit plain =
      clitest::Run({"--data-dir", Data(), "simulate", "theme_fixturerespin", "--spins", "300"});
  EXPECT_EQ(plain.code, 0);
  EXPECT_EQ(plain.out.find("mismatches"), std::string::npos) << plain.out;
  // The counts follow from the arguments: 300 spins with one forced every 10 gives 30 forced
  // spins. The 5 restarts fit spins 50, 100, 150, 200 and 250, with none counted at the end of the
  // run.
  const clitest::Exit driven = clitest::Run({"--data-dir", Data(), "simulate", "theme_fixturerespin",
                                             "--spins", "300", "--force-feature", "respin", "--force-every",
                                             "10", "--restart-every", "50", "--bet-switch-every", "20"});
  EXPECT_EQ(driven.code, 0) << driven.err;
  EXPECT_NE(driven.out.find("forced      respin on 30 paid spins"), std::string::npos) << driven.out;
  EXPECT_NE(driven.out.find("restart mismatches 0, bet mismatches 0"), std::string::npos) << driven.out;
  EXPECT_NE(driven.out.find("restarts    5"), std::string::npos) << driven.out;
  EXPECT_NE(driven.out.find("ledger      exact"), std::string::npos) << driven.out;
  const clitest::Exit lacking = clitest::Run(
      {"--data-dir", Data(), "simulate", "theme_fixtureplain", "--spins", "10", "--force-feature", "respin"});
  EXPECT_EQ(lacking.code, 1);
  EXPECT_NE(lacking.err.find("cannot be forced into respin"), std::string::npos) << lacking.err;
}

TEST_F(CliTest, SimulateHonoursTheGlobalOptions) {
  // The log goes beside the data folder, not into it, so that the data folder can be checked for
  // being empty.
  const std::string log = (dir / "sim.log").string();
  // The global seed holds unless the mode names its own.
  const clitest::Exit global = clitest::Run(
      {"--seed", "77", "--data-dir", Data(), "--log", log, "-v", "--clock", "virtual:1800000000", "--tz",
       "+08:00", "--offline", "--sdk", "none", "simulate", "theme_fixtureplain", "--spins", "500", "--json"});
  EXPECT_EQ(global.code, 0) << global.err;
  EXPECT_NE(global.out.find("\"seed\":77"), std::string::npos) << global.out;
  const clitest::Exit own = clitest::Run({"--seed", "77", "--data-dir", Data(), "simulate",
                                          "theme_fixtureplain", "--spins", "500", "--seed", "5"});
  EXPECT_NE(own.out.find("seed 5"), std::string::npos) << own.out;
  // The games logged into the file, and left nothing in the data directory.
  std::ifstream in(log);
  // The extra parentheses around the first iterator are needed: without them the line would
  // declare a function named text instead of reading the file.
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("[info]"), std::string::npos);
  EXPECT_TRUE(Leftovers(Data()).empty());
  EXPECT_TRUE(fs::exists(file));
}

// Waits, without sleeping, for a name starting with `prefix` to appear in
// `where`, other than the `known` ones.
bool AppearsIn(const fs::path& where, const std::string& prefix, int seconds,
               const std::vector<std::string>& known = {}) {
  // Non-blocking, so that the loop that empties the event queue below ends when nothing is left
  // instead of waiting for more.
  const int fd = inotify_init1(IN_NONBLOCK);
  if (fd < 0) return false;
  // The watch is set before the first look at the folder. A name created between that look and the
  // wait then still leaves an event; in the other order it could be missed.
  inotify_add_watch(fd, where.c_str(), IN_CREATE);
  auto seen = [&] {
    for (const auto& e : fs::directory_iterator(where))
      if (const std::string name = e.path().filename().string();
          name.rfind(prefix, 0) == 0 && std::find(known.begin(), known.end(), name) == known.end())
        return true;
    return false;
  };
  bool found = seen();
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!found && std::chrono::steady_clock::now() < until) {
    pollfd p{fd, POLLIN, 0};
    // Wakes on an event or after one second, so the deadline is checked even when nothing happens.
    // The wait can run past it by about a second.
    poll(&p, 1, 1000);
    char buf[4096];
    // The events are thrown away, since the folder is read again to decide. They must still be
    // read out, or the next poll would return at once for the old ones.
    while (read(fd, buf, sizeof buf) > 0) {
    }
    found = seen();
  }
  close(fd);
  return found;
}

// SIGTERM and SIGHUP take the run's folder away; a folder left by a run that
// was killed outright goes at the next start, one of a live run stays.
TEST_F(CliTest, SimulateRemovesItsOwnFolderOnSigtermAndSighup) {
  fs::create_directories(Data());
  std::ofstream(fs::path(Data()) / "keep.me") << "someone else's\n";
  // Makes a process id that belongs to no running process. The child leaves through _exit so that
  // it runs none of the test program's exit handlers and does not flush its copied output buffers,
  // and waitpid is needed because an ended child keeps its id until it is collected.
  const pid_t gone = fork();
  if (gone == 0) _exit(0);
  ASSERT_GT(gone, 0);
  waitpid(gone, nullptr, 0);
  // Imitates the folder of a run: a marker file inside holds the id of the process that owns it.
  // One is given the ended child's id, the other this test's own, which stays alive throughout.
  auto leftOver = [&](const std::string& name, pid_t pid) {
    fs::create_directories(fs::path(Data()) / name);
    std::ofstream(fs::path(Data()) / name / ".slotgame-run") << pid << "\n";
  };
  leftOver("slotgame-simulate-dead01", gone);
  leftOver("slotgame-simulate-alive1", getpid());
  for (const auto& [sig, name] : {std::pair{SIGTERM, "SIGTERM"}, std::pair{SIGHUP, "SIGHUP"}}) {
    // So many spins cannot finish before the signal arrives. The first pass also has to clear the
    // dead run's folder at its start; the second finds only the live one.
    clitest::Child child({"--data-dir", Data(), "simulate", "theme_fixtureplain", "--spins", "1000000000000",
                          "--threads", "2"});
    ASSERT_TRUE(child.started());
    // Both imitated folders must be listed as known. Otherwise they would match the prefix at
    // once, and the signal could reach the child before it had made its own folder.
    ASSERT_TRUE(
        AppearsIn(Data(), "slotgame-simulate-", 60, {"slotgame-simulate-dead01", "slotgame-simulate-alive1"}))
        << name;
    child.Signal(sig);
    const clitest::Exit e = child.Finish();
    EXPECT_FALSE(e.hung) << name;
    // The process must end by the signal itself, after cleaning up, and not turn it into an
    // ordinary exit code, so that whoever started it can tell it was stopped.
    EXPECT_EQ(e.signal, sig) << e.err;
    EXPECT_NE(e.err.find(std::string("stopped by ") + name + "; removed"), std::string::npos) << e.err;
    std::vector<std::string> left = Leftovers(Data());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"keep.me", "slotgame-simulate-alive1"})) << name;
  }
}

TEST_F(CliTest, ProgressShowsOnATerminalAndSigintCleansUp) {
  // Opens a pseudo-terminal, since progress is to be shown on a terminal. grantpt and unlockpt
  // must come before the slave side can be opened, and O_NOCTTY keeps either side from becoming
  // the test's own controlling terminal.
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(slave, 0);
  fs::create_directories(Data());
  clitest::Child child({"--data-dir", Data(), "simulate", "theme_fixtureplain", "--spins", "1000000000000"},
                       slave, master);
  ASSERT_TRUE(child.started());
  // The line comes once the run has lasted a second.
  const bool shown =
      child.ReadUntil([](const clitest::Exit& e) { return e.err.find(" left") != std::string::npos; },
                      std::chrono::seconds(120));
  // Sent before the result of the wait is checked: if the progress line never came, the child is
  // still stopped and its output can be printed with the failure.
  child.Signal(SIGINT);
  const clitest::Exit e = child.Finish();
  ASSERT_TRUE(shown) << e.err;
  EXPECT_NE(e.err.find("simulate "), std::string::npos);
  EXPECT_NE(e.err.find("spins/s"), std::string::npos);
  EXPECT_EQ(e.signal, SIGINT) << e.err;
  EXPECT_TRUE(Leftovers(Data()).empty());
  EXPECT_EQ(e.out, "");  // stopped before its report
}

}  // namespace
