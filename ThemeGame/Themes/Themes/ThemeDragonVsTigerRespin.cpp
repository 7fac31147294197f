// ThemeDragonVsTiger's two respins: the entry, the board, the steps and
// their judging with the dragon board's row openings, the collection, the
// grand, the result popup and the payment.

#include <fmt/format.h>

#include <algorithm>

#include "SlotCore/Helper/NumberHelper.h"
#include "SlotCore/SDK/TaskTypeController.h"
#include "SlotCore/SlotCore/Data/SlotGameData.h"
#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotEvent/NewSlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEventCmd.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/GameUI/GameUIKit.h"
#include "ThemeGame/SlotEffect/SlotEffect.h"
#include "ThemeGame/SlotGame/FeatureController.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/RespinController.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/Target/SlotJackpot.h"
#include "ThemeGame/SlotReel/ResetableSymbol.h"
#include "ThemeGame/SlotReel/SingleReel.h"
#include "ThemeGame/SlotReel/SlotReel.h"
#include "ThemeGame/SlotReel/SymbolNode.h"
#include "ThemeGame/SlotRespin/SlotRespinMaster.h"
#include "ThemeGame/Themes/Themes/FeatureTaps.h"
#include "ThemeGame/Themes/Themes/ThemeDragonVsTiger.h"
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

namespace {

constexpr int32_t kGrandIndex = 0;  // "grand" in jackpotName

// A missing window and a window without content both come back as null, so callers need one test
// for the two cases.
ui::Ptr<ui::Component> Content(const ui::Ptr<ui::Window>& win) {
  return win ? win->content() : nullptr;
}

}  // namespace

// [SECTION] helpers

void ThemeDragonVsTiger::Later(float seconds, std::function<void()> fn) {
  // The callback may outlive the theme, so it holds a weak token of the theme's life and does
  // nothing once that has expired. Lambdas handed to Later can therefore capture `this` without a
  // check of their own. Without a screen the delay drops to 0, which keeps the same chain of steps
  // but takes the pauses out.
  std::weak_ptr<int> token = life();
  SlotTools::LaterCall(headless() ? 0.0f : seconds, [token, fn = std::move(fn)] {
    if (!token.expired()) fn();
  });
}

// Without a screen this finishes without suspending, so a caller's loop runs straight through.
// With one, the theme may be gone when the wait ends, which is why callers test their life token
// after each co_await before they touch a member again.
task::Task<> ThemeDragonVsTiger::Wait(int ms) {
  if (!headless()) co_await task::Millis(ms);
}

task::Task<> ThemeDragonVsTiger::Settle() {
  // Without a screen nothing lands late: a frame keeps the steps from nesting.
  if (headless()) {
    co_await task::NextFrame();
  } else {
    co_await task::Millis(100);
  }
}

// Sizes the board for one feature and replaces its cells with fresh ones, so coins held before are
// dropped: 5 x 8 gives 40 cells, 5 x 3 gives 15. It also sets member.feature, the name the
// statistics are booked under. Passing false selects the tiger's name even when the call merely
// restores the base board, so figures of a dragon respin must be booked before that.
void ThemeDragonVsTiger::UseBoard(bool dragon) {
  member.rows = dragon ? kDragonRows : kRows;
  member.feature = dragon ? kDragonFeature : kTigerFeature;
  board.assign(static_cast<size_t>(member.columns * member.rows), Cell{});
}

// The choice rests on _DragonrespinStarted alone, so it has to be asked while the feature's flag
// is still set. PayFeature fetches its window before it clears the flags for this reason.
ui::Ptr<ui::Window> ThemeDragonVsTiger::FeatureWindow() const {
  return _DragonrespinStarted ? _dragonWindow : _tigerWindow;
}

void ThemeDragonVsTiger::PlayCounter(const std::string& anim) {
  ui::Ptr<ui::SkeletonLoader> counter = _DragonrespinStarted ? _dragonMode3D : gameCoin_;
  if (ui::Alive(counter)) SkeletonLoaderExtend::SafelyPlayOnce(counter, anim);
}

// Must run after the coin count or the opened rows change, since the figure is worked out from
// both at the time of the call.
void ThemeDragonVsTiger::ShowLockText() {
  if (!_locknum) return;
  _locknum->SetText(std::to_string(unlocks.Needed(_isGrand)));
}

