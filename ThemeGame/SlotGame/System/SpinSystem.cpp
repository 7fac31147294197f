// Spin start: payment, bookings and events, jackpot growth, the outcome and
// the roll of every column, with the win evaluated before the reels stop.
//
// Index: [SECTION] spin · [SECTION] out of coins · [SECTION] links · [SECTION] small members

#include <algorithm>
#include <string>
#include <utility>

#include "SlotCore/ABTest/ABTestManager.h"
#include "SlotCore/SDK/MakeArrangements.h"
#include "SlotCore/SDK/MakeArrangementsDataTheme.h"
#include "SlotCore/SlotCore/Data/SlotGameData.h"
#include "SlotCore/SlotCore/PopupQueue.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotDBCommit.h"
#include "SlotCore/SlotCore/SlotEvent/NewSlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEventCmd.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotEvent/TaskEvent.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotShop/SlotCoinPig.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/SlotBingoFeature/SlotBingoFeature.h"
#include "ThemeGame/SlotBingoFeature/SlotCoinFeature.h"
#include "ThemeGame/SlotBingoFeature/SlotStickyFeature.h"
#include "ThemeGame/SlotEffect/SlotEffect.h"
#include "ThemeGame/SlotGame/SlotController.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SlotTestUtilityCode.h"
#include "ThemeGame/SlotGame/SpinController.h"
#include "ThemeGame/SlotGame/SpinPipeline.h"
#include "ThemeGame/SlotGame/System/SpinLinks.h"
#include "ThemeGame/SlotGame/System/TaskRaise.h"
#include "ThemeGame/SlotGame/Target/TargetController.h"
#include "ThemeGame/SlotReel/SlotReel.h"
#include "ThemeGame/SlotRespin/SlotRespinMaster.h"
#include "ThemeGame/Themes/BossBattle/BossBattle.h"
#include "platform/core/Log.h"
#include "platform/json/Write.h"

namespace {

// Runs one spin from the request to the turning reels. Spin refuses or charges first, then clears
// the last result, has the generator fill _resultSymbols and lets the theme and the features alter
// that grid, which RollColumns cuts into one list per column. The win is checked right after the
// roll has been started, and the last column's listener calls OnReelDone. LinkTargetController
// gives the generator pointers and closures into this game, so it reads the live bet, board size
// and purchase flag.
SlotSpinLinks& SpinLinks() {
  return SlotSpinLinks::Inst();
}

void RaiseTask(const char* event, const char* type, const std::string& theme, uint64_t count) {
  RaiseTaskEvent(event, type, theme, count);
}

// The "default" store's keys a spin reads, looked up once per thread.
struct SpinKeys {
  SlotDB::IntKey levelUpSpins{"levelup-spin-times"};
  SlotDB::IntKey testGrid{"Wolk_Tarn_Bedrix"};
  SlotEvent::Name bet{"bet"};
  SlotEvent::Name featureSpin{"set-feature-spin"};
};
SpinKeys& Keys() {
  thread_local SpinKeys keys;
  return keys;
}

}  // namespace

// [SECTION] spin

