#pragma once
// PopupQueue: lines up the greeting dialogs (lobby loaded, theme entered, out
// of coins, an activity started) and shows them one at a time. A queued item
// is an action that usually opens one popup window, or decides its dialog is
// not due and opens nothing.
//
// The queue steps on the UI root's open-window count: a step runs when no
// window is open (at start, or on a "window-closed" with none left open). A
// step blocks input for 0.5 s, then pops actions until one opens a window or
// the queue is empty. Main thread only; per thread, reset with the other
// singletons.

#include <functional>
#include <list>

class PopupQueue {
 public:
  using Action = std::function<void()>;

  static PopupQueue& Inst();

  // A hand-off slot for one close listener: the activity registry leaves a
  // campaign's close listener here, the lobby's events page takes it. The
  // queue itself never reads it.
  static Action& PendingCloseListener();

  void PushWindow(Action action);
  void PushFrontWindow(Action action);
  // Starts (or restarts) the showing; at most one queue handler is kept on
  // "window-closed", and it goes once the queue is found empty.
  void StartWindowQueue();
  bool IsQueueEmpty() const { return _windowQueue.empty(); }
  // Drops every queued action (every switch between lobby and game).
  void ClearWindowQueue() { _windowQueue.clear(); }

  // The open-window count as the queue last read it.
  int windowCount() const { return _windowCount; }
  // The event-bus handle of the current "window-closed" handler (0 before the first start).
  int winTag() const { return _winTag; }
  size_t size() const { return _windowQueue.size(); }

 private:
  void OnWindowClosed();
  // Blocks input for 0.5 s, then runs PopupWaitWindow.
  static void PopupStep();
  void PopupWaitWindow();

  std::list<Action> _windowQueue;
  int _windowCount = 0;
  int _winTag = 0;
  Action _pendingCloseListener;
};
