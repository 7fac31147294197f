// The missions window's battle-pass tab: the level header, the track of the
// hundred levels with their two prizes, collect and collect-all, a level for
// diamonds, the level packs and the guide.

#include <algorithm>
#include <any>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "SlotCore/SDK/MakeArrangements.h"
#include "SlotCore/SlotCore/MainUI/Components/MainUIDownBar.h"
#include "SlotCore/SlotCore/MainUI/Components/MissionTabKit.h"
#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "SlotCore/SlotCore/SlotActivity/BattlePass/SlotBattlePassMaster.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotShop/SlotShop.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/core/Log.h"
#include "platform/json/Write.h"
#include "platform/tween/TweenClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controller.h"
#include "platform/ui/List.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Root.h"
#include "platform/ui/ScrollPane.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

namespace {

using missiontab::Comp;

// A bundle of levels sold in the popup, with its price in diamonds.
struct Pack {
  int32_t levels;
  int32_t price;
};
// The order matters: entry k dresses the popup's component named k + 1, so the pack of 5 levels
// for 400 belongs to "2".
constexpr std::array<Pack, 3> kPacks = {Pack{3, 200}, Pack{5, 400}, Pack{7, 500}};

template <class T>
ui::Ptr<T> Find(const Comp& c, std::string_view name) {
  return missiontab::Find<T>("battle pass", c, name);
}

using missiontab::Page;
using missiontab::SetText;

SlotBattlePassMaster& Pass() {
  return SlotBattlePassMaster::Inst();
}

// The diamond price of one level at this index: its block's, or the last block's past the table.
int32_t LevelPrice(int32_t level) {
  const auto& d = Pass().diamonds;
  if (d.empty()) {
    core::Log::Error("battle pass: no diamond prices");
    return 0;
  }
  const auto block = static_cast<size_t>(std::max(level, 0) / 10);
  if (block < d.size()) return d[block];
  core::Log::Errorf("battle pass: level {} is past the {} price blocks; the last block's price holds", level,
                    d.size());
  return d.back();
}

void Sound() {
  SlotAudio::Inst().PlaySound("button_common");
}

// Every 3 s the two prize skeletons play once, for as long as the item lives.
void LoopPrizes(const Comp& item) {
  tween::TweenClock& clock = tween::TweenClock::ui();
  // List items are reused and rendered again, so the timer already tied to this item is stopped
  // first. Without this, each render would add another loop to the same item.
  clock.KillByTarget(item);
  std::weak_ptr<ui::Component> weak = item;
  clock
      .Delay(3.0,
             [weak] {
               auto it = weak.lock();
               // The loop ends here once the item is gone, since nothing schedules the next round.
               if (!ui::Alive(it)) return;
               auto gold = it->Child<ui::Component>("gold");
               auto normal = it->Child<ui::Component>("normal");
               if (gold)
                 SkeletonLoaderExtend::SafelyPlayOnce(gold->Child<ui::SkeletonLoader>("bg2_select"),
                                                      "task7_2");
               if (normal)
                 SkeletonLoaderExtend::SafelyPlayOnce(normal->Child<ui::SkeletonLoader>("bg1_select"),
                                                      "task6_1");
               LoopPrizes(it);
             })
      .SetTarget(item);
}

}  // namespace

std::string MainUIDownBar::GetPassResource(int index) {
  // Index 0 is the decoration at the top of the track; the other indices are level rows.
  return index == 0 ? "ui://dailytask/decorate" : "ui://dailytask/pass_map";
}

// The list sits inside a component of the same name, hence the two lookups. Gives null when the
// tab's content is gone or either part is not found.
ui::Ptr<ui::List> MainUIDownBar::PassList() const {
  auto holder = ui::Alive(_passContent) ? _passContent->Child<ui::Component>("list") : nullptr;
  return holder ? holder->Child<ui::List>("list") : nullptr;
}

void MainUIDownBar::RefreshPassList() {
  if (auto list = PassList()) list->RefreshVisible();
}

// Shows the level and the progress towards the next one; called at binding, after a pack is bought
// and on UPDATE_PASS_STATU.
void MainUIDownBar::BindPassHeader() {
  if (!ui::Alive(_passContent)) return;
  SlotBattlePassMaster& p = Pass();
  auto level = Find<ui::Component>(_passContent, "level");
  Page(level, "c1", "unlock");
  // Levels count from 0 inside and from 1 on screen, so level 4 reads "5".
  SetText(level, "level", std::to_string(p.GetNowLevel() + 1));
  if (auto key = Find<ui::ProgressBar>(_passContent, "key_bg")) {
    key->SetMax(100);
    key->TweenValue(p.GetBp(), 0.2);
  }
}

