/*
 * Runs a hold-and-respin feature on a grid of single cells, from the change of view to the
 * payment. EnterBoard rebuilds the reels, loads the trigger's coins and starts the first respin.
 * The reset hook draws a rolling cell's frame, the landing hook records a stopped coin in board,
 * and JudgeRespinOver compares board with CoinPairs to renew the count, roll again or finish.
 * Collection fills ledger, whose total is fixed for the end popup and credited by PayFeature.
 * _respinStarted gates the cell hooks, and delayed steps hold a weak life_ token that expires when
 * the game is left.
 */
#include "ThemeGame/Themes/Themes/ThemeCoinBoard.h"

// Index: [SECTION] helpers · [SECTION] load · [SECTION] highlight and entry ·
// [SECTION] board · [SECTION] cells · [SECTION] respins · [SECTION] collection ·
// [SECTION] end and payment

#include <fmt/format.h>

#include <algorithm>
#include <deque>
#include <string_view>

#include "SlotCore/Helper/NumberHelper.h"
#include "SlotCore/SDK/TaskTypeController.h"
#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/Common/StepTaskManager.h"
#include "ThemeGame/GameUI/BotChoices.h"
#include "ThemeGame/GameUI/GameUIKit.h"
#include "ThemeGame/GameUI/SlotGameUI.h"
#include "ThemeGame/SlotEffect/SlotEffect.h"
#include "ThemeGame/SlotGame/FeatureController.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/RespinController.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotReel/ResetableSymbol.h"
#include "ThemeGame/SlotReel/SingleReel.h"
#include "ThemeGame/SlotReel/SlotReel.h"
#include "ThemeGame/SlotReel/SymbolNode.h"
#include "ThemeGame/SlotRespin/SlotRespinMaster.h"
#include "ThemeGame/Themes/Themes/ThemeKit.h"
#include "platform/anim/SkeletonState.h"
#include "platform/core/Log.h"
#include "platform/task/Awaitables.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/MovieClip.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Window.h"

// [SECTION] helpers

namespace {

// The first object of that name under root, breadth first.
ui::Ptr<ui::Object> FindDeep(const ui::Ptr<ui::Component>& root, std::string_view name) {
  // A null root is allowed, so lookups can be chained on an item that was itself not found.
  if (!root) return nullptr;
  std::deque<ui::Ptr<ui::Component>> open{root};
  while (!open.empty()) {
    ui::Ptr<ui::Component> c = open.front();
    open.pop_front();
    if (auto hit = c->FindChild(name)) return hit;
    for (const auto& child : c->children()) {
      if (auto comp = std::dynamic_pointer_cast<ui::Component>(child)) open.push_back(std::move(comp));
    }
  }
  return nullptr;
}

// The cast comes after the search: if the nearest object of that name has another type the result
// is null, and deeper objects with the same name are not tried.
template <class T>
ui::Ptr<T> Find(const ui::Ptr<ui::Component>& root, std::string_view name) {
  return std::dynamic_pointer_cast<T>(FindDeep(root, name));
}

ui::Ptr<ui::Controller> PageOf(const ResetableSymbol* s) {
  return s && s->_root ? s->_root->FindController("c1") : nullptr;
}

// The mini reel a symbol rolls in.
SingleReel* ReelOf(const ResetableSymbol& s) {
  return s._reel;
}

// A cell without a coin: a frame other than the coin's, masked, free.
void ShowBlank(ResetableSymbol& s, int32_t coinFrame) {
  // With the coin on frame 4 a blank shows frame 0; only when the coin itself is frame 0 does the
  // blank use frame 1, so GetFrame never mistakes a blank for a coin.
  if (s._symbol) s._symbol->SetFrame(coinFrame == 0 ? 1 : 0);
  themekit::Show(s._mask, true);
  themekit::Show(s._coinText, false);
  if (ui::Ptr<ui::Controller> page = PageOf(&s)) page->SetSelectedIndex(0);
  s._gold = 0;
  if (SingleReel* reel = ReelOf(s)) reel->_stick = false;
}

}  // namespace

// The amount the feature pays. For example, coins of 500 with a major of 2000 and a mini of 100
// give 2600.
uint64_t ThemeCoinBoard::Ledger::Total() const {
  uint64_t total = coins;
  for (uint64_t j : jackpots)
    total += j;
  return total;
}

ThemeCoinBoard::ThemeCoinBoard() = default;
ThemeCoinBoard::~ThemeCoinBoard() = default;

void ThemeCoinBoard::Missing(const std::string& what) {
  // The set remembers each name, so a lookup that fails on every respin logs once. Get_UIComponent
  // clears it, and a newly bound view reports its own misses.
  if (missed_.insert(what).second) core::Log::Errorf("{}: no UI item {}", gameId, what);
}

void ThemeCoinBoard::OfferTap(const std::string& window, const std::string& button) {
  BotChoices::Inst().Add("window:" + window + "/" + button);
}