// The caller passes the height of the board now on the reels: 8 rows for the dragon respin, 3 for
// the tiger respin and the base game.
void ThemeDragonVsTiger::ClearGold(int32_t rows) {
  for (int32_t c = 0; c < kColumns; ++c)
    for (int32_t r = 0; r < rows; ++r)
      themekit::Show(CellState(FirstSymbol(c, r)), false);
}

// Plays a clip over each symbol of the given id among the effect layer's nodes. The still picture
// is hidden while its clip runs and comes back at the end, when the clip is hidden and its scale
// returned to 1 for the next use. The end callback holds weak pointers, because the cell may be
// gone by then.
void ThemeDragonVsTiger::CollectAnimPlay(uint16_t symbol, const std::string& anim, bool hideCoinText) {
  const auto& nodes = SlotEffect::Inst().GetSymbolNode();
  for (const auto& column : nodes) {
    for (const auto& node : column) {
      if (!node || node->GetSymbol() != symbol) continue;
      auto cell = std::dynamic_pointer_cast<ui::Component>(node->_root);
      View n0 = gameui::Opt<ui::Component>(cell, "n0");
      ui::Ptr<ui::Object> sym = n0 ? n0->FindChild("n0") : nullptr;
      auto state = gameui::Opt<ui::SkeletonLoader>(n0, "state");
      if (!ui::Alive(state)) continue;
      themekit::Show(sym, false);
      if (hideCoinText) themekit::Show(n0->FindChild("coin"), false);
      state->SetVisible(true);
      state->SetScale(1.3f, 1.3f);
      std::weak_ptr<ui::SkeletonLoader> weakState = state;
      std::weak_ptr<ui::Object> weakSym = sym;
      SkeletonLoaderExtend::SafelyPlayOnce(state, anim, [weakState, weakSym] {
        themekit::Show(weakSym.lock(), true);
        if (auto s = weakState.lock(); ui::Alive(s)) {
          s->SetVisible(false);
          s->SetScale(1, 1);
        }
      });
      // The speed can be set only once the clip is playing, as it belongs to the track entry that
      // the play call creates. At 1.3 a clip of 2.6 s ends after 2 s.
      if (anim::SkeletonState* st = state->statePtr()) {
        if (anim::TrackEntryPtr entry = st->Current(0)) entry->timeScale = 1.3f;
      }
    }
  }
}

// [SECTION] entry

void ThemeDragonVsTiger::Bind_Grand() {
  // Without a grand in the theme data the feature has none to pay: not a value left from before.
  _GrandCoin = 0;
  SlotGame* game = SlotGame::Inst();
  if (!game) return;
  for (const auto& j : game->_jackpotList)
    if (j && j->_name == "grand") _GrandCoin = j->ClickCoins("grand", false, false, true);
}

// Takes over the spin: its continuation is kept in featureNext_ and runs after PayFeature, once
// the feature has been paid. The running flag is set before the board is opened, because the
// window, the counter and the judging choose the dragon's side by it.
void ThemeDragonVsTiger::Dragon_Triggle(Action next) {
  if (gameView_ && !dragonView_) {
    // No board to play on (its lookup logged the miss): the spin goes on without the feature.
    ShowStage(Kind::Dragon, 0, false);
    dragon_start = false;
    Enable_Button();
    if (next) next();
    return;
  }
  featureNext_ = std::move(next);
  _DragonrespinStarted = true;
  Disable_Button();
  FeatureStats::Inst().Trigger(kDragonFeature);
  Bind_Grand();
  // With fewer than three dragons on the grid the bowl started the feature, so there are no
  // trigger symbols to animate and the respin opens at once. With three or more, the 3 s leave
  // room for their clips.
  if (_isDragon < 3) {
    ContinueDragonTriggle(nullptr);
    return;
  }
  CollectAnimPlay(kDragon, "dt_dragon", true);
  Later(3.0f, [this] { ContinueDragonTriggle(nullptr); });
}

// Same order as Dragon_Triggle, but without a test for the board: the tiger respin plays on the
// base reels and needs no view of its own.
void ThemeDragonVsTiger::Tiger_Triggle(Action next) {
  featureNext_ = std::move(next);
  _TigerrespinStarted = true;
  Disable_Button();
  FeatureStats::Inst().Trigger(kTigerFeature);
  if (_isTiger < 3) {
    ContinueTigerTriggle(nullptr);
    return;
  }
  CollectAnimPlay(kTiger, "dt_tiger", false);
  Later(3.0f, [this] { ContinueTigerTriggle(nullptr); });
}

