#pragma once
// Stand-in for the lobby screen controller: the calls the A/B groups, start-up
// and the scene switches make of it. The lobby replaces this seam with the
// real SlotMainUI.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Component.h"

class SlotTheme;

namespace seam {

// The lobby screen as the A/B groups and the loading controller use it.
class SlotMainUI {
 public:
  virtual ~SlotMainUI() = default;

  // The installed lobby, else a RecordingSlotMainUI.
  static SlotMainUI& Inst();
  static void Install(std::unique_ptr<SlotMainUI> impl);

  // Builds the lobby on the lobby view ("mainui" of package "mainui").
  virtual void Init(ui::Ptr<ui::Component> view) = 0;
  // Tears the lobby down: its event groups and its view.
  virtual void Destroy() = 0;
  // The new-or-returning-player survey; listener runs when it closes.
  virtual void PopupSurvery(std::function<void()> listener) = 0;
  // The welcome-bonus popup.
  virtual void PopupNewPrize(bool old) = 0;
  virtual void PopupDailyBonus() = 0;
  // The returning-player gift.
  virtual void PopupBackPrize() = 0;
  // The shared network-error window.
  virtual void PopupNetWorkError() = 0;
  // The top bar's one-time head-icon guide.
  virtual void TriggerHeadIconGuide() = 0;
  // Binds one lobby theme tile (st at position index of the configuration).
  virtual void BindTheme(ui::Ptr<ui::Component> item, std::shared_ptr<SlotTheme> st, int index) = 0;
};

// Records each call ("Init", "PopupSurvery", "PopupNewPrize false",
// "BindTheme theme_x 2", ...) and does the least its callers rely on:
// - Init keeps the view and handles "popupHotActivity" and
//   "popupHotActivityLater" (group "mainui"), each storing true under its
//   "default"-store flag; Destroy removes the groups "world-quest", "mainui"
//   and "game" and disposes the view;
// - PopupSurvery shows "Popup_Survey" of "common": "bt_new" sets "new-bird"
//   and "new-bird-guide", "bt_old" clears "new-bird"; either closes it and
//   runs the listener;
// - PopupNewPrize pays 10,000,000 coins at once, clears "slot-guide-prize"
//   and, when not old, raises "guide-spin";
// - PopupNetWorkError shows "Popup_NetWork" of "common", closed by "bt_close";
// - TriggerHeadIconGuide clears the loading controller's isToGame when set,
//   else stores true under "head-icon-guide-done" once.
class RecordingSlotMainUI : public SlotMainUI {
 public:
  static constexpr int64_t kNewPrize = 10000000;

  std::vector<std::string> calls;
  std::function<void()> surveyListener;
  ui::Ptr<ui::Component> view;
  int headIconGuides = 0;

  void Init(ui::Ptr<ui::Component> view) override;
  void Destroy() override;
  void PopupSurvery(std::function<void()> listener) override;
  void PopupNewPrize(bool old) override;
  void PopupDailyBonus() override { calls.push_back("PopupDailyBonus"); }
  void PopupBackPrize() override { calls.push_back("PopupBackPrize"); }
  void PopupNetWorkError() override;
  void TriggerHeadIconGuide() override;
  void BindTheme(ui::Ptr<ui::Component> item, std::shared_ptr<SlotTheme> st, int index) override;
};

}  // namespace seam
