/*
 * Runs a slot theme built round a castle meter, a multiplier feature and free games on several
 * reel sets. A filled meter pays its level through a popup, and the final level clears the meter
 * and queues the multiplier feature. A free-game win draws a set count and a wild layout, then
 * plays the sets. Steps are chained through the game's spin-end handlers, so a finished step has
 * to hand on to the next. Deferred callbacks hold a weak copy of alive_ and check it before
 * touching the theme. Without a game view the same steps run with no delays and with popups
 * skipped or tapped by code.
 */
#include "ThemeGame/Themes/Themes/ThemeVampire.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <utility>

#include "SlotCore/SDK/TaskTypeController.h"
#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotEvent/UniValue.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "SlotCore/SlotCore/Wheel.h"
#include "ThemeGame/GameUI/BotChoices.h"
#include "ThemeGame/GameUI/GameUIKit.h"
#include "ThemeGame/GameUI/SlotGameUI.h"
#include "ThemeGame/GameUI/SpinBehavior.h"
#include "ThemeGame/SlotEffect/SlotEffect.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/SlotCollect.h"
#include "ThemeGame/SlotGame/SlotCollectConfig.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SlotWin_.h"
#include "ThemeGame/SlotGame/SpinPipeline.h"
#include "ThemeGame/Themes/Themes/ExtraReelSetSpins.h"
#include "ThemeGame/Themes/Themes/FeatureSpinLoop.h"
#include "ThemeGame/Themes/Themes/MultiplierSpins.h"
#include "ThemeGame/Themes/Themes/ThemeKit.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Root.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

namespace {

// These names key the FeatureStats records, and the last two are also passed as the feature name
// to the spin helpers, so one spelling has to serve both.
constexpr const char* kCastle = "vampire castle";
constexpr const char* kDouble = "vampire double";
constexpr const char* kFree = "vampire free games";

using View = std::shared_ptr<ui::Component>;

// A null parent, a missing child and a child of another type all give null, so lookups can be
// nested without checks between them.
View Comp(const View& parent, const std::string& name) {
  return parent ? std::dynamic_pointer_cast<ui::Component>(parent->FindChild(name)) : nullptr;
}

// Does nothing when the component has no controller at that index, so a view lacking the page is
// left as it is.
void Page(const View& c, int controller, const std::string& page) {
  if (ui::Alive(c) && c->numControllers() > controller) c->ControllerAt(controller)->SetSelectedPage(page);
}

void Page(const View& c, const std::string& controller, const std::string& page) {
  if (!ui::Alive(c)) return;
  if (auto ctl = c->FindController(controller)) ctl->SetSelectedPage(page);
}

void Text(const View& parent, const std::string& name, const std::string& text) {
  if (auto t = gameui::Opt<ui::TextField>(parent, name)) t->SetText(text);
}

void CountVar(const View& parent, const std::string& name, int count) {
  if (auto t = gameui::Opt<ui::TextField>(parent, name))
    t->SetVar("count", std::to_string(count)).ApplyVars();
}

std::string Dollars(uint64_t coins) {
  std::string text(1, '$');
  text += SlotTools::FormatGoldUnit(num::BigInt(coins), 0, 11);
  return text;
}

void Sound(const std::string& name) {
  SlotAudio::Inst().PlaySound(name);
}

}  // namespace

// Maps a drawn layout code to zero-based wild columns. The code is a table key and not a list of
// reel digits: 13 gives columns 0 and 1, while 45 gives 0 and 3. An unknown code, including the
// reset value 0, gives no wild columns.
std::vector<int> ThemeVampire::WildReels(int layout) {
  static const std::map<int, std::vector<int>> kReels = {
      {1, {0}}, {13, {0, 1}}, {14, {3, 4}}, {15, {4}}, {12, {0, 2}}, {45, {0, 3}}, {5, {0, 4}}, {24, {1, 3}},
  };
  auto it = kReels.find(layout);
  return it == kReels.end() ? std::vector<int>{} : it->second;
}

ThemeVampire::ThemeVampire() : alive_(std::make_shared<bool>(true)) {}

ThemeVampire::~ThemeVampire() {
  if (sets_) sets_->Dispose();
}

