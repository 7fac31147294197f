#pragma once
// SpinBehavior: the looks of the game screen's spin button and its free-spin
// counter (idle, spinning, stopping, auto-spin, free spin). It keeps no spin
// state of its own: the button's controller "spin" is the state.

#include <memory>

#include "platform/tween/Tween.h"
#include "platform/ui/Object.h"

namespace ui {
class Button;
class TextField;
}  // namespace ui

// Pages of the controller "spin": "spin" idle, "auto" auto-spin, "stop"
// stopping, "free" free spin. Every view may be absent; the setters then
// change what is there.
class SpinBehavior {
 public:
  // Binds the views, hides the counter and binds FREE_GAME_CLOSED.
  void InitWith(ui::Ptr<ui::Button> spinBtn, ui::Ptr<ui::Object> freeSpinBg,
                ui::Ptr<ui::TextField> freeSpinText, ui::Ptr<ui::Object> freeSpinExtraImage);

  void SetNormalSpin();
  // The count is not shown.
  void SetAutoSpin(int time);
  void SetRunFree();
  // Greyed and locked for 0.2 s, then touchable again while still on the stage.
  void SetRunSpin(bool autoSpinning);
  void SetEndSpin();
  void SetSpinBtnTouchable(bool isTouch);
  // count <= 0 hides the counter and leaves the page; otherwise shows count
  // on page "free", greyed.
  void SetFeatureSpin(int count);

  bool ButtonInAutoSpin() const;
  const ui::Ptr<ui::Button>& GetSpinBtn() const { return spinBtn; }

  ui::Ptr<ui::Button> spinBtn;
  ui::Ptr<ui::TextField> freeSpinText;
  ui::Ptr<ui::Object> freeSpinBg;
  ui::Ptr<ui::Object> freeSpinExtraImage;
  int spinTime = 0;

 private:
  void SetPage(const char* page);
  void ShowCounter(bool show);
};