void ThemeCoinBoard::WithdrawTap(const std::string& window) {
  // The closing slash keeps the prefix to this one window; without it, a window whose name merely
  // starts the same would lose its offers too.
  BotChoices::Inst().WithdrawPrefix("window:" + window + "/");
}

void ThemeCoinBoard::Run(task::Task<> step) {
  StepTaskManager::Instance().StartManagedStepTask(std::move(step));
}

// Column and row must already be on the board, as they are not checked here. A board of the wrong
// size is replaced by an empty one, which drops its coins. The returned reference is good only
// until board is next assigned.
ThemeCoinBoard::Cell& ThemeCoinBoard::CellAt(int32_t column, int32_t row) {
  const auto cells = static_cast<size_t>(member.columns * member.rows);
  if (board.size() != cells) board.assign(cells, Cell{});
  return board[static_cast<size_t>(column * member.rows + row)];
}

ResetableSymbol* ThemeCoinBoard::FirstSymbol(int32_t column, int32_t row) const {
  SlotGame* game = SlotGame::Inst();
  // The column is checked here because it indexes the reels directly; every missing link further
  // down also ends in null, so callers must test the result.
  if (!game || column < 0 || static_cast<size_t>(column) >= game->_reels.size()) return nullptr;
  const std::shared_ptr<SlotReel>& reel = game->_reels[static_cast<size_t>(column)];
  std::shared_ptr<SymbolNode> node = reel ? reel->GetSymbolNode(row) : nullptr;
  if (!node || !node->_reel || node->_reel->_symbols.empty()) return nullptr;
  return node->_reel->_symbols[0].get();
}

// Turns a symbol back into its board position. A symbol in a mini reel is resolved from the reel's
// index, others by comparing addresses cell by cell. The outputs may hold a position off the board
// when the result is false.
bool ThemeCoinBoard::CellOf(const ResetableSymbol& symbol, int32_t& column, int32_t& row) const {
  if (const SingleReel* reel = ReelOf(symbol)) {
    column = reel->_idx / member.rows;
    // The reel index counts rows in the opposite direction to the board. With 4 rows, index 6 is
    // column 1 and row 3 - 2 = 1; index 4 is column 1, row 3.
    row = member.rows - 1 - reel->_idx % member.rows;
    return column >= 0 && column < member.columns && row >= 0 && row < member.rows;
  }
  for (int32_t c = 0; c < member.columns; ++c) {
    for (int32_t r = 0; r < member.rows; ++r) {
      if (FirstSymbol(c, r) == &symbol) {
        column = c;
        row = r;
        return true;
      }
    }
  }
  return false;
}

ui::Ptr<ui::SkeletonLoader> ThemeCoinBoard::CellState(const ResetableSymbol* s) {
  return s && s->_root ? std::dynamic_pointer_cast<ui::SkeletonLoader>(s->_root->FindChild("state"))
                       : nullptr;
}

void ThemeCoinBoard::HoldPlainCoin(ResetableSymbol& symbol, const std::string& sound) {
  // Outside the respins, or on a frame other than the coin's, nothing is touched, so a caller may
  // pass any stopped symbol.
  if (!_respinStarted || symbol.GetFrame() != member.coinFrame) return;
  themekit::Show(symbol._symbol, true);
  if (SingleReel* reel = ReelOf(symbol)) reel->_stick = true;
  SlotAudio::Inst().PlaySoundLong(sound);
  int32_t column = 0;
  int32_t row = 0;
  // The whole cell is replaced, so its kind becomes plain whatever it was. The value comes from
  // the symbol's _gold, which must be set before this call.
  if (CellOf(symbol, column, row)) CellAt(column, row) = Cell{true, kPlainCoin, symbol._gold};
}

void ThemeCoinBoard::ShowTriggerCell(ResetableSymbol& s, const Cell& cell) const {
  if (s._symbol) s._symbol->SetFrame(cell.coin ? member.coinFrame : 0);
  themekit::Show(s._mask, !cell.coin);
  themekit::Show(s._coinText, cell.coin);
  s._gold = cell.coin ? cell.value : 0;
  // The hold flag follows the coin, so a blank also releases a cell that was held before.
  if (SingleReel* reel = ReelOf(s)) reel->_stick = cell.coin;
  if (cell.coin && s._coinText)
    s._coinText->SetText(SlotTools::FormatGoldUnit(num::BigInt(cell.value), 0, -1));
}

// The ledger is what gets paid; the running text only follows it. A view without that text field
// still owes and books the full value.
void ThemeCoinBoard::AddCoinToLedger(uint64_t value) {
  ledger.coins += value;
  FeatureStats::Inst().Book(member.feature, "coin", num::BigInt(value));
  if (winCoin_) NumberHelper::AddNumber(winCoin_, value, 0.5f);
}

