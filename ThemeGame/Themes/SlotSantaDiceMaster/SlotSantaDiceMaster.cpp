/*
 * Runs the dice board: bets fill a bar, a full bar earns a die, and a spent die moves the player
 * round a ring of cells whose prizes are paid on landing. Move changes the position and starts the
 * hop, which ends in MoveEnd; that picks the prize and, after the landing light, Landed pays it or
 * moves on again. Items fill the level's target, and a full target must be collected before the
 * next roll. SpendDie holds the commit, and Landed releases it once the outcome is settled. Save
 * and Read carry the state between sessions.
 */
#include "ThemeGame/Themes/SlotSantaDiceMaster/SlotSantaDiceMaster.h"

// Index:
// [SECTION] configuration
// [SECTION] life cycle (Init, Reset, record)
// [SECTION] bets and dice
// [SECTION] rolls, moves and landings
// [SECTION] targets and levels

#include <algorithm>
#include <utility>

#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "SlotCore/SDK/OrvelSdk.h"
#include "SlotCore/SlotCore/Assets/AssetManager.h"
#include "SlotCore/SlotCore/PopupQueue.h"
#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "SlotCore/SlotCore/SlotActivity/ActivityStats.h"
#include "SlotCore/SlotCore/SlotActivity/SlotActivityMaster.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotDBCommit.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotEvent/UniValue.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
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
#include "platform/ui/Window.h"

namespace {

// IsFresh treats a missing key as true, and Reset stores true again for a new edition.
constexpr const char* kFreshKey = "_santa_fresh_";

// The game screen's shared activity icon may lack the dice's pages: quietly skipped.
void SelectPage(const std::shared_ptr<ui::Component>& c, std::string_view controller, std::string_view page) {
  if (!ui::Alive(c)) return;
  if (auto ctl = c->FindController(controller); ctl && ctl->PageIndex(page) >= 0) ctl->SetSelectedPage(page);
}

// The bar's size is 1.1 times the experience the next level needs: 1000 gives 1100. Without a
// player it is 0, which UpdateProgess takes as a bar that cannot fill. The product is a float, so
// large values are rounded.
uint64_t DieProgressMax() {
  const SlotPlayer* player = SlotPlayer::Inst();
  return player ? static_cast<uint64_t>(static_cast<float>(player->NextLevelExp()) * 1.1f) : 0;
}

}  // namespace

// [SECTION] configuration

SlotSantaDiceMaster::RouterLevel::RouterLevel(const json::Node& j) {
  const json::Node target = j["target"];
  targetName = target["name"].AsString();
  targetType = static_cast<uint16_t>(target["type"].AsInt(0));
  targetCount = target["count"].AsInt(0);
  // All three entries are made, in this order, with a count of 0 for one the configuration lacks.
  // CollectTargetPrize depends on the coin entry being there, since its branch is the one that
  // moves to the next level.
  const json::Node tp = j["targetPrizes"];
  for (const char* key : {"coin", "ticket", "scratch-card"})
    prizes.emplace_back(key, tp[key].AsInt(0), false);
  for (const json::Node& p : j["points"]) {
    RouterPoint rp;
    rp.id = p["id"].AsInt(-1);
    rp.cubeType = static_cast<uint16_t>(p["cell"]["type"].AsInt(0));
    rp.prizeType = static_cast<uint16_t>(p["prize"]["type"].AsInt(0));
    rp.prizeCount = p["prize"]["count"].AsInt(0);
    // Positions run from 0 to kCells - 1, and a point without an id reads as -1, so neither kind
    // of stray could be landed on.
    if (rp.id < 0 || rp.id >= kCells) {
      core::Log::Errorf("dice board: a point at cell {} is off the board; left out", rp.id);
      continue;
    }
    rps.push_back(rp);
  }
}

SlotSantaDiceMaster::SlotSantaDiceMaster(const json::Node& j) : SlotHotMaster(j) {}

// Null before the configuration is read and for an index past the last level. The pointer leads
// into levels, so it must not be kept across Dispose, which empties the list.
const SlotSantaDiceMaster::RouterLevel* SlotSantaDiceMaster::GetCurrentLevel() const {
  return nowLevel < levels.size() ? &levels[nowLevel] : nullptr;
}

