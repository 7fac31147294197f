#pragma once
// SlotMainUI: the lobby screen's controller. Made once per process; the lobby
// view is made anew at every visit and handed to Init, and Destroy drops it.
// The four bars live as long as the controller and are bound to each view.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SlotCore/SlotCore/MainUI/Components/MainUIDownBar.h"
#include "SlotCore/SlotCore/MainUI/Components/MainUIRightBar.h"
#include "SlotCore/SlotCore/MainUI/Components/MainUIThemeList.h"
#include "SlotCore/SlotCore/MainUI/Components/MainUITopBar.h"
#include "platform/ui/Component.h"

class SlotTheme;

class SlotMainUI {
 public:
  static constexpr int64_t kNewPrize = 10000000;

  static SlotMainUI& Inst();

  SlotMainUI();

  // Builds the lobby on a new view ("mainui" of package "mainui").
  void Init(ui::Ptr<ui::Component> view);
  // Removes the lobby's event groups and disposes the view and its extras;
  // safe on a lobby never built and when called twice.
  void Destroy();

  // One theme tile of the list (index is not used).
  void BindTheme(ui::Ptr<ui::Component> item, std::shared_ptr<SlotTheme> st, int index);

  // The 30-day login calendar.
  void PopupDailyBonus();
  // The same calendar; nothing calls it.
  void PopupDailyBonusOnly() { PopupDailyBonus(); }
  // The welcome bonus of 10,000,000 coins; old suppresses the spin guide.
  void PopupNewPrize(bool old);
  // The returning-player gift.
  void PopupBackPrize();
  // The new-or-returning-player survey; listener (may be empty) after either answer.
  void PopupSurvery(std::function<void()> listener);
  void PopupNetWorkError();
  void TriggerHeadIconGuide();

  const ui::Ptr<ui::Component>& view() const { return _view; }

  // Extra objects the bars put on screen, disposed with the view.
  std::vector<ui::Ptr<ui::Object>> images;

  MainUITopBar& topBar() { return *_topBar; }
  MainUIDownBar& downBar() { return *_downBar; }
  MainUIRightBar& rightBar() { return *_rightBar; }
  MainUIThemeList& themeList() { return *_themeList; }

 private:
  static void BindBingo(const ui::Ptr<ui::Component>& view);

  ui::Ptr<ui::Component> _view;
  std::unique_ptr<MainUITopBar> _topBar;
  std::unique_ptr<MainUIDownBar> _downBar;
  std::unique_ptr<MainUIRightBar> _rightBar;
  std::unique_ptr<MainUIThemeList> _themeList;
};