void ThemeCoinBoard::AddJackpotToLedger(int32_t jackpot, uint64_t value) {
  // An index outside the four jackpots is dropped without booking. Index 0 is the grand, and kinds
  // 1 to 3 of a cell fit the same order, so a kind can be passed as it is.
  if (jackpot < 0 || jackpot >= static_cast<int32_t>(ledger.jackpots.size())) return;
  ledger.jackpots[static_cast<size_t>(jackpot)] += value;
  FeatureStats::Inst().Book(member.feature, "jackpot " + jackpotName[static_cast<size_t>(jackpot)],
                            num::BigInt(value));
  if (winCoin_) NumberHelper::AddNumber(winCoin_, value, 0.5f);
}

uint64_t ThemeCoinBoard::JackpotCoins(const std::string& name) const {
  const SlotGame* game = SlotGame::Inst();
  std::shared_ptr<SlotJackpot> jackpot = game ? game->GetJackpot(name) : nullptr;
  if (!jackpot) {
    core::Log::Warningf("{}: no jackpot \"{}\" in the theme data; it pays 0", gameId, name);
    return 0;
  }
  return jackpot->ClickCoins(name, false, false, true);
}

void ThemeCoinBoard::PlayGameCoin(const std::string& anim) {
  if (gameCoin_) {
    SkeletonLoaderExtend::SafelyPlayOnce(gameCoin_, anim);
  } else {
    Missing("GameCoin");
  }
}

// [SECTION] load

void ThemeCoinBoard::OnGameLoad() {
  SlotGameTheme<>::OnGameLoad();
  // The respin steps use this pointer without a null check, so the load must come before
  // EnterBoard.
  respinController = &RespinController::Inst();
  IsSpectialResetableSymbolReset = true;
  IsNeedKnowSymOnReelDown = true;
  board.assign(static_cast<size_t>(member.columns * member.rows), Cell{});
  // The trigger's coins may land on any cell of the board.
  std::vector<int32_t>& area = SlotRespinMaster::Inst()._customRespinArea;
  area.clear();
  // With 5 columns and 4 rows the area becomes cells 0 to 19. It is cleared first because the
  // respin master is shared and may hold another list.
  for (int32_t i = 0; i < member.columns * member.rows; ++i)
    area.push_back(i);
}

void ThemeCoinBoard::OnGameExit() {
  SlotGameTheme<>::OnGameExit();
  // Steps still waiting stop here: they belong to this visit.
  life_ = std::make_shared<int>(0);
  WithdrawTap(endPopupName_);
  WithdrawTap(jackpotPopupName_);
}

void ThemeCoinBoard::InitSlotGame(View gameView, View) {
  Get_UIComponent(std::move(gameView));
}

void ThemeCoinBoard::Get_UIComponent(View gameView) {
  gameView_ = gameView;
  reelViews_.clear();
  missed_.clear();
  if (!gameView) {
    Missing("game view");
    return;
  }
  // Names count from 1 and the list from 0, so "r1" is entry 0. A missing reel is stored as null
  // to keep the later entries at their own column.
  for (int32_t c = 1; c <= member.columns; ++c) {
    const std::string name = fmt::format("r{}", c);
    View reel = Find<ui::Component>(gameView, name);
    if (!reel) Missing(name);
    reelViews_.push_back(std::move(reel));
  }
  gameMode_ = Find<ui::Component>(gameView, "GameMode");
  if (!gameMode_) Missing("GameMode");
  gameCoin_ = Find<ui::SkeletonLoader>(gameMode_, "GameCoin");
  View root = Find<ui::Component>(gameView, "gameui");
  View bar;
  // The bar's name varies in its capitals; the first spelling found wins and the others are then
  // skipped.
  for (const char* name : {"downbar", "DownBar", "Downbar"}) {
    if (!bar) bar = Find<ui::Component>(root ? root : gameView, name);
  }
  winCoin_ = Find<ui::TextField>(bar, "Win_Coin");
  if (!winCoin_) Missing("DownBar/Win_Coin");
  trans_ = gameView->FindTransition("trans");
  if (!trans_) Missing("transition trans");
  transLoader_ = std::dynamic_pointer_cast<ui::SkeletonLoader>(gameView->FindChild("trans"));
  viewPage_ = gameView->FindController("c1");
  if (!viewPage_) Missing("controller c1");
  // The coin chance of a rolling cell is one in its clip's frames: the coin frame must be among them.
  if (ResetableSymbol* s = FirstSymbol(0, 0)) {
    const int frames = s->_symbol ? s->_symbol->frameCount() : 0;
    // Frames count from 0, so a coin on frame 4 needs a clip of at least 5 frames. With fewer, a
    // draw below the frame count can never equal the coin frame.
    if (frames < member.coinFrame + 1)
      core::Log::Errorf("{}: the respin cell's clip has {} frames, the coin is frame {}: no coin can land",
                        gameId, frames, member.coinFrame);
  }
  endPopup_ = SlotTools::CreatePopupWindow(gameId, endPopupName_, {}, true, false, false);
  jackpotPopup_ = SlotTools::CreatePopupWindow(gameId, jackpotPopupName_, {}, true, false, false);
  if (!endPopup_ || !endPopup_->content()) Missing(endPopupName_);
  if (!jackpotPopup_ || !jackpotPopup_->content()) Missing(jackpotPopupName_);
  if (endPopup_ && endPopup_->content() && !member.endText.empty()) {
    if (auto in = std::dynamic_pointer_cast<ui::TextField>(endPopup_->content()->FindChild("in")))
      in->SetText(member.endText);
  }
}

