#pragma once
// MainUIDownBar: the lobby's bottom bar: the task area, the "Bonus" button
// with the mini-game window behind it (coin tube, treasure box, prize card,
// bonus wheel, bonus slot) and the "Events" button.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Component.h"
#include "platform/ui/Window.h"

class Wheel;
struct ActionStruct;
namespace ui {
class Button;
class List;
}  // namespace ui

class MainUIDownBar {
 public:
  static constexpr const char* DAILY_GAME_COIN = "dailygame-bonus-coin";
  static constexpr int kTubeMax = 100;
  static constexpr int kWheelCost = 50;
  static constexpr int kSlotCost = 100;
  // One row of a wheel face: the prize in bets and its weight out of 100.
  struct Sector {
    int multiplier;
    int weight;
  };
  static const std::vector<Sector>& NormalFace();
  static const std::vector<Sector>& UpgradeFace();
  // The base figure of a card: history bet x factor, through 32-bit floats, x 0.9.
  static uint64_t BaseCoin(uint64_t historyBet, uint64_t factor);
  // One growth tick: c / (per / duration) x h in 32-bit floats, truncated.
  static uint64_t GrowthTick(uint64_t historyBet, uint64_t clampMin, float per, float duration);

  MainUIDownBar();

  void Init(const ui::Ptr<ui::Component>& downBar);
  void Destroy();
  void CancelDownloadGameEvent();
  void BindBonusBtn(const ui::Ptr<ui::Component>& downBar);
  void IsHideBanner();

  // The task area: "Task" and its missions window, "Cards", "Trip".
  void BindDailyTask(const ui::Ptr<ui::Component>& downBar);
  void BindCard(const ui::Ptr<ui::Component>& downBar);
  void BindTrip(const ui::Ptr<ui::Component>& downBar);
  // The events button, its unseen count and the commands that open the events window.
  void BindEvent(const ui::Ptr<ui::Component>& downBar);

  // [events window] Hot sales, featured slots and the day's events.
  // A slots entry of "Configs/EventSlot": state 2 is a theme not playable yet.
  struct SlotEntry {
    std::string name, icon, themeName;
    int state = 0;
  };
  // An events entry of "Configs/EventList"; icon is "ui://package/component".
  struct EventEntry {
    std::string name, icon;
  };
  using Action = std::function<void()>;
  static constexpr const char* kHotNames[] = {"SUPER PACK",      "LUCKY TREASURE",  "SPECIAL OFFER",
                                              "VEGAS PROMOTION", "SUPER HALLOWEEN", "BEST OF FALL SALE",
                                              "Frosty Frenzy"};
  // An entry is unseen when its stamp is absent or older than today's midnight.
  static bool Unseen(const std::string& key);
  static void Stamp(const std::string& key);
  // The slots entries in file order; none when the file is missing or broken.
  static std::vector<SlotEntry> LoadThemes();
  // The events entries that apply now (weekday, level, downloads, activities), in file order.
  static std::vector<EventEntry> BuildEventList();
  // Recounts the unseen entries of the three tabs on the "Events" button.
  void UpdateAllEventRed();
  // Opens the events window on a campaign, a slots entry or an event; empty: the hot tab.
  void ShowEvent(const std::string& targetName);
  // The events window of the last opening while it is open.
  ui::Ptr<ui::Window> eventWindow() const;
  // The listed hot campaigns' names, fixed at binding.
  const std::vector<std::string>& popupNames() const { return _popupNames; }
  void BindEventTab(const ui::Ptr<ui::Component>& content, const ui::Ptr<ui::Window>& window,
                    Action updateEventRed, Action closeEventWindow, const std::string& target);
  // Binds one events page by name; the play buttons that leave close through closeEventWindow.
  void BindEventItem(const std::string& name, const ui::Ptr<ui::Component>& page,
                     const ui::Ptr<ui::Window>& window, Action closeEventWindow);
  void BindSlotsTab(const ui::Ptr<ui::Component>& content, Action updateSlotsRed, Action closeEventWindow,
                    const std::string& target);
  void BindSlotThemeItem(int index, const ui::Ptr<ui::Button>& title, const ui::Ptr<ui::Component>& page,
                         const std::shared_ptr<std::vector<SlotEntry>>& entries,
                         const ui::Ptr<ui::List>& titles, const ui::Ptr<ui::List>& pages,
                         Action updateSlotsRed, Action closeEventWindow);