// Gives an index into the level's rps, not a cell number: on cell 5, with points at cells 0, 3 and
// 5, it gives 2. If two points share a cell the first one counts, and -1 means the cell has no
// point or there is no level.
int SlotSantaDiceMaster::GetPrizeId() const {
  const RouterLevel* level = GetCurrentLevel();
  if (!level) return -1;
  for (size_t k = 0; k < level->rps.size(); ++k)
    if (level->rps[k].id == nowPos) return static_cast<int>(k);
  return -1;
}

bool SlotSantaDiceMaster::PackagePresent() {
  return SlotTools::AddPackage(package) != nullptr;
}

std::optional<std::string> SlotSantaDiceMaster::ConfigText() {
  return AssetManager::GetFileText(package, "config.json");
}

int32_t SlotSantaDiceMaster::DiceCount() {
  return SlotShop::Inst().GetSantaDiceCount();
}

bool SlotSantaDiceMaster::IsFresh() const {
  return SlotDB::Default().GetBool(kFreshKey, true);
}

// [SECTION] life cycle (Init, Reset, record)

void SlotSantaDiceMaster::CheckCatch() {
  // A configuration without a level has no board to show, whatever the registry asks later.
  isCatch = PackagePresent() && (!init || !levels.empty());
}

// The record is read before the configuration, so its level and cell can be checked against the
// real levels only further down. The events are registered last, and an ended board returns before
// that, so it gathers no bets.
void SlotSantaDiceMaster::Init() {
  CheckCatch();
  Read();
  SlotHotMaster::Init();
  MakeValid();
  if (!PackagePresent()) return;
  const std::optional<std::string> text = ConfigText();
  if (!text) {
    core::Log::Errorf("{} have not config.json file", package);
    return;
  }
  // Levels from an earlier Init are kept. Dispose clears them, and the next Init then parses the
  // text again.
  if (levels.empty()) {
    for (const json::Node& l : json::Parse(*text))
      levels.emplace_back(l);
  }
  if (levels.empty()) {
    core::Log::Errorf("dice board {}: \"config.json\" holds no level; the board is left out", package);
    CheckCatch();
    return;
  }
  if (nowLevel >= levels.size() || nowPos < 0 || nowPos >= kCells) {
    core::Log::Errorf("dice board {}: the record's level {} or cell {} is off the board; clamped", package,
                      nowLevel, nowPos);
    // The list is known not to be empty here, so size() - 1 cannot wrap. A record at level 7 with
    // 5 levels becomes 4, the last index.
    nowLevel = static_cast<uint16_t>(std::min<size_t>(nowLevel, levels.size() - 1));
    nowPos = std::clamp(nowPos, 0, kCells - 1);
  }
  if (!Valid() || !IsUnlocked()) return;
  // A size of 0 would keep the bar from ever filling, so a record that brings none gets one here.
  if (progressMax == 0) progressMax = DieProgressMax();
  if (end) return;
  RegisterGameEvent("level-up", [this](const UniValue& v) { OnLevelUp(v); });
  RegisterGameEvent("bet", [this](const UniValue& v) { OnBet(v); });
  RegisterGameEvent("collect-fragments", [this](const UniValue& v) { OnCollectFragments(v); });
}

void SlotSantaDiceMaster::Dispose() {
  SlotHotMaster::Dispose();
  SlotCommit::Release(this);
  levels.clear();
  progressBar.reset();
  // Held aside so that the board's window can still be closed last, after ForgetScreen and after
  // the popups.
  std::shared_ptr<ui::Window> w = window;
  ForgetScreen();
  for (auto* popup : {&rollWindow, &collectWindow, &minusWindow, &playWindow, &howToWindow}) {
    if (*popup && ui::Alive(*popup)) SlotTools::ClosePopupWindow(*popup, true);
    popup->reset();
  }
  if (w && ui::Alive(w)) SlotTools::ClosePopupWindow(w, true);
}