void ThemeCoinBoard::BindJackpot(View gameView) {
  SlotGameUI::Inst().BindClickSpinJackpot(std::move(gameView), false);
}

// [SECTION] highlight and entry

task::Task<> ThemeCoinBoard::CollectAniPlay() {
  std::weak_ptr<int> life = life_;
  SlotGame* game = SlotGame::Inst();
  for (int32_t c = 0; game && c < member.columns; ++c) {
    for (int32_t r = 0; r < member.rows; ++r) {
      if (static_cast<size_t>(c) >= game->_reels.size() || !game->_reels[static_cast<size_t>(c)]) continue;
      std::shared_ptr<SymbolNode> node = game->_reels[static_cast<size_t>(c)]->GetSymbolNode(r);
      if (!node || node->GetSymbol() != member.coinSymbol) continue;
      ResetableSymbol* s = FirstSymbol(c, r);
      ui::Ptr<ui::SkeletonLoader> state = CellState(s);
      if (!s || !state) continue;
      ui::Ptr<ui::Object> sym = s->_symbol;
      themekit::Show(sym, false);
      // The callback holds weak pointers, so an animation that outlives the view does not keep its
      // objects alive.
      std::weak_ptr<ui::SkeletonLoader> weakState = state;
      std::weak_ptr<ui::Object> weakSym = sym;
      SkeletonLoaderExtend::SafelyPlayOnce(state, "pr_coin1", [weakState, weakSym] {
        themekit::Show(weakSym.lock(), true);
        themekit::Show(weakState.lock(), false);
      });
      if (anim::SkeletonState* st = state->statePtr()) {
        if (anim::TrackEntryPtr entry = st->Current(0)) entry->timeScale = 0.6f;
      }
    }
  }
  co_await task::Millis(3000);
  (void)life;
}

// Splits the switch into two steps: mid changes the picture during the transition, shown builds
// the board once it has played. Both test the token, since the player may have left in between.
void ThemeCoinBoard::EnterBoard() {
  FeatureStats::Inst().Trigger(member.feature);
  SlotAudio::Inst().PlaySound("trans");
  std::weak_ptr<int> life = life_;
  auto mid = [this, life] {
    if (!alive(life)) return;
    themekit::Show(gameMode_, true);
    PlayGameCoin("spin_3");
    if (viewPage_) viewPage_->SetSelectedPage("feature");
  };
  auto shown = [this, life] {
    if (!alive(life)) return;
    // The flag must be up before the first roll, as the cell hooks ignore calls without it.
    // SetRespinReels lowers it for a moment and puts it back.
    _respinStarted = true;
    SlotAudio::Inst().PlayMusic("feature", true, true);
    // The order matters: SetRespinReels makes the new cells and a provisional board, SetCoinText
    // corrects that board and draws it on those cells, and only then may a respin be scheduled.
    SetRespinReels();
    SetCoinText();
    StartRespinGame();
  };
  if (transLoader_) SkeletonLoaderExtend::SetFirstFrame(transLoader_->statePtr());
  // Without a transition both steps run at once, in the same order, so the feature still starts.
  if (!trans_) {
    mid();
    shown();
    return;
  }
  trans_->SetHook("mid", mid);
  trans_->Play(shown);
}

// [SECTION] board

void ThemeCoinBoard::SetRespinReels() {
  SlotGame* game = SlotGame::Inst();
  if (!game) return;
  // What the trigger left on the cells, for a trigger without a plan.
  std::vector<Cell> shown(static_cast<size_t>(member.columns * member.rows));
  for (int32_t c = 0; c < member.columns; ++c) {
    for (int32_t r = 0; r < member.rows; ++r) {
      const ResetableSymbol* s = FirstSymbol(c, r);
      // Read before ResetReels, while the trigger's symbols are still on the reels. With 4 rows, a
      // coin at column 2, row 1 goes to entry 9.
      if (s && s->GetFrame() == member.coinFrame)
        shown[static_cast<size_t>(c * member.rows + r)] = Cell{true, kPlainCoin, s->_gold};
    }
  }
  game->ResetReels();
  // A new board draws its fillers: none of them is a drawn coin.
  const bool started = _respinStarted;
  // While the flag is down SpectialResetableSymbolReset returns at once, so cells reset during the
  // building of the reels draw no coin and take no hold.
  _respinStarted = false;
  std::vector<std::shared_ptr<SlotReel>> reels;
  for (int32_t c = 0; c < member.columns && static_cast<size_t>(c) < reelViews_.size(); ++c) {
    if (!reelViews_[static_cast<size_t>(c)]) continue;
    reelViews_[static_cast<size_t>(c)]->SetAlpha(1);
    reels.push_back(std::make_shared<SlotReel>(reelViews_[static_cast<size_t>(c)], c,
                                               static_cast<uint16_t>(member.rows),
                                               static_cast<uint16_t>(member.columns), false));
  }
  game->SetReels(std::move(reels));
  _respinStarted = started;
  // This snapshot lasts only if the engine has no plan; otherwise TakeTriggerCoins replaces it.
  board = std::move(shown);
  respinController->RespinCount = member.respins;
}

