#pragma once
// Lookups the missions window's tabs share: a missing child is logged under
// the tab's own name and the tab binds what it finds.

#include <string_view>

#include "platform/core/Log.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/TextField.h"

namespace missiontab {

using Comp = ui::Ptr<ui::Component>;

template <class T>
ui::Ptr<T> Find(const char* tab, const Comp& c, std::string_view name) {
  if (!c) return nullptr;
  auto o = c->Child<T>(name);
  if (!o) core::Log::Errorf("{}: no \"{}\" in {}", tab, name, c->name);
  return o;
}

inline void Page(const Comp& c, const char* ctrl, const std::string& page) {
  if (!c) return;
  if (auto k = c->GetController(ctrl)) k->SetSelectedPage(page);
}

inline void SetText(const Comp& c, const char* name, const std::string& text) {
  if (auto t = c ? c->Child<ui::TextField>(name) : nullptr) t->SetText(text);
}

}  // namespace missiontab
