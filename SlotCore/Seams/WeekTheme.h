#pragma once
// Stand-in for the weekend-theme popup, one of the readers of the main-popup
// A/B switch. Replaced when missions, passes and quests land.

#include <memory>
#include <string>
#include <vector>

namespace seam {

// The weekend-theme popup.
class WeekTheme {
 public:
  virtual ~WeekTheme() = default;

  // The installed popup, else a RecordingWeekTheme.
  static WeekTheme& Inst();
  static void Install(std::unique_ptr<WeekTheme> impl);

  // Shows the popup, or queues it under the main-popup switch.
  virtual void Init() = 0;
};

// Records "Init" with the main-popup switch it saw ("Init PopupMain=1").
class RecordingWeekTheme : public WeekTheme {
 public:
  std::vector<std::string> calls;

  void Init() override;
};

}  // namespace seam