// Prefers the first frame of the engine's plan over what was read from the symbols. If that frame
// is absent or lists no cells, the board stays as SetRespinReels left it.
void ThemeCoinBoard::TakeTriggerCoins() {
  SlotRespinMaster& master = SlotRespinMaster::Inst();
  if (!master._frames.empty() && !master._frames.front()._ids.empty()) {
    // The plan is the record of the trigger's coins: its values, not their texts.
    board.assign(static_cast<size_t>(member.columns * member.rows), Cell{});
    const GoldFrame& first = master._frames.front();
    for (size_t k = 0; k < first._ids.size(); ++k) {
      const int32_t id = first._ids[k];
      const int32_t c = id / member.rows;
      // The same flip as in CellOf: with 4 rows, id 9 is column 2 and row 3 - 1 = 2, which is
      // board entry 10.
      const int32_t r = member.rows - 1 - id % member.rows;
      if (c < 0 || c >= member.columns) continue;
      // The values run parallel to the ids; an id without a value still gets its coin, worth 0.
      CellAt(c, r) = Cell{true, kPlainCoin, k < first._golds.size() ? first._golds[k] : 0};
    }
    // The board draws its own coins from here: later frames would land on its cells.
    master._frames.resize(1);
  }
}

void ThemeCoinBoard::SetCoinText() {
  TakeTriggerCoins();
  for (int32_t c = 0; c < member.columns; ++c) {
    for (int32_t r = 0; r < member.rows; ++r) {
      Cell& cell = CellAt(c, r);
      ResetableSymbol* s = FirstSymbol(c, r);
      if (!s) continue;
      if (!cell.coin) {
        ShowBlank(*s, member.coinFrame);
        continue;
      }
      // The trigger's coins are entered as already known. Otherwise the first IsHaveCoin would
      // take them for new ones and give the respins back without a landing.
      CoinPairs.insert({c, r});
      ++_isGrand;
      s->_gold = cell.value;
      if (s->_symbol) s->_symbol->SetFrame(member.coinFrame);
      themekit::Show(s->_mask, false);
      if (ui::Ptr<ui::Controller> page = PageOf(s)) page->SetSelectedIndex(0);
      if (s->_coinText) {
        s->_coinText->SetText(SlotTools::FormatGoldUnit(num::BigInt(cell.value), 0, -1));
        s->_coinText->SetVisible(true);
      }
      // The hold flag marks the cell as taken, matching the coin just drawn on it.
      if (SingleReel* reel = ReelOf(*s)) reel->_stick = true;
      if (ui::Ptr<ui::SkeletonLoader> state = CellState(s))
        SkeletonLoaderExtend::SafelyPlayLoop(state, "pr_coin4");
    }
  }
}

// [SECTION] cells

int32_t ThemeCoinBoard::DrawCellFrame(int32_t, int32_t, int32_t frames) {
  return SlotRandom::GetSlotRandom(frames);
}

uint64_t ThemeCoinBoard::JackpotCoinValue(int32_t kind) const {
  // Follows the kinds 1 to 3 used by the cells; any other kind is worth 0. The values are whatever
  // Bind_Jackpot_Reward last stored.
  switch (kind) {
    case 1:
      return _major;
    case 2:
      return _minor;
    case 3:
      return _mini;
    default:
      return 0;
  }
}

