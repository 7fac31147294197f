// The bingo's main window: opening and closing, the card and stage display,
// the play button with its auto play, the cycle countdown; a ball's draw and
// flight into the tray, its marking wait, the taps on the card, the chest
// opening and the bingo flow that ends in the stage reward.
//
// Index: [SECTION] window · [SECTION] display · [SECTION] play button ·
// [SECTION] ball draw · [SECTION] taps · [SECTION] bingo flow

#include <algorithm>
#include <utility>

#include "SlotCore/SDK/MakeArrangements.h"
#include "SlotCore/SDK/OrvelSdk.h"
#include "SlotCore/SlotCore/Assets/AssetManager.h"
#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "SlotCore/SlotCore/SlotActivity/ActivityStats.h"
#include "SlotCore/SlotCore/SlotActivity/Bingo/BingoMaster.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotDBCommit.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotTimer.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "SlotCore/SlotCore/TweenHelper.h"
#include "platform/core/Log.h"
#include "platform/json/Write.h"
#include "platform/tween/TweenClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Input.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Window.h"

namespace {

// Does nothing when the component is gone, has too few controllers or lacks the page, so callers
// may pass the result of a failed lookup straight in. On a card cell, controller 0 holds the mark
// (page 1 is marked) and controller 1 the chest (page 1 has one).
void SelectPage(const std::shared_ptr<ui::Component>& c, int controller, int page) {
  if (!ui::Alive(c) || c->numControllers() <= controller) return;
  const auto& ctl = c->ControllerAt(controller);
  if (page >= 0 && page < ctl->pageCount()) ctl->SetSelectedIndex(page);
}

// Gives -1 when the component or controller is missing. Callers compare with page 1, so a missing
// cell reads as neither marked nor holding a chest.
int Page(const std::shared_ptr<ui::Component>& c, int controller) {
  if (!ui::Alive(c) || c->numControllers() <= controller) return -1;
  return c->ControllerAt(controller)->selectedIndex();
}

void SetText(const std::shared_ptr<ui::Component>& c, std::string_view name, const std::string& text) {
  if (!ui::Alive(c)) return;
  if (auto t = c->Child<ui::TextField>(name)) t->SetText(text);
}

void Touch(const std::shared_ptr<ui::Object>& o, bool on) {
  if (ui::Alive(o)) o->SetTouchable(on);
}

// Returns -1 for empty text or any non-digit, signs and spaces included. "47" goes 0, 4, 47. The
// limit is tested before each further digit, so long digit strings are refused well before int
// could overflow.
int ParseNumber(const std::string& text) {
  int v = 0;
  for (char c : text) {
    if (c < '0' || c > '9' || v > 1000) return -1;
    v = v * 10 + (c - '0');
  }
  return text.empty() ? -1 : v;
}

// The centre square carries no number of its own, so both of its text fields are kept hidden.
void HideCenterNumbers(const std::shared_ptr<ui::Component>& centre) {
  if (!ui::Alive(centre)) return;
  for (const char* t : {"num_bingo", "num_nobingo"}) {
    if (auto text = centre->Child<ui::TextField>(t)) text->SetVisible(false);
  }
}

std::string Coins(uint64_t coins) {
  return SlotTools::FormatGoldUnit(num::BigInt(coins), 0, 11);
}

}  // namespace

// [SECTION] window

std::shared_ptr<ui::Component> BingoMaster::Content() const {
  // The other lookups below start here. Once the window is reset or disposed they all return null,
  // which is why callers test the result instead of the window.
  return window && ui::Alive(window) ? window->content() : nullptr;
}

std::shared_ptr<ui::Component> BingoMaster::Board() const {
  auto content = Content();
  return content ? content->Child<ui::Component>("module_board") : nullptr;
}

// Takes a card index, not a board position: the centre, named N_3, is fetched from the board by
// name instead. The result may be null.
std::shared_ptr<ui::Component> BingoMaster::Cell(int cardIndex) const {
  auto board = Board();
  return board ? board->Child<ui::Component>(CellName(cardIndex)) : nullptr;
}

std::shared_ptr<ui::Button> BingoMaster::PlayButton() const {
  auto content = Content();
  return content ? content->Child<ui::Button>("btn_play") : nullptr;
}

std::shared_ptr<ui::Component> BingoMaster::Tray() const {
  auto content = Content();
  return content ? content->Child<ui::Component>("ball_start") : nullptr;
}

