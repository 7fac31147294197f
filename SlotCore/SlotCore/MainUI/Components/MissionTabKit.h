#pragma once
// Lookups the missions window's tabs share: a missing child is logged under
// the tab's own name and the tab binds what it finds.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "SlotCore/SlotCore/SlotTimer.h"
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

// Restarts the tab's countdown `key` at `seconds` and shows it on the tab's
// "timer" text: whole days (its "time" variable) while a day or more is left,
// then h:m:s. The display loop runs on `owner`, the text itself by default.
inline void StartCountdown(const char* tab, const Comp& content, const char* key, int32_t seconds,
                           ui::Ptr<ui::Object> owner = nullptr) {
  SlotTimer& timers = SlotTimer::Inst();
  timers.Remove(key);
  timers.Travel(key, seconds);
  auto timer = Find<ui::TextField>(tab, content, "timer");
  if (!timer) return;
  std::weak_ptr<ui::TextField> weakTimer = timer;
  timers.Tick(owner ? owner : timer, key, [weakTimer](int32_t s) {
    auto t = weakTimer.lock();
    if (!t) return;
    if (s > 86399)
      t->SetVar("time", std::to_string(s / 86400));
    else
      t->SetText(SlotTimer::Format(std::max(s, 0), SlotTimerField::HMS));
  });
}

}  // namespace missiontab
