// SlotTools: popup windows, the retained windows, the toast, the two-box pick
// and the package lookup.
//
// Index: [helpers] · [data] · [create] · [show and close] · [ready-made popups]

#include <algorithm>
#include <memory>
#include <utility>

#include "SlotCore/Debug/SlotTrace.h"
#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "SlotCore/SlotCore/Assets/AssetManager.h"
#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/core/Lazy.h"
#include "platform/core/Log.h"
#include "platform/core/TextUtil.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Input.h"
#include "platform/ui/PackageRegistry.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Window.h"

// [SECTION] helpers

namespace {

// Builds, shows and closes modal popup windows, with the toast and the two-box pick on top of
// them. A window is created or taken from the retained list, gets its content and a wired close
// button, and is then shown and listed weakly in the shared showings. The close button runs an
// optional transition, then the caller's listener, then ClosePopupWindow, which unlists the
// window, hides it and may dispose of it. Windows made with autoDispose are only hidden by that
// button and stay in the retained list until DisposeRetainWindows. Handlers hold weak pointers and
// check them again, because a window can go away while a transition or load is running.
struct PopupState {
  SlotTools::PopupWindowsData data;
  // Retained windows before a game controller exists.
  std::vector<ui::Ptr<ui::Window>> retained;
};

PopupState& State() {
  return core::Lazy<PopupState>::Inst();
}

// The close events carry the content's name; a window without content (it
// was never shown) falls back to its own name.
std::string ContentName(const ui::Window& win) {
  if (win.content()) return win.content()->name;
  core::Log::Warningf("popup window {} has no content", win.name);
  return win.name;
}

// Optional transitions: a miss is part of the contract, not a lookup fault.
std::weak_ptr<ui::Transition> FindTransition(const ui::Component& c, std::string_view name) {
  for (int i = 0; i < c.numTransitions(); ++i) {
    ui::Ptr<ui::Transition> t = c.GetTransition(i);
    if (t && t->name() == name) return t->weak_from_this();
  }
  return {};
}

void TraceShowHide(ui::Window& win) {
  // The name is copied now, so a later rename of the window does not reach the trace.
  win.onShown.Add([name = win.name] { SlotTrace::Note("window", "show", name); });
  win.onHidden.Add([name = win.name] { SlotTrace::Note("window", "hide", name); });
}

ui::Ptr<ui::Window> NewWindow(const std::string& comp) {
  auto win = std::make_shared<ui::Window>();
  // Set before TraceShowHide, which copies it, and needed later because retained windows are found
  // by this name.
  win->name = comp;
  win->modal = true;
  TraceShowHide(*win);
  return win;
}

void LogNotCreated(const std::string& comp, const std::string& pack) {
  core::Log::Error("window not create, component name is " + comp + " package name is " + pack);
}

// Plays the close transition (forwards or backwards) with the content
// untouchable, then runs `finish`; false when there is none to play.
bool PlayCloseTransition(const std::weak_ptr<ui::Component>& weakContent,
                         const std::weak_ptr<ui::Transition>& weak, bool reverse,
                         std::function<void()> finish) {
  auto t = weak.lock();
  auto content = weakContent.lock();
  if (!t || !ui::Alive(content)) return false;
  // Built up front, because the done handler uses it even if the content is gone by then.
  const std::string label = content->name + "/" + t->name();
  SlotTrace::SetTouchable(*content, false);
  SlotTrace::Note("transition", reverse ? "reverse" : "play", label);
  // Touch comes back before finish runs, so a window that is only hidden can be tapped the next
  // time it is shown. The content is looked up again after finish, since finish may have disposed
  // of it.
  auto done = [weakContent, weak, reverse, label, finish = std::move(finish)] {
    SlotTrace::Note("transition", "done", label);
    if (auto c = weakContent.lock(); ui::Alive(c)) SlotTrace::SetTouchable(*c, true);
    finish();
    // A window kept for later shows as it looked before it closed, not
    // faded out by its close.
    auto tr = weak.lock();
    // A forward close transition goes back to its start. One played in reverse goes to its end: an
    // "appear" of length 0.5 has run back to 0 and is put at 0.5, where the window is fully open.
    if (auto c = weakContent.lock(); tr && ui::Alive(c)) tr->ShowAt(reverse ? tr->totalDuration() : 0);
  };
  if (reverse)
    t->PlayReverse(std::move(done));
  else
    t->Play(std::move(done));
  return true;
}

// Needs the content already set, and does nothing when there is no content or no button named
// "bt_close". Such a window has to be closed by other code.
void WireCloseButton(const ui::Ptr<ui::Window>& win, std::function<void()> closeListener,
                     bool playCloseTransition, bool autoDispose, bool setSound) {
  const ui::Ptr<ui::Component>& content = win->content();
  if (!content) return;
  auto btn = std::dynamic_pointer_cast<ui::Button>(content->FindChild("bt_close"));
  if (!btn) return;
  if (setSound) {
    // Without a clip the button keeps the sound it already has.
    if (auto clip = SlotAudio::Inst().GetUiAudioClip("common", "popup_close")) btn->sound = clip->url();
  }
  ui::Input::SetCloseButton(win, btn);
  // The click handler is stored in a button inside this window, so a strong pointer here would
  // form a cycle and keep the window alive for good.
  std::weak_ptr<ui::Window> weakWin = win;
  std::weak_ptr<ui::Component> weakContent = content;
  std::weak_ptr<ui::Transition> disappear = FindTransition(*content, "diappear");
  std::weak_ptr<ui::Transition> appear = FindTransition(*content, "appear");
  btn->onClick.Add([=](const ui::TouchEvent&) {
    if (!ui::Alive(weakWin.lock())) return;
    // A click fired while the close transition plays would close twice.
    for (const auto& weak : {disappear, appear}) {
      if (auto t = weak.lock(); t && t->playing()) return;
    }
    // The listener runs while the window is still open and may close or dispose of it itself,
    // hence the check after it. The flag is inverted for ClosePopupWindow: autoDispose true hides
    // a retained window for reuse, false disposes of it.
    auto finish = [weakWin, closeListener, autoDispose] {
      if (closeListener) closeListener();
      if (auto w = weakWin.lock(); ui::Alive(w)) SlotTools::ClosePopupWindow(w, !autoDispose);
    };
    if (playCloseTransition) {
      // The order is a fallback chain: the closing transition forwards, else the opening one
      // backwards, else finish at once. PlayCloseTransition runs finish only when it returns true,
      // so finish runs through one branch only.
      if (PlayCloseTransition(weakContent, disappear, false, finish)) return;
      if (PlayCloseTransition(weakContent, appear, true, finish)) return;
    }
    finish();
  });
}

ILegacySlotGame* Game() {
  return LegacySlot::SlotGame::Inst();
}

// Empty while there is no game. PopupGameWindow and PopupBox use the result as their package name.
std::string GameId() {
  ILegacySlotGame* game = Game();
  return game ? game->GetGameId() : std::string();
}

}  // namespace

