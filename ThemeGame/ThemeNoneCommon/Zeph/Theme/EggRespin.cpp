/*
 * Plays the egg respin bonus for two themes that share one flow and differ in the tables of an
 * EggTwin. EggPlanner draws the whole round up front as a list of steps in eggRouter, and respinId
 * walks that list while the reels roll and the eggs are revealed. Control runs through callbacks:
 * OnWinRespinGame leads to StartRespin, then Respin, RollRespin and OnRespinDone repeat until the
 * tries run out or the board is full, and the jackpot and prize popups lead to End. EggGame
 * connects this to the host game, paints the symbols, pays eggs on normal spins and handles the
 * map. Both objects hold a life_ token that Exit replaces, so callbacks still pending from before
 * do no work on them.
 */
#include "ThemeGame/ThemeNoneCommon/Zeph/Theme/EggRespin.h"

// Index: [SECTION] twins · [SECTION] plan · [SECTION] view helpers ·
// [SECTION] respin object · [SECTION] entry and popups · [SECTION] steps ·
// [SECTION] jackpots · [SECTION] inner theme object

#include <fmt/format.h>

#include <algorithm>
#include <set>

#include "SlotCore/SDK/TaskTypeController.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/SlotEffect/SlotEffect.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/SlotCollect.h"
#include "ThemeGame/SlotGame/SlotCollectConfig.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SpinPipeline.h"
#include "ThemeGame/SlotGame/Target/SlotJackpot.h"
#include "ThemeGame/SlotGame/Target/TargetController.h"
#include "ThemeGame/SlotReel/SlotReel.h"
#include "ThemeGame/SlotReel/SymbolNode.h"
#include "ThemeGame/Themes/Themes/FeatureTaps.h"
#include "ThemeGame/Themes/Themes/ThemeKit.h"
#include "platform/core/Log.h"
#include "platform/tween/TweenClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/PackageRegistry.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Window.h"

// [SECTION] twins

const EggTwin& EasterTwin() {
  // Built on the first call and shared by later callers, so the tables must be treated as
  // constants. featureCounts and featureCoins are parallel lists: entry i of one is the threshold
  // for entry i of the other.
  static const EggTwin t = [] {
    EggTwin e;
    e.id = "theme_eastercarnival";
    e.stats = "egg respin";
    e.prefix = "Easter_";
    e.redFrame = 14;
    // Indexed by an egg's count minus one, while points are looked up by frame. A count of 1
    // therefore shows frame 6, which revealPoints values at 3, and a count of 3 shows frame 4,
    // worth 1.
    e.eggFrames = {6, 5, 4};
    e.fillers = {1, 2, 3, 8, 9, 11, 12, 15, 16, 17};
    e.featureCounts = {6, 8, 12, 15, 18, 21, 25, 30};
    e.featureCoins = {2, 4, 7, 10, 15, 20, 30, 50};
    e.excludes = {10, 14, 7, 4, 5, 6};
    e.excludeWinSyms = {4, 5, 6};
    e.basePoints = {{4, 1}, {5, 2}, {6, 3}};
    e.revealPoints = {{4, 1}, {14, 1}, {5, 2}, {6, 3}};
    e.rewardFrames = {4, 5, 6};
    e.countAt = 1;
    e.coinAt = 9;
    e.plusOnLast = true;
    return e;
  }();
  return t;
}

const EggTwin& FavorTwin() {
  static const EggTwin t = [] {
    EggTwin e;
    e.id = "theme_santasfavor";
    e.stats = "gift respin";
    e.prefix = "sf_";
    e.gift = true;
    e.redFrame = 7;
    // One frame for every count, so a revealed egg is worth 1 point here whatever its count.
    e.eggFrames = {8, 8, 8};
    e.fillers = {1, 2, 3, 4, 5, 6, 9, 11, 12, 13, 14};
    e.featureCounts = {5, 8, 10, 12, 15};
    e.featureCoins = {2, 4, 7, 10, 15};
    e.excludes = {7, 8};
    e.excludeWinSyms = {8, 17, 18};
    e.basePoints = {{8, 1}, {16, 1}, {17, 2}, {18, 3}};
    e.revealPoints = {{7, 1}, {8, 1}};
    e.rewardFrames = {8, 17, 18};
    e.countAt = 3;
    e.coinAt = 8;
    e.plusOnLast = false;
    return e;
  }();
  return t;
}

// [SECTION] plan

namespace {

// Returns the first match; a frame that is not listed is worth 0, so plain symbols can be passed
// in without a check.
int32_t PointsOf(const std::vector<std::pair<uint16_t, int32_t>>& table, uint16_t frame) {
  for (const auto& [f, p] : table)
    if (f == frame) return p;
  return 0;
}

EasterSymbol ProduceEgg(EasterSymbolType type) {
  EasterSymbol e;
  e._type = type;
  e._count = type == EasterSymbolType::RED_EGG ? 1 : SlotRandom::GetSlotRandom(1, 3);
  return e;
}

EasterSymbol ProduceOtherEgg() {
  EasterSymbol e;
  e._count = SlotRandom::GetSlotRandom(1, 3);
  const int32_t t = SlotRandom::GetSlotRandom(0, 8);
  e._type = t == 6 ? EasterSymbolType::NORMAL : static_cast<EasterSymbolType>(t);
  return e;
}

}  // namespace

// Draws a complete round: the eggs, the step each lands in and its cell. Nothing is drawn again
// later except the filler symbols, so the payout is settled once this returns.
EggPlanner::Plan EggPlanner::Make(int32_t rows, int32_t cols) {
  Plan plan;
  const int32_t cells = std::max(rows * cols, 0);
  const int32_t k = SlotRandom::GetSlotRandom(1, 5);
  plan.kind = k;
  std::array<int32_t, 6> c{};
  std::vector<EasterSymbol> pool;
  pool.push_back(ProduceEgg(EasterSymbolType::RED_EGG));
  for (int i = 0; i < 3; ++i)
    pool.push_back(ProduceEgg(static_cast<EasterSymbolType>(k)));
  // Marks the chosen kind as full at three. The loop below adds a kind only while its tally is 0
  // or 1, so every other kind stops at two and only the chosen one can complete a jackpot.
  c[static_cast<size_t>(k)] = 3;
  int32_t b = SlotRandom::GetSlotRandom(6, 30);
  plan.budget = b;
  // A draw that is neither normal nor of a kind with room is dropped without using up budget, and
  // the loop tries again. Normal eggs are accepted without a limit, so the loop can still end when
  // every kind is full.
  do {
    const EasterSymbol e = ProduceOtherEgg();
    const int32_t j = e.Kind();
    if (j > 0 && c[static_cast<size_t>(j)] <= 1) {
      ++c[static_cast<size_t>(j)];
      pool.push_back(e);
      --b;
    } else if (e._type == EasterSymbolType::NORMAL) {
      pool.push_back(e);
      --b;
    }
  } while (b > 0);

  std::vector<EasterSymbol> first{ProduceEgg(EasterSymbolType::RED_EGG)};
  // The red egg sits at the front only until the shuffle, so it has to be removed before it. The
  // first step has just been given a red egg of its own.
  pool.erase(pool.begin());
  SlotTools::Shuffle(pool);
  const size_t take = std::min<size_t>(6, pool.size());
  first.insert(first.end(), pool.begin(), pool.begin() + static_cast<std::ptrdiff_t>(take));
  pool.erase(pool.begin(), pool.begin() + static_cast<std::ptrdiff_t>(take));
  plan.steps.push_back(std::move(first));

  // Caps the later eggs by the free cells and by what the pool still holds. With 15 cells and a
  // budget of 6, nine eggs remain without the red one, six join the first step and three are left,
  // so n is 3 and d starts between 1 and 3.
  const int32_t n = std::max<int32_t>(0, std::min<int32_t>(cells - static_cast<int32_t>(plan.steps[0].size()),
                                                           static_cast<int32_t>(pool.size())));
  int32_t d = SlotRandom::GetSlotRandom(n / 2, n);
  // Each pass adds one landing, with at most two empty steps before it. OnRespinDone survives two
  // empty steps in a row but ends the round on the third, so a longer gap would cut off eggs that
  // were planned.
  while (d > 0) {
    if (SlotRandom::GetSlotRandom() >= 0.5f) {
      plan.steps.emplace_back();
      if (SlotRandom::GetSlotRandom() >= 0.5f) plan.steps.emplace_back();
    }
    const int32_t m = std::min<int32_t>(static_cast<int32_t>(pool.size()), SlotRandom::GetSlotRandom(3) + 1);
    // The last landing is trimmed to the eggs still owed: with m = 3 and d = 1 a single egg lands.
    // Because d starts no higher than the pool size and both shrink together, the pool cannot run
    // dry inside the loop.
    const auto t = static_cast<std::ptrdiff_t>(std::min(m, d));
    plan.steps.emplace_back(pool.begin(), pool.begin() + t);
    pool.erase(pool.begin(), pool.begin() + t);
    d -= m;
  }
  // These three empty steps use up the tries after the last landing, taking respinLeftCount from 2
  // through 1 and 0 to -1, where the round ends.
  for (int i = 0; i < 3; ++i)
    plan.steps.emplace_back();

  // Each egg takes the next cell of a shuffled board as it first shows.
  std::vector<int32_t> ids(static_cast<size_t>(cells));
  for (int32_t i = 0; i < cells; ++i)
    ids[static_cast<size_t>(i)] = i;
  SlotTools::Shuffle(ids);
  // Cells are handed out without repetition, so no two eggs share one and a later step cannot
  // cover an earlier egg.
  size_t next = 0;
  for (auto& step : plan.steps)
    for (auto& egg : step)
      if (next < ids.size()) egg.pos = ids[next++];
  plan.pool = std::move(pool);
  return plan;
}

