/*
 * Builds the fixture the SDK tests share and turns callbacks into a list that can be compared.
 * Calls go in through the entry class, world steps let the replies out, and the listener appends
 * each one to received with the frame it arrived in. Construction order matters: singletons are
 * reset first, then come the world, the SDK, the listener and the entry handle.
 */
#pragma once
// A World in its own temporary data directory with the simulated SDK and a
// scene object "OrvelSdkListener" that records what reaches it.

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Lazy.h"
#include "platform/engine/Application.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/jni/ClassRegistry.h"
#include "sdk_bridge/SimulatedSdk.h"

namespace sdktest {

// The defaulted comparison lets a test check a whole vector at once, so frame, order and exact
// text are all covered.
struct Received {
  int64_t frame;
  std::string method, text;
  bool operator==(const Received&) const = default;
};

// GoogleTest picks this up to print readable values when a comparison fails.
inline std::ostream& operator<<(std::ostream& os, const Received& r) {
  return os << "{" << r.frame << ", " << r.method << ", \"" << r.text << "\"}";
}

// Every callback name the SDK side can send.
inline const char* const kCallbacks[] = {"onPaymentSuccess", "onPaymentFail",  "onAdShowSuccess",
                                         "onAdShowFailed",   "onAdRewardUser", "onAdClosed",
                                         "onLoginSuccess",   "onCDReadSuccess"};

// A fresh directory named after the running test, removed afterwards.
struct TempDir {
  // Only clears the path and does not create it, so a test that writes files before the SDK runs
  // must create the directory itself. The tag separates two directories within one test, and the
  // process id separates test runs in parallel. It must be built inside a running test, since
  // current_test_info is null elsewhere.
  explicit TempDir(const std::string& tag = "data") {
    auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path = (std::filesystem::temp_directory_path() /
            ("sim_sdk_" + std::string(info->name()) + "_" + tag + "_" + std::to_string(::getpid())))
               .string();
    std::filesystem::remove_all(path);
  }
  ~TempDir() { std::filesystem::remove_all(path); }
  std::string path;
};

// Listens on "OrvelSdkListener" for every callback name.
inline std::shared_ptr<engine::SceneObject> Listen(engine::World& world, std::vector<Received>& into) {
  auto listener = world.scenes().Create("OrvelSdkListener", true);
  for (const char* name : kCallbacks) {
    std::string method = name;
    // The world and the vector are captured by reference and must outlive the listener. The name
    // is copied because the loop's string dies with each pass.
    listener->OnMessage(method, [&world, &into, method](const std::string& text) {
      into.push_back({world.time().frameCount(), method, text});
    });
  }
  return listener;
}

// Opens the default entry class, so with another class name in the settings entry is null and Call
// must not be used.
class SdkWorld {
 public:
  explicit SdkWorld(std::string dataDir, uint64_t seed = 1, sdk::SdkSettings settings = {})
      : world(Config(std::move(dataDir), seed)) {
    sdk = sdk::SimulatedSdk::Create(world, std::move(settings));
    listener = Listen(world, received);
    entry = jni::ClassRegistry::Get().Open(sdk::kDefaultEntryClass);
  }
  ~SdkWorld() { sdk.reset(); }  // before the World

  jni::Value Call(const char* method, jni::Args args = {}) { return entry->CallStatic(method, args); }
  // Frames count from 1, so Step(3) on a new world runs frames 1 to 3.
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i)
      world.Step();
  }

  engine::World world;
  std::shared_ptr<sdk::SimulatedSdk> sdk;
  std::vector<Received> received;
  std::shared_ptr<engine::SceneObject> listener;
  std::shared_ptr<jni::Class> entry;

 private:
  static engine::WorldConfig Config(std::string dataDir, uint64_t seed) {
    // Done here because this function runs in the initializer list, before the World constructor,
    // so no singleton state carries over from an earlier test.
    core::ResetAllSingletons();
    engine::WorldConfig c;
    c.dataDir = std::move(dataDir);
    c.seed = seed;
    return c;
  }
};

}  // namespace sdktest