// [SECTION] data

int SlotTools::PopupWindowsData::OpenCount() const {
  // Entries are weak and can outlast a window's time on screen, so each is checked for being alive
  // and showing. A window hidden without ClosePopupWindow is still listed but not counted.
  int n = 0;
  for (const auto& weak : showings) {
    auto w = weak.lock();
    if (ui::Alive(w) && w->showing()) ++n;
  }
  return n;
}

SlotTools::PopupWindowsData& SlotTools::popupWindowsData() {
  return State().data;
}

std::vector<ui::Ptr<ui::Window>>& SlotTools::RetainWindows() {
  // Which list is returned depends on whether a game exists, so fetch it anew rather than keep the
  // reference across a change of game.
  if (ILegacySlotGame* game = Game()) return game->_RetainWindows();
  return State().retained;
}

void SlotTools::DisposeRetainWindows() {
  // The list is emptied before any window is touched, so a handler that runs during Hide or
  // Dispose and retains or looks up a window cannot disturb this loop. ClosePopupWindow is not
  // used here, so this function sends neither close event itself.
  std::vector<ui::Ptr<ui::Window>> windows = std::move(RetainWindows());
  RetainWindows().clear();
  for (const auto& w : windows) {
    if (!ui::Alive(w)) continue;
    w->Hide();
    w->RemoveFromParent();
    w->Dispose();
  }
}

// [SECTION] create

