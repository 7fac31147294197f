// The top bar: its binding, the coin and diamond counters, the settings menu
// with the way back, the level bar and the timed-activity icons.
//
// Index: [SECTION] bar · [SECTION] counters · [SECTION] menu · [SECTION] level bar ·
// [SECTION] activity icons

#include "ThemeGame/GameUI/SlotGameUITopBar.h"

#include <fmt/format.h>

#include <any>
#include <string>
#include <utility>
#include <vector>

#include "SlotCore/ABTest/ABTestManager.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotShop/SlotShop.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/GameUI/GameUIKit.h"
#include "ThemeGame/GameUI/GameUILinks.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "platform/core/Lazy.h"
#include "platform/core/Log.h"
#include "platform/tween/TweenClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controller.h"
#include "platform/ui/List.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Root.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/TextField.h"

namespace {

// The menu's outside-touch handler on the root; one at a time.
struct MenuTouch {
  // Below zero means no handler is registered. The struct is a single shared instance, so a newly
  // bound bar can remove the handler of the one before it.
  int token = -1;
};

std::string LevelTitle() {
  const SlotPlayer* p = SlotPlayer::Inst();
  // Levels are stored from 0 and shown from 1: stored level 0 reads "LV.1", and so does a missing
  // player.
  return fmt::format("LV.{}", (p ? p->GetLevel() : 0) + 1);
}

// Called before a counter is rolled or set, so that an earlier tween on the same text can't go on
// writing old numbers over the new ones.
void KillText(const ui::Ptr<ui::TextField>& text) {
  if (ui::Alive(text)) tween::TweenClock::lib().KillByTarget(core::WeakDisposable(text));
}

// Climbs the parent chain starting with the object itself, so an object lies within itself. A null
// start gives false.
bool Within(const ui::Object* o, const ui::Object& ancestor) {
  for (; o; o = o->parent()) {
    if (o == &ancestor) return true;
  }
  return false;
}

}  // namespace

// [SECTION] bar

void SlotGameUITopBar::Init(View root) {
  // Up during the binding of the bar so that BindExp also binds the level upgrade; a call to
  // BindExp outside Init skips that part.
  _initialize = true;
  // Layouts name the bar in two ways, so "topbar" is tried as optional and "TopBar" is the
  // fallback.
  View topBar = gameui::Opt<ui::Component>(root, "topbar");
  if (!topBar) topBar = gameui::Need<ui::Component>(root, "TopBar");
  if (topBar && topBar->FindController("c1")) gameui::SelectPage(topBar, "c1", "game");
  BindGold(topBar);
  BindLobby(topBar);
  BindExp(topBar);
  auto shop = gameui::Need<ui::Button>(topBar, "Shop_Button");
  // False keeps the free-coin area of the shop hidden when it is opened from this bar.
  BindShop(shop, false);
  SlotGame* game = SlotGame::Inst();
  if (game) game->_sTicketPosition() = shop;
  SlotUIMaster::Inst().BindUI(SlotUIMSG::UPDATE_HOT_EVENT_ICON, [](const std::any&, SlotNextAction) {});
  auto n20 = gameui::Need<ui::Button>(topBar, "n20");
  if (game) game->InitCollectHotItem(n20);
  _initialize = false;
  BindHotEvent(n20, true);
}

// [SECTION] counters

