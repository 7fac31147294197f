#pragma once
// The `sdk …` console commands (remote values, payment and ad outcomes,
// permission, ids, raw callbacks, the call log) and the sdk.* probes.

#include <memory>

namespace debug {
class Console;
}

namespace sdk {

class SimulatedSdk;

// Adds the commands and probes, bound weakly to `sdk`: once it is gone they
// fail cleanly. SimulatedSdk::RegisterCommands is the usual way in.
void RegisterSdkCommands(debug::Console& console, std::weak_ptr<SimulatedSdk> sdk);

}  // namespace sdk
