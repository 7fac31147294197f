/*
 * Shows a popup for a list of summed prizes and runs the caller's grant for it a single time, at
 * 1x from a plain collect button or at 2x after a rewarded video. Open fills the layout and
 * gathers the text fields that show counts; the click handlers and the video callback all end in
 * Run, which hands the multiplier, the window and those texts to the grant. A State object shared
 * by these callbacks carries the grant and the flag that blocks a second run. Nothing is credited
 * here: that is the grant's work.
 */
#include "SlotCore/SlotCore/SlotActivity/BattlePass/PassCollectWindow.h"

#include <memory>
#include <utility>

#include "SlotCore/SDK/ADSDK.h"
#include "SlotCore/SDK/MakeArrangements.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/core/Log.h"
#include "platform/json/Write.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controller.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

namespace {

void TrackVideo(const char* condition) {
  json::OrderedMap params;
  params.Set("video_condition", condition);
  params.Set("video_mode", "week-prize");
  MakeArrangements::TrackEventWithPlayerInfo("ads_video_trigger", params);
}

// Lives as long as a click handler holds it. The window is held weakly because its own buttons
// hold this state; a strong pointer would let the window keep itself alive.
struct State {
  std::weak_ptr<ui::Window> window;
  PassCollectWindow::Grant grant;
  PassCollectWindow::Texts texts;
  bool granted = false;
};

// The flag is set before the grant runs, so a second click or a late video callback returns at
// once, even from inside the grant. The window may be gone or never made; the grant then receives
// a null window and still runs.
void Run(const std::shared_ptr<State>& s, int multiplier) {
  if (s->granted) return;
  s->granted = true;
  auto win = s->window.lock();
  if (win && ui::Alive(win->content())) win->content()->SetTouchable(false);
  s->grant(multiplier, win, s->texts);
}

// Shows one prize in a child: its icon page and its count.
void Fill(const ui::Ptr<ui::Component>& child, const CollectWindowItem& item, bool plainCoin,
          PassCollectWindow::Texts& texts) {
  // A missing child costs the display alone: the item gets no entry in the texts, and the grant
  // later finds nothing to update or to fly from.
  if (!ui::Alive(child)) {
    core::Log::Warningf("Popup_collect: no place for the prize \"{}\"", item.name);
    return;
  }
  if (child->numControllers() > 0) child->ControllerAt(0)->SetSelectedPage(item.page);
  if (auto num = child->Child<ui::TextField>("num")) {
    num->SetText(item.name == "coin" ? PassCollectWindow::CoinText(item.sum, plainCoin)
                                     : std::to_string(item.sum));
    // Keyed by prize name, so the grant can find the field again to rewrite it or use it as the
    // start of an animation.
    texts[item.name] = num;
  }
}

}  // namespace

std::string PassCollectWindow::CoinText(int64_t sum, bool plainFormat) {
  // With a reference bet of 20000 a sum of 3 shows as 60000. The product is made in BigInt, so a
  // large sum cannot overflow it.
  const num::BigInt coins = num::BigInt(sum) * num::BigInt(SlotTools::FixedHisBet(10000, 500000));
  return plainFormat ? SlotTools::FormatGoldUnit(coins) : SlotTools::FormatGoldUnit(coins, 0, 11);
}

