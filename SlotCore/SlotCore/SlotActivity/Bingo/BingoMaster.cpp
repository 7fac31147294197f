/*
 * Runs the state of a bingo activity: a meter that turns bets into balls, a stored card of 24
 * numbers, the stages played on it and a series of up to ten bingos. Bets raise the meter; a full
 * meter posts a hot item, and the balls are added when the matching "collect-fragments" event
 * comes back. Within a stage, ballSlotNumbers holds the balls drawn and drawnNumbers the ones
 * already marked, and a line counts once the marks cover a pattern allowed for that stage. Each
 * bingo clears the stage and raises completeCount, from which the step rewards due are worked out.
 * SlotDB holds the lasting copy of this state, so Init has to load it before the counters mean
 * anything.
 */
#include "SlotCore/SlotCore/SlotActivity/Bingo/BingoMaster.h"

// Index: [SECTION] tables · [SECTION] life · [SECTION] meter and balls ·
// [SECTION] icons · [SECTION] card and stages · [SECTION] series

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "SlotCore/SlotCore/Assets/AssetManager.h"
#include "SlotCore/SlotCore/PopupQueue.h"
#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "SlotCore/SlotCore/SlotActivity/ActivityStats.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotDBCommit.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/UniValue.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "SlotCore/SlotCore/SlotShop/SlotShop.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/List.h"
#include "platform/ui/Loader.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

namespace {

// The stored keys' suffixes.
constexpr const char* kCycleEnd = "-cycle-end-time-";
constexpr const char* kDetailShown = "-detail-shown-";
constexpr const char* kBalls = "-available-ball-count-";
constexpr const char* kProgress = "-spin-reward-progress-";
constexpr const char* kProgressMax = "-spin-reward-progress-max-";
constexpr const char* kCompleteCount = "-complete-count-";
constexpr const char* kStepClaimed = "-step-reward-claimed-count-";
constexpr const char* kFinalPending = "-final-reward-pending-";
constexpr const char* kBoard = "-board-numbers-";
constexpr const char* kChestStage = "-chest-stage-";
constexpr const char* kChestPositions = "-chest-positions-";
constexpr const char* kDrawnStage = "-drawn-stage-";
constexpr const char* kDrawn = "-drawn-numbers-";
constexpr const char* kPlanStage = "-ball-plan-stage-";
constexpr const char* kPlan = "-ball-plan-numbers-";
constexpr const char* kPlanLine = "-ball-plan-line-";

// What belongs to one stage and goes with each bingo. The board key is left out because a card can
// outlive a stage.
constexpr std::array<const char*, 7> kStageKeys = {kChestStage, kDrawnStage, kDrawn,         kPlanStage,
                                                   kPlan,       kPlanLine,   kChestPositions};

bool Contains(const std::vector<int>& list, int v) {
  return std::find(list.begin(), list.end(), v) != list.end();
}

SlotDB& Store() {
  return SlotDB::Default();
}

// A missing component, controller or page is ignored, so callers can select pages on icons whose
// layouts differ.
void SelectPage(const std::shared_ptr<ui::Component>& c, int controller, int page) {
  if (!ui::Alive(c) || c->numControllers() <= controller) return;
  const auto& ctl = c->ControllerAt(controller);
  if (page >= 0 && page < ctl->pageCount()) ctl->SetSelectedIndex(page);
}

// Gives null for a dead object or one without a parent, so the result can be passed straight to
// another ParentOf or Alive call.
template <class T = ui::Component>
std::shared_ptr<T> ParentOf(const std::shared_ptr<ui::Object>& o) {
  ui::Component* parent = ui::Alive(o) ? o->parent() : nullptr;
  return parent ? parent->As<T>() : nullptr;
}

}  // namespace

// [SECTION] tables

const std::vector<std::vector<int>>& BingoMaster::WinningPatterns() {
  // Entries are cell codes, column * 15 + row, with columns from 0 and rows from 1. Code 49 is
  // column 3, row 4, and code 33 is the centre. StageWinningLines refers to these patterns by
  // position counted from 1, so inserting or reordering one changes the stages that use it.
  static const std::vector<std::vector<int>> kPatterns = {
      {1, 2, 3, 4, 5},
      {16, 17, 18, 19, 20},
      {31, 32, 33, 34, 35},
      {46, 47, 48, 49, 50},
      {61, 62, 63, 64, 65},
      {1, 16, 31, 46, 61},
      {2, 17, 32, 47, 62},
      {3, 18, 33, 48, 63},
      {4, 19, 34, 49, 64},
      {5, 20, 35, 50, 65},
      {1, 17, 33, 49, 65},
      {61, 47, 33, 19, 5},
      {1, 61, 33, 5, 65},
      {1, 61, 17, 47, 33, 19, 49, 5, 65},
      {31, 32, 3, 18, 33, 48, 63, 34, 35},
      {31, 17, 47, 3, 33, 63, 19, 49, 35},
      {16, 46, 2, 62, 33, 4, 64, 20, 50},
      {16, 46, 17, 47, 33, 19, 49, 20, 50},
      {2, 17, 47, 62, 33, 4, 19, 49, 64},
      {46, 32, 62, 18, 33, 48, 4, 34, 20},
      {16, 2, 32, 18, 33, 48, 34, 64, 50},
      {31, 17, 32, 47, 18, 33, 48, 34, 35},
      {31, 17, 32, 47, 3, 33, 63, 34, 35},
      {31, 32, 18, 33, 48, 19, 34, 49, 35},
      {31, 32, 3, 33, 63, 19, 34, 49, 35},
      {17, 32, 3, 18, 33, 48, 63, 19, 34},
      {31, 17, 3, 18, 33, 48, 63, 19, 35},
      {32, 47, 3, 18, 33, 48, 63, 34, 49},
      {31, 47, 3, 18, 33, 48, 63, 49, 35},
      {31, 17, 32, 47, 18, 33, 48, 19, 34, 49, 35},
      {17, 32, 47, 3, 18, 33, 48, 63, 19, 34, 49},
      {1, 17, 32, 47, 18, 33, 48, 19, 34, 49, 65},
      {61, 17, 32, 47, 18, 33, 48, 19, 34, 49, 5},
  };
  return kPatterns;
}