// Draws what a rolling cell shows: first the frame, then, for the coin frame only, the kind and
// value. Nothing is entered in board here, because the cell may be reset again before it stops;
// KnowSymOnReelDown records the final draw.
void ThemeCoinBoard::SpectialResetableSymbolReset(std::shared_ptr<ui::MovieClip> symbol,
                                                  std::shared_ptr<ui::Object> mask,
                                                  std::shared_ptr<ui::TextField> coinText, uint64_t,
                                                  ResetableSymbol& resetable, bool, bool) {
  if (!_respinStarted) return;
  // Refreshed before the draw, so a jackpot coin takes a current value rather than the one of an
  // earlier cell.
  Bind_Jackpot_Reward();
  const int frames = symbol ? symbol->frameCount() : 0;
  int32_t column = -1;
  int32_t row = -1;
  CellOf(resetable, column, row);
  // With a 5-frame clip and the coin on frame 4, the default draw gives a coin one time in five.
  // An override of DrawCellFrame may receive a position off the board, as CellOf's answer is not
  // checked here.
  const int f = frames > 0 ? DrawCellFrame(column, row, frames) : 0;
  if (symbol) {
    symbol->SetFrame(f);
    symbol->SetVisible(true);
  }
  themekit::Show(mask, f != member.coinFrame);
  ui::Ptr<ui::Controller> page = PageOf(&resetable);
  SingleReel* reel = ReelOf(resetable);
  if (f != member.coinFrame) {
    if (page) page->SetSelectedIndex(0);
    themekit::Show(coinText, false);
    resetable._gold = 0;
    // Blanks overwrite the entry too, so a jackpot kind from an earlier draw of the same symbol
    // cannot survive.
    drawnKind_[&resetable] = kPlainCoin;
    if (reel) reel->_stick = false;
    return;
  }
  const int32_t kind = SelectControllerIndexByProbability();
  if (kind >= 1 && kind <= 3) {
    // The page number equals the kind. A jackpot coin hides its text, so its amount is carried by
    // _gold alone.
    if (page) page->SetSelectedIndex(kind);
    themekit::Show(coinText, false);
    resetable._gold = JackpotCoinValue(kind);
    drawnKind_[&resetable] = kind;
  } else {
    if (page) page->SetSelectedIndex(0);
    const uint64_t value = NumberHelper::GetRandomCoin(SlotRespinMaster::Inst()._bet);
    resetable._gold = value;
    drawnKind_[&resetable] = kPlainCoin;
    if (coinText) {
      coinText->SetVisible(true);
      coinText->SetText(SlotTools::FormatGoldUnit(num::BigInt(value), 0, -1));
    }
  }
  if (reel) reel->_stick = true;
}

// Turns a stopped frame into a fact of the feature: the coin is held, then written to board with
// the kind and value of its last draw. It is left out of CoinPairs on purpose, since IsHaveCoin
// finds new coins by that difference.
void ThemeCoinBoard::KnowSymOnReelDown(ResetableSymbol& symbol, bool) {
  if (!_respinStarted) return;
  themekit::Show(symbol._symbol, true);
  SingleReel* reel = ReelOf(symbol);
  if (symbol.GetFrame() != member.coinFrame) {
    if (reel) reel->_stick = false;
    return;
  }
  if (reel) reel->_stick = true;
  SlotAudio::Inst().PlaySound("coin_down");
  if (ui::Ptr<ui::SkeletonLoader> state = CellState(&symbol)) {
    std::weak_ptr<ui::SkeletonLoader> weak = state;
    // The landing animation leads into the loop only if the skeleton is still alive when it ends.
    SkeletonLoaderExtend::SafelyPlayOnce(state, "pr_coin2", [weak] {
      if (auto s = weak.lock(); ui::Alive(s)) SkeletonLoaderExtend::SafelyPlayLoop(s, "pr_coin4");
    });
  }
  int32_t column = 0;
  int32_t row = 0;
  if (!CellOf(symbol, column, row)) return;
  Cell& cell = CellAt(column, row);
  cell.coin = true;
  // A symbol with no recorded draw counts as a plain coin.
  auto it = drawnKind_.find(&symbol);
  cell.kind = it != drawnKind_.end() ? it->second : kPlainCoin;
  cell.value = symbol._gold;
  // Called last, so an override sees the cell already held and stored.
  CoinLanded(cell);
}

// [SECTION] respins

void ThemeCoinBoard::StartRespinGame() {
  // Member state is reset before the delay, ahead of the first roll.
  ResetSpecialRewardState();
  std::weak_ptr<int> life = life_;
  SlotTools::LaterCall(1.0f, [this, life] {
    if (alive(life)) KeepReSpinRoll();
  });
}

void ThemeCoinBoard::KeepReSpinRoll() {
  SlotGame* game = SlotGame::Inst();
  // Each roll costs one respin. JudgeRespinOver relies on the count being lowered by the time it
  // reads it.
  auto after = [this] { respinController->RespinCount -= 1; };
  if (!game || game->_reels.empty()) {
    // No cells to roll: a respin without a new coin, so the count still runs out.
    Missing("respin cells");
    after();
    OnRespinSingleEnd();
    return;
  }
  game->NewStartRespin(member.columns, member.rows, after, static_cast<float>(member.rows));
}

void ThemeCoinBoard::OnRespinSingleEnd() {
  // Ends reported after RespinGameOver has lowered the flag start no further judgement.
  if (_respinStarted) Run(JudgeRespinOver());
}

bool ThemeCoinBoard::IsHaveCoin() {
  bool added = false;
  for (int32_t c = 0; c < member.columns; ++c) {
    for (int32_t r = 0; r < member.rows; ++r) {
      // The insertion is the test: it succeeds only for a coin not seen before, so each coin
      // counts once however often this is called.
      if (!CellAt(c, r).coin || !CoinPairs.insert({c, r}).second) continue;
      ++_isGrand;
      added = true;
    }
  }
  return added;
}

void ThemeCoinBoard::HaveCoin() {
  SlotAudio::Inst().PlaySoundLong("respin_reset");
  PlayGameCoin("spin_3");
  respinController->RespinCount = member.respins;
}

