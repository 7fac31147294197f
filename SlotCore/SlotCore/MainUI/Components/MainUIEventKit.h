#pragma once
// What the events window's three tabs share: the seen-today keys, title
// selection and marks, and the paged lists of titles and pages.

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/List.h"
#include "platform/ui/ScrollPane.h"

namespace eventkit {

inline constexpr const char* kHotStamp = "dailyEvent-";
inline constexpr const char* kSlotsStamp = "dailySlots-";
inline constexpr const char* kEventStamp = "dailyEvent-event-";

inline void SetIndex(const ui::Ptr<ui::Component>& c, int controller, int index) {
  if (ui::Alive(c) && c->numControllers() > controller) c->ControllerAt(controller)->SetSelectedIndex(index);
}

inline void SetPage(const ui::Ptr<ui::Object>& o, const char* controller, const char* page) {
  auto c = std::dynamic_pointer_cast<ui::Component>(o);
  if (!ui::Alive(c)) return;
  if (auto k = c->FindController(controller)) k->SetSelectedPage(page);
}

// "tip" shows "yes" on an entry not looked at today.
inline void SetTip(const ui::Ptr<ui::Object>& title, bool unseen) {
  SetPage(title, "tip", unseen ? "yes" : "no");
}

inline ui::Ptr<ui::Object> Item(const ui::Ptr<ui::List>& list, int index) {
  if (!ui::Alive(list) || index < 0 || index >= list->numChildren()) return nullptr;
  return list->GetChildAt(index);
}

inline void SetTip(const ui::Ptr<ui::List>& titles, int index, bool unseen) {
  SetTip(Item(titles, index), unseen);
}

// A selected title or tab shows "down" on its "c1".
inline void SelectTitle(const ui::Ptr<ui::List>& titles, int index) {
  if (!ui::Alive(titles)) return;
  for (int i = 0; i < titles->numChildren(); ++i)
    SetPage(titles->GetChildAt(i), "c1", i == index ? "down" : "up");
}

inline void SelectTab(const ui::Ptr<ui::Component>& content, const char* tab) {
  if (!ui::Alive(content)) return;
  for (const char* name : {"bt_hot", "bt_slots", "bt_event"})
    SetPage(content->GetChild(name), "c1", std::string(name) == tab ? "down" : "up");
}

inline void ScrollToItem(const ui::Ptr<ui::List>& list, int index, bool animated) {
  auto item = Item(list, index);
  if (!item) return;
  list->scroll().SetPosX(std::min(item->x(), list->scroll().maxX()), animated);
}

// The page a paged list now shows: the item whose start is nearest its scroll.
inline int PageIndex(const ui::Ptr<ui::List>& list) {
  if (!ui::Alive(list) || list->numChildren() == 0) return 0;
  int best = 0;
  float bestDist = -1;
  const float at = list->scroll().posX();
  for (int i = 0; i < list->numChildren(); ++i) {
    const float d = std::abs(list->GetChildAt(i)->x() - at);
    if (bestDist < 0 || d < bestDist) {
      best = i;
      bestDist = d;
    }
  }
  return best;
}

// A page larger than the list's view is shown scaled down to fit it.
inline void FitPage(const ui::Ptr<ui::Component>& page, const ui::List& list) {
  if (!ui::Alive(page) || page->width() <= 0 || page->height() <= 0) return;
  const float s = std::min({1.0f, list.width() / page->width(), list.height() / page->height()});
  if (s < 1.0f) page->SetScale(s, s);
}

}  // namespace eventkit
