// The free-game window: announces a won free game (with an offer of five
// more spins for a rewarded video), starts the free spins, and after them
// shows the rolled total win and collects it. One window per game screen,
// kept for every free game of the screen; two styles.
//
// Index: [SECTION] helpers · [SECTION] old style · [SECTION] new style

#include <any>
#include <memory>
#include <string>
#include <utility>

#include "SlotCore/Debug/SlotTrace.h"
#include "SlotCore/SDK/ADSDK.h"
#include "SlotCore/SDK/MakeArrangements.h"
#include "SlotCore/SDK/TaskTypeController.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotEvent/NewSlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEventCmd.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotEvent/TaskEvent.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/GameUI/GameUIKit.h"
#include "ThemeGame/GameUI/SlotGameUI.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SlotGameExtend.h"
#include "ThemeGame/SlotRespin/SlotRespinMaster.h"
#include "platform/core/Log.h"
#include "platform/core/TextUtil.h"
#include "platform/json/Write.h"
#include "platform/tween/TweenClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controller.h"
#include "platform/ui/PackageRegistry.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

// What one screen's free-game window keeps between its messages.
struct FreeGameWindow {
  // Owning pointers: this state keeps the window and its children, so click handlers that a child
  // stores must hold the state weakly, or the two would keep each other alive.
  ui::Ptr<ui::Window> win;
  // Content of `win`, left null when the window could not be made. Found() checks it before either
  // style uses it unguarded.
  ui::Ptr<ui::Component> w;
  // Carries the total win in both styles. The new style also writes the spin count here while
  // announcing, so its contents depend on which message came last.
  ui::Ptr<ui::TextField> freeWinGold;
  ui::Ptr<ui::TextField> freeGamesText;
  ui::Ptr<ui::TextField> freeCount;
  ui::Ptr<ui::TextField> freeCountText;
  ui::Ptr<ui::Component> freeGamesTxtComp;
  ui::Ptr<ui::Object> freeWinGoldBg;
  ui::Ptr<ui::Object> freeCountBg;
  ui::Ptr<ui::Button> startBtn;
  // The new style's single main button. The page of its first controller ("yes", "none" or
  // "collect") decides what a tap does, see NewButton.
  ui::Ptr<ui::Button> button;
  ui::Ptr<ui::Button> adBtn;
  ui::Ptr<ui::Button> closeBtn;
  // Spins announced for the current free game. The video bonus rolls from here: with 10 announced,
  // the count runs from 10 to 15.
  int32_t winCount = 0;
  // The new style's total-win roll (tween id 1).
  tween::Sequence winRoll;
  // The result shown has been collected: a second collect does nothing.
  bool collected = true;
  // The free game announced has started: a start tapped while the video's
  // extra spins roll, and the start the roll then fires, start it once.
  bool started = true;
};

