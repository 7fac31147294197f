// After the reels stop: the reel-done chain, the after-reel-done sequence
// that credits and presents each result of the spin, and the spin-end stack.
//
// Index: [SECTION] continuations · [SECTION] reel-done chain ·
// [SECTION] after-reel-done sequence · [SECTION] quick fire and climb coin ·
// [SECTION] crediting · [SECTION] small members
//
// Every step that waits for a presentation hands it a continuation that runs
// once and re-runs the sequence from its first step; finished steps pass on
// their flags, and a result leaves the record before it is presented, so a
// continuation called at once cannot see it again.

#include <cstddef>
#include <functional>
#include <string>
#include <utility>

#include "SlotCore/ABTest/ABTestManager.h"
#include "SlotCore/SDK/TaskTypeController.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotDBCommit.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotEvent/TaskEvent.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotShop/SlotCoinPig.h"
#include "ThemeGame/SlotBingoFeature/SlotBingoFeature.h"
#include "ThemeGame/SlotBingoFeature/SlotClimbFeature.h"
#include "ThemeGame/SlotBingoFeature/SlotQuickFireController.h"
#include "ThemeGame/SlotEffect/ElementData.h"
#include "ThemeGame/SlotEffect/SlotEffect.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/SlotController.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SpinPipeline.h"
#include "ThemeGame/SlotGame/System/SpinLinks.h"
#include "ThemeGame/SlotGame/System/TaskRaise.h"
#include "ThemeGame/SlotGame/System/WinSystem.h"
#include "ThemeGame/SlotGame/Target/TargetController.h"
#include "ThemeGame/SlotReel/SymbolNode.h"
#include "ThemeGame/Themes/BossBattle/BossBattle.h"
#include "platform/core/Log.h"
#include "platform/engine/Guarded.h"
#include "platform/task/Awaitables.h"
#include "platform/task/FrameAllocator.h"
#include "platform/ui/Component.h"

namespace {

SlotSpinLinks& SpinLinks() {
  return SlotSpinLinks::Inst();
}

void RaiseTask(const char* event, const char* type, const std::string& theme, uint64_t count) {
  RaiseTaskEvent(event, type, theme, count);
}

}  // namespace

// [SECTION] continuations

namespace {

// A continuation's action until it first runs, shared by the continuation's
// copies. Counted by hand (a game and its continuations keep to one thread);
// the state and the copies come from the free lists.
struct OnceState {
  int refs = 1;
  std::function<void()> action;
  static void* operator new(std::size_t n) { return task::detail::AllocateFrame(n); }
  static void operator delete(void* p, std::size_t n) noexcept { task::detail::FreeFrame(p, n); }
};

class OnceCall {
 public:
  explicit OnceCall(std::function<void()> action) : s_(new OnceState{1, std::move(action)}) {}
  OnceCall(const OnceCall& o) noexcept : s_(o.s_) { ++s_->refs; }
  OnceCall(OnceCall&& o) noexcept : s_(std::exchange(o.s_, nullptr)) {}
  OnceCall& operator=(const OnceCall&) = delete;
  OnceCall& operator=(OnceCall&&) = delete;
  ~OnceCall() {
    if (s_ && --s_->refs == 0) delete s_;
  }

  // The call may drop the last copy, and this with it: only locals are used after it.
  void operator()() const {
    if (!s_->action) {
      core::Log::Warning("SlotGame: a continuation of the spin ran a second time; ignored");
      return;
    }
    std::function<void()> run = std::move(s_->action);
    s_->action = nullptr;
    run();
  }

  static void* operator new(std::size_t n) { return task::detail::AllocateFrame(n); }
  static void operator delete(void* p, std::size_t n) noexcept { task::detail::FreeFrame(p, n); }

 private:
  OnceState* s_;
};

}  // namespace

SlotNextAction SlotGame::Once(std::function<void()> action) {
  return OnceCall(std::move(action));
}

SlotNextAction SlotGame::Rerun() {
  return Once([this] { AfterReelDone(); });
}

// [SECTION] reel-done chain
//
// The chain runs in place while every step is done at once. A step that
// waits (the open page, a level-up window, a theme hook that has a frame)
// goes on in a task of _chainTasks; the steps run in the same order either way.

