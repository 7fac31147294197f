/*
 * Runs two extra games on top of a slot game: a ball respin game and a super free game whose wilds
 * fill whole reels. In the first, PlayFeatureGame leads through an entry popup to FeatureGame;
 * RespinStep and JudgeIsOver then take turns until RespinGameOver shows the total and EndBallGame
 * calls next_. BallBoard owns the numbers and the cells only show them; without cells PlayAll
 * settles the game at once. In the second, StartSuperFree binds the wild listeners and
 * SuperFreeCollect closes the run. Delayed steps watch alive_, which OnGameExit replaces.
 */
#include "ThemeGame/Themes/Themes/ThemeWildPixies/TwinBallTheme.h"

// Index: [SECTION] load · [SECTION] ball game · [SECTION] payout ·
// [SECTION] super free game · [SECTION] whole-reel wilds

#include <fmt/format.h>

#include <algorithm>

#include "SlotCore/Debug/DebugController.h"
#include "SlotCore/Helper/NumberHelper.h"
#include "SlotCore/Helper/ParticleHelper.h"
#include "SlotCore/Helper/ScaleHelper.h"
#include "SlotCore/SDK/ADSDK.h"
#include "SlotCore/SDK/TaskTypeController.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/Common/StepTaskManager.h"
#include "ThemeGame/GameUI/BotChoices.h"
#include "ThemeGame/GameUI/GameUIKit.h"
#include "ThemeGame/GameUI/SlotGameUI.h"
#include "ThemeGame/SlotEffect/SlotEffect.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/HeadlessUiBinding.h"
#include "ThemeGame/SlotGame/RespinController.h"
#include "ThemeGame/SlotGame/SlotCollect.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SlotGameExtend.h"
#include "ThemeGame/SlotGame/SpinPipeline.h"
#include "ThemeGame/SlotGame/Target/TargetController.h"
#include "ThemeGame/SlotReel/ResetableSymbol.h"
#include "ThemeGame/SlotReel/SingleReel.h"
#include "ThemeGame/SlotReel/SlotReel.h"
#include "ThemeGame/SlotReel/SymbolNode.h"
#include "ThemeGame/SlotRespin/SlotRespinMaster.h"
#include "ThemeGame/Themes/Themes/FeatureTaps.h"
#include "ThemeGame/Themes/Themes/ThemeKit.h"
#include "platform/core/Log.h"
#include "platform/debug/Console.h"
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

constexpr const char* kFeaturePopup = "popup_featuregame";
constexpr const char* kSuperPopup = "superfree_trigger";

// Null covers a missing window, missing content, a missing child and a child of another type
// alike. Callers that need a button to go on read null as "nobody can tap" and take the next step
// themselves.
template <class T>
ui::Ptr<T> Child(const ui::Ptr<ui::Window>& win, std::string_view name) {
  ui::Ptr<ui::Component> content = win ? win->content() : nullptr;
  return content ? std::dynamic_pointer_cast<T>(content->FindChild(name)) : nullptr;
}

// Pages used here: the feature popup has 0 for the start and 1 for the result; the super popup has
// 0 for the announcement, 1 for the result, 2 for the plain offer and 3 for the offer with a
// video.
void Page(const ui::Ptr<ui::Window>& win, int page) {
  ui::Ptr<ui::Component> content = win ? win->content() : nullptr;
  if (ui::Ptr<ui::Controller> c = content ? content->FindController("c1") : nullptr)
    c->SetSelectedIndex(page);
}

}  // namespace

TwinBallTheme::TwinBallTheme() = default;
TwinBallTheme::~TwinBallTheme() = default;

bool TwinBallTheme::OnScreen() const {
  return FeatureTaps::OnScreen();
}

// Callers may capture a plain this, because fn is dropped when the flag seen here has expired,
// after OnGameExit or the theme's destruction. A new delayed call that bypasses this method needs
// its own alive check.
void TwinBallTheme::Later(float seconds, Action fn) {
  std::weak_ptr<bool> alive = alive_;
  SlotTools::LaterCall(OnScreen() ? seconds : 0.0f, [alive, fn = std::move(fn)] {
    if (!alive.expired() && fn) fn();
  });
}

// Null is an ordinary answer: without a screen it comes silently, on a screen it is logged. Each
// caller must have a way on without the window.
ui::Ptr<ui::Window> TwinBallTheme::Popup(const std::string& name) {
  if (!OnScreen()) return nullptr;
  ui::Ptr<ui::Window> win = SlotTools::CreatePopupWindow(gameId, name, {}, true, false, false);
  if (!win || !win->content()) {
    core::Log::Errorf("{}: no popup {}; its step goes on without it", gameId, name);
    return nullptr;
  }
  return win;
}

// [SECTION] load

void TwinBallTheme::OnGameLoad() {
  SlotGameTheme<>::OnGameLoad();
  IsPlayFeatureGame = true;
  IsSpectialResetableSymbolReset = true;
  IsNeedKnowSymOnReelDown = true;
  respinController = &RespinController::Inst();
  board = BallBoard(twin.rules);
  // A negative _WILD would wrap in uint16_t, -1 to 65535, so it is raised to 0 before the cast.
  if (SlotGame* game = SlotGame::Inst()) wildC = static_cast<uint16_t>(std::max(game->_WILD, 0));
}

void TwinBallTheme::OnGameExit() {
  SlotGameTheme<>::OnGameExit();
  // Drops the only lasting reference to the old flag, so weak copies in delayed calls, button
  // handlers and waiting tasks expire and those steps stop. It comes before the popups are closed
  // and the views let go, so that none of them works on a half-cleared theme.
  alive_ = std::make_shared<bool>(true);
  if (ui::Alive(featurePopup_)) SlotTools::ClosePopupWindow(featurePopup_, true);
  featurePopup_ = nullptr;
  boardOnScreen = false;
  isJudging = false;
  feature = nullptr;
  respinCoin = nullptr;
  blast = nullptr;
  GameMode = nullptr;
  GameMode3D = nullptr;
  mainReelViews_.clear();
  FeatureTaps::WithdrawPopup(kFeaturePopup);
  FeatureTaps::WithdrawPopup(kSuperPopup);
  if (ui::Alive(superPopup_)) SlotTools::ClosePopupWindow(superPopup_, true);
  superPopup_ = nullptr;
  isRespining = false;
  superRunning = false;
  IsStopSpinInEnd = false;
}

void TwinBallTheme::InitSlotGame(View gameView, View) {
  gameView_ = std::move(gameView);
  tipHidden_ = false;
  feature = gameui::Opt<ui::Component>(gameView_, "feature");
  respinCoin = gameui::Opt<ui::TextField>(feature, "Coin");
  blast = gameui::Opt<ui::SkeletonLoader>(feature, twin.blastLoader);
  GameMode = gameui::Opt<ui::Component>(gameView_, "GameMode");
  GameMode3D = gameui::Opt<ui::SkeletonLoader>(GameMode, "GameMode");
  themekit::Show(blast, false);
  themekit::Show(GameMode, false);
  gameui::SetText(respinCoin, "");
  // The main reels the board stands in for while the ball game runs.
  mainReelViews_.clear();
  // Not while the board is up: game->_reels then holds the board's reels, and SetMainReels would
  // later rebuild the main reels from the wrong views.
  if (SlotGame* game = SlotGame::Inst(); game && !boardOnScreen)
    for (const auto& reel : game->_reels)
      mainReelViews_.push_back(reel ? reel->GetRootComp() : nullptr);
  if (OnScreen() && !feature) core::Log::Errorf("{}: no \"feature\" board", gameId);
}

void TwinBallTheme::BindJackpot(View view) {
  SlotGameUI::Inst().BindJackpot(view, false);
  if (!view) return;
  if (auto feature = std::dynamic_pointer_cast<ui::Component>(view->FindChild("jackpot_feature")))
    SlotGameUI::Inst().BindJackpot(feature, true);
}

void TwinBallTheme::OnFirstClickSpin() {
  if (tipHidden_ || !gameView_) return;
  tipHidden_ = true;
  themekit::Show(gameView_->FindChild("tip"), false);
}