// Packs two facts into one code: the frame in the remainder by 20 and the jackpot kind in the
// quotient. Frame 5 with kind 2 becomes 45, where 45 % 20 is 5 and 45 / 20 - 1 is the zero-based
// jackpot index 1. This works only while frames stay below 20. A red egg carries no kind.
uint16_t EggPlanner::Frame(const EggTwin& twin, const EasterSymbol& egg) {
  if (egg._type == EasterSymbolType::RED_EGG) return twin.redFrame;
  const int32_t count = std::clamp(egg._count, 1, 3);
  const uint16_t frame = twin.eggFrames[static_cast<size_t>(count - 1)];
  return static_cast<uint16_t>(frame + 20 * egg.Kind());
}

// Drops the jackpot kind first, so an egg scores the same with or without a jackpot label.
// BasePoints below compares the full code instead, so there a labelled code such as 45 scores 0.
int32_t EggPlanner::RevealPoints(const EggTwin& twin, uint16_t code) {
  return PointsOf(twin.revealPoints, static_cast<uint16_t>(code % 20));
}

int32_t EggPlanner::BasePoints(const EggTwin& twin, uint16_t code) {
  return PointsOf(twin.basePoints, code);
}

// Counts the thresholds reached, so 0 means that none was. With the Easter table, 13 points pass
// 6, 8 and 12 and give level 3.
int32_t EggPlanner::Level(const EggTwin& twin, int32_t points) {
  int32_t reached = 0;
  for (int32_t threshold : twin.featureCounts)
    if (points >= threshold) ++reached;
  return reached;
}

// Level n pays entry n - 1 of featureCoins times the bet. The 13 points that give Easter level 3
// pay 7 times the bet, while 5 points reach no level and pay 0.
uint64_t EggPlanner::Prize(const EggTwin& twin, int32_t points, uint64_t bet) {
  const int32_t level = Level(twin, points);
  if (level <= 0 || static_cast<size_t>(level) > twin.featureCoins.size()) return 0;
  return static_cast<uint64_t>(twin.featureCoins[static_cast<size_t>(level - 1)]) * bet;
}

// [SECTION] view helpers

namespace {

using View = EggRespin::View;

themekit::MissedItems& Missed() {
  thread_local themekit::MissedItems missed;
  return missed;
}

void LogMiss(const View& in, const std::string& what) {
  if (ui::Alive(in) && Missed().First(*in, what))
    core::Log::Warningf("{}: {} is missing; skipped", in->Path(), what);
}

template <class T>
ui::Ptr<T> Item(const View& in, std::string_view name) {
  return Missed().Item<T>(in, name);
}

View Comp(const View& in, std::string_view name) {
  return Missed().Comp(in, name);
}

// An empty name selects the controller at index 0. A view that is gone gives null silently, while
// a living view without the controller also gets a log entry.
ui::Ptr<ui::Controller> Controller(const View& in, std::string_view name) {
  if (!ui::Alive(in)) return nullptr;
  ui::Ptr<ui::Controller> c =
      name.empty() ? (in->numControllers() > 0 ? in->GetController(0) : nullptr) : in->FindController(name);
  if (!c) LogMiss(in, fmt::format("controller {}", name.empty() ? "0" : name));
  return c;
}

void Page(const View& in, std::string_view controller, std::string_view page) {
  if (auto c = Controller(in, controller)) c->SetSelectedPage(page);
}

void Index(const View& in, std::string_view controller, int index) {
  if (auto c = Controller(in, controller)) c->SetSelectedIndex(index);
}

void Text(const View& in, std::string_view name, const std::string& text) {
  if (auto t = Item<ui::TextField>(in, name)) t->SetText(text);
}

void PlayTransition(const View& in, const std::string& name, std::function<void()> done) {
  ui::Ptr<ui::Transition> t = ui::Alive(in) ? in->FindTransition(name) : nullptr;
  if (!t) {
    LogMiss(in, fmt::format("transition {}", name));
    // Callers hang the next stage of a round on done, so a missing transition must still run it or
    // the round would stall. It runs before this function returns, so callers need their state
    // ready before the call.
    if (done) done();
    return;
  }
  t->Play(std::move(done));
}

std::string Coins(uint64_t coins) {
  return SlotTools::FormatGoldUnit(num::BigInt(coins), 0, 11);
}

void Sound(const std::string& name, bool isolated) {
  if (isolated) {
    SlotAudio::Inst().PlaySoundIsolate(name);
  } else {
    SlotAudio::Inst().PlaySound(name);
  }
}

// A zero amount is neither paid nor booked. Without a player the amount still goes into the
// statistics, so runs without one can be measured.
void Credit(const std::string& feature, const std::string& kind, uint64_t coins) {
  if (coins == 0) return;
  if (SlotPlayer* player = SlotPlayer::Inst()) player->UpdateGold(num::BigInt(coins), true);
  FeatureStats::Inst().Book(feature, kind, num::BigInt(coins));
}

void HandNext() {
  if (SlotGame* game = SlotGame::Inst()) game->HandNextSpinEndHandler();
}

// The button's tap runs fn once; without the button fn runs at once.
void OnCollect(const View& content, const std::string& name, std::function<void()> fn) {
  auto button = Item<ui::Button>(content, name);
  if (!button) {
    fn();
    return;
  }
  // Handlers left from an earlier binding would otherwise run on the same tap as the new one.
  button->onClick.Clear();
  themekit::OfferOnce(button, std::move(fn));
}

void EmptyEffectCells() {
  for (const auto& column : SlotEffect::Inst().GetEffectNodes())
    for (const auto& cell : column)
      if (ui::Alive(cell)) cell->RemoveChildren(true);
}

}  // namespace

// [SECTION] respin object

EggRespin::EggRespin(const EggTwin& t)
    : twin(t),
      featureCounts(t.featureCounts),
      featureCoins(t.featureCoins),
      life_(std::make_shared<int>(0)) {}

EggRespin::~EggRespin() {
  Exit();
}

// Wraps a callback so that it runs only while the current life_ token exists. Init, Exit and
// destruction all drop that token, which lets callbacks capture this without reaching a destroyed
// object. A stale callback is dropped without any substitute, so code that must still hand on the
// spin queue checks the token itself.
EggRespin::Action EggRespin::Guard(Action a) const {
  std::weak_ptr<int> life = life_;
  return [life, a = std::move(a)] {
    if (life.lock() && a) a();
  };
}

// Headless runs use a delay of 0 but still go through LaterCall, so the stages follow one another
// in the same way as on screen.
void EggRespin::Later(float seconds, Action a) const {
  SlotTools::LaterCall(Headless() ? 0.0f : seconds, Guard(std::move(a)));
}

// Returns null in headless runs and when the window or its content is missing. Callers pass the
// null content on to the view helpers, which accept it, so the round goes on without the popup.
ui::Ptr<ui::Window> EggRespin::Popup(const std::string& comp) const {
  if (Headless()) return nullptr;
  SlotGame* game = SlotGame::Inst();
  ui::Ptr<ui::Window> win =
      SlotTools::CreatePopupWindow(game ? game->GetGameId() : twin.id, comp, {}, true, false, false);
  if (!ui::Alive(win) || !win->content()) {
    LogMiss(gameView_, fmt::format("popup {}", comp));
    return nullptr;
  }
  SlotTools::ShowPopupWindow(win, "popup_open", true);
  return win;
}

View EggRespin::EffectCell(int32_t pos) const {
  SlotGame* game = SlotGame::Inst();
  if (!game || game->_col <= 0 || pos < 0) return nullptr;
  const auto& nodes = SlotEffect::Inst().GetEffectNodes();
  // Positions count row by row while the nodes are stored by column. With five columns, position 7
  // is column 2, row 1, which is nodes[2][1].
  const auto column = static_cast<size_t>(pos % game->_col);
  const auto row = static_cast<size_t>(pos / game->_col);
  if (column >= nodes.size() || row >= nodes[column].size()) return nullptr;
  return nodes[column][row];
}

std::shared_ptr<SymbolNode> EggRespin::SymbolCell(int32_t pos) const {
  SlotGame* game = SlotGame::Inst();
  if (!game || game->_col <= 0 || pos < 0) return nullptr;
  const auto column = static_cast<size_t>(pos % game->_col);
  if (column >= game->_reels.size() || !game->_reels[column]) return nullptr;
  return game->_reels[column]->GetSymbolNode(pos / game->_col);
}

void EggRespin::Init(View gameView) {
  gameView_ = std::move(gameView);
  // A new token also cuts off callbacks that were queued for an earlier view.
  life_ = std::make_shared<int>(0);
  if (!twin.gift) BindJackpots();
}