namespace {

// [SECTION] helpers

using State = std::shared_ptr<FreeGameWindow>;
using Weak = std::weak_ptr<FreeGameWindow>;

// Delay between collecting and FREE_GAME_CLOSED, used by both styles.
constexpr double kClosedDelay = 2.0;

void TrackVideo(const char* condition) {
  json::OrderedMap m;
  m.Set("video_condition", condition);
  m.Set("video_mode", "freespin_ad");
  MakeArrangements::TrackEventWithPlayerInfo("ads_video_trigger", m);
}

// Raises "win" twice with different payloads, a plain "free" value and a TaskEvent for one
// "freegame" with the game's id, so handlers of either payload are served.
void RaiseWin() {
  SlotGame* game = SlotGame::Inst();
  SlotEvent::Trigger("win", UniValue("free"));
  SlotEvent::Trigger("win", std::any(TaskEvent("win", "freegame", game ? game->GetGameId() : "", 1)));
}

// Asked afresh at each use, not stored, so delayed callbacks use the total as it stands when they
// run. Gives 0 when there is no game.
uint64_t TotalWin() {
  SlotGame* game = SlotGame::Inst();
  return game ? game->GetTotalWin() : 0;
}

// Borrowed from the game, which owns the theme. Use the pointer at once and fetch it again after
// other calls; don't keep it across callbacks.
SlotGameTheme<>* Theme() {
  SlotGame* game = SlotGame::Inst();
  return game ? game->gameTheme.get() : nullptr;
}

// The button's one click action, noted in the trace as a tap.
void SetAction(const ui::Ptr<ui::Button>& btn, std::function<void()> fn) {
  if (!ui::Alive(btn)) return;
  // The name is copied into the action, so the action needs no pointer back to the button that
  // stores it.
  std::string name = btn->name;
  btn->clickAction = [name, fn = std::move(fn)](const ui::TouchEvent&) {
    SlotTrace::Note("button", "tap", name);
    if (fn) fn();
  };
}

// Clicks from code take the same path as the player's taps, so start logic lives only in the click
// handlers.
void Fire(const ui::Ptr<ui::Button>& btn, bool actionOnly) {
  if (ui::Alive(btn)) btn->FireClick(false, actionOnly);
}

// Closes only a window that is on screen. Starting or collecting without having shown it, as
// happens when Found() fails, therefore skips the close.
void Hide(const State& s) {
  if (ui::Alive(s->win) && s->win->showing()) SlotTools::ClosePopupWindow(s->win, false);
}

// "FreeGame" of the theme's own package when it has one, else the shared window.
ui::Ptr<ui::Window> MakeWindow(const std::string& themePackage, std::function<void()> closeAction) {
  auto& registry = ui::PackageRegistry::Inst();
  // The package has to be added before the lookup below, or the theme's own "FreeGame" would not
  // be found and the shared window would be used.
  SlotTools::AddPackage(themePackage);
  const bool own = registry.GetItem(themePackage, "FreeGame") != nullptr;
  return SlotTools::CreatePopupWindow(own ? themePackage : "GameUI", own ? "FreeGame" : "Window_FreeGame",
                                      std::move(closeAction), true, true, false);
}

// Plain decimal, for the spin counts.
tween::Sequence RollCount(const ui::Ptr<ui::TextField>& text, int32_t from, int32_t to,
                          std::function<void()> done) {
  // Held weakly so a roll still running does not keep the text field alive after its window has
  // gone.
  std::weak_ptr<ui::TextField> weak = text;
  return SlotTools::CreateFlipNumberAction(
      1, 60, num::BigInt(from), num::BigInt(to),
      [weak](const num::BigInt& v) { gameui::SetText(weak.lock(), v.ToString()); }, std::move(done));
}

// Decides whether the window can be shown at all. A window without its buttons would leave the
// player stuck, so on false the callers start or collect directly. Only the parts needed to go on
// are checked; other missing children are tolerated.
bool Found(const State& s, bool newStyle) {
  const char* what = nullptr;
  if (!ui::Alive(s->w)) {
    what = "its content";
  } else if (newStyle && (!s->button || !s->closeBtn)) {
    what = "\"Button\" and \"bt_close\"";
  } else if (!newStyle && (!s->startBtn || !s->w->FindChild("collect"))) {
    what = "\"start\" and \"collect\"";
  }
  // No missing part was named, so the window is usable.
  if (!what) return true;
  core::Log::Errorf("SlotGameUI: the free-game window lacks {}; free games start and collect at once", what);
  return false;
}

// [SECTION] old style

void OldStart(const State& s) {
  // Taps, the window's close action and the end of the bonus roll can all arrive here. The first
  // one after an announcement wins, and the rest do nothing until OldAnnounce clears the flag.
  if (s->started) return;
  s->started = true;
  Hide(s);
  if (SlotGameTheme<>* t = Theme()) t->OnStartFreeGame();
  SlotUIMaster::Inst().Trigger(SlotUIMSG::START_FREE_GAME);
}

void OldCollect(const State& s) {
  if (s->collected) return;
  s->collected = true;
  // The theme hears of the end twice: here, before the window closes, and through OnEndFreeGame2
  // after the events below have been sent.
  if (SlotGameTheme<>* t = Theme()) t->OnEndFreeGame();
  Hide(s);
  SlotAudio::Inst().PlayMusic("bg", false, true);
  SlotUIMaster::Inst().TriggerGold(num::BigInt(TotalWin()));
  // Captures nothing, so the closing message still goes out if this window's state has been
  // released in the meantime.
  SlotTools::LaterCall(static_cast<float>(kClosedDelay), [] {
    SlotUIMaster::Inst().Trigger(SlotUIMSG::FREE_GAME_CLOSED);
    TaskTypeController::EndFreeGameTrigger(TotalWin());
  });
  SlotEvent::Trigger("get_freegame_reward", UniValue(0));
  SlotUIMaster::Inst().Trigger(SlotUIMSG::UPDATE_CLIMB_COIN);
  NewSlotEvent::Trigger(SlotEventCmd::OnEndFreeGame);
  if (SlotGameTheme<>* t = Theme()) t->OnEndFreeGame2();
}

// Runs the video offer. On a reward it adds five spins, rolls the shown count up, then fires the
// start button, which leads back to OldStart. Without a reward the window simply stays open.
void OldAd(const Weak& weak) {
  State s = weak.lock();
  if (!s) return;
  TrackVideo("click_video");
  if (ui::Alive(s->adBtn)) s->adBtn->SetTouchable(false);
  // Shared by all copies of the callback, and new for each video, so one video's answer cannot
  // block the next one's.
  auto answered = std::make_shared<bool>(false);
  SlotTools::ShowRewardAd("freespin_ad", [weak, answered](bool rewarded) {
    State st = weak.lock();
    if (!st) return;
    // Restored before the answer is judged, so a video without a reward leaves the offer open for
    // another try.
    if (ui::Alive(st->adBtn)) st->adBtn->SetTouchable(true);
    // A late or repeated answer adds the spins once.
    if (!rewarded || *answered || !ui::Alive(st->win) || !st->win->showing()) return;
    *answered = true;
    if (SlotGameTheme<>* t = Theme()) t->OnStartFreeGame();
    if (SlotGame* game = SlotGame::Inst()) game->UpdateFreeSpin(int32_t{5});
    RollCount(st->freeCount, st->winCount, st->winCount + 5, [weak] {
      if (State st2 = weak.lock()) Fire(st2->startBtn, false);
    });
  });
}

void OldAnnounce(const State& s, int32_t n) {
  SlotGame* game = SlotGame::Inst();
  GameState::Inst().isFreeing = true;
  RaiseWin();
  TrackVideo("show_button");
  gameui::SetText(s->freeCount, std::to_string(n));
  s->winCount = n;
  // Must be cleared before the Found() check: the fallback calls OldStart, which returns at once
  // while the flag is set.
  s->started = false;
  if (!Found(s, false)) {
    OldStart(s);
    return;
  }
  SlotTools::ShowPopupWindow(s->win, "popup_open", true);
  if (SlotGameTheme<>* t = Theme()) t->PlayShowFreeSoundStart();
  if (game) game->OnEnterFreeGame();
  const auto def = game ? game->GetFreeGame() : nullptr;
  // Extra spins are offered only if a rewarded video is ready, the free game is of type "normal"
  // and the game is not already in free spins. Page 2 of "c1" is then chosen, otherwise page 1.
  const bool offer =
      ADSDK::HasRewardedAd() && def && def->_type == "normal" && game && !SlotGameExtend::IsFreeSpin(*game);
  if (ui::Ptr<ui::Controller> c1 = s->w->FindController("c1")) c1->SetSelectedIndex(offer ? 2 : 1);
}

void OldResult(const Weak& weak, int32_t total) {
  State s = weak.lock();
  if (!s) return;
  // Reset before the game is checked, so the flag does not stay set when there is no game.
  GameState::Inst().isFreeing = false;
  SlotGame* game = SlotGame::Inst();
  if (!game) return;
  s->collected = false;
  // The result waits for the big-win step to call back. The state may be gone by then, so it is
  // locked again and the window checked inside the callback.
  SlotGameExtend::TriggerBigWin(*game, TotalWin(), [weak, total] {
    State st = weak.lock();
    if (!st) return;
    if (!Found(st, false)) {
      OldCollect(st);
      return;
    }
    gameui::SelectPage(st->w, "c1", "coin");
    if (st->freeGamesText) gameui::SetText(st->freeGamesText, std::to_string(total));
    gameui::Roll(st->freeWinGold, 1, 120, num::BigInt(0), num::BigInt(TotalWin()));
    SlotAudio::Inst().PlayMusic("bg", false, true);
    SlotTools::ShowPopupWindow(st->win, "popup_open", true);
    if (SlotGameTheme<>* t = Theme()) t->PlayShowFreeSoundEnd();
    if (SlotGame* g = SlotGame::Inst()) g->OnLeaveFreeGame();
  });
}

// [SECTION] new style

void NewStart(const State& s) {
  SlotUIMaster::Inst().Trigger(SlotUIMSG::START_FREE_GAME);
  Hide(s);
}

void NewCollect(const State& s) {
  if (s->collected) return;
  s->collected = true;
  Hide(s);
  // The coins are credited from the callback, once the win step has finished, and only then is
  // FREE_GAME_CLOSED scheduled.
  SlotUIMaster::Inst().TriggerWin(
      TotalWin(),
      [] {
        SlotAudio::Inst().PlayMusic("bg", true, true);
        SlotUIMaster::Inst().TriggerGold(num::BigInt(TotalWin()));
        SlotTools::LaterCall(static_cast<float>(kClosedDelay),
                             [] { SlotUIMaster::Inst().Trigger(SlotUIMSG::FREE_GAME_CLOSED); });
        SlotEvent::Trigger("get_freegame_reward", UniValue(0));
      },
      true);
}

// A missing button, or one without a controller, reads as "none", the page on which NewButton
// starts the free spins.
std::string ButtonPage(const State& s) {
  if (!ui::Alive(s->button) || s->button->numControllers() == 0) return "none";
  return s->button->GetController(0)->selectedPage();
}

void SelectButton(const State& s, std::string_view page) {
  if (ui::Alive(s->button) && s->button->numControllers() > 0)
    s->button->GetController(0)->SetSelectedPage(page);
}

// One handler for all the button's pages. "collect" first finishes the rolling total and then
// collects, "yes" plays the video, and anything else starts the free spins.
void NewButton(const Weak& weak) {
  State s = weak.lock();
  if (!s) return;
  if (ui::Alive(s->closeBtn)) s->closeBtn->SetTouchable(false);
  const std::string page = ButtonPage(s);
  if (page == "collect") {
    // The first tap during the roll only jumps to the final total; the roll is then no longer
    // active, so the next tap collects.
    if (s->winRoll.IsActive()) {
      // Pausing first keeps a later step of the roll from overwriting the final text. The text
      // uses the roll's own format, "$" plus CoinText, so both endings look the same.
      s->winRoll.Pause();
      gameui::SetText(s->freeWinGold, "$" + gameui::CoinText(TotalWin()));
      s->winRoll.Kill(false);
      return;
    }
    NewCollect(s);
    return;
  }
  if (page == "yes") {
    auto answered = std::make_shared<bool>(false);
    SlotTools::ShowRewardAd("freespin_ad", [weak, answered](bool rewarded) {
      State st = weak.lock();
      if (!st || *answered) return;
      *answered = true;
      if (!rewarded) {
        // The page must change before the button is fired: still on "yes", NewButton would ask for
        // another video instead of starting.
        SelectButton(st, "none");
        Fire(st->button, true);
        return;
      }
      // The page stays "yes" while the count rolls, so a tap now would open a second video. Touch
      // returns after the start has been fired.
      if (ui::Alive(st->button)) st->button->SetTouchable(false);
      if (SlotGame* game = SlotGame::Inst()) game->UpdateFreeSpin(int32_t{5});
      // The announcement put the spin count in freeWinGold, so the bonus rolls there: 8 spins
      // become 13. The start follows a short pause after the roll ends.
      RollCount(st->freeWinGold, st->winCount, st->winCount + 5, [weak] {
        SlotTools::LaterCall(0.5f, [weak] {
          State st2 = weak.lock();
          if (!st2) return;
          SelectButton(st2, "none");
          Fire(st2->button, true);
          if (ui::Alive(st2->button)) st2->button->SetTouchable(true);
        });
      });
    });
    return;
  }
  NewStart(s);
}

void NewAnnounce(const State& s, int32_t n) {
  RaiseWin();
  if (!Found(s, true)) {
    NewStart(s);
    return;
  }
  if (s->w->numControllers() > 0) s->w->GetController(0)->SetSelectedPage("AD");
  if (ui::Alive(s->freeWinGoldBg)) s->freeWinGoldBg->SetVisible(false);
  if (ui::Alive(s->freeCountBg)) s->freeCountBg->SetVisible(true);
  gameui::SetText(s->freeGamesText, "FREE GAMES");
  gameui::SelectPage(s->freeGamesTxtComp, "txt", "AD");
  s->winCount = n;
  gameui::SetText(s->freeWinGold, std::to_string(n));
  SlotTools::ShowPopupWindow(s->win, "popup_open", true);
  const bool offer = ADSDK::HasRewardedAd();
  // With an offer the main button plays the video and the close button is shown beside it. Without
  // one, "none" makes the first tap start the spins and the close button is hidden.
  SelectButton(s, offer ? "yes" : "none");
  if (ui::Alive(s->closeBtn)) {
    s->closeBtn->SetVisible(offer);
    s->closeBtn->SetTouchable(offer);
  }
}

void NewResult(const State& s, int32_t t) {
  // Opens the result for one collect. It comes before the Found() check because the fallback's
  // NewCollect does nothing while the flag is set.
  s->collected = false;
  if (!Found(s, true)) {
    NewCollect(s);
    return;
  }
  if (s->w->numControllers() > 0) s->w->GetController(0)->SetSelectedPage("Collect");
  SelectButton(s, "collect");
  if (ui::Alive(s->closeBtn)) s->closeBtn->SetVisible(false);
  if (ui::Alive(s->freeWinGoldBg)) s->freeWinGoldBg->SetVisible(true);
  if (ui::Alive(s->freeCountBg)) s->freeCountBg->SetVisible(false);
  if (s->freeGamesText) gameui::SetText(s->freeGamesText, "IN " + std::to_string(t) + " FREE GAMES");
  if (ui::Alive(s->freeGamesTxtComp)) {
    gameui::SelectPage(s->freeGamesTxtComp, "txt", "win");
    gameui::SetText(gameui::Opt<ui::TextField>(s->freeGamesTxtComp, "NU"), std::to_string(t));
  }
  if (s->freeCountText) gameui::SetText(s->freeCountText, std::to_string(t));
  std::weak_ptr<ui::TextField> weak = s->freeWinGold;
  // Kept in the state so that NewButton can cut it short. The end value is fixed here, when the
  // roll is created.
  s->winRoll = SlotTools::CreateFlipNumberAction(
      1, 120, num::BigInt(0), num::BigInt(TotalWin()),
      [weak](const num::BigInt& v) { gameui::SetText(weak.lock(), "$" + gameui::CoinText(v)); });
  s->winRoll.SetId("1");
  // Sent as the result appears, whereas the old style sends it after collecting, together with
  // FREE_GAME_CLOSED.
  TaskTypeController::EndFreeGameTrigger(TotalWin());
  SlotTools::ShowPopupWindow(s->win, "popup_open", true);
}

// A payload that holds no integer counts as 0.
int32_t Count(const std::any& payload) {
  return static_cast<int32_t>(gameui::IntPayload(payload).value_or(0));
}

}  // namespace