// [SECTION] ball game

task::Task<> TwinBallTheme::CollectAniPlay() {
  // Shows each symbol 6 on the main reels through its effect cell: the symbol node is hidden, the
  // skeleton plays in its place, and the task waits 2.2 seconds for it. A cell the effect grid
  // does not have is skipped with its node left visible. Without a screen the task ends at once.
  SlotGame* game = SlotGame::Inst();
  const int rows = twin.mainRows;
  for (int c = 0; game && OnScreen() && c < 5 && static_cast<size_t>(c) < game->_reels.size(); ++c) {
    if (!game->_reels[static_cast<size_t>(c)]) continue;
    for (int r = 0; r < rows; ++r) {
      std::shared_ptr<SymbolNode> node = game->_reels[static_cast<size_t>(c)]->GetSymbolNode(r);
      if (!node || node->GetSymbol() != 6) continue;
      const auto& nodes = SlotEffect::Inst().GetEffectNodes();
      if (static_cast<size_t>(c) >= nodes.size() ||
          static_cast<size_t>(r) >= nodes[static_cast<size_t>(c)].size())
        continue;
      ui::Ptr<ui::Component> cell = nodes[static_cast<size_t>(c)][static_cast<size_t>(r)];
      if (!ui::Alive(cell)) continue;
      cell->SetVisible(true);
      cell->SetAlpha(1);
      node->SetVisible(false);
      SlotEffect::Inst().SetSkeleton(6, cell, true);
      SlotEffect::Inst().SetSkeletonRotate(6, cell, true);
    }
  }
  if (OnScreen()) co_await task::Millis(2200);
}

void TwinBallTheme::Run(task::Task<> step) {
  StepTaskManager::Instance().StartManagedStepTask(std::move(step));
}

// Without a screen one frame stands in for the delay, so a task still gives way between two steps
// instead of running them in one go.
task::Task<> TwinBallTheme::Wait(int ms) {
  if (OnScreen()) {
    co_await task::Millis(ms);
  } else {
    co_await task::NextFrame();
  }
}

void TwinBallTheme::PlayFeatureGame(Action next) {
  // The spin waits on this continuation until EndBallGame calls it, so a new path through the ball
  // game must still end there. Clearing paid_ lets RespinEndClick pay once more, for this game.
  next_ = std::move(next);
  paid_ = false;
  FeatureStats::Inst().Trigger(twin.feature);
  // Registered ahead of BeginBoard, whose StartRespin call opens the respin. StartRespinListener
  // resets the rules and puts up the board, and FeatureGame relies on both being done.
  SlotRespinMaster::Inst()._startRespinListener = [this] { StartRespinListener(); };
  respinCoinValue = 0;
  if (!OnScreen()) {
    BeginBoard();
    FeatureGame();
    return;
  }
  if (twin.keptPopup) {
    NezhaEntry();
  } else {
    PixiesEntry();
  }
}

void TwinBallTheme::PixiesEntry() {
  std::weak_ptr<bool> alive = alive_;
  // Both the transition's hook and its end call begin. The first one opens the board and the other
  // does nothing, as a second BeginBoard would start the respin again.
  auto begin = themekit::RunOnce([this, alive] {
    if (!alive.expired()) BeginBoard();
  });
  auto shown = [this, alive, begin] {
    if (alive.expired()) return;
    // A transition without its hook still opens the board.
    begin();
    featurePopup_ = Popup(kFeaturePopup);
    auto button = Child<ui::Button>(featurePopup_, "start");
    auto go = themekit::RunOnce([this, alive] {
      if (alive.expired()) return;
      FeatureTaps::WithdrawPopup(kFeaturePopup);
      if (ui::Alive(featurePopup_)) SlotTools::ClosePopupWindow(featurePopup_, true);
      featurePopup_ = nullptr;
      SlotAudio::Inst().PlaySound("popup_close");
      FeatureGame();
    });
    // No button to tap, so the game starts right away; otherwise the spin would wait for good.
    if (!button) {
      go();
      return;
    }
    SlotTools::ShowPopupWindow(featurePopup_, "popup_open");
    gameui::OnClick(button, go);
    FeatureTaps::Offer(button);
  };
  SlotAudio::Inst().PlaySound("trans");
  ui::Ptr<ui::Transition> trans = gameView_ ? gameView_->GetTransition(0) : nullptr;
  if (!trans) {
    core::Log::Errorf("{}: no transition 0; the board opens at once", gameId);
    shown();
    return;
  }
  // Here the board is set up at the hook, during the transition, and the start popup comes when it
  // has ended. NezhaEntry opens the board later, on the tap.
  trans->SetHook("trans", begin);
  trans->Play(shown);
}

// The order differs from PixiesEntry: transition, start popup, and only on the tap BeginBoard and
// then FeatureGame. The popup is closed with false and stays in featurePopup_, because
// RespinGameOver shows its result page in the same window.
void TwinBallTheme::NezhaEntry() {
  std::weak_ptr<bool> alive = alive_;
  auto shown = [this, alive] {
    if (alive.expired()) return;
    // One popup for every start and end of the game.
    if (!ui::Alive(featurePopup_)) featurePopup_ = Popup(kFeaturePopup);
    auto button = Child<ui::Button>(featurePopup_, "start");
    auto go = themekit::RunOnce([this, alive] {
      if (alive.expired()) return;
      FeatureTaps::WithdrawPopup(kFeaturePopup);
      BeginBoard();
      if (ui::Alive(featurePopup_)) SlotTools::ClosePopupWindow(featurePopup_, false);
      FeatureGame();
    });
    if (!button) {
      go();
      return;
    }
    SlotAudio::Inst().PlaySound("popup_open");
    Page(featurePopup_, 0);
    SlotTools::ShowPopupWindow(featurePopup_, "popup_open");
    gameui::OnClick(button, go);
    FeatureTaps::Offer(button);
  };
  ui::Ptr<ui::Transition> trans = gameView_ ? gameView_->GetTransition(2) : nullptr;
  if (!trans) {
    core::Log::Errorf("{}: no transition 2; the start popup opens at once", gameId);
    shown();
    return;
  }
  trans->Play(shown);
}

void TwinBallTheme::BeginBoard() {
  SlotEvent::Trigger("start-specialSpin", UniValue(0));
  // The other case, a twin without a kept popup on a screen, starts this music in FeatureGame once
  // its start popup is gone. Either way one of the two places plays it.
  if (twin.keptPopup || !OnScreen()) SlotAudio::Inst().PlayMusic("feature", true, true);
  gameui::SetText(respinCoin, "");
  respinCoinValue = 0;
  NumberHelper::ResetTotalTarget();
  SlotRespinMaster::Inst().StartRespin();
  themekit::SelectC1(gameView_, 2);
  // Every cell masked: the board shows no ball before the start balls.
  for (int c = 0; boardOnScreen && c < BallBoard::kColumns; ++c)
    for (int r = 0; r < BallBoard::kRows; ++r)
      ShowCell(c, r);
}

void TwinBallTheme::StartRespinListener() {
  if (twin.setsGameType)
    if (SlotGame* game = SlotGame::Inst(); game && game->_controller) game->_controller->OnRespinGameStart();
  isRespining = true;
  isJudging = false;
  themekit::Show(GameMode, true);
  PlayGameMode(2);
  // While this is set even a landing cell gets a masked filler in SpectialResetableSymbolReset, so
  // no frame of the board shows before ShowPairsAsync has placed the start balls.
  IsShowFirstRespin = true;
  if (respinController) respinController->RespinCount = BallBoard::kRespins;
  SlotRespinMaster& master = SlotRespinMaster::Inst();
  master._symbol = 7;
  // The board draws its own balls: the engine's later scripted frames would land on its cells.
  if (master._frames.size() > 1) master._frames.resize(1);
  // The ball values are worked out from this bet, so it must be settled before Reset. A 0 in the
  // respin master falls back to the game's own bet.
  uint64_t bet = master._bet;
  if (bet == 0)
    if (SlotGame* game = SlotGame::Inst()) bet = game->GetBet();
  board.rules = twin.rules;
  board.Reset(bet);
  // Decides boardOnScreen for the whole game: with it on, the steps run cell by cell; with it off,
  // FeatureGame lets the rules play to the end at once.
  if (OnScreen()) SetBoardReels();
  for (int c = 0; boardOnScreen && c < BallBoard::kColumns; ++c)
    for (int r = 0; r < BallBoard::kRows; ++r)
      themekit::Show(CellState(c, r), false);
}