// Draws one row of the track. The list is virtual and hands over items that showed other levels
// before, so handlers, pages, bar and diamond button are set again on each call rather than
// assumed to be at their defaults.
void MainUIDownBar::RenderPassItem(int index, const ui::Ptr<ui::Object>& obj) {
  if (index == 0) return;
  auto item = std::dynamic_pointer_cast<ui::Component>(obj);
  if (!item) return;
  SlotBattlePassMaster& p = Pass();
  // The decoration takes index 0, so row 1 is level 0. At a current level of 4, row 5 is the
  // current one, rows 1 to 4 are passed and row 6 onwards is locked.
  const int32_t L = index - 1;
  const int32_t N = p.GetNowLevel();
  const Level& level = p.GetLevel(L);
  auto gold = item->Child<ui::Button>("gold");
  auto normal = item->Child<ui::Button>("normal");
  for (const auto& [prize, loader] : {std::pair{gold, "bg2_select"}, std::pair{normal, "bg1_select"}}) {
    auto skel = prize ? prize->Child<ui::SkeletonLoader>(loader) : nullptr;
    // Sets the current animation again with looping off, so the timed replays are what moves it.
    if (skel) skel->SetAnimation(skel->animation(), false);
  }
  LoopPrizes(item);
  auto progress = item->Child<ui::Component>("progress");
  auto diamond = progress ? progress->Child<ui::Button>("Button_diamond_unlock") : nullptr;
  // Handlers from the level this item showed before must go, or one click would also collect or
  // buy for that level.
  for (const auto& b : {gold, normal, diamond})
    if (b) b->ClearClick();
  if (auto hit = std::dynamic_pointer_cast<ui::Button>(progress)) hit->ClearClick();
  auto levelComp = progress ? progress->Child<ui::Component>("level") : nullptr;
  SetText(levelComp, "level", std::to_string(index));
  Page(gold, "vip", "yes");
  Page(normal, "vip", "no");

  const auto show = [](const ui::Ptr<ui::Button>& c, const std::vector<Prize>& prizes) {
    if (!c || prizes.empty()) return;
    const Prize& pz = prizes.front();
    Page(c, "icon", pz._type);
    if (pz._type == "coin")
      SetText(c, "nu",
              SlotTools::FormatGoldUnit(
                  num::BigInt(static_cast<uint64_t>(std::max(pz._count, 0)) * SlotTools::FixedHisBet()), 2));
    else
      SetText(c, "nu", std::to_string(pz._count));
  };
  show(gold, level._vipPrizes);
  show(normal, level._freePrizes);
  // Hidden first and shown again below for the current level alone.
  if (diamond) diamond->SetVisible(false);

  if (L > N) {
    Page(gold, "status", "lock");
    Page(normal, "status", "lock");
  } else {
    for (const bool vip : {true, false}) {
      const ui::Ptr<ui::Button>& c = vip ? gold : normal;
      if (!c) continue;
      Page(c, "status", "select");
      if (vip ? level._collectV : level._collectF) {
        Page(c, "status", "collected");
        continue;
      }
      std::weak_ptr<ui::Button> weak = c;
      // The click may come long after the row was drawn, so it looks up the level by index and
      // repeats the checks for reach and collection instead of trusting the drawn state or a kept
      // reference.
      c->onClick.Add([weak, L, vip](const ui::TouchEvent&) {
        auto btn = weak.lock();
        SlotBattlePassMaster& pass = Pass();
        if (!btn || L > pass.GetNowLevel() || L >= static_cast<int32_t>(pass._levels.size())) return;
        Level& lv = pass._levels[static_cast<size_t>(L)];
        if (vip ? lv._collectV : lv._collectF) return;
        Sound();
        Page(btn, "status", "collected");
        // The prize is marked collected and the handler removed before it is paid out, so a second
        // click during the payout finds nothing to collect.
        vip ? lv.SetCollectV(true) : lv.SetCollectF(true);
        btn->ClearClick();
        const auto& prizes = vip ? lv._vipPrizes : lv._freePrizes;
        if (!prizes.empty()) pass.Collect(prizes.front(), btn, {}, true, true);
      });
    }
  }
  auto bar = progress ? progress->Child<ui::ProgressBar>("bar") : nullptr;
  if (bar) bar->SetMax(100);
  Page(levelComp, "c1", "unlock");
  // Passed levels show a full bar, the current one its own points out of 100, and later ones an
  // empty bar.
  if (L < N) {
    if (bar) bar->SetValue(100);
  } else if (L == N) {
    if (bar) bar->SetValue(p.GetBp());
    if (diamond) {
      diamond->SetVisible(true);
      SetText(diamond, "num", std::to_string(LevelPrice(L)));
      diamond->onClick.Add([this, L](const ui::TouchEvent&) { BuyPassLevel(L); });
    }
  } else {
    Page(levelComp, "c1", "lock");
    if (bar) bar->SetValue(0);
  }
  // The top level has nothing above it to buy, so its diamond button is hidden even when it is the
  // current level.
  if (L >= SlotBattlePassMaster::kTopLevel && diamond) diamond->SetVisible(false);
}