ui::Ptr<ui::Window> SlotTools::CreatePopupWindow(const std::string& pack, const std::string& comp,
                                                 std::function<void()> closeListener,
                                                 bool playCloseTransition, bool autoDispose, bool makeFull) {
  if (autoDispose) {
    auto& retained = RetainWindows();
    // A retained window disposed by other means (a root restart) cannot be shown again.
    std::erase_if(retained, [](const ui::Ptr<ui::Window>& w) { return !ui::Alive(w); });
    // The component name alone is the key; pack is not compared. On a hit the other arguments go
    // unused: the window keeps the close listener and transition choice it was first wired with.
    for (const auto& w : retained)
      if (w->name == comp) return w;
  }
  ui::Ptr<ui::Window> win = NewWindow(comp);

  const std::string pkg = core::ToLower(pack);
  auto& registry = ui::PackageRegistry::Inst();
  auto item = registry.GetItem(pkg, comp);
  ui::Ptr<ui::Component> content;
  // The kind is checked first so that no object is built just to fail the cast.
  if (item && item->kind == ui::ItemKind::Component)
    content = std::dynamic_pointer_cast<ui::Component>(registry.CreateObject(pkg, comp));
  if (!content) {
    // The caller gets a window without content, not null. ShowPopupWindow refuses to show it, and
    // callers that go on to use the content must check for it.
    LogNotCreated(comp, pack);
    return win;
  }
  if (makeFull) content->MakeFullScreen();
  // ContentName reads this, so both close events carry the component name.
  content->name = comp;
  win->SetContent(content);
  // Reached only with content in place, so a failed creation is not retained and the next call
  // tries again.
  if (autoDispose) RetainWindows().push_back(win);
  WireCloseButton(win, std::move(closeListener), playCloseTransition, autoDispose, /*setSound=*/true);
  return win;
}

void SlotTools::CreatePopupWindowAsync(const std::string& pack, const std::string& comp,
                                       std::function<void(ui::Ptr<ui::Window>)> listener, bool autoDispose,
                                       std::function<void()> closeListener, bool playCloseTransition) {
  // A retained window is handed over at once, inside this call, so the listener may run before the
  // function returns. This search happens whatever autoDispose says.
  for (const auto& w : RetainWindows()) {
    if (ui::Alive(w) && w->name == comp) {
      if (listener) listener(w);
      return;
    }
  }
  const std::string pkg = core::ToLower(pack);
  // On a failure, here or after loading, the listener is not called; a caller waiting for it gets
  // only the log entry.
  if (!ui::PackageRegistry::Inst().GetItem(pkg, comp)) {
    LogNotCreated(comp, pack);
    return;
  }
  ui::PackageRegistry::Inst().CreateObjectAsync(
      pkg, comp,
      [pack, comp, listener = std::move(listener), autoDispose, closeListener = std::move(closeListener),
       playCloseTransition](ui::Ptr<ui::Object> obj) {
        auto content = std::dynamic_pointer_cast<ui::Component>(obj);
        if (!content) {
          LogNotCreated(comp, pack);
          return;
        }
        ui::Ptr<ui::Window> win = NewWindow(comp);
        win->SetContent(content);
        if (autoDispose) RetainWindows().push_back(win);
        WireCloseButton(win, closeListener, playCloseTransition, autoDispose, /*setSound=*/false);
        if (listener) listener(win);
      });
}

// [SECTION] show and close

void SlotTools::ShowPopupWindow(const ui::Ptr<ui::Window>& win, const std::string& soundName, bool full) {
  core::Log::Info("showpopupwindow");
  if (!ui::Alive(win)) {
    core::Log::Error("showpopupwindow: no window to show");
    return;
  }
  // An empty modal window would block every tap below it and offer no way out.
  if (!win->content()) {
    core::Log::Errorf("showpopupwindow: {} has no content and is not shown", win->name);
    return;
  }
  // Showing a window that is already listed adds no second entry, so OpenCount counts it once.
  auto& showings = popupWindowsData().showings;
  std::erase_if(showings, [](const std::weak_ptr<ui::Window>& w) { return w.expired(); });
  const bool listed =
      std::any_of(showings.begin(), showings.end(), [&](const auto& w) { return w.lock() == win; });
  if (!listed) showings.push_back(win);
  if (full) win->MakeFullScreen();
  win->Show();
  if (!soundName.empty()) SlotAudio::Inst().PlaySoundLong(soundName);
}