// The window is built only when none is held; a second call while it is open shows the same one
// again. The level and asset checks come first, so a refused opening neither reports the event nor
// touches the cycle state.
void BingoMaster::Show() {
  if (!IsUnlocked()) {
    OrvelSdk::Instance().Toast("Unlock at level 10");
    return;
  }
  if (!AssetManager::AssetReady(package, true)) {
    OrvelSdk::Instance().Toast("Downloading");
    return;
  }
  json::OrderedMap m;
  m.Set("event_task_name", "bingo");
  MakeArrangements::TrackEvent("event_participate", m);
  SlotHotMaster::Show();
  EnsureCycleState();
  TakeShopBalls();
  bool intro = false;
  if (!window) {
    // Read only when a new window is made, and acted on after the popup is shown, so the intro
    // comes up over the main window.
    intro = !SlotDB::Default().GetBool(Key("-detail-shown-"), false);
    SlotTools::AddPackage(package);
    // Callbacks that outlive this call test this token before touching the object, since a tween
    // or click may fire after it is gone.
    std::weak_ptr<bool> life = Life();
    window = SlotTools::CreatePopupWindow(
        package, name,
        [this, life] {
          if (!life.expired()) OnWindowClosed();
        },
        true, false, false);
    if (!window || !window->content()) {
      core::Log::Errorf("bingo: the main window \"{}\" of {} cannot be made", name, package);
      window.reset();
      return;
    }
    if (auto close = window->content()->Child<ui::Button>("close")) {
      // Existing handlers are removed so that the button closes through CloseWindow alone, which
      // tidies up before the popup goes away.
      close->onClick.Clear();
      close->onClick.Add([this, life](const ui::TouchEvent&) {
        if (!life.expired()) CloseWindow();
      });
      ui::Input::SetCloseButton(window, close);
    }
    // The numbers go in before the progress, and the buttons are bound last, when the card and
    // ball state they depend on is set up.
    InitBoardNumbers();
    InitTableProgress();
    InitBtn();
  }
  SlotTools::ShowPopupWindow(window, "popup_open", true);
  PlayBingoMusic();
  StartStepCountdown();
  if (intro) ShowCycleIntro();
}

void BingoMaster::CloseWindow() {
  if (!window) return;
  // OnWindowClosed drops the member, so this copy keeps the window alive for the closing call. If
  // the popup's own close callback then fires, it finds no window and returns, and the cleanup
  // runs once.
  std::shared_ptr<ui::Window> w = window;
  OnWindowClosed();
  SlotTools::ClosePopupWindow(w, true);
}

void BingoMaster::OnWindowClosed() {
  if (!window) return;
  // The stops run while the window is still held, because they reach the play button and the tray
  // through it. Resetting it earlier would turn those lookups into null.
  StopAutoPlay();
  ClearPendingBallClick();
  StopStepCountdown();
  CloseChestRewardWindow(true);
  RestoreBingoMusic();
  SlotEvent::Trigger("resume-autospin", std::any());
  window.reset();
  playLongPressGesture = false;
}

// [SECTION] display

void BingoMaster::InitBoardNumbers() {
  const std::vector<int> numbers = GetOrCreateBoardNumbers();
  std::weak_ptr<bool> life = Life();
  for (int i = 0; i < kCells; ++i) {
    auto cell = std::dynamic_pointer_cast<ui::Button>(Cell(i));
    if (!cell) continue;
    // Both text fields get the same number, one for each look of the cell. Taps and hit checks
    // later read the number back from num_nobingo, so that text is working data and must stay a
    // plain number.
    const std::string n = std::to_string(numbers[static_cast<size_t>(i)]);
    SetText(cell, "num_bingo", n);
    SetText(cell, "num_nobingo", n);
    // The handler is stored in the cell itself, so a strong pointer here would make the cell own
    // itself and never be freed.
    std::weak_ptr<ui::Button> weak = cell;
    cell->onClick.Clear();
    cell->onClick.Add([this, life, weak](const ui::TouchEvent&) {
      if (!life.expired()) OnBoardCellClick(weak.lock());
    });
  }
  if (auto board = Board()) HideCenterNumbers(board->Child<ui::Component>("N_3"));
}

// Brings the whole window in line with the current stage p: the step button, the pattern table,
// the reward text, the chest marks and, last, the balls.
void BingoMaster::InitTableProgress() {
  UpdateStepButtonState();
  const int p = GetTableProgressIndex();
  auto content = Content();
  if (auto table = content ? content->Child<ui::Component>("module_table") : nullptr) {
    SelectPage(table, 0, p);
    // Earlier stages may have left another pattern running, so each one is stopped and all 25
    // squares are hidden before the transition for this stage starts on a blank table.
    for (int t = 1; t <= 6; ++t) {
      auto trans = table->GetTransition("type" + std::to_string(t));
      if (trans && trans->playing()) trans->Stop(false, false);
    }
    for (int n = 1; n <= 25; ++n) {
      if (auto child = table->GetChild("n_" + std::to_string(n))) child->SetVisible(false);
    }
    auto trans =
        table->GetTransition("type" + std::to_string(StageDisplayTransitions[static_cast<size_t>(p)]));
    if (trans && !trans->playing()) trans->Play({}, -1);
  }
  // The reward shown is the player's history bet times the stage multiplier: a bet of 1000 with a
  // multiplier of 20 shows 20000.
  SetText(
      content, "coin",
      Coins(SlotTools::HistoryBet() * static_cast<uint64_t>(StageRewardMultipliers[static_cast<size_t>(p)])));
  // Every cell is set, not just those with a chest, so chest marks from an earlier stage are
  // removed too.
  const std::vector<int> chests = GetOrCreateChestPositions(p);
  for (int i = 0; i < kCells; ++i)
    SelectPage(Cell(i), 1, std::find(chests.begin(), chests.end(), i) != chests.end() ? 1 : 0);
  InitBallState(p);
}

