#pragma once
// Stand-in for the popup queue, on which A/B group C lines up its first-entry
// steps. Replaced when the UI toolkit's popup queue lands.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace seam {

// The popup queue as the A/B groups use it.
class PopupQueue {
 public:
  virtual ~PopupQueue() = default;

  // The installed queue, else a RecordingPopupQueue.
  static PopupQueue& Inst();
  static void Install(std::unique_ptr<PopupQueue> impl);

  virtual void PushWindow(std::function<void()> action) = 0;
  virtual void StartWindowQueue() = 0;
};

// Keeps the pushed actions in order and records "PushWindow" and
// "StartWindowQueue"; RunAll plays the queue front first.
class RecordingPopupQueue : public PopupQueue {
 public:
  std::vector<std::string> calls;
  std::vector<std::function<void()>> queued;

  void PushWindow(std::function<void()> action) override;
  void StartWindowQueue() override { calls.push_back("StartWindowQueue"); }
  void RunAll();
};

}  // namespace seam
