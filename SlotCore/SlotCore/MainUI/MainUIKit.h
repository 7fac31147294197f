#pragma once
// Small lookups the lobby's windows share: the default store, a controller
// page by index and a child text, each a no-op on a missing part.

#include <string>

#include "SlotCore/SlotCore/SlotDB.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/TextField.h"

namespace mainui {

inline SlotDB& Default() {
  return SlotDB::Inst("default");
}

inline void SetIndex(const ui::Ptr<ui::Component>& c, int ctl, int index) {
  if (c && c->numControllers() > ctl) c->GetController(ctl)->SetSelectedIndex(index);
}

inline void SetText(const ui::Ptr<ui::Component>& c, const char* name, const std::string& text) {
  if (!c) return;
  if (auto t = c->Child<ui::TextField>(name)) t->SetText(text);
}

}  // namespace mainui
