#pragma once
// Crash-safe whole-file writes: the file holds the old content or the new, never a torn mix.

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Bytes.h"

namespace core {

// Writes a temp file in the same directory, fsyncs it, renames it over `path`
// and fsyncs the directory. Any failure is logged and gives false; before the
// rename the old file is left untouched and the temp file is removed. A failed
// directory fsync comes after the rename: the new content is in place but may
// not survive a crash, so that too reports false. The directory must exist.
bool AtomicWrite(const std::string& path, ByteView bytes);
bool AtomicWrite(const std::string& path, std::string_view text);

// Deletes the temp files that writes killed mid-way left in `dir` (not below
// it): names "<file>.tmp-<pid>-<n>" of a process that is no longer running.
// A temp file of this process, or of another running one, may be a write in
// progress and is left alone. Answers how many were deleted; failures are logged.
int SweepAtomicTemps(const std::string& dir);

// What the thread writes need not outlive a crash (a game folder thrown away
// at its end): AtomicWrite keeps its temp file and rename but skips the fsyncs.
// Per thread, for the lifetime of the object.
class ScopedThrowawayWrites {
 public:
  ScopedThrowawayWrites();
  ~ScopedThrowawayWrites();
  ScopedThrowawayWrites(const ScopedThrowawayWrites&) = delete;
  ScopedThrowawayWrites& operator=(const ScopedThrowawayWrites&) = delete;

 private:
  bool previous_;
};

// The steps a write goes through, for fault injection in tests.
enum class AtomicStep { Open, Write, Fsync, Close, Rename, DirFsync };
const char* AtomicStepName(AtomicStep step);

// Called before each step on this thread; returning true makes that step fail
// as if the system call had failed with EIO. An empty hook removes it.
using AtomicFaultHook = std::function<bool(AtomicStep)>;
void SetAtomicFaultHook(AtomicFaultHook hook);

// Installs a hook that fails `step` for its lifetime.
class ScopedAtomicFault {
 public:
  explicit ScopedAtomicFault(AtomicStep step);
  ~ScopedAtomicFault();
  ScopedAtomicFault(const ScopedAtomicFault&) = delete;
  ScopedAtomicFault& operator=(const ScopedAtomicFault&) = delete;
};

}  // namespace core