void SlotGameUI::BindFreeGame() {
  SlotGame* game = SlotGame::Inst();
  auto s = std::make_shared<FreeGameWindow>();
  // The member keeps the state alive after this function returns; the handlers below hold it
  // weakly and do nothing once it is released.
  _freeGame = s;
  Weak weak = s;
  // The old style looks for a package named by the lower-cased game id, so "ABC" is sought as
  // "abc"; the new style uses the id unchanged.
  s->win = MakeWindow(game ? core::ToLower(game->GetGameId()) : "", [weak] {
    if (State st = weak.lock()) Fire(st->startBtn, false);
  });
  s->w = ui::Alive(s->win) ? s->win->content() : nullptr;
  s->freeWinGold = gameui::Opt<ui::TextField>(s->w, "Coin");
  s->freeGamesText = gameui::Opt<ui::TextField>(s->w, "free_games_text");
  s->freeCount = gameui::Opt<ui::TextField>(s->w, "free_count");
  s->startBtn = gameui::Need<ui::Button>(s->w, "start");
  s->adBtn = gameui::Opt<ui::Button>(s->w, "freespin");
  // Themes may name the video button either way; "freespin" wins if both exist.
  if (!s->adBtn) s->adBtn = gameui::Opt<ui::Button>(s->w, "freespin_ad");
  if (s->adBtn) gameui::SetText(gameui::Opt<ui::TextField>(s->adBtn, "total"), "+5");
  gameui::OnClick(s->startBtn, [weak] {
    if (State st = weak.lock()) OldStart(st);
  });
  gameui::OnClick(s->adBtn, [weak] { OldAd(weak); });
  gameui::OnClick(gameui::Need<ui::Button>(s->w, "collect"), [weak] {
    if (State st = weak.lock()) OldCollect(st);
  });
  SlotUIMaster& ui = SlotUIMaster::Inst();
  // There is no animation to play here, so the sequence is passed straight on.
  ui.BindUI(SlotUIMSG::FREE_GAME_ANIMATION, [](const std::any&, SlotNextAction next) {
    if (next) next();
  });
  ui.BindUI(SlotUIMSG::WIN_FREE_GAME, [weak](const std::any& payload, SlotNextAction) {
    if (State st = weak.lock()) OldAnnounce(st, Count(payload));
  });
  ui.BindUI(SlotUIMSG::FREE_GAME_COMPLETED,
            [weak](const std::any& payload, SlotNextAction) { OldResult(weak, Count(payload)); });
}

