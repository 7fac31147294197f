#pragma once
// Runs the built slotgame program as a child process, the way a user does,
// and collects its exit, standard output and standard error. Every run has a
// deadline: a child still running then is killed and reported as hung.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

extern char** environ;

namespace clitest {

struct Exit {
  int code = -1;   // the exit code, -1 when a signal ended it
  int signal = 0;  // the signal that ended it, 0 when it exited
  bool hung = false;
  std::string out;
  std::string err;
};

class Child {
 public:
  // `stderrFd`, when set, becomes the child's stderr (a terminal, say) and is
  // closed here; `err` is then read from `stderrReadFd`.
  explicit Child(const std::vector<std::string>& args, int stderrFd = -1, int stderrReadFd = -1) {
    int outPipe[2], errPipe[2];
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, stderrFd >= 0 ? stderrFd : errPipe[1], 2);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    std::vector<std::string> argv = {SLOTGAME_EXE};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> raw;
    for (auto& a : argv)
      raw.push_back(a.data());
    raw.push_back(nullptr);
    if (posix_spawn(&pid_, raw[0], &actions, nullptr, raw.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(outPipe[1]);
    close(errPipe[1]);
    if (stderrFd >= 0) {
      close(stderrFd);
      close(errPipe[0]);
      errFd_ = stderrReadFd;
    } else {
      errFd_ = errPipe[0];
    }
    outFd_ = outPipe[0];
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() {
    if (pid_ > 0 && !reaped_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (outFd_ >= 0) close(outFd_);
    if (errFd_ >= 0) close(errFd_);
  }

  bool started() const { return pid_ > 0; }
  void Signal(int sig) const {
    if (pid_ > 0) kill(pid_, sig);
  }

  // Reads until `until` says so (checked after every read) or both outputs
  // close; false when the deadline passed first.
  bool ReadUntil(const std::function<bool(const Exit&)>& until, std::chrono::seconds deadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    char buf[4096];
    while (outFd_ >= 0 || errFd_ >= 0) {
      if (until && until(result_)) return true;
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      pollfd fds[2] = {{outFd_, POLLIN, 0}, {errFd_, POLLIN, 0}};
      if (poll(fds, 2, static_cast<int>(left.count())) < 0) continue;
      for (int i = 0; i < 2; ++i) {
        if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        int& fd = i == 0 ? outFd_ : errFd_;
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) {
          close(fd);
          fd = -1;
          continue;
        }
        (i == 0 ? result_.out : result_.err).append(buf, static_cast<size_t>(n));
      }
    }
    return !until || until(result_);
  }

  // Reads everything and waits for the exit; a child past the deadline is killed.
  Exit Finish(std::chrono::seconds deadline = std::chrono::seconds(120)) {
    if (pid_ <= 0) return result_;
    if (!ReadUntil({}, deadline)) {
      result_.hung = true;
      kill(pid_, SIGKILL);
    }
    int status = 0;
    waitpid(pid_, &status, 0);
    reaped_ = true;
    if (WIFEXITED(status)) result_.code = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result_.signal = WTERMSIG(status);
    return result_;
  }

 private:
  pid_t pid_ = -1;
  int outFd_ = -1;
  int errFd_ = -1;
  bool reaped_ = false;
  Exit result_;
};

inline Exit Run(const std::vector<std::string>& args) {
  Child child(args);
  return child.Finish();
}

// Lines of a text, without empty ones.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// A fresh player's first boot answered window by window (the consent, the
// greetings, the lobby's guide), then raised to level 30 and in the plain
// fixture theme: the lines that follow a script's "boot".
inline constexpr const char* kGreetedIntoTheme = R"(ui tap window:Popup_Privacy/Button_Accept
wait 0.9
ui tap window:Popup_Survey/bt_old
wait 1
ui tap window:pack_guide/bt_collect
wait 3
ui tap window:Popup_NetWork/bt_close
wait 1
ui tap window:dailybonus/bt_close
wait 3
ui tap window:Popup_start/bt_close
wait 1
ui tap window:pig_start/bt_close
wait 1
lobby guide
wait 1
ui tap window:Popup_Personal/bt_close
wait 1
level 30
challenge skip
game enter theme_fixtureplain
wait 5
)";

}  // namespace clitest
