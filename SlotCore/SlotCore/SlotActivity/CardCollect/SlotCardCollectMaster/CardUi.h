#pragma once
// Small lookups the album's screens share: a missing child or controller is
// recorded by the UI and skipped.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/TextField.h"

namespace cardui {

inline void Page(const ui::Ptr<ui::Component>& c, std::string_view controller, std::string_view page) {
  if (!c) return;
  if (auto ctl = c->GetController(controller)) ctl->SetSelectedPage(page);
}
inline void Index(const ui::Ptr<ui::Component>& c, std::string_view controller, int index) {
  if (!c) return;
  if (auto ctl = c->GetController(controller)) ctl->SetSelectedIndex(index);
}
// The controller at position i (0: the first).
inline void IndexAt(const ui::Ptr<ui::Component>& c, int i, int index) {
  if (c && c->numControllers() > i) c->ControllerAt(i)->SetSelectedIndex(index);
}
inline void PageAt(const ui::Ptr<ui::Component>& c, int i, std::string_view page) {
  if (c && c->numControllers() > i) c->ControllerAt(i)->SetSelectedPage(page);
}
inline void Text(const ui::Ptr<ui::Component>& c, std::string_view name, const std::string& text) {
  if (!c) return;
  if (auto t = c->Child<ui::TextField>(name)) t->SetText(text);
}
inline void Var(const ui::Ptr<ui::Component>& c, std::string_view name, const std::string& var,
                const std::string& value) {
  if (!c) return;
  if (auto t = c->Child<ui::TextField>(name)) {
    t->SetVar(var, value);
    t->ApplyVars();
  }
}
// Replaces the button's click action.
inline void OnClick(const ui::Ptr<ui::Button>& b, std::function<void()> fn) {
  if (!b) return;
  b->clickAction = [fn = std::move(fn)](const ui::TouchEvent&) { fn(); };
}

}  // namespace cardui
