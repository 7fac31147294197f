// The hold-and-spin game on screen: the entry window (or video), the
// respins-left tip and the boost reveals between the scripted frames, and
// the result window whose collect lets the spin go on. The respin master
// and the controller play the game; these handlers present it.
//
// Index: [SECTION] helpers · [SECTION] entry · [SECTION] frames · [SECTION] result · [SECTION] binding

#include <algorithm>
#include <any>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "SlotCore/SDK/TaskTypeController.h"
#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/GameUI/GameUIKit.h"
#include "ThemeGame/GameUI/LoaderVideo.h"
#include "ThemeGame/GameUI/SlotGameUI.h"
#include "ThemeGame/SlotEffect/SlotEffect.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotReel/SingleReel.h"
#include "ThemeGame/SlotReel/SlotReel.h"
#include "ThemeGame/SlotReel/SymbolNode.h"
#include "ThemeGame/SlotRespin/SlotRespinMaster.h"
#include "platform/assets/AssetHandle.h"
#include "platform/core/Log.h"
#include "platform/fx/Video.h"
#include "platform/tween/TweenClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Loader.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Window.h"

// What one screen's respin windows keep between their messages.
struct RespinWindows {
  ui::Ptr<ui::Component> root;
  // Null when the screen has no "GameMode" component; the game then runs without a tip.
  ui::Ptr<ui::Component> countTip;
  // The running game's WIN_RESPIN_GAME continuation; set from entry to collect.
  SlotNextAction nextAction;
  // True from Entry until the win display after the collect has finished, not merely until the
  // window closes.
  bool running = false;
  // The result window is up: a second ON_RESPIN_COMPLETE(true) is ignored.
  bool resulting = false;
  // The video entry's player, held until the clip has played.
  std::shared_ptr<fx::VideoPlayer> videoPlayer;
};

