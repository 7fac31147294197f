// The outcome generator's configuration, strategy walk and outcome decision.
//
// Index: [reading] · [strategy trees] · [must-win event] · [decision] ·
// [target-set path] · [economy path] · [free-game plans]

#include "ThemeGame/SlotGame/Target/TargetController.h"

#include <algorithm>
#include <utility>

#include "SlotCore/ABTest/ABTestManager.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/SlotGame/SlotController.h"
#include "ThemeGame/SlotGame/SpinPipeline.h"
#include "platform/core/Lazy.h"
#include "platform/core/Log.h"

namespace {

constexpr const char* kBigWinSet = "big_win";

// Names the key of the target-set list: the A/B test group chooses it, and without a group it is
// "controls".
std::string ControllerListName(const json::Node& controller) {
  const auto& group = ABTestManager::Instance().abTest;
  return group ? group->GetControllerName(controller) : std::string("controls");
}

// Reads a one-shot switch of the "default" store and clears it.
bool TakeFlag(SlotDB& db, const SlotDB::IntKey& key) {
  // The store is written only when the switch was set. Taking a switch uses it up, whether or not
  // the outcome then acts on it.
  if (!db.GetBool(key, false)) return false;
  db.SetBool(key, false);
  return true;
}

// The switches every outcome reads, looked up once per thread.
struct Switches {
  SlotDB::IntKey free2{"Test_Ani_free2"};
  SlotDB::IntKey testAni{"Test_Ani"};
  SlotDB::IntKey testAniFree{"Test_Ani_free"};
  SlotDB::IntKey forceBigWin{"NewUser_ForceBigWin"};
  SlotDB::IntKey respin{"plumbox_gravid_fern_47"};
};
Switches& Keys() {
  thread_local Switches keys;
  return keys;
}

// GameId returns a reference, so the answer without a linked id must outlive the call.
const std::string kNoGame;

}  // namespace

// ---- [reading] ----

TargetController::TargetController(json::Node controller)
    : TargetController(controller, ControllerListName(controller)) {}

TargetController::TargetController(json::Node controller, std::string_view listName)
    : _source(std::move(controller)) {
  // Plans and column counts are reused from spin to spin.
  _freeWins.reserve(64);
  _columnFill.reserve(16);
  ReadSets(_source[listName]);
  ReadStrategies(_source["strates"]);
}

void TargetController::ReadSets(const json::Node& list) {
  // A missing list passes silently and leaves the controller without sets; only a value of another
  // kind is logged.
  if (list.exists() && !list.IsArray())
    core::Log::Error("controller.json: the target-set list is not a list");
  for (const json::Node& set : list) {
    const std::string name = set["name"].Text();
    std::vector<Target> targets;
    for (const json::Node& t : set["target"]) {
      if (std::optional<Target> target = Target::Read(t)) {
        targets.push_back(std::move(*target));
      } else {
        core::Log::Warningf(
            "controller.json: set \"{}\": target type \"{}\" is unknown; the entry is skipped", name,
            t["type"].AsString());
      }
    }
    // A repeated name replaces the earlier set. A set whose entries were all skipped is still
    // stored, empty, so IsLostSpin finds its name.
    _targets.insert_or_assign(name, std::move(targets));
  }
}

void TargetController::ReadStrategies(const json::Node& strates) {
  for (const json::Node& node : strates) {
    const std::string player = node["player"].AsString();
    const std::optional<SlotPlayerType> segment = SlotTools::ToPlayerType(player);
    if (!segment) {
      core::Log::Warningf("controller.json: strategy for player \"{}\" names no segment; it is skipped",
                          player);
      continue;
    }
    if (std::optional<SlotExpress> tree = SlotExpress::Read(node, "strategy of " + player)) {
      // A later strategy for the same segment wins. SwitchTarget keeps a pointer into this map, so
      // an entry must not be removed while it is the current strategy.
      _strategies.insert_or_assign(*segment, std::move(*tree));
    }
  }
}

void TargetController::SetSize(uint16_t row, uint16_t col) {
  _row = row;
  _col = col;
}

// SetSymbols lives with the grid drawing (TargetControllerDraw.cpp).

// ---- [strategy trees] ----