// The argument is ignored. The continuation that counts was stored in featureNext_ by
// Dragon_Triggle, and the same holds for the tiger's version.
void ThemeDragonVsTiger::ContinueDragonTriggle(Action) {
  OpenRespin(true);
}

void ThemeDragonVsTiger::ContinueTigerTriggle(Action) {
  OpenRespin(false);
}

// The two respins open alike: the reels set, the transition and the intro
// popup, then the board's mode shown and the first step; only names, sounds
// and timings differ.
void ThemeDragonVsTiger::OpenRespin(bool dragon) {
  SlotGame* game = SlotGame::Inst();
  const uint64_t bet = game ? game->GetBet() : 0;
  SlotRespinMaster& master = SlotRespinMaster::Inst();
  // This has to come before the first step, as landing coins are valued and booked against the bet
  // kept in the master.
  master.Reset(bet, bet * static_cast<uint64_t>(SlotRandom::GetSlotRandom(10, 20)));
  master._symbol = kCoin;
  if (dragon) {
    SetDragonReels();
  } else {
    SetTigerReels();
  }
  SlotAudio::Inst().PlaySound(dragon ? "dragon" : "tiger");
  const char* transSound = dragon ? "trans_dragon" : "trans_tiger";
  Later(dragon ? 2.367f : 2.1f, [transSound] { SlotAudio::Inst().PlaySound(transSound); });
  // Returns a reference to the member, so each later step of the chain looks at the window as it
  // is then and not at a copy taken at the start.
  auto window = [this, dragon]() -> ui::Ptr<ui::Window>& { return dragon ? _dragonWindow : _tigerWindow; };
  // The last stage of the entry. The board's mode and page change while the intro popup is still
  // up, and 1.5 s later the popup closes, the music starts and the first step runs. The branches
  // of `intro` below, with or without the popup and its transition, lead here, as otherwise the
  // feature would never start.
  auto shown = [this, dragon, window] {
    themekit::Show(dragon ? dragonMode_ : gameMode_, true);
    PlayCounter("spin_3");
    if (viewPage_) viewPage_->SetSelectedPage(dragon ? "dragon" : "tiger");
    Later(1.5f, [this, dragon, window] {
      if (ui::Alive(window())) SlotTools::ClosePopupWindow(window(), false);
      SlotAudio::Inst().PlayMusic(dragon ? "dragon_bg" : "tiger_bg", true, true);
      if (dragon) {
        Dragon_RespinStart();
      } else {
        Tiger_RespinStart();
      }
    });
  };
  ui::Ptr<ui::Transition> trans = gameView_ ? gameView_->FindTransition(transSound) : nullptr;
  auto intro = [window, shown] {
    View content = Content(window());
    ui::Ptr<ui::Transition> t0 = content ? content->FindTransition("t0") : nullptr;
    if (!content) {
      shown();
      return;
    }
    if (ui::Ptr<ui::Controller> page = content->FindController("c1")) page->SetSelectedIndex(0);
    SlotTools::ShowPopupWindow(window(), "popup_open", true);
    if (t0) {
      t0->Play(shown);
    } else {
      shown();
    }
  };
  // Without the transition, or without a screen, nothing would call back, so the intro is entered
  // directly.
  if (!trans || headless()) {
    intro();
    return;
  }
  // This callback comes from the transition and not through Later, so it checks the life token
  // itself before it uses `this`.
  std::weak_ptr<int> token = life();
  trans->Play([this, token, intro] {
    if (!token.expired()) Later(0.8f, intro);
  });
}

// [SECTION] boards