void SlotSantaDiceMaster::Reset() {
  SlotHotMaster::Reset();
  SlotDB::Default().SetBool(kFreshKey, true);
  ActivityStats::Count(package, "new editions");
  // Counted before the next line takes the dice away, as DiceCount would no longer show how many
  // were lost.
  ActivityStats::Histogram(package, "dice taken by a new edition", DiceCount());
  SlotShop::Inst().AddSantaDiceCount(-DiceCount());
  nowLevel = 0;
  end = false;
  targetCompleteCount = 0;
  completeCount += 1;
  nowPos = 0;
  prisonCount = 0;
}

// The fields are written without names, so Read has to take them in this same order and with the
// same widths. A field added here must be added there at the same place. The numbers are salted
// and the two flags are not.
void SlotSantaDiceMaster::Save() {
  if (!init) return;
  SlotDB::SaveDB(name, kRecordVersion, [this](core::ByteWriter& w, int32_t, int32_t salt) {
    auto i32 = [&](int32_t v) { SlotDB::WriteInt(w, SlotDB::AddSalt(v, salt)); };
    i32(startTime);
    i32(endTime);
    i32(innerStartTime);
    i32(innerEndTime);
    i32(completeCount);
    i32(nowLevel);
    i32(nowPos);
    i32(targetCompleteCount);
    SlotDB::WriteBool(w, end);
    SlotDB::WriteUlong(w, SlotDB::AddSalt(progress, salt));
    SlotDB::WriteUlong(w, SlotDB::AddSalt(progressMax, salt));
    i32(prisonCount);
    SlotDB::WriteBool(w, guideBox);
    i32(noCollectCount);
  });
}

void SlotSantaDiceMaster::Read() {
  // Read aside first: a damaged record changes nothing.
  struct Record {
    int32_t start = 0, stop = 0, innerStart = -1, innerEnd = -1, completeCount = 0, nowLevel = 0, nowPos = 0,
            targetCompleteCount = 0, prisonCount = 0, noCollectCount = 0;
    bool ended = false, guideBox = false;
    uint64_t progress = 0, progressMax = 0;
  } r;
  bool whole = false;
  auto readBody = [&r, &whole](core::ByteReader& rd, int32_t, int32_t salt) {
    // Blanked first, so that nothing from an earlier call stays in the result.
    r = Record();
    auto i32 = [&] { return SlotDB::SubSalt(SlotDB::ReadInt(rd), salt); };
    r.start = i32();
    r.stop = i32();
    r.innerStart = i32();
    r.innerEnd = i32();
    r.completeCount = i32();
    r.nowLevel = i32();
    r.nowPos = i32();
    r.targetCompleteCount = i32();
    r.ended = SlotDB::ReadBool(rd);
    r.progress = SlotDB::SubSalt(SlotDB::ReadUlong(rd), salt);
    r.progressMax = SlotDB::SubSalt(SlotDB::ReadUlong(rd), salt);
    r.prisonCount = i32();
    r.guideBox = SlotDB::ReadBool(rd);
    r.noCollectCount = i32();
    // No play takes a count below 0 or a bar past what a level's spins can bet.
    constexpr uint64_t kMostBar = 1'000'000'000'000'000;
    // The level is only checked against 0xFFFF, the most its 16-bit member can hold, because the
    // list of levels is not loaded yet. The cell can be checked fully, since kCells is fixed.
    const bool inRange = r.completeCount >= 0 && r.nowLevel >= 0 && r.nowLevel <= 0xFFFF && r.nowPos >= 0 &&
                         r.nowPos < kCells && r.targetCompleteCount >= 0 && r.prisonCount >= 0 &&
                         r.noCollectCount >= 0 && r.progress <= kMostBar && r.progressMax <= kMostBar;
    if (rd.ok() && !inRange) SlotDB::MarkDamaged(rd, "a count, cell or bar outside what play reaches");
    whole = rd.ok();
  };
  SlotDB::ReadDB(name, readBody, SlotDB::kAnyVersion, "the dice board starts over");
  if (!whole) return;
  innerStartTime = r.innerStart;
  innerEndTime = r.innerEnd;
  completeCount = r.completeCount;
  // Clamped again against the configuration once it is read.
  nowLevel = static_cast<uint16_t>(std::clamp(r.nowLevel, 0, 0xFFFF));
  nowPos = r.nowPos;
  targetCompleteCount = r.targetCompleteCount;
  end = r.ended;
  progress = r.progress;
  progressMax = r.progressMax;
  prisonCount = r.prisonCount;
  guideBox = r.guideBox;
  noCollectCount = r.noCollectCount;
  // Other start or end times mean that the record belongs to another edition. Reset runs after the
  // fields are copied, so completeCount goes on from its saved value: 2 becomes 3, while the level
  // and cell return to 0.
  if (r.start != startTime || r.stop != endTime) {
    innerStartTime = innerEndTime = -1;
    Reset();
  }
}