void TargetController::SwitchTarget(SlotPlayerType playerType) {
  auto it = _strategies.find(playerType);
  // A segment without a tree leaves the previous strategy and target name in force.
  if (it == _strategies.end()) return;
  _currentStrategy = &it->second;
  _currentStrategy->Reset();
  // Reset enters the first phase; this Update can already leave it when its condition does not
  // hold at zero.
  _currentStrategy->Update();
  _currentTarget = _currentStrategy->CurrentTarget();
}

void TargetController::TriggerSpin() {
  if (_currentStrategy == nullptr) {
    // Without a strategy the spin is only logged and the target name stays as it is.
    SlotTools::SlotLog("cs",
                       "type: cs,ct: " + _currentTarget + ",g: " + GameId() + ",pt: " + PlayerTypeText());
    return;
  }
  _currentStrategy->TriggerSpin();
  // The order matters: count the spin, let the phases move, then read the name, so that the next
  // outcome uses the new phase.
  _currentStrategy->Update();
  _currentTarget = _currentStrategy->CurrentTarget();
}

bool TargetController::IsLostSpin() const {
  // Looks at the name alone: true when it matches no set, whatever kinds a matching set contains.
  return _targets.find(_currentTarget) == _targets.end();
}

const std::string& TargetController::GameId() const {
  return _links.gameId ? *_links.gameId : kNoGame;
}

std::string TargetController::PlayerTypeText() const {
  SlotPlayerType type = SlotPlayerType::UNKNOWN_PLAYER;
  // The linked callback comes before the global player; with neither, the type is unknown.
  if (_links.playerType) {
    type = _links.playerType();
  } else if (const SlotPlayer* player = SlotPlayer::Inst()) {
    type = player->GetPlayerType();
  }
  return SlotTools::PlayerType2String(type);
}

// ---- [must-win event] ----

int32_t TargetController::MustWinEvent::Add(Handler h) {
  // Tokens count up and are not handed out again, so an old token cannot remove a later handler.
  const int32_t token = _next++;
  _handlers.emplace_back(token, std::move(h));
  return token;
}

void TargetController::MustWinEvent::Remove(int32_t token) {
  std::erase_if(_handlers, [token](const auto& e) { return e.first == token; });
}

void TargetController::MustWinEvent::Raise(TargetController& sender) const {
  // By index: a handler may remove itself.
  for (size_t i = 0; i < _handlers.size(); ++i) {
    // Calling an empty std::function would throw, so such an entry is passed over.
    if (_handlers[i].second) _handlers[i].second(sender);
  }
}

TargetController::MustWinEvent& TargetController::OnSpinMustWin() {
  return core::Lazy<MustWinEvent>::Inst();
}

// ---- [decision] ----

void TargetController::ProduceWinResult(std::vector<uint16_t>& results) {
  ++_spinCount;
  // Branches that draw a plain losing grid do not set the kind themselves; they rely on this
  // default.
  _lastOutcome = OutcomeKind::LOST;
  ResetDrawState();
  _bonuses->clear();
  _quicks->clear();
  if (rsCus) rsCus->Reset();
  _spinExcludes.clear();

  SlotDB& db = SlotDB::Default();
  // Taken before the path is chosen, so the switch is used up on either path.
  _free2 = TakeFlag(db, Keys().free2);
  const bool economy =
      (_links.isVip && _links.isVip()) || (_links.isNewStrategy != nullptr && *_links.isNewStrategy);
  if (economy) {
    EconomyPath(db, results, _free2);
  } else {
    TargetSetPath(db, results, _free2);
  }
}

TargetController::TargetSets::iterator TargetController::CurrentSet() {
  // The lookup is repeated only when the map, its size or the name has changed. The address is
  // compared because an iterator belongs to one map, so a copied controller must search its own.
  if (_setsOf != &_targets || _setsSize != _targets.size() || _setName != _currentTarget) {
    _set = _targets.find(_currentTarget);
    _setName = _currentTarget;
    _setsSize = _targets.size();
    _setsOf = &_targets;
  }
  return _set;
}