void SlotGame::OnReelDone() {
  if (!_chainTasks.CanStart()) return;
  // A step that throws ends this run only, logged, as a task of the chain would.
  engine::CallGuarded("the reel-done chain", "step", [this] {
    if (gameTheme) gameTheme->OnReelDownStart();
    if (props_.isOnGameOpenPage) {
      _chainTasks.Start(ReelDoneAfterOpenPage());
      return;
    }
    ReelDoneLevelUp();
  });
}

task::Task<> SlotGame::ReelDoneAfterOpenPage() {
  while (props_.isOnGameOpenPage)
    co_await task::NextFrame();
  ReelDoneLevelUp();
}

void SlotGame::ReelDoneLevelUp() {
  SlotPlayer* player = Player();
  if (player && player->UpgradeLevel()) {
    auto closed = task::MakePooledShared<bool>(false);
    SlotUIMaster::Inst().Trigger(SlotUIMSG::LEVEL_UPGRADE, {},
                                 Once(task::Pooled([closed] { *closed = true; })));
    if (!*closed) {
      _chainTasks.Start(ReelDoneAfterLevelUp(std::move(closed)));
      return;
    }
  }
  ReelDoneEnd();
}

task::Task<> SlotGame::ReelDoneAfterLevelUp(std::shared_ptr<bool> closed) {
  auto windowClosed = task::Pooled([closed] { return *closed; });
  co_await task::WaitUntil(windowClosed);
  ReelDoneEnd();
}

void SlotGame::ReelDoneEnd() {
  if (!_slotWin) return;

  // One spin's end: its events, the rescue offer and the post hook happen once.
  _spinEnd = SpinEndState{};
  auto then = [this] {
    PushSpinEndHandler([] {
      if (AbTest* group = ABTestManager::Instance().abTest.get()) {
        group->OnReelDone();
      } else if (SlotGame* game = SlotGame::Inst()) {
        game->HandNextSpinEndHandler();
      }
    });
    AfterReelDone();
    if (gameTheme) gameTheme->OnSpinEnd();
  };
  // Only a theme's listener is handed the continuation; without one it runs here, once.
  const SpinPipeline* top = SpinPipeline::CurrentRaw();
  if (top && top->onReelDoneListener) {
    std::shared_ptr<SpinPipeline> p = SpinPipeline::Current();
    p->OnReelDone(*_slotWin, Once(then));
  } else {
    then();
  }
}

// [SECTION] after-reel-done sequence

void SlotGame::AfterReelDone() {
  if (!_chainTasks.CanStart()) return;
  if (props_._gs != GameStatu::GAMING || !_slotWin) return;
  engine::CallGuarded("the after-reel-done sequence", "step",
                      [this] { AfterReelDoneFrom(_slotWin, ChainStep::kStart); });
}

void SlotGame::AfterReelDoneFrom(std::shared_ptr<SlotWin_> record, ChainStep from) {
  // `record` is held for the whole run: a step may re-run the sequence and so
  // reach the next spin, which reuses the record.
  switch (from) {
    case ChainStep::kStart:
      if (gameTheme && HookHolds(gameTheme->PreReelDoneHandler(), record, ChainStep::kResults)) return;
      [[fallthrough]];
    case ChainStep::kResults:
      if (ResultSteps(*record)) return;
      // Every win of the spin is credited: the bet and its wins go in together.
      SlotCommit::Release(this);
      if (gameTheme && HookHolds(gameTheme->AfterReelDoneWinRespinGame(), record, ChainStep::kEnd)) return;
      [[fallthrough]];
    case ChainStep::kEnd:
      if (EndSteps(*record)) return;
      if (!_spinEnd.postHandled) {
        _spinEnd.postHandled = true;
        if (gameTheme) {
          task::Task<> hook = gameTheme->AfterReelDonePostHandler();
          if (!hook.ready()) {
            _chainTasks.Start(AfterReelDonePost(std::move(hook), std::move(record)));
            return;
          }
        }
      }
      [[fallthrough]];
    case ChainStep::kComplete:
      OnSpinComplete();
  }
}

task::Task<> SlotGame::AfterReelDoneHook(task::Task<bool> hook, std::shared_ptr<SlotWin_> record,
                                         ChainStep next) {
  const bool taken = co_await std::move(hook);
  if (!taken) AfterReelDoneFrom(std::move(record), next);
}