void ThemeDragonVsTiger::SetDragonReels() {
  SlotGame* game = SlotGame::Inst();
  // While this is false, KnowSymOnReelDown and OnRespinSingleEnd return at once, so nothing that
  // happens while the reels are swapped is taken for a landing or a finished step. It is set again
  // as the last line, when the board and the respin count are ready.
  _respinStarted = false;
  UseBoard(true);
  CoinPairs.clear();
  ledger = Ledger{};
  _isGrand = 0;
  unlocks.Reset();
  coin_states.clear();
  if (game && !dragonReels_.empty()) {
    game->ResetReels();
    std::vector<std::shared_ptr<SlotReel>> reels;
    for (int32_t c = 0; c < kColumns && static_cast<size_t>(c) < dragonReels_.size(); ++c) {
      const View& view = dragonReels_[static_cast<size_t>(c)];
      if (!view) continue;
      view->SetAlpha(1);
      for (int32_t n = 1; n <= kDragonRows; ++n) {
        View cell = gameui::Opt<ui::Component>(view, fmt::format("n{}", n));
        View first = gameui::Opt<ui::Component>(cell, "n0");
        // A random picture to start from. It has no meaning for the board, whose cells are empty,
        // so the coin text is hidden even if the picture happens to be the coin.
        if (auto clip = gameui::Opt<ui::MovieClip>(first, "n0"))
          clip->SetFrame(SlotRandom::GetSlotRandom(0, 14));
        themekit::Show(first ? first->FindChild("coin") : nullptr, false);
      }
      reels.push_back(std::make_shared<SlotReel>(view, c, static_cast<uint16_t>(kDragonRows),
                                                 static_cast<uint16_t>(kColumns), true));
    }
    game->SetReels(std::move(reels));
  }
  ClearGold(kDragonRows);
  ShowLockText();
  if (_dragon_ctrl) _dragon_ctrl->SetSelectedIndex(0);
  respinController->RespinCount = member.respins;
  _respinStarted = true;
}

// The tiger's counterpart on the base reel views, guarded by the same flag while it builds. The
// row unlocks are left alone, because IsHaveCoin does not consult them for the tiger.
void ThemeDragonVsTiger::SetTigerReels() {
  SlotGame* game = SlotGame::Inst();
  _respinStarted = false;
  UseBoard(false);
  CoinPairs.clear();
  ledger = Ledger{};
  _isGrand = 0;
  coin_states.clear();
  if (game && !reelViews_.empty()) {
    game->ResetReels();
    std::vector<std::shared_ptr<SlotReel>> reels;
    for (int32_t c = 0; c < kColumns && static_cast<size_t>(c) < reelViews_.size(); ++c) {
      const View& view = reelViews_[static_cast<size_t>(c)];
      if (!view) continue;
      view->SetAlpha(1);
      reels.push_back(std::make_shared<SlotReel>(view, c, static_cast<uint16_t>(kRows),
                                                 static_cast<uint16_t>(kColumns), true));
    }
    game->SetReels(std::move(reels));
  }
  ClearGold(kRows);
  respinController->RespinCount = member.respins;
  _respinStarted = true;
}

// [SECTION] respin steps

void ThemeDragonVsTiger::Dragon_RespinStart() {
  RespinStep();
}

void ThemeDragonVsTiger::Tiger_RespinStart() {
  Later(0.5f, [this] { RespinStep(); });
}

void ThemeDragonVsTiger::Dragon_KeepRespin() {
  // The counter's clips are stored from one respin left upwards: with 2 left, entry 1 plays. The
  // bounds test skips the clip for a count the list does not cover, and the step runs all the
  // same.
  const int32_t left = respinController->RespinCount;
  if (left >= 1 && static_cast<size_t>(left) <= _animsList.size())
    PlayCounter(_animsList[static_cast<size_t>(left - 1)]);
  RespinStep();
}

void ThemeDragonVsTiger::Tiger_KeepRespin() {
  // The shared body fits both features because PlayCounter picks the counter of the running one.
  Dragon_KeepRespin();
}

// Spins the cells without a coin, on the reels when there is a screen and by direct draws
// otherwise. On the dragon board this includes rows that are still closed: a coin can land there
// and be held, but it is not counted until its row opens.
void ThemeDragonVsTiger::RespinStep() {
  FeatureStats& stats = FeatureStats::Inst();
  // With 12 coins on the 40 cells, 28 are counted here.
  spinning_ = 0;
  for (int32_t c = 0; c < member.columns; ++c)
    for (int32_t r = 0; r < member.rows; ++r)
      spinning_ += CellAt(c, r).coin ? 0 : 1;
  stats.Count(member.feature, "cells spun", static_cast<uint64_t>(spinning_));
  auto after = [this] { respinController->RemoveRespinCount(1); };
  SlotGame* game = SlotGame::Inst();
  if (game && !game->_reels.empty() && gameView_) {
    game->NewStartRespin(member.columns, member.rows, after, static_cast<float>(member.rows));
    return;
  }
  // No cells on a screen: each free cell draws its landing here, as its clip would.
  const uint64_t bet = SlotRespinMaster::Inst()._bet;
  for (int32_t c = 0; c < member.columns; ++c) {
    for (int32_t r = 0; r < member.rows; ++r) {
      Cell& cell = CellAt(c, r);
      // Cells that hold a coin are passed over before a draw is made, so a held coin keeps its
      // value and uses up no random number.
      if (cell.coin || DrawCellFrame(c, r, kCellFrames) != kCoinFrame) continue;
      cell = Cell{true, kPlainCoin, NumberHelper::GetRandomCoin(bet)};
      stats.Count(member.feature, "coins landed");
      if (bet > 0)
        stats.Histogram(member.feature, "coin in half bets", static_cast<int64_t>(cell.value * 2 / bet));
    }
  }
  // The respin is used up before the step is judged. From 1 left it goes to 0, and the judging
  // then ends the feature unless a new coin sets the count back to full.
  after();
  OnRespinSingleEnd();
}