// The theme treats the first collect as the castle meter. The result is null when there is no game
// or no collect, and callers test for that.
std::shared_ptr<SlotCollect> ThemeVampire::Meter() const {
  SlotGame* game = SlotGame::Inst();
  if (!game || game->_collects.empty()) return nullptr;
  return game->_collects.front();
}

// ---- set-up ----

void ThemeVampire::OnGameLoad() {
  SlotGameTheme<>::OnGameLoad();
  // A fresh token for each load: callbacks guarded by an earlier one stay expired even though the
  // theme object is the same.
  alive_ = std::make_shared<bool>(true);
  SlotGame* game = SlotGame::Inst();
  if (game && game->_collects.empty())
    core::Log::Errorf("{}: the data has no \"play\" entry; the castle never fills", gameId);
  if (auto main = SpinPipeline::Main()) {
    // The listener holds a raw this and may be called after the theme is gone, so it tests the
    // token first.
    main->onFreeGameListener = [this, alive = std::weak_ptr<bool>(alive_)](int count, uint64_t win) {
      if (!alive.expired()) OnFreeGameWon(count, win);
    };
  }
}

void ThemeVampire::OnGameExit() {
  // Expired before anything is torn down, so a guarded callback that fires during the disposal
  // below finds the token gone and does nothing.
  alive_.reset();
  if (sets_) sets_->Dispose();
  sets_.reset();
  if (double_) double_->Drop();
  double_.reset();
  small_.reset();
  big_.reset();
  // OnButton withdraws its choice only on a click. A popup still open at exit would leave its
  // entry behind, so both popup names are cleared by prefix.
  BotChoices::Inst().WithdrawPrefix("window:FreeGame/");
  BotChoices::Inst().WithdrawPrefix("window:Wheel/");
  gameView_.reset();
  SlotGameTheme<>::OnGameExit();
}

// Caches the parts of the view used later. A null view turns on headless mode and leaves each
// cached part null, which is normal there, so the check for missing parts is skipped.
void ThemeVampire::BindView(View gameView) {
  gameView_ = std::move(gameView);
  // Tests the member, because the parameter has just been moved from.
  headless_ = !gameView_;
  mainWheel_ = Comp(gameView_, "MainWheel");
  wheelBg_ = Comp(mainWheel_, "Wheel_Bg");
  bg_ = Comp(gameView_, "Bg");
  loadingLight_ = wheelBg_ ? wheelBg_->FindChild("Loading_light") : nullptr;
  icon_ = wheelBg_ ? wheelBg_->FindChild("effect_diamond") : nullptr;
  if (headless_) return;
  std::string missing;
  // Gathers the absent names into one comma-separated list, such as "MainWheel, Wheel_Bg", so a
  // broken view gives a single log line.
  auto need = [&missing](bool ok, const char* name) {
    if (!ok) missing += missing.empty() ? name : std::string(", ") + name;
  };
  need(mainWheel_ != nullptr, "MainWheel");
  need(wheelBg_ != nullptr, "Wheel_Bg");
  need(icon_ != nullptr, "effect_diamond");
  need(loadingLight_ != nullptr, "Loading_light");
  need(bg_ != nullptr, "Bg");
  need(bg_ && bg_->FindChild("Castle"), "Bg/Castle");
  need(bg_ && bg_->FindChild("Girl"), "Bg/Girl");
  need(Comp(Comp(mainWheel_, "Main_Double"), "Double") != nullptr, "Main_Double/Double");
  if (!missing.empty()) core::Log::Errorf("{}: the game view lacks {}; they show nothing", gameId, missing);
  Page(mainWheel_, 0, "None");
  if (loadingLight_) loadingLight_->SetVisible(false);
}

void ThemeVampire::InitSlotGame(View gameView, View effectRoot) {
  (void)effectRoot;
  // InitSlotCollect may have bound this same view already, and binding it again would only repeat
  // the lookups and the log line.
  if (gameView != gameView_) BindView(std::move(gameView));
}