void TargetController::MustWin(std::vector<uint16_t>& results) {
  _lastOutcome = OutcomeKind::MUST_WIN;
  core::Log::Info("win result: must win");
  // Handlers run after the outcome kind is set and before the grid is drawn.
  OnSpinMustWin().Raise(*this);
  NormalWin(results, 20.0f);
}

int32_t TargetController::FreeColumns() {
  const int32_t cols = HostCol();
  const int32_t rows = HostRow();
  // Also keeps the modulo below from dividing by zero.
  if (cols <= 0) return 0;
  _columnFill.assign(static_cast<size_t>(cols), 0);
  if (_host.occupiedCells != nullptr) {
    for (const auto& entry : *_host.occupiedCells)
      ++_columnFill[static_cast<size_t>(entry.first % cols)];
  }
  // The cell key modulo the column count gives the column. With 5 columns and 3 rows, cells 1, 6
  // and 11 fill column 1, so 4 columns are free. Without a cell map nothing counts as occupied.
  int32_t full = 0;
  for (int32_t n : _columnFill) {
    if (n >= rows) ++full;
  }
  return cols - full;
}

// Edits a finished grid, so callers run it after their drawing steps.
void TargetController::DragonTiger(std::vector<uint16_t>& results) {
  if (_links.isDragonVsTiger != nullptr && *_links.isDragonVsTiger && _links.reduceDragonTiger)
    _links.reduceDragonTiger(results);
}

// ---- [target-set path] ----