namespace {

// [SECTION] helpers

using State = std::shared_ptr<RespinWindows>;
using Weak = std::weak_ptr<RespinWindows>;

// Seconds the plain entry window stays open before the respins start.
constexpr double kPlainEntry = 2.0;
// Seconds the window stays open when it follows the "appear" transition.
constexpr double kAppearEntry = 3.0;
// Further seconds after that window closes before the reels start, which makes 4.5 from showing it
// to the first respin.
constexpr double kAppearStart = 1.5;
// Time given to the game's enter animation before the video is prepared.
constexpr double kVideoSwitch = 2.0;
// Time between preparing the clip and playing it.
constexpr double kVideoShow = 1.0;
// Pause before the next respin after a frame with three respins left and no reveal to wait for.
constexpr double kFrameWait = 1.0;
constexpr double kRevealWait = 0.3;
constexpr const char* kVideo = "switch_video.mp4";
constexpr const char* kVideoClip = "switch_video.video.json";

// Plain delayed calls: the flow must go on whatever the windows do.
void Later(double secs, std::function<void()> fn) {
  SlotTools::LaterCall(static_cast<float>(secs), std::move(fn));
}

// The game's id doubles as the name of its UI package; it is empty when there is no game.
std::string ThemePackage() {
  SlotGame* game = SlotGame::Inst();
  return game ? game->GetGameId() : std::string();
}

// Entry and result use the same window; the page chosen on its "c1" controller makes the
// difference.
ui::Ptr<ui::Window> MakeWindow() {
  return SlotTools::CreatePopupWindow(ThemePackage(), "window_freegame", {}, true, false, false);
}

void Close(const ui::Ptr<ui::Window>& win) {
  if (ui::Alive(win)) SlotTools::ClosePopupWindow(win, true);
}

ui::Ptr<ui::Component> MainReel(const State& s) {
  return gameui::Opt<ui::Component>(s->root, "main_reel");
}

void ShowTip(const State& s, const std::string& anim) {
  if (!ui::Alive(s->countTip)) return;
  s->countTip->SetVisible(true);
  auto loader = gameui::Opt<ui::SkeletonLoader>(s->countTip, "GameMode");
  if (loader) SkeletonLoaderExtend::SafelyPlayLoop(loader, anim);
}

// Starts the master, then shows the tip, then starts the reels. With game false the reels are left
// to the caller, as the "appear" entry starts them later.
void StartPlaying(const State& s, bool game) {
  SlotRespinMaster::Inst().StartRespin();
  ShowTip(s, "spins_3a");
  if (game)
    if (SlotGame* g = SlotGame::Inst()) g->StartRespin();
}

void PlayFreeMusic() {
  SlotAudio::Inst().PauseMusic();
  SlotAudio::Inst().PlayMusic("free", true, true);
}

// [SECTION] entry

void PlainEntry(const Weak& weak, const ui::Ptr<ui::Window>& win) {
  SlotTools::ShowPopupWindow(win, "popup_open", true);
  gameui::SelectPage(gameui::Content(win), "c1", "number");
  PlayFreeMusic();
  // The delayed call holds the screen's state weakly: if the screen is gone after the wait, no
  // respin starts.
  Later(kPlainEntry, [weak, win] {
    State s = weak.lock();
    if (!s) return;
    Close(win);
    StartPlaying(s, true);
  });
}

void VideoEntry(const Weak& weak, const ui::Ptr<ui::Window>& win) {
  State s = weak.lock();
  if (!s) return;
  // Sent here for the video path, while Entry sends it for the others. PlainEntry does not send
  // it, so falling back to it below does not repeat the event.
  SlotEvent::Trigger("start-specialSpin", std::any(int32_t{0}));
  PlayFreeMusic();
  auto loader = gameui::Opt<ui::Loader>(gameui::Content(win), "video_player");
  std::optional<gameui::LoaderVideo> video =
      gameui::PrepareLoaderVideo(loader, ThemePackage(), kVideo, kVideoClip);
  if (!video) {
    core::Log::Errorf(
        "SlotGameUI: the respin video entry needs \"video_player\", {} and its frame rate; "
        "the window entry plays instead",
        kVideo);
    PlainEntry(weak, win);
    return;
  }
  // The local player reference ends with this function; the state keeps the player alive through
  // both waits.
  s->videoPlayer = video->player;
  const double length = video->length;
  assets::AssetHandle handle = std::move(video->handle);
  std::weak_ptr<ui::Loader> weakLoader = loader;
  Later(kVideoShow, [weak, win, weakLoader, length, handle]() mutable {
    State st = weak.lock();
    if (!st) return;
    if (st->videoPlayer) st->videoPlayer->Play();
    if (auto l = weakLoader.lock(); ui::Alive(l)) l->SetVisible(true);
    SlotTools::ShowPopupWindow(win, "popup_open", true);
    Later(length, [weak, win, weakLoader, handle]() mutable {
      // Released before the state is checked, so the clip's asset is let go even when the screen
      // has closed while it played.
      handle.Release();
      State st2 = weak.lock();
      if (!st2) return;
      if (auto l = weakLoader.lock(); ui::Alive(l)) l->SetVisible(false);
      st2->videoPlayer.reset();
      Close(win);
      StartPlaying(st2, true);
    });
  });
}

void Entry(const State& s, SlotNextAction next) {
  // The win that is refused still gets its continuation called; otherwise the spin flow that sent
  // it would wait forever.
  if (s->running) {
    core::Log::Error("SlotGameUI: a respin game was won while one runs; the new one is ignored");
    if (next) next();
    return;
  }
  s->running = true;
  s->resulting = false;
  s->nextAction = std::move(next);
  Weak weak = s;
  ui::Ptr<ui::Window> win = MakeWindow();
  SlotGame* game = SlotGame::Inst();
  if (game && game->gameTheme && game->gameTheme->winRespinSwitchUseVideo()) {
    game->ShowRespinEnterAnimation();
    // VideoEntry runs after the wait and locks the state again, since the screen may have closed
    // by then.
    Later(kVideoSwitch, [weak, win] { VideoEntry(weak, win); });
    return;
  }
  SlotEvent::Trigger("start-specialSpin", std::any(int32_t{0}));
  ui::Ptr<ui::Component> mainReel = MainReel(s);
  ui::Ptr<ui::Transition> appear = mainReel ? mainReel->FindTransition("appear") : nullptr;
  // Themes without an "appear" transition on the main reel get the plain window.
  if (!appear) {
    PlainEntry(weak, win);
    return;
  }
  if (auto disappear = s->root->FindTransition("disappear")) disappear->Play();
  // The window, the music and the start of the game wait for the transition's callback.
  appear->Play([weak, win] {
    if (!weak.lock()) return;
    SlotTools::ShowPopupWindow(win, "popup_open", true);
    gameui::SelectPage(gameui::Content(win), "c1", "number");
    PlayFreeMusic();
    Later(kAppearEntry, [weak, win] {
      State s2 = weak.lock();
      if (!s2) return;
      // Passing false sets up the master and the tip but leaves the reels still until the last
      // wait below has passed.
      StartPlaying(s2, false);
      Close(win);
      Later(kAppearStart, [] {
        if (SlotGame* g = SlotGame::Inst()) g->StartRespin();
      });
    });
  });
}

// [SECTION] frames

// The boost a pirate cell may reveal: the first symbol of its mini reel.
std::shared_ptr<ResetableSymbol> FeatureSymbol(int column, int row) {
  SlotGame* game = SlotGame::Inst();
  // A missing game, reel, node or mini reel gives null, which the caller treats as a cell without
  // a boost.
  if (!game || column >= static_cast<int>(game->_reels.size()) || !game->_reels[static_cast<size_t>(column)])
    return nullptr;
  auto node = game->_reels[static_cast<size_t>(column)]->GetSymbolNode(row);
  if (!node || !node->_reel || node->_reel->_symbols.empty()) return nullptr;
  return node->_reel->_symbols[0];
}

// Looks the component up again at the time of the call, since reveals end later than the frame
// that began them. The index is the boost value itself, used as the page number.
void SetReelText(const Weak& weak, const char* name, int index) {
  State s = weak.lock();
  if (!s) return;
  auto text = gameui::Opt<ui::Component>(MainReel(s), name);
  gameui::SelectIndex(text, 0, index);
}

void FrameStep(const State& s) {
  if (!s->running) {
    core::Log::Error("SlotGameUI: a respin frame ended with no respin game running; ignored");
    return;
  }
  SlotRespinMaster& master = SlotRespinMaster::Inst();
  // Read now and captured, because the continuation may run after a wait and its tip must match
  // this frame.
  const int32_t left = master.GetFrame()._leftCount;
  Weak weak = s;
  // Runs once, whichever reveal or wait gets there first.
  auto done = std::make_shared<bool>(false);
  auto ff = [weak, left, done] {
    if (*done) return;
    *done = true;
    State st = weak.lock();
    if (!st) return;
    if (SlotGame* g = SlotGame::Inst()) g->StartRespin();
    // Indexed by left - 1: three left gives "spins_3a", one left gives "spins_3c". With none left
    // the tip keeps its last animation, and the bounds check keeps the index inside the array.
    static const char* const kAnims[] = {"spins_3c", "spins_3b", "spins_3a"};
    if (ui::Alive(st->countTip) && left >= 1 && left <= 3) ShowTip(st, kAnims[left - 1]);
    SlotEffect::Inst().Stop(true);
  };
  // Frames with one, two or no respins left go on at once; waits and boost reveals belong to a
  // count of three.
  if (left != 3) {
    ff();
    return;
  }
  if (!master._isPirateTheme) {
    Later(kFrameWait, ff);
    return;
  }
  // Boost reveals down the first reel, then the fifth; the first reveal that
  // plays an animation continues the game when it ends.
  bool played = false;
  bool firstLeft = true;
  bool firstRight = true;
  const std::string& pre = master.animPre;
  for (int column : {0, 4}) {
    for (int i = 0; i < master._pirateThemeBoostSymbolCount; ++i) {
      std::shared_ptr<ResetableSymbol> sym = FeatureSymbol(column, i);
      // The _boost flag marks a symbol as revealed, so later frames pass over it.
      if (!sym || !sym->_isBoost || sym->_boost) continue;
      sym->_boost = true;
      SlotAudio::Inst().PlaySoundIsolate("boost_cannon");
      // Without a prefix the right side has no animation to play. The symbol is marked and its
      // sound heard, but played stays false, so the wait at the end can still carry the game on.
      if (column == 4 && pre.empty()) continue;
      // Read before played is set, so it is true for one reveal per frame. That reveal is also the
      // first of its own column, so the two flags tested in the callback are both true for it
      // alone.
      const bool first = !played;
      const bool left0 = column == 0;
      const bool textFirst = left0 ? firstLeft : firstRight;
      (left0 ? firstLeft : firstRight) = false;
      played = true;
      // The name is built from the prefix and the row counted from one: prefix "western" and row 0
      // give "western_light1".
      SlotEffect::Inst().PlayOnce(pre + "_light" + std::to_string(i + 1), 1, column, i,
                                  [weak, left0, first, textFirst, ff] {
                                    SlotRespinMaster& m = SlotRespinMaster::Inst();
                                    // The left text shows _upBoost and the right one _xBoost, both
                                    // read when the animation ends.
                                    if (left0) {
                                      SetReelText(weak, "reel_text_left", m._upBoost);
                                    } else {
                                      SetReelText(weak, "reel_text_right", m._xBoost);
                                    }
                                    // Just the first reveal carries the game on; the others update
                                    // their text and nothing more.
                                    if (first && textFirst) Later(kRevealWait, ff);
                                  });
    }
  }
  // Nothing revealed, or nothing that can play: the game goes on as after an empty frame.
  if (!played) Later(kFrameWait, ff);
}

// [SECTION] result

void Collect(const Weak& weak, const ui::Ptr<ui::Window>& win) {
  State s = weak.lock();
  // Clearing the flag makes the collect a one-time step: a second tap returns here and cannot
  // trigger the win again.
  if (!s || !s->resulting) return;
  s->resulting = false;
  SlotGame* game = SlotGame::Inst();
  // Read before StopRespin below and captured, so the win display and the task report use the same
  // total.
  const uint64_t total = game ? game->GetTotalWin() : 0;
  SlotUIMaster::Inst().TriggerWin(
      total,
      [weak, total] {
        TaskTypeController::EndFeatureTirgger(total);
        State st = weak.lock();
        if (!st) return;
        // Cleared before the continuation runs. If that leads straight to another respin win,
        // Entry accepts it, and since nextAction was emptied beforehand, the new one is not wiped
        // afterwards.
        st->running = false;
        SlotNextAction next = std::move(st->nextAction);
        st->nextAction = nullptr;
        if (next) next();
      },
      true);
  // The respin stops and the window closes right after the win display is started, without waiting
  // for its callback.
  if (game) game->StopRespin();
  Close(win);
}

void Result(const State& s) {
  // A repeated completion would otherwise open a second result window over the first.
  if (!s->running || s->resulting) {
    core::Log::Error("SlotGameUI: a respin game ended twice, or with none running; ignored");
    return;
  }
  s->resulting = true;
  SlotEvent::Trigger("end-specialSpin", std::any(int32_t{0}));
  ui::Ptr<ui::Window> win = MakeWindow();
  SlotTools::ShowPopupWindow(win, "popup_open", true);
  ui::Ptr<ui::Component> w = gameui::Content(win);
  SlotGame* game = SlotGame::Inst();
  gameui::SetText(gameui::Opt<ui::TextField>(w, "free_win_gold"),
                  gameui::CoinText(game ? game->GetTotalWin() : 0));
  gameui::SelectPage(w, "c1", "coin");
  gameui::SelectPage(w, "c1", "result");
  // With the close button hidden, the collect button is the way out, and the spin flow depends on
  // it.
  if (auto close = gameui::Opt<ui::Object>(w, "close")) close->SetVisible(false);
  auto collect = gameui::Need<ui::Button>(w, "collect");
  Weak weak = s;
  // Without a button to tap, or a window on screen, nobody could collect and the spin flow would
  // stand still. A button that was found implies that the window exists.
  if (!collect || !win->showing()) {
    core::Log::Error("SlotGameUI: the respin result window has no \"collect\"; collected at once");
    Collect(weak, win);
    return;
  }
  // The window holds its button: the tap holds the window weakly.
  std::weak_ptr<ui::Window> weakWin = win;
  gameui::OnClick(collect, [weak, weakWin] { Collect(weak, weakWin.lock()); });
}

void LastFrame(const State& s) {
  if (!s->running) {
    core::Log::Error("SlotGameUI: the last respin frame ended with no respin game running; ignored");
    return;
  }
  if (ui::Alive(s->countTip)) s->countTip->SetVisible(false);
  SlotRespinMaster& master = SlotRespinMaster::Inst();
  auto x2 = gameui::Opt<ui::SkeletonLoader>(MainReel(s), "2x");
  // A multiplier is shown first, and the respin gold is collected when its animation ends. With no
  // "2x" loader or a boost of 0, the gold is collected at once.
  if (x2 && master._xBoost != 0) {
    SlotAudio::Inst().PlaySoundIsolate("multiple");
    x2->SetVisible(true);
    // The number shown is the boost plus one, and the "western" set is spelled with a capital X:
    // boost 1 gives "western_2X" there and a name ending in "_2x" elsewhere.
    const std::string anim =
        master.animPre + "_" + std::to_string(master._xBoost + 1) + (master.animPre == "western" ? "X" : "x");
    SkeletonLoaderExtend::SafelyPlayOnce(x2, anim, [] {
      if (SlotGame* g = SlotGame::Inst()) g->CollectRespinGold();
    });
    return;
  }
  if (SlotGame* g = SlotGame::Inst()) g->CollectRespinGold();
}

}  // namespace