// Called as a cell comes to rest on a screen. A frame other than the coin leaves the reel unstuck,
// so the cell spins again in the next step. A coin is held, booked and given its glow.
void ThemeDragonVsTiger::KnowSymOnReelDown(ResetableSymbol& symbol, bool) {
  if (!_respinStarted) return;
  if (symbol.GetFrame() != kCoinFrame) {
    themekit::Show(symbol._symbol, true);
    if (symbol._reel) symbol._reel->_stick = false;
    return;
  }
  HoldPlainCoin(symbol, "coin_down");
  FeatureStats& stats = FeatureStats::Inst();
  stats.Count(member.feature, "coins landed");
  const uint64_t bet = SlotRespinMaster::Inst()._bet;
  if (bet > 0)
    stats.Histogram(member.feature, "coin in half bets", static_cast<int64_t>(symbol._gold * 2 / bet));
  ui::Ptr<ui::SkeletonLoader> state = CellState(&symbol);
  if (!state) return;
  coin_states.push_back(state);
  state->SetVisible(true);
  // Every coin of the board glows in step.
  for (const auto& s : coin_states) {
    if (!ui::Alive(s)) continue;
    SkeletonLoaderExtend::SetFirstFrame(s->statePtr());
    SkeletonLoaderExtend::SafelyPlayLoop(s, "dt_coin3");
  }
}

void ThemeDragonVsTiger::OnRespinSingleEnd() {
  // A step's end reported before the board is ready, or after the game-over has begun, starts no
  // judging.
  if (_respinStarted) Run(JudgeRespinOver());
}

// More than a question: it counts the new coins, opens the rows they have earned and refreshes the
// lock text. CoinPairs remembers the counted cells, so a coin raises _isGrand once however often
// the board is scanned, and the result is true only when this call found a new one.
bool ThemeDragonVsTiger::IsHaveCoin() {
  bool found = false;
  // Coins in closed rows of the dragon board lie beyond this limit and wait. With 5 counted coins
  // and one more landing, the count reaches 6 and a row opens, but coins already lying in that row
  // are found by the next call, not by this one.
  const int32_t rows = _DragonrespinStarted ? unlocks.CountingRows() : member.rows;
  for (int32_t c = 0; c < member.columns; ++c) {
    for (int32_t r = 0; r < rows && r < member.rows; ++r) {
      if (!CellAt(c, r).coin || !CoinPairs.insert({c, r}).second) continue;
      ++_isGrand;
      found = true;
    }
  }
  if (!_DragonrespinStarted) return found;
  for (int32_t opened : unlocks.Unlock(_isGrand))
    PlayUnlock(opened);
  ShowLockText();
  return found;
}