// May run more than once, since EggGame::Exit calls it and the destructor calls it again. The
// second pass finds no bound texts and no view.
void EggRespin::Exit() {
  // The live jackpot texts stop with the view they write to.
  for (const auto& text : boundTexts_)
    if (ui::Alive(text)) tween::TweenClock::lib().KillByTarget(text);
  boundTexts_.clear();
  for (const char* comp :
       {"popup_featuregame", "popup_featuregame1", "egg_reawrd_trigger", "jackpot_trigger"})
    FeatureTaps::WithdrawPopup(comp);
  life_ = std::make_shared<int>(0);
  gameView_.reset();
}

// Without a game the plan falls back to 3 rows and 5 columns. Setting respinId to 0 makes the next
// ProduceRespinResult show the first step alone.
void EggRespin::ProduceRouter() {
  // Each plan starts empty, whatever a round before left behind.
  eggRouter.clear();
  for (auto& list : eggAlls)
    list.clear();
  SlotGame* game = SlotGame::Inst();
  EggPlanner::Plan plan = EggPlanner::Make(game ? game->_row : 3, game ? game->_col : 5);
  plannedKind = plan.kind;
  eggRouter = std::move(plan.steps);
  eggAlls[0] = std::move(plan.pool);
  respinId = 0;
}

// Prepares the spin that triggers the bonus. ProduceRouter has to come before ProduceRespinResult,
// which reads eggRouter and respinId. The trigger flag keeps CusReelDone from also paying this
// board as a normal egg reward until OnWinRespinGame clears it.
void EggRespin::ProduceWinRespinResult(TargetController& thiz, std::vector<uint16_t>& results) {
  ProduceRouter();
  trigger = true;
  const int32_t row = thiz.HostRow();
  const int32_t col = thiz.HostCol();
  ProduceRespinResult(row, col, results);

  // What the plan pays: every planned egg shows; three of a kind win.
  const uint64_t bet = SlotGame::Inst() ? SlotGame::Inst()->GetBet() : 0;
  int32_t points = 0;
  std::array<int32_t, 5> kinds{};
  int32_t eggs = 0;
  int32_t run = 0;
  FeatureStats& stats = FeatureStats::Inst();
  // Works out in advance what the round should pay, for PopupCollectFeature to compare with what
  // it did pay. The empty steps at the end are left out of the gap histogram because no landing
  // follows them.
  for (size_t s = 0; s < eggRouter.size(); ++s) {
    if (eggRouter[s].empty()) {
      ++run;
      continue;
    }
    if (s > 0) stats.Histogram(twin.stats, "empty steps before a landing", run);
    run = 0;
    for (const EasterSymbol& egg : eggRouter[s]) {
      ++eggs;
      points += EggPlanner::RevealPoints(twin, EggPlanner::Frame(twin, egg));
      if (egg.Kind() > 0) ++kinds[static_cast<size_t>(egg.Kind() - 1)];
    }
  }
  roundBet_ = bet;
  planned_ = EggPlanner::Prize(twin, points, bet);
  // Jackpots pay their value when won (a pool the screen grows may have
  // moved since): the plan answers for which kinds, not their coins.
  plannedJackpots_ = 0;
  // Bit i stands for jackpot index i, so three eggs of kind 2 set 0x2. PopupWinJackpot fills
  // paidJackpots_ with the same layout, and the two are compared directly.
  for (int32_t i = 0; i < 5; ++i)
    if (kinds[static_cast<size_t>(i)] >= 3) plannedJackpots_ |= 1u << i;
  paid_ = 0;
  paidJackpots_ = 0;
  stats.Trigger(twin.stats);
  stats.Histogram(twin.stats, "eggs shown per round", eggs);
  stats.Histogram(twin.stats, "steps per round", static_cast<int64_t>(eggRouter.size()) - 1);
  stats.Histogram(twin.stats, "plan jackpot kind", plannedKind);

  if (gameView_) {
    auto n25 = Item<ui::SkeletonLoader>(gameView_, "n25");
    themekit::Show(n25, true);
    SlotAudio::Inst().PlaySoundLong("winning_soon");
    themekit::PlayOnce(n25, twin.prefix + "frame");
  }
}

// Fills the whole board with random fillers, then lays the eggs of every step up to respinId over
// them. Eggs from earlier steps therefore stay in place while the other cells change. A results
// list that is too long keeps its extra entries.
void EggRespin::ProduceRespinResult(int32_t row, int32_t col, std::vector<uint16_t>& results) {
  const auto cells = static_cast<size_t>(std::max(row * col, 0));
  if (results.size() < cells) results.resize(cells);
  const int n = static_cast<int>(twin.fillers.size());
  for (size_t i = 0; i < cells; ++i)
    results[i] = twin.fillers[static_cast<size_t>(SlotRandom::GetSlotRandom(0, n - 1))];
  for (int32_t s = 0; s <= respinId && s < static_cast<int32_t>(eggRouter.size()); ++s)
    for (const EasterSymbol& egg : eggRouter[static_cast<size_t>(s)])
      if (egg.pos >= 0 && static_cast<size_t>(egg.pos) < cells)
        results[static_cast<size_t>(egg.pos)] = EggPlanner::Frame(twin, egg);
}

// Adds up the first keyCount slots, three at most. Reset sets keyCount to 1, which matches
// RevealEgg adding its points to slot 0 only.
int32_t EggRespin::GetEggCountAll() const {
  int32_t sum = 0;
  for (int32_t i = 0; i < keyCount && i < 3; ++i)
    sum += eggCounts[static_cast<size_t>(i)];
  return sum;
}

// Refreshes the prize table; c = 0 stands for the running round's own points, and any other value
// for the points of a normal spin. It depends on the child order of the view: Easter has its count
// labels at children 1 to 8 and its prize texts at 9 to 16.
void EggRespin::UpdateFeatrue(const View& eggReward, int32_t c) {
  if (!ui::Alive(eggReward)) return;
  const int32_t points = c != 0 ? c : GetEggCountAll();
  const uint64_t bet = SlotGame::Inst() ? SlotGame::Inst()->GetBet() : 0;
  int32_t reached = 0;
  const auto levels = featureCounts.size();
  for (size_t i = 0; i < levels; ++i) {
    auto label =
        std::dynamic_pointer_cast<ui::Component>(eggReward->GetChildAt(static_cast<int>(i) + twin.countAt));
    if (label) {
      if (auto num = std::dynamic_pointer_cast<ui::TextField>(label->FindChild("num"))) {
        const bool plus = twin.plusOnLast || i + 1 < levels;
        num->SetText(fmt::format("{}{}", featureCounts[i], plus ? "+" : ""));
      }
    }
    auto coin =
        std::dynamic_pointer_cast<ui::TextField>(eggReward->GetChildAt(static_cast<int>(i) + twin.coinAt));
    if (coin) {
      coin->SetText(Coins(static_cast<uint64_t>(featureCoins[i]) * bet));
    } else {
      LogMiss(eggReward, fmt::format("prize text {}", static_cast<int>(i) + twin.coinAt));
    }
    if (points >= featureCounts[i]) ++reached;
  }
  // The page number is the count of thresholds reached, so page 0 shows a table with nothing
  // unlocked.
  if (auto unlock = eggReward->FindController("unlock")) unlock->SetSelectedIndex(reached);
}

// Returns the round's counters to their starting values. They are cleared before the view is
// refreshed because UpdateFeatrue and UpdateJackpot read eggCounts and jackPots, and the finished
// round would otherwise stay on screen.
void EggRespin::Reset() {
  SlotAudio::Inst().PlayMusic("bg", true, true);
  respinId = 0;
  eggRouter.clear();
  for (auto& list : eggAlls)
    list.clear();
  jackCollected = false;
  jackPots.fill(0);
  eggCounts.fill(0);
  keyCount = 1;
  respinLeftCount = 2;
  emptyRun_ = 0;
  eggsShown_ = 0;
  roundBet_ = 0;
  jackpotPopups_ = 0;
  if (gameView_) {
    UpdateFeatrue(Comp(gameView_, "egg_reward"), 0);
    UpdateJackpot(false);
    EmptyEffectCells();
  }
}

// [SECTION] entry and popups

