#pragma once
// ThemeKit: small helpers the themes' feature flows share.

#include <functional>

#include "platform/ui/Component.h"

namespace themekit {

// A continuation several paths reach (a button, a close, a timer): the first
// run goes on, any later one is silent. Always callable; an empty one does
// nothing, so a caller that treats "no continuation" apart tests it before.
std::function<void()> RunOnce(std::function<void()> fn);

// Selects `index` on c's "c1" controller, when both are there.
void SelectC1(const ui::Ptr<ui::Component>& c, int index);

}  // namespace themekit