// Rebuilds the marks from drawnNumbers, which is the list OnBoardCellClick adds to when a tap
// marks a cell. A ball that was drawn but not tapped is not added there.
void BingoMaster::RefreshBoardHits() {
  for (int i = 0; i < kCells; ++i) {
    auto cell = Cell(i);
    if (!cell) continue;
    auto text = cell->Child<ui::TextField>("num_nobingo");
    // A cell without readable text gives -1. Taps refuse numbers below 1, so they never put that
    // value in the list.
    const int n = text ? ParseNumber(text->text()) : -1;
    SelectPage(cell, 0, std::find(drawnNumbers.begin(), drawnNumbers.end(), n) != drawnNumbers.end() ? 1 : 0);
  }
}

void BingoMaster::UpdateStepButtonState() {
  auto content = Content();
  auto step = content ? content->Child<ui::Component>("btn_step") : nullptr;
  // Completed bingos map to pages in bands: 0 gives page 0, 1 and 2 give page 1, 3 to 5 give page
  // 2, and 6 or more give page 3.
  SelectPage(step, 0, completeCount <= 0 ? 0 : completeCount <= 2 ? 1 : completeCount <= 5 ? 2 : 3);
}

void BingoMaster::InitBtn() {
  auto content = Content();
  if (!content) return;
  std::weak_ptr<bool> life = Life();
  // Replaces the button's click handlers and returns the button, or null when the layout lacks it,
  // so the play button can be given its long press only if it exists.
  auto bind = [&](const char* name, std::function<void()> fn) {
    auto b = content->Child<ui::Button>(name);
    if (!b) return b;
    b->onClick.Clear();
    b->onClick.Add([life, fn = std::move(fn)](const ui::TouchEvent&) {
      if (!life.expired()) fn();
    });
    return b;
  };
  bind("btn_detail", [this] { ShowDetail(); });
  bind("btn_step", [this] { ShowStep(true); });
  if (auto play = bind("btn_play", [this] { OnPlayButtonClick(); })) {
    // A long press starts auto play, while a plain click draws one ball or stops auto play. With
    // no balls left the press leads to the sale, as a click does.
    ui::LongPress* press = play->longPress(LongPressSeconds);
    press->trigger = LongPressSeconds;
    press->onAction.Clear();
    press->onAction.Add([this, life] {
      if (life.expired()) return;
      // The touch's click is cancelled by the toolkit once the press fires.
      if (availableBallCount > 0) {
        StartAutoPlay();
      } else {
        StopAutoPlay();
        ShowSale();
      }
    });
    playLongPressGesture = true;
  }
  RefreshPlayButtonState();
}

void BingoMaster::RefreshPlayButtonState() {
  auto play = PlayButton();
  if (!play) return;
  // Being out of balls wins over auto play: page 1 shows at zero balls even if autoPlaying is
  // still set, otherwise page 2 means auto and page 0 a single draw.
  SelectPage(play, 0, availableBallCount <= 0 ? 1 : autoPlaying ? 2 : 0);
}

// The button is refreshed along with the number because its page depends on the count reaching or
// leaving zero.
void BingoMaster::UpdateAvailableBallCountText() {
  if (!window) return;
  SetText(Tray(), "text_num", std::to_string(availableBallCount));
  RefreshPlayButtonState();
}

// [SECTION] play button

void BingoMaster::OnPlayButtonClick() {
  // The order of the checks matters. A tap still being resolved blocks the button, an empty stock
  // goes to the sale even during auto play, and only then does a click stop auto play or draw a
  // ball.
  if (boardClickResolving) return;
  if (availableBallCount <= 0) {
    StopAutoPlay();
    ShowSale();
    return;
  }
  if (autoPlaying) {
    StopAutoPlay();
    return;
  }
  SpinBall();
}

void BingoMaster::StartAutoPlay() {
  if (autoPlaying || !window || ballMoving || boardClickResolving || availableBallCount <= 0) return;
  // Set before SpinBall, which leaves the button touchable only when auto play is on; otherwise
  // the player could not stop it during the first flight.
  autoPlaying = true;
  RefreshPlayButtonState();
  SpinBall();
}

