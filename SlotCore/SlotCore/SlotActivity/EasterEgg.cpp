/*
 * Runs the egg hunt's model: bets fill a progress bar, a full bar earns a hammer, and a hammer
 * breaks an egg whose prize was fixed by a shuffled order. Init loads the stored record before the
 * stage list, so the record is checked twice: for its own shape in Read and against the configured
 * stages in Init. After that, control arrives through the bet and fragment events and through
 * BreakEggData, which draws, books and, at a stage's last egg, moves on to the next stage. The
 * hammer count measured against the whole eggs left decides nearly everything here: whether bets
 * count, what the icon shows and when the full-grid popup is queued.
 */
#include "SlotCore/SlotCore/SlotActivity/EasterEgg.h"

// Index:
// [SECTION] configuration
// [SECTION] life cycle (Init, Reset, MakeValid, record)
// [SECTION] bets and hammers
// [SECTION] eggs, stages and the end prize

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "SlotCore/SDK/OrvelSdk.h"
#include "SlotCore/SlotCore/Assets/AssetManager.h"
#include "SlotCore/SlotCore/PopupQueue.h"
#include "SlotCore/SlotCore/PrizeDebt.h"
#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "SlotCore/SlotCore/SlotActivity/ActivityStats.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotDBCommit.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/UniValue.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotShop/SlotShop.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/core/ByteReader.h"
#include "platform/core/ByteWriter.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/TextField.h"