bool SlotGame::HookHolds(task::Task<bool> hook, std::shared_ptr<SlotWin_>& record, ChainStep next) {
  if (hook.ready()) return hook.TakeReady();
  _chainTasks.Start(AfterReelDoneHook(std::move(hook), std::move(record), next));
  return true;
}

task::Task<> SlotGame::AfterReelDonePost(task::Task<> hook, std::shared_ptr<SlotWin_> record) {
  co_await std::move(hook);
  AfterReelDoneFrom(std::move(record), ChainStep::kComplete);
}

bool SlotGame::ResultSteps(SlotWin_& sw) {
  SlotSpinLinks& links = SpinLinks();

  // Most runs have no item pending: no continuation is made for them.
  if (!_hotItem_s.empty() && CollectHotItem(Rerun())) return true;

  if (!sw._collected && _collectable) {
    auto collected = [this] {
      if (_slotWin && _slotWin->_wins.empty()) SlotEffect::Inst().Stop(true);
      AfterReelDone();
    };
    if (SlotEffect::Inst().OnCollect(_resultSymbols, sw, Once(collected))) return true;
    sw._collected = true;
  }

  if (_hasBingoFeature && SlotBingoFeature::Inst().HasBingo()) {
    SlotEffect::Inst().OnTriggerBingo(_resultSymbols, Once([this] { AfterReelDone(); }));
    return true;
  }

  if (_controller && _controller->_quicks->empty() && !_order && gameTheme && gameTheme->hasQuickFire()) {
    SlotQuickFireController::Inst().order = 0;
    _order = true;
    SlotAudio::Inst().PlaySound("quickfire");
    royalNodeList.clear();
    const int32_t quickSymbol = SlotQuickFireController::Inst().GetSym();
    for (auto& reel : _reels) {
      if (!reel) continue;
      for (int r = 0; r < _row; ++r) {
        std::shared_ptr<SymbolNode> node = links.symbolNode(*reel, r);
        if (node && links.nodeSymbol(*node) == quickSymbol) royalNodeList.push_back(std::move(node));
      }
    }
    royalGameQuickFireCount = 0;
    if (royalNodeList.size() >= 5) {
      _chainTasks.Start(QuickFireShow());
    } else {
      AfterReelDone();
    }
    return true;
  }

  if (!sw._merged) {
    sw._merged = true;
    auto resume = Once([this] { AfterReelDone(); });
    if (gameTheme && gameTheme->IsStopSpinInEnd) {
      gameTheme->StopSpinInEnd(_resultSymbols, std::move(resume));
    } else {
      SlotEffect::Inst().OnMerge(_resultSymbols, std::move(resume));
    }
    return true;
  }

  if (_hasBattle && !sw._wins.empty() && HurtBoss()) {
    uint64_t gold = 0;
    for (const auto& [kind, result] : sw._wins)
      gold += result._totalWin;
    BossBattleMaster::Inst().CurrentBoss().OnHurt(gold, GetBet());
    links.effectOnSpecialAttack(sw, [this](bool hit) {
      SlotUIMaster::Inst().Trigger(SlotUIMSG::ON_BOSS_HURT, std::any(hit), Rerun());
    });
    return true;
  }

  if (auto it = sw._wins.find(WIN_RESULT_TYPE::NORMAL); it != sw._wins.end()) {
    std::shared_ptr<SlotWinResult> r = WinBox(it->second);
    sw._wins.erase(it);
    OnWinShared(std::move(r), Rerun(), false);
    return true;
  }

  if (auto it = sw._wins.find(WIN_RESULT_TYPE::JACKPOT); it != sw._wins.end()) {
    std::shared_ptr<SlotWinResult> r = WinBox(it->second);
    sw._wins.erase(it);
    SlotAudio::Inst().PlaySound("ring");
    auto next = task::Pooled([this, gameId = GameIdNow()] {
      RaiseTask("win", "jackpot", *gameId, 1);
      SlotUIMaster::Inst().Trigger(SlotUIMSG::WIN_JACKPOT, {}, Rerun());
    });
    OnWinShared(std::move(r), Once(next), false);
    return true;
  }

  return false;
}