// Cancels only the delay before the next draw. A ball in flight still lands, and its marking wait
// still runs. Calling it when auto play is off is harmless.
void BingoMaster::StopAutoPlay() {
  autoPlaying = false;
  autoPlayTweener.Kill();
  autoPlayTweener = {};
  RefreshPlayButtonState();
}

// The common end of a ball's turn. It gives the button back and, in auto play, books the next draw
// after AutoPlayInterval. A null button falls back to the one in the window.
void BingoMaster::ContinueAutoPlayOrEnableButton(std::shared_ptr<ui::Button> playButton) {
  if (!window) return;
  Touch(playButton ? playButton : PlayButton(), true);
  if (!autoPlaying) {
    RefreshPlayButtonState();
    return;
  }
  if (availableBallCount <= 0) {
    StopAutoPlay();
    return;
  }
  autoPlayTweener.Kill();
  std::weak_ptr<bool> life = Life();
  // Auto play may be stopped, the window closed or the balls used up during the delay, so all
  // three are checked again when it ends.
  autoPlayTweener = TweenHelper::Delay(AutoPlayInterval, [this, life] {
    if (life.expired()) return;
    autoPlayTweener = {};
    if (!autoPlaying || !window) return;
    if (availableBallCount <= 0) {
      StopAutoPlay();
    } else {
      SpinBall();
    }
  });
}

// Re-arms itself every second for as long as the main window is held. EnsureCycleState runs on
// each tick, even when the step window is not open to show the time.
void BingoMaster::RefreshStepCountdown() {
  if (!window) return;
  EnsureCycleState();
  if (stepWindow && ui::Alive(stepWindow) && stepWindow->content()) {
    if (auto t = stepWindow->content()->Child<ui::TextField>("Time")) {
      // Clamped so that a cycle already past its end shows zero: an end of 1000 at time 1005 gives
      // 0, not -5.
      const int32_t left = std::max<int32_t>(0, cycleEndTime - SlotTools::GetNowTime());
      t->SetVar("time", SlotTimer::Format(left, SlotTimerField::HMS)).ApplyVars();
    }
  }
  stepCountdownTweener.Kill();
  std::weak_ptr<bool> life = Life();
  stepCountdownTweener = TweenHelper::Delay(1.0f, [this, life] {
    if (!life.expired()) RefreshStepCountdown();
  });
}

void BingoMaster::StopStepCountdown() {
  stepCountdownTweener.Kill();
  stepCountdownTweener = {};
}

void BingoMaster::StartStepCountdown() {
  // Stopping first keeps a single chain of ticks when Show is called with the window already open.
  StopStepCountdown();
  RefreshStepCountdown();
}

// [SECTION] ball draw

void BingoMaster::SetBallData(const std::shared_ptr<ui::Component>& ball, int number) {
  if (!ui::Alive(ball)) return;
  // Fifteen numbers share a page: 1 to 15 give page 0, 16 to 30 page 1, and 75 gives page 4.
  // Numbers start at 1, hence the subtraction.
  SelectPage(ball, 0, (number - 1) / 15);
  SetText(ball, "num_bingo", std::to_string(number));
  if (auto bar = ball->Child<ui::ProgressBar>("time")) bar->SetVisible(false);
}

void BingoMaster::RefreshBallSlots() {
  auto tray = Tray();
  if (!tray) return;
  if (auto ball = tray->Child<ui::Component>("ball_start")) {
    ball->SetVisible(false);
    ball->SetScale(1, 1);
  }
  // Slot 1 shows the newest ball and higher slots older ones. With three balls, slot 1 reads index
  // 2 and slot 3 index 0. Slots past the count are hidden, and balls older than kTraySlots have no
  // slot.
  const int c = static_cast<int>(ballSlotNumbers.size());
  for (int i = 1; i <= kTraySlots; ++i) {
    auto slot = tray->Child<ui::Component>("ball_" + std::to_string(i));
    if (!slot) continue;
    const bool shown = i <= c;
    slot->SetVisible(shown);
    const float scale = shown && i == 1 ? LatestBallScale : 1.0f;
    slot->SetScale(scale, scale);
    if (shown) SetBallData(slot, ballSlotNumbers[static_cast<size_t>(c - i)]);
    if (auto bar = slot->Child<ui::ProgressBar>("time")) bar->SetVisible(false);
  }
}

