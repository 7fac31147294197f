// Hooks the audio device to the World's frame, apart from the rest so tests of
// the device alone need no World.

#include "platform/audio/AudioDevice.h"
#include "platform/engine/World.h"

namespace audio {

AudioDevice::AudioDevice(engine::World& world) : AudioDevice() {
  // The service and the hooks both belong to the World, so `this` outlives them.
  world.AddPhaseHook(engine::Phase::Time,
                     [this](const engine::FrameTime& ft) { BeginFrame(ft.frame, ft.realtime); });
  world.AddPhaseHook(engine::Phase::Audio,
                     [this](const engine::FrameTime& ft) { Advance(ft.unscaledDelta); });
}

AudioDevice& AudioDevice::Get() {
  engine::World& world = engine::World::Get();
  return world.EnsureService<AudioDevice>(world);
}

}  // namespace audio