// Gives the pattern numbers that win at stage p, counted from 1 and with both ends of each range
// included. A p outside the table is clamped to the first or last stage.
const std::vector<int>& BingoMaster::StageWinningLines(int p) {
  auto range = [](int from, int to) {
    std::vector<int> v;
    for (int i = from; i <= to; ++i)
      v.push_back(i);
    return v;
  };
  static const std::array<std::vector<int>, kStages> kStagesLines = {
      range(1, 13),  range(1, 13),     range(14, 19), range(14, 21), range(18, 29),
      range(18, 29), {22, 24, 26, 28}, range(30, 33), range(30, 33), range(30, 33)};
  return kStagesLines[static_cast<size_t>(std::clamp(p, 0, kStages - 1))];
}

// Turns a card index (0 to 23, column by column) into a name such as the one for column 3, row 1
// at index 14. An index off the card gives an empty string.
std::string BingoMaster::CellName(int cardIndex) {
  if (cardIndex < 0 || cardIndex >= kCells) return {};
  // N has four cells: the centre is skipped.
  int column = 0;
  int row = 0;
  if (cardIndex < 10) {
    column = cardIndex / 5;
    row = cardIndex % 5 + 1;
  } else if (cardIndex < 14) {
    column = 2;
    const int k = cardIndex - 10;
    // Past row 2 the row moves on by one more: index 11 is row 2, while index 12 has k = 2 and
    // lands on row 4.
    row = k < 2 ? k + 1 : k + 2;
  } else {
    column = 3 + (cardIndex - 14) / 5;
    row = (cardIndex - 14) % 5 + 1;
  }
  return fmt::format("{}_{}", BoardColumns[static_cast<size_t>(column)], row);
}

// Maps a cell code to the card index, or to -1 for the centre and for rows 6 to 15, which the card
// does not hold. Code 49 gives column 3, row 4 and so index 14 + 0 + 3 = 17. The layout has to
// agree with CellName and with the column order in which boards are dealt.
int BingoMaster::CardIndexOfCode(int code) {
  if (code < 1) return -1;
  const int column = (code - 1) / 15;
  const int row = (code - 1) % 15 + 1;
  if (column > 4 || row > 5) return -1;
  if (column < 2) return column * 5 + row - 1;
  if (column == 2) return row == 3 ? -1 : 10 + (row < 3 ? row - 1 : row - 2);
  return 14 + (column - 3) * 5 + row - 1;
}

// Returns the position within the stage's own list, not the pattern number: at p = 6, whose list
// is 22, 24, 26, 28, completing pattern 24 gives 1. When several lines are complete the earliest
// in the list wins. The result is -1 for none, or for a board of the wrong size.
int BingoMaster::CompletedLine(int p, const std::vector<int>& board, const std::vector<int>& marks) {
  if (board.size() != static_cast<size_t>(kCells)) return -1;
  const std::vector<int>& lines = StageWinningLines(p);
  for (size_t i = 0; i < lines.size(); ++i) {
    bool complete = true;
    for (int code : WinningPatterns()[static_cast<size_t>(lines[i] - 1)]) {
      // The centre is free. It has no card index, so without this skip every pattern through it
      // would count as incomplete.
      if (code == 33) continue;
      const int at = CardIndexOfCode(code);
      if (at < 0 || !Contains(marks, board[static_cast<size_t>(at)])) {
        complete = false;
        break;
      }
    }
    if (complete) return static_cast<int>(i);
  }
  return -1;
}

