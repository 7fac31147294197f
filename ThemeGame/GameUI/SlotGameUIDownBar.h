#pragma once
// SlotGameUIDownBar: the game screen's bottom bar: the spin and auto-spin
// button, the bet control, the win counter and the big-win popup with its
// doubling offers.
//
// Index: bar · spin button (SlotGameUIDownBarSpin.cpp) · bet control
// (SlotGameUIDownBarBet.cpp) · win counter and popups (SlotGameUIDownBarWin.cpp)

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "SlotCore/SlotCore/SlotEvent/SlotNextAction.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Event.h"
#include "platform/ui/Object.h"

namespace ui {
class Button;
class Component;
class SkeletonLoader;
class TextField;
class Window;
}  // namespace ui
class SpinBehavior;

// Handlers of string events the bar registers for one binding; dropped
// together when the bar is bound again or the screen is left.
class BarEvents {
 public:
  BarEvents() = default;
  BarEvents(const BarEvents&) = delete;
  BarEvents& operator=(const BarEvents&) = delete;
  // Not in the destructor: the bus may be gone by then.
  ~BarEvents() = default;

  template <class F>
  void On(const std::string& e, F&& handler);
  void Clear();

 private:
  std::vector<std::pair<std::string, int>> handles_;
};

class SlotGameUIDownBar {
 public:
  using View = ui::Ptr<ui::Component>;

  // The spin button's binding (BindSpin); flags as the bar keeps them.
  struct SpinState {
    ui::Ptr<ui::Button> spinBtn;
    std::function<void(bool isAuto)> spin;
    int spinTime = 0;
    bool featureSpinning = false;
    bool specialSpinning = false;
    bool ending = false;
    bool clicked = false;
    ui::Ptr<ui::SkeletonLoader> autoLight;
  };
  // The bet control's binding (BindBet).
  struct BetState {
    ui::Ptr<ui::Button> maxBet;
    ui::Ptr<ui::Button> add;
    ui::Ptr<ui::Button> minus;
    ui::Ptr<ui::TextField> betText;
    ui::Ptr<ui::Object> guide;  // "n185"
    int addCount = 0;
    int64_t addTime = 0;
    int reduceCount = 9;
    int64_t reduceTime = 0;
    int duration = 5;
  };
  // The win counter and the big-win popup (BindWin); the per-win fields
  // belong to the popup showing.
  struct WinState {
    View bar;
    ui::Ptr<ui::TextField> winCoin;
    ui::Ptr<ui::Component> content;  // the popup's "Win" content
    ui::Ptr<ui::TextField> coin;
    ui::Ptr<ui::SkeletonLoader> winAnim;
    ui::Ptr<ui::SkeletonLoader> winTheme;
    ui::Vec2 x2Pos;
    ui::Vec2 doublePos;
    uint64_t bonusGold = 0;
    uint64_t win = 0;
    uint64_t targetCoin = 0;
    uint64_t nowUpCoin = 0;
    int nowIndex = 0;
    int index = 0;
    int winAnimVersion = 0;
    std::string currentSound;
    bool getBonus = false;
    bool visiAd = false;
    bool showing = false;
    // Numbers the showings: callbacks of an earlier one do nothing.
    int shownId = 0;
    // A stage's roll of "Coin" is running.
    bool rolling = false;
    // The WIN continuation of the popup showing; runs once.
    SlotNextAction next;
    // The pending automatic close, cancelled by any other close.
    tween::Tween autoClose;
  };

  void Init(View root, View gameRoot);
  void BindWin(View bar);
  void BindBet(View bar);
  void BindSpin(View bar);
  // The win-double popup offering half of coin; listener when it is done.
  void PopupDouble(uint64_t coin, std::function<void()> listener);
  // The bindings' handlers stop; the bar's views are forgotten.
  void Unbind();

  const ui::Ptr<ui::Window>& GetPopupWin() const { return popupWin; }
  const std::shared_ptr<SpinState>& spinState() const { return spin_; }
  const std::shared_ptr<BetState>& betState() const { return bet_; }
  const std::shared_ptr<WinState>& winState() const { return win_; }

  // Raised when the big-win popup closes; open to any subscriber.
  static ui::Event<SlotGameUIDownBar*>& OnCloseWindow();

  bool spinning = false;
  bool pauseAutoSpin = false;
  bool autoSpinning = false;
  int autoSpinTime = 0;
  ui::Ptr<ui::Window> popupWin;
  View _gameRoot;
  std::shared_ptr<SpinBehavior> _sb;

 private:
  // [spin]
  void Spin(bool isAuto);
  void OnSpinComplete(bool isAuto);
  void OnTap();
  void OnLongPress();
  void OnRespinEnd();
  void OnStartFreeGame(const std::any& payload);
  void GuideSpin();
  void GuideSpinReel();
  // [bet]
  void OnMaxBet();
  void OnAddBet();
  void OnMinusBet();
  void OnBetChanged(const std::any& payload);
  void GuideBet();
  // [win]
  void OnStepWin(const std::any& payload, SlotNextAction next);
  void OnWin(const std::any& payload, SlotNextAction next);
  void NiceWin(uint64_t win, SlotNextAction next);
  void BigWin(uint64_t win, int type, SlotNextAction next);
  void FlipWinText(uint64_t coins, uint64_t win, const ui::Ptr<ui::TextField>& text, bool flip,
                   SlotNextAction next, int frames);
  void UpCoin(std::function<void()> listener);
  void StartStage(int s, uint64_t pre, std::function<void()> listener);
  void SkipUp();
  void ArmAutoClose();
  void CloseWindow();
  void SetOffer();
  void BindOfferButtons(int layout);
  void OnDoubleVideo();
  void OnDoubleTicket();
  // Whether the popup's "Coin" already reached the target.
  bool Counted() const;

  std::shared_ptr<SpinState> spin_;
  std::shared_ptr<BetState> bet_;
  std::shared_ptr<WinState> win_;
  // The WIN message of the current spin flips the text (the last payload).
  bool flipText_ = true;
  BarEvents events_;
  // Bumped by every binding: handlers of an older binding do nothing.
  int generation_ = 0;
};

#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"

template <class F>
void BarEvents::On(const std::string& e, F&& handler) {
  handles_.emplace_back(e, SlotEvent::RegisterEvent(e, std::forward<F>(handler)));
}

inline void BarEvents::Clear() {
  for (const auto& [e, h] : handles_)
    SlotEvent::RemoveEvent(e, h);
  handles_.clear();
}
