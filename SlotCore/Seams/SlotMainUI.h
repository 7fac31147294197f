#pragma once
// Stand-in for the lobby screen controller: the calls the A/B groups make of
// it. The lobby replaces this seam with the real SlotMainUI.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Component.h"

class SlotTheme;

namespace seam {

// The lobby screen as the A/B groups use it.
class SlotMainUI {
 public:
  virtual ~SlotMainUI() = default;

  // The installed lobby, else a RecordingSlotMainUI.
  static SlotMainUI& Inst();
  static void Install(std::unique_ptr<SlotMainUI> impl);

  // The new-or-returning-player survey; listener runs when it closes.
  virtual void PopupSurvery(std::function<void()> listener) = 0;
  // The welcome-bonus popup.
  virtual void PopupNewPrize(bool old) = 0;
  // Binds one lobby theme tile (st at position index of the configuration).
  virtual void BindTheme(ui::Ptr<ui::Component> item, std::shared_ptr<SlotTheme> st, int index) = 0;
};

// Records each call ("PopupSurvery", "PopupNewPrize false", "BindTheme theme_x 2").
class RecordingSlotMainUI : public SlotMainUI {
 public:
  std::vector<std::string> calls;
  std::function<void()> surveyListener;

  void PopupSurvery(std::function<void()> listener) override;
  void PopupNewPrize(bool old) override;
  void BindTheme(ui::Ptr<ui::Component> item, std::shared_ptr<SlotTheme> st, int index) override;
};

}  // namespace seam