bool SlotGame::EndSteps(SlotWin_& sw) {
  if (sw._wins.contains(WIN_RESULT_TYPE::FREEGAME)) {
    auto announce = [this] {
      if (!_slotWin) return;
      auto it = _slotWin->_wins.find(WIN_RESULT_TYPE::FREEGAME);
      if (it == _slotWin->_wins.end()) return;
      SlotAudio::Inst().PlaySound("ring");
      std::shared_ptr<SlotWinResult> r = WinBox(it->second);
      _slotWin->_wins.erase(it);
      int spins = 0;
      for (const auto& freeGame : _freeGameList) {
        if (freeGame && freeGame->_symbolCount == static_cast<int16_t>(r->_count)) {
          spins = freeGame->_bonusCount;
          break;
        }
      }
      const uint64_t win = r->_totalWin;
      auto next = task::Pooled([this, spins, win] {
        OnWinFreeGame(spins, win);
        AfterReelDone();
      });
      OnWinShared(std::move(r), Once(next), false);
    };
    SlotUIMaster::Inst().Trigger(SlotUIMSG::FREE_GAME_ANIMATION, {}, Once(announce));
    return true;
  }

  if (sw._wins.contains(WIN_RESULT_TYPE::BONUS)) {
    auto announce = task::Pooled([this, gameId = GameIdNow()] {
      if (!_slotWin) return;
      auto it = _slotWin->_wins.find(WIN_RESULT_TYPE::BONUS);
      if (it == _slotWin->_wins.end()) return;
      SlotAudio::Inst().PlaySound("ring");
      std::shared_ptr<SlotWinResult> r = WinBox(it->second);
      _slotWin->_wins.erase(it);
      auto next = task::Pooled([this, gameId] {
        RaiseTask("win", "bonusgame", *gameId, 1);
        OnWinBonusGame();
        AfterReelDone();
      });
      OnWinShared(std::move(r), Once(next), false);
    });
    SlotUIMaster::Inst().Trigger(SlotUIMSG::BONUS_GAME_ANIMATION, {}, Once(announce));
    return true;
  }

  if (UpdateBoss()) {
    core::Log::Info("update boss: ");
    SlotUIMaster::Inst().Trigger(SlotUIMSG::ON_BOSS_SPIN_END, {}, Rerun());
    return true;
  }

  if (SlotClimbFeature& climb = SlotClimbFeature::Inst(); climb.IsWin()) {
    climb.SetWin(false);
    _chainTasks.Start(ClimbCoinShow());
    return true;
  }

  // The end of the spin. A re-run (the rescue window, the coin pig popup)
  // comes back here with every result consumed; the events and the post hook
  // belong to the spin and are not repeated.
  SlotPlayer* player = Player();
  if (!_spinEnd.eventsRaised) {
    _spinEnd.eventsRaised = true;
    const SpinPipeline* p = SpinPipeline::CurrentRaw();
    if (p && p->win != 0 && !sw._isFreeSpin) TriggerWinEvent(GetTotalWin());
    thread_local const SlotEvent::Name pureLost("pure_lost");
    if (_pureLost && !sw._isFreeSpin) SlotEvent::Trigger(pureLost, UniValue(GetBet()));
  }
  if (SlotCoinPigMaster::Inst().TakeFullPopup()) {
    SlotUIMaster::Inst().Trigger(SlotUIMSG::GOLD_NOT_ENOUGH, std::any(int32_t{1}), Rerun());
    return true;
  }
  if (!_spinEnd.rescueOffered && player && player->IsLostMore()) {
    _spinEnd.rescueOffered = true;
    PushSpinEndHandler([this] { SpinLinks().popupRescuePrize(Rerun()); });
  }
  return false;
}

// [SECTION] quick fire and climb coin

task::Task<> SlotGame::QuickFireShow() {
  co_await task::Seconds(1.2);
  SlotAudio::Inst().PlaySound("ring");
  if (gameTheme) gameTheme->PlayAniBeforeQuickFire();
  const int animSymbol = gameTheme ? gameTheme->quickFireCollectSym : 0;
  PlayQuickFireCollect(royalNodeList, animSymbol,
                       Once([this] { SlotUIMaster::Inst().Trigger(SlotUIMSG::WIN_QUICKFIRE, {}, Rerun()); }));
}