void SlotTools::ClosePopupWindow(const ui::Ptr<ui::Window>& win, bool dispose) {
  if (!win) {
    core::Log::Error("closepopupwindow: no window to close");
    return;
  }
  auto& showings = popupWindowsData().showings;
  // Unlisted before the first event, so a "close-window" handler that asks for OpenCount no longer
  // has this window counted, although it is not hidden yet.
  std::erase_if(showings, [&](const std::weak_ptr<ui::Window>& w) { return w.expired() || w.lock() == win; });
  // Read before Dispose, because the "window-closed" event still needs it afterwards.
  const std::string name = ContentName(*win);
  SlotEvent::Trigger("close-window", UniValue(name));
  win->Hide();
  if (dispose) {
    core::Log::Info("dispose popup window: " + win->name + ", id: " + win->id());
    win->Dispose();
  }
  SlotEvent::Trigger("window-closed", UniValue(name));
}

// [SECTION] ready-made popups

ui::Ptr<ui::Window> SlotTools::PopupGameWindow(const std::string& comp) {
  // With no close transition, a tap on the close button finishes at once.
  ui::Ptr<ui::Window> win = CreatePopupWindow(GameId(), comp, {}, /*playCloseTransition=*/false);
  ShowPopupWindow(win, "popup_open", true);
  return win;
}

// The index picks the page of the content's first controller, and the end of its first transition
// closes the toast.
void SlotTools::PopupToast(int index) {
  ui::Ptr<ui::Window> win = CreatePopupWindow("common", "Popup_Tip");
  ShowPopupWindow(win, "popup_open", true);
  const ui::Ptr<ui::Component>& content = win->content();
  if (!content) return;
  if (content->numControllers() > 0)
    content->GetController(0)->SetSelectedIndex(index);
  else
    core::Log::Error("PopupToast: Popup_Tip has no controller");
  // The transition keeps the closing handler, so the handler must not own the window that holds
  // the transition.
  std::weak_ptr<ui::Window> weak = win;
  auto close = [weak] {
    // The toast may have been closed by other means meanwhile.
    if (auto w = weak.lock(); ui::Alive(w) && w->showing()) ClosePopupWindow(w, true);
  };
  ui::Ptr<ui::Transition> t = content->numTransitions() > 0 ? content->GetTransition(0) : nullptr;
  if (!t) {
    core::Log::Error("PopupToast: Popup_Tip has no transition; it closes at once");
    close();
    return;
  }
  const std::string label = content->name + "/" + t->name();
  SlotTrace::Note("transition", "play", label);
  t->Play([label, close] {
    SlotTrace::Note("transition", "done", label);
    close();
  });
}

