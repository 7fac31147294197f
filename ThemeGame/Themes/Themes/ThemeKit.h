#pragma once
// ThemeKit: small helpers the themes' feature flows share.

#include <functional>

namespace themekit {

// A continuation several paths reach (a button, a close, a timer): the first
// run goes on, any later one is silent. Always callable; an empty one does
// nothing, so a caller that treats "no continuation" apart tests it before.
std::function<void()> RunOnce(std::function<void()> fn);

}  // namespace themekit