// Binds the view first, because the touch handler at the end needs icon_. It then sets the meter's
// rules and hooks the config's callbacks to the castle display.
void ThemeVampire::InitSlotCollect(View gameView, SlotCollectConfig& config, SlotCollect& collect) {
  BindView(std::move(gameView));
  collect._step = 3;
  collect._rewardType = "coin";
  collect._baseTargetCount = 7;
  collect.SetLoop(kLevels);
  collect._realReward = collect.GetReward_();
  config._time = 0.3f;
  config._win = true;
  std::weak_ptr<bool> alive = alive_;
  config._playeffect = [this, alive] {
    if (!alive.expired()) Arrival();
  };
  config._onCollectedListener = [this, alive](SlotCollectConfig::Action next) {
    // With the theme gone the display is skipped, but next still has to be called or the
    // collecting flow would wait for it.
    if (alive.expired()) {
      if (next) next();
      return;
    }
    DisableTouchShowMapWin(std::move(next));
  };
  if (icon_) {
    icon_->onTouchEnd.Set([this, alive](const ui::TouchEvent&) {
      if (!alive.expired()) TapCastle();
    });
  }
}

void ThemeVampire::BindFreeGame(View gameView) {
  // A view with a MainWheel child takes the theme's own binding path, and other views go to the
  // base class.
  if (Comp(gameView, "MainWheel")) {
    SlotGameUI::Inst().BindFreeGameNew(gameView);
  } else {
    SlotGameTheme<>::BindFreeGame(std::move(gameView));
  }
}

// Appends one line on the castle's progress. A bet of 0 selects all bets. Levels count from zero
// but are printed from one, so level 0 at bet 500 reads "castle: at 500 stage 1;".
void ThemeVampire::AddStateDigest(std::string& out, uint64_t bet) const {
  std::shared_ptr<SlotCollect> meter = Meter();
  if (!meter) return;
  out += "castle:";
  for (const auto& [b, state] : meter->StateByBet()) {
    const int32_t level = state.level;
    if (bet == 0 || b == bet) out += fmt::format(" at {} stage {};", b, level + 1);
  }
  out += "\n";
}

// ---- popups and waits ----

ui::Ptr<ui::Window> ThemeVampire::OpenPopup(const std::string& comp) {
  // Null means headless or a popup without content. Callers carry on with it: the view helpers
  // ignore null, and OnButton then runs its action at once.
  if (headless_) return nullptr;
  ui::Ptr<ui::Window> win = SlotTools::PopupGameWindow(comp);
  return ui::Alive(win) && win->content() ? win : nullptr;
}

// Runs fn once, on the first click. Without a window or button it runs fn before returning, so
// callers must finish filling the popup and capturing values before they call this.
void ThemeVampire::OnButton(const ui::Ptr<ui::Window>& win, const std::string& button,
                            std::function<void()> fn) {
  auto btn = win ? gameui::Opt<ui::Button>(win->content(), button) : nullptr;
  if (!btn) {
    if (win) core::Log::Errorf("{}: popup {} has no \"{}\"; it goes on at once", gameId, win->name, button);
    fn();
    return;
  }
  const std::string path = "window:" + win->name + "/" + button;
  BotChoices::Inst().Add(path);
  // Shared, so that copies of the click handler see the same flag and a second click cannot, for
  // example, pay a reward twice.
  auto done = std::make_shared<bool>(false);
  btn->clickAction = [done, path, fn = std::move(fn)](const ui::TouchEvent&) {
    if (*done) return;
    *done = true;
    // Withdrawn before fn runs, because fn may open another popup that registers the same path,
    // and a later withdrawal would remove that new entry.
    BotChoices::Inst().Withdraw(path);
    fn();
  };
}

// Runs fn after the delay, or after zero seconds when headless, but still through LaterCall and
// not inline. The token is checked here, so fn may use this without a test of its own; after exit
// fn is dropped.
void ThemeVampire::Later(float seconds, std::function<void()> fn) {
  std::weak_ptr<bool> alive = alive_;
  SlotTools::LaterCall(headless_ ? 0.0f : seconds, [alive, fn = std::move(fn)] {
    if (!alive.expired()) fn();
  });
}

// Stands in for the player on popups that the game opens itself even without a view. The window is
// looked up inside the deferred call, after the caller has returned.
void ThemeVampire::TapWhenHeadless(const std::string& comp) {
  if (!headless_) return;
  SlotTools::LaterCall(0.0f, [comp] {
    ui::Window* w = ui::Root::Inst().FindWindow(comp);
    View content = w ? w->content() : nullptr;
    // Beside a video offer its close starts without the video.
    auto close = gameui::Opt<ui::Button>(content, "bt_close");
    auto button = gameui::Opt<ui::Button>(content, "Button");
    const bool offer =
        button && button->numControllers() > 0 && button->ControllerAt(0)->selectedPage() == "yes";
    if (offer && close) {
      close->FireClick(false);
    } else if (button) {
      button->FireClick(false);
    }
  });
}