// Accepts 24 distinct numbers, each within its column's span of 15; column 2, for example, takes
// 31 to 45. GetOrCreateBoardNumbers deals a new card when this fails.
bool BingoMaster::ValidBoard(const std::vector<int>& board) {
  if (board.size() != static_cast<size_t>(kCells)) return false;
  for (int i = 0; i < kCells; ++i) {
    const int column = i < 10 ? i / 5 : i < 14 ? 2 : 3 + (i - 14) / 5;
    const int n = board[static_cast<size_t>(i)];
    if (n < column * 15 + 1 || n > column * 15 + 15) return false;
    if (std::count(board.begin(), board.end(), n) != 1) return false;
  }
  return true;
}

// All or nothing: one bad or empty part, a trailing comma included, discards the entire list.
// "4,17" gives two numbers while "4,17," gives none, so callers cannot tell damaged text from an
// empty list by the result alone.
std::vector<int> BingoMaster::ParseList(std::string_view text) {
  std::vector<int> out;
  if (text.empty()) return out;
  size_t at = 0;
  // The test includes at == size so that a trailing comma is seen as an empty part and rejected.
  while (at <= text.size()) {
    const size_t comma = text.find(',', at);
    const std::string_view part = text.substr(at, comma == std::string_view::npos ? text.npos : comma - at);
    int v = 0;
    const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
    if (part.empty() || ec != std::errc() || end != part.data() + part.size()) return {};
    out.push_back(v);
    if (comma == std::string_view::npos) break;
    at = comma + 1;
  }
  return out;
}

std::string BingoMaster::JoinList(const std::vector<int>& list) {
  std::string out;
  for (size_t i = 0; i < list.size(); ++i) {
    if (i > 0) out += ',';
    out += std::to_string(list[i]);
  }
  return out;
}

// Keeps the filled share when the meter changes size: 50 of 100 becomes 150 of 300. A zero size on
// either side gives 0, which also avoids the division.
uint64_t BingoMaster::RescaleProgress(uint64_t progress, uint64_t oldSize, uint64_t newSize) {
  if (oldSize == 0 || newSize == 0) return 0;
  const double scaled =
      static_cast<double>(progress) / static_cast<double>(oldSize) * static_cast<double>(newSize);
  const uint64_t carried = static_cast<uint64_t>(std::floor(scaled));
  // Stays one short of full, so resizing alone cannot earn a ball pack: 100 of 100 becomes 299 of
  // 300.
  return carried >= newSize ? newSize - 1 : carried;
}

bool BingoMaster::IsBigStageCompleteCount(int n) {
  return std::find(BigStageCompleteCounts.begin(), BigStageCompleteCounts.end(), n) !=
         BigStageCompleteCounts.end();
}

// [SECTION] life

BingoMaster::BingoMaster(const json::Node& entry) : SlotHotMaster(entry) {}

BingoMaster::~BingoMaster() = default;

// The start time at the end keeps each run of the activity on its own keys, so a run with a new
// start time begins with nothing stored.
std::string BingoMaster::Key(std::string_view suffix) const {
  std::string key = package;
  key += suffix;
  key += std::to_string(startTime);
  return key;
}

void BingoMaster::SaveStore() {
  Store().Save();
}

bool BingoMaster::IsCatch() const {
  return SlotTools::AddPackage(package) != nullptr;
}

void BingoMaster::CheckCatch() {
  isCatch = IsCatch();
}

bool BingoMaster::IsUnlocked() const {
  const SlotPlayer* player = SlotPlayer::Inst();
  return player && player->GetLevel() + 1 >= UnlockShownLevel;
}

// True when the player's level is high enough but the package's assets are not ready yet.
bool BingoMaster::IsCatchBingo() const {
  return IsUnlocked() && !AssetManager::AssetReady(package, true);
}

// Moves balls held under the shop's key, which carries no start time, into this run's count.
// Nothing happens when the shop holds none.
void BingoMaster::TakeShopBalls() {
  SlotDB& db = Store();
  const int32_t shopBalls = db.GetInt("bg-cnt", 0);
  if (shopBalls <= 0) return;
  // Through the shop, so its own count goes to 0 with the stored one.
  SlotShop::Inst().AddBallCount(-shopBalls);
  AddAvailableBallCount(shopBalls);
}

// Loads the stored counters, bringing damaged values back into range, then fits the meter to the
// player's present level before any bet can reach it. The rest is skipped when the package lookup
// fails.
void BingoMaster::Init() {
  CheckCatch();
  SlotHotMaster::Init();
  if (!IsCatch()) return;
  SlotDB& db = Store();
  completeCount = std::clamp(db.GetInt(Key(kCompleteCount), 0), 0, 10);
  availableBallCount = std::max(0, db.GetInt(Key(kBalls), 0));
  spinRewardProgress = db.GetLong(Key(kProgress), 0);
  spinRewardProgressMax = db.GetLong(Key(kProgressMax), 0);
  EnsureSpinRewardProgressMax();
  TakeShopBalls();
  // The flag keeps a second Init from registering the handlers again, which would count each bet
  // twice. A player still below the level is not registered and needs a later Init.
  if (!spinRewardEventRegistered && Valid() && IsUnlocked()) {
    spinRewardEventRegistered = true;
    RegisterGameEvent("bet", [this](const UniValue& data) { OnSpinBet(data); });
    RegisterGameEvent("collect-fragments", [this](const UniValue& data) { OnCollectSpinReward(data); });
  }
}

