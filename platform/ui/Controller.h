#pragma once
// Controller: a named set of pages of a component, one selected at a time;
// display gears of the component's children follow it. Callers hold it by
// Ptr<Controller> and test it with Alive(): it is disposed with its component.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Disposable.h"
#include "platform/ui/Event.h"

namespace ui {

class Component;
class Object;

class Controller : public core::Disposable {
 public:
  Controller(Component* owner, std::string name, std::vector<std::string> pages);

  const std::string& name() const { return name_; }
  // Null once the component is gone.
  std::shared_ptr<Component> owner() const;
  int pageCount() const { return static_cast<int>(pages_.size()); }
  // Empty when `index` is out of range.
  const std::string& PageName(int index) const;
  int PageIndex(std::string_view page) const;  // -1 when absent

  // -1 only while there are no pages.
  int selectedIndex() const { return selected_; }
  int previousIndex() const { return previous_; }
  const std::string& selectedPage() const { return PageName(selected_); }
  // Out of range indices and unknown pages are logged and ignored; onChanged
  // fires only when the selection really changes. A disposed controller
  // ignores them.
  void SetSelectedIndex(int index);
  void SetSelectedPage(std::string_view page);

  Event<> onChanged;

 private:
  friend class Component;
  void Dispose();
  std::string OwnerPath() const;

  std::weak_ptr<Object> owner_;
  std::string name_;
  std::vector<std::string> pages_;
  int selected_ = -1;
  int previous_ = -1;
};

}  // namespace ui
