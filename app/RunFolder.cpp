#include "app/RunFolder.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace app {
namespace {

// Wakes the watcher when the folder goes the normal way.
constexpr int kStopSignal = SIGUSR2;

sigset_t WatchedSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGHUP);
  sigaddset(&set, kStopSignal);
  return set;
}

std::string Mark() {
  return std::to_string(::getpid());
}

const char* SignalName(int sig) {
  return sig == SIGINT ? "SIGINT" : sig == SIGHUP ? "SIGHUP" : "SIGTERM";
}

// Folders of earlier runs that were killed outright (SIGKILL, a crash, a
// power cut): their mark names a process that is gone. A mark that does not
// read as a process id, or names one still running, is left alone.
void SweepDeadRuns(const std::filesystem::path& parent, const std::string& prefix) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(parent, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix + "-", 0) != 0 || !entry.is_directory(ec) || entry.is_symlink(ec)) continue;
    std::ifstream in(entry.path() / RunFolder::kMarkFile);
    long pid = 0;
    std::string rest;
    if (!(in >> pid) || (in >> rest) || pid <= 0 || pid == ::getpid()) continue;
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    std::filesystem::remove_all(entry.path(), ec);
  }
}

}  // namespace

std::unique_ptr<RunFolder> RunFolder::Create(const std::string& parent, const std::string& prefix,
                                             std::string* error) {
  std::unique_ptr<RunFolder> folder(new RunFolder());
  // Blocked before the folder exists: a signal from now on waits for the
  // watcher, which starts once the mark is written.
  const sigset_t set = WatchedSignals();
  pthread_sigmask(SIG_BLOCK, &set, &folder->oldMask_);
  SweepDeadRuns(parent, prefix);
  std::string templ = (std::filesystem::path(parent) / (prefix + "-XXXXXX")).string();
  if (!::mkdtemp(templ.data())) {
    if (error) *error = "cannot make a folder in " + parent + ": " + std::strerror(errno);
    return nullptr;  // the destructor unblocks the signals
  }
  folder->path_ = templ;
  {
    std::ofstream mark(std::filesystem::path(templ) / kMarkFile);
    mark << Mark() << "\n";
    if (!mark) {
      if (error) *error = "cannot write in " + templ;
      std::error_code ec;
      std::filesystem::remove_all(templ, ec);
      folder->path_.clear();
      return nullptr;
    }
  }
  RunFolder* self = folder.get();
  folder->watching_ = pthread_create(
                          &folder->watcher_, nullptr,
                          [](void* arg) -> void* {
                            static_cast<RunFolder*>(arg)->Watch();
                            return nullptr;
                          },
                          self) == 0;
  return folder;
}

RunFolder::~RunFolder() {
  if (watching_) {
    stopping_ = true;
    pthread_kill(watcher_, kStopSignal);
    pthread_join(watcher_, nullptr);
  }
  Remove();
  pthread_sigmask(SIG_SETMASK, &oldMask_, nullptr);
}

bool RunFolder::Remove() const {
  if (path_.empty()) return false;
  std::ifstream in(std::filesystem::path(path_) / kMarkFile);
  std::stringstream text;
  text << in.rdbuf();
  if (text.str() != Mark() + "\n") return false;  // not ours any more: leave it alone
  // A game may still be writing into it: a few tries catch files made meanwhile.
  for (int attempt = 0; attempt < 5; ++attempt) {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
    if (!std::filesystem::exists(path_, ec)) return true;
  }
  return false;
}

bool RunFolder::BlockPath() const {
  for (int attempt = 0; attempt < 10; ++attempt) {
    std::error_code ec;
    // Whatever stands there now, our own games made after the removal.
    if (std::filesystem::exists(path_, ec)) {
      std::filesystem::remove_all(path_, ec);
      continue;
    }
    std::ofstream block(path_);
    if (block) return true;
  }
  return false;
}

void RunFolder::Watch() {
  const sigset_t set = WatchedSignals();
  for (;;) {
    int sig = 0;
    if (sigwait(&set, &sig) != 0) continue;
    if (sig == kStopSignal) {
      if (stopping_) return;
      continue;  // someone else's signal: the run goes on
    }
    // The games are still running and a save makes its folder again: a file
    // in the folder's place makes their writes fail until the process ends.
    const bool blocked = Remove() && BlockPath();
    std::fprintf(stderr, "slotgame: stopped by %s; removed %s\n", SignalName(sig), path_.c_str());
    if (blocked) {
      // Writes already under way fail against it; then it goes too.
      ::usleep(20000);
      std::error_code ec;
      std::filesystem::remove(path_, ec);
    }
    // End the way the signal would have ended the process.
    ::signal(sig, SIG_DFL);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, sig);
    pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
    ::raise(sig);
    std::_Exit(128 + sig);
  }
}

}  // namespace app