// Timers and auto play stop before the windows they work on are closed, and the base class is
// disposed last.
void BingoMaster::Dispose() {
  SlotCommit::Release(this);
  StopAutoPlay();
  StopStepCountdown();
  StopPopupCountdown();
  ClearPendingBallClick();
  for (std::shared_ptr<ui::Window>* w :
       {&stepWindow, &detailWindow, &itemAdGetWindow, &saleWindow, &window}) {
    if (*w) SlotTools::ClosePopupWindow(*w, true);
    w->reset();
  }
  // The reward window goes with the main one; coins it had on show are paid.
  CloseChestRewardWindow(true);
  // Replacing the token expires the weak handles taken from the old one, so an icon click arriving
  // later does not call Show.
  life_ = std::make_shared<bool>(true);
  mainIcon.reset();
  themeIcon.reset();
  progressbar.reset();
  SlotHotMaster::Dispose();
}

// Starts the cycle clock on first use and restarts the activity once the end time is reached. The
// end time is stored, so closing the game does not extend a cycle.
void BingoMaster::EnsureCycleState() {
  const int32_t now = SlotTools::GetNowTime();
  SlotDB& db = Store();
  cycleEndTime = db.GetInt(Key(kCycleEnd), 0);
  if (cycleEndTime <= 0) {
    cycleEndTime = now + CycleDurationSeconds;
    db.SetInt(Key(kCycleEnd), cycleEndTime);
    SaveStore();
    return;
  }
  if (now >= cycleEndTime) RestartActivityCycle(now);
}

// Wipes the whole run, unspent balls and the meter included, unlike the reset after the final
// reward, which leaves the balls. The store is saved before an open window is rebuilt, so the
// rebuild cannot pick up the old cycle's card or marks.
void BingoMaster::RestartActivityCycle(int32_t now) {
  completeCount = 0;
  cycleEndTime = now + CycleDurationSeconds;
  SlotDB& db = Store();
  for (const char* suffix :
       {kCompleteCount, kStepClaimed, kFinalPending, kBoard, kChestStage, kChestPositions, kDrawnStage,
        kDrawn, kPlanStage, kPlan, kPlanLine, kDetailShown, kBalls, kProgress, kProgressMax})
    db.Remove(Key(suffix));
  availableBallCount = 0;
  spinRewardProgress = 0;
  spinRewardProgressMax = 0;
  db.SetInt(Key(kCycleEnd), cycleEndTime);
  SaveStore();
  if (window) {
    InitBoardNumbers();
    InitTableProgress();
    ShowCycleIntro();
  }
}

// [SECTION] meter and balls

void BingoMaster::AddAvailableBallCount(int count) {
  // The sum is made in 64 bits, so a large gift stops at INT32_MAX instead of wrapping, and
  // spending too many stops at 0.
  const int64_t sum = static_cast<int64_t>(availableBallCount) + count;
  availableBallCount = static_cast<int32_t>(std::clamp<int64_t>(sum, 0, INT32_MAX));
  Store().SetInt(Key(kBalls), availableBallCount);
  SaveStore();
  if (availableBallCount <= 0) StopAutoPlay();
  UpdateAvailableBallCountText();
  UpdateHotIcon();
}

// The meter's size is 1.1 times the experience for the next level, with the fraction dropped: 1000
// gives 1100. Without a player it is 0, which callers treat as unknown.
uint64_t BingoMaster::GetCurrentSpinRewardProgressMax() const {
  const SlotPlayer* player = SlotPlayer::Inst();
  if (!player) return 0;
  const float size = static_cast<float>(player->NextLevelExp()) * 1.1f;
  return static_cast<uint64_t>(size);
}

// Brings the meter to the size for the current level. An unknown target changes nothing, a meter
// without a size takes the target as it is, and otherwise the progress is rescaled and saved.
void BingoMaster::EnsureSpinRewardProgressMax() {
  const uint64_t target = GetCurrentSpinRewardProgressMax();
  if (target == 0) return;
  if (spinRewardProgressMax == 0) {
    spinRewardProgressMax = target;
    return;
  }
  if (spinRewardProgressMax == target) return;
  spinRewardProgress = RescaleProgress(spinRewardProgress, spinRewardProgressMax, target);
  spinRewardProgressMax = target;
  SaveMeter();
}

void BingoMaster::SaveMeter() {
  SlotDB& db = Store();
  db.SetLong(Key(kProgress), spinRewardProgress);
  db.SetLong(Key(kProgressMax), spinRewardProgressMax);
  SaveStore();
}