void EggRespin::OnWinRespinGame() {
  Start();
  trigger = false;
  if (twin.gift) StartSpinLoop();
  if (gameView_) EmptyEffectCells();
  std::weak_ptr<int> life = life_;
  // The step into the respin itself. It is handed through the effects below to PopupWinRespin,
  // which runs it after the popup closes, so the view changes page only then.
  auto enter = Guard([this] {
    Page(gameView_, "", "respin");
    Index(Comp(gameView_, "jackpot"), "", 1);
    SlotAudio::Inst().PlayMusic("respin", true, true);
    StartRespin();
  });
  if (eggRouter.empty() || Headless()) {
    PopupWinRespin(enter, false);
    return;
  }
  // Only the first red egg of the opening step leads to the popup; the check after the loop opens
  // it when there is none. Between them the popup is started once.
  bool popup = false;
  bool rang = false;
  for (const EasterSymbol& egg : eggRouter[0]) {
    const uint16_t code = EggPlanner::Frame(twin, egg);
    View cell = EffectCell(egg.pos);
    const int column = egg.pos % SlotGame::Inst()->_col;
    const int row = egg.pos / SlotGame::Inst()->_col;
    if (code >= 20 && cell) AddJpUI(cell, code / 20 - 1);
    SlotEffect& fx = SlotEffect::Inst();
    if (code % 20 != twin.redFrame) {
      if (twin.gift) {
        if (code == 8 && !rang) {
          rang = true;
          Sound("ring", true);
        }
        // Plays sf_green_box2 twice and then sf_green_box1, each started from the callback of the
        // one before.
        fx.PlayAnim(
            code % 20, row, column, true, "sf_green_box2",
            [column, row, code] {
              SlotEffect::Inst().PlayAnim(
                  code % 20, row, column, true, "sf_green_box2",
                  [column, row, code] {
                    SlotEffect::Inst().PlayAnim(code % 20, row, column, true, "sf_green_box1", {}, true);
                  },
                  false);
            },
            false);
      } else {
        fx.PlayAnim(code % 20, row, column, true, "", {}, true);
      }
      continue;
    }
    if (popup) continue;
    popup = true;
    if (twin.gift) {
      fx.PlayAnim(
          code, row, column, true, "sf_red_box2", Guard([this, column, row, code, enter] {
            SlotEffect::Inst().PlayAnim(
                code, row, column, true, "sf_red_box2", Guard([this, column, row, code, enter] {
                  SlotEffect::Inst().PlayAnim(code, row, column, true, "sf_red_box1", {}, true);
                  PopupWinRespin(enter, false);
                  Later(1.0f, [column, row, code] {
                    if (SlotGame* game = SlotGame::Inst())
                      for (const auto& reel : game->_reels)
                        if (reel)
                          for (const auto& node : reel->GetSymbols())
                            if (node)
                              themekit::Show(
                                  Item<ui::Object>(std::dynamic_pointer_cast<ui::Component>(node->GetRoot()),
                                                   "mask"),
                                  true);
                    SlotEffect::Inst().PlayAnim(code, row, column, true, "sf_green_box1", {}, false);
                  });
                }),
                false);
          }),
          false);
    } else {
      // The symbol is hidden under its effect here; SetAllSymVisTrue shows it again when the popup
      // closes.
      if (auto node = SymbolCell(egg.pos)) themekit::Show(node->GetRoot(), false);
      if (cell && cell->parent()) cell->parent()->SetChildIndex(*cell, 100 - row);
      fx.PlayAnim(code, row, column, true, "Easter_bow2_2", Guard([this, column, row, code, enter] {
                    SlotEffect::Inst().PlayAnim(code, row, column, true, "Easter_egg1_2", {}, true);
                    PopupWinRespin(enter, false);
                  }),
                  false);
    }
  }
  if (!popup) PopupWinRespin(enter, false);
}

// Shows the entry popup and then runs lis. RunOnce matters because lis starts the respin, and a
// second call would run two rounds over the same counters. Easter waits for the popup's own
// transition, the gift theme for one on the game view and then 1 second. The exit flag only mutes
// the sound.
void EggRespin::PopupWinRespin(Action lis, bool exit) {
  if (!exit) Sound("respin_trigger", true);
  lis = themekit::RunOnce(std::move(lis));
  if (Headless()) {
    Later(0, lis);
    return;
  }
  if (!twin.gift) {
    ui::Ptr<ui::Window> win = Popup("popup_featuregame1");
    View content = win ? win->content() : nullptr;
    PlayTransition(content, "0", Guard([this, win, lis] {
                     SetAllSymVisTrue();
                     if (ui::Alive(win)) SlotTools::ClosePopupWindow(win, true);
                     lis();
                   }));
    return;
  }
  PlayTransition(gameView_, "1", Guard([this, lis] {
                   ui::Ptr<ui::Window> win = Popup("popup_featuregame");
                   Later(1.0f, [this, win, lis] {
                     SetAllSymVisTrue();
                     if (ui::Alive(win)) SlotTools::ClosePopupWindow(win, true);
                     lis();
                   });
                 }));
}

// Shows the number of points, then the coin rain, and then runs lis, which leads to the prize
// popup. As in UpdateFeatrue, c = 0 means the points of the round.
void EggRespin::PopupEggCollect(Action lis, int32_t c) {
  const int32_t n = c != 0 ? c : GetEggCountAll();
  lis = themekit::RunOnce(std::move(lis));
  Sound("s_egg_reawrd_trigger", true);
  ui::Ptr<ui::Window> win = Popup("egg_reawrd_trigger");
  View content = win ? win->content() : nullptr;
  Text(content, "num", std::to_string(n));
  if (Headless()) {
    Later(0, lis);
    return;
  }
  PlayTransition(content, "0", Guard([this, win, lis] {
                   if (ui::Alive(win)) SlotTools::ClosePopupWindow(win, true);
                   auto rain = Item<ui::SkeletonLoader>(gameView_, "finish_light");
                   themekit::Show(rain, true);
                   Sound("finish_popup", true);
                   std::weak_ptr<ui::SkeletonLoader> weak = rain;
                   themekit::PlayOnce(rain, twin.prefix + "Coinrain", [weak, lis] {
                     themekit::Show(weak.lock(), false);
                     lis();
                   });
                 }));
}

// Pays the egg prize for a finished round when c is 0, or for a normal spin with c points. The
// coins are credited before the button is bound, so the payment does not wait for the tap; the tap
// only closes the window and moves the game on.
void EggRespin::PopupCollectFeature(int32_t c) {
  Sound("finish", true);
  const int32_t n = c != 0 ? c : GetEggCountAll();
  ui::Ptr<ui::Window> win = Popup("popup_featuregame");
  View content = win ? win->content() : nullptr;
  Index(content, "", 1);
  // A round pays at the bet it was won at, whatever the bar shows by now.
  const uint64_t current = SlotGame::Inst() ? SlotGame::Inst()->GetBet() : 0;
  // A normal spin pays at the current bet. The current bet also serves a round for which none was
  // stored.
  const uint64_t bet = c == 0 && roundBet_ > 0 ? roundBet_ : current;
  const uint64_t prize = EggPlanner::Prize(twin, n, bet);
  const int32_t level = EggPlanner::Level(twin, n);
  FeatureStats& stats = FeatureStats::Inst();
  stats.Histogram(twin.stats, "egg-reward levels", level);
  Text(content, "free_win_gold", Coins(prize));
  TaskTypeController::EndFeatureTirgger(prize);
  Credit(twin.stats, c != 0 ? "normal-spin egg reward" : "egg reward", prize);
  if (c == 0) {
    // paid_ and planned_ hold the egg prize alone; jackpots are compared by kind through the bit
    // masks.
    paid_ += prize;
    stats.Histogram(twin.stats, "jackpot popups per round", jackpotPopups_);
    const bool asPlanned = paid_ == planned_ && paidJackpots_ == plannedJackpots_;
    stats.Count(twin.stats, asPlanned ? "rounds paid as planned" : "rounds paid otherwise");
    if (!asPlanned)
      core::Log::Errorf("{}: the round planned {} and jackpots {:#x}, and paid {} and jackpots {:#x}",
                        twin.id, planned_, plannedJackpots_, paid_, paidJackpots_);
  } else {
    stats.Count(twin.stats, "normal-spin egg rewards");
  }
  OnCollect(content, "collect", Guard([this, win, prize] {
              if (ui::Alive(win)) SlotTools::ClosePopupWindow(win, true);
              std::weak_ptr<int> life = life_;
              // The win display can outlast this object, so the token is checked again when it
              // ends. End hands on the spin queue itself, and the other branch does it when the
              // object is gone, so the queue moves on either way.
              auto end = [this, life] {
                if (life.lock()) {
                  End();
                } else {
                  HandNext();
                }
              };
              if (Headless() || prize == 0) {
                end();
              } else {
                SlotUIMaster::Inst().TriggerWin(prize, end, true);
              }
            }));
}

// [SECTION] steps

void EggRespin::RevealEgg(const EasterSymbol& egg, bool first) {
  const uint16_t code = EggPlanner::Frame(twin, egg);
  // Points are counted before the cell is looked up, so a missing cell costs the animation but not
  // the prize.
  eggCounts[0] += EggPlanner::RevealPoints(twin, code);
  ++eggsShown_;
  View cell = EffectCell(egg.pos);
  if (!cell) return;
  // EffectCell returns a cell only when a game with at least one column exists, so game needs no
  // check here and the division below cannot be by zero.
  SlotGame* game = SlotGame::Inst();
  const int column = egg.pos % game->_col;
  const int row = egg.pos / game->_col;
  ui::Ptr<ui::Object> bg;
  if (!twin.gift) {
    // The egg's background only once: a later reveal of the cell keeps it.
    if (!cell->FindChild("bg")) {
      auto image = ui::PackageRegistry::Inst().CreateObject(game->GetGameId(), "egg_bg");
      if (image) {
        image->SetPivot(0.5f, 0.5f, true);
        image->name = "bg";
        cell->AddChildAt(image, 0);
      } else {
        LogMiss(cell, "egg_bg");
      }
    }
    bg = cell->FindChild("bg");
    // The background starts at zero size and the tween below brings it to full size over 0.5
    // seconds, also when an existing one is used again.
    if (bg) bg->SetScale(0, 0);
  }
  if (code >= 20) AddJpUI(cell, code / 20 - 1);
  if (bg) {
    std::weak_ptr<ui::Object> weak = bg;
    tween::TweenClock::lib()
        .To<double>(0.0, 1.0, 0.5,
                    [weak](double v) {
                      if (auto b = weak.lock()) b->SetScale(static_cast<float>(v), static_cast<float>(v));
                    })
        .SetTarget(bg);
  }
  const int frame = code % 20;
  if (first && frame == twin.redFrame) {
    const std::string once = twin.gift ? "sf_green_box3" : "Easter_egg1_3";
    const std::string loop = twin.gift ? "sf_green_box1" : "Easter_egg1_2";
    SlotEffect::Inst().PlayAnim(
        frame, row, column, true, once,
        [frame, row, column, loop] { SlotEffect::Inst().PlayAnim(frame, row, column, true, loop, {}, true); },
        false);
    return;
  }
  SlotEffect::Inst().PlayAnim(
      frame, row, column, true, GetShowAnim(frame - 1),
      [frame, row, column] { SlotEffect::Inst().PlayAnim(frame, row, column, true, "", {}, true); }, false);
}