void SlotGameUI::BindFreeGameNew(View) {
  SlotGame* game = SlotGame::Inst();
  auto s = std::make_shared<FreeGameWindow>();
  _freeGame = s;
  Weak weak = s;
  // Closing counts as declining the offer: the page is set to "none" first, so the fired button
  // starts the spins rather than the video.
  s->win = MakeWindow(game ? game->GetGameId() : "", [weak] {
    State st = weak.lock();
    if (!st) return;
    SelectButton(st, "none");
    Fire(st->button, true);
  });
  s->w = ui::Alive(s->win) ? s->win->content() : nullptr;
  s->freeWinGold = gameui::Opt<ui::TextField>(s->w, "Coin");
  s->freeGamesText = gameui::Opt<ui::TextField>(s->w, "txt");
  // The same child name is looked up as a text and as a component, because the result and the
  // announcement treat the two forms differently.
  s->freeGamesTxtComp = gameui::Opt<ui::Component>(s->w, "txt");
  s->freeCountText = gameui::Opt<ui::TextField>(s->w, "free_games_count");
  s->freeWinGoldBg = gameui::Opt<ui::Object>(s->w, "free_gold_bg");
  s->freeCountBg = gameui::Opt<ui::Object>(s->w, "free_num_bg");
  s->button = gameui::Need<ui::Button>(s->w, "Button");
  s->closeBtn = gameui::Need<ui::Button>(s->w, "bt_close");
  SetAction(s->button, [weak] { NewButton(weak); });
  SlotUIMaster& ui = SlotUIMaster::Inst();
  ui.BindUI(SlotUIMSG::FREE_GAME_ANIMATION, [](const std::any&, SlotNextAction next) {
    if (next) next();
  });
  ui.BindUI(SlotUIMSG::WIN_FREE_GAME, [weak](const std::any& payload, SlotNextAction) {
    if (State st = weak.lock()) NewAnnounce(st, Count(payload));
  });
  ui.BindUI(SlotUIMSG::FREE_GAME_COMPLETED, [weak](const std::any& payload, SlotNextAction) {
    if (State st = weak.lock()) NewResult(st, Count(payload));
  });
}