void ThemeCoinBoard::KeepReSpin() {
  const int32_t left = respinController->RespinCount;
  // The count picks the animation from the end of its list: 3 left plays "spin_3", 1 left plays
  // "spin_1". It is read before the roll takes its respin, and a count beyond the list plays
  // nothing.
  if (left >= 1 && static_cast<size_t>(left) <= _animsList.size())
    PlayGameCoin(_animsList[static_cast<size_t>(left - 1)]);
  KeepReSpinRoll();
}

// Decides what follows a respin. New coins are looked for before the count is tested, so a coin in
// the last respin lifts the count from 0 back to 3 and the feature goes on. Only a respin that
// adds nothing at count 0 leads to the collection.
task::Task<> ThemeCoinBoard::JudgeRespinOver() {
  std::weak_ptr<int> life = life_;
  co_await task::Millis(100);
  if (!alive(life)) co_return;
  if (IsHaveCoin()) {
    HaveCoin();
    // A second look finds nothing new and goes on.
    IsHaveCoin();
  }
  if (respinController->RespinCount != 0) {
    KeepReSpin();
    co_return;
  }
  co_await RespinGameOver();
}

// [SECTION] collection

task::Task<> ThemeCoinBoard::RespinGameOver() {
  std::weak_ptr<int> life = life_;
  SlotRespinMaster::Inst().ClearFrames();
  // Lowered before the first wait, so no cell hook can draw or record a coin while the board is
  // being collected.
  _respinStarted = false;
  FeatureStats& stats = FeatureStats::Inst();
  stats.Histogram(member.feature, "coins per feature", static_cast<int64_t>(CoinPairs.size()));
  co_await CollectCoins();
  if (!alive(life)) co_return;
  // The grand must be settled before the popup, because ShowPopupRespinEnd fixes the total and
  // later additions to the ledger would not be paid.
  co_await ShowJackpot_Grand();
  if (!alive(life)) co_return;
  co_await task::Millis(1000);
  if (!alive(life)) co_return;
  ShowPopupRespinEnd();
}

std::vector<std::pair<int32_t, int32_t>> ThemeCoinBoard::CollectionOrder() const {
  std::vector<std::pair<int32_t, int32_t>> order(CoinPairs.begin(), CoinPairs.end());
  std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
    // Columns rise while rows fall within a column, the highest row number being the top. Coins at
    // (1,2), (0,1) and (0,3) are taken as (0,3), (0,1), (1,2).
    return a.first != b.first ? a.first < b.first : a.second > b.second;
  });
  return order;
}

task::Task<> ThemeCoinBoard::CollectCoins() {
  std::weak_ptr<int> life = life_;
  for (const auto& [column, row] : CollectionOrder()) {
    // A copy, since the step waits between coins and a reference into board would dangle if the
    // board were reassigned meanwhile.
    const Cell cell = CellAt(column, row);
    ResetableSymbol* s = FirstSymbol(column, row);
    FeatureStats::Inst().Histogram(member.feature, "coin kinds", cell.kind);
    if (cell.kind != kPlainCoin) {
      // Awaited, so a member's jackpot popup finishes before the next coin is taken.
      co_await CollectJackpotCoin(s, cell);
      if (!alive(life)) co_return;
      continue;
    }
    ui::Ptr<ui::SkeletonLoader> state = CellState(s);
    if (state) {
      state->SetVisible(true);
      SkeletonLoaderExtend::SetFirstFrame(state->statePtr());
    }
    // A plain coin takes 400 ms before and 200 ms after its entry in the ledger, so a board of 20
    // plain coins needs about 12 seconds.
    co_await task::Millis(400);
    if (!alive(life)) co_return;
    SlotAudio::Inst().PlaySoundLong("respin_coin_collect");
    if (state) {
      std::weak_ptr<ui::SkeletonLoader> weak = state;
      SkeletonLoaderExtend::SafelyPlayOnce(state, "pr_coin3", [weak] {
        SlotTools::LaterCall(0.5f, [weak] { themekit::Show(weak.lock(), false); });
      });
    }
    AddCoinToLedger(cell.value);
    co_await task::Millis(200);
    if (!alive(life)) co_return;
  }
}

task::Task<> ThemeCoinBoard::CollectJackpotCoin(ResetableSymbol*, const Cell& cell) {
  // Without a member's popup a jackpot coin pays its value at once.
  AddJackpotToLedger(cell.kind, cell.value);
  co_return;
}

// The base step only pauses and adds nothing to the ledger; a grand is paid only through an
// override.
task::Task<> ThemeCoinBoard::ShowJackpot_Grand() {
  co_await task::Millis(500);
}

// [SECTION] end and payment