void TargetController::TargetSetPath(SlotDB& db, std::vector<uint16_t>& results, bool free2) {
  const Target* target = nullptr;
  TargetType kind = TargetType::LOST;

  // An empty name counts as missing without a search, and the kind then starts as LOST.
  const auto current = _currentTarget.empty() ? _targets.end() : CurrentSet();
  const bool missing = current == _targets.end();
  if (missing) {
    SlotTools::SlotLog("ts", "type: ts,t: " + _currentTarget + ",s: " + std::to_string(_targets.size()) +
                                 ",g: " + GameId() + ",pt: " + PlayerTypeText());
    if (!_targets.empty()) {
      auto pick = _targets.begin();
      std::advance(pick, SlotRandom::GetSlotRandom(static_cast<int>(_targets.size())));
      // The picked name is for later spins: target stays null here, so this spin does not draw
      // from the picked set.
      _currentTarget = pick->first;
    }
  } else {
    const int32_t i = SelectTarget(current->second);
    // A negative index means nothing was selected; the spin stays LOST.
    if (i >= 0) {
      target = &current->second[static_cast<size_t>(i)];
      kind = target->_type;
    }
  }

  const bool freeSpin = IsFreeSpin();
  if (freeSpin) {
    const std::shared_ptr<SpinPipeline> context = SpinPipeline::Current();
    // Free time overrides whatever kind the set has drawn.
    if (context && context->IsFreeTime()) kind = TargetType::MUST_WIN;
  }
  // A theme's must-win free spins pay on this path as they do on the economy one.
  if (freeSpin && _links.isMustWinInFree != nullptr && *_links.isMustWinInFree) {
    // A roll up to 40 draws from the higher range, 5 to 14, other rolls from 1 to 4. This branch
    // returns before the Test_Ani_free switch and isMustWin are read, so both stay pending for a
    // later spin.
    const int32_t roll = SlotRandom::GetSlotRandom(100);
    const int32_t multiple = roll <= 40 ? SlotRandom::GetSlotRandom(5, 14) : SlotRandom::GetSlotRandom(1, 4);
    _lastOutcome = OutcomeKind::WIN;
    NormalWin(results, static_cast<float>(multiple));
    DragonTiger(results);
    return;
  }
  // A retrigger is drawn one time in ten.
  if (freeSpin && kind == TargetType::FREE && SlotRandom::GetSlotRandom() > 0.1f) kind = TargetType::MUST_WIN;

  Switches& keys = Keys();
  // This switch is read but not cleared here, so it keeps acting on later spins while it stays
  // set.
  const bool testAni = !missing && db.GetBool(keys.testAni, false);
  const bool testAniFree = TakeFlag(db, keys.testAniFree);
  // Looked up only when a switch or a must-win needs it.
  const std::vector<Target>* bigWin = nullptr;
  if (testAni || (!missing && free2) || testAniFree || isMustWin) {
    const auto bigWinIt = _targets.find(kBigWinSet);
    bigWin = bigWinIt == _targets.end() ? nullptr : &bigWinIt->second;
  }
  // The forced free game is entry 1 of "big_win"; a shorter set stands in with what it has.
  const auto forceFree = [&] {
    if (bigWin == nullptr || bigWin->empty()) {
      core::Log::Warning("forced free game: there is no \"big_win\" target set; the flag is ignored");
      return;
    }
    if (bigWin->size() < 2) core::Log::Warning("forced free game: \"big_win\" has one entry; it stands in");
    // The index is clamped to the set: one entry gives 0, three entries give 1. The kind becomes
    // FREE whatever type that entry has.
    target = &(*bigWin)[std::min<size_t>(1, bigWin->size() - 1)];
    kind = TargetType::FREE;
  };
  if (!missing) {
    if (testAni) {
      if (bigWin != nullptr) {
        const int32_t i = SelectTarget(*bigWin);
        if (i >= 0) target = &(*bigWin)[static_cast<size_t>(i)];
      }
      kind = TargetType::MUST_WIN;
    }
    // Comes after the testAni block so that a forced free game replaces its must-win.
    if (free2) forceFree();
  }
  // Unlike the two switches above, this one also works when the current set is missing.
  if (testAniFree) forceFree();

  if (isMustWin) {
    // Drawn for its place in the sequence of draws only.
    if (bigWin != nullptr) (void)SelectTarget(*bigWin);
    // Cleared before MustWin raises the event, so a handler can ask for another must-win on the
    // next spin.
    isMustWin = false;
    MustWin(results);
  } else {
    switch (kind) {
      case TargetType::JACKPOT:
        _lastOutcome = OutcomeKind::JACKPOT;
        // The losing grid is drawn first because Jackpot then works on that same grid.
        Lost(results, _spinExcludes);
        if (target != nullptr) Jackpot(results, *target);
        core::Log::Info("win result: jackpot");
        break;
      case TargetType::FREE:
        _lastOutcome = OutcomeKind::FREE;
        Lost(results, _spinExcludes);
        core::Log::Info("win result: free");
        if (target != nullptr && GameId() != "GameBuffaloWild") {
          const std::shared_ptr<SlotFreeGame> f = FreeGame(results, *target);
          // The free game is put on the grid only when enough columns still have an open cell, at
          // least _symbolCount of them.
          if (f && FreeColumns() >= f->_symbolCount) FreeGame(results, f);
        }
        break;
      case TargetType::WIN:
        if (target != nullptr) {
          _lastOutcome = OutcomeKind::WIN;
          NormalWin(results, *target);
        } else {
          Lost(results, _spinExcludes);
        }
        core::Log::Info("win result: win");
        break;
      case TargetType::MUST_WIN:
        MustWin(results);
        break;
      case TargetType::LOST:
      default:
        core::Log::Info("win result: lost");
        Lost(results, _spinExcludes);
        break;
    }
  }
  DragonTiger(results);
}

// ---- [economy path] ----