// Display only: the unlocks were already changed by IsHaveCoin, and the judging does not wait for
// this animation. The lock's clip plays first, then after 0.4 s the opening transition with the
// board's mode hidden, then the lock returns in its loop.
void ThemeDragonVsTiger::PlayUnlock(int32_t opened) {
  themekit::Show(_locknum, false);
  SlotAudio::Inst().PlaySound("reel_unlock");
  std::weak_ptr<int> token = life();
  auto transition = [this, token, opened] {
    if (token.expired()) return;
    themekit::Show(dragonMode_, false);
    SlotAudio::Inst().PlaySound("reel_unlock1");
    auto done = [this, token] {
      if (token.expired()) return;
      themekit::Show(dragonMode_, true);
      themekit::Show(_locknum, true);
      if (ui::Alive(_Lock3D)) SkeletonLoaderExtend::SafelyPlayLoop(_Lock3D, "dt_lock1");
      // Reads the number of opened rows when the transition ends, not the row this call was made
      // for, so the page matches the current state even if another row has opened meanwhile.
      if (_dragon_ctrl) _dragon_ctrl->SetSelectedIndex(unlocks.T);
    };
    // Opened rows are numbered from 1 and the transitions from 0: the first opened row plays entry
    // 0. A number past the list goes straight to the final state.
    const auto at = static_cast<size_t>(opened - 1);
    ui::Ptr<ui::Transition> trans = at < clock_trans.size() ? clock_trans[at] : nullptr;
    if (trans && !headless()) {
      trans->Play(done);
    } else {
      done();
    }
  };
  if (!ui::Alive(_Lock3D) || headless()) {
    transition();
    return;
  }
  _Lock3D->SetVisible(true);
  SkeletonLoaderExtend::SetFirstFrame(_Lock3D->statePtr());
  themekit::PlayOnce(_Lock3D, "dt_lock2", [this, transition] { Later(0.4f, transition); });
}

void ThemeDragonVsTiger::HaveCoin() {
  SlotAudio::Inst().PlaySoundLong("respin_reset");
  PlayCounter("spin_3");
  // A new coin gives back the full number of respins; it does not add to those left.
  respinController->RespinCount = member.respins;
}

// Decides what follows a step. New coins are counted until a pass finds none, each such pass
// restoring the respins. After that the feature either spins again or, with the count at 0, goes
// to its game-over. The token is taken before the first wait, since `this` may not be touched
// afterwards without it.
task::Task<> ThemeDragonVsTiger::JudgeRespinOver() {
  std::weak_ptr<int> token = life();
  // The last cell's landing is reported just after the step's end.
  co_await Settle();
  if (token.expired()) co_return;
  // Coins of a row just opened count at once, and may open the next.
  while (IsHaveCoin()) {
    HaveCoin();
    co_await Settle();
    if (token.expired()) co_return;
  }
  if (respinController->RespinCount != 0) {
    if (_DragonrespinStarted) {
      Dragon_KeepRespin();
    } else {
      Tiger_KeepRespin();
    }
    co_return;
  }
  if (_DragonrespinStarted) {
    co_await Dragon_RespinGameOver();
  } else {
    co_await Tiger_RespinGameOver();
  }
}

// [SECTION] end, collection and grand

task::Task<> ThemeDragonVsTiger::Dragon_RespinGameOver() {
  std::weak_ptr<int> token = life();
  // From here on a late landing or step end is ignored, so the board cannot change during the
  // collection and no second judging can start.
  _respinStarted = false;
  SlotRespinMaster::Inst().ClearFrames();
  // The bowl's meter goes back to its first stage, as the feature it led to has been played.
  ShowStage(Kind::Dragon, 0, false);
  FeatureStats& stats = FeatureStats::Inst();
  stats.Histogram(kDragonFeature, "coins per feature", static_cast<int64_t>(CoinPairs.size()));
  stats.Histogram(kDragonFeature, "rows opened", unlocks.T);
  co_await CollectCoins();
  if (token.expired()) co_return;
  co_await Get_GrandReward();
  if (token.expired()) co_return;
  co_await Wait(1000);
  if (token.expired()) co_return;
  ShowPopupRespinEnd();
}

// The same ending as the dragon's, but without row figures and without a grand.
task::Task<> ThemeDragonVsTiger::Tiger_RespinGameOver() {
  std::weak_ptr<int> token = life();
  _respinStarted = false;
  SlotRespinMaster::Inst().ClearFrames();
  ShowStage(Kind::Tiger, 0, false);
  FeatureStats::Inst().Histogram(kTigerFeature, "coins per feature", static_cast<int64_t>(CoinPairs.size()));
  co_await CollectCoins();
  if (token.expired()) co_return;
  co_await Wait(1000);
  if (token.expired()) co_return;
  ShowPopupRespinEnd();
}

