/*
 * Builds one test's world and tears it down again. The constructor resets the singletons, sets the
 * paths, then creates the log capture, the world, the frame loop on it, and optionally an SDK and
 * a fake transport. Input helpers look objects up by path. Tap and Press step frames themselves,
 * while Click fires the button directly and leaves stepping to the caller.
 */
#include "platform/testing/Harness.h"

#include <gtest/gtest.h>

#include "platform/audio/AudioDevice.h"
#include "platform/core/Lazy.h"
#include "platform/core/Paths.h"
#include "platform/net/FakeTransport.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/Button.h"
#include "platform/ui/Input.h"
#include "platform/ui/Query.h"
#include "platform/ui/Stage.h"

namespace testkit {

namespace {
// Outlives each harness: the maker stays set until SetSdkMaker is called again.
SdkMaker g_sdkMaker = nullptr;
}  // namespace

void SetSdkMaker(SdkMaker maker) {
  g_sdkMaker = maker;
}

Harness::Harness(HarnessOptions options) : dataDir_("slotgame-harness") {
  core::ResetAllSingletons();
  core::Paths::SetDataDir(dataDir_.path());
  if (!options.resourcesDir.empty()) core::Paths::SetResourcesDir(options.resourcesDir);
  if (!options.streamingDir.empty()) core::Paths::SetStreamingDir(options.streamingDir);
  log_ = std::make_unique<core::LogCapture>();

  engine::WorldConfig config;
  config.seed = options.seed;
  config.dataDir = dataDir_.path();
  // Read back from Paths, so an empty option passes on the directory already in force.
  config.resourcesDir = core::Paths::ResourcesDir();
  config.streamingDir = core::Paths::StreamingDir();
  config.virtualClock = true;
  config.epoch = options.epoch;
  // Keeps an explicit offset of 0 distinct from no offset, since both give 0 below.
  config.hasUtcOffset = options.utcOffset.has_value();
  config.utcOffset = options.utcOffset.value_or(0);
  world_ = std::make_unique<engine::World>(config);
  loop_ = std::make_unique<engine::FrameLoop>(*world_);
  if (options.simulatedSdk && g_sdkMaker) sdk_ = g_sdkMaker(*world_);
  if (options.fakeTransport) {
    auto fake = std::make_unique<net::FakeTransport>();
    fake->SetOffline(true);
    // Non-owning; taken before the move hands the transport to the HTTP client.
    fake_ = fake.get();
    net::HttpClient::Of(*world_).SetTransport(std::move(fake));
  }
}

ui::Ptr<ui::Object> Harness::Find(std::string_view path) {
  return ui::Query::Find(path);
}

bool Harness::Tap(std::string_view path) {
  auto obj = Find(path);
  if (!obj || !ui::Input::Tap(obj)) return false;
  Step();
  return true;
}

bool Harness::Press(std::string_view path, double secs) {
  auto obj = Find(path);
  if (!obj || !ui::Input::Press(obj, secs)) return false;
  Step();
  auto& input = ui::Stage::Get().input();
  // The limit follows the hold at 60 frames a second: 0.5 s allows 30 + 2 = 32 frames after the
  // one already stepped. False means input was still busy then.
  return RunUntil([&input] { return input.idle(); }, static_cast<int>(secs * 60) + 2);
}

bool Harness::Click(std::string_view path) {
  // A missing object and one that is not a button both give null here.
  auto button = std::dynamic_pointer_cast<ui::Button>(Find(path));
  if (!ui::Alive(button)) {
    core::Log::Errorf("harness: no button at {}", path);
    return false;
  }
  button->FireClick(false);
  return true;
}

std::string Harness::DumpUi() {
  return ui::Query::DumpUi();
}

audio::PlayLog& Harness::audio() {
  return audio::AudioDevice::Get().log();
}

Harness::~Harness() {
  // A modal window no one could see would have stuck a player: the test fails.
  if (log_ && log_->Contains("but cannot be seen")) {
    for (const core::LogLine& line : log_->lines())
      if (line.text.find("but cannot be seen") != std::string::npos) ADD_FAILURE() << line.text;
  }
  // Game singletons may hold World services; they go first.
  core::ResetAllSingletons();
  // The SDK and the loop were made on the world, so they go before it; the log capture outlasts
  // all three.
  sdk_.reset();
  loop_.reset();
  world_.reset();
  log_.reset();
  // Clears singletons created again during the teardown above.
  core::ResetAllSingletons();
}

}  // namespace testkit