void TwinBallTheme::FeatureGame() {
  if (!twin.keptPopup && OnScreen()) SlotAudio::Inst().PlayMusic("feature", true, true);
  if (!boardOnScreen) {
    // No cells to show: the rules play the game at once.
    board.PlayAll(std::exchange(forceRed, false));
    IsShowFirstRespin = false;
    if (respinController) respinController->RespinCount = board.respinCount;
    RespinGameOver();
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  // The lambda captures nothing and takes self and alive as parameters on purpose. Parameters are
  // copied into the coroutine's frame, while captures live in the lambda object, which is gone
  // after this statement although the task is still waiting.
  Run([](TwinBallTheme* self, std::weak_ptr<bool> alive) -> task::Task<> {
    co_await self->ShowPairsAsync();
    if (alive.expired() || !self->isRespining) co_return;
    self->IsShowFirstRespin = false;
    self->RespinStep();
  }(this, alive));
}

task::Task<> TwinBallTheme::ShowPairsAsync() {
  std::weak_ptr<bool> alive = alive_;
  board.PlaceStartBalls();
  // A copy, because the loop waits after each ball and a change to BluePairs in the meantime would
  // leave its iterators dangling.
  const std::vector<BallBoard::Pair> pairs = board.BluePairs;
  for (const auto& [c, r] : pairs) {
    ShowCell(c, r);
    ui::Ptr<ui::SkeletonLoader> state = CellState(c, r);
    themekit::Show(state, true);
    std::weak_ptr<ui::SkeletonLoader> weak = state;
    const std::string loop = twin.startLoop;
    // The callback holds the loader weakly, so a pending animation does not keep the view of a
    // closed board alive.
    themekit::PlayOnce(state, twin.startOnce, [weak, loop] { themekit::PlayLoop(weak.lock(), loop); });
    SlotAudio::Inst().PlaySound(twin.blueSound);
    Pulse(c, r, 1.0f, 1.3f);
    std::weak_ptr<ui::Object> root = CellRoot(c, r);
    Later(0.3f, [root] {
      if (auto o = root.lock(); ui::Alive(o)) ScaleHelper::ScaleTween(1.3f, 1.0f, 0.3f, o);
    });
    co_await Wait(400);
    if (alive.expired()) co_return;
  }
}

void TwinBallTheme::RespinStep() {
  // The rules draw the whole respin before a cell moves. The reels roll through fillers only, and
  // ShowCell puts in the drawn frame when a cell lands, so the screen has no say in the result.
  board.Roll(std::exchange(forceRed, false));
  SlotGame* game = SlotGame::Inst();
  if (!boardOnScreen || !game) {
    AfterRespin();
    OnRespinSingleEnd();
    return;
  }
  for (int c = 0; c < BallBoard::kColumns; ++c) {
    for (int r = 0; r < BallBoard::kRows; ++r) {
      // Copied from the rules before the start, so cells with a held ball stand still while the
      // others roll.
      if (SingleReel* reel = CellReel(c, r)) reel->_stick = board.At(c, r).held;
    }
  }
  game->NewStartRespin(
      BallBoard::kColumns, BallBoard::kRows, [this] { AfterRespin(); }, static_cast<float>(BallBoard::kRows));
}

// Given to NewStartRespin as its callback. It takes the respin off both counters, 3 to 2 for
// example, and clears isJudging so that OnRespinSingleEnd can start the next judge.
void TwinBallTheme::AfterRespin() {
  if (respinController) respinController->RemoveRespinCount(1);
  board.respinCount -= 1;
  isJudging = false;
}

void TwinBallTheme::OnRespinSingleEnd() {
  if (isRespining && boardOnScreen) Run(JudgeIsOver());
}

task::Task<> TwinBallTheme::JudgeIsOver() {
  // One judge at a time: a second end call during the animations returns here. The flag falls with
  // the next AfterRespin or when the game is over.
  if (isJudging) co_return;
  isJudging = true;
  std::weak_ptr<bool> alive = alive_;
  // A frame apart: a respin of held cells only ends inside its own start.
  co_await task::NextFrame();
  if (alive.expired() || !isRespining) co_return;
  for (int guard = 0; guard < 100; ++guard) {
    // Judge appends new blue balls to BluePairs, so the entries from index known on are exactly
    // the newcomers. It is read anew each round, since CollectRed sorts the list and adds the
    // former red.
    const size_t known = board.BluePairs.size();
    const BallBoard::Step step = board.Judge();
    if (board.BluePairs.size() > known) {
      SlotAudio::Inst().PlaySoundLong("respin_reset");
      PlayGameMode(2);
      for (size_t i = known; i < board.BluePairs.size(); ++i) {
        const auto [c, r] = board.BluePairs[i];
        if (!twin.newBlueSound.empty()) SlotAudio::Inst().PlaySound(twin.newBlueSound);
        HoldBall(c, r, twin.blueIdle);
      }
    }
    if (respinController) respinController->RespinCount = board.respinCount;
    // Each round settles one red ball, which is blue afterwards. Two reds in one respin give Red,
    // Red and then Roll, with the respins back at 3.
    if (step == BallBoard::Step::Red) {
      SlotAudio::Inst().PlaySoundLong("respin_reset");
      PlayGameMode(2);
      co_await PlayAnimation();
      if (alive.expired() || !isRespining) co_return;
      continue;
    }
    if (step == BallBoard::Step::Roll) {
      // respinCount is 3, 2 or 1 here, which picks entry 2, 1 or 0 of gameModeList: the last
      // respin plays the first entry.
      PlayGameMode(board.respinCount - 1);
      for (const auto& [c, r] : board.BluePairs)
        themekit::PlayLoop(CellState(c, r), twin.blueIdle);
      // The respin's own end clears the judging.
      RespinStep();
      co_return;
    }
    break;
  }
  isJudging = false;
  RespinGameOver();
}

task::Task<> TwinBallTheme::PlayAnimation() {
  std::weak_ptr<bool> alive = alive_;
  for (int c = 0; c < BallBoard::kColumns; ++c) {
    for (int r = 0; r < BallBoard::kRows; ++r) {
      // All red balls get the marked look, though one is collected per call. The others wait for
      // the next round of JudgeIsOver.
      if (board.At(c, r).frame != board.rules.redFrame) continue;
      themekit::Show(CellState(c, r), true);
      themekit::PlayLoop(CellState(c, r), twin.redMarked);
    }
  }
  // Judge has just answered Red, so a red ball exists and (-1, -1) cannot come back. A call from
  // elsewhere would have to make sure of that first.
  const BallBoard::Pair red = board.GetRedBallPos();
  SlotAudio::Inst().PlaySound("red_enlarge");
  Pulse(red.first, red.second, 1.0f, 1.3f);
  themekit::PlayLoop(CellState(red.first, red.second), twin.redBig);
  co_await Wait(200);
  if (alive.expired()) co_return;
  // The rules collect in their order; the screen follows it.
  const size_t from = board.arrivals.size();
  // CollectRed sorts BluePairs, adds one arrival per blue and puts the red last. So BluePairs
  // without its last entry lines up with arrivals[from], arrivals[from + 1] and on. If the first
  // red took 6 blues, the second starts at from = 6.
  board.CollectRed();
  const std::vector<BallBoard::Pair> blues(board.BluePairs.begin(), board.BluePairs.end() - 1);
  int n = 1;
  for (const auto& [c, r] : blues) {
    // The sound names end in 1 to 10, so the eleventh blue ball starts again at 1.
    if (n > 10) n = 1;
    SlotAudio::Inst().PlaySound(fmt::format("{}{}", twin.enlargePrefix, n));
    ++n;
    themekit::PlayLoop(CellState(c, r), twin.blueBig);
    Pulse(c, r, 1.0f, 1.3f);
    co_await Wait(200);
    if (alive.expired()) co_return;
  }
  for (size_t k = 0; k < blues.size(); ++k) {
    const auto [c, r] = blues[k];
    const uint64_t value = from + k < board.arrivals.size() ? board.arrivals[from + k] : 0;
    SlotAudio::Inst().PlaySound(twin.collectSound);
    FlyValue(c, r, value);
    Pulse(c, r, 1.3f, 1.0f);
    co_await Wait(400);
    if (alive.expired()) co_return;
  }
  themekit::Show(blast, false);
  // The red ball turns blue with its own value.
  ui::Ptr<ui::SkeletonLoader> state = CellState(red.first, red.second);
  themekit::Show(state, true);
  std::weak_ptr<ui::SkeletonLoader> weak = state;
  const std::string idle = twin.blueIdle;
  themekit::PlayOnce(state, twin.redToBlue, [weak, idle] { themekit::PlayLoop(weak.lock(), idle); });
  SlotAudio::Inst().PlaySound(twin.redToBlueSound);
  // CollectRed has already made this a held blue ball, so ShowCell now gives it the blue frame,
  // the red's own value as text and a sticking reel.
  ShowCell(red.first, red.second);
  co_await Wait(600);
  if (alive.expired()) co_return;
  Pulse(red.first, red.second, 1.3f, 1.0f);
  co_await Wait(300);
}

void TwinBallTheme::FlyValue(int column, int row, uint64_t value) {
  std::weak_ptr<bool> alive = alive_;
  // The value counts once it arrives; a particle that cannot fly arrives at once.
  auto arrived = [this, alive, value] {
    // A particle may land after the game is over or left; it must not touch the counter any more,
    // which may belong to the next game.
    if (alive.expired() || !isRespining) return;
    if (ui::Alive(blast)) {
      blast->SetVisible(true);
      themekit::PlayOnce(blast, twin.blastAnim);
    }
    if (ui::Alive(respinCoin)) NumberHelper::AddNumber(respinCoin, value, 0.5f);
  };
  ui::Ptr<ui::Object> from = CellRoot(column, row);
  if (!ui::Alive(from) || !ui::Alive(respinCoin)) {
    arrived();
    return;
  }
  // Cell and counter have different parents, so both centres are turned into global coordinates
  // before the particle flies between them.
  const ui::Vec2 a = from->LocalToGlobal({from->width() / 2, from->height() / 2});
  const ui::Vec2 b = respinCoin->LocalToGlobal({respinCoin->width() / 2, respinCoin->height() / 2});
  ParticleHelper::ParticleMove("FX_TuoWei01", {a.x, a.y, 0}, {b.x, b.y, 0}, 0.5f, arrived, 0.2f);
}

void TwinBallTheme::Pulse(int column, int row, float from, float to) {
  if (ui::Ptr<ui::Object> root = CellRoot(column, row); ui::Alive(root))
    ScaleHelper::ScaleTween(from, to, 0.3f, root);
}

void TwinBallTheme::PlayGameMode(int item) {
  if (!ui::Alive(GameMode3D) || twin.gameModeList.empty()) return;
  const int last = static_cast<int>(twin.gameModeList.size()) - 1;
  themekit::PlayOnce(GameMode3D, twin.gameModeList[static_cast<size_t>(std::clamp(item, 0, last))]);
}

// ---- the cells ----

bool TwinBallTheme::SetBoardReels() {
  // Stays off until the whole board has proved complete. All reels are built and every cell is
  // checked before the game's reels are replaced, so a missing part leaves the main reels in the
  // game and the rules play alone.
  boardOnScreen = false;
  SlotGame* game = SlotGame::Inst();
  if (!game || !feature) {
    core::Log::Errorf("{}: no \"feature\" board; the ball game plays without it", gameId);
    return false;
  }
  std::vector<std::shared_ptr<SlotReel>> reels;
  for (int c = 0; c < BallBoard::kColumns; ++c) {
    auto view = std::dynamic_pointer_cast<ui::Component>(feature->FindChild(fmt::format("r{}", c + 1)));
    if (!view) {
      core::Log::Errorf("{}: the feature board has no reel r{}; the ball game plays without it", gameId,
                        c + 1);
      return false;
    }
    view->SetAlpha(1);
    reels.push_back(std::make_shared<SlotReel>(view, c, static_cast<uint16_t>(BallBoard::kRows),
                                               static_cast<uint16_t>(BallBoard::kColumns), true));
  }
  for (const auto& reel : reels) {
    for (int r = 0; r < BallBoard::kRows; ++r) {
      std::shared_ptr<SymbolNode> node = reel->GetSymbolNode(r);
      if (!node || !node->_reel || node->_reel->_symbols.empty()) {
        core::Log::Errorf("{}: a feature cell has no symbols; the ball game plays without the board", gameId);
        return false;
      }
    }
  }
  game->ResetReels();
  game->SetReels(std::move(reels));
  boardOnScreen = true;
  return true;
}

void TwinBallTheme::SetMainReels() {
  // With no board put up there is nothing to undo, which lets EndBallGame call this after a
  // headless game too.
  if (!boardOnScreen) return;
  boardOnScreen = false;
  SlotGame* game = SlotGame::Inst();
  if (!game) return;
  game->ResetReels();
  std::vector<std::shared_ptr<SlotReel>> reels;
  std::vector<std::vector<std::shared_ptr<SymbolNode>>> grid;
  for (size_t c = 0; c < mainReelViews_.size(); ++c) {
    if (!ui::Alive(mainReelViews_[c])) continue;
    mainReelViews_[c]->SetAlpha(1);
    // The reels are built anew on the kept views, since SetBoardReels replaced the old reel
    // objects. The nodes go into grid by column and row for the effect layer.
    auto reel =
        std::make_shared<SlotReel>(mainReelViews_[c], static_cast<int>(c),
                                   static_cast<uint16_t>(twin.mainRows), static_cast<uint16_t>(5), false);
    std::vector<std::shared_ptr<SymbolNode>> column;
    for (int r = 0; r < twin.mainRows; ++r)
      column.push_back(reel->GetSymbolNode(r));
    grid.push_back(std::move(column));
    reels.push_back(std::move(reel));
  }
  // SlotEffect has its own grid of symbol nodes. The old ones belong to reels no longer in the
  // game, so they are cleared and the new nodes handed over.
  SlotEffect::Inst().ResetSymbolNodes();
  SlotEffect::Inst().SetSymbolNodes(std::move(grid));
  game->SetReels(std::move(reels));
}

// On the board each cell is a small reel of its own, reached through the node at (column, row).
// Off the board this gives null, which keeps ShowCell, CellState and CellRoot away from the main
// reels. The check for empty _symbols is what lets FirstSymbol take index 0. The pointer is
// borrowed from the game's reels: don't keep it over a wait or a change of reels.
SingleReel* TwinBallTheme::CellReel(int column, int row) const {
  SlotGame* game = SlotGame::Inst();
  if (!boardOnScreen || !game || column < 0 || static_cast<size_t>(column) >= game->_reels.size())
    return nullptr;
  const std::shared_ptr<SlotReel>& reel = game->_reels[static_cast<size_t>(column)];
  std::shared_ptr<SymbolNode> node = reel ? reel->GetSymbolNode(row) : nullptr;
  return node && node->_reel && !node->_reel->_symbols.empty() ? node->_reel.get() : nullptr;
}

ResetableSymbol* TwinBallTheme::FirstSymbol(int column, int row) const {
  SingleReel* reel = CellReel(column, row);
  return reel ? reel->_symbols[0].get() : nullptr;
}

ui::Ptr<ui::SkeletonLoader> TwinBallTheme::CellState(int column, int row) const {
  ResetableSymbol* s = FirstSymbol(column, row);
  return s && s->_root ? std::dynamic_pointer_cast<ui::SkeletonLoader>(s->_root->FindChild("state"))
                       : nullptr;
}

ui::Ptr<ui::Object> TwinBallTheme::CellRoot(int column, int row) const {
  SingleReel* reel = CellReel(column, row);
  return reel ? reel->_root : nullptr;
}

// The engine's callbacks bring a symbol without its place, so the cell is found by comparing
// addresses. first marks _symbols[0], the symbol that carries the cell's result. column, row and
// first are set only when true is returned.
bool TwinBallTheme::CellOf(const ResetableSymbol& s, int& column, int& row, bool& first) const {
  for (int c = 0; c < BallBoard::kColumns; ++c) {
    for (int r = 0; r < BallBoard::kRows; ++r) {
      SingleReel* reel = CellReel(c, r);
      if (!reel) continue;
      for (size_t i = 0; i < reel->_symbols.size(); ++i) {
        if (reel->_symbols[i].get() != &s) continue;
        column = c;
        row = r;
        first = i == 0;
        return true;
      }
    }
  }
  return false;
}

void TwinBallTheme::ShowCell(int column, int row) {
  ResetableSymbol* s = FirstSymbol(column, row);
  if (!s) return;
  const BallBoard::Cell& cell = board.At(column, row);
  const bool ball = board.IsBall(cell.frame);
  if (s->_symbol) {
    // Only the picture changes: with nineAsFive a cell drawn as 9 shows frame 5, while the rules
    // still hold 9.
    s->_symbol->SetFrame(twin.nineAsFive && cell.frame == 9 ? 5 : cell.frame);
    s->_symbol->SetVisible(true);
  }
  themekit::Show(s->_mask, !ball);
  themekit::Show(s->_coinText, ball);
  s->_gold = ball ? cell.value : 0;
  if (ball && s->_coinText) s->_coinText->SetText(SlotTools::FormatGoldUnit(num::BigInt(cell.value), 0, -1));
  // The stick flag is renewed from the rules along with the picture, so showing a cell may also
  // free or fix its reel. The symbols behind the first one get the same mask.
  if (SingleReel* reel = CellReel(column, row)) {
    reel->_stick = cell.held;
    for (size_t i = 1; i < reel->_symbols.size(); ++i)
      themekit::Show(reel->_symbols[i]->_mask, !ball);
  }
}

void TwinBallTheme::HoldBall(int column, int row, const std::string& loop) {
  ui::Ptr<ui::SkeletonLoader> state = CellState(column, row);
  themekit::Show(state, true);
  themekit::PlayLoop(state, loop);
  ShowCell(column, row);
}

int TwinBallTheme::FillerFrame(int frames) {
  // Fillers pass by while a cell rolls: never a ball, and no draw of the game's.
  for (int tries = 0; tries < frames + 1; ++tries) {
    // With 14 frames and balls on 6 and 7, counting on from 0 shows 3, 9, 12, 1, 4, 10: 6 and 7
    // are passed over, and 5 as kNeverFrame. When no frame fits, frame 0 is shown.
    filler_ = (filler_ + 3) % std::max(frames, 1);
    if (!board.IsBall(filler_) && filler_ != BallBoard::kNeverFrame) return filler_;
  }
  return 0;
}

void TwinBallTheme::SpectialResetableSymbolReset(std::shared_ptr<ui::MovieClip> symbol,
                                                 std::shared_ptr<ui::Object> mask,
                                                 std::shared_ptr<ui::TextField> coinText, uint64_t,
                                                 ResetableSymbol& resetable, bool end, bool) {
  if (!isRespining || !boardOnScreen) return;
  int c = 0;
  int r = 0;
  bool first = false;
  if (!CellOf(resetable, c, r, first)) return;
  if (first && end && !IsShowFirstRespin) {
    // The landing: what the rules drew for this cell.
    ShowCell(c, r);
    return;
  }
  // A cell still rolling, or any cell before the start balls: a masked filler without text. _gold
  // goes back to 0 so that the value of an earlier ball does not stay on the symbol.
  if (symbol) {
    symbol->SetFrame(FillerFrame(symbol->frameCount()));
    symbol->SetVisible(true);
  }
  themekit::Show(mask, true);
  themekit::Show(coinText, false);
  resetable._gold = 0;
}

void TwinBallTheme::KnowSymOnReelDown(ResetableSymbol& symbol, bool) {
  if (!isRespining || !boardOnScreen) return;
  int c = 0;
  int r = 0;
  bool first = false;
  // Only the cell's first symbol counts as its landing, so one ball makes one sound.
  if (!CellOf(symbol, c, r, first) || !first) return;
  ShowCell(c, r);
  const int frame = board.At(c, r).frame;
  if (frame == board.rules.redFrame) {
    SlotAudio::Inst().PlaySound("red_appear");
  } else if (frame == board.rules.blueFrame) {
    SlotAudio::Inst().PlaySound(twin.blueSound);
  }
  // A landed ball stays put until the judge takes it in.
  if (SingleReel* reel = CellReel(c, r)) reel->_stick = board.IsBall(frame);
}

void TwinBallTheme::SetSymbol(SymbolNode& node, uint16_t, int, bool) {
  if (twin.boardSymbol3) node.SetFrame(static_cast<uint16_t>(3), true);
}

void TwinBallTheme::ReportFigures() {
  FeatureStats& stats = FeatureStats::Inst();
  const BallBoard::Figures& f = board.figures;
  stats.Histogram(twin.feature, "red balls per game", f.reds);
  stats.Histogram(twin.feature, "respins per game", f.respins);
  stats.Histogram(twin.feature, "balls at the end", board.BallCount());
  // Counted in whole bets, so a total of 2600 at a bet of 1000 goes in as 2. A bet of 0 is left
  // out, as it cannot be divided by.
  if (board.bet > 0)
    stats.Histogram(twin.feature, "total in bets", static_cast<int64_t>(board.total / board.bet));
  // The labels follow BandOf's order and KeepRateFor's chances by hand; a change of the bands must
  // be made here as well.
  static const char* kBands[] = {"0-9 (1.0)", "10-12 (0.7)", "13-15 (0.4)", "16-18 (0.2)", "19+ (0.1)"};
  if (!twin.rules.bandedKeep) {
    // One keep chance whatever the board holds.
    uint64_t drawn = 0;
    uint64_t kept = 0;
    // The rules sort by band even with a fixed chance, so the bands are added up into one figure.
    for (size_t b = 0; b < f.drawn.size(); ++b) {
      drawn += f.drawn[b];
      kept += f.kept[b];
    }
    stats.Count(twin.feature, fmt::format("balls drawn (keep {:.1f})", twin.rules.fixedKeep), drawn);
    stats.Count(twin.feature, fmt::format("balls kept (keep {:.1f})", twin.rules.fixedKeep), kept);
  }
  for (size_t b = 0; twin.rules.bandedKeep && b < f.drawn.size(); ++b) {
    if (f.drawn[b] == 0) continue;
    stats.Count(twin.feature, fmt::format("balls drawn with {} on board", kBands[b]), f.drawn[b]);
    stats.Count(twin.feature, fmt::format("balls kept with {} on board", kBands[b]), f.kept[b]);
  }
}

// [SECTION] payout

void TwinBallTheme::RespinGameOver() {
  ReportFigures();
  if (twin.setsGameType)
    if (SlotGame* game = SlotGame::Inst(); game && game->_controller) game->_controller->OnRespinGameEnd();
  // From here on late FlyValue arrivals and symbol callbacks return early, so the counter and the
  // cells stay as they are behind the result popup.
  isRespining = false;
  isJudging = false;
  IsShowFirstRespin = false;
  if (!twin.keptPopup) SlotAudio::Inst().PlaySoundLong("respin_finish");
  // The total is the board's number; the text only shows it.
  respinCoinValue = board.total;
  SlotRespinMaster::Inst().ClearFrames();
  Later(twin.endWait, [this] {
    if (twin.keptPopup) SlotAudio::Inst().PlaySound("popup_close");
    ui::Ptr<ui::Window> win =
        twin.keptPopup && ui::Alive(featurePopup_) ? featurePopup_ : Popup(kFeaturePopup);
    if (twin.keptPopup) featurePopup_ = win;
    auto collect = Child<ui::Button>(win, "collect");
    // Popup gives null without a screen, so this is also the way a headless game reaches its pay.
    if (!collect) {
      RespinEndClick();
      return;
    }
    Page(win, 1);
    if (auto text = Child<ui::TextField>(win, "free_win_gold"))
      text->SetText(SlotTools::FormatGoldUnit(num::BigInt(respinCoinValue), 0, 11));
    SlotTools::ShowPopupWindow(win, twin.keptPopup ? "popup_open" : "popup_collect");
    std::weak_ptr<bool> alive = alive_;
    std::weak_ptr<ui::Window> weak = win;
    gameui::OnClick(collect, [this, alive, weak] {
      if (alive.expired()) return;
      FeatureTaps::WithdrawPopup(kFeaturePopup);
      if (auto w = weak.lock(); ui::Alive(w)) SlotTools::ClosePopupWindow(w, !twin.keptPopup);
      RespinEndClick();
    });
    FeatureTaps::Offer(collect);
  });
}

void TwinBallTheme::RespinEndClick() {
  // A second tap while the popup closes pays nothing more.
  if (std::exchange(paid_, true)) return;
  NumberHelper::ResetTotalTarget();
  SlotAudio::Inst().PlayMusic("bg", true, true);
  themekit::SelectC1(gameView_, 0);
  const uint64_t amount = respinCoinValue;
  // The coins are booked before the big-win show starts; the end of the show only goes on with the
  // game. respinCoinValue is copied to amount first, because EndBallGame sets it to 0.
  if (SlotPlayer* player = SlotPlayer::Inst()) player->UpdateGold(num::BigInt(amount), true);
  FeatureStats::Inst().Book(twin.feature, "balls", num::BigInt(amount));
  SlotUIMaster::Inst().TriggerGold(num::BigInt(amount));
  SlotGame* game = SlotGame::Inst();
  if (!OnScreen() || !game) {
    EndBallGame();
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  SlotGameExtend::TriggerBigWin(*game, amount, [this, alive, amount] {
    TaskTypeController::EndFeatureTirgger(amount);
    if (!alive.expired()) EndBallGame();
  });
}

void TwinBallTheme::EndBallGame() {
  respinCoinValue = 0;
  // The main reels must be back before next runs, since the game goes on with whatever
  // game->_reels holds.
  SetMainReels();
  themekit::Show(GameMode, false);
  // The engine's continuation gives the spin back once.
  if (Action next = std::exchange(next_, nullptr)) next();
}

// [SECTION] super free game

void TwinBallTheme::StartSuperFreeAfterSpinEnd() {
  SlotEvent::Trigger("pause-autospin", UniValue::Empty());
  SlotAudio::Inst().PlaySound("collect_success");
  FeatureStats::Inst().Trigger(kSuperFree);
  // Emptied before the offer is even queued, so the same full meter cannot bring a second super
  // free game.
  ClearMeter();
  SlotGame* game = SlotGame::Inst();
  if (!game) return;
  std::weak_ptr<bool> alive = alive_;
  Action offer = [this, alive] {
    if (!alive.expired()) Later(2.0f, [this] { OfferSuperFree(); });
  };
  // The free game's own end (its context removed) runs first, then ours.
  auto& stack = game->spinCompleteHandlerStack;
  if (stack.empty()) {
    offer();
    return;
  }
  // Slips the offer in below the top entry: [a, end] becomes [a, offer, end]. The entry at the
  // back is next in turn, so the free game's end keeps its place and the offer follows it. With an
  // empty stack there is nothing to wait for and the offer is made directly.
  Action top = std::move(stack.back());
  stack.pop_back();
  stack.push_back(std::move(offer));
  stack.push_back(std::move(top));
}

ui::Ptr<ui::Window> TwinBallTheme::SuperPopup() {
  // Nezha keeps its popup for every showing; Wild pixies makes one each time.
  if (twin.superThroughTransition && ui::Alive(superPopup_)) return superPopup_;
  return Popup(kSuperPopup);
}

void TwinBallTheme::CloseSuperPopup() {
  if (ui::Alive(superPopup_)) SlotTools::ClosePopupWindow(superPopup_, !twin.superThroughTransition);
  if (!twin.superThroughTransition) superPopup_ = nullptr;
}

void TwinBallTheme::OfferSuperFree() {
  if (!OnScreen()) {
    // Nobody taps the window: the headless player answers its video offer as the screen's would.
    StartSuperFree(ADSDK::HasRewardedAd() && HeadlessUiBinding::TakeVideo() ? kVideoSpins : kSuperSpins);
    return;
  }
  superPopup_ = SuperPopup();
  auto close = Child<ui::Button>(superPopup_, "bt_close");
  // The meter is already cleared at this point, so a missing window starts the game with the plain
  // number of spins instead of dropping it.
  if (!close) {
    StartSuperFree(kSuperSpins);
    return;
  }
  Page(superPopup_, 0);
  if (twin.superThroughTransition) {
    if (ui::Ptr<ui::Component> bar = gameui::Opt<ui::Component>(gameView_, "progress_map"))
      themekit::Show(bar->FindChild("n3"), false);
    SlotTools::ShowPopupWindow(superPopup_, "");
    SlotAudio::Inst().PlaySound(twin.announceSound);
  } else {
    SlotTools::ShowPopupWindow(superPopup_, twin.announceSound);
  }
  std::weak_ptr<bool> alive = alive_;
  // The announcement stands for three seconds. Then the same window turns to the offer, either on
  // the spot or, for the twin with superThroughTransition, after it was closed, the transition
  // played and the window was shown again.
  Later(3.0f, [this, alive] {
    ui::Ptr<ui::Transition> trans =
        twin.superThroughTransition && gameView_ ? gameView_->GetTransition(0) : nullptr;
    if (!trans) {
      OfferSuperFreeChoice();
      return;
    }
    SlotTools::ClosePopupWindow(superPopup_, false);
    trans->Play([this, alive] {
      if (alive.expired()) return;
      SlotTools::ShowPopupWindow(superPopup_, "");
      OfferSuperFreeChoice();
    });
  });
}

void TwinBallTheme::OfferSuperFreeChoice() {
  {
    SlotAudio::Inst().PlaySound(twin.offerSound);
    if (auto count = Child<ui::TextField>(superPopup_, "free_count"))
      count->SetText(std::to_string(kSuperSpins));
    const bool video = ADSDK::HasRewardedAd();
    Page(superPopup_, video ? 3 : 2);
    // Shared by the buttons and the video's callback, which outlive this call. Whichever answers
    // first starts the super free game; later taps find the flag set.
    auto done = std::make_shared<bool>(false);
    std::weak_ptr<bool> alive = alive_;
    auto start = [this, alive, done](int spins) {
      if (alive.expired() || std::exchange(*done, true)) return;
      StartSuperFree(spins);
    };
    for (const char* name : {"bt_close", "start"}) {
      if (auto b = Child<ui::Button>(superPopup_, name)) gameui::OnClick(b, [start] { start(kSuperSpins); });
    }
    auto ad = Child<ui::Button>(superPopup_, "freespin");
    if (ad) {
      gameui::OnClick(ad, [alive, done, start] {
        if (alive.expired() || *done) return;
        // The flag is not set while the video runs. A video without its reward leaves the offer
        // open, and the plain spins can still be taken.
        SlotTools::ShowRewardAd("freespin", [start](bool rewarded) {
          if (rewarded) start(kVideoSpins);
        });
      });
    }
    if (video && ad) FeatureTaps::Offer(ad, BotChoices::Kind::Video);
    FeatureTaps::Offer(Child<ui::Button>(superPopup_, "bt_close"),
                       video && ad ? BotChoices::Kind::Decline : BotChoices::Kind::Choice);
  }
}

void TwinBallTheme::StartSuperFree(int spins) {
  FeatureTaps::WithdrawPopup(kSuperPopup);
  if (auto count = Child<ui::TextField>(superPopup_, "free_count")) count->SetText(std::to_string(spins));
  CloseSuperPopup();
  SlotAudio::Inst().PlaySound("popup_close");
  FeatureStats::Inst().Histogram(kSuperFree, "spins", spins);
  FeatureStats::Inst().FreeGamesOf(kSuperFree);
  SlotGame* game = SlotGame::Inst();
  if (!game) return;
  // Has to come before BindFreeGameListener, which hangs the wild listeners on this pipeline. They
  // in turn must be in place before the start message below, or the first spin could go without
  // whole-reel wilds.
  spinPipeline = SpinPipeline::Create(spins, 0, true);
  IsStopSpinInEnd = true;
  superRunning = true;
  BindFreeGameListener(true);
  if (OnScreen()) {
    SlotUIMaster::Inst().Trigger(SlotUIMSG::START_FREE_GAME, std::any(true));
  } else {
    game->OnFreeGameStart(true);
  }
  if (twin.setsGameType && game->_controller) game->_controller->OnSuperFreeGameStart();
}

void TwinBallTheme::SuperFreeGameEnd() {
  SlotGameTheme<>::SuperFreeGameEnd();
  // The engine queues the run's end after this call: the result comes a step later.
  Later(1.0f, [this] {
    // Unbound before the result is shown, so no later spin on this pipeline widens wilds. The
    // pipeline itself is kept, as SuperFreeCollect reads the total from it once more.
    BindFreeGameListener(false);
    const uint64_t total = spinPipeline ? spinPipeline->totalWin() : 0;
    FeatureStats::Inst().AddCoins(kSuperFree, "won in runs", num::BigInt(total));
    superPopup_ = SuperPopup();
    auto collect = Child<ui::Button>(superPopup_, "collect");
    if (!collect) {
      SuperFreeCollect();
      return;
    }
    Page(superPopup_, 1);
    if (auto coin = Child<ui::TextField>(superPopup_, "Coin")) {
      coin->SetText(SlotTools::FormatGoldUnit(num::BigInt(0), 0, 11));
      gameui::Roll(coin, 1, 120, num::BigInt(0), num::BigInt(total));
    }
    SlotTools::ShowPopupWindow(superPopup_, twin.resultSound);
    // A second tap while the window closes would run SuperFreeCollect again, after spinPipeline
    // was dropped; the flag lets only the first tap through.
    auto done = std::make_shared<bool>(false);
    gameui::OnClick(collect, [this, done] {
      if (!std::exchange(*done, true)) SuperFreeCollect();
    });
    FeatureTaps::Offer(collect);
  });
}

void TwinBallTheme::SuperFreeCollect() {
  FeatureTaps::WithdrawPopup(kSuperPopup);
  // After the last spin no beforeSpinListener follows to bring the moved wilds home, so it is done
  // here before the base game goes on.
  for (int x = 0; twin.movesWildLoaders && x < 5; ++x)
    MoveWildBackToReel(x);
  CloseSuperPopup();
  SlotGame* game = SlotGame::Inst();
  if (twin.setsGameType && game && game->_controller) game->_controller->OnSuperFreeGameEnd();
  IsStopSpinInEnd = false;
  superRunning = false;
  SlotAudio::Inst().PlayMusic("bg", true, true);
  // Read before the reset below. The copy in total is also what the big-win callback uses after
  // the pipeline is gone.
  const uint64_t total = spinPipeline ? spinPipeline->totalWin() : 0;
  SlotUIMaster::Inst().TriggerGold(num::BigInt(total));
  SlotEvent::Trigger("get_freegame_reward", UniValue(0));
  SlotUIMaster::Inst().Trigger(SlotUIMSG::UPDATE_CLIMB_COIN);
  spinPipeline.reset();
  if (!game) return;
  // Without a screen there is no big-win show and no delayed closing message, so the next spin-end
  // handler is called directly.
  if (!OnScreen()) {
    game->HandNextSpinEndHandler();
    return;
  }
  SlotEffect::Inst().Stop(true);
  // One end: the engine's end of the run gives the spin back.
  SlotGameExtend::TriggerBigWin(*game, total, [total] { TaskTypeController::EndFeatureTirgger(total); });
  Later(2.0f, [] { SlotUIMaster::Inst().Trigger(SlotUIMSG::FREE_GAME_CLOSED); });
}

void TwinBallTheme::AddStateDigest(std::string& out, uint64_t bet) const {
  // A bet of 0 asks for all bets. A meter at level 1 with 5 symbols for bet 1000 adds " at 1000
  // level 1 count 5;". Without a meter the digest gets no line at all.
  std::shared_ptr<SlotCollect> meter = MeterRecord();
  if (!meter) return;
  out += "super free meter:";
  // An empty bet reads the same as one never played.
  for (const auto& [b, s] : meter->StateByBet())
    if ((bet == 0 || b == bet) && (s.level != 0 || s.count != 0))
      out += fmt::format(" at {} level {} count {};", b, s.level, s.count);
  out += "\n";
}

bool TwinBallTheme::ForceFeature(std::string_view kind, std::string_view type) {
  if (kind != "respin" || type != "red") return false;
  SlotGame* game = SlotGame::Inst();
  if (!game || game->_RESPIN < 0) return false;
  // The engine's respin switch forces the trigger; the board lands the red ball.
  if (!DebugController::Run("respin").ok) return false;
  // Set only after the debug command went through, so a refused one leaves no red ball waiting.
  // The first roll of the next ball game uses the flag up, in RespinStep or PlayAll.
  forceRed = true;
  return true;
}

// [SECTION] whole-reel wilds

void TwinBallTheme::BindFreeGameListener(bool isBind) {
  // The super run's pipeline comes first; without one the listeners go on the pipeline that is
  // current. Unbinding has to find the same one, so it must happen before spinPipeline is reset.
  std::shared_ptr<SpinPipeline> current = spinPipeline ? spinPipeline : SpinPipeline::Current();
  if (!current) return;
  if (!isBind) {
    current->afterSpinListener = nullptr;
    current->beforeSpinListener = nullptr;
    return;
  }
  if (twin.movesWildLoaders) SlotAudio::Inst().PlayMusic("free", true, true);
  std::weak_ptr<bool> alive = alive_;
  if (twin.movesWildLoaders) {
    // For the twin whose wild loaders lie on the effect layer after a win: they return to their
    // reels before the next spin, or they would stay on top of it.
    current->beforeSpinListener = [this, alive](std::vector<uint16_t>&) {
      if (alive.expired()) return;
      for (int x = 0; x < 5; ++x)
        MoveWildBackToReel(x);
    };
  }
  current->afterSpinListener = [this, alive](std::vector<uint16_t>& grid) {
    if (alive.expired()) return;
    SlotGame* game = SlotGame::Inst();
    const int rows = game ? game->_row : twin.mainRows;
    const int cols = game ? game->_col : 5;
    // The positions are noted before the widening, which hides where each wild landed;
    // StopSpinInEnd needs them to choose the animation. The grid is a reference, so the widened
    // columns are what the rest of the spin works with.
    _cachedWildPos = wildreels::GetWildPos(grid, rows, cols, wildC);
    wildreels::ExpandColumns(grid, rows, cols, wildC);
  };
}

void TwinBallTheme::StopSpinInEnd(Grid& grid, Action next) {
  // Taking the list out empties the cache, so the columns of one spin are not animated again after
  // the next. A spin without wilds goes straight on to next.
  std::vector<std::pair<int, int>> positions = std::exchange(_cachedWildPos, {});
  SlotGame* game = SlotGame::Inst();
  const int rows = game ? game->_row : twin.mainRows;
  const int cols = game ? game->_col : 5;
  FeatureStats& stats = FeatureStats::Inst();
  // The grid the win was counted on must hold every such column whole.
  for (const auto& [x, h] : positions) {
    stats.Count(kSuperFree, "whole columns");
    bool whole = true;
    // The grid is row-major: with 5 columns and 4 rows, column 2 is cells 2, 7, 12 and 17. A cell
    // outside the grid counts as not whole.
    for (int r = 0; r < rows; ++r)
      if (static_cast<size_t>(r * cols + x) >= grid.size() ||
          grid[static_cast<size_t>(r * cols + x)] != wildC)
        whole = false;
    stats.Count(kSuperFree, "whole-column pay mismatches", whole ? 0 : 1);
  }
  if (positions.empty() || !OnScreen()) {
    if (next) next();
    return;
  }
  WildToWholeLine(positions, std::move(next));
}

ui::Ptr<ui::Component> TwinBallTheme::EffectNode(int x, int row) const {
  const auto& nodes = SlotEffect::Inst().GetEffectNodes();
  if (x < 0 || static_cast<size_t>(x) >= nodes.size() || row < 0 ||
      static_cast<size_t>(row) >= nodes[static_cast<size_t>(x)].size())
    return nullptr;
  return nodes[static_cast<size_t>(x)][static_cast<size_t>(row)];
}

ui::Ptr<ui::Component> TwinBallTheme::MainReelView(int x) const {
  return x >= 0 && static_cast<size_t>(x) < mainReelViews_.size() ? mainReelViews_[static_cast<size_t>(x)]
                                                                  : nullptr;
}

void TwinBallTheme::WildToWholeLine(const std::vector<std::pair<int, int>>& positions, Action next) {
  SlotEffect& fx = SlotEffect::Inst();
  fx.NoPlayEffect.clear();
  const int rows = twin.mainRows;
  // Every column animates at once; the last one's chain goes on with the spin.
  auto once = std::make_shared<Action>(std::move(next));
  for (size_t i = 0; i < positions.size(); ++i) {
    const auto [x, h] = positions[i];
    fx.NoPlayEffect.insert(x);
    // h is rows - 1 - row, and this turns it back: with 4 rows, h = 1 means row 2.
    ui::Ptr<ui::Component> node = EffectNode(x, rows - 1 - h);
    themekit::Show(node, true);
    ui::Ptr<ui::Object> loader;
    if (!twin.movesWildLoaders && node) {
      fx.SetSkeleton(wildC, node, true);
      loader = node->FindChild("skeleton1");
    }
    NextAnmi(x, h, false, loader, node, i + 1 == positions.size(), once);
  }
}

void TwinBallTheme::NextAnmi(int x, int h, bool isStretch, ui::Ptr<ui::Object> loader,
                             ui::Ptr<ui::Component> node, bool isLast, std::shared_ptr<Action> next) {
  // All columns share one Action, but only the last column's chain may call it. Taking it out of
  // the pointer makes it run once even if an animation reports its end twice.
  auto finish = [isLast, next] {
    if (!isLast) return;
    if (Action n = std::exchange(*next, nullptr)) n();
  };
  if (node) themekit::Show(node->FindChild("p0"), false);
  const int last = static_cast<int>(twin.animList.size()) - 1;
  // animList is ordered by h, with the whole-reel clip last. In the Wild Pixies list h = 0 picks
  // "wp_wild2_4" and h = 3 picks "wp_wild2_1"; "wp_wild3" then covers the reel. An h beyond the
  // list is clamped to the last entry.
  const std::string first = last >= 0 ? twin.animList[static_cast<size_t>(std::clamp(h, 0, last))] : "";
  const std::string whole = last >= 0 ? twin.animList.back() : "";
  std::weak_ptr<bool> alive = alive_;
  if (twin.movesWildLoaders) {
    ui::Ptr<ui::Component> reel = MainReelView(x);
    if (reel)
      if (ui::Ptr<ui::Controller> page = reel->GetController(0)) page->SetSelectedIndex(1);
    ui::Ptr<ui::Object> wild = MoveWildToEffect(x);
    if (isLast) SlotAudio::Inst().PlaySound("wild");
    // A reel without its "wild" loader still gives the spin back.
    if (!wild) {
      finish();
      return;
    }
    std::weak_ptr<ui::Object> weak = wild;
    themekit::PlayOnce(wild, first, [weak, whole, isLast, finish] {
      if (isLast) SlotAudio::Inst().PlaySound("wild1");
      themekit::PlayOnce(weak.lock(), whole, finish);
    });
    return;
  }
  SlotEffect& fx = SlotEffect::Inst();
  // This twin's way takes two calls. The first plays the clip for h on the cell where the wild
  // landed; its end calls NextAnmi again with isStretch set, and that pass plays the whole-reel
  // clip.
  if (!isStretch) {
    SlotAudio::Inst().PlaySound("big_wild1");
    std::weak_ptr<ui::Component> weakNode = node;
    themekit::PlayOnce(loader, first, [this, alive, x, h, weakNode, isLast, next] {
      if (alive.expired()) return;
      ui::Ptr<ui::Component> n = weakNode.lock();
      // The middle row's own wild stays under the whole-reel animation.
      if (h != 1 && n && n->FindChild("p0")) SlotEffect::Inst().SetSkeleton(wildC, n, false);
      NextAnmi(x, h, true, nullptr, n, isLast, next);
    });
    return;
  }
  // The whole-reel clip plays from the cell in row 1, wherever the wild landed. finish hangs on
  // this second clip, so the spin goes on only after the last column has stretched.
  ui::Ptr<ui::Component> mid = EffectNode(x, 1);
  themekit::Show(mid, true);
  ui::Ptr<ui::Object> midLoader;
  if (mid) {
    fx.SetSkeleton(wildC, mid, true);
    midLoader = mid->FindChild("skeleton1");
    if (mid->FindChild("p0")) fx.SetSkeletonRotate(wildC, mid, false);
  }
  SlotAudio::Inst().PlaySound("big_wild");
  themekit::PlayOnce(midLoader, whole, finish);
}

ui::Ptr<ui::Object> TwinBallTheme::MoveWildToEffect(int x) {
  ui::Ptr<ui::Component> node = EffectNode(x, 0);
  ui::Component* layer = node ? node->parent() : nullptr;
  if (!layer) return nullptr;
  // Moved before and not yet back: it is already there.
  if (ui::Ptr<ui::Object> there = layer->FindChild("wild")) return there;
  ui::Ptr<ui::Component> reel = MainReelView(x);
  ui::Ptr<ui::Object> wild = reel ? reel->FindChild("wild") : nullptr;
  if (!wild) return nullptr;
  // Worked out through global coordinates while the wild still has its old parent, so it stays on
  // the same spot of the screen after the move.
  const ui::Vec2 at = layer->GlobalToLocal(wild->LocalToGlobal({0, 0}));
  // The reel and the wild's place in it are kept for MoveWildBackToReel. The local pointer keeps
  // the wild alive between RemoveChild and AddChild, when it has no parent.
  _wildOriginalStates[x] = WildState{reel, wild->x(), wild->y()};
  reel->RemoveChild(*wild);
  layer->AddChild(wild);
  wild->SetPosition(at.x, at.y);
  return wild;
}

// Called for all five columns, moved or not. A column whose wild was never moved finds none on the
// layer and only has its page set back to 0.
void TwinBallTheme::MoveWildBackToReel(int x) {
  ui::Ptr<ui::Component> node = EffectNode(x, 0);
  ui::Component* layer = node ? node->parent() : nullptr;
  ui::Ptr<ui::Object> wild = layer ? layer->FindChild("wild") : nullptr;
  if (wild) {
    auto it = _wildOriginalStates.find(x);
    if (it != _wildOriginalStates.end()) {
      // If the reel's view is gone the wild cannot go home; it stays on the layer, and its record
      // is dropped all the same. It is hidden in both cases.
      if (ui::Ptr<ui::Component> home = it->second.parent.lock(); ui::Alive(home)) {
        layer->RemoveChild(*wild);
        home->AddChild(wild);
        wild->SetPosition(it->second.x, it->second.y);
      }
      _wildOriginalStates.erase(it);
    }
    wild->SetVisible(false);
  }
  if (ui::Ptr<ui::Component> reel = MainReelView(x))
    if (ui::Ptr<ui::Controller> page = reel->GetController(0)) page->SetSelectedIndex(0);
}
