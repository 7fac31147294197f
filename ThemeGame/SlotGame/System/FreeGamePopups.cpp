// The free-game popups themes open for free games of their own rules: an
// announcement (old and new style) and a result that hands the total win to
// the win display and ends the free game. Each popup is a component of the
// theme's own package and is disposed when it closes.
//
// Index: [SECTION] helpers · [SECTION] announcements · [SECTION] results

#include <any>
#include <memory>
#include <string>
#include <utility>

#include "SlotCore/Debug/SlotTrace.h"
#include "SlotCore/SDK/ADSDK.h"
#include "SlotCore/SDK/MakeArrangements.h"
#include "SlotCore/SDK/TaskTypeController.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotEvent/TaskEvent.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SpinPipeline.h"
#include "ThemeGame/SlotGame/Target/TargetController.h"
#include "platform/core/Log.h"
#include "platform/json/Write.h"
#include "platform/tween/TweenClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controller.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

namespace {

// [SECTION] helpers

template <class T>
ui::Ptr<T> Find(const ui::Ptr<ui::Component>& c, std::string_view name) {
  // A null component, a missing child and a child of another type all give null, so callers can
  // try a second name or treat the element as optional.
  return c ? std::dynamic_pointer_cast<T>(c->FindChild(name)) : nullptr;
}

void SetText(const ui::Ptr<ui::TextField>& t, std::string v) {
  // Takes whatever Find or a weak lock returned, so a popup without this field, or one closed
  // during a number roll, is simply skipped.
  if (ui::Alive(t)) t->SetText(std::move(v));
}

std::string CoinText(uint64_t v) {
  return SlotTools::FormatGoldUnit(num::BigInt(v), 0, 11);
}

uint64_t ContextWin() {
  // Reads the innermost context, so while a free game is on the stack this is the free game's own
  // total. Once that context is dropped the same call gives the total of the one below, or 0 with
  // an empty stack.
  auto current = SpinPipeline::Current();
  return current ? current->totalWin() : 0;
}

void TrackAdd(const char* condition) {
  json::OrderedMap m;
  m.Set("video_condition", condition);
  m.Set("video_mode", "Free game add");
  MakeArrangements::TrackEventWithPlayerInfo("ads_video_trigger", m);
}

void Clicked(const ui::Ptr<ui::Button>& btn, std::function<void()> fn) {
  if (!ui::Alive(btn)) return;
  // Replaces every handler already on the button, including any a theme or the window factory
  // added, so a tap runs fn alone.
  btn->onClick.Clear();
  // The name is copied because a handler holding the button's own pointer would keep the button
  // alive through itself.
  std::string name = btn->name;
  btn->onClick.Add([name, fn = std::move(fn)](const ui::TouchEvent&) {
    SlotTrace::Note("button", "tap", name);
    if (fn) fn();
  });
}

void Action(const ui::Ptr<ui::Button>& btn, std::function<void()> fn) {
  // Uses the button's single clickAction slot and leaves the onClick list alone, unlike Clicked.
  // An empty fn clears the slot, which is how a finished popup stops reacting.
  if (!ui::Alive(btn)) return;
  if (!fn) {
    btn->clickAction = nullptr;
    return;
  }
  std::string name = btn->name;
  btn->clickAction = [name, fn = std::move(fn)](const ui::TouchEvent&) {
    SlotTrace::Note("button", "tap", name);
    fn();
  };
}

ui::Ptr<ui::Controller> First(const ui::Ptr<ui::Component>& c) {
  // The count is checked before index 0 is asked for, so a component without controllers gives
  // null and callers skip their page change.
  return ui::Alive(c) && c->numControllers() > 0 ? c->GetController(0) : nullptr;
}

void Close(const std::weak_ptr<ui::Window>& weak) {
  // The handlers hold the window weakly, so a late timer or video answer that finds the popup
  // already gone closes nothing.
  if (auto w = weak.lock(); ui::Alive(w)) SlotTools::ClosePopupWindow(w, true);
}

ui::Ptr<ui::Component> Content(const ui::Ptr<ui::Window>& win) {
  return ui::Alive(win) ? win->content() : nullptr;
}

// What the result's collect does to the controller: the free game is over.
uint64_t EndFreeGame(SlotGame& game) {
  // Switches the controller and the win state back to the base game, then returns the free game's
  // total. It must run before DropFreeContext, because afterwards ContextWin would read another
  // context.
  if (game._controller) game._controller->_gameType = SlotGameType::MAIN_GAME;
  if (game._slotWin) game._slotWin->_isFreeSpin = false;
  return ContextWin();
}

void DropFreeContext(SlotGame& game) {
  // Runs the free context's exit listener and removes it, so the context below becomes current
  // again. The caller must have taken the total by now.
  SpinPipeline::DestroyCurrent();
  game._collectable = true;
  game._occupiedCells.clear();
}

}  // namespace

