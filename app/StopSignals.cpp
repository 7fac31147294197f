#include "app/StopSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <initializer_list>

namespace app {
namespace {

volatile sig_atomic_t gCaught = 0;
int gNullFd = -1;

void OnSignal(int sig) {
  if (gCaught != 0) return;
  gCaught = sig;
  // A read under way ends with EINTR; any read after it meets the end.
  if (gNullFd >= 0) ::dup2(gNullFd, STDIN_FILENO);
}

}  // namespace

void StopSignals::Install() {
  if (gNullFd < 0) gNullFd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  for (int sig : {SIGINT, SIGTERM, SIGHUP})
    sigaddset(&sa.sa_mask, sig);
  sa.sa_flags = 0;  // no restart: a blocked read must return
  for (int sig : {SIGINT, SIGTERM, SIGHUP})
    ::sigaction(sig, &sa, nullptr);
}

int StopSignals::Caught() {
  return gCaught;
}

const char* StopSignals::Name(int sig) {
  switch (sig) {
    case SIGINT:
      return "SIGINT";
    case SIGTERM:
      return "SIGTERM";
    case SIGHUP:
      return "SIGHUP";
    default:
      return "a signal";
  }
}

}  // namespace app