// ---- the castle ----

void ThemeVampire::Arrival() {
  // Answers a collected symbol reaching the castle icon: the light shows during a one-off
  // animation, then the icon returns to its loop and the light goes out. Weak pointers keep the
  // animation callback from holding the view alive.
  Sound("collect");
  if (!icon_) return;
  if (loadingLight_) loadingLight_->SetVisible(true);
  std::weak_ptr<ui::Object> icon = icon_;
  std::weak_ptr<ui::Object> light = loadingLight_;
  themekit::PlayOnce(icon_, "vampire_progress4", [icon, light] {
    themekit::PlayLoop(icon.lock(), "vampire_progress3");
    if (auto l = light.lock()) l->SetVisible(false);
  });
}

// Shows the castle on request and reports whether it did. It refuses while a showing is under way,
// during a spin or auto spin, and while collected symbols are still flying, since their arrival
// can start a showing too.
bool ThemeVampire::TapCastle() {
  if (castleBusy_ || spinning || SlotEffect::Inst().IsCollectOnFly()) return false;
  if (std::shared_ptr<SpinBehavior> sb = SlotGameUI::Inst().sb(); sb && sb->ButtonInAutoSpin()) return false;
  Sound("collect_down");
  DisableTouchShowMapWin({});
  return true;
}

// Blocks touches and further taps from here until ShowMapWin calls back. The unlock needs a living
// theme, but after is called either way so that the caller's flow goes on.
void ThemeVampire::DisableTouchShowMapWin(std::function<void()> after) {
  castleBusy_ = true;
  if (gameView_) gameView_->SetTouchable(false);
  std::weak_ptr<bool> alive = alive_;
  ShowMapWin([this, alive, after = std::move(after)] {
    if (!alive.expired()) {
      castleBusy_ = false;
      if (gameView_) gameView_->SetTouchable(true);
    }
    if (after) after();
  });
}

void ThemeVampire::ShowMapWin(std::function<void()> after) {
  std::shared_ptr<SlotCollect> meter = Meter();
  ui::Ptr<ui::Object> castle = bg_ ? bg_->FindChild("Castle") : nullptr;
  // An unfilled meter is display only: the castle shows for three seconds, nothing is paid, and
  // the normal pages return before after runs.
  if (!meter || !meter->IsDone()) {
    Sound("ring");
    Page(gameView_, 0, "none");
    Page(bg_, "Bg", "Castle");
    const int level = meter ? meter->CurrentLevel() : 0;
    // Animation names count from one. Level 0 needs only the opening clip, while level 2 goes on
    // to loop "castle_3_1".
    if (level == 0) {
      themekit::PlayOnce(castle, "castle_1");
    } else {
      std::weak_ptr<ui::Object> weak = castle;
      themekit::PlayOnce(castle, "castle_1", [weak, level] {
        themekit::PlayLoop(weak.lock(), fmt::format("castle_{}_1", level + 1));
      });
    }
    Later(3.0f, [this, after = std::move(after)] {
      Page(gameView_, 0, "default");
      Page(bg_, "Bg", "Normal");
      if (after) after();
    });
    return;
  }
  // A filled meter plays the castle's opening, then the reached stage's clip, then pays. The
  // lambdas are mutable so that after can be moved along the chain.
  Later(1.0f, [this, castle, after = std::move(after)]() mutable {
    Page(gameView_, 0, "none");
    Page(bg_, "Bg", "Castle");
    std::weak_ptr<ui::Object> weak = castle;
    std::weak_ptr<bool> alive = alive_;
    themekit::PlayOnce(castle, "castle_1", [this, alive, weak, after = std::move(after)]() mutable {
      if (alive.expired()) return;
      // The engine has moved the meter on to the level just reached.
      std::shared_ptr<SlotCollect> m = Meter();
      const int reached = m ? m->CurrentLevel() : 0;
      Sound("click_button");
      // With the meter now at level 3, this plays "castle_4".
      themekit::PlayOnce(weak.lock(), fmt::format("castle_{}", reached + 1),
                         [this, alive, after = std::move(after)] {
                           if (!alive.expired()) PayLevel(after);
                         });
    });
  });
}