void SlotGameUITopBar::BindGold(View root) {
  SlotGame* game = SlotGame::Inst();
  View coinComp = gameui::Need<ui::Component>(root, "Main_Coin");
  // The shop button is the default target for diamonds. A layout with its own diamond counter
  // replaces it with that counter's icon.
  if (game) game->_sDiamondPosition() = gameui::Need<ui::Button>(root, "Shop_Button");
  if (auto diamond = gameui::Opt<ui::Component>(root, "Main_Diamond")) {
    if (game) game->_sDiamondPosition() = gameui::Need<ui::SkeletonLoader>(diamond, "diamond");
    gameui::SelectIndex(diamond, 0,
                        diamond->numControllers() > 0 ? diamond->ControllerAt(0)->PageIndex("diamond") : 0);
    std::weak_ptr<ui::TextField> text = gameui::Need<ui::TextField>(diamond, "num");
    // The payload is the change, while the shop already holds the new count. Senders must
    // therefore update the count before they trigger.
    SlotUIMaster::Inst().BindUI(SlotUIMSG::DIAMOND, [text](const std::any& payload, SlotNextAction) {
      auto t = text.lock();
      if (!ui::Alive(t)) return;
      const int64_t x = gameui::IntPayload(payload).value_or(0);
      const int64_t n = SlotShop::Inst().getDiamondCount();
      KillText(t);
      const auto magnitude = static_cast<int64_t>(static_cast<float>(x < 0 ? -x : x));
      // A gain of 30 with a count of 130 rolls from 100 to 130. A gain larger than the count would
      // start below zero, so it falls through to plain text.
      if (x > 0 && n >= x) {
        gameui::Roll(t, 10, 120, num::BigInt(n - magnitude), num::BigInt(n));
      } else if (x < 0) {
        // A loss is a negative payload: -30 with a count of 70 rolls from 100 down to 70.
        gameui::Roll(t, 10, 120, num::BigInt(n + magnitude), num::BigInt(n));
      } else {
        t->SetText(gameui::CoinText(num::BigInt(n)));
      }
    });
    // A change of zero makes the handler write the current count without a roll, which fills the
    // text for the first time.
    SlotUIMaster::Inst().Trigger(SlotUIMSG::DIAMOND, std::any(int64_t{0}));
  }
  ui::Ptr<ui::TextField> coinText = gameui::Opt<ui::TextField>(coinComp, "num");
  // Two layouts are served: the number sits either in "Main_Coin" or, failing that, in a component
  // named "coin", which then is the target for flying coins itself.
  if (coinText) {
    if (game) game->_sCoinPosition() = gameui::Need<ui::Object>(coinComp, "coin");
  } else {
    View coin = gameui::Need<ui::Component>(root, "coin");
    if (game) game->_sCoinPosition() = coin;
    coinText = gameui::Need<ui::TextField>(coin, "num");
  }
  std::weak_ptr<ui::Component> weakCoin = coinComp;
  std::weak_ptr<ui::Component> weakRoot = root;
  SlotUIMaster::Inst().BindUI(SlotUIMSG::COLLECT_COIN_START,
                              [weakCoin](const std::any& payload, SlotNextAction) {
                                auto c = weakCoin.lock();
                                // The pointer form of any_cast gives null for a payload of another
                                // type instead of throwing. The type must match exactly, so
                                // senders have to wrap a ui::Ptr<ui::Component>.
                                const auto* to = std::any_cast<ui::Ptr<ui::Component>>(&payload);
                                if (!ui::Alive(c) || !c->onStage() || !to || !ui::Alive(*to)) return;
                                (*to)->AddChild(c);
                              });
  // Counterpart of COLLECT_COIN_START, which moves the coin counter into the sender's component
  // for the length of the collection; this puts it back into the bar.
  SlotUIMaster::Inst().BindUI(SlotUIMSG::COLLECT_COIN_END,
                              [weakCoin, weakRoot](const std::any&, SlotNextAction) {
                                auto c = weakCoin.lock();
                                auto r = weakRoot.lock();
                                if (!ui::Alive(c) || !c->onStage() || !ui::Alive(r)) return;
                                r->AddChild(c);
                              });
  std::weak_ptr<ui::TextField> weakText = coinText;
  SlotUIMaster::Inst().BindUI(SlotUIMSG::GOLD, [weakText](const std::any& payload, SlotNextAction) {
    auto t = weakText.lock();
    const SlotPlayer* player = SlotPlayer::Inst();
    if (!ui::Alive(t) || !player) return;
    const num::BigInt c = player->GetGold();
    const num::BigInt d = gameui::BigPayload(payload).value_or(num::BigInt(0));
    KillText(t);
    // As with diamonds, the player's gold is already the new total. A gain of 500 on a total of
    // 1500 rolls from 1000 to 1500; a change of -200 on a total of 800 rolls from 1000 to 800,
    // since c - d adds the loss back.
    if ((d > num::BigInt(0) && c >= d) || d < num::BigInt(0)) {
      gameui::Roll(t, 10, 120, c - d, c);
    } else {
      t->SetText(gameui::CoinText(c));
    }
  });
  SlotUIMaster::Inst().TriggerGold(num::BigInt(0));
}

// [SECTION] menu