// Draws one ball: pays for it, saves it, then animates the flight and the shift of the tray. The
// two moving flags keep a second draw out until the ball lands.
void BingoMaster::SpinBall() {
  if (ballMoving || ballSlotMoving || !window || boardClickResolving) return;
  if (availableBallCount <= 0) {
    StopAutoPlay();
    ShowSale();
    return;
  }
  AddAvailableBallCount(-1);
  ActivityStats::Count(package, "balls spent");
  ballMoving = true;
  ballSlotMoving = true;
  // In auto play the button stays touchable so a click can stop it; for a single draw it is locked
  // until the turn is over.
  Touch(PlayButton(), autoPlaying);
  const int p = GetTableProgressIndex();
  const int number = DrawBallNumber();
  // The drawn number is added to the plan and saved before the animation starts, so the draw does
  // not depend on the flight finishing.
  stageBallPlan.push_back(number);
  SaveBallPlan(p);
  PlayBingoNumberSound(number);

  auto tray = Tray();
  auto ball = tray ? tray->Child<ui::Component>("ball_start") : nullptr;
  // Resting positions are noted before any tween moves the slots, because landing puts every slot
  // back on them.
  std::vector<std::shared_ptr<ui::Component>> slots;
  std::vector<ui::Vec2> at;
  for (int i = 1; tray && i <= kTraySlots; ++i) {
    auto slot = tray->Child<ui::Component>("ball_" + std::to_string(i));
    slots.push_back(slot);
    at.push_back(slot ? slot->position() : ui::Vec2{});
  }
  const ui::Vec2 ballAt = ball ? ball->position() : ui::Vec2{};
  if (ball) {
    SetBallData(ball, number);
    ball->SetScale(LatestBallScale, LatestBallScale);
    ball->SetVisible(true);
    if (auto bar = ball->Child<ui::ProgressBar>("time")) {
      bar->SetMax(100);
      bar->SetValue(100);
      bar->SetVisible(true);
    }
    if (auto skel = ball->Child<ui::SkeletonLoader>("skeleton_showball")) {
      skel->SetVisible(true);
      std::weak_ptr<ui::SkeletonLoader> weakSkel = skel;
      SkeletonLoaderExtend::SafelyPlayOnce(skel, "yaoyaoji4", [weakSkel] {
        if (auto s = weakSkel.lock(); ui::Alive(s)) s->SetVisible(false);
      });
    }
  }
  tween::TweenClock& clock = tween::TweenClock::ui();
  // Only slots that hold a ball are moved. With two balls in the tray, slots 1 and 2 slide and the
  // rest stay still.
  const size_t moving = std::min(static_cast<size_t>(kTraySlots), ballSlotNumbers.size());
  for (size_t i = 0; i < moving && i < slots.size(); ++i) {
    auto slot = slots[i];
    if (!ui::Alive(slot)) continue;
    // Each slot slides to the next one's place. The last has no neighbour, so it goes one more
    // step of the same size: with the last two at x 300 and 400 it moves to 500. This needs at
    // least two tray slots.
    const ui::Vec2 to = i + 1 < at.size() ? at[i + 1] : at.back() + (at.back() - at[at.size() - 2]);
    std::weak_ptr<ui::Component> weak = slot;
    clock
        .To<ui::Vec2>(at[i], to, BallMoveDuration,
                      [weak](ui::Vec2 v) {
                        if (auto s = weak.lock(); ui::Alive(s)) s->SetPosition(v);
                      })
        .SetEase(tween::Ease::OutQuad)
        .SetTarget(core::WeakDisposable(slot));
    // Slot 1 holds the enlarged newest ball, so it shrinks to normal size as it moves to second
    // place.
    const float from = slot->scale().x;
    clock
        .To<float>(from, 1.0f, BallMoveDuration,
                   [weak](float s) {
                     if (auto o = weak.lock(); ui::Alive(o)) o->SetScale(s, s);
                   })
        .SetEase(tween::Ease::OutQuad)
        .SetTarget(core::WeakDisposable(slot));
  }
  std::weak_ptr<bool> life = Life();
  std::weak_ptr<ui::Component> weakBall = ball;
  // Runs when the flight ends. If the window was closed meanwhile, it still clears both flags,
  // since leaving them set would block every later draw.
  auto landed = [this, life, weakBall, ballAt, slots, at, number, p] {
    if (life.expired()) return;
    if (!window) {
      ballMoving = false;
      ballSlotMoving = false;
      return;
    }
    if (auto b = weakBall.lock(); ui::Alive(b)) {
      b->SetPosition(ballAt);
      b->SetScale(1, 1);
      b->SetVisible(false);
    }
    // The slots jump back to their places and are relabelled in the same step, so the shift looks
    // continuous. A tray showing 12, 7 that receives 40 then reads 40, 12, 7.
    for (size_t i = 0; i < slots.size(); ++i) {
      if (ui::Alive(slots[i])) slots[i]->SetPosition(at[i]);
    }
    ballSlotNumbers.push_back(number);
    RefreshBallSlots();
    ballMoving = false;
    ballSlotMoving = false;
    StartPendingBallClick(p, number, PlayButton());
  };
  if (ball && !at.empty()) {
    clock
        .To<ui::Vec2>(ballAt, at[0], BallMoveDuration,
                      [weakBall](ui::Vec2 v) {
                        if (auto b = weakBall.lock(); ui::Alive(b)) b->SetPosition(v);
                      })
        .SetEase(tween::Ease::OutQuad)
        .OnComplete(landed);
  } else {
    // Without the ball's graphic, the landing still happens after the same time, so the turn goes
    // on as usual.
    TweenHelper::Delay(BallMoveDuration, landed);
  }
}

