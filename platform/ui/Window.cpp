/*
 * Keeps the content as the window's bottom child and leaves showing to the root, while hiding only
 * detaches the window from its parent.
 */
#include "platform/ui/Window.h"

#include "platform/core/Log.h"
#include "platform/ui/Root.h"
#include "platform/ui/Stage.h"

namespace ui {

void Window::SetContent(const Ptr<Component>& content) {
  // The old content leaves first; setting the same content again skips this and just refreshes
  // position and size.
  if (content_ && content_ != content) RemoveChild(*content_);
  content_ = content;
  if (!content_) return;
  AddChildAt(content_, 0);
  content_->SetPosition(0, 0);
  SetSize(content_->width(), content_->height());
}

void Window::Show() {
  if (disposed()) {
    core::Log::Errorf("ui: Show of disposed window {} ({}) ignored", name, id());
    return;
  }
  Stage::Get().root().ShowWindow(*this);
}

void Window::Hide() {
  if (parent()) RemoveFromParent();
}

void Window::OnDispose() {
  // Dispose has detached us already, so the root counted the hide.
  Component::OnDispose();
  content_.reset();
  onShown.Clear();
  onHidden.Clear();
}

}  // namespace ui