void SlotSantaDiceMaster::InitIcon(std::shared_ptr<ui::Button> btn, bool inTheme) {
  SlotHotMaster::InitIcon(std::move(btn), inTheme);
  // Looked up again for each icon. Without a live icon the bar is null, and UpdateProgess then
  // skips the drawing but still checks whether the bar is full.
  progressBar = ui::Alive(icon) ? icon->Child<ui::ProgressBar>("progressbar") : nullptr;
  UpdateIcon();
  UpdateProgess();
}

// [SECTION] bets and dice

void SlotSantaDiceMaster::OnLevelUp(const UniValue&) {
  // One level-up takes one off the sentence, and a player who is not in prison stays at 0.
  prisonCount = std::max(0, prisonCount - 1);
}

// A bet counts only while the icon is alive, its grandparent is visible and the board has not
// ended. The event must carry exactly a uint64_t; another integer type is logged and ignored.
void SlotSantaDiceMaster::OnBet(const UniValue& v) {
  if (!ui::Alive(icon) || end) return;
  ui::Component* holder = icon->parent() ? icon->parent()->parent() : nullptr;
  if (!holder || !holder->visible()) return;
  if (v.type() != typeid(uint64_t)) {
    core::Log::Warning("dice board: \"bet\" without an unsigned 64-bit bet; ignored");
    return;
  }
  uint64_t bet = v.Get<uint64_t>();
  // Caps what one spin adds to the bar at the game's own maximum: a bet of 500 with a maximum of
  // 200 adds 200. With no game running the bet counts in full.
  if (ILegacySlotGame* game = LegacySlot::SlotGame::Inst()) bet = std::min(bet, game->GetMaxBetPerLine(-1));
  progress += bet;
  UpdateProgess();
  UpdateIcon();
}

void SlotSantaDiceMaster::UpdateProgess() {
  // An ended board shows a full bar but keeps progress at 0, so it cannot earn another die.
  if (end) {
    progress = 0;
    if (ui::Alive(progressBar)) {
      progressBar->SetMax(100);
      progressBar->TweenValue(100, 0.5);
    }
    return;
  }
  // The bar is drawn in percent: 550 of 1100 tweens to 50. A size of 0 is drawn as empty, which
  // also avoids a division by zero.
  if (ui::Alive(progressBar)) {
    progressBar->SetMax(100);
    const float to =
        progressMax == 0 ? 0.0f : static_cast<float>(progress) / static_cast<float>(progressMax) * 100.0f;
    progressBar->TweenValue(to, 0.5);
  }
  if (progressMax != 0 && progress >= progressMax) {
    // Emptied before the event goes out, so a handler that comes back here does not find the bar
    // full a second time. The excess is dropped: 1300 against 1100 leaves 0, not 200. The die
    // itself is added in OnCollectFragments.
    progress = 0;
    SlotEvent::Trigger("collect-hot-item", std::any(SlotHotItem(package, "wheel", 1)));
  }
}

void SlotSantaDiceMaster::UpdateIcon() {
  if (!ui::Alive(icon)) return;
  const int32_t dice = DiceCount();
  SelectPage(icon, "c1", "progress");
  SelectPage(icon, "notice", dice > 0 ? "yes" : "no");
  if (dice > 0) {
    if (auto tip = std::dynamic_pointer_cast<ui::TextField>(icon->FindChild("tip_num")))
      tip->SetText(std::to_string(dice));
  }
}

void SlotSantaDiceMaster::ResumeSpin() {
  if (ILegacySlotGame* game = LegacySlot::SlotGame::Inst()) game->AfterReelDoneReCheck();
}

