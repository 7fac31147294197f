#include "ThemeGame/Themes/Themes/ThemeKit.h"

#include <memory>
#include <utility>

namespace themekit {

std::function<void()> RunOnce(std::function<void()> fn) {
  auto held = std::make_shared<std::function<void()>>(std::move(fn));
  return [held] {
    if (!*held) return;
    std::function<void()> run = std::move(*held);
    *held = nullptr;
    run();
  };
}

}  // namespace themekit