bool SlotGame::Spin(std::function<void()> completeListener, bool isLong, bool isResetBlackBg,
                    bool isFeatureChangeHeigthReels) {
  // Refused before anything moves: no coin is taken, no reel rolls.
  if (!_controller || !_slotWin || !IsThemeLoaded()) {
    // Reasons are tested in the order theme, login, generator, so the log names the first one
    // missing. completeListener is not run on a refusal; the caller has the false to go by.
    core::Log::Errorf("SlotGame: {} cannot spin: {}", props_._gameId,
                      !IsThemeLoaded() ? "no theme is loaded"
                      : !_slotWin      ? "the player has not logged in"
                                       : "the theme has no outcome generator");
    return false;
  }
  std::shared_ptr<SpinPipeline> p = SpinPipeline::Current();
  if (!p) {
    core::Log::Errorf("SlotGame: {} cannot spin: no spin context", props_._gameId);
    return false;
  }
  SlotSpinLinks& links = SpinLinks();
  const std::string& gameId = props_._gameId;

  links.effectClearNoPlayEffect();
  SlotAudio::Inst().StopSound("win");
  for (auto& reel : isFeatureChangeHeigthReels ? _featureReels : _reels) {
    if (reel) links.resetReel(*reel);
  }
  links.effectOnSpin(isResetBlackBg);
  SlotBingoFeature::Inst().OnSpin();
  if (AbTest* group = ABTestManager::Instance().abTest.get()) group->OnSpinStart();

  p->win = 0;
  const uint64_t bet = GetBet();
  SlotPlayer* player = Player();
  // Kept as a copy because the generator can read _featureBuy itself through its link; the flag
  // must stay set until ProduceWinResult has run, and is cleared after.
  const bool bought = _featureBuy;

  // A bought spin takes this path before the free-spin test, so it neither uses up a free spin nor
  // pays the bet here.
  if (bought) {
    _slotWin->_isFreeSpin = false;
  } else if (p->free && p->spinTime > 0) {
    // Lowered before the event goes out, so it carries the spins left: 10 becomes 9 and 9 is sent.
    --p->spinTime;
    _slotWin->_isFreeSpin = true;
    TriggerFreeSpin();
    SlotEvent::Trigger(Keys().featureSpin, UniValue(static_cast<int32_t>(p->spinTime)));
  } else {
    SlotAudio::Inst().PlayMusic("bg", false, false, true);
    // No player counts as too few coins; a balance equal to the bet is enough. The reels and
    // p->win have been reset by now, but nothing has been taken.
    if (!player || player->GetGold() < bet) {
      OutOfCoins();
      return false;
    }
    // Cleared on paid spins alone: free and bought spins leave the running total as it is.
    p->setTotalWin(0);
    p->win = 0;
    _slotWin->_isFreeSpin = false;
    player->UpdateGold(bet, false);
    // The bet and the win it leads to reach the disk together.
    SlotCommit::Hold(this);

    const bool vipRoom = SlotBet::Inst().IsVip();
    if (!vipRoom) HistroyBet(bet);
    OnHistoryBet(bet);

    uint64_t exp = bet;
    // Above this limit experience no longer follows the bet but is a fixed share of the next
    // level: 10000 needed over 20 spins gives 500. A count of 0 gives 0 instead of dividing by it.
    if (bet > GetMaxBetPerLine(-1)) {
      const int spinsPerLevel = player->GetSpinLevelUpCount();
      exp = spinsPerLevel > 0 ? player->NextLevelExp() / static_cast<uint64_t>(spinsPerLevel) : 0;
    }
    SlotDB& store = SlotDB::Default();
    if (vipRoom || _isNewStrategy) SlotController::Inst().OnSpin();
    player->UpdateExp(exp, true);
    store.SetInt(Keys().levelUpSpins, store.GetInt(Keys().levelUpSpins) + 1);
    if (!vipRoom) SlotCoinPigMaster::Inst().Update(bet, false);

    SlotUIMaster& ui = SlotUIMaster::Inst();
    ui.Trigger(SlotUIMSG::EXP_CHANGED);
    // One box for the spent amount, its digits reused from spin to spin.
    if (ui.Heard(SlotUIMSG::GOLD)) {
      thread_local num::BigInt spent;
      // Counted down from zero, so listeners get the charge as a negative amount: a bet of 500
      // arrives as -500.
      spent = 0;
      spent -= bet;
      ui.TriggerGold(spent);
    }
    // The win counter's reset a second on; a counter answered at once (or
    // none) would do nothing with it, so no timer is kept for it.
    if (ui.Heard(SlotUIMSG::WIN))
      SlotTools::DelayCall(1.0f, [] { SlotUIMaster::Inst().TriggerWin(0, {}, true); });

    SlotEvent::Trigger(Keys().bet, UniValue(bet));
    RaiseTask("spin", "time", gameId, 1);
    RaiseTask("spin", "gold", gameId, bet);
    RaiseTask("cost-bet-win", "gold", gameId, bet);
    RaiseTask("spin-time", "time", gameId, 1);

    SlotGameData::AddCostCoinSpinCount(1);
    NewSlotEvent::Trigger(SlotEventCmd::SpinAddJackpot);
    GetMAData()->AddSpinCount();

    if (IsMaxBetLevel()) RaiseTask("spin", "max", gameId, 1);
    Progressive(bet);
  }

  if (_hasBattle) {
    _needUpdateBoss = true;
    _needHurtBoss = true;
    BossBattleMaster::Inst().CurrentBoss().OnSpin();
    SlotUIMaster::Inst().Trigger(SlotUIMSG::ON_BOSS_SPIN_BEGIN);
  }

  isNextSpin = true;
  _slotWin->_wins.clear();
  // Copied, since the same listener is moved into PushSpinEndHandler at the end.
  _slotWin->_completeListener = completeListener;
  _slotWin->_merged = false;
  _slotWin->_collected = false;
  _slotWin->_hasRespin = false;
  _order = false;

  // Clamped first, as a negative product turned into size_t would ask for a huge grid.
  const size_t cells = static_cast<size_t>(std::max(0, _row * _col));
  _resultSymbols.assign(cells, 0);

  if (_hasBingoFeature) {
    _occupiedCells.clear();
    _coins.clear();
    // The middle cell is taken from the start: with 5 columns and 3 rows it is 5 * 1 + 2 = 7, row
    // 1, column 2.
    _occupiedCells[static_cast<uint16_t>(_col * (_row / 2) + _col / 2)] = true;
    SlotBingoFeature::Inst().Apply([this](uint16_t cell, uint16_t symbol, uint64_t value) {
      if (cell >= _resultSymbols.size()) return;
      _resultSymbols[cell] = symbol;
      _coins[cell] = value;
      _occupiedCells[cell] = true;
    });
  }

  if (gameTheme) gameTheme->OnBeforeSpin();
  p->OnBeforeSpin(_resultSymbols);
  // The record the generator reads the free spin from (made at login, after the generator).
  _controller->_links.slotWin = _slotWin.get();
  // Comes after the features have marked their cells in _occupiedCells, which the generator sees
  // through its host links, and before anything that reads the finished grid.
  _controller->ProduceWinResult(_resultSymbols);
  // One purchase buys one spin, whichever path decided its outcome.
  if (bought) _featureBuy = false;
  if (gameTheme) gameTheme->AfterProduceWinResult(_resultSymbols);

  if (_hasBingoFeature) {
    SlotBingoFeature& card = SlotBingoFeature::Inst();
    // Without a card the symbol is -1, which no unsigned 16-bit grid value equals, so the loop
    // then changes nothing.
    const int32_t coinSymbol = card.attached() ? static_cast<int32_t>(card.GetSym()) : -1;
    for (size_t i = 0; i < _resultSymbols.size(); ++i) {
      const auto cell = static_cast<uint16_t>(i);
      if (_resultSymbols[i] != coinSymbol || _coins.count(cell)) continue;
      const float m = SlotCoinFeature::Inst().Apply(coinSymbol);
      if (m <= 0) continue;
      // The multiple is cut to whole coins with a floor of 1: 0.5 on a bet of 100 gives 50, 0.001
      // gives 1 rather than 0.
      const uint64_t v = std::max<uint64_t>(1, static_cast<uint64_t>(m * static_cast<float>(bet)));
      _coins[cell] = v;
      card.AddCellValue(static_cast<int32_t>(i), v);
    }
  }

  SlotDB& store = SlotDB::Default();
  if (const int64_t s = store.GetInt(Keys().testGrid); s != 0) {
    // Cleared before use, so the stored number acts on one spin. It is then listed as a row,
    // column, symbol triple for each cell, 45 ints on a 3 by 5 board.
    store.SetInt(Keys().testGrid, 0);
    std::vector<int> data;
    data.reserve(cells * 3);
    for (int r = 0; r < _row; ++r) {
      for (int c = 0; c < _col; ++c) {
        data.push_back(r);
        data.push_back(c);
        data.push_back(static_cast<int>(s));
      }
    }
    SlotTestUtilityCode::SetTestData(_resultSymbols, _row, _col, data);
  }

  SlotStickyFeature::Inst().Apply(_resultSymbols);

  // RollColumns indexes _symss by column without a check, so the size must be set first.
  _symss.resize(static_cast<size_t>(std::max(0, _col)));
  if (gameTheme) gameTheme->OnSpinStart();

  RollColumns(isLong, isFeatureChangeHeigthReels);

  SpinController::Inst().UpdateSpinCount();
  p->OnAfterSpin(_resultSymbols);
  CheckWinResult(false);
  PushSpinEndHandler(std::move(completeListener));
  return true;
}

