// The simulated SDK on every test harness's World: linked into the test
// programs, it hands the harness its maker before main.

#include "platform/testing/Harness.h"
#include "sdk_bridge/SimulatedSdk.h"

namespace {

[[maybe_unused]] const bool kMakerSet =
    (testkit::SetSdkMaker([](engine::World& world) { return sdk::SimulatedSdk::Create(world); }), true);

}  // namespace