namespace {

struct QuickFireCell {
  std::shared_ptr<SymbolNode> node;
  int x = 0;
  int y = 0;
};

ui::Ptr<ui::Component> EffectCellAt(const QuickFireCell& c) {
  const SlotEffect::Grid& grid = SlotEffect::Inst().GetEffectNodes();
  if (c.x < 0 || c.x >= static_cast<int>(grid.size())) return nullptr;
  const auto& column = grid[static_cast<size_t>(c.x)];
  return c.y >= 0 && c.y < static_cast<int>(column.size()) ? column[static_cast<size_t>(c.y)] : nullptr;
}

void HideP0(const ui::Ptr<ui::Component>& cell) {
  if (ui::Ptr<ui::Object> p0 = cell ? cell->FindChild("p0") : nullptr) p0->SetVisible(false);
}

}  // namespace

void SlotGame::PlayQuickFireCollect(const std::vector<std::shared_ptr<SymbolNode>>& nodes, int symbol,
                                    SlotNextAction done) {
  struct Show {
    std::vector<QuickFireCell> cells;
    size_t ended = 0;
    int symbol = 0;
    SlotNextAction done;
  };
  auto show = std::make_shared<Show>();
  show->symbol = symbol;
  show->done = std::move(done);
  for (const auto& node : nodes) {
    if (!node) continue;
    const int idx = node->GetIdx();
    show->cells.push_back(
        {node, ElementData::GetObjXorY(idx, 5, true), ElementData::GetObjXorY(idx, 5, false)});
  }
  // Once the second play of every cell has ended, the board is as it was.
  auto finish = [show] {
    SlotEffect& effect = SlotEffect::Inst();
    for (const QuickFireCell& c : show->cells) {
      c.node->SetVisible(true);
      ui::Ptr<ui::Component> cell = EffectCellAt(c);
      if (!cell) continue;
      effect.SetSkeleton(show->symbol, cell, false);
      HideP0(cell);
      cell->SetVisible(false);
    }
    ElementData::Instance().ClearAllEffectCreated();
    if (show->done) show->done();
  };
  if (show->cells.empty()) {
    finish();
    return;
  }
  for (const QuickFireCell& c : show->cells) {
    c.node->SetVisible(false);
    HideP0(EffectCellAt(c));
    // A cell with no animation (or no screen) ends each play at once.
    auto second = [show, finish] {
      if (++show->ended == show->cells.size()) finish();
    };
    SlotEffect::Inst().PlayAnim(
        symbol, c.y, c.x, true, "",
        [c, symbol, second] { SlotEffect::Inst().PlayAnim(symbol, c.y, c.x, true, "", second, false); },
        false);
  }
}

task::Task<> SlotGame::ClimbCoinShow() {
  co_await task::Seconds(0.8);
  if (!_slotWin) co_return;
  SlotAudio::Inst().PlaySound("ring");
  auto it = _slotWin->_wins.find(WIN_RESULT_TYPE::CLIMBCOIN);
  SlotWinResult r;
  if (it != _slotWin->_wins.end()) {
    r = it->second;
    _slotWin->_wins.erase(it);
  } else {
    r._winType = WIN_RESULT_TYPE::CLIMBCOIN;
  }
  TaskTypeController::EndFeatureTirgger(r._totalWin);
  FeatureStats::Inst().AddCoins("climb", "coin pays", num::BigInt(r._totalWin));
  auto next = task::Pooled([this, gameId = GameIdNow()] {
    RaiseTask("win", "climbCoin", *gameId, 1);
    if (SlotClimbFeature::Inst().GetNowData().first > 1) {
      _currentFreeGameName = "mini";
      std::shared_ptr<SpinPipeline> p = SpinPipeline::Current();
      if (_slotWin && _slotWin->_isFreeSpin && p) {
        p->OnWinAdditionalSpinTime(2);
      } else {
        OnWinFreeGame(7, 5);
      }
    }
    AfterReelDone();
  });
  OnWinHandler(std::move(r), Once(next), true);
}

// [SECTION] crediting

std::shared_ptr<const std::string> SlotGame::GameIdNow() {
  if (!_gameIdNow || *_gameIdNow != props_._gameId)
    _gameIdNow = task::MakePooledShared<std::string>(props_._gameId);
  return _gameIdNow;
}

std::shared_ptr<SlotWinResult> SlotGame::WinBox(const SlotWinResult& from) {
  std::shared_ptr<SlotWinResult>* box = nullptr;
  for (auto& b : _winBoxes) {
    if (b.use_count() == 1) {
      box = &b;
      break;
    }
  }
  if (!box) box = &_winBoxes.emplace_back(task::MakePooledShared<SlotWinResult>());
  // Assigned, not made: the lines go into the storage of an earlier win's.
  **box = from;
  return *box;
}

