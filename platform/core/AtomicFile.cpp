/*
 * Replaces a file by writing a uniquely named temp file beside it and renaming that over the
 * target, and clears away temp files left by dead processes. AtomicWrite goes through the steps in
 * a fixed order and asks the thread's fault hook at each one it reaches. The hook and the
 * throwaway flag are per thread, so setting them does not touch writes on other threads.
 * SweepAtomicTemps finds its files by parsing the names TempName builds, so the two formats must
 * change together.
 */
#include "platform/core/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <string_view>

#include "platform/core/Files.h"
#include "platform/core/Log.h"

namespace core {
namespace {

thread_local AtomicFaultHook t_faultHook;
thread_local bool t_throwaway = false;

// True when the step should fail; sets errno as a real failure would.
bool Injected(AtomicStep step) {
  if (t_faultHook && t_faultHook(step)) {
    errno = EIO;
    return true;
  }
  return false;
}

// The result can be opened as it is: "a/b" gives "a", "/b" gives "/" and a bare "b" gives ".".
std::string DirOf(const std::string& path) {
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The pid keeps processes apart and the atomic counter keeps the threads and writes of one process
// apart.
std::string TempName(const std::string& path) {
  static std::atomic<uint64_t> counter{0};
  return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
}

// The pid in a temp name "<file>.tmp-<pid>-<n>", or 0 when the name is not one.
pid_t TempOwner(std::string_view name) {
  // The last marker counts, so "a.tmp-1-2.tmp-77-3" belongs to 77. A name with nothing before the
  // marker is refused.
  const auto at = name.rfind(".tmp-");
  if (at == std::string_view::npos || at == 0) return 0;
  std::string_view rest = name.substr(at + 5);
  const auto dash = rest.find('-');
  // An empty serial has to be refused here, since the digit test below accepts an empty string.
  if (dash == std::string_view::npos || dash == 0 || dash + 1 == rest.size()) return 0;
  auto digits = [](std::string_view d) {
    return d.find_first_not_of("0123456789") == std::string_view::npos;
  };
  const std::string_view pid = rest.substr(0, dash), serial = rest.substr(dash + 1);
  // A further dash lands in the serial and fails here: "a.tmp-12-3-4" is not a temp name.
  if (!digits(pid) || !digits(serial)) return 0;
  long value = 0;
  auto [end, ec] = std::from_chars(pid.data(), pid.data() + pid.size(), value);
  // Refuses a pid too large for a long, and also 0, which kill would take as the caller's own
  // process group.
  if (ec != std::errc() || end != pid.data() + pid.size() || value <= 0) return 0;
  return static_cast<pid_t>(value);
}

bool Running(pid_t pid) {
  // Signal 0 delivers nothing and only tests for existence. EPERM means the process exists but may
  // not be signalled by this one.
  return ::kill(pid, 0) == 0 || errno == EPERM;
}

// Reads errno for the message, so callers must reach it with the failing step's errno intact.
bool Fail(const std::string& path, AtomicStep step) {
  Log::Errorf("atomic write of {} failed at {}: {}", path, AtomicStepName(step), std::strerror(errno));
  return false;
}

}  // namespace

const char* AtomicStepName(AtomicStep step) {
  switch (step) {
    case AtomicStep::Open:
      return "open";
    case AtomicStep::Write:
      return "write";
    case AtomicStep::Fsync:
      return "fsync";
    case AtomicStep::Close:
      return "close";
    case AtomicStep::Rename:
      return "rename";
    case AtomicStep::DirFsync:
      return "directory fsync";
  }
  return "?";
}

void SetAtomicFaultHook(AtomicFaultHook hook) {
  t_faultHook = std::move(hook);
}

ScopedAtomicFault::ScopedAtomicFault(AtomicStep step) {
  SetAtomicFaultHook([step](AtomicStep s) { return s == step; });
}
ScopedAtomicFault::~ScopedAtomicFault() {
  SetAtomicFaultHook(nullptr);
}

// Remembers the earlier state, so the end of a nested scope does not switch fsyncs back on for the
// outer one.
ScopedThrowawayWrites::ScopedThrowawayWrites() : previous_(t_throwaway) {
  t_throwaway = true;
}

ScopedThrowawayWrites::~ScopedThrowawayWrites() {
  t_throwaway = previous_;
}

bool AtomicWrite(const std::string& path, ByteView bytes) {
  if (path.empty() || path.back() == '/') {
    Log::Errorf("atomic write: invalid file path '{}'", path);
    return false;
  }
  const std::string temp = TempName(path);
  // O_EXCL refuses a name that already exists, so a write never lands in another writer's temp
  // file.
  int fd =
      Injected(AtomicStep::Open) ? -1 : ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return Fail(path, AtomicStep::Open);

  // Cleans up after a failure once the temp file exists. close and unlink may change errno, so it
  // is saved for the log.
  auto abandon = [&](AtomicStep step) {
    int saved = errno;
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    errno = saved;
    return Fail(path, step);
  };

  size_t done = 0;
  while (done < bytes.size()) {
    // write may take only part: if 4 of 10 bytes go through, the next call starts at byte 4. An
    // interrupted call is simply repeated.
    ssize_t n = Injected(AtomicStep::Write) ? -1 : ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return abandon(AtomicStep::Write);
    }
    done += static_cast<size_t>(n);
  }
  // Empty content never enters the loop, so the hook is asked about the Write step here.
  if (bytes.empty() && Injected(AtomicStep::Write)) return abandon(AtomicStep::Write);
  // The data must reach the disk before the rename; otherwise a crash could leave the new name on
  // incomplete content.
  if (Injected(AtomicStep::Fsync) || (!t_throwaway && ::fsync(fd) != 0)) return abandon(AtomicStep::Fsync);
  // close can report a deferred write error (NFS), so it is checked too. The
  // descriptor is released either way.
  bool closeInjected = Injected(AtomicStep::Close);
  int closed = ::close(fd);
  // Tells abandon that the descriptor is gone. A second close could hit one that another thread
  // has just been given.
  fd = -1;
  if (closeInjected || closed != 0) {
    // The real close ran after the hook and may have changed errno, so it is set again.
    if (closeInjected) errno = EIO;
    return abandon(AtomicStep::Close);
  }
  if (Injected(AtomicStep::Rename) || ::rename(temp.c_str(), path.c_str()) != 0)
    return abandon(AtomicStep::Rename);

