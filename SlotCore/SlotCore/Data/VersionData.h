#pragma once
// Marks the first start of a data version in the "default" store.

#include <cstdint>

// Static, one copy per process.
class VersionData {
 public:
  VersionData() = delete;

  static constexpr int32_t version = 1;

  // Set by GetVersion in the process that first stores "Version"; the world
  // quest clears its own save then.
  static bool IsFirstVersion1();
  // Nothing sets it.
  static bool IsFirstVersion2();

  // When the "default" store has no positive "Version": IsFirstVersion1 is
  // set and "Version" becomes `version`.
  static void GetVersion();
};
