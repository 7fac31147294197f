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
#include "platform/ui/Object.h"

namespace audio {
class PlayLog;
}
namespace net {
class FakeTransport;
}
namespace sdk {
class SimulatedSdk;
}

namespace testkit {

struct HarnessOptions {
  uint64_t seed = 1;
  int64_t epoch = 1767225600;  // 2026-01-01 00:00:00 UTC, a Thursday
  std::optional<int32_t> utcOffset;
  // Built-in resources and streaming assets; empty keeps the source tree's.
  std::string resourcesDir;
  std::string streamingDir;
  // The simulated publisher SDK on the Java bridge (when the test links the
  // SDK bridge's test kit); off = the bridge is down.
  bool simulatedSdk = true;
  // Requests go to a scripted FakeTransport (offline until scripted).
  bool fakeTransport = true;
};

// The virtual clock at `epoch`, in a zone `utcOffset` seconds from UTC (none: UTC).
inline HarnessOptions At(int64_t epoch, std::optional<int32_t> utcOffset = std::nullopt) {
  HarnessOptions o;
  o.epoch = epoch;
  o.utcOffset = utcOffset;
  return o;
}

// Makes the simulated SDK on a harness's World. The SDK bridge's test kit
// (sdk_bridge/testing) sets it; while none is set a harness has no SDK.
using SdkMaker = std::shared_ptr<sdk::SimulatedSdk> (*)(engine::World& world);
void SetSdkMaker(SdkMaker maker);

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

  // UI paths: "root/mainui/TopBar/coin", "window:Popup_Tip/bt_close", "list:Theme_List#3/1".
  ui::Ptr<ui::Object> Find(std::string_view path);
  // As a person would: a finger at the object's centre, through the root's
  // hit test, so a hidden, covered or blocked object fails as it would on a
  // screen. The tap lands in the next frame's input step, which this steps.
  // False when the path misses or the object cannot be reached.
  bool Tap(std::string_view path);
  // A finger held on the object's centre for `secs` seconds of real time, then
  // lifted; steps until it is lifted. A button's long press fires on the way.
  bool Press(std::string_view path, double secs);
  // Code-fired click on a button (handlers and action, no press effect).
  bool Click(std::string_view path);
  std::string DumpUi();

  audio::PlayLog& audio();
  // Null when the options turned the SDK off.
  sdk::SimulatedSdk* sdk() { return sdk_.get(); }
  // Null when the options kept the real transport.
  net::FakeTransport* net() { return fake_; }

 private:
  TempDir dataDir_;
  std::unique_ptr<core::LogCapture> log_;
  std::unique_ptr<engine::World> world_;
  std::unique_ptr<engine::FrameLoop> loop_;
  std::shared_ptr<sdk::SimulatedSdk> sdk_;
  net::FakeTransport* fake_ = nullptr;
};

}  // namespace testkit