// A bet counts while the player has fewer than MaxSpinCollectBallCount balls and the game screen's
// icon sits in a visible panel. Other bets leave the meter as it was.
void BingoMaster::OnSpinBet(const UniValue& data) {
  if (availableBallCount >= MaxSpinCollectBallCount) {
    UpdateThemeHotIcon();
    ActivityStats::Count(package, "bets at 30 balls");
    return;
  }
  // The type has to match exactly; a signed or 32-bit bet is turned away here before Get is asked
  // for a uint64_t.
  if (data.type() != typeid(uint64_t)) {
    core::Log::Warning("bingo: \"bet\" without an unsigned 64-bit bet; ignored");
    return;
  }
  const std::shared_ptr<ui::Component> panel = ParentOf(list);
  if (!ui::Alive(themeIcon) || !ui::Alive(list) || !ui::Alive(panel) || !panel->visible() || !Valid() ||
      !IsUnlocked())
    return;
  // Resized before the bet is added, so that the rescaling applies to the old progress and the new
  // bet counts in full.
  EnsureSpinRewardProgressMax();
  uint64_t amount = data.Get<uint64_t>();
  if (ILegacySlotGame* game = LegacySlot::SlotGame::Inst())
    amount = std::min(amount, game->GetMaxBetPerLine(-1));
  spinRewardProgress += amount;
  UpdateSpinRewardProgress();
  UpdateHotIcon();
}

// Saves and shows the meter, and posts one ball pack when it is full. The balls themselves are
// added later, in OnCollectSpinReward.
void BingoMaster::UpdateSpinRewardProgress() {
  EnsureSpinRewardProgressMax();
  SaveMeter();
  UpdateThemeHotIcon();
  // At the ball limit a full meter is kept, not paid out.
  if (availableBallCount >= MaxSpinCollectBallCount) return;
  if (ui::Alive(progressbar)) {
    progressbar->SetMax(100);
    const float to = spinRewardProgressMax == 0 ? 0.0f
                                                : static_cast<float>(spinRewardProgress) /
                                                      static_cast<float>(spinRewardProgressMax) * 100.0f;
    progressbar->TweenValue(to, 0.5);
  }
  if (spinRewardProgress < spinRewardProgressMax || spinRewardProgressMax == 0) return;
  // Any excess is dropped: 1150 of 1100 restarts at 0, not at 50. The meter is emptied and saved
  // before the event goes out, so a handler that comes back here cannot earn the same pack twice.
  spinRewardProgress = 0;
  SaveMeter();
  ActivityStats::Count(package, "packs queued");
  SlotEvent::Trigger("collect-hot-item", std::any(SlotHotItem(package, "bingoball", 1)));
}

void BingoMaster::OnCollectSpinReward(const UniValue& data) {
  // The event is shared with other items, so anything that is not this ball pack is left alone,
  // including the held spin.
  if (data.type() != typeid(std::string) || data.Get<std::string>() != "bingoball") return;
  // The game holds its spin until someone resumes it: a ball pack this
  // activity can no longer take is dropped, but the spin always goes on.
  auto resume = [] {
    PopupQueue::Inst().PushWindow([] {
      if (ILegacySlotGame* game = LegacySlot::SlotGame::Inst()) game->AfterReelDoneReCheck();
    });
    PopupQueue::Inst().StartWindowQueue();
  };
  if (!Valid() || !IsUnlocked()) {
    core::Log::Warning("bingo: a ball pack came after the activity closed; dropped");
    resume();
    return;
  }
  EnsureSpinRewardProgressMax();
  std::shared_ptr<ui::Object> target;
  if (ui::Alive(themeIcon)) {
    icon = themeIcon;
    list = ParentOf<ui::List>(themeIcon);
    const std::shared_ptr<ui::Component> panel = ParentOf(list);
    // With the panel's first controller on page 0 the pack flies to the panel's own icon; in other
    // cases, or if that child is absent, it flies to the activity's icon.
    if (ui::Alive(panel) && panel->numControllers() > 0 && panel->ControllerAt(0)->selectedIndex() == 0) {
      target = panel->Child<ui::Object>("icon");
    }
    if (!target) target = themeIcon;
  }
  // Held strongly: a registry rebuild during the flight must not lose the pack or the spin.
  std::shared_ptr<BingoMaster> self = std::static_pointer_cast<BingoMaster>(shared_from_this());
  CollectItem(
      "ui://common/public", "light", "bingoball",
      [self, resume](bool) {
        // The balls are added before the meter is refreshed, so the refresh already sees the new
        // count and its limit.
        self->AddAvailableBallCount(IntroBallRewardCount);
        ActivityStats::Count(self->package, "packs collected");
        ActivityStats::Histogram(self->package, "balls after a pack", self->availableBallCount);
        self->UpdateHotIcon();
        self->UpdateSpinRewardProgress();
        if (ui::Alive(self->themeIcon)) {
          if (auto light = self->themeIcon->Child<ui::SkeletonLoader>("light"))
            SkeletonLoaderExtend::SafelyPlayOnce(light, "blast");
        }
        resume();
      },
      3.0f, target);
}

// [SECTION] icons

