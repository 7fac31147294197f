/*
 * Checks that an atomic write either replaces a file whole or leaves the old one, and that temp
 * files left by ended processes can be swept away. Failures are forced at a chosen step through a
 * fault hook, set for a scope or by hand. Most tests then read the file back and list its
 * directory, which shows both the content that survived and any temp file left behind.
 */
#include "platform/core/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "tests/platform/core/TempDir.h"

namespace core {
namespace {

using core_test::TempDir;

TEST(AtomicFile, WritesAndReplacesWithoutLeavingTempFiles) {
  TempDir tmp;
  const std::string path = tmp / "save.bin";
  EXPECT_TRUE(AtomicWrite(path, std::string_view("first")));
  EXPECT_EQ(*Files::ReadText(path), "first");
  // Shorter than "first" and holding a zero byte, so leftover old bytes or text handling would
  // show up.
  const Bytes second = {0, 255, 7};
  EXPECT_TRUE(AtomicWrite(path, ByteView(second)));
  EXPECT_EQ(*Files::ReadAll(path), second);
  // Empty content is a valid write: the file stays and has length zero.
  EXPECT_TRUE(AtomicWrite(path, std::string_view()));
  EXPECT_EQ(Files::ReadAll(path)->size(), 0u);
  EXPECT_EQ(Files::List(tmp.path()), std::vector<std::string>{"save.bin"});
}

// A throwaway write skips the syncs only: the file is still replaced whole.
TEST(AtomicFile, AThrowawayWriteStillReplacesTheFileWhole) {
  TempDir tmp;
  const std::string path = tmp / "prefs.json";
  ASSERT_TRUE(AtomicWrite(path, std::string_view("old")));
  {
    const ScopedAtomicNoSync throwaway(true);
    EXPECT_TRUE(AtomicWrite(path, std::string_view("new")));
    EXPECT_EQ(*Files::ReadText(path), "new");
    // A write that fails before the rename still leaves the old file.
    ScopedAtomicFault fault(AtomicStep::Rename);
    // The fault at the rename still applies without syncs, so this mode also goes through a temp
    // file.
    EXPECT_FALSE(AtomicWrite(path, std::string_view("lost")));
  }
  EXPECT_EQ(*Files::ReadText(path), "new");
  EXPECT_EQ(Files::List(tmp.path()), std::vector<std::string>{"prefs.json"});
}

TEST(AtomicFile, KeepsTheOldFileWhenAStepFails) {
  struct Case {
    AtomicStep step;
    const char* logged;
  };
  // These are the steps up to the rename, where a failure must keep the old content. The directory
  // sync comes after it and has its own test.
  const Case cases[] = {{AtomicStep::Open, "failed at open"},
                        {AtomicStep::Write, "failed at write"},
                        {AtomicStep::Fsync, "failed at fsync"},
                        {AtomicStep::Close, "failed at close"},
                        {AtomicStep::Rename, "failed at rename"}};
  for (const auto& c : cases) {
    TempDir tmp;
    const std::string path = tmp / "prefs.json";
    ASSERT_TRUE(AtomicWrite(path, std::string_view("old content")));
    // Created after the setup write and anew for each case, so the single error counted below
    // belongs to the forced failure.
    LogCapture capture;
    {
      ScopedAtomicFault fault(c.step);
      EXPECT_FALSE(AtomicWrite(path, std::string_view("new content"))) << c.logged;
    }
    EXPECT_EQ(*Files::ReadText(path), "old content") << c.logged;
    EXPECT_EQ(Files::List(tmp.path()), std::vector<std::string>{"prefs.json"}) << c.logged;
    EXPECT_EQ(capture.Errors(), 1) << c.logged;
    EXPECT_TRUE(capture.Contains(c.logged)) << c.logged;
    // The hook is gone with its scope: the next write goes through.
    EXPECT_TRUE(AtomicWrite(path, std::string_view("new content")));
    EXPECT_EQ(*Files::ReadText(path), "new content");
  }
}

TEST(AtomicFile, FailedWriteOfANewFileLeavesNothing) {
  TempDir tmp;
  LogCapture capture;
  {
    // By the fsync step the temp file has been opened and written, so an empty directory proves
    // that it was removed again.
    ScopedAtomicFault fault(AtomicStep::Fsync);
    EXPECT_FALSE(AtomicWrite(tmp / "fresh.bin", std::string_view("x")));
  }
  EXPECT_TRUE(Files::List(tmp.path()).empty());
}

TEST(AtomicFile, DirectorySyncFailureReportsFalseAfterTheRename) {
  TempDir tmp;
  const std::string path = tmp / "a.bin";
  ASSERT_TRUE(AtomicWrite(path, std::string_view("old")));
  LogCapture capture;
  {
    ScopedAtomicFault fault(AtomicStep::DirFsync);
    // False does not mean that the old content is still there. The rename has already happened and
    // only the sync of the directory failed, so a caller must not take the file as unchanged.
    EXPECT_FALSE(AtomicWrite(path, std::string_view("new")));
  }
  EXPECT_EQ(*Files::ReadText(path), "new");  // whole, never torn
  EXPECT_EQ(Files::List(tmp.path()), std::vector<std::string>{"a.bin"});
  EXPECT_TRUE(capture.Contains("failed at directory fsync"));
}

TEST(AtomicFile, MissingDirectoryOrBadPathFails) {
  TempDir tmp;
  LogCapture capture;
  // The three paths fail for different reasons: a missing parent directory, no path at all, and a
  // trailing slash that leaves no file name. Each logs one error.
  EXPECT_FALSE(AtomicWrite(tmp / "no/such/dir/file", std::string_view("x")));
  EXPECT_FALSE(AtomicWrite("", std::string_view("x")));
  EXPECT_FALSE(AtomicWrite(tmp / "dir/", std::string_view("x")));
  EXPECT_EQ(capture.Errors(), 3);
}

TEST(AtomicFile, HookSeesTheStepsInOrder) {
  TempDir tmp;
  std::vector<AtomicStep> steps;
  SetAtomicFaultHook([&](AtomicStep s) {
    steps.push_back(s);
    // Returning false lets the step go ahead, so the hook only watches.
    return false;
  });
  EXPECT_TRUE(AtomicWrite(tmp / "f", std::string_view("abc")));
  // The hook holds a reference to the local vector, so it must be removed before the test returns.
  SetAtomicFaultHook(nullptr);
  EXPECT_EQ(steps, (std::vector<AtomicStep>{AtomicStep::Open, AtomicStep::Write, AtomicStep::Fsync,
                                            AtomicStep::Close, AtomicStep::Rename, AtomicStep::DirFsync}));
}

// The pid of a process that has ended.
pid_t EndedPid() {
  const pid_t pid = ::fork();
  // _exit skips the exit handlers and stream flushing that the child inherited. The wait that
  // follows is needed too: until it is reaped, an ended child keeps its pid as a zombie and can
  // still look alive.
  if (pid == 0) ::_exit(0);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return pid;
}

TEST(AtomicFile, SweepRemovesOnlyTempFilesOfEndedProcesses) {
  TempDir tmp;
  const std::string ended = std::to_string(EndedPid());
  const std::string self = std::to_string(::getpid());
  // The parent serves as another process that is running during the sweep.
  const std::string running = std::to_string(::getppid());
  // The form swept is a name, ".tmp-", the writer's pid, a dash and a number, with nothing after
  // it.
  const std::vector<std::string> swept = {"default.tmp-" + ended + "-1", "gamepl.tmp-" + ended + "-12"};
  const std::vector<std::string> kept = {
      "default",                          // a save
      "default.tmp-" + self + "-3",       // a write of this process may be under way
      "default.tmp-" + running + "-3",    // so may one of another running process
      "default.tmp-" + ended,             // not the temp name's form
      "default.tmp-" + ended + "-",       //
      "default.tmp-x" + ended + "-1",     //
      "default.tmp-" + ended + "-1.bak",  //
      "default.damaged-1767225600",       // kept aside on purpose
  };
  for (const auto& name : swept)
    std::ofstream(tmp / name) << "torn";
  for (const auto& name : kept)
    std::ofstream(tmp / name) << "keep";
  Files::MakeDirs(tmp / ("dir.tmp-" + ended + "-1"));  // only files go

  LogCapture capture;
  EXPECT_EQ(SweepAtomicTemps(tmp.path()), 2);
  std::vector<std::string> left = kept;
  left.push_back("dir.tmp-" + ended + "-1");
  // List is compared as a whole, so the expected names must be in its sorted order.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(Files::List(tmp.path()), left);
  EXPECT_TRUE(capture.ContainsAt(LogLevel::Info, "removed 2 leftover temp file(s)"));
  EXPECT_EQ(SweepAtomicTemps(tmp / "missing"), 0);
}

}  // namespace
}  // namespace core
