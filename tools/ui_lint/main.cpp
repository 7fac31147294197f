#include "platform/core/Log.h"
#include "tools/ui_lint/Lint.h"

int main(int argc, char** argv) {
  // The problems are the output; the reader's log lines would repeat them on stderr.
  core::Log::ResetSinks(/*keepStderr=*/false);
  return assets::uilint::Main(argc, argv);
}