// Handles only the "wheel" item. Every path past this test ends in ResumeSpin, directly on an
// ended board or through the popup queue after the fly.
void SlotSantaDiceMaster::OnCollectFragments(const UniValue& v) {
  if (v.type() != typeid(std::string) || v.Get<std::string>() != "wheel") return;
  if (end) {
    ResumeSpin();
    return;
  }
  // Sized anew for each die, so the bar follows the player's current level.
  progressMax = DieProgressMax();
  // Held strongly: a registry refresh during the fly must not lose the die or the spin.
  auto self = std::static_pointer_cast<SlotSantaDiceMaster>(shared_from_this());
  CollectItem(
      "ui://common/public", "light", "wheel3",
      [self](bool flown) {
        // The die is added whether or not the item really flew; flown only decides if the light
        // plays.
        SlotShop::Inst().AddSantaDiceCount(1);
        self->UpdateIcon();
        self->UpdateProgess();
        if (flown && ui::Alive(self->icon)) {
          if (auto light = self->icon->Child<ui::SkeletonLoader>("light"))
            SkeletonLoaderExtend::SafelyPlayOnce(light, "blast");
        }
        ActivityStats::Count(self->package, "dice");
        // The play popup is offered when the new count is a multiple of 5, as when 4 dice become
        // 5, and not in prison, where SpendDie would refuse the roll. It is pushed ahead of
        // ResumeSpin, so the spin goes on after it.
        if (DiceCount() % 5 == 0 && self->prisonCount == 0) {
          ActivityStats::Count(self->package, "play popups queued");
          ActivityStats::Histogram(self->package, "dice at a play popup", DiceCount());
          PopupQueue::Inst().PushWindow([self] { self->PopupPlay(); });
        }
        PopupQueue::Inst().PushWindow([self] { self->ResumeSpin(); });
        PopupQueue::Inst().StartWindowQueue();
      },
      0.5f, nullptr);
}

// [SECTION] rolls, moves and landings

void SlotSantaDiceMaster::ChangeWs() {
  const RouterLevel* level = GetCurrentLevel();
  // After a long walk without a collected target item, the draw is steered to one help cell. The
  // cell is picked once among prizes of kind 8 and up and kept until CollectTarget clears it, so
  // later rolls aim at the same place.
  if (level && noCollectCount >= 2 * kCells) {
    if (helpId < 0) {
      std::vector<int32_t> candidates;
      for (const RouterPoint& p : level->rps)
        if (p.prizeType >= 8) candidates.push_back(p.id);
      if (!candidates.empty())
        helpId = candidates[static_cast<size_t>(
            SlotRandom::GetSlotRandom(0, static_cast<int>(candidates.size()) - 1))];
    }
    // Only a help cell 1 to 6 cells ahead can be reached with one die. One farther off, or past
    // the ring's wrap, leaves the equal weights in place for this roll.
    const int d = helpId - nowPos;
    if (helpId >= 0 && d >= 1 && d <= 6) {
      // The weight goes on the sector that moves d cells, so the die lands on the help cell.
      const int sector = d == 1 ? 0 : 7 - d;
      for (int i = 0; i < 6; ++i) {
        ws[static_cast<size_t>(2 * i)] = i + 1;
        ws[static_cast<size_t>(2 * i + 1)] = i == sector ? 600 : 0;
      }
      return;
    }
  }
  ws = kEqualWs;
}

int SlotSantaDiceMaster::DrawSector() {
  return SlotTools::RandomSelect(ws, 600, 2, 1);
}

// The sector is written only when the die was spent; after a refusal the caller's value is
// unchanged. The weights are set in SpendDie, so the draw has to follow it.
SlotSantaDiceMaster::RollRefusal SlotSantaDiceMaster::Roll(int& sector) {
  const RollRefusal refusal = SpendDie();
  if (refusal == RollRefusal::None) sector = std::clamp(DrawSector(), 0, 5);
  return refusal;
}