// Whichever box is tapped, the player is paid coin1; coin2 is only displayed on the other box. The
// listener runs after the coin flight, or at once if the boxes are missing.
void SlotTools::PopupBox(uint64_t coin1, uint64_t coin2, std::function<void()> listener) {
  ui::Ptr<ui::Window> win = CreatePopupWindow(GameId(), "popup_box");
  ShowPopupWindow(win, "popup_open", true);
  auto content = win->content();
  auto box = [&](const char* name) {
    return content ? std::dynamic_pointer_cast<ui::Button>(content->FindChild(name)) : nullptr;
  };
  auto box1 = box("box1");
  auto box2 = box("box2");
  if (!box1 || !box2) {
    // Without its boxes nothing can be picked: pay at once so the reward is
    // not lost, and let the caller's flow go on.
    core::Log::Errorf("popupbox: the box pick cannot be shown; {} paid at once", coin1);
    if (SlotPlayer* player = SlotPlayer::Inst()) player->UpdateGold(num::BigInt(coin1), true);
    SlotUIMaster::Inst().TriggerGold(num::BigInt(coin1));
    // Without content ShowPopupWindow did not show the window, so there is nothing to close.
    if (win->content()) ClosePopupWindow(win, true);
    if (listener) listener();
    return;
  }
  // Shared by the copies of pick in both click handlers, so the first tap on either box locks out
  // the other as well.
  auto picked = std::make_shared<bool>(false);
  std::weak_ptr<ui::Window> weakWin = win;
  auto pick = [weakWin, picked, coin1, coin2, listener](bool first) {
    if (*picked) return;
    auto win = weakWin.lock();
    if (!ui::Alive(win) || !win->content()) return;
    *picked = true;
    ui::Component& content = *win->content();
    auto tapped = std::dynamic_pointer_cast<ui::Button>(content.FindChild(first ? "box1" : "box2"));
    auto other = std::dynamic_pointer_cast<ui::Button>(content.FindChild(first ? "box2" : "box1"));
    if (!tapped || !other) return;
    tapped->SetTouchable(false);
    other->SetTouchable(false);
    SlotAudio::Inst().PlaySoundLong("box");
    // A missing loader is logged once, by the safe play that finds none.
    auto tappedLoader = std::dynamic_pointer_cast<ui::SkeletonLoader>(tapped->FindChild("box1"));
    // The loader inside each button is also named "box1", whichever of the two buttons it sits in.
    std::weak_ptr<ui::SkeletonLoader> weakTappedLoader = tappedLoader;
    std::weak_ptr<ui::SkeletonLoader> weakOtherLoader =
        std::dynamic_pointer_cast<ui::SkeletonLoader>(other->FindChild("box1"));
    std::weak_ptr<ui::Button> weakTapped = tapped;
    auto opened = [weakWin, weakTapped, weakTappedLoader, weakOtherLoader, first, coin1, coin2, listener] {
      auto win = weakWin.lock();
      if (!ui::Alive(win) || !win->content()) return;
      // Credited once the opening animation has ended and before the coins fly, so the payment
      // does not depend on the flight finishing.
      if (SlotPlayer* player = SlotPlayer::Inst())
        player->UpdateGold(num::BigInt(coin1), true);
      else
        core::Log::Error("popupbox: no player to pay");
      ui::Component& content = *win->content();
      // The text fields belong to fixed boxes, so they swap with the choice. With coin1 500 and
      // coin2 2000, tapping the second box puts 500 in "coin1" and 2000 in "coin".
      auto tappedText = content.Child<ui::TextField>(first ? "coin" : "coin1");
      auto otherText = content.Child<ui::TextField>(first ? "coin1" : "coin");
      // Up to 11 digits are written in full, commas not counted. 123456789012 has 12, so it is
      // divided by 1000 and becomes 123,456,789 plus the first unit suffix, with no decimals.
      const std::string tappedCoins = SlotTools::FormatGoldUnit(num::BigInt(coin1), 0, 11);
      const std::string otherCoins = SlotTools::FormatGoldUnit(num::BigInt(coin2), 0, 11);
      if (tappedText) {
        tappedText->SetVisible(true);
        tappedText->SetVar("count", tappedCoins);
      }
      if (otherText) otherText->SetVar("count", otherCoins);
      core::Log::Info("popupbox: " + (tappedText ? tappedText->displayText() : tappedCoins) + ", " +
                      (otherText ? otherText->displayText() : otherCoins));
      SkeletonLoaderExtend::SafelyPlayOnce(weakOtherLoader.lock(), "box4");
      if (otherText) otherText->SetVisible(true);
      SlotTools::CreateCoinAction(
          weakTapped.lock(), coin1,
          [weakWin, listener](bool done) {
            // Only a call with done true closes the window and lets the caller's flow go on.
            if (!done) return;
            if (auto w = weakWin.lock(); ui::Alive(w)) SlotTools::ClosePopupWindow(w, true);
            if (listener) listener();
          },
          nullptr, FLYSTATU::NORMAL_COIN);
      SkeletonLoaderExtend::SafelyPlayOnce(weakTappedLoader.lock(), "box3");
    };
    SkeletonLoaderExtend::SafelyPlayOnce(tappedLoader, "box2", opened);
  };
  box1->onClick.Add([pick](const ui::TouchEvent&) { pick(true); });
  box2->onClick.Add([pick](const ui::TouchEvent&) { pick(false); });
}

const ui::Package* SlotTools::AddPackage(const std::string& package) {
  auto& registry = ui::PackageRegistry::Inst();
  // A package already registered is returned without asking AssetManager. Null means its assets
  // are not ready or the registry still lacks it after adding, so callers must check.
  if (const ui::Package* found = registry.Find(package)) return found;
  if (!AssetManager::AssetReady(package, true)) return nullptr;
  AssetManager::AddPackageToUi(package);
  return registry.Find(package);
}

void SlotTools::CloseableWindow(const ui::Ptr<ui::Window>& w, bool yes) {
  // Does nothing, and logs nothing, for a dead window or one without content or a button named
  // "close".
  if (!ui::Alive(w) || !w->content()) return;
  if (auto close = std::dynamic_pointer_cast<ui::Button>(w->content()->FindChild("close")))
    close->SetTouchable(yes);
}