// Reveals the first step and then waits 1 second before collecting its jackpot labels. respinId is
// still 0 here, which is how CollectJackpotRespin finds that step.
void EggRespin::StartRespin() {
  Sound("respin_egg_show", twin.gift);
  if (!eggRouter.empty())
    for (const EasterSymbol& egg : eggRouter[0])
      RevealEgg(egg, true);
  Later(1.0f, [this] {
    UpdateFeatrue(Comp(gameView_, "egg_reward"), 0);
    CollectJackpotRespin(false, Guard([this] { Later(2.0f, [this] { Respin(); }); }));
  });
}

void EggRespin::Respin() {
  if (respinLeftCount == 2) SlotAudio::Inst().PlaySoundLong("respin_refresh");
  // The suffix is the number of the try: 2 tries left gives 1, 1 gives 2 and 0 gives 3.
  // respinLeftCount has to be between 0 and 2 here.
  const std::string anim = (twin.gift ? "sf_spin_" : "Easter_spins_") + std::to_string(3 - respinLeftCount);
  themekit::PlayOnce(Item<ui::SkeletonLoader>(gameView_, "respin_bg"), anim);
  FeatureStats::Inst().Count(twin.stats, anim);
  RollRespin();
}

void EggRespin::RollRespin() {
  // Advances before the board is built, so that the eggs of the new step are on it when the reels
  // stop.
  ++respinId;
  SlotGame* game = SlotGame::Inst();
  if (!game) return;
  const int32_t row = game->_row;
  const int32_t col = game->_col;
  std::vector<uint16_t> result(static_cast<size_t>(std::max(row * col, 0)));
  ProduceRespinResult(row, col, result);
  // Without reels the board is stored directly and the round continues as if the last reel had
  // stopped.
  if (game->_reels.empty()) {
    game->_resultSymbols = result;
    Later(0, [this] { OnRespinDone(); });
    return;
  }
  for (int32_t c = 0; c < col && c < static_cast<int32_t>(game->_reels.size()); ++c) {
    std::vector<uint16_t> column;
    for (int32_t r = 0; r < row; ++r)
      column.push_back(result[static_cast<size_t>(c + r * col)]);
    // Only the last reel carries the callback, so OnRespinDone runs once per roll and not once per
    // column. When there are fewer reels than columns, the last existing reel takes that part.
    const bool last = c == col - 1 || c + 1 == static_cast<int32_t>(game->_reels.size());
    game->_reels[static_cast<size_t>(c)]->Roll(column, last ? Guard([this] { OnRespinDone(); }) : Action{},
                                               false);
  }
}

// Counts from the plan and not from what was drawn, so cells without a view do not distort the
// check for a full board.
int32_t EggRespin::EggsSoFar() const {
  int32_t total = 0;
  for (int32_t s = 0; s <= respinId && s < static_cast<int32_t>(eggRouter.size()); ++s)
    total += static_cast<int32_t>(eggRouter[static_cast<size_t>(s)].size());
  return total;
}

// Decides how the round goes on once the reels stop. A landing refills the tries; an empty step
// takes one. After a landing, two empty steps leave 1 and then 0 and the round rolls on, and the
// third leaves -1 and ends it. Running past the end of the plan ends it too.
void EggRespin::OnRespinDone() {
  const bool past = respinId >= static_cast<int32_t>(eggRouter.size());
  if (!past && !eggRouter[static_cast<size_t>(respinId)].empty()) {
    respinLeftCount = 2;
    Sound("respin_egg_show", twin.gift);
    for (const EasterSymbol& egg : eggRouter[static_cast<size_t>(respinId)])
      RevealEgg(egg, false);
    Later(0.5f, [this] {
      UpdateFeatrue(Comp(gameView_, "egg_reward"), 0);
      CollectJackpotRespin(false, Guard([this] {
                             SlotGame* game = SlotGame::Inst();
                             const int32_t cells = game ? game->_row * game->_col : 15;
                             // With every cell holding an egg nothing more can land, so the round
                             // ends without using up the remaining tries.
                             if (EggsSoFar() >= cells) {
                               TryCollectJackpot(Guard([this] { EndOfRound(); }));
                             } else {
                               Later(2.0f, [this] { Respin(); });
                             }
                           }));
    });
    return;
  }
  --respinLeftCount;
  if (respinLeftCount < 0 || past) {
    TryCollectJackpot(Guard([this] { EndOfRound(); }));
    return;
  }
  Later(0.2f, [this] { Respin(); });
}

void EggRespin::EndOfRound() {
  Sound("egg_rank_trigger", true);
  FeatureStats::Inst().Histogram(twin.stats, "eggs revealed per round", eggsShown_);
  Later(1.0f, [this] { PopupEggCollect(Guard([this] { PopupCollectFeature(0); }), 0); });
}

// Pays the completed kinds in one popup and then runs listener, or runs it at once when none is
// complete. jackCollected limits this to once per round, and Reset clears it.
void EggRespin::TryCollectJackpot(Action listener) {
  const std::vector<int32_t> ids = CheckWinJackpotsList();
  if (!ids.empty() && !jackCollected) {
    jackCollected = true;
    PopupWinJackpot(std::move(listener), ids);
    return;
  }
  if (listener) listener();
}

// Closes the round in a fixed order: the view goes back to its base page, the counters are
// cleared, the base class ends its part, and the spin queue is handed on last, so whatever follows
// finds a clean state.
void EggRespin::End() {
  if (twin.gift) {
    if (SlotGame* game = SlotGame::Inst())
      for (const auto& reel : game->_reels)
        if (reel)
          for (const auto& node : reel->GetSymbols())
            if (node)
              themekit::Show(
                  Item<ui::Object>(std::dynamic_pointer_cast<ui::Component>(node->GetRoot()), "mask"), false);
    collectList.clear();
    isStartRespin = false;
    // Stopped before the idle animation starts, because a later link of the spin loop would
    // otherwise replace it on the same n10 object.
    StopSpinLoop();
    themekit::PlayLoop(Item<ui::SkeletonLoader>(gameView_, "n10"), "sf_role1");
  }
  Index(gameView_, "", 0);
  Reset();
  SlotRespin::End();
  HandNext();
}

void EggRespin::SetAllSymVisTrue() {
  SlotGame* game = SlotGame::Inst();
  if (!game) return;
  // Bounded by the grid the game has, not a fixed board.
  for (int32_t c = 0; c < game->_col && c < static_cast<int32_t>(game->_reels.size()); ++c) {
    const auto& reel = game->_reels[static_cast<size_t>(c)];
    if (!reel) continue;
    for (int32_t r = 0; r < game->_row; ++r) {
      auto node = reel->GetSymbolNode(r);
      if (!node) continue;
      if (twin.gift) {
        node->SetVisible(true);
      } else {
        themekit::Show(node->GetRoot(), true);
      }
    }
  }
}

// Expects the frame minus one: frame 4 arrives as type 3 and gives Easter_egg1_3. Types that are
// not listed give an empty name.
std::string EggRespin::GetShowAnim(int32_t type) const {
  if (twin.gift) return type == 7 || type == 15 || type == 16 || type == 17 ? "sf_green_box3" : "";
  switch (type) {
    case 3:
      return "Easter_egg1_3";
    case 4:
      return "Easter_egg2_3";
    case 5:
      return "Easter_egg3_3";
    case 6:
      return "Easter_bow1_3";
    default:
      return "";
  }
}

void EggRespin::StartSpinLoop() {
  // A second call would start another chain on the same object, with both setting its animation.
  if (_loopPlaying) return;
  _loopPlaying = true;
  PlaySpinLoop();
}

// Plays sf_role1 three times and sf_role2 once, then calls itself again. StopSpinLoop interrupts
// nothing: it clears the flag, and the chain ends at the next check while the running animation
// plays out.
void EggRespin::PlaySpinLoop() {
  if (!_loopPlaying || Headless()) return;
  auto n10 = Item<ui::SkeletonLoader>(gameView_, "n10");
  if (!n10) return;
  std::weak_ptr<ui::SkeletonLoader> weak = n10;
  auto role2 = Guard([this, weak] {
    if (!_loopPlaying) return;
    Later(0, [this, weak] {
      if (!_loopPlaying) return;
      themekit::PlayOnce(weak.lock(), "sf_role2", Guard([this] {
                           if (_loopPlaying) PlaySpinLoop();
                         }));
    });
  });
  themekit::PlayOnce(n10, "sf_role1", [weak, role2] {
    themekit::PlayOnce(weak.lock(), "sf_role1",
                       [weak, role2] { themekit::PlayOnce(weak.lock(), "sf_role1", role2); });
  });
}