void ThemeCoinBoard::ShowPopupRespinEnd() {
  // Fixes the amount once, so the popup's text and the payment show the same number.
  respinCollectCoin = ledger.Total();
  ui::Ptr<ui::Component> content = endPopup_ ? endPopup_->content() : nullptr;
  auto button = content ? std::dynamic_pointer_cast<ui::Button>(content->FindChild("collect")) : nullptr;
  if (!button) {
    // Nothing to tap: the feature pays and ends on its own.
    Missing(endPopupName_ + "/collect");
    paying_ = false;
    CollectFeatureCoin();
    return;
  }
  if (auto coin = std::dynamic_pointer_cast<ui::TextField>(content->FindChild("Coin")))
    coin->SetText(SlotTools::FormatGoldUnit(num::BigInt(respinCollectCoin), 0, 11));
  std::weak_ptr<int> life = life_;
  // Reopens the payment for this popup before the button can be tapped; it was left closed by the
  // previous feature.
  paying_ = false;
  gameui::OnClick(button, [this, life] {
    if (alive(life)) CollectFeatureCoin();
  });
  SlotTools::ShowPopupWindow(endPopup_, "popup_open", true);
  OfferTap(endPopupName_, "collect");
}

void ThemeCoinBoard::CollectFeatureCoin() {
  // A second tap while the popup closes pays nothing more.
  if (paying_) return;
  // Set before PayFeature runs, and cleared only by the next end popup.
  paying_ = true;
  PayFeature();
}

// Credits the amount, reports the win and returns the view to the normal game. An override must
// keep this order: the board and ledger are cleared only after the payment has been made.
void ThemeCoinBoard::PayFeature() {
  WithdrawTap(endPopupName_);
  SlotAudio::Inst().PlayMusic("bg", true, true);
  if (endPopup_) SlotTools::ClosePopupWindow(endPopup_, false);
  const uint64_t amount = respinCollectCoin;
  if (SlotPlayer* player = SlotPlayer::Inst()) player->UpdateGold(num::BigInt(amount), true);
  FeatureStats::Inst().AddCoins(member.feature, "credited", num::BigInt(amount));
  // The callback captures the amount alone and not the theme, so it can finish the feature even
  // after the theme has been left.
  SlotUIMaster::Inst().TriggerWin(
      amount,
      [amount] {
        FeatureController::Inst().AddFeatureProgreeToWQ();
        TaskTypeController::EndFeatureTirgger(amount);
      },
      true);
  std::weak_ptr<int> life = life_;
  SlotTools::LaterCall(2.0f, [life] {
    // Dropped if the game was left during the delay, so the message does not reach another visit.
    if (!life.expired()) SlotUIMaster::Inst().Trigger(SlotUIMSG::FREE_GAME_CLOSED);
  });
  SlotEvent::Trigger("get_freegame_reward", UniValue(0));
  SlotUIMaster::Inst().Trigger(SlotUIMSG::UPDATE_CLIMB_COIN);
  themekit::Show(gameMode_, false);
  ClearBoard();
  _Judgejackpot = {};
  _isGrand = 0;
  if (viewPage_) viewPage_->SetSelectedPage("default");
}

// Puts back everything a feature accumulates, so the next trigger starts from zero. CoinPairs
// matters most: a position left in it would hide a new coin there from IsHaveCoin.
void ThemeCoinBoard::ClearBoard() {
  SetNormalReel();
  CoinPairs.clear();
  ledger = Ledger{};
  board.assign(static_cast<size_t>(member.columns * member.rows), Cell{});
  NumberHelper::ResetTotalTarget();
}

void ThemeCoinBoard::SetNormalReel() {
  SlotGame* game = SlotGame::Inst();
  if (!game) return;
  game->ResetReels();
  // The keys are raw symbol addresses, which mean nothing once the cells are rebuilt.
  drawnKind_.clear();
  std::vector<std::shared_ptr<SlotReel>> reels;
  std::vector<std::vector<std::shared_ptr<SymbolNode>>> grid;
  for (int32_t c = 0; c < member.columns && static_cast<size_t>(c) < reelViews_.size(); ++c) {
    if (!reelViews_[static_cast<size_t>(c)]) continue;
    reelViews_[static_cast<size_t>(c)]->SetAlpha(1);
    auto reel =
        std::make_shared<SlotReel>(reelViews_[static_cast<size_t>(c)], c, static_cast<uint16_t>(member.rows),
                                   static_cast<uint16_t>(member.columns), false);
    std::vector<std::shared_ptr<SymbolNode>> column;
    for (int32_t r = 0; r < member.rows; ++r) {
      std::shared_ptr<SymbolNode> node = reel->GetSymbolNode(r);
      if (!node) continue;
      column.push_back(node);
      // Back to page 0, so no cell keeps the look of a jackpot coin.
      if (node->_reel && !node->_reel->_symbols.empty())
        if (ui::Ptr<ui::Controller> page = PageOf(node->_reel->_symbols[0].get())) page->SetSelectedIndex(0);
    }
    // The nodes and the reel are added together, so both lists skip the same missing views and
    // stay in step.
    grid.push_back(std::move(column));
    reels.push_back(std::move(reel));
  }
  SlotEffect::Inst().SetSymbolNodes(std::move(grid));
  game->SetReels(std::move(reels));
}