// [SECTION] binding

void SlotGameUI::BindRespinGame(View root) {
  auto s = std::make_shared<RespinWindows>();
  // This member keeps the state alive while the handlers hold it weakly. Binding again replaces
  // it, and delayed calls of the earlier screen then find their state gone.
  _respin = s;
  s->root = root;
  s->countTip = gameui::Opt<ui::Component>(root, "GameMode");
  // Some screens place the tip inside the main reel instead of directly on the root.
  if (!s->countTip)
    s->countTip = gameui::Opt<ui::Component>(gameui::Opt<ui::Component>(root, "main_reel"), "GameMode");
  if (ui::Alive(s->countTip)) s->countTip->SetVisible(false);
  Weak weak = s;
  SlotUIMaster& ui = SlotUIMaster::Inst();
  ui.BindUI(SlotUIMSG::WIN_RESPIN_GAME, [weak](const std::any&, SlotNextAction next) {
    if (State st = weak.lock()) {
      Entry(st, std::move(next));
    } else if (next) {
      // The screen is gone, but the spin flow still waits for its continuation.
      next();
    }
  });
  ui.BindUI(SlotUIMSG::ON_RESPIN_FRAME_DONE, [weak](const std::any&, SlotNextAction) {
    if (State st = weak.lock()) FrameStep(st);
  });
  ui.BindUI(SlotUIMSG::ON_RESPIN_COMPLETE, [weak](const std::any& payload, SlotNextAction) {
    State st = weak.lock();
    if (!st) return;
    // True means the whole game is over and opens the result. False, an empty payload or another
    // type is taken as the end of the last frame, which collects the gold.
    const auto* all = std::any_cast<bool>(&payload);
    if (all && *all) {
      Result(st);
    } else {
      LastFrame(st);
    }
  });
}
