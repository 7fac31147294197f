#pragma once
// A clean run for one test: fresh singletons, a temporary data directory, a
// World on a virtual clock with a fixed seed, and a log capture.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Log.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/World.h"
#include "platform/testing/TempDir.h"

namespace testkit {

struct HarnessOptions {
  uint64_t seed = 1;
  int64_t epoch = 1767225600;  // 2026-01-01 00:00:00 UTC, a Thursday
  std::optional<int32_t> utcOffset;
  // Built-in resources and streaming assets; empty keeps the source tree's.
  std::string resourcesDir;
  std::string streamingDir;
};

class Harness {
 public:
  explicit Harness(HarnessOptions options = {});
  ~Harness();
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  engine::World& world() { return *world_; }
  const std::string& dataDir() const { return dataDir_.path(); }
  core::LogCapture& log() { return *log_; }

  void Step(int frames = 1) { loop_->Step(frames); }
  void Advance(double seconds) { loop_->Advance(seconds); }
  bool RunUntil(const std::function<bool()>& pred, int maxFrames) { return loop_->RunUntil(pred, maxFrames); }

 private:
  TempDir dataDir_;
  std::unique_ptr<core::LogCapture> log_;
  std::unique_ptr<engine::World> world_;
  std::unique_ptr<engine::FrameLoop> loop_;
};

}  // namespace testkit