void EggRespin::StopSpinLoop() {
  _loopPlaying = false;
}

// [SECTION] jackpots

uint64_t EggRespin::JackpotValue(int32_t index) const {
  // A position without an entry is logged and counts as 0, so the popup can still finish. The
  // value is read at the time of the call and may differ from the one at planning.
  SlotGame* game = SlotGame::Inst();
  if (!game || index < 0 || static_cast<size_t>(index) >= game->_jackpotList.size() ||
      !game->_jackpotList[static_cast<size_t>(index)]) {
    core::Log::Errorf("{}: the data lists no jackpot at position {}; it pays 0", twin.id, index);
    return 0;
  }
  return game->_jackpotList[static_cast<size_t>(index)]->Coins();
}

void EggRespin::BindJackpots() {
  SlotGame* game = SlotGame::Inst();
  View panel =
      gameView_ ? std::dynamic_pointer_cast<ui::Component>(gameView_->FindChild("jackpot_feature")) : nullptr;
  if (!game || !panel) return;
  auto& clock = tween::TweenClock::lib();
  for (const auto& jackpot : game->_jackpotList) {
    if (!jackpot) continue;
    auto text = std::dynamic_pointer_cast<ui::TextField>(panel->FindChild(jackpot->_name));
    if (!text) {
      // The text is either a direct child named after the jackpot or sits inside a component of
      // that name.
      if (auto holder = std::dynamic_pointer_cast<ui::Component>(panel->FindChild(jackpot->_name)))
        text = std::dynamic_pointer_cast<ui::TextField>(holder->FindChild(jackpot->_name));
    }
    if (!text) continue;
    // Stops an earlier refresh timer on this text, so that binding again does not leave two
    // running. The timer is tied to the text as its target, which is also how Exit finds it.
    clock.KillByTarget(text);
    std::weak_ptr<ui::TextField> weakText = text;
    std::weak_ptr<SlotJackpot> weakJackpot = jackpot;
    clock
        .Interval(0.1, -1,
                  [weakText, weakJackpot] {
                    auto t = weakText.lock();
                    auto j = weakJackpot.lock();
                    if (t && j) t->SetText(Coins(j->Coins()));
                  })
        .SetTarget(text);
    boundTexts_.push_back(text);
  }
}

void EggRespin::UpdateJackpot(bool frenzy) {
  View panel = Comp(gameView_, frenzy ? "jackpot_feature" : "jackpot");
  static const char* kNames[] = {"mini", "minor", "major", "mega", "ultra"};
  for (int i = 0; i < 5; ++i) {
    View progress = Comp(panel, std::string(kNames[i]) + "_progress");
    // The page is the number of eggs collected for that kind, capped at 3. The names above follow
    // the order of jackPots, so index 0 is mini.
    Index(progress, "c1", std::min(jackPots[static_cast<size_t>(i)], 3));
  }
}

ui::Ptr<ui::Object> EggRespin::AddJpUI(const View& node, int32_t id) {
  if (!ui::Alive(node) || id < 0 || id >= static_cast<int32_t>(jackpotsUi.size())) return nullptr;
  // One label per cell: an existing one is returned even when id asks for another kind.
  // CollectJackpotRespin later finds the label by the same name, so the two must agree.
  if (auto jp = node->FindChild("jp")) return jp;
  SlotGame* game = SlotGame::Inst();
  auto label = ui::PackageRegistry::Inst().CreateObject(game ? game->GetGameId() : twin.id,
                                                        jackpotsUi[static_cast<size_t>(id)]);
  if (!label) {
    LogMiss(node, jackpotsUi[static_cast<size_t>(id)]);
    return nullptr;
  }
  label->SetPivot(0.5f, 0.5f, true);
  node->AddChildAt(label, node->numChildren());
  label->SetSortingOrder(100);
  label->SetPosition(label->x(), label->y() + 0.3f * node->height());
  label->name = "jp";
  return label;
}

// Lists the zero-based kinds with three or more eggs in rising order, so the last entry is the
// highest. PopupWinJackpot relies on that order when it picks its page.
std::vector<int32_t> EggRespin::CheckWinJackpotsList() const {
  std::vector<int32_t> ids;
  for (int32_t i = 0; i < 5; ++i)
    if (jackPots[static_cast<size_t>(i)] >= 3) ids.push_back(i);
  return ids;
}

int32_t EggRespin::CheckWinJackpots() const {
  for (int32_t i = 4; i >= 0; --i)
    if (jackPots[static_cast<size_t>(i)] >= 1) return i;
  return -1;
}

// Sends the jackpot labels of the current step to the panel one after another and then runs
// listener. A step without labelled eggs runs it at once.
void EggRespin::CollectJackpotRespin(bool frenzy, Action listener) {
  auto eggs = std::make_shared<std::vector<EasterSymbol>>();
  if (respinId < static_cast<int32_t>(eggRouter.size()))
    for (const EasterSymbol& egg : eggRouter[static_cast<size_t>(respinId)])
      if (egg.Kind() > 0) eggs->push_back(egg);
  if (eggs->empty()) {
    if (listener) listener();
    return;
  }
  auto next = std::make_shared<std::function<void(size_t)>>();
  // The function refers to itself through a weak pointer, since a strong one would form a cycle
  // that is never freed. During a flight the tween callbacks hold it through self.
  std::weak_ptr<std::function<void(size_t)>> weakNext = next;
  *next = [this, eggs, frenzy, listener, weakNext](size_t i) {
    auto self = weakNext.lock();
    if (!self) return;
    if (i >= eggs->size()) {
      if (listener) listener();
      return;
    }
    const EasterSymbol& egg = (*eggs)[i];
    // Counted before any view is looked up, so an egg without a label or target loses its flight
    // but still counts towards the jackpot.
    ++jackPots[static_cast<size_t>(egg.Kind() - 1)];
    static const char* kTargets[] = {"n3", "n6", "n9", "n12", "n15"};
    View cell = EffectCell(egg.pos);
    auto label = ui::Alive(cell) ? cell->FindChild("jp") : nullptr;
    View panel = Comp(gameView_, frenzy ? "jackpot_feature" : "jackpot");
    auto target = Item<ui::Object>(panel, kTargets[egg.Kind() - 1]);
    if (!label || !target || Headless()) {
      UpdateJackpot(false);
      (*self)(i + 1);
      return;
    }
    if (twin.gift) {
      if (auto node = SymbolCell(egg.pos)) {
        auto root = std::dynamic_pointer_cast<ui::Component>(node->GetRoot());
        Index(root, "c2", 0);
        themekit::Show(Item<ui::Object>(root, "mask"), true);
      }
    }
    // Both ends are converted to the game view's coordinates while the label is still in its cell.
    // After the move to the game view its old place could no longer be read from it.
    const ui::Vec2 start = gameView_->GlobalToLocal(label->LocalToGlobal({0, 0}));
    const ui::Vec2 end = gameView_->GlobalToLocal(target->LocalToGlobal({0, 0}));
    label->RemoveFromParent();
    gameView_->AddChildAt(label, gameView_->numChildren());
    label->SetPosition(start);
    Sound("collect", twin.gift);
    auto& clock = tween::TweenClock::lib();
    std::weak_ptr<ui::Object> weak = label;
    auto scale = [weak](double v) {
      if (auto l = weak.lock()) l->SetScale(static_cast<float>(v), static_cast<float>(v));
    };
    // Each label grows to double size in 0.3 seconds, flies for 0.8 and shrinks back in 0.3, so
    // one egg takes about 1.4 seconds. The panel counter changes only on arrival, and the next egg
    // starts after that.
    clock.To<double>(1.0, 2.0, 0.3, scale)
        .SetEase(tween::Ease::InOutCirc)
        .SetTarget(label)
        .OnComplete(Guard([this, weak, start, end, scale, self, i] {
          Sound("jackpot_fly", twin.gift);
          tween::TweenClock::lib()
              .To<double>(0.0, 1.0, 0.8,
                          [weak, start, end](double t) {
                            if (auto l = weak.lock())
                              l->SetPosition(start.x + (end.x - start.x) * static_cast<float>(t),
                                             start.y + (end.y - start.y) * static_cast<float>(t));
                          })
              .SetEase(tween::Ease::OutQuart)
              .SetTarget(weak.lock())
              .OnComplete(Guard([this, weak, scale, self, i] {
                tween::TweenClock::lib()
                    .To<double>(2.0, 1.0, 0.3, scale)
                    .SetEase(tween::Ease::InSine)
                    .SetTarget(weak.lock())
                    .OnComplete(Guard([this, weak, self, i] {
                      UpdateJackpot(false);
                      if (auto l = weak.lock()) {
                        l->SetVisible(false);
                        l->RemoveFromParent();
                        l->Dispose();
                      }
                      (*self)(i + 1);
                    }));
              }));
        }));
  };
  // A flight in progress holds the chain; it ends with its last egg.
  (*next)(0);
}