void SlotGame::OnWinHandler(SlotWinResult r, SlotNextAction nextAction, bool reverse) {
  OnWinShared(task::MakePooledShared<SlotWinResult>(std::move(r)), std::move(nextAction), reverse);
}

void SlotGame::OnWinShared(std::shared_ptr<SlotWinResult> result, SlotNextAction nextAction, bool reverse) {
  SlotWinResult& r = *result;
  if (gameTheme) gameTheme->OnWin(r);
  _normalWin = r._winType == WIN_RESULT_TYPE::NORMAL;

  std::shared_ptr<SpinPipeline> p = SpinPipeline::Current();
  if (p) {
    p->OnWin(r._totalWin, true);
    _stepTotalWin = p->win;
  } else {
    _stepTotalWin = r._totalWin;
  }
  const uint64_t credited = _stepTotalWin;
  if (p && p->free) RaiseTask("win", "freegamecoin", props_._gameId, credited);
  SlotController::Inst().OnReward(GetBet(), credited);
  SlotCoinPigMaster::Inst().Update(credited, true);
  if (SlotPlayer* player = Player()) player->UpdateGold(credited, true);

  // The presentation; the result is shared with it, since it outlives this call.
  SlotNextAction next = std::move(nextAction);
  // The closures come from the free lists: a win is presented most spins.
  std::function<void()> present;
  if (gameTheme && gameTheme->OnWinIgnoreSlotEffect()) {
    present = task::Pooled(
        [credited, next = std::move(next)] { SlotUIMaster::Inst().TriggerWin(credited, next, true); });
  } else if (reverse) {
    present = task::Pooled([result, credited, next = std::move(next)] {
      SpinLinks().effectPlay(nullptr, *result, task::Pooled([credited, next] {
                               SlotEffect::Inst().Stop(true);
                               SlotUIMaster::Inst().TriggerWin(credited, next, true);
                               return true;
                             }));
    });
  } else {
    present = task::Pooled([this, result, credited, next = std::move(next)] {
      auto play = task::Pooled([this, result, next] {
        SlotEffect* on = SpinLinks().effectIsUseFeature() ? _featureEffect.get() : nullptr;
        SpinLinks().effectPlay(on, *result, task::Pooled([next] {
                                 if (next) next();
                                 return true;
                               }));
      });
      SlotUIMaster::Inst().TriggerWin(credited, Once(play), true);
    });
  }
  if (!gameTheme || !gameTheme->PlayBeforeSlotEffect(*result, present)) present();
  // Presented already (nothing holds it but the box and this call): its lines
  // let go of their cell lists, which the next spin's evaluation takes again.
  if (result.use_count() == 2) {
    for (const auto& box : _winBoxes) {
      if (box == result) result->_winLines.clear();
    }
  }
}

void SlotGame::UpdateReward(uint64_t coins, bool add) {
  if (std::shared_ptr<SpinPipeline> p = SpinPipeline::Current()) p->OnWin(coins, add);
  SlotPlayer* player = Player();
  if (!player) return;
  if (add && coins == 0) return;
  player->UpdateGold(coins, add);
}

void SlotGame::TriggerWinEvent(uint64_t gold) {
  RaiseTask("win", "gold", props_._gameId, gold);
  RaiseTask("win", "time", props_._gameId, 1);
}

// [SECTION] small members

void SlotGame::OnSpinComplete() {
  SlotCommit::Release(this);
  HandNextSpinEndHandler();
}

bool SlotGame::HurtBoss() {
  const bool fire = _hasBattle && _needHurtBoss;
  _needHurtBoss = false;
  return fire;
}

bool SlotGame::UpdateBoss() {
  const bool fire = _hasBattle && _needUpdateBoss;
  _needUpdateBoss = false;
  return fire;
}

uint64_t SlotGame::GetTotalWin() {
  if (gameTheme) return gameTheme->GetTotalWin();
  std::shared_ptr<SpinPipeline> p = SpinPipeline::Current();
  return p ? p->totalWin() : 0;
}

void SlotGame::SetTotalWin(uint64_t coin) {
  if (gameTheme) gameTheme->SetTotalWin(coin);
}