void MainUIDownBar::BuyPassLevel(int32_t level) {
  Sound();
  SlotBattlePassMaster& p = Pass();
  // The level is the one the button was drawn for. If the pass has moved on since, say from 4 to
  // 5, a click left over from row 4 is dropped and charges nothing.
  if (level != p.GetNowLevel() || level >= SlotBattlePassMaster::kTopLevel) return;
  const int32_t price = LevelPrice(level);
  if (SlotShop::Inst().getDiamondCount() < price) {
    SlotUIMaster::Inst().Trigger(SlotUIMSG::GOLD_NOT_ENOUGH);
    return;
  }
  SlotShop::Inst().AddDiamondCount(-price);
  SlotUIMaster::Inst().Trigger(SlotUIMSG::DIAMOND);
  p.UpdateLevel(1);
  RefreshPassList();
  // The handler set in BindPass redraws the header and the collect buttons; the list was refreshed
  // separately above.
  SlotUIMaster::Inst().Trigger(SlotUIMSG::UPDATE_PASS_STATU);
}

// Gathers both prizes of every reached level not yet collected and pays them in a single call.
// Prizes are marked while being gathered, so a second run finds none.
void MainUIDownBar::CollectAllPass() {
  SlotBattlePassMaster& p = Pass();
  std::vector<Prize> prizes;
  // The current level is included. The size check guards against a level beyond the table.
  for (int32_t i = 0; i <= p.GetNowLevel() && i < static_cast<int32_t>(p._levels.size()); ++i) {
    Level& l = p._levels[static_cast<size_t>(i)];
    if (!l._collectV) {
      l.SetCollectV(true);
      // A level's first prize is the one paid, as with the single collect button and as shown on
      // the row.
      if (!l._vipPrizes.empty()) prizes.push_back(l._vipPrizes.front());
    }
    if (!l._collectF) {
      l.SetCollectF(true);
      if (!l._freePrizes.empty()) prizes.push_back(l._freePrizes.front());
    }
  }
  if (prizes.empty()) return;
  p.CollectAll(prizes, {});
  if (auto all = ui::Alive(_passContent) ? _passContent->Child<ui::Button>("btn_All") : nullptr)
    all->SetGrayed(true);
  RefreshPassList();
}

