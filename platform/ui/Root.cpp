#include "platform/ui/Root.h"

#include "platform/audio/AudioDevice.h"
#include "platform/core/Log.h"
#include "platform/ui/PackageRegistry.h"
#include "platform/ui/Stage.h"
#include "platform/ui/Window.h"

namespace ui {

Root::Root() {
  name = "root";
  isRoot_ = true;
  SetSize(kDesignWidth, kDesignHeight);
}

Root::~Root() = default;

Root& Root::Inst() {
  return Stage::Get().root();
}

void Root::ShowWindow(Window& window) {
  if (window.disposed()) {
    core::Log::Errorf("ui: ShowWindow of disposed window {} ({}) ignored", window.name, window.id());
    return;
  }
  if (window.parent() != this)
    AddChild(window.shared_from_this());
  else
    SetChildIndex(window, numChildren());
  // The modal wait stays above every window.
  if (modalWaitShowing()) SetChildIndex(*modalWait_, numChildren());
  if (!window.showing_) {
    window.showing_ = true;
    ++openWindows_;
    window.onShown.Fire();
  }
}

void Root::HideWindow(Window& window) {
  if (window.parent() == this) RemoveChild(window);
}

void Root::OnChildRemoved(Object& child) {
  auto* w = dynamic_cast<Window*>(&child);
  if (!w || !w->showing_) return;
  w->showing_ = false;
  --openWindows_;
  w->onHidden.Fire();
}

Window* Root::TopWindow() const {
  for (auto it = children().rbegin(); it != children().rend(); ++it)
    if (auto* w = dynamic_cast<Window*>(it->get()); w && w->showing()) return w;
  return nullptr;
}

Window* Root::FindWindow(std::string_view wanted) const {
  for (auto it = children().rbegin(); it != children().rend(); ++it) {
    auto* w = dynamic_cast<Window*>(it->get());
    if (!w || !w->showing()) continue;
    if (w->name == wanted || (w->content() && w->content()->name == wanted)) return w;
  }
  return nullptr;
}

void Root::Restart() {
  modalWait_.reset();
  RemoveChildren(true);
}

void Root::ShowModalWait() {
  if (!modalWait_) {
    if (Stage* s = Stage::Current(); s && !modalWaitUrl.empty())
      modalWait_ = s->packages().CreateObjectFromUrl(modalWaitUrl);
    if (!modalWait_) {
      core::Log::Errorf("ui: modal wait \"{}\" could not be made; an empty one is shown", modalWaitUrl);
      modalWait_ = std::make_shared<Component>();
      modalWait_->name = "ModalWait";
    }
    modalWait_->MakeFullScreen();
  }
  AddChild(modalWait_);
  SetChildIndex(*modalWait_, numChildren());
}

void Root::CloseModalWait() {
  if (modalWait_ && modalWait_->parent() == this) RemoveChild(*modalWait_);
}

void Root::DisposeModalWait() {
  if (modalWait_) modalWait_->Dispose();
  modalWait_.reset();
}

bool Root::modalWaitShowing() const {
  return modalWait_ && modalWait_->parent() == this;
}

void Root::SetScreenSize(float pixelWidth, float pixelHeight) {
  if (pixelWidth <= 0 || pixelHeight <= 0) {
    core::Log::Errorf("ui: screen size {}x{} ignored", pixelWidth, pixelHeight);
    return;
  }
  float s = std::min(pixelWidth / kDesignWidth, pixelHeight / kDesignHeight);
  SetScale(s, s);
}

}  // namespace ui

namespace ui {

bool Root::PlaySound(std::string_view url, float volumeScale) {
  if (!sound.enabled || sound.volume * volumeScale <= 0) return false;
  Stage* s = Stage::Current();
  auto item = s ? s->packages().ItemByUrl(url) : nullptr;
  if (!item || item->kind != ItemKind::Sound) {
    core::Log::Warningf("ui: sound {} not found", url);
    return false;
  }
  // The UI's own voice, taken from the device's pool once.
  if (!uiSource_) uiSource_ = &audio::AudioDevice::Get().AcquireSource();
  uiSource_->PlayOneShot(item->clip, sound.volume * volumeScale);
  return true;
}

}  // namespace ui