void BingoMaster::InitIcon(std::shared_ptr<ui::Button> button, bool /*inTheme*/) {
  if (!ui::Alive(button)) return;
  SlotDB& db = Store();
  completeCount = std::clamp(db.GetInt(Key(kCompleteCount), 0), 0, 10);
  availableBallCount = std::max(0, db.GetInt(Key(kBalls), 0));
  // Only the game screen's icon has the loader: the lobby's is told by its absence.
  if (auto loader = std::dynamic_pointer_cast<ui::Loader>(button->FindChild("event_icon"))) {
    themeIcon = button;
    icon = button;
    list = ParentOf<ui::List>(button);
    progressbar = button->Child<ui::ProgressBar>("progressbar");
    SelectPage(button, 0, 1);
    loader->SetUrl("ui://pack_bingo/event_icon");
    UpdateSpinRewardProgress();
    UpdateThemeHotIcon();
  } else {
    mainIcon = button;
    // The game screen's icon has priority: a lobby button takes the shared icon slot just when
    // there is no theme icon.
    if (!themeIcon) icon = button;
    if (auto loader = button->Child<ui::Loader>("icon")) loader->SetUrl("ui://common/gameplay_bingo");
    UpdateMainHotIcon();
  }
  std::weak_ptr<bool> life = Life();
  // Cleared first, so binding the same button again does not make one tap call Show twice.
  button->onClick.Clear();
  button->onClick.Add([this, life](const ui::TouchEvent&) {
    if (!life.expired()) Show();
  });
}

void BingoMaster::UpdateHotIcon() {
  UpdateThemeHotIcon();
  UpdateMainHotIcon();
}

void BingoMaster::UpdateThemeHotIcon() {
  if (!ui::Alive(themeIcon)) return;
  // Controller 1 shows whether the ball limit is reached and controller 0 whether there are no
  // balls; the two are set independently.
  SelectPage(themeIcon, 1, availableBallCount >= MaxSpinCollectBallCount ? 1 : 0);
  SelectPage(themeIcon, 0, availableBallCount <= 0 ? 1 : 0);
  if (auto t = themeIcon->Child<ui::TextField>("tip_num")) t->SetText(std::to_string(availableBallCount));
}

void BingoMaster::UpdateMainHotIcon() {
  if (!ui::Alive(mainIcon)) return;
  SelectPage(mainIcon, 0, availableBallCount <= 0 ? 0 : 2);
  if (auto t = mainIcon->Child<ui::TextField>("num")) t->SetText(std::to_string(availableBallCount));
}

void BingoMaster::PlayBingoSound(const std::string& name) {
  SlotAudio::Inst().PlaySound(name);
}

void BingoMaster::PlayBingoNumberSound(int n) {
  if (n >= 1 && n <= 75) PlayBingoSound(std::to_string(n));
}

void BingoMaster::PlayBingoMusic() {
  if (bingoMusicPlaying) return;
  SlotAudio::Inst().PlayMusic("bingo_main", true, true);
  bingoMusicPlaying = true;
}

// Acts only if the bingo music was started here, so an extra call does not disturb whatever is
// playing.
void BingoMaster::RestoreBingoMusic() {
  if (!bingoMusicPlaying) return;
  bingoMusicPlaying = false;
  SlotAudio::Inst().PlayLastMusic();
}

// [SECTION] card and stages

std::vector<int> BingoMaster::GetOrCreateBoardNumbers() {
  std::vector<int> board = ParseList(Store().GetString(Key(kBoard)));
  if (ValidBoard(board)) return board;
  board.clear();
  for (int j = 0; j < 5; ++j) {
    std::vector<int> column;
    for (int n = 15 * j + 1; n <= 15 * j + 15; ++n)
      column.push_back(n);
    SlotTools::Shuffle(column);
    // Each column keeps the first numbers of its shuffled 15, four in the middle one, which makes
    // 24 in the order that CardIndexOfCode expects.
    column.resize(j == 2 ? 4 : 5);
    board.insert(board.end(), column.begin(), column.end());
  }
  Store().SetString(Key(kBoard), JoinList(board));
  SaveStore();
  return board;
}

// Returns the card indexes of the chests for stage p. A stored set is reused if it was made for
// the same stage, has the right count and holds distinct cells on the card; otherwise a new set is
// drawn and saved, so reopening the window does not move the chests.
std::vector<int> BingoMaster::GetOrCreateChestPositions(int p) {
  const size_t k = static_cast<size_t>(StageChestCounts[static_cast<size_t>(std::clamp(p, 0, kStages - 1))]);
  SlotDB& db = Store();
  std::vector<int> chests = ParseList(db.GetString(Key(kChestPositions)));
  bool valid = db.GetInt(Key(kChestStage), -1) == p && chests.size() == k;
  for (size_t i = 0; valid && i < chests.size(); ++i) {
    valid = chests[i] >= 0 && chests[i] < kCells && std::count(chests.begin(), chests.end(), chests[i]) == 1;
  }
  if (valid) return chests;
  std::vector<int> all;
  for (int i = 0; i < kCells; ++i)
    all.push_back(i);
  SlotTools::Shuffle(all);
  all.resize(k);
  db.SetInt(Key(kChestStage), p);
  db.SetString(Key(kChestPositions), JoinList(all));
  SaveStore();
  return all;
}