void MainUIDownBar::ShowPassBuy() {
  ui::Ptr<ui::Window> win = SlotTools::CreatePopupWindow("dailytask", "pass_buy", {}, true, false, false);
  if (!win || !win->content()) return;
  SlotTools::ShowPopupWindow(win, "popup_open", true);
  Comp content = win->content();
  if (content->numControllers() > 1) content->GetController(1)->SetSelectedPage("unlock");
  std::weak_ptr<ui::Component> weak = content;
  // The dressing is kept in a shared function so that a purchase can run it again. It refers to
  // itself weakly; a strong capture of its own pointer would keep it alive for good.
  auto dress = std::make_shared<std::function<void()>>();
  std::weak_ptr<std::function<void()>> weakDress = dress;
  *dress = [this, weak, weakDress] {
    auto c = weak.lock();
    if (!ui::Alive(c)) return;
    const int32_t N = Pass().GetNowLevel();
    for (size_t k = 0; k < kPacks.size(); ++k) {
      auto pack = Find<ui::Component>(c, std::to_string(k + 1));
      if (!pack) continue;
      // Shows the level the pack would lead to, counted from 1: at level 4 the pack of 3 gives 4 +
      // 3 + 1 = 8. At level 97 the pack of 7 would give 105 and is shown as 100.
      if (auto n2 = pack->Child<ui::TextField>("n2"))
        n2->SetVar("level", std::to_string(std::min(N + kPacks[k].levels + 1, 100)));
      auto n4 = pack->Child<ui::Button>("n4");
      if (!n4) continue;
      if (auto num = n4->Child<ui::TextField>("num")) num->SetVar("num", std::to_string(kPacks[k].price));
      n4->ClearClick();
      n4->SetGrayed(N > 98);
      // Level 99 is shown as 100, the last one, so from there the packs are grayed and get no
      // handler.
      if (N > 98) continue;
      n4->onClick.Add([this, k, weakDress](const ui::TouchEvent&) {
        // The balance is checked at the click, not when the popup is dressed, because it can
        // change while the popup is open.
        if (SlotShop::Inst().getDiamondCount() < kPacks[k].price) {
          SlotUIMaster::Inst().Trigger(SlotUIMSG::GOLD_NOT_ENOUGH);
          return;
        }
        SlotShop::Inst().AddDiamondCount(-kPacks[k].price);
        SlotUIMaster::Inst().Trigger(SlotUIMSG::DIAMOND);
        Pass().UpdateLevel(kPacks[k].levels);
        BindPassHeader();
        RefreshPassList();
        // The purchase raised the level, so the target levels and the graying of all three packs
        // are worked out again.
        if (auto d = weakDress.lock()) (*d)();
      });
    }
  };
  // The dressing lives as long as the popup.
  content->data = dress;
  (*dress)();
}

// Runs the guide from the saved step, one step at a time; the callback of each step calls this
// method for the next.
void MainUIDownBar::PassGuide() {
  SlotBattlePassMaster& p = Pass();
  const int32_t step = p.GetGuideId();
  // Step 2 has nothing to show, as its empty rows in the tables below tell, so it is passed over
  // at once. The call back into this method relies on UpdateGuideId moving the step off 2.
  if (step == 2) {
    p.UpdateGuideId(1);
    p.Save();
    PassGuide();
    return;
  }
  // A step outside 0 to 3 means there is no guide to show; the check also keeps the table lookups
  // in range.
  if (step < 0 || step > 3 || !ui::Alive(_passContent)) return;
  // Indexed by step: the hints made visible for the step and hidden again when it ends.
  static const std::array<std::vector<const char*>, 4> kShown = {
      std::vector<const char*>{"guide1"}, std::vector<const char*>{"guide2", "guide3"},
      std::vector<const char*>{}, std::vector<const char*>{"guide5"}};
  // Indexed by step: the parts highlighted together, the step's hints among them. A new step needs
  // an entry in both tables.
  static const std::array<std::vector<const char*>, 4> kLit = {
      std::vector<const char*>{"vip", "normal", "guide1"},
      std::vector<const char*>{"list", "guide2", "guide3"}, std::vector<const char*>{},
      std::vector<const char*>{"key_bg", "level", "icon_key", "guide5"}};
  // Touch is off for the half second before the guide appears, so the player cannot click
  // something else in between.
  ui::Root::Inst().SetTouchable(false);
  std::weak_ptr<ui::Component> weak = _passContent;
  tween::TweenClock::ui().Delay(0.5, [this, weak, step] {
    // Turned on before the checks below, because an early return after them would leave the whole
    // interface without touch.
    ui::Root::Inst().SetTouchable(true);
    auto c = weak.lock();
    if (!ui::Alive(c)) return;
    std::vector<ui::Ptr<ui::Object>> shown;
    for (const char* n : kShown[static_cast<size_t>(step)])
      if (auto o = c->GetChild(n)) {
        o->SetVisible(true);
        shown.push_back(o);
      }
    std::vector<ui::Ptr<ui::Object>> lit;
    for (const char* n : kLit[static_cast<size_t>(step)])
      if (auto o = c->GetChild(n)) lit.push_back(o);
    if (lit.empty()) {
      core::Log::Errorf("battle pass: guide step {} has nothing to show", step);
      return;
    }
    SlotTools::BrightGuide(lit, [this, weak, shown, step] {
      for (const auto& o : shown)
        o->SetVisible(false);
      SlotBattlePassMaster& pass = Pass();
      // The step is advanced and saved before the content check, so a guide step finished as the
      // tab goes away is not shown again.
      pass.UpdateGuideId(1);
      pass.Save();
      auto content = weak.lock();
      if (!ui::Alive(content)) return;
      if (step == 3) {
        // Gives key_bg the order 15, level 17 and icon_key 18, which keeps them stacked in that
        // sequence. The order moves on even when a part is not found, so the others keep their
        // values.
        int order = 15;
        for (const char* n : {"key_bg", "level", "icon_key"}) {
          if (auto o = content->GetChild(n)) o->SetSortingOrder(order);
          order = order == 15 ? 17 : 18;
        }
      }
      PassGuide();
    });
  });
}

