#pragma once
// A scratch folder that a run makes for itself and takes away again, also
// when SIGINT, SIGTERM or SIGHUP stops the process.

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <memory>
#include <string>

namespace app {

class RunFolder {
 public:
  // Makes <parent>/<prefix>-XXXXXX with a mark file naming this process, and
  // from then on removes it on SIGINT, SIGTERM and SIGHUP before the signal
  // ends the process. Folders of earlier runs whose process is gone are
  // swept first. Call it before starting threads: they inherit the blocked
  // signals, so only the watcher sees them. Null, with `error` set, when the
  // folder cannot be made.
  static std::unique_ptr<RunFolder> Create(const std::string& parent, const std::string& prefix,
                                           std::string* error);
  // Removes the folder, stops the watcher and unblocks the signals again.
  ~RunFolder();
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;

  const std::string& path() const { return path_; }

  // The name of the mark file inside the folder.
  static constexpr const char* kMarkFile = ".slotgame-run";

 private:
  RunFolder() = default;
  // Removes the folder only while it still carries this process's mark;
  // true when it was ours and is gone.
  bool Remove() const;
  // Puts a file where the removed folder was, so saves still under way fail
  // instead of making it again; true when the file is there.
  bool BlockPath() const;
  void Watch();

  std::string path_;
  sigset_t oldMask_{};
  pthread_t watcher_{};
  bool watching_ = false;
  std::atomic<bool> stopping_{false};
};

}  // namespace app
