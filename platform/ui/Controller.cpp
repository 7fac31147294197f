#include "platform/ui/Controller.h"

#include "platform/core/Log.h"
#include "platform/ui/Component.h"

namespace ui {

Controller::Controller(Component* owner, std::string name, std::vector<std::string> pages)
    : owner_(owner), name_(std::move(name)), pages_(std::move(pages)) {
  if (!pages_.empty()) selected_ = 0;
}

const std::string& Controller::PageName(int index) const {
  static const std::string kNone;
  if (index < 0 || index >= pageCount()) return kNone;
  return pages_[index];
}

int Controller::PageIndex(std::string_view page) const {
  for (int i = 0; i < pageCount(); ++i)
    if (pages_[i] == page) return i;
  return -1;
}

static std::string OwnerPath(const Component* owner) {
  return owner ? owner->Path() : std::string("?");
}

void Controller::SetSelectedIndex(int index) {
  if (index < 0 || index >= pageCount()) {
    core::Log::Warningf("ui: controller {} of {}: page index {} out of range (0..{})", name_,
                        OwnerPath(owner_), index, pageCount() - 1);
    return;
  }
  if (index == selected_) return;
  previous_ = selected_;
  selected_ = index;
  onChanged.Fire();
}

void Controller::SetSelectedPage(std::string_view page) {
  int index = PageIndex(page);
  if (index < 0) {
    core::Log::Warningf("ui: controller {} of {}: no page \"{}\"", name_, OwnerPath(owner_), page);
    return;
  }
  SetSelectedIndex(index);
}

}  // namespace ui
