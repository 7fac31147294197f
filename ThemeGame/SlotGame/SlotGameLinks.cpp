/*
 * Fills the link table with default calls into activities and missions, so callers reach those
 * features through replaceable functions. The save slots run their feature's save at once, and
 * most ask Made first so that a commit does not create a feature just to save it.
 */
#include "ThemeGame/SlotGame/SlotGameLinks.h"

#include <utility>

#include "SlotCore/SlotCore/SlotActivity/BattlePass/SlotBattlePassMaster.h"
#include "SlotCore/SlotCore/SlotActivity/Bingo/BingoMaster.h"
#include "SlotCore/SlotCore/SlotActivity/CardCollect/RoundWheel/RoundWheel.h"
#include "SlotCore/SlotCore/SlotActivity/EasterEgg.h"
#include "SlotCore/SlotCore/SlotActivity/Mission/DailyMission/DailyMission.h"
#include "SlotCore/SlotCore/SlotActivity/Mission/DailyTaskMaster.h"
#include "SlotCore/SlotCore/SlotActivity/Mission/WeekMission/WeekMission.h"
#include "SlotCore/SlotCore/SlotActivity/SlotActivityMaster.h"
#include "SlotCore/SlotCore/SlotActivity/SlotAdGiftMaster.h"
#include "SlotCore/SlotCore/SlotDBCommit.h"
#include "SlotCore/SlotCore/SlotWorldQuest/SlotWorldQuest.h"
#include "ThemeGame/GameUI/BotChoices.h"
#include "ThemeGame/Themes/SlotSantaDiceMaster/SlotSantaDiceMaster.h"
#include "platform/core/Lazy.h"

namespace {

// A commit's saves pass over a feature not made yet: making one draws its
// day's tasks, which the pause (it makes them) does at its own moment.
template <class T>
bool Made() {
  // Outside a commit's saver this is true even for a feature not made yet, and the save that
  // follows may then create it.
  return !SlotCommit::SaverRunning() || core::Lazy<T>::Exists();
}

void Note(const char* name) {
  // The slots capture nothing, so the log is looked up when a slot runs, not when it is wired.
  SlotGameLinks::Inst().calls.Add(name);
}

}  // namespace

void SlotGameLinks::CallLog::Add(std::string name) {
  // Making room before adding keeps the size within kKept: with 256 names held, the next Add still
  // leaves 256 and dropped_ rises by one.
  if (entries_.size() >= kKept) {
    entries_.pop_front();
    ++dropped_;
  }
  entries_.push_back(std::move(name));
}

void SlotGameLinks::CallLog::clear() {
  entries_.clear();
  dropped_ = 0;
}

SlotGameLinks& SlotGameLinks::Inst() {
  return core::Lazy<SlotGameLinks>::Inst();
}

SlotGameLinks::SlotGameLinks() {
  createHotMaster = [](const std::string& comp, const json::Node& j) -> std::shared_ptr<SlotHotMaster> {
    if (comp == "pack_bingo") return std::make_shared<BingoMaster>(j);
    if (comp == "pack_christmas") return std::make_shared<SlotSantaDiceMaster>(j);
    if (comp == "Pack_EasterCarnival") {
      auto egg = std::make_shared<Zeph::Activity::EasterEgg>(j);
      // The full-grid popup waits on a tap the screen bot does not know.
      egg->offerTap = [](const std::string& path, bool offered) {
        if (offered)
          BotChoices::Inst().Add(path);
        else
          BotChoices::Inst().Withdraw(path);
      };
      return egg;
    }
    // The log gets the slot's name, not comp, and the caller must handle the null.
    Note("createHotMaster");
    return nullptr;
  };
  saveWorldQuest = [] {
    // Tests the pointer instead of asking Made, so a null quest is skipped whether or not a commit
    // is running.
    if (SlotWorldQuest* q = SlotWorldQuest::Instance()) q->OnSave();
  };
  saveDailyTasks = [] {
    if (Made<DailyTaskMaster>()) DailyTaskMaster::Inst().Save();
  };
  saveTimedActivities = [] {
    if (Made<SlotActivityMaster>()) SlotActivityMaster::Inst().Save();
  };
  saveDailyMissions = [] {
    if (Made<DailyMission>()) DailyMission::Inst().Save();
  };
  saveWeekMissions = [] {
    if (Made<WeekMission>()) WeekMission::Inst().Save();
  };
  saveAdGift = [] {
    if (Made<SlotAdGiftMaster>()) SlotAdGiftMaster::Inst().Save();
  };
  saveBattlePass = [] {
    if (Made<SlotBattlePassMaster>()) SlotBattlePassMaster::Inst().Save();
  };
  saveRoundWheel = [] {
    // Made must name the same type as the Inst() it guards, or the check would be about another
    // feature.
    if (Made<RoundWheelMaster>()) RoundWheelMaster::Inst().Save();
  };
}