// Pays the coins one after another in the skeleton's collection order. On a screen each takes 200
// ms to light up and 500 ms before the next, so 10 coins need about 7 s.
task::Task<> ThemeDragonVsTiger::CollectCoins() {
  std::weak_ptr<int> token = life();
  for (const auto& [column, row] : CollectionOrder()) {
    // The cell's stored value pays; its text only shows it.
    const uint64_t value = CellAt(column, row).value;
    SlotAudio::Inst().PlaySound("coin_collect");
    ui::Ptr<ui::SkeletonLoader> state = CellState(FirstSymbol(column, row));
    if (ui::Alive(state)) {
      state->SetVisible(true);
      SkeletonLoaderExtend::SetFirstFrame(state->statePtr());
    }
    co_await Wait(200);
    if (token.expired()) co_return;
    if (ui::Alive(state)) {
      std::weak_ptr<ui::SkeletonLoader> weak = state;
      SkeletonLoaderExtend::SafelyPlayOnce(
          state, "dt_coin2", [this, weak] { Later(0.3f, [weak] { themekit::Show(weak.lock(), false); }); });
    }
    AddCoinToLedger(value);
    co_await Wait(500);
    if (token.expired()) co_return;
  }
}

task::Task<> ThemeDragonVsTiger::Get_GrandReward() {
  std::weak_ptr<int> token = life();
  // An exact match of the counted coins is needed, so one coin short pays nothing here. The count
  // holds each cell once and therefore cannot pass the number of cells on the board.
  if (_isGrand != member.grandCoins) co_return;
  co_await Wait(1000);
  if (token.expired()) co_return;
  FeatureStats::Inst().Count(kDragonFeature, "grands");
  View content = Content(_Grand_Win);
  if (auto coin = gameui::Opt<ui::TextField>(content, "Coin"))
    coin->SetText(NumberHelper::FormatNumber(_GrandCoin));
  if (content) SlotTools::ShowPopupWindow(_Grand_Win, "popup_open", true);
  SlotAudio::Inst().PlaySound("jackpot_bg");
  SlotAudio::Inst().PlaySound("jackpot_grand");
  // Booked before the next wait. The amount is the one Bind_Grand stored, so clearing the saved
  // figure below does not change it.
  AddJackpotToLedger(kGrandIndex, _GrandCoin);
  co_await Wait(2000);
  if (token.expired()) co_return;
  SlotGameData::ClearLastBetGetCoin("grand");
  NewSlotEvent::Trigger(SlotEventCmd::OnBetChanged);
  if (ui::Alive(_Grand_Win)) SlotTools::ClosePopupWindow(_Grand_Win, false);
}

// [SECTION] result and payment

void ThemeDragonVsTiger::ShowPopupRespinEnd() {
  respinCollectCoin = ledger.Total();
  (_DragonrespinStarted ? _DragonWinCoin : _TigerWinCoin) = respinCollectCoin;
  const bool dragon = _DragonrespinStarted;
  const uint64_t bet = SlotRespinMaster::Inst()._bet;
  if (bet > 0) {
    FeatureStats::Inst().Histogram(member.feature, "win in bets",
                                   static_cast<int64_t>(respinCollectCoin / bet));
  }
  ui::Ptr<ui::Window> win = FeatureWindow();
  View content = Content(win);
  auto collect = gameui::Opt<ui::Button>(content, "collect");
  // Shared by the copies of `pay`, so the first call marks it for the others too.
  auto paid = std::make_shared<bool>(false);
  std::weak_ptr<int> token = life();
  auto pay = [this, token, paid] {
    // A second tap while the popup closes pays nothing more.
    if (token.expired() || *paid) return;
    *paid = true;
    PayFeature();
  };
  if (!collect) {
    // Nothing to tap: the feature pays and ends on its own.
    if (!headless()) Missing(std::string(dragon ? "popup_featuregame1" : "popup_featuregame") + "/collect");
    pay();
    return;
  }
  // A button was found inside the content, so the content itself cannot be null here.
  if (ui::Ptr<ui::Controller> page = content->FindController("c1")) page->SetSelectedIndex(1);
  if (auto coin = gameui::Opt<ui::TextField>(content, "Coin"))
    coin->SetText(SlotTools::FormatGoldUnit(num::BigInt(respinCollectCoin), 0, 11));
  gameui::OnClick(collect, pay);
  SlotTools::ShowPopupWindow(win, "popup_open", true);
  FeatureTaps::Offer(collect);
}

