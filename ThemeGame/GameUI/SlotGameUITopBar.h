#pragma once
// SlotGameUITopBar: the game screen's top bar: coin and diamond counters, the
// settings menu with the way back, the level bar and the level-up window, the
// timed-activity icons and the shop button with the shop popup.
//
// Index: bar, counters, menu, level bar, icons (SlotGameUITopBar.cpp) ·
// level-up window (SlotGameUILevelUp.cpp) · shop (SlotGameUIShop.cpp)

#include <cstdint>
#include <functional>
#include <memory>

#include "SlotCore/SlotCore/SlotEvent/SlotNextAction.h"
#include "platform/ui/Object.h"

namespace ui {
class Button;
class Component;
class TextField;
class Window;
}  // namespace ui

class SlotGameUITopBar {
 public:
  using View = ui::Ptr<ui::Component>;

  // The level-up window's binding.
  struct LevelUpState {
    ui::Ptr<ui::Window> win;
    ui::Ptr<ui::Component> content;
    ui::Ptr<ui::TextField> maxBet1;
    ui::Ptr<ui::TextField> maxBet2;
    ui::Ptr<ui::TextField> levelText;
    ui::Ptr<ui::TextField> coinText;
    ui::Ptr<ui::Object> coinIcon;
    ui::Ptr<ui::Button> btnNormal;
    ui::Ptr<ui::Button> btn2;
    // The current LEVEL_UPGRADE's continuation; taken (so run once) when called.
    SlotNextAction slotNextAction;
    // A reward is being paid: a second tap or a late video pays nothing.
    bool paying = false;
  };

  void Init(View root);
  static void BindGold(View root);
  static void BindLobby(View topBar);
  void BindExp(View topBar);
  static void BindHotEvent(ui::Ptr<ui::Button> btn, bool inTheme);
  static void BindPig(View) {}
  static void BindTaskNotice(View) {}
  void BindLevelUpgrade(View root);
  // Binds a shop button to the shop popup (GOLD_NOT_ENOUGH and COIN_PIG).
  static void BindShop(ui::Ptr<ui::Object> btn, bool isMainUI);

  const std::shared_ptr<LevelUpState>& levelUp() const { return levelUp_; }

  bool _initialize = false;
  ui::Ptr<ui::Object> _ticketGO;

 private:
  static void ShowLevelUp(const std::shared_ptr<LevelUpState>& s, SlotNextAction next);
  static void GetReward(const std::shared_ptr<LevelUpState>& s, bool twice);
  static void AfterReward(const std::shared_ptr<LevelUpState>& s);

  std::shared_ptr<LevelUpState> levelUp_;
};