namespace Zeph::Activity {

namespace {

// Longer lists than this are no record of ours.
constexpr int32_t kMaxStoredList = 64;

// False when the controller or its page is missing; nothing is recorded, as
// the icon is set at every bet.
bool SelectPage(const std::shared_ptr<ui::Component>& c, std::string_view controller, std::string_view page) {
  // A dead icon counts as success, so that UpdateIcon does not warn about missing pages when there
  // is simply nothing to draw on.
  if (!ui::Alive(c)) return true;
  auto ctl = c->FindController(controller);
  if (!ctl || ctl->PageIndex(page) < 0) return false;
  ctl->SetSelectedPage(page);
  return true;
}

std::vector<int32_t> Iota(int n) {
  std::vector<int32_t> v(static_cast<size_t>(n));
  std::iota(v.begin(), v.end(), 0);
  return v;
}

}  // namespace

// [SECTION] configuration

EasterEgg::Stage::Stage(const json::Node& j) {
  // The order of the members under "eggs" matters: a member's position is read as its PrizeType,
  // so the third one is DIAMOND whatever its key says. The key is still kept as the prize's type,
  // because ToNext looks for "rabbit" by name.
  count = j["count"].AsInt(0);
  progrssCoef = j["coef"].AsFloat(0);
  for (const auto& [key, value] : j["eggs"].Members())
    eggPrizes.emplace_back(key, value.AsInt(0), false);
  // Matched to the kinds by position as well, which is why the key is dropped.
  for (const auto& [key, value] : j["egg_prize"].Members()) {
    (void)key;
    eggPrizeCounts.push_back(value.AsInt(0));
  }
  if (eggPrizeCounts.size() < static_cast<size_t>(kKinds)) {
    core::Log::Errorf("egg hunt: a stage's \"egg_prize\" holds {} amounts of {}; the missing ones are 0",
                      eggPrizeCounts.size(), kKinds);
    eggPrizeCounts.resize(static_cast<size_t>(kKinds), 0);
  }
  for (const auto& [key, value] : j["endPrize"].Members())
    prizes.emplace_back(key, value.AsInt(0), false);
}

// True means an egg still whole or a rabbit not yet found, so a new hunt starts with everything
// true.
EasterEgg::EasterEgg(const json::Node& j)
    : SlotHotMaster(j), nineEggs(kEggs, true), sixRabbits(kRabbits, true) {}

// Callers must test for null: the stage list is empty until Init has read the configuration, and a
// stored stage number may lie beyond its end.
const EasterEgg::Stage* EasterEgg::CurrentStage() const {
  if (nowStageId < 0 || static_cast<size_t>(nowStageId) >= stages.size()) return nullptr;
  return &stages[static_cast<size_t>(nowStageId)];
}

bool EasterEgg::PackagePresent() {
  return SlotTools::AddPackage(package) != nullptr;
}

std::optional<std::string> EasterEgg::ConfigText() {
  return AssetManager::GetFileText(package, "config.json");
}

// Bet total that earns one hammer: the stage's coefficient times the experience for the player's
// next level, cut to a whole number. A coefficient of 0.5 with 1000 experience gives 500. Without
// a stage or a player the old value stays.
void EasterEgg::RecomputeProgressMax() {
  const Stage* s = CurrentStage();
  const SlotPlayer* player = SlotPlayer::Inst();
  if (!s || !player) return;
  progressMax = static_cast<int64_t>(s->progrssCoef * static_cast<float>(player->NextLevelExp()));
}

// [SECTION] life cycle (Init, Reset, MakeValid, record)

void EasterEgg::CheckCatch() {
  // A configuration without a stage has nothing to show, whatever the registry asks later.
  isCatch = PackagePresent() && (!init || !stages.empty());
}

// The order matters: Read restores the record, MakeValid may then wipe it when its period has run
// out, and only afterwards are the stages loaded and the values derived from them (progressMax,
// allCount) worked out.
void EasterEgg::Init() {
  CheckCatch();
  Read();
  SlotHotMaster::Init();
  MakeValid();
  if (!PackagePresent()) return;

  const std::optional<std::string> text = ConfigText();
  std::string err;
  // Missing text gives an empty node, so the loop below adds nothing and the case ends in the same
  // branch as a file without stages.
  const json::Node config = text ? json::ParseShared(*text, &err) : json::Node();
  for (const json::Node& s : config)
    stages.emplace_back(s);
  if (stages.empty()) {
    // Nothing to break: the hunt stays out of reach rather than index an empty list.
    core::Log::Errorf("egg hunt {}: \"config.json\" holds no stage{}{}; the activity is left out", package,
                      err.empty() ? "" : ": ", err);
    // Run a second time because the first call came before the stages were read; now the empty
    // list can count.
    CheckCatch();
    return;
  }
  // Read can only bound the stage number by kMaxStoredList, as the configuration is not loaded at
  // that point. A record at stage 4 passes there but is refused here when only three stages are
  // configured.
  if (!CurrentStage()) {
    core::Log::Errorf("egg hunt {}: the record is at stage {} of {} configured; the hunt starts over",
                      package, nowStageId, stages.size());
    Reset();
  }

  // Has to follow the possible Reset above, which sets progressMax to 0.
  RecomputeProgressMax();
  rabbitShowId = nowRabbitId;
  for (const Stage& s : stages)
    for (const SlotPrize& p : s.eggPrizes)
      allCount += p.count;

  // A hunt that is out of its time or still locked at this point registers neither handler here,
  // so its bar does not move.
  if (Valid() && IsUnlocked()) {
    RegisterGameEvent("bet", [this](const UniValue& v) { OnBet(v); });
    RegisterGameEvent("collect-fragments", [this](const UniValue& v) { OnCollectFragments(v); });
  }
}

void EasterEgg::EnsureOrders() {
  // Drawn when the hunt is first played, not at Init: the registry makes the
  // activity anew at every refresh, and shuffling there would move the shared
  // shuffle stream under every theme's draws.
  if (prizeIdxs.empty()) {
    // Holds the numbers 0 to 8 in random order. Each is one draw, which ProduceNextPrize turns
    // into a kind through the stage's counts.
    prizeIdxs = Iota(kEggs);
    SlotTools::Shuffle(prizeIdxs);
  }
  if (rabbitIdxs.empty()) {
    rabbitIdxs = Iota(kRabbits);
    SlotTools::Shuffle(rabbitIdxs);
  }
}

// Back to a first play: two hammers, all eggs whole, and both orders emptied so that EnsureOrders
// draws new ones. progressMax and allCount are left at 0 and need the configuration to be filled
// again, which Init does after its own resets.
void EasterEgg::Reset() {
  SlotHotMaster::Reset();
  end = false;
  allCount = 0;
  nowPrizeType = PrizeType::COIN;
  nowPrizeCount = 0;
  firstHelp = secondHelp = false;
  nowStageId = nowRabbitId = nowPrizeId = 0;
  progress = progressMax = 0;
  coinUp = 0;
  rabbitCount = 0;
  hammerCount = 2;
  usedHammerCount = 0;
  endPrizeCollect = false;
  rabbitIdxs.clear();
  prizeIdxs.clear();
  nineEggs.assign(kEggs, true);
  sixRabbits.assign(kRabbits, true);
}

// Only a repeating hunt, one with a loopInterval above 0, starts over when its inner period ends.
void EasterEgg::MakeValid() {
  if (loopInterval > 0 && SlotTools::GetNowTime() >= innerEndTime) Reset();
}

// The fields carry no tags, so the order of the writes is the format: each change here needs the
// same change in Read. Integers are salted, while flags and coinUp are written as they are.
void EasterEgg::Save() {
  if (!init) return;
  SlotDB::SaveDB(package, kRecordVersion, [this](core::ByteWriter& w, int32_t, int32_t salt) {
    auto i32 = [&](int32_t v) { SlotDB::WriteInt(w, SlotDB::AddSalt(v, salt)); };
    SlotDB::WriteBool(w, end);
    SlotDB::WriteBool(w, firstHelp);
    SlotDB::WriteBool(w, secondHelp);
    SlotDB::WriteBool(w, endPrizeCollect);
    i32(hammerCount);
    i32(rabbitCount);
    SlotDB::WriteFloat(w, coinUp);
    SlotDB::WriteLong(w, SlotDB::AddSalt(progress, salt));
    SlotDB::WriteLong(w, SlotDB::AddSalt(progressMax, salt));
    i32(nowStageId);
    i32(nowRabbitId);
    i32(nowPrizeId);
    i32(usedHammerCount);
    for (const std::vector<int32_t>* list : {&rabbitIdxs, &prizeIdxs}) {
      i32(static_cast<int32_t>(list->size()));
      for (int32_t v : *list)
        i32(v);
    }
    for (const std::vector<bool>* list : {&nineEggs, &sixRabbits}) {
      i32(static_cast<int32_t>(list->size()));
      for (bool b : *list)
        SlotDB::WriteBool(w, b);
    }
    i32(startTime);
    i32(endTime);
    i32(innerStartTime);
    i32(innerEndTime);
  });
}

void EasterEgg::Read() {
  // Values land here first, so that a refused record leaves the members at their starting values,
  // the two hammers among them.
  struct Record {
    bool end = false, firstHelp = false, secondHelp = false, endPrizeCollect = false;
    int32_t hammerCount = 0, rabbitCount = 0;
    float coinUp = 0;
    int64_t progress = 0, progressMax = 0;
    int32_t nowStageId = 0, nowRabbitId = 0, nowPrizeId = 0, usedHammerCount = 0;
    std::vector<int32_t> rabbitIdxs, prizeIdxs;
    std::vector<bool> nineEggs, sixRabbits;
    int32_t startTime = 0, endTime = 0, innerStartTime = -1, innerEndTime = -1;
  } r;
  // Only a generation read whole is taken: a damaged one leaves nothing behind
  // for its previous save to be read on top of.
  bool whole = false;
  auto readBody = [&r, &whole](core::ByteReader& rd, int32_t, int32_t salt) {
    // The body can run once for each stored generation, and the lists are filled by push_back;
    // without this, a second run would append to what the first had read.
    r = Record();
    auto i32 = [&] { return SlotDB::SubSalt(SlotDB::ReadInt(rd), salt); };
    auto count = [&]() -> int32_t {
      // Checked before the loops use it, so a garbled count cannot make them append millions of
      // entries.
      const int32_t n = i32();
      if (n < 0 || n > kMaxStoredList) {
        SlotDB::MarkDamaged(rd, "a list count out of range");
        return 0;
      }
      return n;
    };
    r.end = SlotDB::ReadBool(rd);
    r.firstHelp = SlotDB::ReadBool(rd);
    r.secondHelp = SlotDB::ReadBool(rd);
    r.endPrizeCollect = SlotDB::ReadBool(rd);
    r.hammerCount = i32();
    r.rabbitCount = i32();
    r.coinUp = SlotDB::ReadFloat(rd);
    r.progress = SlotDB::SubSalt(SlotDB::ReadLong(rd), salt);
    r.progressMax = SlotDB::SubSalt(SlotDB::ReadLong(rd), salt);
    r.nowStageId = i32();
    r.nowRabbitId = i32();
    r.nowPrizeId = i32();
    r.usedHammerCount = i32();
    for (std::vector<int32_t>* list : {&r.rabbitIdxs, &r.prizeIdxs}) {
      const int32_t n = count();
      for (int32_t k = 0; k < n && rd.ok(); ++k)
        list->push_back(i32());
    }
    for (std::vector<bool>* list : {&r.nineEggs, &r.sixRabbits}) {
      const int32_t n = count();
      for (int32_t k = 0; k < n && rd.ok(); ++k)
        list->push_back(SlotDB::ReadBool(rd));
    }
    r.startTime = i32();
    r.endTime = i32();
    r.innerStartTime = i32();
    r.innerEndTime = i32();
    // An order is either not drawn yet (empty) or complete, with each entry below n. These entries
    // are later compared with running sums of prize counts.
    auto indices = [](const std::vector<int32_t>& list, int n) {
      return list.empty() ||
             (list.size() == static_cast<size_t>(n) &&
              std::all_of(list.begin(), list.end(), [n](int32_t v) { return v >= 0 && v < n; }));
    };
    // The upper bounds for nowPrizeId and nowRabbitId include the list size itself: after the
    // ninth egg of the last stage nowPrizeId stays at 9, and after the sixth rabbit nowRabbitId is
    // 6. A finished hunt must still load. The finite test on coinUp keeps a NaN out of the end
    // prize.
    const bool shaped = r.nineEggs.size() == static_cast<size_t>(kEggs) &&
                        r.sixRabbits.size() == static_cast<size_t>(kRabbits) && indices(r.prizeIdxs, kEggs) &&
                        indices(r.rabbitIdxs, kRabbits) && r.nowPrizeId >= 0 && r.nowPrizeId <= kEggs &&
                        r.nowRabbitId >= 0 && r.nowRabbitId <= kRabbits && r.nowStageId >= 0 &&
                        r.nowStageId < kMaxStoredList && r.rabbitCount >= 0 && r.rabbitCount <= kRabbits &&
                        r.hammerCount >= 0 && r.usedHammerCount >= 0 && r.progress >= 0 &&
                        r.progressMax >= 0 && std::isfinite(r.coinUp) && r.coinUp >= 0 &&
                        r.coinUp <= kMaxStoredList;
    if (rd.ok() && !shaped) SlotDB::MarkDamaged(rd, "lists, places or counts that are not of a hunt");
    whole = rd.ok();
  };
  SlotDB::ReadDB(package, readBody, SlotDB::kAnyVersion, "the egg hunt starts over");
  if (!whole) return;

  end = r.end;
  firstHelp = r.firstHelp;
  secondHelp = r.secondHelp;
  endPrizeCollect = r.endPrizeCollect;
  hammerCount = r.hammerCount;
  rabbitCount = r.rabbitCount;
  coinUp = r.coinUp;
  progress = r.progress;
  progressMax = r.progressMax;
  nowStageId = r.nowStageId;
  nowRabbitId = r.nowRabbitId;
  nowPrizeId = r.nowPrizeId;
  usedHammerCount = r.usedHammerCount;
  // The stored lists stand in for the fresh ones, never beside them.
  rabbitIdxs = std::move(r.rabbitIdxs);
  prizeIdxs = std::move(r.prizeIdxs);
  nineEggs = std::move(r.nineEggs);
  sixRabbits = std::move(r.sixRabbits);
  innerStartTime = r.innerStartTime;
  innerEndTime = r.innerEndTime;

  // The record's start and end are only compared, not taken over. When they differ, the record
  // belongs to another run of the event, and everything copied above is dropped again.
  if (r.startTime != startTime || r.endTime != endTime) {
    innerStartTime = innerEndTime = -1;
    Reset();
  }
}

void EasterEgg::InitIcon(std::shared_ptr<ui::Button> btn, bool theme) {
  SlotHotMaster::InitIcon(std::move(btn), theme);
  // The argument has been moved from by now, so the work goes on with icon. Without a live icon
  // the bar is null, which its users test for.
  progressBar = ui::Alive(icon) ? icon->Child<ui::ProgressBar>("progressbar") : nullptr;
  UpdateProgressBar();
  UpdateIcon();
}

// [SECTION] bets and hammers

void EasterEgg::OnBet(const UniValue& v) {
  if (!ui::Alive(icon)) return;
  if (end) {
    ActivityStats::Count(package, "bets after the end");
    return;
  }
  ui::Component* holder = icon->parent() ? icon->parent()->parent() : nullptr;
  if (!holder || !holder->visible()) return;
  if (v.type() != typeid(uint64_t)) {
    core::Log::Warning("egg hunt: \"bet\" without an unsigned 64-bit bet; ignored");
    return;
  }
  uint64_t bet = v.Get<uint64_t>();
  // Capped by the game's own limit, so that one oversized bet adds no more than the largest
  // regular one.
  if (ILegacySlotGame* game = LegacySlot::SlotGame::Inst()) bet = std::min(bet, game->GetMaxBetPerLine(-1));
  if (hammerCount >= LeftEgg()) ActivityStats::Count(package, "bets at a covered grid");
  // The clamp to INT64_MAX keeps a huge unsigned bet from turning negative in the cast.
  if (hammerCount < LeftEgg()) progress += static_cast<int64_t>(std::min<uint64_t>(bet, INT64_MAX));
  UpdateProgress();
  UpdateIcon();
}

// Settles the bar after a bet. With a hammer for each whole egg, or after the end, the progress is
// thrown away and the bar is drawn full.
void EasterEgg::UpdateProgress() {
  const bool full = hammerCount >= LeftEgg() || end;
  if (full) progress = 0;
  if (ui::Alive(progressBar)) {
    progressBar->SetMax(static_cast<double>(progressMax));
    progressBar->TweenValue(static_cast<double>(full ? progressMax : progress), 0.5);
  }
  if (full) return;
  // At most one hammer per call, and the excess is lost: with a maximum of 500, a bar at 480 and a
  // bet of 50 reach 530, which gives one hammer and a bar at 0. The hammer itself is not added
  // here but in OnCollectFragments.
  if (progress >= progressMax) {
    progress = 0;
    SlotEvent::Trigger("collect-hot-item", std::any(SlotHotItem(package, "hammer", 1)));
  }
}

// Draws only: unlike UpdateProgress it neither clears the progress nor sends an event, so InitIcon
// can call it at any state of the hunt.
void EasterEgg::UpdateProgressBar() {
  if (!ui::Alive(progressBar)) return;
  progressBar->SetMax(static_cast<double>(progressMax));
  progressBar->TweenValue(static_cast<double>(hammerCount >= LeftEgg() ? progressMax : progress), 0.5);
}

void EasterEgg::UpdateIcon() {
  if (!ui::Alive(icon)) return;
  bool ok = SelectPage(icon, "c1", "progress");
  // SelectPage stands before "&& ok" so that it still runs when an earlier page was missing.
  ok = SelectPage(icon, "notice", hammerCount > 0 ? "yes" : "no") && ok;
  if (hammerCount > 0) {
    if (auto tip = std::dynamic_pointer_cast<ui::TextField>(icon->FindChild("tip_num")))
      tip->SetText(std::to_string(hammerCount));
  }
  if (hammerCount >= LeftEgg() || end) ok = SelectPage(icon, "c1", "normal") && ok;
  // The icon is refreshed at every counted bet, so the flag limits the warning to one per object.
  if (!ok && !iconWarned_) {
    iconWarned_ = true;
    core::Log::Warningf(
        "egg hunt {}: the activity icon lacks the pages \"c1\" progress/normal or \"notice\" yes/no",
        package);
  }
}

// Hands control back to the running game. Every way out of OnCollectFragments after a hammer has
// arrived must lead here exactly once.
void EasterEgg::ResumeSpin() {
  if (ILegacySlotGame* game = LegacySlot::SlotGame::Inst()) game->AfterReelDoneReCheck();
}

void EasterEgg::OnCollectFragments(const UniValue& v) {
  if (v.type() != typeid(std::string) || v.Get<std::string>() != "hammer") return;
  if (hammerCount >= LeftEgg() || end) {
    ResumeSpin();
    return;
  }
  // Worked out anew for the next hammer, since the player's level may have risen while this one
  // was being earned.
  RecomputeProgressMax();
  // Held strongly: a registry refresh during the fly must not lose the hammer or the spin.
  auto self = std::static_pointer_cast<EasterEgg>(shared_from_this());
  // The hammer is counted when the flight reports back, not when it starts.
  CollectItem(
      "ui://common/public", "light", "hammer",
      [self](bool) {
        self->hammerCount += 1;
        ActivityStats::Count(self->package, "hammers");
        // Hammers used and in hand together cover all eggs of all stages, so no more need to be
        // earned: with 18 eggs, 10 used and 8 in hand end the earning. The remaining eggs can
        // still be broken, as BreakEggData does not look at end.
        if (self->usedHammerCount + self->hammerCount >= self->allCount) self->end = true;
        self->UpdateIcon();
        if (self->hammerCount < self->LeftEgg()) {
          if (ui::Alive(self->progressBar)) self->progressBar->TweenValue(0, 0.5);
          self->ResumeSpin();
          return;
        }
        if (ui::Alive(self->icon)) {
          if (auto light = self->icon->Child<ui::SkeletonLoader>("light"))
            SkeletonLoaderExtend::SafelyPlayOnce(light, "blast");
        }
        // The queue's order puts the popup first and the game's continuation after it, so the
        // reels wait until the popup step is done.
        PopupQueue::Inst().PushWindow([self] { self->PopupLeisure(); });
        PopupQueue::Inst().PushWindow([self] { self->ResumeSpin(); });
        PopupQueue::Inst().StartWindowQueue();
      },
      0.4f, nullptr);
}

void EasterEgg::AddHammerCount() {
  hammerCount += 10;
  OrvelSdk::Instance().Toast("Add 10 hammers successfully!");
}

// [SECTION] eggs, stages and the end prize

int EasterEgg::LeftEgg() const {
  return static_cast<int>(std::count(nineEggs.begin(), nineEggs.end(), true));
}

bool EasterEgg::BreakEggData(int i) {
  // All refusals come before the first change, so a false result means no hammer was spent.
  if (hammerCount <= 0 || breaking || i < 0 || i >= static_cast<int>(nineEggs.size()) ||
      !nineEggs[static_cast<size_t>(i)] || !CurrentStage())
    return false;
  // Must precede the draw, since ProduceNextPrize indexes prizeIdxs, which is empty until the
  // first play.
  EnsureOrders();
  // Only set here, never cleared in this method: further taps are refused until the steps that
  // follow the break release it.
  breaking = true;
  hammerCount -= 1;
  UpdateIcon();
  usedHammerCount += 1;
  nineEggs[static_cast<size_t>(i)] = false;
  ProduceNextPrize();
  nowPrizeCount = RandomPrizeCount(static_cast<int>(nowPrizeType));
  // Noted before the prize is booked, because booking the ninth egg moves nowStageId on.
  stageKinds[nowStageId].push_back(nowPrizeType);
  // After a stage's ninth egg this returns with the next stage already set up: nineEggs is all
  // true again and LeftEgg is 9, unless it was the last stage.
  CollectPrizeData(static_cast<int>(nowPrizeType), static_cast<int>(nowPrizeCount));
  // The coin egg's prize waits in its window: owed from the break to the collect.
  if (nowPrizeType == PrizeType::COIN)
    PrizeDebt::Owe(DebtId(),
                   num::BigInt(static_cast<int64_t>(nowPrizeCount)) * num::BigInt(SlotTools::HistoryBet()));
  // The broken egg, the hammer spent and the prize go in with this frame.
  SlotCommit::Touch();
  return true;
}

// Built from the package alone, so an activity object made anew for the same package finds the
// same debt.
std::string EasterEgg::DebtId() const {
  return "egg:" + package;
}

// Turns the next number of the shuffled order into a kind by running through the stage's counts.
// With counts 3, 2, 4 the draw 4 passes the first sum 3 and stops at the second, 5, which is
// TICKET. The counts must add up to nine for each draw to meet a kind.
void EasterEgg::ProduceNextPrize() {
  const Stage* s = CurrentStage();
  if (!s || nowPrizeId < 0 || static_cast<size_t>(nowPrizeId) >= prizeIdxs.size()) {
    core::Log::Errorf("egg hunt {}: no draw left at egg {} of the stage", package, nowPrizeId);
    return;
  }
  const int32_t v = prizeIdxs[static_cast<size_t>(nowPrizeId)];
  int32_t sum = 0;
  for (size_t k = 0; k < s->eggPrizes.size(); ++k) {
    sum += s->eggPrizes[k].count;
    if (sum > v) {
      nowPrizeType = static_cast<PrizeType>(k);
      break;
    }
  }
  nowPrizeId += 1;
}

// Nothing is drawn at random here: the amount is the one configured for the kind in this stage,
// and 0 for a kind outside the list.
float EasterEgg::RandomPrizeCount(int type) const {
  const Stage* s = CurrentStage();
  if (!s || type < 0 || static_cast<size_t>(type) >= s->eggPrizeCounts.size()) return 0;
  return static_cast<float>(s->eggPrizeCounts[static_cast<size_t>(type)]);
}

// Books what can be granted at once. Coins fall through to the default, as BreakEggData records
// them as a debt, and so do the kinds from BOX on.
void EasterEgg::CollectPrizeData(int type, int count) {
  switch (static_cast<PrizeType>(type)) {
    case PrizeType::TICKET:
      SlotShop::Inst().AddTicketCount(count);
      break;
    case PrizeType::DIAMOND:
      SlotShop::Inst().AddDiamondCount(count);
      break;
    case PrizeType::HAMMER:
      hammerCount += count;
      break;
    case PrizeType::COIN10:
      // Each unit raises the coins of the end prize by a tenth: a count of 2 adds 0.2 to coinUp.
      coinUp += 0.1f * static_cast<float>(count);
      break;
    case PrizeType::RABBIT:
      if (nowRabbitId >= 0 && nowRabbitId < static_cast<int32_t>(sixRabbits.size())) {
        rabbitCount += 1;
        sixRabbits[static_cast<size_t>(nowRabbitId)] = false;
        rabbitShowId = nowRabbitId;
        nowRabbitId += 1;
      } else {
        core::Log::Errorf("egg hunt {}: a seventh rabbit in the configuration; ignored", package);
      }
      break;
    default:
      break;
  }
  // ProduceNextPrize has already advanced nowPrizeId, so equality with the list size means that
  // the stage's last egg has just been booked.
  if (!prizeIdxs.empty() && static_cast<size_t>(nowPrizeId) == prizeIdxs.size()) ToNext();
}

void EasterEgg::ToNext() {
  // After the last stage the grid stays broken, so LeftEgg is 0 and the hunt also counts as full.
  if (nowStageId + 1 >= static_cast<int32_t>(stages.size())) {
    end = true;
    return;
  }
  nowStageId += 1;
  RecomputeProgressMax();
  nowPrizeId = 0;
  // Shuffled directly, because EnsureOrders only fills an empty list and would leave the old
  // stage's order in place.
  SlotTools::Shuffle(prizeIdxs);
  if (nowStageId + 1 == static_cast<int32_t>(stages.size())) {
    // The last stage keeps a rabbit for its ninth egg.
    int32_t s = 0;
    // Sums the counts of the kinds before the rabbit, which gives the first draw that
    // ProduceNextPrize maps to it. With 7 eggs ahead of the rabbit that is draw 7; swapped to the
    // end of the order, it comes up last. Without a rabbit the sum matches no draw and the order
    // stays as shuffled.
    for (const SlotPrize& p : stages[static_cast<size_t>(nowStageId)].eggPrizes) {
      if (p.type == "rabbit") break;
      s += p.count;
    }
    auto it = std::find(prizeIdxs.begin(), prizeIdxs.end(), s);
    if (it != prizeIdxs.end() && !prizeIdxs.empty()) std::iter_swap(it, prizeIdxs.end() - 1);
  }
  nineEggs.assign(kEggs, true);
}

std::optional<num::BigInt> EasterEgg::CollectEndPrize() {
  // Due from the sixth rabbit on, even if eggs are left, and paid once.
  if (rabbitCount < kRabbits || endPrizeCollect || stages.empty()) return std::nullopt;
  const std::vector<SlotPrize>& p = stages.back().prizes;
  endPrizeCollect = true;
  // The end prize is read by position: coins, then tickets, then diamonds. A short list yields 0
  // for what it lacks.
  auto at = [&p](size_t k) { return k < p.size() ? p[k].count : 0; };
  if (at(1) != 0) SlotShop::Inst().AddTicketCount(at(1));
  if (at(2) != 0) SlotShop::Inst().AddDiamondCount(at(2));
  // The bonus is applied before the bet: 200 units with a coinUp of 0.5 become 300, and a fraction
  // is cut off. The product with the bet is made in BigInt, so it cannot overflow.
  const auto units = static_cast<int64_t>((1.0f + coinUp) * static_cast<float>(at(0)));
  num::BigInt coins = num::BigInt(units) * num::BigInt(SlotTools::HistoryBet());
  if (SlotPlayer* player = SlotPlayer::Inst()) player->UpdateGold(coins, true);
  ActivityStats::Book(package, "end prize", coins);
  return coins;
}

}  // namespace Zeph::Activity