void SlotGameUITopBar::BindLobby(View topBar) {
  View setMenu = gameui::Need<ui::Component>(topBar, "Set_Menu");
  auto button = gameui::Need<ui::Button>(topBar, "Setting_button");
  std::weak_ptr<ui::Component> weakMenu = setMenu;
  std::weak_ptr<ui::Button> weakButton = button;
  if (button) {
    // The handler plays its own opening and closing sounds, so the button's built-in one would
    // double them.
    button->RemoveSound();
    gameui::OnClick(button, [weakMenu] {
      auto m = weakMenu.lock();
      if (!ui::Alive(m)) return;
      // The sound is picked before the visibility flips: a menu visible at this moment is about to
      // close.
      SlotAudio::Inst().PlaySoundLong(m->visible() ? "bt_menu_close" : "bt_menu");
      m->SetVisible(!m->visible());
    });
  }
  ui::Root& root = ui::Root::Inst();
  MenuTouch& touch = core::Lazy<MenuTouch>::Inst();
  // Without this, each new binding would leave one more handler on the root, which outlives the
  // bar.
  if (touch.token >= 0) root.onAnyTouchBegin.Remove(touch.token);
  touch.token = root.onAnyTouchBegin.Add([weakMenu, weakButton](const ui::TouchEvent& e) {
    auto m = weakMenu.lock();
    if (!ui::Alive(m) || !m->visible() || !m->onStage()) return;
    auto b = weakButton.lock();
    // Touches on the settings button are left to its click handler. If they closed the menu here,
    // the click that follows would find it hidden and open it again.
    if (Within(e.target, *m) || (b && Within(e.target, *b))) return;
    SlotAudio::Inst().PlaySoundLong("bt_menu_close");
    m->SetVisible(false);
  });

  struct Switch {
    const char* name;
    bool (*on)();
    void (*set)(bool);
  };
  // Static because the click handlers keep pointers into this table long after the function has
  // returned. The lambdas capture nothing, so they convert to plain function pointers.
  static const Switch kSwitches[] = {
      {"Music", [] { return SlotAudio::Inst()._musicOn; }, [](bool v) { SlotAudio::Inst().SetMusicOn(v); }},
      {"Sound", [] { return SlotAudio::Inst()._soundOn; }, [](bool v) { SlotAudio::Inst().SetSoundOn(v); }},
      {"Vibrate", [] { return SlotAudio::Inst()._vibrateOn; },
       [](bool v) { SlotAudio::Inst().SetVibrateOn(v); }},
  };
  for (const Switch& sw : kSwitches) {
    auto b = gameui::Need<ui::Button>(setMenu, sw.name);
    if (!b) continue;
    gameui::SelectIndex(b, 0, sw.on() ? 0 : 1);
    std::weak_ptr<ui::Button> weak = b;
    const Switch* s = &sw;
    gameui::OnClick(b, [weak, s] {
      s->set(!s->on());
      // The state is read back after the change, so the button shows what the audio settings hold.
      // Page 0 means on, page 1 off.
      gameui::SelectIndex(weak.lock(), 0, s->on() ? 0 : 1);
    });
  }
  if (auto back = gameui::Need<ui::Button>(setMenu, "Back")) {
    if (SlotGame* game = SlotGame::Inst()) game->_disableButtons.push_back(back);
    gameui::OnClick(back, [] {
      if (AbTest* group = ABTestManager::Instance().abTest.get()) group->EnterMain();
      SlotDB& db = SlotDB::Inst("default");
      // An unset value reads as true, so the first use of the button stores false and later ones
      // write nothing.
      if (db.GetBool("_first_home_", true)) db.SetBool("_first_home_", false);
      GameUILinks::Inst().newbieForceComplete();
    });
  }
  if (auto guide = gameui::Opt<ui::Object>(topBar, "guide_home")) guide->SetVisible(false);
}

// [SECTION] level bar

void SlotGameUITopBar::BindExp(View topBar) {
  _ticketGO = gameui::Need<ui::Button>(topBar, "Shop_Button");
  auto levelBar = gameui::Need<ui::ProgressBar>(topBar, "Level_loading");
  ui::Ptr<ui::TextField> barTitle = gameui::Need<ui::TextField>(levelBar, "level");
  View levelDetail = gameui::Need<ui::Component>(topBar, "level");
  gameui::SetText(barTitle, LevelTitle());
  std::weak_ptr<ui::Component> weakDetail = levelDetail;
  if (levelBar) {
    // Drops handlers of an earlier binding. With two of them, one touch would toggle the detail
    // twice and it would seem not to react.
    levelBar->onTouchEnd.Clear();
    levelBar->onTouchEnd.Add([weakDetail](const ui::TouchEvent&) {
      auto d = weakDetail.lock();
      if (!ui::Alive(d)) return;
      const SlotPlayer* p = SlotPlayer::Inst();
      const int level = p ? p->GetLevel() : 0;
      if (auto t = gameui::Need<ui::TextField>(d, "level"))
        t->SetVar("level", std::to_string(level + 2)).ApplyVars();
      const SlotGame* game = SlotGame::Inst();
      gameui::SetText(gameui::Need<ui::TextField>(d, "coin"),
                      gameui::CoinText(game ? game->GetUpgradeReward(-1) : 0));
      d->SetVisible(!d->visible());
    });
  }
  std::weak_ptr<ui::ProgressBar> weakBar = levelBar;
  std::weak_ptr<ui::TextField> weakTitle = barTitle;
  SlotUIMaster::Inst().BindUI(SlotUIMSG::EXP_CHANGED, [weakBar, weakTitle](const std::any&, SlotNextAction) {
    auto bar = weakBar.lock();
    const SlotPlayer* p = SlotPlayer::Inst();
    if (!ui::Alive(bar) || !p) return;
    const uint64_t need = p->NextLevelExp();
    // Without a requirement the ratio is 0, which avoids a division by zero. 50 of 200 points
    // gives 0.25 and moves the bar to 25.
    const double r = need > 0 ? static_cast<double>(p->GetExp()) / static_cast<double>(need) : 0.0;
    // Also cancels a title change still waiting from an earlier event, because that delay is
    // targeted at the bar as well.
    tween::TweenClock::ui().KillByTarget(core::WeakDisposable(bar));
    if (r > 1) {
      // More points than the level needs: the bar just fills up, in a time that shrinks with the
      // distance left. From 40 it takes 0.6, from 90 it takes 0.1. The title is left alone on this
      // path.
      bar->TweenValue(100, (100 - bar->value()) / 100);
      return;
    }
    bar->TweenValue(r * 100, 0.3);
    // The title waits as long as the bar moves, so the new level appears when the bar has arrived.
    tween::TweenClock::ui()
        .Delay(0.3,
               [weakTitle] {
                 if (auto t = weakTitle.lock(); ui::Alive(t)) t->SetText(LevelTitle());
               })
        .SetTarget(core::WeakDisposable(weakBar));
  });
  SlotUIMaster::Inst().Trigger(SlotUIMSG::EXP_CHANGED);
  if (_initialize) BindLevelUpgrade(topBar);
}