void ThemeVampire::PayLevel(std::function<void()> after) {
  std::shared_ptr<SlotCollect> meter = Meter();
  // Level and reward are read once and captured, so the amount paid on the click is the amount the
  // popup shows, whatever the meter does in between.
  const int reached = meter ? meter->CurrentLevel() : 0;
  // The new level's reward: "reward" x the history bet x (level + 1).
  const uint64_t reward = meter ? meter->GetReward() : 0;
  ui::Ptr<ui::Window> win = OpenPopup("FreeGame");
  View content = win ? win->content() : nullptr;
  Page(content, "FreeGame", "AD");
  View button = Comp(content, "Button");
  Page(button, "AD", "collect");
  Text(content, "Coin", Dollars(reward));
  if (auto close = content ? content->FindChild("bt_close") : nullptr) close->SetVisible(false);
  std::weak_ptr<ui::Window> weakWin = win;
  // Credits the player, books the win and closes the popup. Below the final level it restores the
  // normal pages and calls after; at the final level FinalLevel takes over both duties.
  OnButton(win, "Button", [this, weakWin, reached, reward, after = std::move(after)] {
    if (SlotPlayer* player = SlotPlayer::Inst()) player->UpdateGold(num::BigInt(reward), true);
    FeatureStats& stats = FeatureStats::Inst();
    stats.Trigger(kCastle);
    stats.Book(kCastle, fmt::format("level {}", reached), num::BigInt(reward));
    SlotUIMaster::Inst().TriggerGold(num::BigInt(reward));
    if (auto w = weakWin.lock(); ui::Alive(w)) SlotTools::ClosePopupWindow(w, true);
    if (reached != kFinalLevel) {
      Page(bg_, "Bg", "Normal");
      Page(gameView_, 0, "default");
      if (after) after();
      return;
    }
    FinalLevel(after);
  });
}

void ThemeVampire::FinalLevel(std::function<void()> after) {
  ui::Ptr<ui::Window> win = OpenPopup("FreeGame");
  View content = win ? win->content() : nullptr;
  Page(content, "FreeGame", "feature");
  if (auto close = content ? content->FindChild("bt_close") : nullptr) close->SetVisible(false);
  // The castle starts again from its first stage.
  if (std::shared_ptr<SlotCollect> meter = Meter()) {
    meter->OnComplete();
    meter->Clear();
    if (SlotGame* game = SlotGame::Inst()) {
      for (const auto& config : game->_collectConfigs) {
        if (config && config->_collect == meter) {
          config->RefreshProgress();
          config->RefreshReward();
        }
      }
    }
  }
  std::weak_ptr<ui::Window> weakWin = win;
  // The feature popup has no button to wait for, so it closes by time.
  Later(4.0f, [this, weakWin, after = std::move(after)] {
    if (auto w = weakWin.lock(); ui::Alive(w)) SlotTools::ClosePopupWindow(w, true);
    Page(gameView_, 0, "default");
    Page(bg_, 0, "Normal");
    std::weak_ptr<bool> alive = alive_;
    if (SlotGame* game = SlotGame::Inst()) {
      // Queued before after is called, so the feature is already waiting when the caller's flow
      // resumes and reaches its spin-end handlers.
      game->PushSpinEndHandler([this, alive] {
        if (!alive.expired()) {
          StartDouble();
        } else if (SlotGame* g = SlotGame::Inst()) {
          // This handler was taken off the queue, so even with the theme gone it must pass control
          // on or the remaining handlers would not run.
          g->HandNextSpinEndHandler();
        }
      });
    }
    if (after) after();
  });
}

// ---- Double ----