// Restores the balls and marks of stage p, or starts it empty and overwrites the stored state if
// that fails the checks.
void BingoMaster::InitBallState(int p) {
  drawnNumbers.clear();
  ballSlotNumbers.clear();
  stageBallPlan.clear();
  UpdateAvailableBallCountText();
  SlotDB& db = Store();
  const int drawnStage = db.GetInt(Key(kDrawnStage), -1);
  std::vector<int> marks = ParseList(db.GetString(Key(kDrawn)));
  const int planStage = db.GetInt(Key(kPlanStage), -1);
  std::vector<int> balls = ParseList(db.GetString(Key(kPlan)));
  const int line = db.GetInt(Key(kPlanLine), -1);
  // Both lists must belong to this stage. Marks must be distinct and each must be among the balls,
  // while balls may repeat, since a number can be drawn again after leaving the tray.
  bool valid = drawnStage == p && planStage == p && marks.size() <= 75 && balls.size() >= marks.size() &&
               line < static_cast<int>(StageWinningLines(p).size());
  for (int b : balls)
    valid = valid && b >= 1 && b <= 75;
  for (size_t i = 0; valid && i < marks.size(); ++i) {
    valid = marks[i] >= 1 && marks[i] <= 75 && std::count(marks.begin(), marks.end(), marks[i]) == 1 &&
            Contains(balls, marks[i]);
  }
  if (valid) {
    drawnNumbers = std::move(marks);
    ballSlotNumbers = balls;
    stageBallPlan = std::move(balls);
    // Worked out again from the marks instead of taken from the store, so it agrees with the card
    // on show.
    targetLineIndex = FindCompletedLineIndex(p);
  } else {
    targetLineIndex = -1;
    SaveBallPlan(p);
    SaveDrawnNumbers(p);
  }
  RefreshBallSlots();
  RefreshBoardHits();
}

// The stage is stored beside the list so that InitBallState can refuse a plan left from another
// stage. SaveDrawnNumbers does the same for the marks.
void BingoMaster::SaveBallPlan(int p) {
  SlotDB& db = Store();
  db.SetInt(Key(kPlanStage), p);
  db.SetString(Key(kPlan), JoinList(stageBallPlan));
  db.SetInt(Key(kPlanLine), targetLineIndex);
  SaveStore();
}

void BingoMaster::SaveDrawnNumbers(int p) {
  SlotDB& db = Store();
  db.SetInt(Key(kDrawnStage), p);
  db.SetString(Key(kDrawn), JoinList(drawnNumbers));
  SaveStore();
}

// Half of the draws come from the card's unmarked numbers and the rest from all unmarked numbers,
// which can hit the card too. On a fresh card, with even draws, that is 0.5 + 0.5 * 24 / 75, or
// about 66 percent useful balls. A ball drawn but not marked can come up again.
int BingoMaster::CreateRandomBallNumberForCurrentBoard() {
  std::vector<int> all;
  for (int n = 1; n <= 75; ++n) {
    if (!Contains(drawnNumbers, n)) all.push_back(n);
  }
  std::vector<int> open;
  for (int n : GetOrCreateBoardNumbers()) {
    if (!Contains(drawnNumbers, n)) open.push_back(n);
  }
  if (!open.empty() && SlotRandom::GetSlotRandom(100) <= 49)
    return open[static_cast<size_t>(SlotRandom::GetSlotRandom(static_cast<int>(open.size())))];
  if (all.empty()) return SlotRandom::GetSlotRandom(75) + 1;
  return all[static_cast<size_t>(SlotRandom::GetSlotRandom(static_cast<int>(all.size())))];
}

// Avoids a number that is among the last kTraySlots balls. The retries stop after 100, so a repeat
// is accepted in the end rather than looping forever.
int BingoMaster::DrawBallNumber() {
  const size_t shown = std::min<size_t>(kTraySlots, ballSlotNumbers.size());
  auto inTray = [this, shown](int n) {
    return std::find(ballSlotNumbers.end() - static_cast<std::ptrdiff_t>(shown), ballSlotNumbers.end(), n) !=
           ballSlotNumbers.end();
  };
  int n = CreateRandomBallNumberForCurrentBoard();
  for (int again = 0; again < 100 && inTray(n); ++again)
    n = CreateRandomBallNumberForCurrentBoard();
  return n;
}

bool BingoMaster::IsMarkable(int number) const {
  return Contains(ballSlotNumbers, number) && !Contains(drawnNumbers, number);
}

int BingoMaster::FindCompletedLineIndex(int p) {
  // The marks as the open card shows them: with the card closed nothing is complete.
  if (!window) return -1;
  return CompletedLine(p, GetOrCreateBoardNumbers(), drawnNumbers);
}

// Also refreshes targetLineIndex, so calling this changes state that SaveBallPlan writes out.
bool BingoMaster::IsTargetLineComplete(int p) {
  targetLineIndex = FindCompletedLineIndex(p);
  return targetLineIndex >= 0;
}