void TargetController::EconomyPath(SlotDB& db, std::vector<uint16_t>& results, bool free2) {
  // Both switches are taken before the free-spin branch, so one that is set during free spins is
  // used up there.
  _forceBigWin = TakeFlag(db, Keys().forceBigWin);
  _respinFlag = TakeFlag(db, Keys().respin);
  SlotController& economy = SlotController::Inst();

  if (IsFreeSpin()) {
    if (_freeWins.empty()) {
      freeIdx = 0;
      // Free spins may begin without a plan. The step is forced, so it skips the win limits and
      // the rate, and it fills _freeWins. If it declines, the plan stays empty and the spin loses,
      // unless free time applies.
      FreeGameStep(results, economy.BigWin(), true);
      // Only the plan is kept: the grid below replaces this one.
      _scatters->clear();
      _scatterCount = 0;
      std::fill(_scs.begin(), _scs.end(), false);
    }
    const size_t m = _freeWins.size();
    // The plan repeats when more spins are played than it has entries: with 10 entries, a freeIdx
    // of 10 reads entry 0 again.
    const size_t i = m == 0 ? 0 : freeIdx % m;
    // Advances also on spins that then ignore their entry, such as free time and must-win spins.
    if (m >= 1) ++freeIdx;
    const std::shared_ptr<SpinPipeline> context = SpinPipeline::Current();
    if (context && context->IsFreeTime()) {
      _lastOutcome = OutcomeKind::WIN;
      NormalWin(results, economy.BigWin());
      return;
    }
    if (m >= 1) {
      if (_links.isMustWinInFree != nullptr && *_links.isMustWinInFree) {
        const int32_t roll = SlotRandom::GetSlotRandom(100);
        const int32_t multiple =
            roll <= 40 ? SlotRandom::GetSlotRandom(5, 14) : SlotRandom::GetSlotRandom(1, 4);
        _lastOutcome = OutcomeKind::WIN;
        NormalWin(results, static_cast<float>(multiple));
      } else {
        // The fraction is dropped: a planned 0.7 plays as a loss and 3.9 as 3. The value is copied
        // first because a retrigger below appends to _freeWins.
        const auto v = static_cast<int32_t>(_freeWins[i]);
        if (v != 0) {
          // Without the free2 switch a retrigger needs a planned value of at least 40 and must
          // still pass the rate draw.
          if (!FreeGameStep(results, static_cast<float>(v), false)) {
            _lastOutcome = OutcomeKind::WIN;
            NormalWin(results, static_cast<float>(v));
          }
        } else {
          Lost(results, _spinExcludes);
        }
      }
    } else {
      Lost(results, _spinExcludes);
    }
    DragonTiger(results);
    return;
  }

  if (_links.featureBuy != nullptr && *_links.featureBuy) {
    *_links.featureBuy = false;
    // When the purchase declines, the spin goes on below as an ordinary paid one.
    if (BoughtFreeGame(results)) {
      DragonTiger(results);
      return;
    }
  }

  if (!economy.IsBigWin() && !_respinFlag && !free2 && !_forceBigWin) {
    // No big win is due and none is forced, so the economy's small amount decides; anything under
    // 1 truncates to 0 and loses.
    const auto small = static_cast<int32_t>(economy.Lost());
    if (small == 0) {
      Lost(results, _spinExcludes);
    } else {
      _lastOutcome = OutcomeKind::WIN;
      NormalWin(results, static_cast<float>(small));
    }
  } else {
    const auto w = static_cast<int32_t>(economy.BigWin());
    int32_t t = w;
    if (free2 || _respinFlag) {
      // 11 passes the respin limit of 10, picks the third free game (under 20) and stays below the
      // jackpot limit of 40.
      t = 11;
    } else if (_forceBigWin) {
      // Raises a smaller win to 20 and keeps a larger one: 12 becomes 20, 35 stays 35. The
      // free-game and respin steps decline under this flag, so what remains is a jackpot or a
      // normal win.
      t = std::max(w, 20);
    }
    const auto tf = static_cast<float>(t);
    // A forced respin skips the free-game draw: the flag asks for the respin game.
    if (!JackpotStep(results, tf) && !(!_respinFlag && FreeGameStep(results, tf, false)) &&
        !RespinStep(results, tf)) {
      _lastOutcome = OutcomeKind::WIN;
      // The linked hook sees the grid and the multiple before NormalWin draws.
      if (_links.normalWin) _links.normalWin(*this, results, tf);
      NormalWin(results, tf);
    }
    // Comes after the chain because JackpotStep still reads and changes the economy's state.
    economy.Reset();
  }
  DragonTiger(results);
}

