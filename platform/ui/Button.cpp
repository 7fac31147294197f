/*
 * Turns input and code-fired clicks into the same sequence: count the click, run the onClick
 * handlers, then the single clickAction. A code-fired click can also show the pressed look, which
 * a ticker shared with the stage releases later. Handlers may dispose the button, so both click
 * paths hold a reference and test again before the action.
 */
#include "platform/ui/Button.h"

#include "platform/ui/Controller.h"
#include "platform/ui/Root.h"
#include "platform/ui/Stage.h"
#include "platform/ui/TextField.h"

namespace ui {

// Releases the pressed look of a code-fired click after a moment of real
// time, so a paused game (time scale 0) does not keep the button down.
class Button::PressEffect : public Ticker {
 public:
  static constexpr double kSeconds = 0.1;
  explicit PressEffect(Button* b) : button(b) {}
  bool unscaled() const override { return true; }
  bool Tick(double dt) override {
    left -= dt;
    // The slack absorbs rounding: six steps of 1/60 use up 0.1 s even if a tiny remainder is left.
    if (left > 1e-6) return true;
    if (button) button->SetPressed(false);
    return false;
  }
  Button* button;
  double left = kSeconds;
};

Button::Button() = default;

Button::~Button() {
  if (pressEffect_) pressEffect_->button = nullptr;
}

void Button::ClearClick() {
  onClick.Clear();
  clickAction = nullptr;
}

void Button::SetTitle(std::string title) {
  title_ = std::move(title);
  if (auto t = std::dynamic_pointer_cast<TextField>(FindChild("title"))) t->SetText(title_);
}

void Button::SetPressed(bool on) {
  pressed_ = on;
  if (auto c = FindController("button")) {
    // A controller without the wanted page keeps its current one.
    int page = c->PageIndex(on ? "down" : "up");
    if (page >= 0) c->SetSelectedIndex(page);
  }
}

LongPress* Button::longPress(float secs) {
  if (!longPress_) longPress_ = std::make_unique<LongPress>();
  // Set on every call, not just the first: longPress() after longPress(1) puts the trigger back to
  // 0.3. Use longPressIfAny to read it unchanged.
  longPress_->trigger = secs;
  return longPress_.get();
}

void Button::PlayClickSound() {
  Stage* s = Stage::Current();
  if (!s) return;
  const std::string& url = sound ? *sound : s->root().sound.buttonSound;
  if (!url.empty()) s->root().PlaySound(url);
}

void Button::FireClick(bool pressEffect, bool actionOnly) {
  if (disposed()) return;
  auto keep = shared_from_this();
  if (pressEffect) {
    SetPressed(true);
    if (!pressEffect_) pressEffect_ = std::make_shared<PressEffect>(this);
    // A second click during the effect reuses the ticker and starts its 0.1 s again.
    pressEffect_->left = PressEffect::kSeconds;
    if (Stage* s = Stage::Current()) s->AddTicker(pressEffect_);
    PlayClickSound();
  }
  // Code has no touch point, so handlers get the centre of the button.
  TouchEvent e{this, LocalToGlobal({width() / 2, height() / 2})};
  ++clicks_;
  if (!actionOnly) onClick.Fire(e);
  if (clickAction && !disposed()) {
    auto action = clickAction;  // the action may replace itself
    action(e);
  }
}

void Button::Click(const TouchEvent& e) {
  if (disposed()) return;
  auto keep = shared_from_this();
  ++clicks_;
  PlayClickSound();
  onClick.Fire(e);
  if (clickAction && !disposed()) {
    auto action = clickAction;
    action(e);
  }
}

void Button::OnDispose() {
  Component::OnDispose();
  ClearClick();
  if (longPress_) longPress_->onAction.Clear();
  // The stage may still hold the ticker, so its raw back pointer is cleared before our reference
  // goes.
  if (pressEffect_) pressEffect_->button = nullptr;
  pressEffect_.reset();
}

}  // namespace ui
