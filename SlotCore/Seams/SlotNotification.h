#pragma once
// Stand-in for the local notifications the boot and the app's lifecycle call.
// Replaced when the notification manager lands.

#include <memory>
#include <string>
#include <vector>

namespace seam {

// The notification manager as start-up and the lifecycle use it.
class SlotNotification {
 public:
  virtual ~SlotNotification() = default;

  // The installed manager, else a RecordingSlotNotification.
  static SlotNotification& Inst();
  static void Install(std::unique_ptr<SlotNotification> impl);

  virtual void Init() = 0;
  // Decides whether a return-to-app gift is pending.
  virtual void CheckEnter() = 0;
  // Hands out a pending gift (after 0.2 s with foreHead).
  virtual void CheckPrize(bool foreHead) = 0;
  // Cancels the quit notifications.
  virtual void ResetQuitNotifi() = 0;
  // Pause and quit: cancels, then schedules the quit notifications.
  virtual void EnterBack() = 0;
  // Return: the gift check, its prize, then the cancel.
  virtual void ExitBack() = 0;
};

// Records each call ("Init", "CheckPrize true", "EnterBack", ...) and how many
// scheduling passes would be pending (an EnterBack opens one, a reset or an
// ExitBack closes it).
class RecordingSlotNotification : public SlotNotification {
 public:
  std::vector<std::string> calls;
  bool scheduled = false;

  void Init() override { calls.push_back("Init"); }
  void CheckEnter() override { calls.push_back("CheckEnter"); }
  void CheckPrize(bool foreHead) override {
    calls.push_back(foreHead ? "CheckPrize true" : "CheckPrize false");
  }
  void ResetQuitNotifi() override {
    calls.push_back("ResetQuitNotifi");
    scheduled = false;
  }
  void EnterBack() override {
    calls.push_back("EnterBack");
    scheduled = true;
  }
  void ExitBack() override {
    calls.push_back("ExitBack");
    scheduled = false;
  }
};

// Stand-in for the debug panel that start-up instantiates from "Debug/Debug"
// when the SDK reports a debug build. Replaced when the debug panel lands.
class DebugPanel {
 public:
  virtual ~DebugPanel() = default;

  // The installed panel, else a RecordingDebugPanel.
  static DebugPanel& Inst();
  static void Install(std::unique_ptr<DebugPanel> impl);

  virtual void Instantiate() = 0;
};

// Counts the instantiations.
class RecordingDebugPanel : public DebugPanel {
 public:
  int instantiated = 0;

  void Instantiate() override { ++instantiated; }
};

}  // namespace seam