// The refusals are tested before anything is taken, so a refused roll costs no die. A full target
// comes first: a player who is also in prison is told to collect the prize.
SlotSantaDiceMaster::RollRefusal SlotSantaDiceMaster::SpendDie() {
  if (IsTargetFull()) {
    OrvelSdk::Instance().Toast("please collect prize");
    return RollRefusal::TargetFull;
  }
  if (prisonCount > 0) {
    PopupPrison();
    return RollRefusal::Prison;
  }
  if (DiceCount() <= 0) {
    OrvelSdk::Instance().Toast("no wheel");
    return RollRefusal::NoDice;
  }
  SlotShop::Inst().AddSantaDiceCount(-1);
  // The die spent and where it lands (with what the landing pays) go in together.
  SlotCommit::Hold(this);
  UpdateIcon();
  ChangeWs();
  // The limit on chained moves is counted per die, so it starts again with each one.
  chainedMoves = 0;
  return RollRefusal::None;
}

// The position is final before the hop starts; path only tells the animation which cells to pass.
// A landing on a step cell comes back here with special set, and go chooses the direction.
void SlotSantaDiceMaster::Move(int step, bool special, bool go) {
  // A step cell's move keeps a revealed mystery showing its prize.
  if (!special) ResetUnknownCell();
  if (step <= 0) return;
  // Two step cells that point at each other would send the player back and forth without end, so
  // the chain is cut at kMaxChainedMoves.
  if (++chainedMoves > kMaxChainedMoves) {
    core::Log::Errorf("dice board {}: step cells lead into each other past {} moves; the move ends", package,
                      kMaxChainedMoves);
    return;
  }
  std::vector<int> path;
  for (int k = 0; k < step; ++k) {
    if (go) {
      nowPos += 1;
      noCollectCount += 1;
    } else {
      nowPos -= 1;
      noCollectCount -= 1;
      // The ring is closed both ways: a step back from cell 0 gives kCells - 1, and a step forward
      // from there gives 0 through the remainder below.
      if (nowPos < 0) nowPos = kCells - 1;
    }
    nowPos %= kCells;
    path.push_back(nowPos);
  }
  // Held weakly, so a board disposed of during the hop is not landed on. The three -1 values mark
  // a plain landing, whose prize MoveEnd takes from the cell.
  std::weak_ptr<SlotSantaDiceMaster> weak = Self();
  Hop(path, [weak] {
    if (auto self = weak.lock()) self->MoveEnd(-1, -1, -1);
  });
}

// Draws one of the level's own points, each equally likely, and returns its cell type, prize type
// and count in that order. An empty result means that no point qualifies. Kind 6 is left out, so a
// mystery cannot reveal another mystery; kinds 8 and up are left out too.
std::vector<int32_t> SlotSantaDiceMaster::GetUnknownPrize() const {
  const RouterLevel* level = GetCurrentLevel();
  std::vector<const RouterPoint*> pool;
  if (level) {
    for (const RouterPoint& p : level->rps)
      if (p.prizeType < 6 || p.prizeType == 7) pool.push_back(&p);
  }
  if (pool.empty()) return {};
  const RouterPoint* p =
      pool[static_cast<size_t>(SlotRandom::GetSlotRandom(0, static_cast<int>(pool.size()) - 1))];
  return {p->cubeType, p->prizeType, p->prizeCount};
}

// A uType of 0 or more is a prize revealed by a mystery and replaces the cell's own kind and
// count. A cell without a point, or a kind outside 0 to 17, ends the landing here with nothing
// paid.
void SlotSantaDiceMaster::MoveEnd(int uType, int uCount, int /*uCubeType*/) {
  const int id = GetPrizeId();
  if (id < 0) return;
  const RouterPoint& point = GetCurrentLevel()->rps[static_cast<size_t>(id)];
  int kind = point.prizeType;
  int count = point.prizeCount;
  const bool revealed = uType >= 0;
  if (revealed) {
    kind = uType;
    count = uCount;
  }
  if (kind < 0 || kind > 17) return;
  // The revealed prize of a mystery is a second pass on the same cell, so it is not counted again.
  if (!revealed && helpId >= 0 && nowPos == helpId) ++helpHits;
  SlotAudio::Inst().PlaySoundLong(kind == 1 || kind == 7 ? "christmas_chengfa" : "christmas_reward");
  std::weak_ptr<SlotSantaDiceMaster> weak = Self();
  LandingLight(revealed, kind, count, [weak, kind, count] {
    if (auto self = weak.lock()) self->Landed(kind, count);
  });
}

