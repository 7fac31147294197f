#pragma once
// Window: a component shown on the root above everything else; hiding is
// immediate. Modal windows block input to everything below them.

#include "platform/ui/Component.h"

namespace ui {

class Window : public Component {
 public:
  const char* typeName() const override { return "window"; }

  const Ptr<Component>& content() const { return content_; }
  // The content becomes the window's first child and gives it its size.
  void SetContent(const Ptr<Component>& content);

  bool modal = false;

  // Puts the window on top of the root; the open-window count changes only
  // when the window was not showing. A modal window without content is
  // refused (logged): it would block every touch with nothing to close it.
  void Show();
  // Removes the window from the root at once: handlers of onHidden (and any
  // "window-closed" event raised after Hide) see it gone.
  void Hide();
  bool showing() const { return showing_; }

  Event<> onShown;
  Event<> onHidden;

  bool hitsSelf() const override { return true; }

 protected:
  void OnDispose() override;

 private:
  friend class Root;
  Ptr<Component> content_;
  bool showing_ = false;
};

}  // namespace ui