// Pays the given kinds as one sum and runs listener after the tap. ids must not be empty because
// ids.back() picks the page and the sound; TryCollectJackpot checks this before calling.
void EggRespin::PopupWinJackpot(Action listener, const std::vector<int32_t>& ids) {
  SlotAudio::Inst().PlaySoundIsolate("s_jackpot");
  ++jackpotPopups_;
  ui::Ptr<ui::Window> win = Popup("jackpot_trigger");
  View content = win ? win->content() : nullptr;
  uint64_t amount = 0;
  FeatureStats& stats = FeatureStats::Inst();
  for (int32_t i : ids) {
    const uint64_t value = JackpotValue(i);
    amount += value;
    stats.Count(twin.stats, fmt::format("jackpot {}", jackpotsUi[static_cast<size_t>(i)]));
    stats.Book(twin.stats, fmt::format("jackpot {}", jackpotsUi[static_cast<size_t>(i)]), num::BigInt(value));
  }
  Index(content, "", ids.back());
  if (twin.gift && gameView_) {
    std::string name = jackpotsUi[static_cast<size_t>(ids.back())];
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char ch) { return std::tolower(ch); });
    SlotAudio::Inst().PlaySoundIsolate("jackpot_" + name);
  }
  Text(content, "coin", Coins(amount));
  // Pays directly and not through Credit, because the loop above has already booked each kind and
  // Credit would book the sum again. As with the egg prize, the coins are added before the tap.
  if (SlotPlayer* player = SlotPlayer::Inst()) player->UpdateGold(num::BigInt(amount), true);
  for (int32_t i : ids)
    paidJackpots_ |= 1u << i;
  listener = themekit::RunOnce(std::move(listener));
  OnCollect(content, "collect", Guard([win, amount, listener] {
              if (FeatureTaps::OnScreen()) SlotUIMaster::Inst().TriggerGold(num::BigInt(amount));
              if (ui::Alive(win)) SlotTools::ClosePopupWindow(win, true);
              if (listener) listener();
            }));
}

// [SECTION] inner theme object

EggGame::EggGame(const EggTwin& t, View view, SlotCollectConfig& config, SlotCollect& collect)
    : twin(t),
      gameView(std::move(view)),
      collectConfig(&config),
      slotCollect(&collect),
      life_(std::make_shared<int>(0)) {
  // collectConfig and slotCollect point to objects of the caller, which must outlive this one.
  excludeWinSyms.clear();
}

EggGame::~EggGame() {
  Exit();
}

// Dropping the token turns off the listeners that Init left on the reels, the events and the
// meter. The held cells are released as well, since they are marked in the game and would outlast
// the theme.
void EggGame::Exit() {
  life_ = std::make_shared<int>(0);
  FeatureTaps::WithdrawPopup("map_coins");
  if (easterRespin) easterRespin->Exit();
  ReleaseHeldCells();
}

void EggGame::Init() {
  easterRespin = std::make_shared<EggRespin>(twin);
  respin = easterRespin;
  std::weak_ptr<int> life = life_;
  if (auto main = SpinPipeline::Main()) {
    std::weak_ptr<EggRespin> weak = easterRespin;
    const bool gift = twin.gift;
    // Holds the respin object weakly, so the pipeline does not keep it alive. When it is gone the
    // spin queue is handed on, because nothing else would end the spin.
    main->onRespinGameListener = [weak, gift] {
      auto r = weak.lock();
      if (!r) {
        HandNext();
        return;
      }
      if (gift) r->isStartRespin = true;
      r->OnWinRespinGame();
    };
  }
  // The map: ten looping levels of 50 + 10 per completed round.
  slotCollect->SetLoop(10);
  slotCollect->_step = 10;
  slotCollect->_rewardType = "coin";
  slotCollect->_baseTargetCount = 50;
  slotCollect->_realReward = slotCollect->GetReward_();
  collectConfig->_time = 0.8f;
  collectConfig->_win = true;
  collectConfig->_playeffect = [this, life] {
    // lastCollectSound_ works as a lock: it is 0 for 0.5 seconds after a sound and then -1 again.
    // Items collected together therefore share one sound.
    if (!life.lock() || lastCollectSound_ >= 0) return;
    lastCollectSound_ = 0;
    Sound("collect", twin.gift);
    tween::TweenClock::lib().Delay(0.5, [this, life] {
      if (life.lock()) lastCollectSound_ = -1;
    });
  };
  // next continues the collect flow, so it runs even after the theme is gone.
  collectConfig->_onCollectedListener = [this, life](SlotCollectConfig::Action next) {
    if (life.lock()) {
      ShowMap(true, std::move(next), false);
    } else if (next) {
      next();
    }
  };
  if (auto button = Item<ui::Button>(gameView, "collect_item")) {
    button->onClick.Clear();
    button->onClick.Add([this, life](const ui::TouchEvent&) {
      if (life.lock()) ShowMap(false, nullptr, true);
    });
  }

  easterRespin->Init(gameView);
  easterRespin->UpdateFeatrue(Comp(gameView, "egg_reward"), 0);
  std::weak_ptr<EggRespin> weak = easterRespin;
  // The prize texts are multiples of the bet and have to be rewritten whenever it changes. Only
  // the Easter view has a second table inside feature.
  SlotEvent::RegisterEvent("game", "bet_changed", [this, life, weak](const UniValue&) {
    auto r = weak.lock();
    if (!life.lock() || !r) return;
    r->UpdateFeatrue(Comp(gameView, "egg_reward"), 0);
    if (!twin.gift) r->UpdateFeatrue(Comp(Comp(gameView, "feature"), "egg_reward"), 0);
  });
  if (SlotGame* game = SlotGame::Inst()) {
    for (const auto& reel : game->_reels) {
      if (!reel) continue;
      reel->setSymbolListener = [this, life](SymbolNode& n, uint16_t sym, uint16_t idx, bool end) {
        if (life.lock()) SetSymbol(n, sym, idx, end);
      };
    }
  }
  excludeWinSyms = twin.excludeWinSyms;
}

// Splits the code into kind and frame, so 45 shows frame 5 with kind 2. While the reel moves, end
// is false and eggs get a random look; the full code is stored in the node only when the symbol
// comes to rest.
void EggGame::SetSymbol(SymbolNode& n, uint16_t sym, uint16_t idx, bool end) {
  (void)idx;
  const int32_t kind = sym > 20 ? sym / 20 : 0;
  const auto frame = static_cast<uint16_t>(sym > 20 ? sym % 20 : sym);
  n.SetFrame(frame, end);
  if (end) n._symbol = sym;
  auto root = std::dynamic_pointer_cast<ui::Component>(n.GetRoot());
  const bool egg =
      frame == twin.rewardFrames[0] || frame == twin.rewardFrames[1] || frame == twin.rewardFrames[2];
  if (!twin.gift) {
    if (!egg) {
      Page(root, "c2", "normal");
      return;
    }
    if (!end) {
      Index(root, "c1", SlotRandom::GetSlotRandom(3) + 1);
      Index(root, "c2", 1);
    } else if (kind > 0) {
      Page(root, "c2", "jackpot");
      Index(root, "", kind - 1);
    } else {
      Page(root, "c2", "normal");
    }
    return;
  }
  // Init creates easterRespin before it installs the reel listeners that lead here, so it is set
  // by now.
  EggRespin& r = *easterRespin;
  auto mask = ui::Alive(root) ? root->FindChild("mask") : nullptr;
  if (r.isStartRespin) themekit::Show(mask, true);
  const std::pair<int32_t, int32_t> key{n.GetIdx(), n.GetReelIdx()};
  const bool known = std::find(r.collectList.begin(), r.collectList.end(), key) != r.collectList.end();
  // Tests the code stored in the node, not the one passed in, so during a roll this still refers
  // to the symbol that last came to rest. Cells in collectList stay unmasked by this step until
  // End empties the list.
  if ((n._symbol == 7 || n._symbol == 8) && !known) {
    r.collectList.push_back(key);
    themekit::Show(mask, false);
  }
  if (!egg) {
    Page(root, "c2", "normal");
    return;
  }
  if (!end) {
    Index(root, "c1", SlotRandom::GetSlotRandom(3) + 1);
    Index(root, "c2", 1);
    return;
  }
  if (kind == 0) {
    Page(root, "c2", "normal");
    return;
  }
  // Each respin lays the earlier eggs on the board again, so the same code reaches a cell several
  // times. The jackpot page shows only on the first landing; afterwards the cell shows its normal
  // page.
  const bool had = std::find(r.collectList.begin(), r.collectList.end(), key) != r.collectList.end();
  if (had) {
    Page(root, "c2", "normal");
  } else {
    Page(root, "c2", "jackpot");
    r.collectList.push_back(key);
    themekit::Show(mask, false);
  }
  Index(root, "", kind - 1);
}

void EggGame::CusReelDone(const std::vector<uint16_t>& rs) {
  if (easterRespin && easterRespin->trigger) return;
  int32_t count = 0;
  for (uint16_t code : rs)
    count += EggPlanner::BasePoints(twin, code);
  // With the Easter table, one egg each of frames 4, 5 and 6 scores 1 + 2 + 3 = 6 and is just
  // enough.
  if (count < 6) return;
  SlotGame* game = SlotGame::Inst();
  if (!game) return;
  std::weak_ptr<int> life = life_;
  // Queued to run after the spin, so the reward does not interrupt it. Each handler has to lead to
  // HandNext in the end; here End does that, or the other branch when the theme is gone.
  game->PushSpinEndHandler([this, life, count, rs] {
    if (life.lock()) {
      EggReward(count, rs);
    } else {
      HandNext();
    }
  });
}

