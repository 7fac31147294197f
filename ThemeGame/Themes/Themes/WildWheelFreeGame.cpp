/*
 * Takes won free games through two wheels, a start popup, spins on several reel sets and a collect
 * popup. An award pushes the start and the wheels as spin-end handlers; the wheels leave their
 * results in reelCount_ and wildCount_, the start reads them to build the sets, and the sets' end
 * opens the collect popup. Callbacks that touch the object check a life token, which Install
 * renews and Exit drops, so what is still queued for an earlier game does nothing. Without a view
 * no wheel turns and both results are drawn from the weight tables.
 */
#include "ThemeGame/Themes/Themes/WildWheelFreeGame.h"

// Index: [SECTION] view helpers · [SECTION] set-up · [SECTION] wheels ·
// [SECTION] free games

#include <fmt/format.h>

#include <set>
#include <utility>

#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "SlotCore/SlotCore/Wheel.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SlotWin_.h"
#include "ThemeGame/SlotGame/SpinPipeline.h"
#include "ThemeGame/Themes/Themes/ExtraReelSetSpins.h"
#include "ThemeGame/Themes/Themes/FeatureTaps.h"
#include "ThemeGame/Themes/Themes/ThemeKit.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

// [SECTION] view helpers

namespace {

using View = WildWheelFreeGame::View;

// Each missing item is logged once a game; the flow goes on without it.
themekit::MissedItems& Missed() {
  // One record per thread, so games running on different threads do not share what has been logged
  // as missing.
  thread_local themekit::MissedItems missed;
  return missed;
}

template <class T>
ui::Ptr<T> Item(const View& in, std::string_view name) {
  return Missed().Item<T>(in, name);
}

View Comp(const View& in, std::string_view name) {
  return Missed().Comp(in, name);
}

// The first controller's page by index.
void Index(const View& in, int index) {
  if (!ui::Alive(in)) return;
  if (in->numControllers() > 0) {
    in->GetController(0)->SetSelectedIndex(index);
  } else if (Missed().First(*in, "controller")) {
    (void)in->GetController(0);
  }
}

void Text(const View& in, std::string_view name, const std::string& text) {
  if (auto t = Item<ui::TextField>(in, name)) t->SetText(text);
}

using themekit::Show;

void HandNext() {
  if (SlotGame* game = SlotGame::Inst()) game->HandNextSpinEndHandler();
}

}  // namespace

// Wraps an action so that it runs only while the life token it was made under exists. The wrapper
// holds the token weakly: Install, Exit or destruction ends all earlier wrappers at once, and one
// made after Exit never runs its action. An empty action is passed over.
WildWheelFreeGame::Action WildWheelFreeGame::Guard(Action a) const {
  std::weak_ptr<int> life = life_;
  return [life, a = std::move(a)] {
    if (life.lock() && a) a();
  };
}

// Headless, the delay is 0 but the action still goes through LaterCall. The guard is taken now,
// not when the time is up, so an Exit in between cancels the action.
void WildWheelFreeGame::Later(float seconds, Action a) const {
  SlotTools::LaterCall(Headless() ? 0.0f : seconds, Guard(std::move(a)));
}

// [SECTION] set-up

WildWheelFreeGame::WildWheelFreeGame(Settings settings)
    : settings_(std::move(settings)),
      freeStats_(settings_.stats + " free games"),
      life_(std::make_shared<int>(0)) {}

WildWheelFreeGame::~WildWheelFreeGame() {
  if (sets_) sets_->Dispose();
}

void WildWheelFreeGame::Install() {
  // A new token also cuts off callbacks left from an earlier Install on the same object.
  life_ = std::make_shared<int>(0);
  Missed().Clear();
  if (auto main = SpinPipeline::Main()) {
    std::weak_ptr<int> life = life_;
    main->onFreeGameListener = [this, life](int count, uint64_t) {
      if (life.lock()) {
        OnFreeGameWon(count);
      } else {
        // The listener can still be called after Exit. It then only passes the turn on, so the
        // award does not hold up the remaining spin-end handlers.
        HandNext();
      }
    };
  }
}