// Gives a number for each code from 1 to 75; index 0 is unused. Card cells get their card numbers,
// and the remaining codes get the column's other numbers in a new random order on each call. With
// the window closed all entries are 0.
std::array<int, 76> BingoMaster::CreatePositionNumberMap() {
  std::array<int, 76> map{};
  if (!window) return map;
  const std::vector<int> board = GetOrCreateBoardNumbers();
  for (int j = 0; j < 5; ++j) {
    std::vector<int> shown;
    for (int row = 1; row <= 5; ++row) {
      const int code = 15 * j + row;
      const int at = CardIndexOfCode(code);
      if (at < 0) continue;
      map[static_cast<size_t>(code)] = board[static_cast<size_t>(at)];
      shown.push_back(board[static_cast<size_t>(at)]);
    }
    std::vector<int> rest;
    for (int n = 15 * j + 1; n <= 15 * j + 15; ++n) {
      if (!Contains(shown, n)) rest.push_back(n);
    }
    SlotTools::Shuffle(rest);
    size_t next = 0;
    for (int code = 15 * j + 1; code <= 15 * j + 15 && next < rest.size(); ++code) {
      // Zero marks a code not filled yet. The middle column has four card numbers and 11 left
      // over, so the centre, code 33, receives one as well; its texts are hidden below.
      if (map[static_cast<size_t>(code)] == 0) map[static_cast<size_t>(code)] = rest[next++];
    }
  }
  if (auto centre = Board() ? Board()->Child<ui::Component>("N_3") : nullptr) {
    for (const char* t : {"num_bingo", "num_nobingo"}) {
      if (auto text = centre->Child<ui::TextField>(t)) text->SetVisible(false);
    }
  }
  return map;
}

// [SECTION] series

void BingoMaster::CompleteBingo() {
  StopAutoPlay();
  if (completeCount >= 10) return;
  ++completeCount;
  const bool big = IsBigStageCompleteCount(completeCount);
  SlotDB& db = Store();
  db.SetInt(Key(kCompleteCount), completeCount);
  ClearStageProgressData();
  if (big) db.Remove(Key(kBoard));
  SaveStore();
  ActivityStats::Count(package, "bingos");
  if (window) {
    if (big) InitBoardNumbers();
    InitTableProgress();
  }
}

// Removes the keys without saving; the caller has to call SaveStore, as CompleteBingo does after
// its own changes.
void BingoMaster::ClearStageProgressData() {
  drawnNumbers.clear();
  ballSlotNumbers.clear();
  stageBallPlan.clear();
  targetLineIndex = -1;
  ClearPendingBallClick();
  SlotDB& db = Store();
  for (const char* suffix : kStageKeys)
    db.Remove(Key(suffix));
}

// The index of the first threshold above completeCount equals the number of thresholds reached,
// which holds only while the list is in ascending order.
int BingoMaster::GetCompletedBigStageCount() const {
  for (size_t i = 0; i < BigStageCompleteCounts.size(); ++i) {
    if (BigStageCompleteCounts[i] > completeCount) return static_cast<int>(i);
  }
  return 4;
}

// Step rewards are claimed in order. With one claimed and three big stages done this gives 1, and
// after that claim is stored it gives 2; -1 means nothing is due.
int BingoMaster::GetPendingStepRewardIndex() const {
  const int claimed = std::clamp(Store().GetInt(Key(kStepClaimed), 0), 0, 4);
  return claimed < GetCompletedBigStageCount() ? claimed : -1;
}

int BingoMaster::GetCurrentStage() const {
  if (completeCount <= 0) return 1;
  if (completeCount <= 2) return 2;
  if (completeCount <= 5) return 3;
  return 4;
}

// Counts from 1 within the stage given by GetCurrentStage, so the two must share the same limits:
// a completeCount of 4 is stage 3, step 2.
int BingoMaster::GetCurrentStageStep() const {
  if (completeCount <= 0) return 1;
  if (completeCount <= 2) return completeCount - 1;
  if (completeCount <= 5) return completeCount - 2;
  return completeCount - 5;
}

// Starts the series over within the same cycle. Unspent balls, the cycle's end time and the
// detail-shown key are kept, while the meter goes back to zero and takes its size again at the
// next update.
void BingoMaster::ResetActivityProgressAfterFinalReward() {
  completeCount = 0;
  showSaleAfterStepReward = false;
  drawnNumbers.clear();
  stageBallPlan.clear();
  targetLineIndex = -1;
  SlotDB& db = Store();
  for (const char* suffix :
       {kCompleteCount, kStepClaimed, kFinalPending, kBoard, kChestStage, kChestPositions, kDrawnStage,
        kDrawn, kPlanStage, kPlan, kPlanLine, kProgress, kProgressMax})
    db.Remove(Key(suffix));
  spinRewardProgress = 0;
  spinRewardProgressMax = 0;
  SaveStore();
  ActivityStats::Count(package, "series");
  if (window) {
    InitBoardNumbers();
    InitTableProgress();
    RefreshPlayButtonState();
  }
}
