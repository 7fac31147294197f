#pragma once
// Button: a component that clicks: a list of click handlers plus one
// replaceable click action, a click sound, a long press and a press effect.
// A controller named "button" with pages "up" and "down" follows the
// pressed state.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Component.h"
#include "platform/ui/Ticker.h"

namespace ui {

// A held press on a button; once it fires, the click that would follow is cancelled.
class LongPress {
 public:
  float trigger = 0.3f;  // seconds held
  Event<> onAction;
};

class Button : public Component {
 public:
  Button();
  ~Button() override;
  const char* typeName() const override { return "button"; }

  Event<const TouchEvent&> onClick;
  std::function<void(const TouchEvent&)> clickAction;
  // Removes every click handler and the click action.
  void ClearClick();

  // A click fired by code: handlers then the action, or the action only;
  // the press effect shows the pressed state for a moment and plays the sound.
  void FireClick(bool pressEffect, bool actionOnly = false);
  // A click from input (a tap or a released press): sound, handlers, action.
  void Click(const TouchEvent& e);

  // Unset: the root's default button sound; "": no sound; else "ui://pkg/item".
  std::optional<std::string> sound;
  void RemoveSound() { sound = std::string(); }

  // The long press of this button, made on first use with `secs` as its trigger.
  LongPress* longPress(float secs = 0.3f);
  LongPress* longPressIfAny() const { return longPress_.get(); }

  const std::string& title() const { return title_; }
  // Also sets the text of a "title" child when there is one.
  void SetTitle(std::string title);

  // Shown while pressed by input or by a code-fired press effect.
  bool pressed() const { return pressed_; }
  void SetPressed(bool on);

  // Clicks so far, from input and from code (for consoles and tests).
  int clickCount() const { return clicks_; }

  bool hitsSelf() const override { return true; }

 protected:
  void OnDispose() override;

 private:
  void PlayClickSound();
  class PressEffect;
  std::unique_ptr<LongPress> longPress_;
  std::shared_ptr<PressEffect> pressEffect_;
  std::string title_;
  bool pressed_ = false;
  int clicks_ = 0;
};

}  // namespace ui