  if (t_throwaway) return true;
  // The rename is a change to the directory, so syncing the file did not cover it.
  const std::string dir = DirOf(path);
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return Fail(path, AtomicStep::DirFsync);
  bool injected = Injected(AtomicStep::DirFsync);
  int rc = injected ? -1 : ::fsync(dfd);
  int saved = errno;
  ::close(dfd);
  errno = saved;
  // Some file systems cannot sync a directory at all; that is not a failed write.
  if (rc != 0 && (injected || (errno != EINVAL && errno != ENOTSUP))) return Fail(path, AtomicStep::DirFsync);
  return true;
}

int SweepAtomicTemps(const std::string& dir) {
  int swept = 0;
  if (dir.empty()) return 0;
  for (const std::string& name : Files::List(dir)) {
    const pid_t owner = TempOwner(name);
    // A dead writer's pid may have been given to a new process. The file then counts as owned and
    // stays until a later sweep.
    if (owner == 0 || owner == ::getpid() || Running(owner)) continue;
    const std::string path = dir + "/" + name;
    if (!Files::IsFile(path)) continue;
    if (::unlink(path.c_str()) == 0) {
      ++swept;
    } else {
      Log::Errorf("cannot remove the leftover temp file {}: {}", path, std::strerror(errno));
    }
  }
  if (swept > 0) Log::Infof("removed {} leftover temp file(s) of interrupted saves in {}", swept, dir);
  return swept;
}

bool AtomicWrite(const std::string& path, std::string_view text) {
  return AtomicWrite(path, ByteView(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

}  // namespace core
