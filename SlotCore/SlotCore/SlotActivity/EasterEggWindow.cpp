// The egg hunt's window: the grid of nine eggs, the counters and the end
// prize strip, the two guided tours, the idle shake, the tap on an egg and
// the 15-step roll that reveals what the egg held.
//
// Index: [SECTION] window · [SECTION] refresh and tours · [SECTION] eggs · [SECTION] prize roll

#include <cmath>
#include <utility>

#include "SlotCore/SDK/MakeArrangements.h"
#include "SlotCore/SDK/OrvelSdk.h"
#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "SlotCore/SlotCore/SlotActivity/EasterEgg.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/UniValue.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/core/Log.h"
#include "platform/tween/TweenClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Loader.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Root.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

namespace Zeph::Activity {

namespace {

// The pause between two idle shakes, and also before the first one.
constexpr float kIdleSeconds = 2.5f;
// Steps 1 to 14 show decoys and step 15 shows the real prize.
constexpr int kRollSteps = 15;
// The roll's 5 s at time scale 2.
constexpr double kRollSeconds = 2.5;
// The broken egg's last frame, at the skeletons' 30 frames a second.
constexpr double kBrokenFrame = 98.0 / 30.0;

template <class T = ui::Object>
std::shared_ptr<T> Get(const std::shared_ptr<ui::Component>& c, std::string_view name) {
  return ui::Alive(c) ? std::dynamic_pointer_cast<T>(c->FindChild(name)) : nullptr;
}

void SetShown(const std::shared_ptr<ui::Component>& c, std::string_view name, bool on) {
  if (auto o = Get(c, name)) o->SetVisible(on);
}

void SetText(const std::shared_ptr<ui::Component>& c, std::string_view name, const std::string& text) {
  if (auto t = Get<ui::TextField>(c, name)) t->SetText(text);
}

void SelectFirst(const std::shared_ptr<ui::Component>& c, std::string_view page) {
  // Works on the first controller only and skips components without one.
  if (ui::Alive(c) && c->numControllers() > 0) c->ControllerAt(0)->SetSelectedPage(page);
}

// Shows the animation held at t seconds, not playing.
void Hold(const std::shared_ptr<ui::SkeletonLoader>& egg, const std::string& anim, double t) {
  // A missing animation leaves the egg as it looked; a warning is logged only if the egg itself is
  // still there.
  if (!ui::Alive(egg) || !SkeletonLoaderExtend::AnimationExist(egg, anim)) {
    if (ui::Alive(egg)) core::Log::Warningf("egg hunt: no animation \"{}\" for an egg", anim);
    return;
  }
  egg->SetAnimation(anim, false);
  if (anim::SkeletonState* state = egg->statePtr()) {
    if (auto entry = state->Current(0)) {
      // Setting the track's time picks the frame and a time scale of 0 keeps it there. Whole eggs
      // are held at 0, broken ones at 98 / 30, about 3.27 s.
      entry->trackTime = t;
      entry->timeScale = 0;
    }
  }
}

bool Shown(const std::shared_ptr<ui::Window>& w) {
  return w && ui::Alive(w) && w->content() && w->showing();
}

}  // namespace

// [SECTION] window

std::shared_ptr<ui::Component> EasterEgg::Content() const {
  // Null while the window is closed or disposed, which lets UpdateShowWindow be called at any
  // time.
  return eggsWindow && ui::Alive(eggsWindow) ? eggsWindow->content() : nullptr;
}

void EasterEgg::Show() {
  EnsureOrders();
  // A window disposed behind our back (a screen change) is made again.
  if (eggsWindow && (!ui::Alive(eggsWindow) || !eggsWindow->content())) eggsWindow.reset();
  // A window that is still usable is shown again as it is, with its close handler in place.
  if (!eggsWindow) {
    SlotTools::AddPackage(package);
    std::weak_ptr<EasterEgg> weak = Weak();
    eggsWindow = SlotTools::CreatePopupWindow(
        package, name,
        [weak] {
          // Undoes what Show does further down: the former music returns and autospin resumes.
          auto self = weak.lock();
          if (!self) return;
          SlotAudio::Inst().PlayLastMusic();
          SlotEvent::Trigger("resume-autospin", UniValue::Empty());
          // Letting go here makes the next Show build a new window and ends the idle loop at its
          // next step.
          self->eggsWindow.reset();
        },
        true, false, false);
    if (!eggsWindow || !eggsWindow->content()) {
      core::Log::Errorf("egg hunt: the egg window \"{}\" of {} cannot be made", name, package);
      eggsWindow.reset();
      // Leaves before autospin is paused and the music changed, since no window would be there to
      // undo either on closing.
      return;
    }
  }
  json::OrderedMap m;
  m.Set("event_task_name", "egg hunt");
  MakeArrangements::TrackEvent("event_participate", m);
  SlotTools::ShowPopupWindow(eggsWindow, "popup_open", true);
  // Binds the eggs and may start one of the tours, so it comes after the window is on screen.
  UpdateShowWindow();
  SlotEvent::Trigger("pause-autospin", UniValue::Empty());
  SlotHotMaster::Show();
  SlotAudio::Inst().PlayMusic("easter_main", true, true);
  IdleShake();
}

void EasterEgg::CloseWindow() {
  if (!eggsWindow) return;
  // As its close button does.
  std::shared_ptr<ui::Window> w = std::move(eggsWindow);
  SlotAudio::Inst().PlayLastMusic();
  SlotEvent::Trigger("resume-autospin", UniValue::Empty());
  SlotTools::ClosePopupWindow(w, true);
}

void EasterEgg::IdleShake() {
  // One loop a window: a second Show of the open window starts afresh.
  IdleStep(++idleGen_, false);
}

void EasterEgg::IdleStep(int gen, bool shake) {
  auto w = eggsWindow;
  // An outdated generation, a window that is hidden or off stage, or an ended hunt stops the loop
  // simply by not scheduling another step.
  if (gen != idleGen_ || !Shown(w) || !w->onStage() || end) return;
  // The first step of a loop passes false and only waits, so nothing shakes at the moment of
  // opening.
  if (shake) {
    const int pos = SlotRandom::GetSlotRandom(0, kEggs - 1);
    int whole = -1;
    for (int k = 0; k < kEggs; ++k) {
      // Starts at a random egg and walks on, wrapping round, until it meets a whole one: from 7,
      // with eggs 7 and 8 broken, it goes to 0. If all are broken, whole stays -1.
      const int i = (pos + k) % kEggs;
      if (nineEggs[static_cast<size_t>(i)]) {
        whole = i;
        break;
      }
    }
    // A break in progress or a window on top only skips this shake; the next step is scheduled all
    // the same.
    if (whole >= 0 && !breaking && ui::Root::Inst().TopWindow() == w.get()) {
      auto button =
          Get<ui::Component>(Get<ui::Component>(Content(), "eggs"), "egg" + std::to_string(whole + 1));
      SlotAudio::Inst().PlaySoundIsolate("eggs");
      SkeletonLoaderExtend::SafelyPlayOnce(Get<ui::SkeletonLoader>(button, "egg"),
                                           "egg_" + std::to_string(whole + 1));
    }
  }
  std::weak_ptr<EasterEgg> weak = Weak();
  SlotTools::DelayCall(kIdleSeconds, [weak, gen] {
    if (auto self = weak.lock()) self->IdleStep(gen, true);
  });
}

// [SECTION] refresh and tours

void EasterEgg::UpdateShowWindow() {
  // Rebuilds all that the window shows from the hunt's state. Old handlers are cleared before new
  // ones are added, so it can run after every grant. Without an open window it does nothing.
  auto content = Content();
  if (!content) return;
  // Touch may have been turned off by an earlier first visit; the branch at the end turns it off
  // again if needed.
  content->SetTouchable(true);
  std::weak_ptr<EasterEgg> weak = Weak();

  auto bunny = Get<ui::Button>(content, "bunny");
  if (bunny) {
    if (auto bar = Get<ui::ProgressBar>(bunny, "n3")) {
      bar->SetMax(kRabbits);
      bar->SetValue(rabbitCount);
    }
    bunny->onClick.Clear();
    bunny->onClick.Add([weak](const ui::TouchEvent&) {
      if (auto self = weak.lock()) self->ExhibitRabbits(nullptr);
    });
  }
  auto hammer = Get<ui::Component>(content, "hammer");
  SetText(hammer, "count", "x" + std::to_string(hammerCount));
  BindEndPrize(Get<ui::Component>(content, "reward"));

  auto eggs = Get<ui::Component>(content, "eggs");
  for (int i = 0; i < kEggs; ++i) {
    auto button = Get<ui::Button>(eggs, "egg" + std::to_string(i + 1));
    if (!button) {
      core::Log::Errorf("egg hunt: the egg window has no \"egg{}\"", i + 1);
      continue;
    }
    auto egg = Get<ui::SkeletonLoader>(button, "egg");
    // The skeleton and the hammer lie inside the button and must not take the tap meant for it.
    if (egg) egg->SetTouchable(false);
    if (auto h = Get(button, "hammer")) h->SetTouchable(false);
    // BreakEgg reads this page back to choose the egg's animations, so page and index must agree.
    if (button->numControllers() > 0) button->ControllerAt(0)->SetSelectedIndex(i);
    // Cuts off whatever animation the egg is playing and puts it in its resting state.
    if (nineEggs[static_cast<size_t>(i)])
      Hold(egg, "egg_" + std::to_string(i + 1), 0);
    else
      Hold(egg, "broken_egg_" + std::to_string(i + 1), kBrokenFrame);
    button->RemoveSound();
    button->onClick.Clear();
    // The handler lives in the button itself, so a strong pointer would keep the button alive for
    // good.
    std::weak_ptr<ui::Button> wb = button;
    button->onClick.Add([weak, wb, i](const ui::TouchEvent&) {
      if (auto self = weak.lock()) self->BreakEgg(wb.lock(), i);
    });
  }

  // Clears the marks of both tours; the branches below show those they need.
  for (const char* g : {"1", "2", "3", "guide"})
    SetShown(content, g, false);
  if (auto how = Get<ui::Button>(content, "how")) {
    how->onClick.Clear();
    how->onClick.Add([weak](const ui::TouchEvent&) {
      if (auto self = weak.lock()) self->PopupHowTo(nullptr);
    });
  }

  // Tested before the first tour's branch sets firstHelp, so one refresh starts one tour at most:
  // the first refresh runs the how-to tour, the next runs this one, and later ones run neither.
  if (firstHelp && !secondHelp) {
    secondHelp = true;
    SetShown(content, "2", true);
    std::weak_ptr<ui::Component> wc = content;
    SlotTools::BrightGuide({hammer, Get(content, "2")}, [wc] {
      auto c = wc.lock();
      if (!c) return;
      SetShown(c, "2", false);
      SetShown(c, "3", true);
      // The second half of the tour starts only when the first has been tapped away, moving from
      // the hammers to the rabbits.
      SlotTools::BrightGuide(
          {Get(c, "bunny"), Get(c, "3")},
          [wc] {
            auto c2 = wc.lock();
            if (!c2) return;
            SetShown(c2, "3", false);
            // Goes through the button's own handler, so the tour ends with the rabbit window open.
            if (auto b = Get<ui::Button>(c2, "bunny")) b->FireClick(false);
          },
          true);
    });
  }
  if (auto hand = Get(content, "guide")) hand->SetTouchable(false);

  if (!firstHelp) {
    firstHelp = true;
    // Blocks taps until the how-to has closed. PopupHowTo runs its listener even without a popup,
    // so a popup that cannot be made does not leave the window blocked.
    content->SetTouchable(false);
    std::weak_ptr<ui::Component> wc = content;
    SlotTools::DelayCall(1.4f, [weak, wc] {
      auto self = weak.lock();
      // The window may have been closed during the 1.4 s; then no how-to appears.
      if (!self || !wc.lock()) return;
      self->PopupHowTo([wc] {
        auto c = wc.lock();
        if (!c) return;
        c->SetTouchable(true);
        SetShown(c, "1", true);
        SetShown(c, "guide", true);
        auto egg4 = Get<ui::Button>(Get<ui::Component>(c, "eggs"), "egg4");
        SlotTools::BrightGuide(
            {egg4, Get(c, "1"), Get(c, "guide")},
            [wc] {
              auto c2 = wc.lock();
              if (!c2) return;
              SetShown(c2, "1", false);
              SetShown(c2, "guide", false);
              // Ends the tour with an ordinary click on the fourth egg, which reaches BreakEgg
              // with index 3.
              if (auto e = Get<ui::Button>(Get<ui::Component>(c2, "eggs"), "egg4")) e->FireClick(false);
            },
            true);
      });
    });
  }
}

// [SECTION] eggs

const char* EasterEgg::KindName(PrizeType type) {
  // Indexed by the enum's value, so the order must match PrizeType and a new kind needs a name
  // here.
  static constexpr const char* kNames[kKinds] = {"COIN",       "TICKET",     "DIAMOND",    "HAMMER",
                                                 "COIN10",     "RABBIT",     "BOX",        "CARD",
                                                 "PACK_CARD1", "PACK_CARD2", "PACK_CARD3", "WHEEL"};
  const int t = static_cast<int>(type);
  return t >= 0 && t < kKinds ? kNames[t] : "UNKNOWN";
}

std::string EasterEgg::KindIcon(PrizeType type) const {
  switch (type) {
    case PrizeType::COIN:
      return "ui://" + package + "/coin";
    case PrizeType::TICKET:
      return "ui://" + package + "/double";
    case PrizeType::DIAMOND:
      return "ui://common/item_diamond";
    case PrizeType::HAMMER:
      return "ui://" + package + "/hammer";
    case PrizeType::COIN10:
      return "ui://" + package + "/10%";
    case PrizeType::RABBIT:
      // A rabbit has no icon: FrameChange shows the bunny skeleton instead and does not ask for
      // one.
      return "";
    case PrizeType::BOX:
      return "ui://common/item_box";
    case PrizeType::CARD:
      return "ui://common/item_card";
    case PrizeType::PACK_CARD1:
      return "ui://common/card_1";
    case PrizeType::PACK_CARD2:
      return "ui://common/card_2";
    case PrizeType::PACK_CARD3:
      return "ui://common/card_3";
    case PrizeType::WHEEL:
      return "ui://common/item_wheel";
  }
  return "";
}

void EasterEgg::BreakEgg(const std::shared_ptr<ui::Button>& egg, int i) {
  if (!ui::Alive(egg) || i < 0 || i >= kEggs) return;
  // id numbers the animations while i is the egg's place in the data; without a controller i
  // serves for both.
  const int id = egg->numControllers() > 0 ? egg->ControllerAt(0)->selectedIndex() : i;
  auto loader = Get<ui::SkeletonLoader>(egg, "egg");
  const bool whole = nineEggs[static_cast<size_t>(i)];
  if (hammerCount > 0) {
    // The outcome is fixed here, before anything moves: the hammer, the crack and the roll only
    // reveal nowPrizeType and nowPrizeCount. A refusal ends the tap with no animation.
    if (!BreakEggData(i)) return;
    core::Log::Debugf("egg type is {}", KindName(nowPrizeType));
    core::Log::Debugf("egg type count is {}", nowPrizeCount);
    auto hammer = Get<ui::SkeletonLoader>(egg, "hammer");
    if (hammer) hammer->SetVisible(true);
    SkeletonLoaderExtend::SafelyPlayOnce(hammer, "hummer");
    std::weak_ptr<EasterEgg> weak = Weak();
    std::weak_ptr<ui::SkeletonLoader> wl = loader, wh = hammer;
    // Gives the hammer half a second to swing before the sound and the crack begin.
    SlotTools::DelayCall(0.5f, [weak, wl, wh, id] {
      auto self = weak.lock();
      if (!self) return;
      SlotAudio::Inst().PlaySoundIsolate("zadan");
      auto l = wl.lock();
      // The one way on to the roll, taken after the crack or at once when the egg has no skeleton,
      // so a missing animation does not hold back the prize.
      auto done = [weak, wh] {
        if (auto h = wh.lock()) h->SetVisible(false);
        if (auto s = weak.lock()) s->RunRoll();
      };
      if (l && ui::Alive(l) && l->skeleton()) {
        SkeletonLoaderExtend::SafelyPlayOnce(l, "broken_egg_" + std::to_string(id + 1), done);
      } else {
        done();
      }
    });
    return;
  }
  // Without hammers a whole egg only shakes; broken eggs do not react.
  if (!whole || breaking) return;
  SlotAudio::Inst().PlaySoundIsolate("eggs");
  if (loader && loader->skeleton())
    SkeletonLoaderExtend::SafelyPlayOnce(loader, "egg_" + std::to_string(id + 1));
  const int32_t now = SlotTools::GetNowTime();
  // Keeps the hint from showing on every tap. After a toast at 1000, a tap at 1300 stays silent
  // and one at 1301 shows it again.
  if (toastTime < now - 300) {
    OrvelSdk::Instance().Toast("Spin in any theme to get fortune hammer!");
    toastTime = now;
  }
}

// [SECTION] prize roll

PrizeType EasterEgg::RandomFrameKind(int k) const {
  int c = 0;
  // Bounded: a stage whose real kind is the only one left cannot hang the roll.
  for (int tries = 0; tries < 1000; ++tries) {
    c = SlotRandom::GetSlotRandom(0, kKinds - 1);
    // Once all rabbits have been revealed a drawn rabbit becomes 0, which the next line rejects.
    if (rabbitShowId >= kRabbits && c == static_cast<int>(PrizeType::RABBIT)) c = 0;
    // Kind 0, the coin, is not used as a decoy. At step 14 the real kind is rejected as well, so
    // the last change, to step 15, is always a visible one.
    if (c == 0 || (k + 1 == kRollSteps && c == static_cast<int>(nowPrizeType))) continue;
    return static_cast<PrizeType>(c);
  }
  // Reached only if a thousand draws were all rejected.
  return PrizeType::TICKET;
}

void EasterEgg::FrameChange(PrizeType type, float amount, bool final) {
  auto c = rollWindow && ui::Alive(rollWindow) ? rollWindow->content() : nullptr;
  if (!c) return;
  // Records the kinds in the order shown; RunRoll empties the list around its opening frame.
  rollFrames.push_back(type);
  // The amount is shown on the last frame only; decoys hide it together with the "n7" button.
  if (final) {
    SelectFirst(c, type == PrizeType::COIN ? "count" : "prop_collect");
    SetShown(c, type == PrizeType::COIN ? "coin" : "count", true);
  } else {
    for (const char* n : {"coin", "count", "n7"})
      SetShown(c, n, false);
  }
  auto reward = Get<ui::Loader>(c, "reward");
  // The loader is shared by all frames, so the smaller scale of a hammer must not carry over to
  // the next kind.
  if (reward) reward->SetScale(1, 1);
  if (type == PrizeType::RABBIT) {
    if (reward) reward->SetVisible(false);
    auto bunny = Get<ui::SkeletonLoader>(c, "bunny");
    // rabbitShowId still counts the rabbits before this one, so it is the index of the new one: at
    // 2, with rabbitIdxs[2] equal to 4, "bunny_5" plays. The clamp keeps the index in range once
    // all have been shown.
    const int show = std::clamp(rabbitShowId, 0, kRabbits - 1);
    const int idx =
        static_cast<size_t>(show) < rabbitIdxs.size() ? rabbitIdxs[static_cast<size_t>(show)] : show;
    if (bunny) {
      bunny->SetVisible(true);
      SkeletonLoaderExtend::SafelyPlayLoop(bunny, "bunny_" + std::to_string(idx + 1));
    }
    SetText(c, "count", "x1");
    return;
  }
  if (reward) {
    reward->SetVisible(true);
    if (type == PrizeType::HAMMER) reward->SetScale(0.8f, 0.8f);
    reward->SetUrl(KindIcon(type));
  }
  SetShown(c, "bunny", false);
  // Coins are shown multiplied by the history bet, in their own text; other kinds show the plain
  // count, such as "x3".
  if (type != PrizeType::COIN)
    SetText(c, "count", "x" + std::to_string(static_cast<int64_t>(amount)));
  else
    SetText(c, "coin",
            SlotTools::FormatGoldUnit(
                num::BigInt(static_cast<int64_t>(amount)) * num::BigInt(SlotTools::HistoryBet()), 0, 11));
}

void EasterEgg::RunRoll() {
  SlotAudio::Inst().PlaySoundIsolate("lucky_draw_choujiang");
  rollWindow = SlotTools::CreatePopupWindow(package, "lucky_draw", nullptr, true, false, false);
  if (!rollWindow || !rollWindow->content()) {
    // Without the roll the egg's prize is still granted.
    core::Log::Errorf("egg hunt: no \"lucky_draw\" in {}; the prize goes straight in", package);
    rollWindow.reset();
    // RollEnd copes with a missing window: after its pause it finds no button and grants directly.
    RollEnd();
    return;
  }
  SlotTools::ShowPopupWindow(rollWindow, "popup_open", true);
  rollFrames.clear();
  // Only dresses the window until the first step. The second clear takes this frame off the record
  // again.
  FrameChange(PrizeType::COIN, 2, false);
  rollFrames.clear();
  // Shared, so that every copy of the tween's callback counts the same steps.
  auto k = std::make_shared<int>(1);
  std::weak_ptr<EasterEgg> weak = Weak();
  // Ends a roll that may still be running, since two would write to the same window.
  rollTween_.Kill();
  rollTween_ = tween::TweenClock::ui()
                   .To<double>(0.0, static_cast<double>(kRollSteps), kRollSeconds,
                               [weak, k](double v) {
                                 auto self = weak.lock();
                                 if (!self) return;
                                 const int t = static_cast<int>(v);
                                 // The integer division is 1 while t lies from k to 2k - 1, so one
                                 // tick can run several steps: with t at 4 and k at 3, steps 3 and
                                 // 4 run, and step 5 waits because 4 / 5 is 0.
                                 while (*k <= kRollSteps && t / *k == 1) {
                                   core::Log::Debugf("egg k is {}", *k);
                                   // The counter moves on to 16 afterwards, so RollEnd is called
                                   // once for a roll.
                                   if (*k == kRollSteps) {
                                     self->FrameChange(self->nowPrizeType, self->nowPrizeCount, true);
                                     self->RollEnd();
                                   } else {
                                     const PrizeType c = self->RandomFrameKind(*k);
                                     self->FrameChange(c, self->RandomPrizeCount(static_cast<int>(c)), false);
                                   }
                                   *k += 1;
                                 }
                               })
                   .SetEase(tween::Ease::OutQuad);
}

void EasterEgg::RollEnd() {
  // Null when RunRoll could not make the window; the sounds and the grant do not need it.
  auto c = rollWindow ? rollWindow->content() : nullptr;
  if (nowPrizeType == PrizeType::RABBIT)
    SlotAudio::Inst().PlaySoundIsolate("Bunny_collect");
  else if (nowPrizeType == PrizeType::COIN)
    SlotAudio::Inst().PlaySoundIsolate("coin_collect_zhongjiang");
  SkeletonLoaderExtend::SafelyPlayLoop(Get<ui::SkeletonLoader>(c, "light"), "light");
  std::weak_ptr<EasterEgg> weak = Weak();
  // Leaves the prize on screen for 1.5 s before it can be collected. The window is looked up
  // afresh afterwards, as it may have closed meanwhile.
  SlotTools::DelayCall(1.5f, [weak] {
    auto self = weak.lock();
    if (!self) return;
    auto roll = self->rollWindow;
    auto content = Shown(roll) ? roll->content() : nullptr;
    auto n7 = Get<ui::Button>(content, "n7");
    if (n7) n7->SetVisible(true);
    // Coins skip the "n7" button: the roll closes and the multiplier window takes over, which
    // makes the grant itself.
    if (self->nowPrizeType == PrizeType::COIN) {
      if (roll) SlotTools::ClosePopupWindow(roll, true);
      self->rollWindow.reset();
      self->CollectCoinEgg();
      return;
    }
    // One grant per egg, however often "n7" is tapped before the roll closes.
    auto granted = std::make_shared<bool>(false);
    auto grant = [weak, granted] {
      auto s = weak.lock();
      if (!s || *granted) return;
      *granted = true;
      auto r = s->rollWindow;
      // Fetched while the roll is still open, as the coin flight or popup starts from this object.
      auto start = r && r->content() ? r->content()->FindChild("reward") : nullptr;
      s->CollectPrize(
          static_cast<int>(s->nowPrizeType), s->nowPrizeCount, start,
          [weak](bool done) {
            // Runs when the grant reports back, which for a prize with its own popup is when that
            // popup closes.
            if (auto s2 = weak.lock(); s2 && done) s2->UpdateShowWindow();
          },
          true);
      if (r) SlotTools::ClosePopupWindow(r, true);
      s->rollWindow.reset();
    };
    // With the roll closed or its button missing nobody could tap, so the prize is granted right
    // away.
    if (!n7) {
      grant();
      return;
    }
    SelectFirst(content, "prop_collect");
    n7->onClick.Clear();
    n7->onClick.Add([grant](const ui::TouchEvent&) { grant(); });
  });
}

}  // namespace Zeph::Activity
