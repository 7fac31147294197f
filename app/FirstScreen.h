#pragma once
// The screen `play` and `tui` open on.
//
// The boot from its boot scene to the lobby: the consent and the survey on a
// new install, the lobby's greetings, then the lobby.

#include <memory>
#include <string>

namespace engine {
class World;
}
namespace render {
struct DrawCommand;
}

namespace app {

// What the first screen holds alive; drop it before the World goes.
class FirstScreen {
 public:
  virtual ~FirstScreen() = default;
};

// Null, with why, when the screen cannot be built (the assets do not open).
std::unique_ptr<FirstScreen> ShowFirstScreen(engine::World& world, std::string* why);

// The short name of the symbol a movie-clip cell of the loaded theme shows
// ("WILD", "SCAT", or its item name, "s03"); empty for other clips.
std::string SymbolShortName(const render::DrawCommand& clip);

}  // namespace app