ui::Ptr<ui::Window> PassCollectWindow::Open(const std::vector<CollectWindowItem>& items, int manyIndex,
                                            Grant grant) {
  auto state = std::make_shared<State>();
  // The grant must be in the state before the window is tried, because the failure branch below
  // runs it straight away.
  state->grant = std::move(grant);
  ui::Ptr<ui::Window> win =
      SlotTools::CreatePopupWindow("dailytask", "Popup_collect", {}, true, false, false);
  ui::Ptr<ui::Component> content = win ? win->content() : nullptr;
  if (!content) {
    core::Log::Error("Popup_collect cannot be made; its prizes are granted at once");
    Run(state, 1);
    return nullptr;
  }
  state->window = win;
  SlotTools::ShowPopupWindow(win, "popup_open");
  SlotAudio::Inst().PlaySoundLong("pass_popup_collect");

  const size_t k = items.size();
  // Looks at the first item alone, which is why callers must put coins first; coins further back
  // would be laid out as an ordinary prize.
  const bool coin = k > 0 && items.front().name == "coin";
  auto layout = [&](int index) {
    if (content->numControllers() > 0) content->ControllerAt(0)->SetSelectedIndex(index);
  };
  auto page = [&](const char* name) {
    if (content->numControllers() > 0) content->ControllerAt(0)->SetSelectedPage(name);
  };
  auto coinText = [&](const CollectWindowItem& item) {
    if (auto t = content->Child<ui::TextField>("coin")) {
      t->SetText(CoinText(item.sum, false));
      state->texts["coin"] = t;
    }
  };
  auto child = [&](const char* name) { return content->Child<ui::Component>(name); };
  auto all = child("reward_all");
  // Children are named from 1, so item 0 goes into child "1".
  auto allChild = [&](size_t i) { return all ? all->Child<ui::Component>(std::to_string(i + 1)) : nullptr; };
  // The number of kinds and a leading coin choose the layout. For example, coin plus diamond takes
  // index 1, with the coin sum in the "coin" text and the diamond in "pass_point"; two kinds
  // without coins take index 3 and fill "pass_point" and "prop".
  if (k == 1 && coin) {
    page("coin");
    coinText(items[0]);
  } else if (k == 1) {
    page("prop_1");
    Fill(child("prop1"), items[0], false, state->texts);
  } else if (k == 2 && coin) {
    layout(1);
    coinText(items[0]);
    Fill(child("pass_point"), items[1], false, state->texts);
  } else if (k == 2) {
    layout(3);
    Fill(child("pass_point"), items[0], false, state->texts);
    Fill(child("prop"), items[1], false, state->texts);
  } else if (k == 3 && coin) {
    layout(4);
    coinText(items[0]);
    Fill(child("item1"), items[1], false, state->texts);
    Fill(child("item2"), items[2], false, state->texts);
  } else if (k == 3) {
    layout(5);
    for (size_t i = 0; i < 3; ++i)
      Fill(allChild(i), items[i], false, state->texts);
  } else {
    // Here coins have no field of their own and go through Fill like the rest, in the plain
    // format. Five kinds select page "5" of "reward_all" and fill its children "1" to "5".
    layout(manyIndex);
    if (all && all->numControllers() > 0) all->ControllerAt(0)->SetSelectedPage(std::to_string(k));
    for (size_t i = 0; i < k; ++i)
      Fill(allChild(i), items[i], true, state->texts);
  }

  std::weak_ptr<State> weak = state;
  auto plain = [state](const ui::TouchEvent&) { Run(state, 1); };
  if (auto b = content->Child<ui::Button>("bt_collect")) b->onClick.Add(plain);
  if (auto b = content->Child<ui::Button>("bt_collect_normal")) b->onClick.Add(plain);
  TrackVideo("show_button");
  if (auto b = content->Child<ui::Button>("bt_collect_2")) {
    b->onClick.Add([state, weak](const ui::TouchEvent&) {
      // Checked before tracking, so a click after the prizes were granted is not reported as a
      // video click.
      if (state->granted) return;
      TrackVideo("click_video");
      if (!ADSDK::HasRewardedAd()) {
        SlotTools::PopupToast(0);
        return;
      }
      // The callback holds the state weakly, so a pending video does not prolong its life. An
      // unrewarded view leaves the granted flag unset, and the plain collect still works.
      SlotTools::ShowRewardAd("week-prize", [weak](bool rewarded) {
        if (auto s = weak.lock(); s && rewarded) Run(s, 2);
      });
    });
  }
  return win;
}