void ThemeVampire::StartDouble() {
  // Sets the pages, creates the spin context, attaches the multiplier to it and only then starts
  // the loop, so that the first spin already has its multiplier. The loop's end leads to
  // DoubleResult.
  SlotGame* game = SlotGame::Inst();
  if (!game) return;
  FeatureStats::Inst().Trigger(kDouble);
  Page(bg_, 0, "Feature");
  Page(mainWheel_, 0, "Double");
  Page(wheelBg_, 0, "none");
  std::shared_ptr<SpinPipeline> context = SpinPipeline::Create(kDoubleSpins, 0, true);
  std::weak_ptr<bool> alive = alive_;
  // The pages are restored only while the theme lives, but the event is sent regardless.
  context->onExitListener = [this, alive] {
    if (!alive.expired()) {
      Page(mainWheel_, 0, "None");
      Page(wheelBg_, 0, "yes");
    }
    SlotEvent::Trigger("set-feature-spin", UniValue(-1));
  };
  MultiplierSpins::Settings settings;
  settings.strip = Comp(Comp(mainWheel_, "Main_Double"), "Double");
  settings.text = "txt";
  settings.values.assign(kDoubleValues.begin(), kDoubleValues.end());
  settings.weights.assign(kDoubleWeights.begin(), kDoubleWeights.end());
  settings.rollSeconds = headless_ ? 0.0f : 1.5f;
  settings.sound = "multiple";
  settings.feature = kDouble;
  double_ = MultiplierSpins::Attach(context, std::move(settings));
  MultiplierSpins::CountMultiples(context, double_, kDouble);
  // OnFreeGameWon shows these two in its popup when spins are won during a running feature: here
  // no wild reels and one reel set.
  runningWild_ = 0;
  runningSets_ = 1;
  FeatureSpinLoop::Options options;
  options.beforeSpin = [this, alive] {
    if (alive.expired()) return;
    Page(mainWheel_, 0, "Double");
    // Switches collecting off before each feature spin; DoubleResult switches it on again.
    if (SlotGame* g = SlotGame::Inst()) g->_collectable = false;
  };
  options.end = [this, alive] {
    if (!alive.expired()) DoubleResult();
  };
  FeatureSpinLoop::Run(std::move(options));
}

void ThemeVampire::DoubleResult() {
  SlotGame* game = SlotGame::Inst();
  std::shared_ptr<SpinPipeline> context = SpinPipeline::Current();
  // Read while the context exists: it is destroyed in the button's action, which works from the
  // captured copy.
  const uint64_t total = context ? context->totalWin() : 0;
  ui::Ptr<ui::Window> win = OpenPopup("FreeGame");
  View content = win ? win->content() : nullptr;
  if (content && content->numControllers() > 0) content->ControllerAt(0)->SetSelectedIndex(0);
  Text(content, "Coin", Dollars(total));
  Page(Comp(content, "Button"), "AD", "collect");
  if (auto close = content ? content->FindChild("bt_close") : nullptr) close->SetVisible(false);
  if (game) game->_collectable = true;
  std::weak_ptr<ui::Window> weakWin = win;
  std::weak_ptr<bool> alive = alive_;
  OnButton(win, "Button", [this, alive, weakWin, total] {
    if (auto w = weakWin.lock(); ui::Alive(w)) SlotTools::ClosePopupWindow(w, true);
    // The multiplier is dropped before the context it was attached to is destroyed.
    if (double_) double_->Drop();
    double_.reset();
    runningSets_ = 0;
    // Gone before the display: its end may come at once.
    SpinPipeline::DestroyCurrent();
    SlotUIMaster::Inst().TriggerWin(
        total,
        [this, alive] {
          if (alive.expired()) return;
          Sound("scatter");
          std::shared_ptr<SlotCollect> meter = Meter();
          TaskTypeController::EndFeatureTirgger(meter ? meter->GetReward() : 0);
          themekit::PlayOnce(bg_ ? bg_->FindChild("Girl") : nullptr, "vampire_switch", [this, alive] {
            if (!alive.expired()) Page(bg_, 0, "Normal");
            // Placed outside the token check, so the queue moves on even if the theme exits during
            // the closing animation.
            if (SlotGame* g = SlotGame::Inst()) g->HandNextSpinEndHandler();
          });
        },
        true);
  });
}

// ---- free games ----

