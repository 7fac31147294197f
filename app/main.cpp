/*
 * Logs one line at info level and exits with status 0.
 */
#include "platform/core/Log.h"

int main() {
  core::Log::Info("slotgame");
  return 0;
}
