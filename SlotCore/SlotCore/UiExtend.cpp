/*
 * Collects numbered children by building each name and looking it up until one fails.
 */
#include "SlotCore/SlotCore/UiExtend.h"

#include <string>

std::vector<ui::Ptr<ui::Component>> UiExtend::GetAllChildWithPrefix(const ui::Ptr<ui::Component>& parent,
                                                                    std::string_view prefix, int from) {
  std::vector<ui::Ptr<ui::Component>> out;
  if (!parent) return out;
  for (int n = from;; ++n) {
    const std::string name = std::string(prefix) + std::to_string(n);
    auto child = std::dynamic_pointer_cast<ui::Component>(parent->FindChild(name));
    // A gap ends the list: with n1, n2 and n4 present, n4 is left out.
    if (!child) break;
    out.push_back(std::move(child));
  }
  return out;
}