// [SECTION] activity icons

void SlotGameUITopBar::BindHotEvent(ui::Ptr<ui::Button> btn, bool inTheme) {
  if (!ui::Alive(btn)) return;
  SlotTools::FreeMove(btn, "hot_btn_", false);
  ui::Ptr<ui::Controller> expand = btn->numControllers() > 0 ? btn->GetController(0) : nullptr;
  // Page 3 is the starting state; the button "n3" switches between it and page 0.
  if (expand) expand->SetSelectedIndex(3);
  auto list = gameui::Need<ui::List>(btn, "list");
  auto expandBtn = gameui::Need<ui::Button>(btn, "n3");
  std::vector<ui::Ptr<ui::Button>> items;
  if (list) {
    // Returns the items of an earlier binding to the pool, so binding again starts from an empty
    // list.
    list->RemoveChildrenToPool();
    for (int i = 0; i < 4; ++i) {
      auto item = std::dynamic_pointer_cast<ui::Button>(list->AddItemFromPool());
      if (!item) continue;
      // Each item starts hidden and untouchable. Those that get an icon below are switched on
      // again.
      item->SetVisible(false);
      item->SetTouchable(false);
      items.push_back(item);
    }
  }
  // The reported count is capped at the number of items made, as it is used as an index right
  // below.
  int k = std::min<int>(GameUILinks::Inst().dressHotIcons(items, inTheme), static_cast<int>(items.size()));
  for (int i = 0; i < k; ++i) {
    items[static_cast<size_t>(i)]->SetVisible(true);
    items[static_cast<size_t>(i)]->SetTouchable(true);
  }
  // Dressed icons take the items from 0 to k - 1, so item k is the first free one. If none is
  // left, the endless-treasure icon isn't asked for.
  if (k < static_cast<int>(items.size())) {
    const auto& item = items[static_cast<size_t>(k)];
    if (GameUILinks::Inst().endlessTreasureIcon(item, inTheme)) {
      item->SetVisible(true);
      item->SetTouchable(true);
      ++k;
    }
  }
  // With no activity to show, the whole button disappears.
  btn->SetVisible(k > 0);
  if (auto icon = gameui::Opt<ui::Object>(btn, "icon"))
    icon->SetSize(icon->width(), static_cast<float>(k * 145 + 130));
  if (list) list->SetSize(list->width(), static_cast<float>(k * 150));
  if (expandBtn) {
    gameui::SelectIndex(expandBtn, 0, 0);
    std::weak_ptr<ui::Controller> weakExpand = expand;
    std::weak_ptr<ui::Button> weakBtn = expandBtn;
    gameui::OnClick(expandBtn, [weakExpand, weakBtn] {
      auto c = weakExpand.lock();
      auto b = weakBtn.lock();
      if (!c || !ui::Alive(b)) return;
      // The expand button's own page is kept opposite to the panel: page 1 while the panel is on
      // 0, page 0 while it is on 3.
      if (c->selectedIndex() != 0) {
        c->SetSelectedIndex(0);
        gameui::SelectIndex(b, 0, 1);
      } else {
        c->SetSelectedIndex(3);
        gameui::SelectIndex(b, 0, 0);
      }
    });
  }
}
