#include "ThemeGame/GameUI/ScreenBot.h"

#include <utility>

#include "SlotCore/SDK/ADSDK.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "ThemeGame/GameUI/BotChoices.h"
#include "ThemeGame/GameUI/SlotGameUI.h"
#include "ThemeGame/GameUI/SlotGameUIDownBar.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Input.h"
#include "platform/ui/Query.h"
#include "platform/ui/Root.h"
#include "platform/ui/Stage.h"
#include "platform/ui/Window.h"

namespace {

// A video's answer comes a frame after its tap: the window waits for it.
constexpr int kVideoHold = 10;
// A window whose video was taken plays its reward and closes by itself; one
// still up after this long (an unanswered video) is answered again.
constexpr int kVideoWait = 600;
// A window of no known kind may close by itself (a toast, a timed popup).
constexpr int kStrangeWait = 60;

bool InputIdle() {
  ui::Stage* stage = ui::Stage::Current();
  return !stage || stage->input().idle();
}

bool WindowShows(const char* name) {
  ui::Window* w = ui::Root::Inst().FindWindow(name);
  return w && w->showing();
}

// The world quest's task-complete window asks whether the visit ends: the
// bot leaves that answer to the one who sent it spinning.
constexpr const char* kLeftToPlayer = "Popup_complete";

bool Reachable(const ui::Object& o) {
  return ui::Input::Blocker(o).empty();
}

// Every button under `top` a finger would reach now, in tree order.
void TouchableButtons(const ui::Ptr<ui::Object>& top, std::vector<ui::Ptr<ui::Object>>& out) {
  auto c = std::dynamic_pointer_cast<ui::Component>(top);
  if (!c) return;
  for (const ui::Ptr<ui::Object>& child : c->children()) {
    if (!child || !child->visible()) continue;
    if (std::dynamic_pointer_cast<ui::Button>(child)) {
      if (Reachable(*child)) out.push_back(child);
      continue;
    }
    TouchableButtons(child, out);
  }
}

}  // namespace

namespace {
// The seed mixed first: games' seeds a step of the draws' own increment apart
// would otherwise make the same choices shifted by one.
uint64_t MixSeed(uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}
}  // namespace

ScreenBot::ScreenBot(SlotGame& game, uint64_t seed) : game_(game), rng_(MixSeed(seed ^ 0x5DEECE66DULL)) {
  stopHandle_ = SlotEvent::RegisterEvent("spin-stop", [this](const UniValue&) { ++spinsEnded_; });
}

ScreenBot::~ScreenBot() {
  if (stopHandle_ >= 0) SlotEvent::RemoveEvent("spin-stop", stopHandle_);
}