// Walks the grid column by column, counting scatters and recording bonus cells on the way, then
// starts that column. The grid holds its rows one after another: with 5 columns, column 2 of row 1
// is at 2 + 1 * 5 = 7.
void SlotGame::RollColumns(bool isLong, bool isFeatureChangeHeigthReels) {
  SlotSpinLinks& links = SpinLinks();
  std::vector<std::shared_ptr<SlotReel>>& columns = isFeatureChangeHeigthReels ? _featureReels : _reels;
  int scatters = 0;
  int secondScatterColumn = 0;
  for (int c = 0; c < _col; ++c) {
    std::vector<uint16_t>& list = _symss[static_cast<size_t>(c)];
    // Read once a column: nothing in the column's loop calls out.
    const int rows = std::max(0, _row);
    const int cols = _col;
    const int32_t scatter = _SCATTER;
    const int32_t bonus = _BONUS;
    const uint16_t* grid = _resultSymbols.data();
    list.resize(static_cast<size_t>(rows));
    for (int j = 0; j < rows; ++j) {
      const uint16_t s = grid[c + j * cols];
      list[static_cast<size_t>(j)] = s;
      if (s == scatter) {
        if (++scatters == 2) secondScatterColumn = c;
      }
      if (s == bonus) {
        _controller->_bonuses->push_back(
            SlotCell{static_cast<uint16_t>(j), static_cast<uint16_t>(c), static_cast<uint16_t>(bonus)});
      }
    }
    const auto index = static_cast<size_t>(c);
    if (scatters >= 2 && c > secondScatterColumn && index < _reels.size() && _reels[index]) {
      // The coefficient grows by 6 per column past the second scatter: found in column 1, columns
      // 2, 3 and 4 get 6, 12 and 18. It is set before that column rolls.
      links.setNearWinCoef(*_reels[index], static_cast<float>((c - secondScatterColumn) * 6));
    }
    if (index >= columns.size() || !columns[index]) continue;
    std::function<void()> listener;
    if (c == _col - 1) {
      // Looks the game up when the column stops rather than capturing this, so a game gone by then
      // is not touched.
      listener = [] {
        if (SlotGame* game = SlotGame::Inst()) game->OnReelDone();
      };
    }
    links.rollReel(*columns[index], list, std::move(listener), isLong);
  }
}

