#pragma once
// SlotActivityMaster: the single registry of the timed activities ("Configs/ac")
// and of the campaigns ("Configs/cam"), with the campaigns' popup queue and
// sale windows.

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "SlotCore/ActionStruct/ActionStruct.h"
#include "SlotCore/SlotCore/SlotActivity/SlotHotMaster.h"

namespace ui {
class TextField;
}
struct SlotBill;

// Per thread, fresh after core::ResetAllSingletons.
class SlotActivityMaster {
 public:
  using Callback = std::function<void()>;

  SlotActivityMaster();
  ~SlotActivityMaster();
  SlotActivityMaster(const SlotActivityMaster&) = delete;
  SlotActivityMaster& operator=(const SlotActivityMaster&) = delete;

  static SlotActivityMaster& Inst();

  // ---- activities ----
  // Saves and disposes the current activities, then builds the list anew from
  // "Configs/ac"; an entry the app version does not reach, or whose remote
  // package + "_off" switch is on, builds nothing and waits for its unlock
  // level. The new objects are not initialised.
  void RefreshHotMaster();
  // Init() of every activity, in list order.
  void InitHotMaster();
  // The first activity of that package, or null.
  std::shared_ptr<SlotHotMaster> GetHotMaster(const std::string& package) const;
  // The activities that are not holiday entries, in list order.
  std::vector<std::shared_ptr<SlotHotMaster>> GetActHotMaster() const;
  // Every campaign's record, then every activity's Save.
  void Save();

  // ---- campaigns ----
  // The campaigns of "Configs/cam" meant for format 1, in file order.
  std::vector<std::shared_ptr<ActionStruct>> RestoreActionStruct();
  // Reloads the campaigns with their records and registers their popup events.
  void RefreshConfig();
  std::shared_ptr<ActionStruct> GetActivity(const std::string& name) const;
  bool IsDone(const std::string& name) const;
  const std::vector<std::shared_ptr<ActionStruct>>& GetActs() const { return activities; }
  // Shows the campaign now or after the queued ones, whatever its time or
  // purchases; an unknown name only calls closeListener.
  void PopupActivity(const std::string& name, Callback closeListener);
  void AddPopupStack(const std::shared_ptr<ActionStruct>& a, bool manual);
  void ShowNextPopupWindow(bool manual);
  bool ValidTime(const ActionStruct& a) const;
  int32_t LeftTime(const ActionStruct& a) const;
  // Starts a countdown campaign and keeps "time" of the text at total hours,
  // minutes and seconds left; upListener when the time is up.
  void SetTimer(ActionStruct& a, const std::shared_ptr<ui::TextField>& text, Callback upListener);

  // ---- sale windows ----
  void BindSaleWindow(const std::string& tag, const std::shared_ptr<ActionStruct>& poping,
                      const std::shared_ptr<ui::Component>& winContent, Callback closeListener);
  void BindCard(const std::string& tag, const std::shared_ptr<ActionStruct>& poping, const ActionCard& card,
                const std::shared_ptr<ui::Component>& winContent, Callback closeListener);
  void SetPayButton(const std::string& tag, const std::shared_ptr<ui::Button>& payBtn, const SlotBill& bill,
                    const SlotBill& obill, const ActionCard& card,
                    const std::shared_ptr<ActionStruct>& poping, Callback closeListener);
  // The endless roll of one or two leading digit wheels.
  void StartRoll(const std::shared_ptr<ui::Component>& digitRoot1,
                 const std::shared_ptr<ui::Component>& digitRoot2, float speed);

  // ---- state, in declaration order ----
  std::shared_ptr<ActionStruct> poping;
  std::list<std::shared_ptr<ActionStruct>> popupStack;
  std::vector<std::shared_ptr<ActionStruct>> activities;
  std::map<std::string, std::shared_ptr<ActionStruct>> activityMap;
  std::vector<std::shared_ptr<SlotHotMaster>> hotMasters;

 private:
  // Pays a card's rewards; close runs once their flies have had their time.
  void GrantCard(const ActionStruct& a, ActionCard& card, const SlotBill& obill,
                 const std::shared_ptr<ui::Object>& start, Callback close);
  void SaveCampaigns();
  void RunCloseChain(bool manual);
  void OnPopupEvent(const std::shared_ptr<ActionStruct>& c, const std::string& e);
  // False for a cyclic entry whose period the 32-bit schedule cannot hold.
  bool ScheduleUsable(const json::Node& entry);

  // Handles of the "popup_level_up_" handlers of switched-off entries.
  std::vector<std::pair<std::string, int>> levelUpHandlers_;
  // Entries whose schedule was logged as broken, so a refresh logs them once.
  std::set<std::string> loggedSchedules_;
  // While BindSaleWindow runs: binds the same window again, so that a window
  // left open after a purchase shows the next step.
  Callback rebinding_;
  // Handles of the constructor's two handlers.
  int closeWindowHandle_ = 0;
  int openShopHandle_ = 0;
};