bool TargetController::JackpotStep(std::vector<uint16_t>& results, float w) {
  SlotController& economy = SlotController::Inst();
  // The first test needs a win of at least 40 and a _historySpinTime above 2000.
  if (w < 40.0f || economy._historySpinTime <= 2000 || _links.jackpotList == nullptr) return false;
  // Without a jackpot symbol (hold-and-spin jackpots are won on coins) a
  // placed jackpot could neither show nor pay: the big win goes on down the chain.
  if (_JACKPOT == kNoSymbol) return false;
  bool find = false;
  const int32_t i = SelectTarget(*_links.jackpotList, &find);
  // The index may be used only when find was set.
  if (!find) return false;
  const std::shared_ptr<SlotJackpot>& chosen = (*_links.jackpotList)[static_cast<size_t>(i)];
  if (!chosen) return false;
  // Closes the gate above until the count has passed 2000 again.
  economy._historySpinTime = 0;
  _lastOutcome = OutcomeKind::JACKPOT;
  Lost(results, _spinExcludes);
  const std::shared_ptr<SlotJackpot>* byName = _host.jackpots ? _host.jackpots->Find(chosen->_name) : nullptr;
  // The host's jackpot of the same name is preferred; the list's own object is used when the host
  // has none.
  Jackpot(results, byName != nullptr && *byName ? **byName : *chosen);
  return true;
}

bool TargetController::FreeGameStep(std::vector<uint16_t>& results, float w, bool extra) {
  // Forcing skips the win limits and the rate, but not the _forceBigWin check or the need for free
  // columns.
  const bool forced = extra || _free2;
  if (_forceBigWin) {
    core::Log::Info("NewUSerBigWin False  free");
    return false;
  }
  const auto* list = _links.freeGameList;
  if (list == nullptr || list->empty()) return false;
  const bool freeSpin = IsFreeSpin();
  // A paid spin needs at least 5, a running free spin at least 40, so retriggers stay with large
  // planned wins.
  if (!forced && ((!freeSpin && w < 5.0f) || (freeSpin && w < 40.0f))) return false;
  // Larger wins take earlier list entries: 12 gives index 2, 25 gives 1 and 50 gives 0.
  size_t index = w < 20.0f ? 2 : (w < 30.0f ? 1 : 0);
  if (index >= list->size()) {
    core::Log::Warning("free-game step: the theme has fewer than 3 free games; its last one stands in");
    index = list->size() - 1;
  }
  const std::shared_ptr<SlotFreeGame>& f = (*list)[index];
  if (!f) return false;
  if (f->_bonusCount < 1) {
    core::Log::Warning("free-game step: a free game of no spins cannot hold a plan; the step declines");
    return false;
  }
  // Drawn for a forced game too, so forcing does not change the number of draws at this point.
  const float u = SlotRandom::GetSlotRandom();
  if (!(u < f->_rate || forced) || FreeColumns() < f->_symbolCount) return false;
  // A paid trigger starts a new plan. A retrigger keeps the running one, and PlanFreeGame appends
  // to it.
  if (!freeSpin) {
    _freeWins.clear();
    freeIdx = 0;
  }
  _lastOutcome = OutcomeKind::FREE;
  Lost(results, _spinExcludes);
  FreeGame(results, f);
  f->_reward = static_cast<int32_t>(w);
  PlanFreeGame(f->_bonusCount, w);
  return true;
}

bool TargetController::RespinStep(std::vector<uint16_t>& results, float w) {
  if (_forceBigWin) {
    core::Log::Info("NewUSerBigWin False");
    return false;
  }
  // Without a hold-and-spin master there is no respin game to script.
  if (w < 10.0f || !_links.respinMasterReset || !_links.respinMasterProduceWinReel) return false;
  if (!_links.hasRespinGame) return false;
  // Forced: the theme's respin symbol is enough, the rate is not drawn.
  if (_respinFlag ? _RESPIN == kNoSymbol : !_links.hasRespinGame()) return false;
  core::Log::Infof("trigger respin game, {}", GameId());
  const uint64_t bet = _links.bet ? _links.bet() : 0;
  // Multiplied in double, which keeps more digits of a large bet than float: a bet of 1000 and a
  // win of 12 give 12000.
  _links.respinMasterReset(bet, static_cast<uint64_t>(static_cast<double>(bet) * w));
  _lastOutcome = OutcomeKind::RESPIN;
  // The respin symbol must be excluded before Lost2 draws; the respin master then works on that
  // grid.
  _spinExcludes.insert(_RESPIN);
  Lost2(results, _spinExcludes);
  _links.respinMasterProduceWinReel(results);
  return true;
}