// [SECTION] out of coins

void SlotGame::OutOfCoins() {
  json::OrderedMap params;
  params.Set("theme_id", props_._gameId);
  params.Set("min_bet_required", static_cast<int16_t>(SlotBet::Inst()._maxBetLevel));
  MakeArrangements::TrackEvent("out_of_coins", params);

  PopupQueue& queue = PopupQueue::Inst();
  const std::string gameId = props_._gameId;
  queue.PushWindow([gameId] { SlotEvent::Trigger("lost", UniValue(gameId)); });
  queue.PushWindow([this] {
    SlotPlayer* player = Player();
    // The balance is read at this step's turn, so coins gained meanwhile count, and it is measured
    // against HistoryBet(), not GetBet().
    if (player && player->GetGold() < num::BigInt(HistoryBet())) {
      SlotUIMaster::Inst().Trigger(SlotUIMSG::SHOW_FREE_COIN_CARD);
    }
  });
  queue.PushWindow([] { SlotUIMaster::Inst().Trigger(SlotUIMSG::GOLD_NOT_ENOUGH); });
  queue.StartWindowQueue();
}

// [SECTION] links

void SlotGame::LinkTargetController() {
  if (!_controller) return;
  TargetController::Links& links = _controller->_links;
  links.gameId = &props_._gameId;
  links.isVip = [] {
    const SlotPlayer* player = SlotPlayer::Inst();
    return player && player->_isVip;
  };
  links.isNewStrategy = &_isNewStrategy;
  // Taken as it stands now; Spin sets it again because the record may be made later.
  links.slotWin = _slotWin.get();
  links.featureBuy = &_featureBuy;
  links.jackpotList = &_jackpotList;
  links.freeGameList = &_freeGameList;
  // These two point into the current theme, so the links must be made again when the theme is
  // replaced.
  links.isMustWinInFree = gameTheme ? &gameTheme->isMustWinInFree : nullptr;
  links.isDragonVsTiger = gameTheme ? &gameTheme->isDragonVsTiger : nullptr;
  links.hasRespinGame = [this] { return HasRespinGame(); };
  links.bet = [this] { return GetBet(); };
  // The closures read gameTheme when called, so they follow a new theme and do nothing without
  // one.
  links.normalWin = [this](TargetController& controller, std::vector<uint16_t>& grid, float multiple) {
    if (gameTheme) gameTheme->NormalWin(controller, grid, multiple);
  };
  links.reduceDragonTiger = [this](std::vector<uint16_t>& grid) {
    if (gameTheme) gameTheme->ReduceDragonTiger(grid);
  };
  links.respinMasterReset = [](uint64_t bet, uint64_t win) { SlotRespinMaster::Inst().Reset(bet, win); };
  links.respinMasterProduceWinReel = [this](std::vector<uint16_t>& grid) {
    if (_controller) SlotRespinMaster::Inst().ProduceWinReel(*_controller, grid);
  };

  TargetController::Host& host = _controller->_host;
  host.col = &_col;
  host.row = &_row;
  host.occupiedCells = &_occupiedCells;
  host.disableSymbol = &_disableSymbol;
  host.customScatterArea = &_customScatterArea;
  host.customRespinArea = &_customRespinArea;
  host.jackpots = &_jackpots;
  host.freeGames = &_freeGames;
  host.currentFreeGameName = &_currentFreeGameName;
  host.reduceSymWinProbability = [this](int32_t symbol) {
    return gameTheme && gameTheme->ReduceSymWinProbability(symbol);
  };
}

// [SECTION] small members

void SlotGame::Progressive(uint64_t bet) {
  if (_jackpots.empty()) return;
  for (auto& [name, jackpot] : _jackpots) {
    if (jackpot) jackpot->Progressive(bet);
  }
  SlotUIMaster::Inst().Trigger(SlotUIMSG::CHANGE_JACKPOT_STATE, std::any(bet));
}

void SlotGame::TriggerFreeSpin() {
  RaiseTask("spin", "free", props_._gameId, 1);
}

void SlotGame::BeforeStartFeature() {
  SlotEffect::Inst().Stop(true);
  // Stays set until AfterFinishFeature, so the two calls belong in pairs.
  _spinDisabled = true;
}

void SlotGame::AfterFinishFeature() {
  _spinDisabled = false;
}
