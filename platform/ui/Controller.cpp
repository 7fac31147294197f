/*
 * Holds the selection among a list of page names given at construction and announces each change.
 * Selecting by name resolves to an index and then goes through the index setter, so both share one
 * range check and one onChanged call. The old index is stored before the handlers run, so they can
 * read both ends of the change.
 */
#include "platform/ui/Controller.h"

#include "platform/core/Log.h"
#include "platform/ui/Component.h"

namespace ui {

Controller::Controller(Component* owner, std::string name, std::vector<std::string> pages)
    : name_(std::move(name)), pages_(std::move(pages)) {
  // Held weakly, so the controller does not keep its component alive.
  if (owner) owner_ = owner->weak_from_this();
  if (!pages_.empty()) selected_ = 0;
}

std::shared_ptr<Component> Controller::owner() const {
  return std::dynamic_pointer_cast<Component>(owner_.lock());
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

std::string Controller::OwnerPath() const {
  auto o = owner_.lock();
  return o ? o->Path() : std::string("?");
}

void Controller::SetSelectedIndex(int index) {
  if (disposed()) return;
  if (index < 0 || index >= pageCount()) {
    core::Log::Warningf("ui: controller {} of {}: page index {} out of range (0..{})", name_, OwnerPath(),
                        index, pageCount() - 1);
    return;
  }
  // Without this a handler selecting the current page again would fire forever.
  if (index == selected_) return;
  previous_ = selected_;
  selected_ = index;
  onChanged.Fire();
}

void Controller::SetSelectedPage(std::string_view page) {
  if (disposed()) return;
  int index = PageIndex(page);
  if (index < 0) {
    core::Log::Warningf("ui: controller {} of {}: no page \"{}\"", name_, OwnerPath(), page);
    return;
  }
  SetSelectedIndex(index);
}

void Controller::Dispose() {
  if (disposed()) return;
  MarkDisposed();
  onChanged.Clear();
}

}  // namespace ui