void SlotSantaDiceMaster::Landed(int kind, int count) {
  // Told before the prize is handled, so a step or a mystery is reported as a landing of its own,
  // followed by the one it leads to.
  if (landingListener) landingListener(kind, count);
  SlotCommit::Touch();
  // A move or a mystery lands again, and items count when their flight ends:
  // the roll's saves wait for them.
  bool landed = true;
  switch (kind) {
    case 0:
    case 4:
      PopupCollect(kind, count);
      break;
    case 1: {
      SlotPlayer* player = SlotPlayer::Inst();
      if (!player) break;
      // The penalty is the count times the historic bet: 3 at a bet of 1000 asks for 3000, and a
      // player holding 2000 loses 2000. The popup is given the amount really taken.
      num::BigInt coins = num::BigInt(count) * num::BigInt(SlotTools::HistoryBet());
      // A penalty takes at most what the player has.
      if (coins > player->GetGold()) coins = player->GetGold();
      if (coins.Sign() > 0) {
        player->UpdateGold(coins, false);
        ActivityStats::Book(package, "penalty", num::BigInt(0) - coins);
      }
      PopupPenalty(coins);
      break;
    }
    case 2:
    // Kind 2 goes forward and kind 3 back. The move ends in another landing, and that one decides
    // about the release.
    case 3:
      landed = false;
      Move(count, true, kind == 2);
      break;
    case 7:
      prisonCount += count;
      UpdateWheelCountUI();
      PopupPrison();
      break;
    case 6: {
      const std::vector<int32_t> prize = GetUnknownPrize();
      // An empty draw counts as landed, so the commit is released with nothing paid. Otherwise the
      // three values go to MoveEnd reordered, as it takes the prize type first and the cell type
      // last.
      landed = prize.size() != 3;
      if (!landed) MoveEnd(prize[1], prize[2], prize[0]);
      break;
    }
    case 5:
    case 8:
    case 9:
    case 10:
    case 11:
    case 12: {
      // An ended board takes no more items: it breaks with landed still true, so the commit is
      // released below. Otherwise the flight's callback releases it.
      if (end) break;
      landed = false;
      std::weak_ptr<SlotSantaDiceMaster> weak = Self();
      FlyItems(kind, count, [weak, kind, count] {
        auto self = weak.lock();
        if (!self) return;
        SlotCommit::Touch();
        SlotCommit::Release(self.get());
        if (kind == 5) {
          SlotShop::Inst().AddSantaDiceCount(count);
          self->UpdateIcon();
          self->UpdateWheelCountUI();
        } else {
          self->CollectTarget(count);
          self->UpdateTargetUi(false);
        }
      });
      break;
    }
    // Kinds 13, 14 and 15 ask the album for bags 1, 2 and 3, hence kind - 12. Without a valid
    // album nothing opens.
    case 13:
    case 14:
    case 15: {
      std::shared_ptr<SlotHotMaster> album = SlotActivityMaster::Inst().GetHotMaster("pack_cardmain");
      if (album && album->Valid())
        album->PopupGetBag(
            kind - 12, count, package, [] {}, nullptr, true);
      break;
    }
    default:  // 16, 17: chests and prize cards
      PopupPrizes(kind, count);
      break;
  }
  if (landed) SlotCommit::Release(this);
}

// [SECTION] targets and levels

void SlotSantaDiceMaster::CollectTarget(int count) {
  // A collected item ends the help: the walk is counted from 0 again and the next help cell is
  // picked anew.
  noCollectCount = 0;
  helpId = -1;
  targetCompleteCount += count;
}

// Reaching past the target counts as full too: 6 of 5 is enough. An ended board is not full, so it
// asks for no further collect.
bool SlotSantaDiceMaster::IsTargetFull() const {
  const RouterLevel* level = GetCurrentLevel();
  return level && targetCompleteCount >= level->targetCount && !end;
}