// Opens the time in which the landed ball is the pending one. There is one pending ball at a time,
// so an earlier timer is stopped first.
void BingoMaster::StartPendingBallClick(int p, int number, std::shared_ptr<ui::Button> playButton) {
  StopPendingBallTimer();
  pendingBallNumber = number;
  pendingBallProgressIndex = p;
  pendingBallPlayButton = std::move(playButton);
  auto tray = Tray();
  // After RefreshBallSlots the ball just landed sits in slot 1, so its countdown bar is the one
  // used.
  auto slot = tray ? tray->Child<ui::Component>("ball_1") : nullptr;
  std::shared_ptr<ui::ProgressBar> bar = slot ? slot->Child<ui::ProgressBar>("time") : nullptr;
  if (bar) {
    bar->SetMax(100);
    bar->SetValue(100);
    bar->SetVisible(true);
  }
  std::weak_ptr<ui::ProgressBar> weakBar = bar;
  std::weak_ptr<bool> life = Life();
  // One tween both drains the bar and ends the wait. It runs even without a bar, so the turn ends
  // on time whatever the layout holds. Halfway through, the value is 50.
  pendingBallTimer = tween::TweenClock::ui()
                         .To<float>(100.0f, 0.0f, BallClickDuration,
                                    [weakBar](float v) {
                                      if (auto b = weakBar.lock(); ui::Alive(b)) b->SetValue(v);
                                    })
                         .SetEase(tween::Ease::Linear)
                         .OnComplete([this, life] {
                           if (life.expired()) return;
                           pendingBallTimer = {};
                           FinishBallWait();
                         });
}

void BingoMaster::StopPendingBallTimer() {
  pendingBallTimer.Kill();
  pendingBallTimer = {};
}

void BingoMaster::FinishBallWait() {
  // Copied first, because ClearPendingBallClick resets the stored button.
  std::shared_ptr<ui::Button> button = pendingBallPlayButton;
  ClearPendingBallClick();
  ballMoving = false;
  ContinueAutoPlayOrEnableButton(button);
  MaybeShowSaleIfNoBalls(true);
}

// Returns to the idle values, number 0 and progress index -1, which other methods test for. It
// hides the bar on every tray ball and may be called when nothing is pending.
void BingoMaster::ClearPendingBallClick() {
  StopPendingBallTimer();
  pendingBallNumber = 0;
  pendingBallProgressIndex = -1;
  pendingBallPlayButton.reset();
  auto tray = Tray();
  if (!tray) return;
  auto hide = [](const std::shared_ptr<ui::Component>& ball) {
    if (auto bar = ball ? ball->Child<ui::ProgressBar>("time") : nullptr) bar->SetVisible(false);
  };
  hide(tray->Child<ui::Component>("ball_start"));
  for (int i = 1; i <= kTraySlots; ++i)
    hide(tray->Child<ui::Component>("ball_" + std::to_string(i)));
}

void BingoMaster::MaybeShowSaleIfNoBalls(bool playNoBallsSound) {
  // The sale waits until no ball is pending, so the last ball can still be marked before the offer
  // covers the card.
  if (!window || saleWindow || availableBallCount > 0 || pendingBallTimer.IsActive() ||
      pendingBallNumber != 0)
    return;
  if (playNoBallsSound) PlayBingoSound("popup_noballs");
  ShowSale();
}

// [SECTION] taps

