#pragma once
// Root: the top of the UI tree at the logical size of 1080 x 1920: windows,
// the open-window count, the modal wait, the touchable flag, the UI's own
// sound settings and the string source.

#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/Component.h"

namespace ui {

class Window;
class StringTable;

class Root : public Component {
 public:
  static constexpr float kDesignWidth = 1080;
  static constexpr float kDesignHeight = 1920;

  Root();
  ~Root() override;
  // The root of the current World's UI.
  static Root& Inst();
  const char* typeName() const override { return "root"; }

  // [windows] Counted on real show and hide state changes only.
  int openWindowCount() const { return openWindows_; }
  void ShowWindow(Window& window);
  void HideWindow(Window& window);
  // The showing window nearest the top, or null.
  Window* TopWindow() const;
  // The showing window with this name (or whose content has it), or null.
  Window* FindWindow(std::string_view name) const;
  // Removes and disposes every child.
  void Restart();
  // Adds a screen's view (the lobby, a game) below every showing window and
  // the modal wait: a window shown before the view came stays on top of it.
  Object* AddView(const Ptr<Object>& view);

  // [modal wait] Not a window: it is not counted, but it covers everything.
  std::string modalWaitUrl;
  void ShowModalWait();
  void CloseModalWait();
  void DisposeModalWait();
  bool modalWaitShowing() const;
  const Ptr<Object>& modalWait() const { return modalWait_; }

  // [scale] Pixels per logical unit; the screen and root spaces differ only by
  // it. It follows the application's screen (engine::Application::SetScreen).
  Vec2 designSize() const { return {kDesignWidth, kDesignHeight}; }
  float contentScale() const { return scale().x; }

  // [hit test] The object a finger at `screen` (pixels) would touch: the top
  // shown, touchable object under it, within the views of the lists above
  // it. A modal window (or the modal wait) that the point misses is itself
  // the answer, as it covers everything below. The root when nothing else is
  // there; null when the root is not touchable.
  Ptr<Object> HitTest(Vec2 screen) const;

  // Every touch begin, with the object touched (the menu closes on an outside touch).
  Event<const TouchEvent&> onAnyTouchBegin;

  // [watch] A modal window no one can see blocks every tap for good. The top
  // modal window drawn invisible (alpha 0 on the way to it, hidden, or off
  // the screen) for longer than the settle time is logged as an error, once
  // per showing. Run once a frame.
  static constexpr double kModalSettleSeconds = 2;
  void WatchModalWindows(double dt);
  // Why the window cannot be seen ("alpha 0 at PATH", "off the screen"), or empty.
  static std::string Unseen(const Window& window);

  // [sound] The UI's own switch and volume; button clicks without a sound
  // of their own play buttonSound.
  struct UiSound {
    bool enabled = true;
    float volume = 1;
    std::string buttonSound;  // "ui://pkg/item"; empty for none
  } sound;
  // Plays a sound item by "ui://pkg/item" when the UI sound is on; false
  // when it did not play.
  bool PlaySound(std::string_view url, float volumeScale = 1);

  // [strings]
  void SetStringSource(std::shared_ptr<const StringTable> strings) { strings_ = std::move(strings); }
  const StringTable* strings() const { return strings_.get(); }

 protected:
  void OnChildRemoved(Object& child) override;

 private:
  friend class Stage;
  // Scales the design size into a screen of this many pixels.
  void FitScreen(float pixelWidth, float pixelHeight);

  int openWindows_ = 0;
  Ptr<Object> modalWait_;
  // The modal window watched as unseen, compared only, and for how long.
  const Window* unseen_ = nullptr;
  double unseenFor_ = 0;
  bool unseenLogged_ = false;
  std::shared_ptr<const StringTable> strings_;
  // The UI's own voice, by its index in the device's pool (which never shrinks).
  int uiSource_ = -1;
};

}  // namespace ui