void ThemeVampire::OnFreeGameWon(int count, uint64_t win) {
  (void)win;
  // Handles two cases. Spins won while a context accepting additional wins is running only need a
  // popup and the next handler. Otherwise a new feature begins, and the wheels and the start are
  // queued.
  SlotGame* game = SlotGame::Inst();
  if (!game) return;
  std::shared_ptr<SpinPipeline> current = SpinPipeline::Current();
  if (current && current->additionalWin) {
    // Copied now, so the popup's set-up does not depend on the theme still being there or on later
    // changes.
    const int wild = runningWild_;
    const int sets = runningSets_;
    game->PopupWinFreeGameNew(
        count, 0,
        [] {
          if (SlotGame* g = SlotGame::Inst()) g->HandNextSpinEndHandler();
        },
        [wild, sets](std::shared_ptr<ui::Component> w) {
          CountVar(w, "Wheel_txt1", wild);
          CountVar(w, "Wheel_txt2", sets);
        },
        "FreeGame");
    TapWhenHeadless("FreeGame");
    return;
  }
  freeCount_ = count;
  setCount_ = 0;
  layout_ = 0;
  std::weak_ptr<bool> alive = alive_;
  // Wraps a member step for the queue: it runs the step while the theme lives, and otherwise
  // passes control on so the queue does not stall.
  auto guarded = [alive](void (ThemeVampire::*step)(), ThemeVampire* self) {
    return [alive, step, self] {
      if (!alive.expired()) {
        (self->*step)();
      } else if (SlotGame* g = SlotGame::Inst()) {
        g->HandNextSpinEndHandler();
      }
    };
  };
  // Last pushed runs first: the wheels, then the start.
  game->PushSpinEndHandler(guarded(&ThemeVampire::StartFreeGames, this));
  game->PushSpinEndHandler(guarded(&ThemeVampire::SpinWheels, this));
  game->HandNextSpinEndHandler();
}

void ThemeVampire::SpinWheels() {
  FeatureStats::Inst().Trigger(kFree);
  // Each drawing path ends by calling this once, after both results are stored. It records them
  // and hands on to the queued StartFreeGames, which reads them.
  auto publish = [this] {
    FeatureStats& stats = FeatureStats::Inst();
    stats.Histogram(kFree, "reel sets", setCount_);
    stats.Histogram(kFree, "layouts", layout_);
    if (SlotGame* g = SlotGame::Inst()) g->HandNextSpinEndHandler();
  };
  ui::Ptr<ui::Window> win = OpenPopup("Wheel");
  View content = win ? win->content() : nullptr;
  auto pointer = gameui::Opt<ui::Button>(content, "Pointer");
  // Headless play and a popup without its pointer both land here, so the results are drawn
  // directly from the same tables the wheels use.
  if (!pointer) {
    if (win) core::Log::Errorf("{}: popup Wheel has no \"Pointer\"; the wheels are drawn unseen", gameId);
    if (ui::Alive(win)) SlotTools::ClosePopupWindow(win, true);
    setCount_ = ExtraReelSetSpins::DrawPair(kSetCounts, 100);
    layout_ = ExtraReelSetSpins::DrawPair(kLayouts, 100);
    publish();
    return;
  }
  CountVar(content, "Freegame_txt", freeCount_);
  std::weak_ptr<ui::Window> weakWin = win;
  // One press on the pointer starts both wheels. The pointer is made untouchable, and the guide is
  // hidden for the rest of the popup.
  OnButton(win, "Pointer", [this, weakWin, content, pointer, publish] {
    if (auto guide = content->FindChild("Guide")) guide->SetVisible(false);
    pointer->SetTouchable(false);
    small_ = std::make_unique<Wheel>(Comp(content, "Small"));
    big_ = std::make_unique<Wheel>(Comp(content, "Big"));
    small_->SetWeights(std::vector<int32_t>(kSetCounts.begin(), kSetCounts.end()), 100, 1, 2, 1);
    big_->SetWeights(std::vector<int32_t>(kLayouts.begin(), kLayouts.end()), 100, 1, 2, 1);
    // Values sit at the even positions of the table, so slice 3 reads entry 6. The modulo keeps
    // the index inside the table: with ten entries, slice 7 would read 14 % 10 = 4.
    small_->Start(
        false,
        [this](uint16_t k) { setCount_ = kSetCounts[(static_cast<size_t>(k) * 2) % kSetCounts.size()]; }, 0,
        4, true);
    big_->Start(
        true, [this](uint16_t k) { layout_ = kLayouts[(static_cast<size_t>(k) * 2) % kLayouts.size()]; }, 0,
        4, true);
    // The wheels' callbacks store the results, so this wait must be long enough for both to have
    // reported before publish reads them.
    Later(4.5f, [this, weakWin, pointer, publish] {
      Page(pointer, 0, "over");
      std::weak_ptr<bool> alive = alive_;
      themekit::PlayOnce(pointer->FindChild("Spin_light"), "vampire_reward", [this, alive, weakWin, publish] {
        // The popup closes even when the theme has gone, but the wheels and the results belong to
        // the theme and are left alone then.
        if (auto w = weakWin.lock(); ui::Alive(w)) SlotTools::ClosePopupWindow(w, true);
        if (alive.expired()) return;
        small_.reset();
        big_.reset();
        publish();
      });
    });
  });
}