// Credits the win, hands the spin back and restores the base game. Which feature ran is read
// first, because the flags that tell it are cleared a few lines below. The amount is likewise
// copied before respinCollectCoin is set to 0, as the callbacks below run with it later.
void ThemeDragonVsTiger::PayFeature() {
  const bool dragon = _DragonrespinStarted;
  ui::Ptr<ui::Window> win = FeatureWindow();
  Enable_Button();
  if (dragon) {
    _DragonrespinStarted = false;
    dragon_start = false;
  } else {
    _TigerrespinStarted = false;
    tiger_start = false;
  }
  FeatureTaps::WithdrawPopup(dragon ? "popup_featuregame1" : "popup_featuregame");
  if (ui::Alive(win)) SlotTools::ClosePopupWindow(win, false);
  const uint64_t amount = respinCollectCoin;
  if (SlotPlayer* player = SlotPlayer::Inst()) player->UpdateGold(num::BigInt(amount), true);
  FeatureStats& stats = FeatureStats::Inst();
  // Booked while member.feature still names the feature that ran. UseBoard(false) below switches
  // it to the tiger's name.
  stats.AddCoins(member.feature, "credited", num::BigInt(amount));
  stats.Count(member.feature, "ended");
  // The spin the feature took over goes on from where it stopped (its own
  // line win, its free games, then its end) 2 s after the collect, and not
  // before this win's display is done: the two would show at once.
  Action next = std::exchange(featureNext_, nullptr);
  // Two shares are open, the win display and the timer, and whichever ends last resumes the spin:
  // 2 to 1 to 0. A further call would go to -1 and do nothing, since only an exact 0 goes on.
  auto gate = std::make_shared<int>(2);
  auto goOn = [token = life(), gate, next] {
    if (--*gate == 0 && !token.expired() && next) next();
  };
  SlotUIMaster::Inst().TriggerWin(
      amount,
      [amount, goOn] {
        FeatureController::Inst().AddFeatureProgreeToWQ();
        TaskTypeController::EndFeatureTirgger(amount);
        goOn();
      },
      true);
  // A display nobody answers never calls back: the 2 s alone then.
  if (*gate == 2 && !SlotUIMaster::Inst().Heard(SlotUIMSG::WIN)) --*gate;
  SlotTools::LaterCall(headless() ? 0.0f : 2.0f, goOn);
  SlotEvent::Trigger("get_freegame_reward", UniValue(0));
  SlotUIMaster::Inst().Trigger(SlotUIMSG::UPDATE_CLIMB_COIN);
  themekit::Show(dragon ? dragonMode_ : gameMode_, false);
  // The rows must be back at 3 before the board is cleared and the spin's own grid drawn on it.
  UseBoard(false);
  ClearBoard();
  ShowBaseGrid();
  coin_states.clear();
  if (dragon) ResetAllNums();
  respinCollectCoin = 0;
  if (viewPage_) viewPage_->SetSelectedPage("default");
  SlotAudio::Inst().PlayMusic("bg", true, true);
}

void ThemeDragonVsTiger::ShowBaseGrid() {
  // The spin goes on to show its own line win: its grid comes back on the new cells, unlit.
  SlotGame* game = SlotGame::Inst();
  if (!game || !gameView_) return;
  const Grid& grid = game->_resultSymbols;
  for (int32_t c = 0; c < kColumns && static_cast<size_t>(c) < game->_reels.size(); ++c) {
    const std::shared_ptr<SlotReel>& reel = game->_reels[static_cast<size_t>(c)];
    for (int32_t r = 0; reel && r < kRows; ++r) {
      // The result grid is stored row by row: column 2 of row 1 is entry 2 + 5 * 1 = 7. A grid
      // shorter than the board leaves the remaining cells as they are.
      const auto k = static_cast<size_t>(c + kColumns * r);
      std::shared_ptr<SymbolNode> node = reel->GetSymbolNode(r);
      if (node && k < grid.size()) node->SetFrame(grid[k], true);
    }
  }
  ClearGold(kRows);
}

// Runs after a dragon respin only, since the row unlocks and the lock display are not used by the
// tiger's. The lock text shows the first threshold again, ready for a new feature.
void ThemeDragonVsTiger::ResetAllNums() {
  _isGrand = 0;
  unlocks.Reset();
  NumberHelper::ResetTotalTarget();
  if (_dragon_ctrl) _dragon_ctrl->SetSelectedIndex(0);
  if (_locknum) _locknum->SetText(std::to_string(unlocks.LocksList.front()));
  coin_states.clear();
}