// [SECTION] announcements

void SlotGame::PopupWinFreeGame(int count, int adCount, std::function<void()> startListener,
                                std::function<void(std::shared_ptr<ui::Component>)> bindListener,
                                const std::string& comp, bool isFreeGame) {
  // Outside free spins the current context's total starts again from 0. When free games are won
  // during free spins the total stays, so earlier wins of that free game are kept.
  if (!(_slotWin && _slotWin->_isFreeSpin))
    if (auto current = SpinPipeline::Current()) current->setTotalWin(0);
  if (isFreeGame) SlotEvent::Trigger("win", std::any(TaskEvent("win", "freegame", props_._gameId, 1)));
  ui::Ptr<ui::Window> win = SlotTools::PopupGameWindow(comp);
  std::weak_ptr<ui::Window> weakWin = win;
  ui::Ptr<ui::Component> w = Content(win);
  SlotEvent::Trigger("win", UniValue("free"));
  SlotEvent::Trigger("start-specialSpin", std::any(int32_t{0}));
  // Packages may name the count field either way; if neither is found, the popup still works
  // without showing a count.
  ui::Ptr<ui::TextField> countText = Find<ui::TextField>(w, "free_count");
  if (!countText) countText = Find<ui::TextField>(w, "n26");
  SetText(countText, std::to_string(count));
  ui::Ptr<ui::Button> startBtn = Find<ui::Button>(w, "start");
  // Runs before the handlers below are attached, and Clicked clears a button's list first. Click
  // handlers the theme adds here to the start, close or ad button therefore do not survive.
  if (bindListener && w) bindListener(w);
  std::weak_ptr<ui::Button> weakStart = startBtn;
  // Runs once: the tap, the video's end and the 4-s start may all reach it.
  auto started = std::make_shared<bool>(false);
  // The popup closes first, and the game type is set to free before startListener runs, since the
  // listener may spin at once. Without a startListener the popup just closes and the game type,
  // the player's free spins and the music stay as they are. The flag is shared, so all copies of
  // this step see the same answer.
  auto startEvent = [this, weakWin, weakStart, startListener, started] {
    if (*started) return;
    *started = true;
    Close(weakWin);
    if (startListener) {
      if (_controller) _controller->_gameType = SlotGameType::FREE_GAME;
      if (SlotPlayer* p = Player()) p->SetFreeSpin(0);
      startListener();
      // Falls back to the base music when the theme's free-game track does not play.
      if (!SlotAudio::Inst().PlayMusic("free", true, true)) SlotAudio::Inst().PlayMusic("bg", true, true);
    }
    if (auto b = weakStart.lock(); ui::Alive(b)) Clicked(b, [] {});
  };
  // With no start button there is nothing to tap, so a timer starts the free game instead of
  // leaving the feature waiting.
  if (startBtn) {
    Clicked(startBtn, startEvent);
  } else {
    SlotTools::LaterCall(4.0f, startEvent);
  }
  if (auto close = Find<ui::Button>(w, "bt_close")) {
    // Closing counts as starting: it fires the start button, so the won free games are played
    // rather than lost with the window. If there is no start button the tap does nothing and the
    // timer still starts them.
    Clicked(close, [weakStart] {
      if (auto b = weakStart.lock(); ui::Alive(b)) b->FireClick(false);
    });
  }
  const int winCount = count;
  if (auto ad = Find<ui::Button>(w, "freespin")) {
    SetText(Find<ui::TextField>(ad, "n6"), "+" + std::to_string(adCount));
    TrackAdd("show_button");
    std::weak_ptr<ui::TextField> weakCount = countText;
    auto answered = std::make_shared<bool>(false);
    // Offers extra spins for a video. With no video ready it shows a toast and the popup stays
    // open with the offer intact.
    Clicked(ad, [this, adCount, winCount, weakCount, weakStart, answered] {
      TrackAdd("click_video");
      if (!ADSDK::HasRewardedAd()) {
        SlotTools::PopupToast(0);
        return;
      }
      SlotTools::ShowRewardAd("Free game add",
                              [this, adCount, winCount, weakCount, weakStart, answered](bool ok) {
                                // A failed or aborted video leaves answered unset, so the player
                                // can tap again. After a success the flag keeps a second answer
                                // from adding the spins twice.
                                if (!ok || *answered) return;
                                *answered = true;
                                // The spins are booked before the number roll, so they count even
                                // if the popup closes meanwhile. With 8 games won and an adCount
                                // of 3, the context gains 3 spins, the text rolls from 8 to 11,
                                // and the roll's end presses start.
                                UpdateFreeSpin(static_cast<int32_t>(adCount));
                                SlotAudio::Inst().PlaySoundLong("num_scroll");
                                SlotTools::CreateFlipNumberAction(
                                    1, 60, num::BigInt(winCount), num::BigInt(winCount + adCount),
                                    [weakCount](const num::BigInt& v) {
                                      SetText(weakCount.lock(), SlotTools::FormatGoldUnit(v, 0, 11));
                                    },
                                    [weakStart] {
                                      if (auto b = weakStart.lock(); ui::Alive(b)) b->FireClick(false);
                                    });
                              });
    });
  }
  // Page 2 shows the video offer. Without one, a controller of three or more pages gets page 1 and
  // a smaller one page 0. With neither an offer nor a start button the page is left alone.
  if (ui::Ptr<ui::Controller> c1 = w ? w->FindController("c1") : nullptr) {
    if (adCount >= 1 && ADSDK::HasRewardedAd()) {
      c1->SetSelectedIndex(2);
    } else if (startBtn) {
      c1->SetSelectedIndex(c1->pageCount() >= 3 ? 1 : 0);
    }
  }
}