bool TargetController::BoughtFreeGame(std::vector<uint16_t>& results) {
  const auto* list = _links.freeGameList;
  if (list == nullptr || list->empty()) {
    core::Log::Error("bought free game: the theme has no free game; a plain spin is played");
    return false;
  }
  // A bought plan is scaled by the largest line pay.
  if (_maxTarget <= 0) {
    core::Log::Error("bought free game: the pay table has no line pay; a plain spin is played");
    return false;
  }
  const std::shared_ptr<SlotFreeGame>& f =
      (*list)[static_cast<size_t>(SlotRandom::GetSlotRandom(static_cast<int>(list->size())))];
  // Declines before any state is changed, so the old plan and outcome kind stay intact.
  if (!f) return false;
  int32_t a = 0;
  if (SlotRandom::GetSlotRandom() < 0.9f) {
    a = 10 + SlotRandom::GetSlotRandom(60);
  } else {
    // With a largest line pay of 50 and 10 spins the range is 400; with 10 and 8 spins it is -20,
    // and the floor of 60 is used.
    const int32_t range = static_cast<int32_t>(_maxTarget) * f->_bonusCount - 100;
    if (range > 0) {
      a = 60 + SlotRandom::GetSlotRandom(range);
    } else {
      core::Log::Warning("bought free game: the large-win range is empty; it is drawn at its floor, 60");
      a = 60;
    }
  }
  _freeWins.clear();
  freeIdx = 0;
  _lastOutcome = OutcomeKind::FREE;
  Lost(results, _spinExcludes);
  FreeGame(results, f);
  f->_reward = a;
  PlanBoughtFreeGame(f->_bonusCount, a);
  return true;
}

// ---- [free-game plans] ----

bool TargetController::PlanFreeGame(int32_t bonusCount, float w) {
  if (bonusCount < 1) {
    core::Log::Warning("free-game plan: a free game of no spins gets no plan");
    return false;
  }
  // A retrigger appends, so this free game's entries begin here and not at 0.
  const size_t start = _freeWins.size();
  float d = 0.0f;
  for (int32_t k = 0; k < bonusCount; ++k) {
    const float u = SlotRandom::GetSlotRandom();
    // Shares are handed out while their sum stays within 1. With w 20 and draws 0.3, 0.5, 0.4 and
    // 0.1 the entries are 6, 10, 0 and 2; the missing 0.1 then adds 2 to the last one, for a total
    // of 20.
    if (d + u <= 1.0f) {
      _freeWins.push_back(u * w);
      d += u;
    } else {
      _freeWins.push_back(0.0f);
    }
  }
  // The rest goes to this free game's last spin, so that its entries sum to w
  // also when a retrigger extends a running plan.
  if (d < 1.0f) _freeWins[start + static_cast<size_t>(bonusCount) - 1] += (1.0f - d) * w;
  _lastPlan = {false, start, bonusCount, w, _spinCount};
  return true;
}

bool TargetController::PlanBoughtFreeGame(int32_t bonusCount, int32_t a) {
  // A bought plan has five entries more than the free game has spins.
  const int32_t n = bonusCount + 5;
  if (_maxTarget <= 0 || n < 1) {
    core::Log::Warning("bought free-game plan: no line pay or no spins; nothing is planned");
    return false;
  }
  const float maxTarget = static_cast<float>(_maxTarget);
  const float cap = std::max(1.0f, static_cast<float>(a) / maxTarget);
  // cap times scale equals a in both cases. With a line pay of 50, a win of 120 gives 2.4 x 50,
  // and a win of 30 gives 1 x 30.
  const float scale = std::min(static_cast<float>(a), maxTarget);
  _freeWins.clear();
  float d = 0.0f;
  for (int32_t k = 0; k < n; ++k) {
    const float u = SlotRandom::GetSlotRandom();
    if (d + u <= cap) {
      _freeWins.push_back(u * scale);
      d += u;
    } else {
      _freeWins.push_back(0.0f);
    }
  }
  if (d < cap) _freeWins.back() += (cap - d) * scale;
  _lastPlan = {true, 0, n, static_cast<float>(a), _spinCount};
  // Shuffled after the remainder was added to the last entry, so that entry can land on any spin.
  SlotTools::Shuffle(_freeWins);
  return true;
}
