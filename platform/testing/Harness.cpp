#include "platform/testing/Harness.h"

#include "platform/core/Lazy.h"
#include "platform/core/Paths.h"

namespace testkit {

Harness::Harness(HarnessOptions options) : dataDir_("slotgame-harness") {
  core::ResetAllSingletons();
  core::Paths::SetDataDir(dataDir_.path());
  if (!options.resourcesDir.empty()) core::Paths::SetResourcesDir(options.resourcesDir);
  if (!options.streamingDir.empty()) core::Paths::SetStreamingDir(options.streamingDir);
  log_ = std::make_unique<core::LogCapture>();

  engine::WorldConfig config;
  config.seed = options.seed;
  config.dataDir = dataDir_.path();
  config.resourcesDir = core::Paths::ResourcesDir();
  config.streamingDir = core::Paths::StreamingDir();
  config.virtualClock = true;
  config.epoch = options.epoch;
  config.hasUtcOffset = options.utcOffset.has_value();
  config.utcOffset = options.utcOffset.value_or(0);
  world_ = std::make_unique<engine::World>(config);
  loop_ = std::make_unique<engine::FrameLoop>(*world_);
}

Harness::~Harness() {
  // Game singletons may hold World services; they go first.
  core::ResetAllSingletons();
  loop_.reset();
  world_.reset();
  log_.reset();
  core::ResetAllSingletons();
}

}  // namespace testkit
