#include "ThemeGame/Themes/Themes/ThemeKit.h"

#include <memory>
#include <utility>

#include "platform/ui/Controller.h"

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

void SelectC1(const ui::Ptr<ui::Component>& c, int index) {
  if (!c) return;
  if (auto ctl = c->FindController("c1")) ctl->SetSelectedIndex(index);
}

}  // namespace themekit
