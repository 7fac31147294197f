#pragma once
// One World for a whole fuzz run. It is never destroyed: its teardown needs
// thread-local state that is gone when statics die. Only its scratch
// directory is removed at exit.

#include <filesystem>
#include <functional>
#include <system_error>

#include "platform/testing/Harness.h"

namespace fuzztest {

struct Scene {
  // setUp runs once the World is there.
  explicit Scene(testkit::HarnessOptions options = {}, const std::function<void()>& setUp = {})
      : harness(new testkit::Harness(options)) {
    if (setUp) setUp();
  }
  ~Scene() {
    std::error_code ec;
    std::filesystem::remove_all(harness->dataDir(), ec);
  }

  testkit::Harness* harness;
};

}  // namespace fuzztest