void WildWheelFreeGame::Exit() {
  // Goes first, so that a guarded callback set off by the disposals below finds no life and does
  // nothing.
  life_.reset();
  if (sets_) sets_->Dispose();
  sets_.reset();
  setWheel_.reset();
  wildWheel_.reset();
  for (const char* comp : {"wild_wheel", "FreeGame"})
    FeatureTaps::WithdrawPopup(comp);
  gameView_.reset();
}

// [SECTION] wheels

void WildWheelFreeGame::OnFreeGameWon(int count) {
  SlotGame* game = SlotGame::Inst();
  if (!game) return;
  std::shared_ptr<SpinPipeline> current = SpinPipeline::Current();
  // An award during a running feature pushes no handlers and leaves the draw alone: no wheel
  // turns, and the window repeats the figures kept by SetRunning.
  if (current && current->additionalWin) {
    // Spins added to what runs: the window shows what they are played on.
    const int sets = runningSets_;
    const int wilds = runningWilds_;
    FeatureStats::Inst().Count(freeStats_, "spins added to a running feature");
    game->PopupWinFreeGame(
        count, 0,
        [] {
          FeatureTaps::WithdrawPopup("FreeGame");
          HandNext();
        },
        [sets, wilds](std::shared_ptr<ui::Component> w) {
          Text(w, "wildreels", std::to_string(wilds));
          Text(w, "reelarrays", std::to_string(sets));
        },
        "FreeGame", true);
    FeatureTaps::OfferStart("FreeGame", false);
    return;
  }
  freeCount_ = count;
  // 0 marks a result as not yet drawn; the end of the wheel popup draws from the table whatever is
  // still 0.
  reelCount_ = 0;
  wildCount_ = 0;
  // Last pushed runs first: the wheel, then the start.
  game->PushSpinEndHandler(Guard([this] { FreeStart(); }));
  game->PushSpinEndHandler(Guard([this] { WheelPopup(); }));
  HandNext();
}

void WildWheelFreeGame::WheelPopup() {
  FeatureStats::Inst().Trigger(freeStats_);
  if (!settings_.wheelSound.empty()) SlotAudio::Inst().PlaySound(settings_.wheelSound);
  auto show = Guard([this] {
    ui::Ptr<ui::Window> win;
    if (!Headless()) {
      win = SlotTools::CreatePopupWindow(settings_.gameId, "wild_wheel", {}, false, false, false);
      if (ui::Alive(win) && win->content()) {
        SlotTools::ShowPopupWindow(win, "popup_open", true);
      } else {
        win = nullptr;
      }
    }
    View content = win ? win->content() : nullptr;
    auto flowClosed = std::make_shared<bool>(false);
    // The one way on from the wheel popup, whether the prize animation ended, the window was
    // closed early or a wheel is missing. It fills in undrawn results, drops the wheels and goes
    // to WheelDone. RunOnce keeps a second trigger from handing the turn on twice.
    auto done = themekit::RunOnce(Guard([this, win, flowClosed] {
      // Wheels not yet stopped (a close before their end) still draw.
      if (reelCount_ == 0) reelCount_ = ExtraReelSetSpins::DrawPair(kReelSets, 100);
      if (wildCount_ == 0) wildCount_ = ExtraReelSetSpins::DrawPair(settings_.wilds, 100);
      FeatureTaps::WithdrawPopup("wild_wheel");
      *flowClosed = true;
      // The flag is already set here, so the onHidden that follows this close does not call done
      // again.
      if (ui::Alive(win) && win->showing()) SlotTools::ClosePopupWindow(win, true);
      setWheel_.reset();
      wildWheel_.reset();
      WheelDone();
    }));
    // Left through "spin" only: any other close goes on as the prize's end would.
    if (ui::Alive(win)) {
      win->onHidden.Add([flowClosed, done] {
        if (!*flowClosed) done();
      });
    }
    Show(Item<ui::Object>(content, "reward_light"), false);
    Text(content, "free_count", std::to_string(freeCount_));
    auto spin = Item<ui::Button>(content, "spin");
    // With no button to press, as when there is no window, the wheels' step starts by itself and
    // the flow cannot get stuck here.
    if (!spin) {
      WheelSpin(content, done);
      return;
    }
    if (settings_.spinTouchable) spin->SetTouchable(true);
    spin->onClick.Clear();
    // The content weakly: it holds the button that holds this.
    std::weak_ptr<ui::Component> weakContent = content;
    auto once = themekit::RunOnce([this, weakContent, done] { WheelSpin(weakContent.lock(), done); });
    std::weak_ptr<int> life = life_;
    spin->onClick.Add([life, once](const ui::TouchEvent&) {
      if (life.lock()) once();
    });
    FeatureTaps::Offer(spin);
  });
  if (!settings_.goldBeforeWheel) {
    show();
    return;
  }
  auto gc = Item<ui::SkeletonLoader>(gameView_, "gc");
  Show(gc, true);
  // Held weakly, so that the callback kept for the animation does not keep the loader itself
  // alive.
  std::weak_ptr<ui::SkeletonLoader> weak = gc;
  themekit::PlayOnce(gc, "Gold", [weak, show] {
    Show(weak.lock(), false);
    show();
  });
}

