#pragma once
// SlotHotMaster: the base of every timed activity of "Configs/ac" (its
// schedule, unlock level, icon, start popup and the fly of items won on the
// reels), the level-challenge entry, and the two records of an item won
// during a spin.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "platform/json/Node.h"

namespace ui {
class Object;
class Button;
class List;
class Component;
class Window;
}  // namespace ui

// The argument of "collect-hot-item" (object form).
struct SlotHotItem {
  SlotHotItem() = default;
  SlotHotItem(std::string package, std::string comp, int32_t count)
      : package(std::move(package)), comp(std::move(comp)), count(count) {}

  // Package of the activity that earned the item (the icon's UI package).
  std::string package;
  // The item: "bingoball", "hammer", "wheel", "bag1".."bag3" are flown by
  // their activity; other names fly to the game's target.
  std::string comp;
  // Icons to fly; at least one flies.
  int32_t count = 1;
};

// The game screen's record of one item waiting for its fly.
struct CollectHotItem_ {
  SlotHotItem it;
  // Where a generic item flies to.
  std::shared_ptr<ui::Object> targetPos;
  // True while the item waits.
  bool has = false;
};

class SlotHotMaster : public std::enable_shared_from_this<SlotHotMaster> {
 public:
  SlotHotMaster() = default;
  explicit SlotHotMaster(const json::Node& entry);
  virtual ~SlotHotMaster() = default;
  SlotHotMaster(const SlotHotMaster&) = delete;
  SlotHotMaster& operator=(const SlotHotMaster&) = delete;

  // The activity of one "Configs/ac" entry, or null when no class takes it.
  static std::shared_ptr<SlotHotMaster> Create(const json::Node& j);
  // The card album of a "card" entry (its own file, with the album).
  static std::shared_ptr<SlotHotMaster> CreateCardAlbum(const json::Node& j);

  // ---- virtual slots; subclasses keep this order ----
  virtual void Init();
  // Drops the icon, its list and every "game" handler the activity registered.
  virtual void Dispose();
  // Moves a cyclic activity into the cycle that holds now.
  virtual void Reset();
  virtual int32_t LeftTime();
  virtual bool Valid();
  virtual void Save() {}
  virtual void Close() {}
  // Readies the screen for an activity window.
  virtual void Show();
  virtual void MakeValid();
  virtual int32_t GetCollectableCount() { return 0; }
  virtual bool IsCatched() { return isCatch; }
  virtual void CheckCatch() {}
  virtual void PopupGetBag(int32_t type, int32_t count, std::string source, std::function<void()> listener,
                           std::function<void()> closeListener, bool popup);
  virtual void InitIcon(std::shared_ptr<ui::Button> icon, bool inTheme);
  // Flies `itemName` of the package, over the animation, from the reels to
  // the icon (or flyTo); listener(true) after about 1.1 s.
  virtual void CollectItem(std::string url, std::string animationName, std::string itemName,
                           std::function<void(bool)> listener, float iconScale,
                           std::shared_ptr<ui::Object> flyTo);
  virtual std::shared_ptr<ui::Button> GetPopupStartButton(const std::shared_ptr<ui::Component>& content);
  virtual void InitPopupStartContent(const std::shared_ptr<ui::Window>& popup);
  virtual void OnPopupStartClosed() {}
  virtual std::string GetPopupStartComponentName() { return "popup"; }

  // ---- non-virtual ----
  // The name begins with "holiday".
  bool IsHoliday() const;
  // startTime < now < endTime, both strict.
  bool IsHolidayRun() const;
  // The stored player level + 1 reaches unlockLevel.
  bool IsUnlocked() const;
  const std::string& PackageName() const { return package; }
  int32_t GetUnlockLevel() const { return unlockLevel; }
  // The start popup; the listener runs when nothing shows or the popup closes
  // (not on the events-page path).
  void PopupStart(std::function<void()> listener);
  // The start popup put off while the activity was locked.
  void PopupLater();

  // ---- fields, in the entry's order ----
  int32_t startTime = 0;
  int32_t endTime = 0;
  int32_t innerStartTime = -1;
  int32_t innerEndTime = -1;
  int32_t durationTime = 0;
  int32_t loopInterval = -1;
  std::string package;
  int32_t unlockLevel = 0;
  std::string name;
  std::string type;
  int32_t completeCount = 0;
  bool end = false;
  std::shared_ptr<ui::Button> icon;
  std::shared_ptr<ui::List> list;
  bool init = false;
  bool isCatch = false;

  // Handlers the activity holds in group "game", as (event, handle).
  const std::vector<std::pair<std::string, int>>& gameHandlers() const { return gameHandlers_; }

 protected:
  // Registers a spin handler ("bet", "collect-fragments", ...) in SlotEvent
  // group "game" and keeps its handle, so Dispose drops it: a disposed
  // activity must not count a bet or resume a spin.
  template <class F>
  int RegisterGameEvent(std::string_view e, F&& handler) {
    int handle = 0;
    if constexpr (SlotEvent::kIsObjectHandler<F>) {
      handle = SlotEvent::RegisterEvent("game", e, std::forward<F>(handler));
    } else {
      // The owned value form answers no handle: it is the one just issued.
      SlotEvent::RegisterEvent("game", e, std::forward<F>(handler));
      handle = SlotEvent::HandleCounter();
    }
    gameHandlers_.emplace_back(std::string(e), handle);
    return handle;
  }

 private:
  std::vector<std::pair<std::string, int>> gameHandlers_;
};

// The level-challenge entry ("type" "level"): valid over its whole window,
// always caught, its icon opens the events page at the challenge.
class SlotLevelMaster : public SlotHotMaster {
 public:
  using SlotHotMaster::SlotHotMaster;

  bool Valid() override;
  void Show() override {}
  void CheckCatch() override { isCatch = true; }
  void InitIcon(std::shared_ptr<ui::Button> icon, bool inTheme) override;
};