// Pays the full target's prizes from the box at start and moves to the next level. A second call
// does nothing until the new target is full, because UpdateLevel sets the collected count back to
// 0.
void SlotSantaDiceMaster::CollectTargetPrize(std::shared_ptr<ui::Object> start) {
  const RouterLevel* level = GetCurrentLevel();
  if (!level || !IsTargetFull()) return;
  // The prizes and last are taken before UpdateLevel changes nowLevel inside the loop. The copy
  // also keeps the loop independent of levels while the events and payouts run.
  const std::vector<SlotPrize> prizes = level->prizes;
  const bool last = nowLevel + 1u >= levels.size();
  for (const SlotPrize& p : prizes) {
    if (p.type == "coin") {
      const num::BigInt coins = num::BigInt(p.count) * num::BigInt(SlotTools::HistoryBet());
      PayCoins(coins, "level box");
      SlotUIMaster::Inst().Trigger(SlotUIMSG::COLLECT_COIN_START, std::any(window));
      // The end prize is paid before UpdateLevel marks the board as ended. UpdateLevel in turn
      // runs before the coins fly, so the saved level does not depend on the animation finishing.
      if (last) CollectEndPrizes();
      UpdateLevel();
      std::weak_ptr<SlotSantaDiceMaster> weak = Self();
      // Set before the action starts, so that a callback run at once still leaves it false. The
      // roll command waits while it is set.
      boxOpening = true;
      SlotTools::CreateCoinAction(start, Coins64(coins), [weak](bool done) {
        if (!done) return;
        SlotUIMaster::Inst().Trigger(SlotUIMSG::COLLECT_COIN_END);
        auto self = weak.lock();
        if (!self) return;
        self->boxOpening = false;
        self->Redraw();
      });
    } else if (p.type == "ticket") {
      // The configuration's "ticket" means scratch cards and "scratch-card" tickets.
      SlotShop::Inst().AddCardCount(p.count);
      SlotTools::CreateScratchAction(start, nullptr, p.count, nullptr, 1, rotation);
      SlotUIMaster::Inst().Trigger(SlotUIMSG::UPDATE_SCRATCH_CARD);
    } else if (p.type == "scratch-card") {
      SlotShop::Inst().AddTicketCount(p.count);
    }
  }
}

// The one place where won coins are added, booked and reported, so the listener hears of both the
// box and the end prize.
void SlotSantaDiceMaster::PayCoins(const num::BigInt& coins, std::string_view kind) {
  if (SlotPlayer* player = SlotPlayer::Inst()) player->UpdateGold(coins, true);
  ActivityStats::Book(package, kind, coins);
  if (paidListener) paidListener(kind, coins);
}

// The first of endPrizes is multiplied by the historic bet, while the tickets and diamonds are
// fixed counts.
void SlotSantaDiceMaster::CollectEndPrizes() {
  const num::BigInt coins = num::BigInt(endPrizes[0]) * num::BigInt(SlotTools::HistoryBet());
  PayCoins(coins, "end prize");
  std::shared_ptr<ui::Object> from;
  // The coins fly from the first child of the reward component. Without one there is only no
  // animation, as the coins are already paid.
  if (ui::Alive(rewardComp) && rewardComp->numChildren() > 0) from = rewardComp->GetChildAt(0);
  if (from) SlotTools::CreateCoinAction(from, Coins64(coins), nullptr);
  SlotShop::Inst().AddTicketCount(endPrizes[1]);
  SlotShop::Inst().AddDiamondCount(endPrizes[2]);
  ActivityStats::Count(package, "boards ended");
}

std::string SlotSantaDiceMaster::DebtId() const {
  return "dice:" + package;
}

// Called once per collected target. Past the last level the board ends and the index steps back:
// with 5 levels 4 becomes 5, then 4 again, so GetCurrentLevel still finds a level. Otherwise the
// next level starts at cell 0 with nothing collected.
void SlotSantaDiceMaster::UpdateLevel() {
  nowLevel += 1;
  if (nowLevel >= levels.size()) {
    end = true;
    nowLevel = static_cast<uint16_t>(levels.empty() ? 0 : levels.size() - 1);
    targetCompleteCount = 0;
    completeCount += 1;
  } else {
    targetCompleteCount = 0;
    nowPos = 0;
    if (ui::Alive(lightSkeleton)) lightSkeleton->SetVisible(false);
    lightSkeleton.reset();
  }
  ActivityStats::Count(package, "levels done");
  // Saved last, so that the record holds the new level together with its cell and count.
  Save();
}