// Starts both wheels and, after the time they turn, the prize animation whose end calls done. If
// either wheel's component is absent, neither turns: done runs at once and both results come from
// the tables.
void WildWheelFreeGame::WheelSpin(const View& content, const Action& done) {
  if (auto spin = Item<ui::Button>(content, "spin")) spin->SetTouchable(false);
  FeatureTaps::WithdrawPopup("wild_wheel");
  View setRoot = Comp(content, "wildreel_reel");
  View wildRoot = Comp(content, "wildreel_wild");
  if (!setRoot || !wildRoot) {
    done();
    return;
  }
  setWheel_ = std::make_unique<Wheel>(setRoot);
  wildWheel_ = std::make_unique<Wheel>(wildRoot);
  setWheel_->SetWeights(std::vector<int32_t>(kReelSets.begin(), kReelSets.end()), 100, 0, 2, 1);
  wildWheel_->SetWeights(std::vector<int32_t>(settings_.wilds.begin(), settings_.wilds.end()), 100, 0, 2, 1);
  std::weak_ptr<int> life = life_;
  // The two wheels turn opposite ways.
  setWheel_->Start(
      false,
      [this, life](uint16_t k) {
        // The table holds value and weight in turn, so sector k has its value at index 2k: sector
        // 2 reads kReelSets[4], which is 3 sets. The modulo wraps sectors beyond the table: 9
        // gives 18 % 16 = 2, which is 4 sets.
        if (life.lock()) reelCount_ = kReelSets[(static_cast<size_t>(k) * 2) % kReelSets.size()];
      },
      0, kWheelSeconds, true);
  wildWheel_->Start(
      true,
      [this, life](uint16_t k) {
        if (life.lock()) wildCount_ = settings_.wilds[(static_cast<size_t>(k) * 2) % settings_.wilds.size()];
      },
      0, kWheelSeconds, true);
  auto light = Item<ui::SkeletonLoader>(content, "reward_light");
  const std::string prize = settings_.prizeAnim;
  Later(kWheelSeconds, [light, prize, done] {
    Show(light, true);
    themekit::PlayOnce(light, prize, done);
  });
}

// Records the draw beside what the table would give. The two sectors for 2 sets weigh 35 each, so
// each game adds 70 for 2 sets, 20 for 3 and 10 for 4, to be compared with a hundred times the
// drawn counts. HandNext then lets FreeStart run, which was pushed before the wheel.
void WildWheelFreeGame::WheelDone() {
  FeatureStats& stats = FeatureStats::Inst();
  stats.Histogram(freeStats_, "reel sets", reelCount_);
  stats.Histogram(freeStats_, "wild codes", wildCount_);
  // The tables' weights beside the draws, a hundred a free game.
  for (size_t i = 0; i + 1 < kReelSets.size(); i += 2)
    if (kReelSets[i + 1] > 0)
      stats.Histogram(freeStats_, "reel sets by the table, x100", kReelSets[i], kReelSets[i + 1]);
  for (size_t i = 0; i + 1 < settings_.wilds.size(); i += 2)
    stats.Histogram(freeStats_, "wild codes by the table, x100", settings_.wilds[i], settings_.wilds[i + 1]);
  HandNext();
}