void SlotGame::PopupWinFreeGameNew(int count, int adCount, std::function<void()> startListener,
                                   std::function<void(std::shared_ptr<ui::Component>)> bindListener,
                                   const std::string& comp) {
  // Same rule as in PopupWinFreeGame: the total restarts from 0 unless free spins are already
  // running.
  if (!(_slotWin && _slotWin->_isFreeSpin))
    if (auto current = SpinPipeline::Current()) current->setTotalWin(0);
  ui::Ptr<ui::Window> win = SlotTools::PopupGameWindow(comp);
  std::weak_ptr<ui::Window> weakWin = win;
  ui::Ptr<ui::Component> w = Content(win);
  if (auto c = First(w)) c->SetSelectedPage("AD");
  SlotEvent::Trigger("win", UniValue("free"));
  SlotEvent::Trigger("start-specialSpin", UniValue::Empty());
  ui::Ptr<ui::TextField> coin = Find<ui::TextField>(w, "Coin");
  ui::Ptr<ui::Button> button = Find<ui::Button>(w, "Button");
  ui::Ptr<ui::Button> close = Find<ui::Button>(w, "bt_close");
  ui::Ptr<ui::TextField> fgc = Find<ui::TextField>(w, "free_games_text");
  if (!button || !close)
    core::Log::Errorf("SlotGame: the free-game popup {} lacks \"Button\" or \"bt_close\"; it starts at once",
                      comp);
  // Hidden until a video offer is made further down, because without an offer the main button
  // alone starts the game and there is nothing to decline.
  if (ui::Alive(close)) close->SetVisible(false);
  SetText(coin, std::to_string(count));
  if (fgc) fgc->SetVar("count", std::to_string(count)).ApplyVars();
  std::weak_ptr<ui::Button> weakButton = button;
  auto started = std::make_shared<bool>(false);
  // Reached from a plain tap, a failed video, the end of the number roll or a popup without a
  // button; the shared flag lets the first one through. The game type is set before startListener,
  // which may spin at once.
  auto startEvent = [this, weakWin, weakButton, startListener, started] {
    if (*started) return;
    *started = true;
    Close(weakWin);
    if (startListener) {
      if (_controller) _controller->_gameType = SlotGameType::FREE_GAME;
      SlotAudio::Inst().PlayMusic("free", true, true);
      if (SlotPlayer* p = Player()) p->SetFreeSpin(0);
      startListener();
    }
    if (auto b = weakButton.lock(); ui::Alive(b)) Action(b, nullptr);
  };
  // True while a tap on the main button may still take the video offer. The close button sets it
  // to false and then fires the main button, which goes straight to the start.
  auto adPlus = std::make_shared<bool>(true);
  // In place of the factory's own close: the start step closes the popup, and
  // a close that ran first would dispose the button before this could run.
  Clicked(close, [adPlus, weakButton] {
    *adPlus = false;
    if (auto b = weakButton.lock(); ui::Alive(b)) b->FireClick(false, true);
  });
  int32_t winCount = 0;
  // The page chosen here is also state: the button's action plays a video just when the page is
  // "yes". winCount stays 0 without an offer, which does no harm as the video branch alone reads
  // it.
  if (adCount > 0 && ADSDK::HasRewardedAd() && button) {
    if (ui::Alive(close)) close->SetVisible(true);
    if (auto c = First(button)) c->SetSelectedPage("yes");
    SetText(Find<ui::TextField>(button, "txt"), "Free Spin +" + std::to_string(adCount));
    winCount = count;
  } else if (auto c = First(button)) {
    c->SetSelectedPage("none");
  }
  std::weak_ptr<ui::TextField> weakCoin = coin;
  std::weak_ptr<ui::TextField> weakFgc = fgc;
  auto answered = std::make_shared<bool>(false);
  // One button serves both uses. A declined offer, a button without a controller and any page
  // other than "yes" all start the free game directly.
  Action(button, [this, adPlus, weakButton, startEvent, adCount, winCount, weakCoin, weakFgc, answered] {
    auto b = weakButton.lock();
    auto c = First(b);
    if (!*adPlus || !c || c->selectedPage() != "yes") {
      startEvent();
      return;
    }
    SlotTools::ShowRewardAd("freespin_ad",
                            [this, startEvent, adCount, winCount, weakCoin, weakFgc, answered](bool ok) {
                              // Unlike the older popup, the first answer is final: a failed video
                              // starts the game with the spins already won, and there is no second
                              // try.
                              if (*answered) return;
                              *answered = true;
                              if (!ok) {
                                startEvent();
                                return;
                              }
                              UpdateFreeSpin(static_cast<int32_t>(adCount));
                              SlotTools::CreateFlipNumberAction(
                                  1, 60, num::BigInt(winCount), num::BigInt(winCount + adCount),
                                  [weakCoin, weakFgc, to = winCount + adCount](const num::BigInt& v) {
                                    // The coin text follows the roll, while the other text takes
                                    // the final number at the first step. With 8 games and 3
                                    // added, the first rolls from 8 to 11 and the second reads 11
                                    // throughout.
                                    SetText(weakCoin.lock(), v.ToString());
                                    if (auto f = weakFgc.lock(); ui::Alive(f))
                                      f->SetVar("count", std::to_string(to)).ApplyVars();
                                  },
                                  [startEvent] { SlotTools::LaterCall(0.5f, startEvent); });
                            });
  });
  // With no button nothing else could call the start step, and the feature would never begin.
  if (!button) startEvent();
  if (bindListener && w) bindListener(w);
}

