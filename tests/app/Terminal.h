#pragma once
// The built program on a pseudo-terminal, read and typed to as a person at a
// terminal would, and helpers that read its listings.

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <initializer_list>
#include <regex>
#include <string>
#include <vector>

namespace tuitest {

// The program on a pseudo-terminal, as a person at a terminal runs it: what
// it prints is read back, what the person types is written to it.
class Terminal {
 public:
  explicit Terminal(std::vector<std::string> args) {
    std::vector<std::string> argv = {SLOTGAME_EXE};
    argv.insert(argv.end(), args.begin(), args.end());
    pid_ = forkpty(&fd_, nullptr, nullptr, nullptr);
    if (pid_ == 0) {
      // No display: the terminal mode whatever the machine has.
      unsetenv("DISPLAY");
      unsetenv("WAYLAND_DISPLAY");
      std::vector<char*> raw;
      for (auto& a : argv)
        raw.push_back(a.data());
      raw.push_back(nullptr);
      execv(raw[0], raw.data());
      _exit(127);
    }
  }
  ~Terminal() {
    if (pid_ > 0 && !reaped_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (fd_ >= 0) close(fd_);
  }
  bool started() const { return pid_ > 0; }

  // Reads until the screen so far ends with the prompt after `mark`; false at the deadline.
  bool ReadUntilPrompt(const std::string& mark = {}) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    const size_t from = seen_.size();
    char buf[4096];
    for (;;) {
      const size_t at = seen_.find(mark, from);
      if (at != std::string::npos && seen_.size() >= 2 && seen_.compare(seen_.size() - 2, 2, "> ") == 0 &&
          seen_.rfind("> ") > at)
        return true;
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
      const ssize_t n = read(fd_, buf, sizeof buf);
      if (n <= 0) return false;
      seen_.append(buf, static_cast<size_t>(n));
    }
  }
  void Type(const std::string& line) {
    const std::string text = line + "\n";
    ASSERT_EQ(write(fd_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }
  // Ends the input (Ctrl-D) and waits for the exit code.
  int EndInput() {
    const char eot = 4;
    if (write(fd_, &eot, 1) != 1) return -1;
    char buf[4096];
    ssize_t n = 0;
    while ((n = read(fd_, buf, sizeof buf)) > 0)
      seen_.append(buf, static_cast<size_t>(n));
    int status = 0;
    waitpid(pid_, &status, 0);
    reaped_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Sends `sig` and waits for the exit code (-1 when a signal ended it).
  int Stop(int sig) {
    kill(pid_, sig);
    char buf[4096];
    ssize_t n = 0;
    while ((n = read(fd_, buf, sizeof buf)) > 0)
      seen_.append(buf, static_cast<size_t>(n));
    int status = 0;
    waitpid(pid_, &status, 0);
    reaped_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  const std::string& seen() const { return seen_; }
  // Drops what was read so far (a long run keeps only what it still needs).
  void Forget() { seen_.clear(); }

 private:
  pid_t pid_ = -1;
  int fd_ = -1;
  bool reaped_ = false;
  std::string seen_;
};

// The listing last shown: from its last "-- " header to the end.
inline std::string LastListing(const std::string& screen) {
  const size_t at = screen.rfind("\n-- ");
  return at == std::string::npos ? screen : screen.substr(at + 1);
}

// The number of the first listed button, input or list holding all of `parts`, or empty.
inline std::string EntryWith(const std::string& listing, std::initializer_list<const char*> parts) {
  size_t start = 0;
  while (start < listing.size()) {
    size_t end = listing.find('\n', start);
    if (end == std::string::npos) end = listing.size();
    const std::string line = listing.substr(start, end - start);
    bool all = true;
    for (const char* p : parts)
      all = all && line.find(p) != std::string::npos;
    std::smatch m;
    if (all && std::regex_search(line, m, std::regex(R"(^\s*(\d+) (button|input|list) )"))) return m[1].str();
    start = end + 1;
  }
  return {};
}

}  // namespace tuitest