// [SECTION] free games

std::vector<int> WildWheelFreeGame::WildColumns(int code) const {
  auto it = settings_.stickReels.find(code);
  return it == settings_.stickReels.end() ? std::vector<int>{} : it->second;
}

void WildWheelFreeGame::FreeStart() {
  SlotGame* game = SlotGame::Inst();
  if (!game) return;
  game->_collectable = false;
  // Copied here because the popup's callbacks run later: the window's texts and the sets that are
  // built must come from the same draw.
  const int sets = reelCount_;
  const int code = wildCount_;
  std::weak_ptr<int> life = life_;
  game->PopupWinFreeGame(
      freeCount_, kFreeAdSpins,
      [this, life, sets, code] {
        FeatureTaps::WithdrawPopup("FreeGame");
        // The tap offer is withdrawn even when the theme has been left; everything from here on
        // uses the object and needs its life.
        if (!life.lock()) return;
        SlotGame* g = SlotGame::Inst();
        // The page index is the number of sets: a draw of 3 selects page 3 and takes reel1 to
        // reel3 from the component named 3reel.
        Index(gameView_, sets);
        View layout = Comp(gameView_, fmt::format("{}reel", sets));
        ExtraReelSetSpins::Setup setup;
        for (int i = 1; i <= sets; ++i)
          setup.roots.push_back(Comp(layout, fmt::format("reel{}", i)));
        setup.wildColumns = WildColumns(code);
        setup.skeletonScale = settings_.winScale;
        setup.pauseAfterWin = Headless() ? 0.0f : 2.5f;
        setup.feature = freeStats_;
        setup.winEvents = settings_.winEvents;
        setup.beforeSpin = [] {
          if (SlotGame* gg = SlotGame::Inst()) gg->TriggerFreeSpin();
        };
        setup.onEnd = Guard([this] { FreeEnd(); });
        if (g && g->_slotWin) g->_slotWin->_isFreeSpin = true;
        // Set before the sets start, because spins won while they run make OnFreeGameWon show
        // these figures.
        SetRunning(sets, WildReelsShown(code));
        sets_ = ExtraReelSetSpins::Create(std::move(setup));
        sets_->Start(SpinPipeline::Current());
      },
      [sets, code](std::shared_ptr<ui::Component> w) {
        Text(w, "wildreels", std::to_string(WildReelsShown(code)));
        Text(w, "reelarrays", std::to_string(sets));
      },
      "FreeGame", true);
  FeatureTaps::OfferStart("FreeGame", true);
}

// Runs when the sets have finished. The sets, the running figures and the page stay as they are
// until the popup is collected, and only its callback takes them down. The popup is given the
// context's totalSpinTime, or 0 without a context.
void WildWheelFreeGame::FreeEnd() {
  SlotGame* game = SlotGame::Inst();
  if (!game) return;
  std::shared_ptr<SpinPipeline> context = SpinPipeline::Current();
  const int given = context ? context->totalSpinTime : 0;
  std::weak_ptr<int> life = life_;
  game->PopupCollectFreeGame(
      given,
      [this, life] {
        FeatureTaps::WithdrawPopup("FreeGame");
        if (!life.lock()) return;
        if (sets_) sets_->Dispose();
        sets_.reset();
        SetRunning(0, 0);
        if (settings_.onEnd) settings_.onEnd();
        Index(gameView_, 0);
        if (settings_.restoreMusic) SlotAudio::Inst().PlayLastMusic();
      },
      "FreeGame", false);
  FeatureTaps::OfferCollect("FreeGame");
}