// Plays the eggs and then uses the popups of the respin round. count is at least 6 here, which
// matters because 0 would tell those popups to use the round's own points.
void EggGame::EggReward(int32_t count, std::vector<uint16_t> rs) {
  SlotGame* game = SlotGame::Inst();
  const int32_t col = game && game->_col > 0 ? game->_col : 5;
  const auto& nodes = SlotEffect::Inst().GetEffectNodes();
  for (size_t i = 0; i < rs.size(); ++i) {
    const auto column = i % static_cast<size_t>(col);
    const auto row = i / static_cast<size_t>(col);
    if (column < nodes.size() && row < nodes[column].size() && ui::Alive(nodes[column][row]))
      if (auto p0 = nodes[column][row]->FindChild("p0")) p0->SetVisible(false);
    const uint16_t s = rs[i];
    if (s == twin.rewardFrames[0] || s == twin.rewardFrames[1] || s == twin.rewardFrames[2])
      SlotEffect::Inst().PlayAnim(s, static_cast<int>(row), static_cast<int>(column), true, "", {}, true);
  }
  const bool headless = !gameView;
  std::weak_ptr<int> life = life_;
  SlotTools::LaterCall(headless ? 0.0f : 1.0f, [this, life, count, headless] {
    if (!life.lock()) return;
    SlotAudio::Inst().PlaySoundIsolate("egg_rank_trigger");
    SlotTools::LaterCall(headless ? 0.0f : 2.0f, [this, life, count] {
      if (!life.lock()) return;
      easterRespin->UpdateFeatrue(Comp(gameView, "egg_reward"), count);
      std::weak_ptr<EggRespin> weak = easterRespin;
      easterRespin->PopupEggCollect(
          [weak, count] {
            if (auto r = weak.lock()) r->PopupCollectFeature(count);
          },
          count);
    });
  });
}

// Turns some wins of 10 or more into a board of eggs in place of a line win. Returning false means
// that this theme did not build the win.
bool EggGame::NormalWin(TargetController& thiz, std::vector<uint16_t>& results, float win) {
  if (win < 10.0f || SlotRandom::GetSlotRandom(0, 3) != 1) return false;
  SlotSymbolSet none;
  thiz.Lost2(results, none);
  const int32_t cells = static_cast<int32_t>(results.size());
  if (cells <= 0) return false;
  int32_t b = SlotRandom::GetSlotRandom(6, 15);
  SlotGame* game = SlotGame::Inst();
  while (b > 0) {
    int32_t a = SlotRandom::GetSlotRandom(1, 3);
    int32_t cell = 0;
    auto isEgg = [this](uint16_t code) {
      return std::find(twin.rewardFrames.begin(), twin.rewardFrames.end(), code) != twin.rewardFrames.end();
    };
    // A board of eggs only has no cell left: the budget stops there.
    if (std::all_of(results.begin(), results.end(), isEgg)) break;
    do {
      cell = SlotRandom::GetSlotRandom(0, cells - 1);
    } while (isEgg(results[static_cast<size_t>(cell)]));
    // The last egg is cut to what remains of the budget. Entry a - 1 of rewardFrames is worth a
    // points in basePoints for both themes, so the placed eggs add up to the drawn budget, and
    // CusReelDone reads the same total from the board. A budget of 7 could be placed as 3, 3 and
    // 1.
    a = std::min(a, b);
    results[static_cast<size_t>(cell)] = twin.rewardFrames[static_cast<size_t>(a - 1)];
    b -= a;
    // Remembered so that ReleaseHeldCells removes the marks made here and no others.
    held_.push_back(static_cast<uint16_t>(cell));
    // The engine's line fill leaves a held cell as the theme set it.
    if (game) game->_occupiedCells[static_cast<uint16_t>(cell)] = true;
  }
  core::Log::Info("cur normal win");
  return true;
}

void EggGame::ReleaseHeldCells() {
  SlotGame* game = SlotGame::Inst();
  if (game)
    for (uint16_t cell : held_)
      game->_occupiedCells.erase(cell);
  held_.clear();
}

// Opens the map for three uses that the flags tell apart: unlock plays the new level and pays its
// prize, click selects the page for a plain look, and without unlock the close button is bound.
// listener may be null.
void EggGame::ShowMap(bool unlock, std::function<void()> listener, bool click) {
  listener = listener ? themekit::RunOnce(std::move(listener)) : nullptr;
  const int32_t level = slotCollect->CurrentLevel();
  SlotGame* game = SlotGame::Inst();
  ui::Ptr<ui::Window> win;
  if (gameView && game)
    win = SlotTools::CreatePopupWindow(game->GetGameId(), "map_coins", {}, true, false, false);
  View content = ui::Alive(win) ? win->content() : nullptr;
  if (!content && gameView) LogMiss(gameView, "popup map_coins");
  View map = Comp(content, "map");
  Index(map, "unlock", level);
  Text(map, "n3", fmt::format("{}/{}", slotCollect->_collectCount, slotCollect->GetTargetCount()));
  for (int i = 0; i < level; ++i)
    if (auto t = ui::Alive(map) ? map->FindTransition(std::to_string(i)) : nullptr)
      t->Play({}, 1, 0, 2.0, 2.0);
  if (twin.gift && content)
    if (auto close = content->FindChild("bt_close")) close->SetSortingOrder(999);
  std::weak_ptr<int> life = life_;
  if (unlock) {
    static const char kLetters[] = "abcdefghij";
    // Ten steps match the ten letters, so level 9 selects map_j and higher levels stay there.
    const int step = std::clamp(level, 0, 9);
    if (ui::Alive(map))
      if (auto loader = map->FindChild(std::string("map_") + kLetters[step])) map->SetChildIndex(*loader, 9);
    if (twin.gift) SlotAudio::Inst().PlaySoundIsolate("map_unlock");
    FeatureStats::Inst().Trigger(twin.stats + " map");
    FeatureStats::Inst().Histogram(twin.stats + " map", "level unlocked", step);
    // The prize runs once the meter has counted the round, even when the
    // transition ends at once.
    PlayTransition(map, std::to_string(step), [this, life, win, content, listener] {
      if (!life.lock()) return;
      SlotTools::LaterCall(gameView && twin.gift ? 1.0f : 0.0f, [this, life, win, content, listener] {
        if (life.lock()) MapPrize(win, content, listener);
      });
    });
  }
  if (!twin.gift) SlotAudio::Inst().PlaySoundIsolate("finish");
  if (ui::Alive(win)) SlotTools::ShowPopupWindow(win, "popup_open", true);
  Page(content, "", click ? "no" : "unlock");
  if (!unlock && ui::Alive(win)) {
    // A look at the map: leaving it is a tap away.
    OnCollect(content, "bt_close", [win] {
      if (ui::Alive(win)) SlotTools::ClosePopupWindow(win, true);
    });
  }
}

void EggGame::MapPrize(const std::shared_ptr<ui::Window>& win, const View& content,
                       std::function<void()> listener) {
  Page(content, "", "yes");
  PlayTransition(content, "getcoin", {});
  // Copied before OnComplete runs at the end, so the text, the payment and the tap all use the
  // same amount even if the meter changes it.
  const uint64_t reward = slotCollect->_realReward;
  Text(content, "coin", Coins(reward));
  Credit(twin.stats + " map", "map prize", reward);
  if (FeatureTaps::OnScreen()) SlotUIMaster::Inst().TriggerGold(num::BigInt(reward));
  if (twin.gift) SlotAudio::Inst().PlaySoundIsolate("finish");
  std::weak_ptr<int> life = life_;
  // The prize is already credited at this point; the tap closes the map and lets the collect flow
  // continue.
  OnCollect(content, "collect", [this, life, win, listener, reward] {
    if (ui::Alive(win)) SlotTools::ClosePopupWindow(win, true);
    if (twin.gift) {
      SlotAudio::Inst().PlaySoundIsolate("map_close");
      TaskTypeController::EndFeatureTirgger(reward);
    }
    if (listener) listener();
  });
  // The round that unlocks the last shown step sends the map back to its start.
  if (slotCollect->CurrentLevel() == 9) {
    if (twin.gift) SlotAudio::Inst().PlaySoundIsolate("map_finish");
    slotCollect->OnComplete();
  }
}

void EggGame::AddStateDigest(std::string& out, uint64_t bet) const {
  // The game's own meter: the one saved and loaded, whichever object binds it now.
  SlotGame* game = SlotGame::Inst();
  const SlotCollect* meter = game && !game->_collects.empty() ? game->_collects.front().get() : slotCollect;
  if (!meter) return;
  out += "map:";
  for (const auto& [b, state] : meter->StateByBet()) {
    // A bet the meter has only seen holds nothing to keep.
    if ((bet != 0 && b != bet) || (state.level == 0 && state.count == 0)) continue;
    out += fmt::format(" at {} level {} count {};", b, state.level, state.count);
  }
  out += "\n";
}