// [SECTION] results

void SlotGame::PopupCollectFreeGame(int freeSpinCount, std::function<void()> collectedListener,
                                    const std::string& comp, bool isSpectial) {
  ui::Ptr<ui::Window> win = SlotTools::PopupGameWindow(comp);
  std::weak_ptr<ui::Window> weakWin = win;
  ui::Ptr<ui::Component> w = Content(win);
  ui::Ptr<ui::TextField> coin = Find<ui::TextField>(w, "Coin");
  if (!coin) coin = Find<ui::TextField>(w, "free_win_gold");
  // The free context is still on the stack while the result is open, so this shows the free game's
  // own total.
  SetText(coin, CoinText(ContextWin()));
  ui::Ptr<ui::TextField> count = Find<ui::TextField>(w, "free_games_count");
  if (!count) count = Find<ui::TextField>(w, "free_games_text");
  SetText(count, std::to_string(freeSpinCount));
  if (auto c = First(w)) {
    // Page 0 is the default; a popup other than "FreeGame" is then moved to its "result" page.
    c->SetSelectedIndex(0);
    if (comp != "FreeGame") c->SetSelectedPage("result");
  }
  SlotEvent::Trigger("end-specialSpin", std::any(int32_t{0}));
  SlotEvent::Trigger("set-feature-spin", UniValue(0));
  auto collected = std::make_shared<bool>(false);
  // The order matters: the total is read first, the context is dropped next, and the win display
  // starts last with the copied amount, because the context it came from is gone by then.
  auto collect = [this, weakWin, collectedListener, isSpectial, collected] {
    if (*collected) return;
    *collected = true;
    const uint64_t w2 = EndFreeGame(*this);
    SlotEvent::Trigger("freegame_win_gold",
                       std::any(TaskEvent("freegame_win_gold", "gold", props_._gameId, w2)));
    // Gone before the win display: a display that ends at once runs the next
    // handler, which may push a context of its own that this must not drop.
    DropFreeContext(*this);
    Close(weakWin);
    SlotAudio::Inst().PlayMusic("bg", false, true);
    SlotUIMaster::Inst().TriggerWin(
        w2,
        [this, collectedListener, isSpectial, w2] {
          // Runs when the win display is done. The theme's listener and the task report come
          // before the next spin-end handler, since that handler may already begin another
          // feature.
          if (collectedListener) collectedListener();
          if (isSpectial) {
            TaskTypeController::EndFeatureTirgger(w2);
          } else {
            TaskTypeController::EndFreeGameTrigger(w2);
          }
          HandNextSpinEndHandler();
        },
        true);
  };
  ui::Ptr<ui::Button> btn = Find<ui::Button>(w, "collect");
  // Without this button nothing would ever collect, and the spin-end handlers behind the result
  // would wait for good.
  if (!btn) {
    core::Log::Errorf("SlotGame: the free-game popup {} has no \"collect\"; collected at once", comp);
    collect();
    return;
  }
  Clicked(btn, collect);
  // A close would shut the result with the feature still waiting on it: it collects.
  if (auto close = Find<ui::Button>(w, "bt_close")) Clicked(close, collect);
}

