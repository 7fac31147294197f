/*
 * Runs queued popup actions in turn, driven by the open-window count and the "window-closed"
 * event. StartWindowQueue registers the handler and begins a step if nothing is open; a step holds
 * touch off for a delay, then runs actions until the count changes. The closing of that window
 * leads back through OnWindowClosed, which begins the next step or, with the queue empty,
 * unregisters.
 */
#include "SlotCore/SlotCore/PopupQueue.h"

#include <utility>

#include "SlotCore/Debug/SlotTrace.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "platform/core/Lazy.h"
#include "platform/tween/TweenClock.h"
#include "platform/ui/Root.h"
#include "platform/ui/Stage.h"

namespace {

constexpr double kStepDelay = 0.5;

// No stage (no World) counts as nothing open.
int OpenWindows() {
  ui::Stage* stage = ui::Stage::Current();
  return stage ? stage->root().openWindowCount() : 0;
}

void SetRootTouchable(bool on) {
  if (ui::Stage* stage = ui::Stage::Current()) SlotTrace::SetTouchable(stage->root(), on);
}

}  // namespace

PopupQueue& PopupQueue::Inst() {
  return core::Lazy<PopupQueue>::Inst();
}

PopupQueue::Action& PopupQueue::PendingCloseListener() {
  return Inst()._pendingCloseListener;
}

void PopupQueue::PushWindow(Action action) {
  _windowQueue.push_back(std::move(action));
}

void PopupQueue::PushFrontWindow(Action action) {
  _windowQueue.push_front(std::move(action));
}

void PopupQueue::StartWindowQueue() {
  _windowCount = OpenWindows();
  // The earlier handler goes first: two registrations would each begin a step on the same close.
  SlotEvent::RemoveEvent("window-closed", _winTag);
  _winTag = SlotEvent::RegisterEvent("window-closed", [](const UniValue&) { Inst().OnWindowClosed(); });
  if (IsQueueEmpty()) {
    SlotEvent::RemoveEvent("window-closed", _winTag);
    return;
  }
  if (_windowCount == 0) PopupStep();
}

void PopupQueue::OnWindowClosed() {
  _windowCount = OpenWindows();
  if (IsQueueEmpty()) {
    SlotEvent::RemoveEvent("window-closed", _winTag);
    return;
  }
  if (_windowCount == 0) PopupStep();
}

void PopupQueue::PopupStep() {
  SetRootTouchable(false);
  tween::TweenClock::ui().Delay(kStepDelay, [] {
    SetRootTouchable(true);
    Inst().PopupWaitWindow();
  });
}

void PopupQueue::PopupWaitWindow() {
  while (!_windowQueue.empty()) {
    // Off the queue before it runs, so an action runs at most once.
    Action action = std::move(_windowQueue.front());
    _windowQueue.pop_front();
    if (action) action();
    // With _windowCount at 0, an action that opens a window makes the count 1 and ends the loop;
    // one that opens nothing leaves 0, and the next action runs.
    if (OpenWindows() != _windowCount) break;
  }
}