size_t ScreenBot::Pick(size_t n) {
  // splitmix64: the bot's draws are its own, the game's stay as they were.
  uint64_t z = (rng_ += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  z ^= z >> 31;
  return n == 0 ? 0 : static_cast<size_t>(z % n);
}

bool ScreenBot::TakeVideo() {
  constexpr size_t kSteps = 1000000;
  return static_cast<double>(Pick(kSteps)) < videoChance_ * static_cast<double>(kSteps);
}

bool ScreenBot::Tap(const ui::Ptr<ui::Object>& target) {
  const bool tapped = target && Reachable(*target) && ui::Input::Tap(target);
  if (tapped) ++taps_;
  return tapped;
}

bool ScreenBot::TapVideo(const ui::Ptr<ui::Object>& target) {
  if (!Tap(target)) return false;
  ++videos_;
  hold_ = kVideoHold;
  videoFrames_ = 0;
  videoWindow_.reset();
  for (ui::Component* p = target->parent(); p; p = p->parent()) {
    if (auto* w = dynamic_cast<ui::Window*>(p)) {
      videoWindow_ = std::static_pointer_cast<ui::Window>(w->shared_from_this());
      break;
    }
  }
  return true;
}

bool ScreenBot::TapPath(const std::string& path) {
  return Tap(ui::Query::TryFind(path));
}

bool ScreenBot::Touchable(const std::string& path) {
  ui::Ptr<ui::Object> target = ui::Query::TryFind(path);
  return target && Reachable(*target);
}

bool ScreenBot::spinning() const {
  return SlotGameUI::Inst().downBar().spinning;
}

bool ScreenBot::Spin() {
  if (!idle()) return false;
  SlotGameUIDownBar& bar = SlotGameUI::Inst().downBar();
  const auto& state = bar.spinState();
  if (!state || !state->spinBtn) return false;
  return Tap(state->spinBtn);
}

void ScreenBot::Tick() {
  if (!InputIdle()) return;
  if (hold_ > 0) {
    --hold_;
    return;
  }
  if (auto w = videoWindow_.lock(); w && w->showing() && ++videoFrames_ < kVideoWait) return;
  videoWindow_.reset();
  if (TickEngineWindows()) return;
  if (TickOffers()) return;
  TickStrangeWindow();
}

bool ScreenBot::TickEngineWindows() {
  if (ui::Root::Inst().openWindowCount() == 0) return false;
  // A video offer beside its decline, both touchable: one draw decides.
  auto offer = [this](const std::string& video, const std::string& decline) {
    if (ADSDK::HasRewardedAd() && Touchable(video) && Touchable(decline) && TakeVideo())
      return TapVideo(ui::Query::TryFind(video));
    return TapPath(decline);
  };
  if (WindowShows("Level_UP")) {
    if (offer("window:Level_UP/bt_collect_2", "window:Level_UP/bt_collect")) ++levelUps_;
    return true;
  }
  // The big win: its video double beside the collect, or the plain collect;
  // the ticket offer has neither, and closes by itself.
  if (WindowShows("Win")) {
    if (Page("window:Win", "c1") == "video" && Page("window:Win/Button", "ad") == "ad") {
      offer("window:Win/Button", "window:Win/bt_collect");
    } else if (!TapPath("window:Win/bt_collect_normal")) {
      TapPath("window:Win/bt_collect");
    }
    return true;
  }
  // The boss battle's boxes: one of them.
  if (ui::Window* w = ui::Root::Inst().FindWindow("popup_box")) {
    std::vector<ui::Ptr<ui::Object>> boxes;
    TouchableButtons(w->content(), boxes);
    std::erase_if(boxes, [](const ui::Ptr<ui::Object>& b) { return !b->name.starts_with("box"); });
    if (!boxes.empty() && Tap(boxes[Pick(boxes.size())])) ++choices_;
    return true;
  }
  // The free-game window: collect the result, or start, with five more spins for a video.
  if (WindowShows("Window_FreeGame")) {
    if (!TapPath("window:Window_FreeGame/collect")) {
      const std::string video = Touchable("window:Window_FreeGame/freespin")
                                    ? "window:Window_FreeGame/freespin"
                                    : "window:Window_FreeGame/freespin_ad";
      offer(video, "window:Window_FreeGame/start");
    }
    return true;
  }
  for (const char* name : {"Popup_coin_rescue", "Popup_win_double"}) {
    if (WindowShows(name)) {
      offer(std::string("window:") + name + "/bt_collect_2", std::string("window:") + name + "/bt_close");
      return true;
    }
  }
  // The level challenge's start popup and the theme map's popups: their one
  // way on (the map's next theme is not taken: it would leave the theme).
  for (const auto& [name, button] :
       {std::pair{"popup_start", "bt_collect"}, std::pair{"popup_task", "bt_go"},
        std::pair{"task_complete", "bt_close"}, std::pair{"task_complete_all", "bt_go"},
        std::pair{"task_reward", "bt_go"}}) {
    // Another window of the same name (the bingo's start) has no such button.
    const std::string path = std::string("window:") + name + "/" + button;
    if (WindowShows(name) && ui::Query::TryFind(path)) {
      TapPath(path);
      return true;
    }
  }
  // The level challenge's window pays its step and closes itself.
  if (WindowShows("pack_levelchallenge")) return true;
  if (WindowShows("popup_extrachance")) {
    offer("window:popup_extrachance/watch", "window:popup_extrachance/bt_close");
    return true;
  }
  // A theme's own window of the same name without a close (a coin board's
  // end popup) is left to the choices it offers.
  for (const char* name : {"shop", "Popup_Rating", "popup_featuregame"}) {
    if (WindowShows(name) && TapPath(std::string("window:") + name + "/bt_close")) return true;
  }
  // The theme's own free-game window: its video offer beside the close, then
  // start and collect (a tap while the total rolls only ends the roll: the next collects).
  // An old-style one, without "Button", offers its start and collect itself.
  if (WindowShows("FreeGame") && ui::Query::TryFind("window:FreeGame/Button")) {
    if (Page("window:FreeGame/Button") == "yes") {
      offer("window:FreeGame/Button", "window:FreeGame/bt_close");
    } else {
      TapPath("window:FreeGame/Button");
    }
    return true;
  }
  if (WindowShows("window_freegame")) {
    TapPath("window:window_freegame/collect");
    return true;
  }
  return false;
}

bool ScreenBot::TickOffers() {
  const std::vector<BotChoices::Offer>& offers = BotChoices::Inst().offers();
  if (offers.empty()) return false;
  std::vector<ui::Ptr<ui::Object>> choices;
  ui::Ptr<ui::Object> video;
  ui::Ptr<ui::Object> decline;
  for (const BotChoices::Offer& o : offers) {
    ui::Ptr<ui::Object> target = ui::Query::TryFind(o.path);
    if (!target || !Reachable(*target)) continue;
    switch (o.kind) {
      case BotChoices::Kind::Choice:
        choices.push_back(std::move(target));
        break;
      case BotChoices::Kind::Video:
        if (!video) video = std::move(target);
        break;
      case BotChoices::Kind::Decline:
        if (!decline) decline = std::move(target);
        break;
    }
  }
  // A video offer is decided first: taken, or declined when a decline is offered.
  if (video && (!decline || TakeVideo())) {
    TapVideo(video);
    return true;
  }
  if (decline && choices.empty()) {
    Tap(decline);
    return true;
  }
  if (!choices.empty()) {
    if (Tap(choices[Pick(choices.size())])) ++choices_;
    return true;
  }
  // Offered but nothing touchable yet: the feature's own window is not guessed at.
  return true;
}

void ScreenBot::TickStrangeWindow() {
  ui::Window* top = ui::Root::Inst().TopWindow();
  if (top != strange_) {
    strange_ = top;
    strangeFrames_ = 0;
  }
  if (!top || top->name == kLeftToPlayer || ++strangeFrames_ < kStrangeWait) return;
  std::vector<ui::Ptr<ui::Object>> buttons;
  TouchableButtons(top->content(), buttons);
  if (buttons.empty()) return;
  const ui::Ptr<ui::Object>& button = buttons[Pick(buttons.size())];
  if (Tap(button)) {
    core::Log::Infof("screen bot: tapped {} on a window it does not know", ui::Query::PathOf(*button));
    ++strangeTaps_;
    strangeFrames_ = 0;
  }
}

std::string ScreenBot::Page(const std::string& path, const char* controller) {
  auto c = std::dynamic_pointer_cast<ui::Component>(ui::Query::TryFind(path));
  if (!c) return {};
  if (ui::Window* w = dynamic_cast<ui::Window*>(c.get()); w && w->content()) c = w->content();
  ui::Ptr<ui::Controller> ctl = controller                ? c->FindController(controller)
                                : c->numControllers() > 0 ? c->GetController(0)
                                                          : nullptr;
  return ctl ? ctl->selectedPage() : std::string();
}

bool ScreenBot::idle() const {
  const SlotGameUIDownBar& bar = SlotGameUI::Inst().downBar();
  const int open = ui::Root::Inst().openWindowCount() - (WindowShows(kLeftToPlayer) ? 1 : 0);
  if (bar.spinning || open != 0 || !InputIdle() || hold_ > 0) return false;
  for (const BotChoices::Offer& o : BotChoices::Inst().offers()) {
    if (Touchable(o.path)) return false;
  }
  return true;
}