void BingoMaster::OnBoardCellClick(const std::shared_ptr<ui::Component>& cell) {
  if (!ui::Alive(cell) || !window || boardClickResolving) return;
  auto text = cell->Child<ui::TextField>("num_nobingo");
  const int number = text ? ParseNumber(text->text()) : -1;
  if (number < 1) return;
  // A marked cell is refused, which keeps a number from being added to drawnNumbers twice by
  // repeated taps.
  if (Page(cell, 0) == 1 || !IsMarkable(number)) return;
  const int p = GetTableProgressIndex();
  // The button, the chest flag and the pending hit are all read before anything is cleared.
  // ClearPendingBallClick zeroes the pending number, so a later check would miss the hit.
  std::shared_ptr<ui::Button> button = pendingBallPlayButton ? pendingBallPlayButton : PlayButton();
  const bool chest = Page(cell, 1) == 1;
  const bool pendingHit = pendingBallTimer.IsActive() && number == pendingBallNumber;
  // Blocks further taps, draws and auto play until this tap is resolved, which may span several
  // animations. Any path that ends the tap has to reach EndBoardClickResolve.
  boardClickResolving = true;
  autoPlayTweener.Kill();
  autoPlayTweener = {};
  Touch(PlayButton(), false);
  PlayBingoSound("num_click");
  // The mark and what it pays (a chest, a line's reward) go in together.
  SlotCommit::Hold(this);
  drawnNumbers.push_back(number);
  // Saved before the chest animation, so the mark is kept even if the window closes while the box
  // is opening.
  SaveDrawnNumbers(p);
  if (chest) {
    // The wait ends here, or its timer could run out during the chest animation and start the next
    // draw underneath it.
    ClearPendingBallClick();
    ballMoving = true;
    std::weak_ptr<bool> life = Life();
    std::weak_ptr<ui::Component> weakCell = cell;
    PlayChestOpenAnimation(cell, [this, life, weakCell, p, button, pendingHit] {
      if (life.expired()) return;
      if (!window) {
        ballMoving = false;
        EndBoardClickResolve();
        return;
      }
      SelectPage(weakCell.lock(), 0, 1);
      HandleBoardNumberResult(p, button, true, pendingHit);
    });
    return;
  }
  SelectPage(cell, 0, 1);
  HandleBoardNumberResult(p, button, false, pendingHit);
}

void BingoMaster::PlayChestOpenAnimation(const std::shared_ptr<ui::Component>& cell,
                                         std::function<void()> done) {
  std::vector<std::shared_ptr<ui::Object>> hidden;
  for (const char* n : {"n3", "num_bingo", "num_nobingo"}) {
    if (auto o = cell->GetChild(n)) {
      o->SetVisible(false);
      hidden.push_back(o);
    }
  }
  // A cell without the box skeleton calls done at once, inside this call, so the caller must have
  // its state ready before calling.
  auto box = cell->Child<ui::SkeletonLoader>("box_open");
  if (!box) {
    done();
    return;
  }
  box->SetVisible(true);
  PlayBingoSound("box_open");
  if (auto* state = box->statePtr()) SkeletonLoaderExtend::SetFirstFrame(state);
  std::weak_ptr<ui::SkeletonLoader> weakBox = box;
  SkeletonLoaderExtend::SafelyPlayOnce(box, "bingo_1", [weakBox, hidden, done = std::move(done)] {
    for (const auto& o : hidden) {
      if (ui::Alive(o)) o->SetVisible(true);
    }
    if (auto b = weakBox.lock(); ui::Alive(b)) b->SetVisible(false);
    done();
  });
}

// Decides what follows a mark: a finished line, a chest alone, a number other than the pending
// one, or the pending ball itself. The last two end the tap here, while the others carry on
// through reward windows.
void BingoMaster::HandleBoardNumberResult(int p, std::shared_ptr<ui::Button> button, bool hitChest,
                                          bool pendingHit) {
  if (!window) {
    ballMoving = false;
    ballSlotMoving = false;
    EndBoardClickResolve();
    return;
  }
  const bool complete = IsTargetLineComplete(p);
  // Worked out from the history bet and the chest multiplier of this stage: a bet of 500 with a
  // multiplier of 4 pays 2000.
  const uint64_t chestCoins =
      SlotTools::HistoryBet() * static_cast<uint64_t>(StageChestRewardMultipliers[static_cast<size_t>(p)]);
  std::weak_ptr<bool> life = Life();
  if (complete) {
    StopAutoPlay();
    ClearPendingBallClick();
    if (hitChest) {
      // The chest is shown first and the line flow starts from its callback, so the two rewards do
      // not overlap.
      ShowChestReward(chestCoins, [this, life, p] {
        if (!life.expired()) StartFinishedLineFlow(p);
      });
    } else {
      StartFinishedLineFlow(p);
    }
  } else if (hitChest) {
    ShowChestReward(chestCoins, {});
  } else if (!pendingHit) {
    EndBoardClickResolve();
    Touch(button, true);
    // Marking some other number leaves a running wait alone. If no wait is left, the next draw
    // must be booked again, because the tap killed the auto play delay.
    if (pendingBallTimer.IsActive() || pendingBallNumber != 0) {
      RefreshPlayButtonState();
    } else {
      ContinueAutoPlayOrEnableButton(button);
    }
    return;
  } else {
    ClearPendingBallClick();
    // Must come before SpinBall, which refuses to draw while a tap is being resolved.
    EndBoardClickResolve();
    if (availableBallCount <= 0) {
      ContinueAutoPlayOrEnableButton(button);
      MaybeShowSaleIfNoBalls(true);
    } else {
      Touch(button, true);
      if (autoPlaying) {
        // A pending hit in auto play draws the next ball at once, without waiting for
        // AutoPlayInterval.
        ballMoving = false;
        SpinBall();
      } else {
        RefreshPlayButtonState();
      }
    }
  }
  // A draw started just above, or a ball still in flight, has ballSlotMoving set, and then
  // ballMoving must stay set until the landing clears both.
  if (!ballSlotMoving) ballMoving = false;
}