  // The missions window's tabs, each bound on its tab's click.
  void Bind7Task(const ui::Ptr<ui::Window>& window);
  void Bind4Task(const ui::Ptr<ui::Window>& window);
  void BindPass(const ui::Ptr<ui::Window>& window);
  void BindWeekend(const ui::Ptr<ui::Window>& window);
  // The pass tab's level track: the decoration first, then the hundred levels.
  static std::string GetPassResource(int index);
  void RenderPassItem(int index, const ui::Ptr<ui::Object>& item);
  // The rewards ready over the four tabs; the daily mission's only from shown level 11.
  static int TaskRedTotal();
  void RefreshTaskRed();
  // The missions window, null until "Task" is first clicked.
  const ui::Ptr<ui::Window>& taskWindow() const { return _taskWindow; }
  // The component of one tab inside the missions window: "task_" + the page of "c1".
  static ui::Ptr<ui::Component> TabContent(const ui::Ptr<ui::Window>& window, const std::string& page);

  void BindBonus(const ui::Ptr<ui::Component>& content);
  void BindBonusBox(const ui::Ptr<ui::Component>& root);
  void BindBonusCard(const ui::Ptr<ui::Component>& root);
  void BindBonusWheel(const ui::Ptr<ui::Component>& root);
  void BindBonusSlot(const ui::Ptr<ui::Component>& root);

  // The lobby root's extra objects (the tube's coins).
  std::vector<ui::Ptr<ui::Object>>& images();

  // The mini-game window of this lobby view and its content while shown.
  const ui::Ptr<ui::Window>& bonusWindow() const { return _bonusWindow; }
  // Opens the mini-game window; receiver gets its content.
  void ShowBonus(std::function<void(const ui::Ptr<ui::Component>&)> receiver = {});
  // Re-reads the "Bonus" button's look.
  void RefreshBonusStatus();

  int32_t _dailyTaskTag = -1;
  std::string keyDGbox = "dialygame-bonus-box";
  int32_t durationDGbox = 600;
  std::string keyDGcard = "dialygame-bonus-card";
  int32_t durationDGcard = 1800;
  std::string keyDGslotCoin = "dialygame-bonus-slot-coin";
  std::string keyDGwheelCoin = "dialygame-bonus-wheel-coin";
  int32_t dailyGameCoin = 0;
  std::function<void(int32_t)> AddDailyGameCoin;
  std::function<void(int32_t, std::function<void()>)> ReduceDailyGameCoin;
  // Handlers of "OnBuyFirstPurchase" this bar registered, and events-button bindings.
  int eventBindings = 0;

  struct Reward;
  struct WheelCard;
  // The wheel card of this lobby view, for the wheel window's state.
  const std::shared_ptr<WheelCard>& wheelCard() const { return _wheel; }

 private:
  struct EventWindow;
  void OnEventWindowClosed(const std::shared_ptr<EventWindow>& ew);
  void BuildHotPages(const std::shared_ptr<EventWindow>& ew);
  void SelectHot(const std::shared_ptr<EventWindow>& ew, int index, bool animated);
  void BindEventTabs(const std::shared_ptr<EventWindow>& ew);

  struct Board7;
  struct Mission4;
  struct Weekend;
  void BuildTaskTabs();
  void CloseTaskWindow();
  ui::Ptr<ui::List> PassList() const;
  void RefreshPassList();
  void BindPassHeader();
  void BuyPassLevel(int32_t level);
  void CollectAllPass();
  void ShowPassBuy();
  void PassGuide();

  ui::Ptr<ui::Button> _taskBtn;
  ui::Ptr<ui::Window> _taskWindow;
  std::shared_ptr<Board7> _board7;
  std::shared_ptr<Mission4> _mission4;
  std::shared_ptr<Weekend> _weekend;
  ui::Ptr<ui::Component> _passContent;
  int32_t _completeTaskTag = -1;
  int32_t _reorderTag = -1;
  ui::Ptr<ui::Component> _bar;
  ui::Ptr<ui::Object> _bonusLoader;
  ui::Ptr<ui::Window> _bonusWindow;
  ui::Ptr<ui::Component> _bonusContent;
  std::shared_ptr<Reward> _box;
  std::shared_ptr<Reward> _card;
  std::shared_ptr<WheelCard> _wheel;
  ui::Ptr<ui::Button> _eventBtn;
  std::vector<std::shared_ptr<ActionStruct>> _eventActions;
  std::vector<std::string> _popupNames;
  std::shared_ptr<EventWindow> _events;
};