void MainUIDownBar::BindPass(const ui::Ptr<ui::Window>& window) {
  json::OrderedMap m;
  m.Set("event_task_name", "pass");
  MakeArrangements::TrackEvent("event_participate", m);
  SlotBattlePassMaster& p = Pass();
  core::Log::Info("bp fruit count is " + std::to_string(p.GetCollectCount()));
  _passContent = TabContent(window, "pass");
  if (!_passContent) return;
  BindPassHeader();
  // Everything that changes with the pass is redrawn in this handler, so other code can raise the
  // message without knowing the tab. The content is checked because the message can come after the
  // tab is gone.
  SlotUIMaster::Inst().BindUI(SlotUIMSG::UPDATE_PASS_STATU, [this](const std::any&, SlotNextAction) {
    if (!ui::Alive(_passContent)) return;
    if (_passContent->numControllers() > 0) _passContent->GetController(0)->SetSelectedIndex(1);
    BindPassHeader();
    const bool none = Pass().GetFruits().empty();
    for (const char* n : {"btn_All", "bt_collcet"})
      if (auto b = _passContent->Child<ui::Button>(n)) b->SetGrayed(none);
  });
  // Raised once now, so the first drawing takes the same path as later updates.
  SlotUIMaster::Inst().Trigger(SlotUIMSG::UPDATE_PASS_STATU);
  if (auto list = PassList()) {
    // The provider and renderer are set before the item count, so they are in place when rows are
    // first needed.
    list->SetVirtual();
    list->SetItemProvider([](int i) { return GetPassResource(i); });
    list->SetItemRenderer([this](int i, ui::Ptr<ui::Object> o) { RenderPassItem(i, o); });
    // One decoration and a hundred levels.
    list->SetNumItems(101);
    // Items are 200 high with a 10 gap; the decoration comes first.
    list->scroll().SetPosY(static_cast<float>(p.GetNowLevel()) * 210.0f);
  } else {
    core::Log::Error("battle pass: no level list \"list\"/\"list\"");
  }
  auto rules = _passContent->GetChild("rules");
  // Above the 15 to 18 given to the header parts after the guide, so the open rules cover them.
  if (rules) rules->SetSortingOrder(25);
  if (auto b = Find<ui::Button>(_passContent, "btn_rules")) {
    b->ClearClick();
    std::weak_ptr<ui::Object> weakRules = rules;
    b->onClick.Add([weakRules](const ui::TouchEvent&) {
      if (auto r = weakRules.lock()) r->SetVisible(!r->visible());
    });
  }
  // Looked up ahead of its own binding because the other collect button needs it.
  auto all = Find<ui::Button>(_passContent, "btn_All");
  if (auto b = Find<ui::Button>(_passContent, "bt_collcet")) {
    b->ClearClick();
    std::weak_ptr<ui::Button> weakAll = all;
    std::weak_ptr<ui::Button> weakSelf = b;
    b->onClick.Add([weakAll, weakSelf](const ui::TouchEvent&) {
      // Passes its click on to the collect-all button, so both run the same handler and there is
      // one place that pays out.
      if (auto a = weakAll.lock()) a->FireClick(false);
      if (auto s = weakSelf.lock()) s->SetGrayed(true);
    });
  }
  if (all) {
    all->ClearClick();
    all->onClick.Add([this](const ui::TouchEvent&) { CollectAllPass(); });
  }
  if (auto b = Find<ui::Button>(_passContent, "btn_level")) {
    b->ClearClick();
    b->onClick.Add([this](const ui::TouchEvent&) { ShowPassBuy(); });
  }
  // Comes last, since the guide highlights the list and header parts set up above.
  PassGuide();
}