// The return value says whether the cell has a chest, not whether it was found. False covers both
// a plain cell and no match, so check hitCell, which is null when the number is not on the card.
bool BingoMaster::FindBoardNumberCell(int number, std::shared_ptr<ui::Component>& hitCell) {
  hitCell.reset();
  for (int i = 0; i < kCells; ++i) {
    auto cell = Cell(i);
    auto text = cell ? cell->Child<ui::TextField>("num_nobingo") : nullptr;
    if (text && ParseNumber(text->text()) == number) {
      hitCell = cell;
      return Page(cell, 1) == 1;
    }
  }
  return false;
}

// [SECTION] bingo flow

void BingoMaster::StartFinishedLineFlow(int p) {
  if (!window) {
    EndBoardClickResolve();
    return;
  }
  Touch(PlayButton(), false);
  std::weak_ptr<bool> life = Life();
  // The short pause leaves the last mark visible before the line flashes. The window may close
  // during it, so it is checked again, and the tap is ended if it is gone.
  TweenHelper::Delay(0.8f, [this, life, p] {
    if (life.expired()) return;
    if (!window) {
      EndBoardClickResolve();
      return;
    }
    FlashFinishedCells(p, [this, life, p] {
      if (!life.expired()) PlayBingoFinishAnimation(p);
    });
  });
}

// Blinks the winning line's cells twice and then calls done. With no valid target line or no
// cells, done runs at once so the bingo flow still goes on.
void BingoMaster::FlashFinishedCells(int p, std::function<void()> done) {
  std::vector<std::weak_ptr<ui::Component>> cells;
  auto board = Board();
  const std::vector<int>& lines = StageWinningLines(p);
  if (board && targetLineIndex >= 0 && targetLineIndex < static_cast<int>(lines.size())) {
    // The stage's list holds pattern numbers counted from 1. If targetLineIndex is 2 and that
    // entry is 7, the pattern used is at index 6.
    for (int code : WinningPatterns()[static_cast<size_t>(lines[static_cast<size_t>(targetLineIndex)] - 1)]) {
      const int at = CardIndexOfCode(code);
      // Code 33 is the centre, which is looked up by name; a code with no card index is skipped.
      auto cell = code == 33 ? board->Child<ui::Component>("N_3") : at >= 0 ? Cell(at) : nullptr;
      if (cell) cells.push_back(cell);
    }
  }
  if (cells.empty()) {
    done();
    return;
  }
  std::weak_ptr<ui::Component> centre = board->Child<ui::Component>("N_3");
  auto show = [cells, centre](bool on) {
    for (const auto& w : cells) {
      if (auto c = w.lock(); ui::Alive(c)) c->SetVisible(on);
    }
    // Repeated on every change so the centre's number fields stay hidden when the square is shown
    // again.
    HideCenterNumbers(centre.lock());
  };
  // Cells go off at 0 s, on at 0.25, off at 0.5 and on at 0.75, when done is called with
  // everything visible.
  show(false);
  tween::Sequence seq = tween::TweenClock::ui().NewSequence();
  seq.AppendInterval(0.25).AppendCallback([show] { show(true); });
  seq.AppendInterval(0.25).AppendCallback([show] { show(false); });
  seq.AppendInterval(0.25).AppendCallback([show, done = std::move(done)] {
    show(true);
    done();
  });
}

void BingoMaster::PlayBingoFinishAnimation(int p) {
  if (!window) {
    EndBoardClickResolve();
    return;
  }
  // This bingo is not counted yet, hence the plus one: with 4 completed, the test is made for 5.
  // It must be worked out before CompleteBingo.
  const bool big = IsBigStageCompleteCount(completeCount + 1);
  auto content = Content();
  auto skel = content ? content->Child<ui::SkeletonLoader>("skeleton_bingo") : nullptr;
  // The stage reward reads p as the bingo found it, before the count moves it on.
  if (!skel) {
    if (!big) CompleteBingo();
    ShowStageReward(p, big);
    return;
  }
  skel->SetVisible(true);
  PlayBingoSound("bingo");
  // An ordinary bingo is counted before the animation plays, so it does not depend on the
  // animation reaching its end. A big one is not counted here; ShowStageReward is told through the
  // flag.
  if (!big) CompleteBingo();
  std::weak_ptr<bool> life = Life();
  std::weak_ptr<ui::SkeletonLoader> weakSkel = skel;
  SkeletonLoaderExtend::SafelyPlayOnce(skel, "bingozi", [this, life, weakSkel, p, big] {
    if (auto s = weakSkel.lock(); ui::Alive(s)) s->SetVisible(false);
    if (!life.expired()) ShowStageReward(p, big);
  });
}
