#pragma once

#include "platform/testing/TempDir.h"

namespace core_test {
using TempDir = testkit::TempDir;
}  // namespace core_test