void SlotGame::PopupCollectFreeGameNew(int freeSpinCount, std::function<void()> collectedListener,
                                       const std::string& comp) {
  ui::Ptr<ui::Window> win = SlotTools::PopupGameWindow(comp);
  std::weak_ptr<ui::Window> weakWin = win;
  ui::Ptr<ui::Component> w = Content(win);
  if (auto c = w ? w->FindController("FreeGame") : nullptr) c->SetSelectedPage("Collect");
  const std::string n = std::to_string(freeSpinCount);
  // "txt" may be a component with its own pages and a "NU" field, or a text field with variables.
  // Each form is tried, and "free_games_text" serves when "txt" is no text field.
  if (auto txt = Find<ui::Component>(w, "txt")) {
    if (auto c = First(txt)) c->SetSelectedPage("win");
    SetText(Find<ui::TextField>(txt, "NU"), n);
  }
  SetText(Find<ui::TextField>(w, "Coin"), CoinText(ContextWin()));
  if (auto t = Find<ui::TextField>(w, "txt")) {
    t->SetVar("count", n).SetVar("game", n).ApplyVars();
  } else if (auto f = Find<ui::TextField>(w, "free_games_text")) {
    f->SetVar("count", n).ApplyVars();
  }
  // Only a controller with exactly two pages is moved to its second one; with any other number the
  // page stays.
  if (auto c = First(w); c && c->pageCount() == 2) c->SetSelectedIndex(1);
  SlotEvent::Trigger("set-feature-spin", UniValue(-1));
  SlotEvent::Trigger("end-specialSpin", UniValue::Empty());
  auto collected = std::make_shared<bool>(false);
  auto collect = [this, weakWin, collectedListener, collected] {
    if (*collected) return;
    *collected = true;
    SlotAudio::Inst().PlayMusic("bg", true, true);
    // Taken before the context is dropped; the win display further down gets this amount, not the
    // total that is current by then.
    const uint64_t w2 = EndFreeGame(*this);
    // Gone before the win display, as in PopupCollectFreeGame.
    DropFreeContext(*this);
    Close(weakWin);
    // Read after the free context went: the base context's total.
    TaskTypeController::EndFreeGameTrigger(GetTotalWin());
    SlotUIMaster::Inst().TriggerWin(
        w2,
        [this, collectedListener] {
          // The next spin-end handler comes last, so the theme has finished its own clean-up
          // before another feature can start.
          if (collectedListener) collectedListener();
          HandNextSpinEndHandler();
        },
        true);
  };
  ui::Ptr<ui::Button> button = Find<ui::Button>(w, "Button");
  if (!button) {
    core::Log::Errorf("SlotGame: the free-game popup {} has no \"Button\"; collected at once", comp);
    collect();
    return;
  }
  // The collect step sits in clickAction here, so handlers the theme put on onClick stay in place.
  if (auto c = First(button)) c->SetSelectedPage("collect");
  Action(button, collect);
}