void ThemeVampire::StartFreeGames() {
  SlotGame* game = SlotGame::Inst();
  if (!game) return;
  game->_collectable = false;
  // Set count and wild columns are copied here, so the popup's text and the reel sets built on its
  // callback agree.
  const int sets = setCount_;
  const std::vector<int> wild = WildReels(layout_);
  std::weak_ptr<bool> alive = alive_;
  game->PopupWinFreeGameNew(
      freeCount_, kFreeAdSpins,
      [this, alive, sets, wild] {
        if (alive.expired()) return;
        SlotGame* g = SlotGame::Inst();
        if (gameView_ && gameView_->numControllers() > 0)
          gameView_->ControllerAt(0)->SetSelectedIndex(std::max(sets - 1, 0));
        // The child names are built from the count, so for three sets they are "Main_Whee_x3" and,
        // inside it, "Wheel_1" to "Wheel_3". They must match the view's spelling. Without a view
        // the roots are null, but there is still one entry per set.
        View holder = Comp(gameView_, fmt::format("Main_Whee_x{}", sets));
        ExtraReelSetSpins::Setup setup;
        for (int i = 1; i <= sets; ++i) {
          View set = Comp(holder, fmt::format("Wheel_{}", i));
          Page(set, 0, "none");
          setup.roots.push_back(set);
        }
        setup.wildColumns = wild;
        setup.pauseAfterWin = headless_ ? 0.0f : 2.5f;
        setup.feature = kFree;
        setup.onEnd = [this, alive] {
          if (!alive.expired()) EndFreeGames();
        };
        // Marks wins as free-spin wins while the sets play; EndFreeGames clears it.
        if (g && g->_slotWin) g->_slotWin->_isFreeSpin = true;
        runningWild_ = static_cast<int>(wild.size());
        runningSets_ = sets;
        // Kept in a member before it starts, so that OnGameExit can dispose of it if the player
        // leaves midway. The setup is moved from, so it must be complete by now.
        sets_ = ExtraReelSetSpins::Create(std::move(setup));
        sets_->Start(SpinPipeline::Current());
      },
      [sets, wild](std::shared_ptr<ui::Component> w) {
        Page(w, "FreeGame", "Wheel");
        CountVar(w, "Wheel_txt1", static_cast<int>(wild.size()));
        CountVar(w, "Wheel_txt2", sets);
      },
      "FreeGame");
  // Without a view nobody can press the popup's button, and the sets are built only in its
  // callback.
  TapWhenHeadless("FreeGame");
}

void ThemeVampire::EndFreeGames() {
  // Reached through the sets' onEnd. It opens the collect popup with the number of spins given,
  // and leaves the reel sets in place until that popup's callback.
  SlotGame* game = SlotGame::Inst();
  if (!game) return;
  if (game->_slotWin) game->_slotWin->_isFreeSpin = false;
  std::shared_ptr<SpinPipeline> context = SpinPipeline::Current();
  const int given = context ? context->totalSpinTime : 0;
  std::weak_ptr<bool> alive = alive_;
  game->PopupCollectFreeGameNew(
      given,
      [this, alive] {
        if (alive.expired()) return;
        // The sets are disposed of before the pages go back to normal, and the running counts are
        // zeroed because no feature is left for them to describe.
        if (sets_) sets_->Dispose();
        sets_.reset();
        runningWild_ = 0;
        runningSets_ = 0;
        Page(gameView_, 0, "default");
        Page(wheelBg_, 0, "yes");
      },
      "FreeGame");
  TapWhenHeadless("FreeGame");
}
