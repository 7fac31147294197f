// The shop popup behind a shop button: coin, diamond and props packs with the
// first-item offer, the two coin pigs and the free-coin gift.
//
// Index: [SECTION] binding · [SECTION] opening and closing · [SECTION] item lists ·
// [SECTION] prizes · [SECTION] free coins · [SECTION] coin pigs
//
// A purchase the store confirms is always credited, even when the window it
// was made in has closed meanwhile; only its animation needs the window.

#include <fmt/format.h>

#include <any>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "SlotCore/SDK/OrvelSdk.h"
#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotShop/SlotBetPrice.h"
#include "SlotCore/SlotCore/SlotShop/SlotCoinPig.h"
#include "SlotCore/SlotCore/SlotShop/SlotShop.h"
#include "SlotCore/SlotCore/SlotTimer.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/GameUI/GameUIKit.h"
#include "ThemeGame/GameUI/SlotGameUITopBar.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "platform/core/CsFormat.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controller.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

namespace {

// Written when the first offer is bought and read through StoredTime by both BoughtBigToday and
// Open, so the button's look and the card lists rest on the same record.
constexpr const char* kBigTimeKey = "shop-big-shopping-time";
constexpr const char* kFreeTimeKey = "shop-freecoin-time";
// Names the running countdown in SlotTimer, while kFreeTimeKey holds the moment of the claim in
// the store. A claim sets both: the countdown feeds the text, the stored time decides in Open
// whether the gift is ready.
constexpr const char* kFreeTimer = "shop-freecoin-cd";
constexpr int32_t kFreeDuration = 1800;

// The id indexes coinPigs() and, in ShowPig, also kPigs itself. Row k must therefore carry id k,
// or a pig is shown with another pig's divisor.
struct Pig {
  const char* name;
  size_t id;
  // The bank is divided by this for the "was" amount, in whole numbers: a bank of 1000 shows 200
  // for the gold pig and 500 for the pink one.
  uint64_t divisor;
};
constexpr std::array<Pig, 2> kPigs = {{{"gold_pig", 0, 5}, {"pink_pig", 1, 2}}};

SlotDB& Store() {
  return SlotDB::Inst("default");
}

int32_t Now() {
  return SlotTools::GetNowTime();
}

// A stored time later than now is not believed: it reads as never.
int32_t StoredTime(const char* key) {
  const int32_t t = Store().GetInt(key, 0);
  // Zero stands for both a missing and a rejected time, so callers test for 0 before they compare.
  // A time equal to now is kept.
  return t > Now() ? 0 : t;
}

// Exact opposite of the test that sets hasBig in Open. Change both together, otherwise the button
// shows the offer as used while the lists still sell it, or the reverse.
bool BoughtBigToday() {
  const int32_t t = StoredTime(kBigTimeKey);
  return t != 0 && t >= SlotTools::Today(0, 0, 0);
}

// One binding of a shop button and the window it opened last.
struct ShopBinding {
  bool isMainUI = false;
  // Weak, because the message handlers own the binding for longer than a button or window need
  // exist. Users lock it and cope with null.
  std::weak_ptr<ui::Button> btn;
  std::weak_ptr<ui::Window> win;
  // These targets and the texts below are held strongly and stay set after the window closes,
  // until the next Open replaces them. A non-null pointer thus doesn't mean a usable object, which
  // is why CanFly asks for Alive and onStage.
  ui::Ptr<ui::Object> sCoinPos;
  ui::Ptr<ui::Object> sDiamondPos;
  ui::Ptr<ui::Object> sTicketPos;
  ui::Ptr<ui::TextField> coinText;
  ui::Ptr<ui::TextField> diamondText;
  ui::Ptr<ui::TextField> ticketText;
  // Set in Open before the lists are bound, since BindList reads it to decide whether the first
  // card stays. Buying the offer clears it.
  bool hasBig = false;
  bool hasFree = false;
};
using Binding = std::shared_ptr<ShopBinding>;

// Takes the gains, but reads the totals itself. The purchase must be credited before this call, or
// the texts settle on the old totals.
void Update(const Binding& b, uint64_t coins, int32_t diamonds, int32_t tickets) {
  const SlotPlayer* player = SlotPlayer::Inst();
  if (player) SlotTools::FilpNum(b->coinText, player->GetGold(), num::BigInt(coins), true);
  SlotTools::FilpNum(b->diamondText, num::BigInt(SlotShop::Inst().getDiamondCount()), num::BigInt(diamonds));
  SlotTools::FilpNum(b->ticketText, num::BigInt(SlotShop::Inst().GetTicketCount()), num::BigInt(tickets));
}

// A purchase answered after its shop closed (a reopened shop gets the answer
// of the first) has no button to fly from: the coins are credited all the same.
bool CanFly(const ui::Ptr<ui::Object>& from, const ui::Ptr<ui::Object>& to) {
  return ui::Alive(from) && from->onStage() && ui::Alive(to) && to->onStage();
}

void FlyCoins(const ui::Ptr<ui::Object>& from, const ui::Ptr<ui::Object>& to, uint64_t coins,
              std::function<void()> landed = {}) {
  // Without a flight the follow-up still runs, at once, so a caller may put work in landed that
  // must not be lost.
  if (!CanFly(from, to)) {
    if (landed) landed();
    return;
  }
  SlotTools::CollectCoinUI(
      from, to, coins, {},
      [landed = std::move(landed)](bool end) {
        // The animation reports with a flag, and the follow-up waits for a report where it is
        // true.
        if (end && landed) landed();
      },
      {}, "prop_coins", 10, "common", 1.5f, 0);
}

// [SECTION] prizes

void Collect(const Binding& b, const SlotShopIt& c, const ui::Ptr<ui::Object>& start, bool noCoin,
             uint64_t m) {
  // Stays 0 for diamond and props packs, so Update is told of no coin gain for them.
  uint64_t coins = 0;
  // A flight is shown for one kind of goods: diamond and props packs fly their own items, coin
  // packs fly just the coins. The credit further down doesn't depend on any flight.
  if (noCoin) {
    if (c.diamondCount > 0 && CanFly(start, b->sDiamondPos))
      SlotTools::CollectDiamondUI(start, b->sDiamondPos, {}, {}, {}, "prop_diamonds", c.diamondCount,
                                  "common", 0.5f, 0);
    if (c.doubleCardCount > 0 && CanFly(start, b->sTicketPos))
      SlotTools::CollectTicketUI(start, b->sTicketPos, {}, {}, {}, "item_double", 10, "common", 0.5f, 0);
  } else {
    // The multiplier comes from the card that was clicked, so the payout equals the amount it
    // displayed: a base of 1000 pays 2000 on the first offer and 1000 on other coin cards.
    coins = c.BaseCount() * m;
    if (SlotPlayer* player = SlotPlayer::Inst()) player->UpdateGold(num::BigInt(coins), true);
    FlyCoins(start, b->sCoinPos, coins);
  }
  // Reached by coin packs too, because the first offer carries diamonds and double cards beside
  // its coins.
  SlotShop::Inst().AddDiamondCount(c.diamondCount);
  // Must follow AddDiamondCount: the top bar's handler reads the new count and takes the payload
  // as the change. Buying 50 on top of 100 makes it roll from 100 to 150.
  SlotUIMaster::Inst().Trigger(SlotUIMSG::DIAMOND, std::any(static_cast<int64_t>(c.diamondCount)));
  SlotShop::Inst().AddTicketCount(c.doubleCardCount);
  Update(b, coins, c.diamondCount, c.doubleCardCount);
}

// [SECTION] item lists

ui::Ptr<ui::Component> ListOf(const ui::Ptr<ui::Component>& content, const char* name) {
  // The holder and one of its children share the name "list_coin". All three lists, the coin list
  // included, are looked up inside that holder.
  auto holder = gameui::Need<ui::Component>(content, "list_coin");
  return gameui::Need<ui::Component>(holder, name);
}

// The button, the stored time and the flag come before the window check, so an offer paid for
// after the shop has closed still counts as used.
void RemoveFirstOffer(const Binding& b) {
  if (auto btn = b->btn.lock()) gameui::SelectIndex(btn, 0, 1);
  Store().SetInt(kBigTimeKey, Now());
  b->hasBig = false;
  auto win = b->win.lock();
  if (!ui::Alive(win)) return;
  for (const char* name : {"list_coin", "list_diamond", "list_props"}) {
    auto list = ListOf(win->content(), name);
    // The same offer is the first card in all three lists, so buying it in one has to take it out
    // of the others. The remaining cards keep their names and their bindings.
    if (auto first = gameui::Opt<ui::Object>(list, "1")) first->Dispose();
  }
}

void BindCoinItem(const Binding& b, const ui::Ptr<ui::Component>& item, size_t i, const SlotShopIt& c) {
  // Index 0 is the first offer and pays double. Diamond and props lists also pass 0 here for their
  // first card.
  const uint64_t m = i == 0 ? 2 : 1;
  // With a base of 1000 the first offer shows 2000 and a later card 1000. The old amount is half
  // the base, 500, in both cases.
  const uint64_t base = c.BaseCount();
  gameui::SetText(gameui::Need<ui::TextField>(item, "coins"), gameui::CoinText(base * m));
  if (auto old = gameui::Need<ui::TextField>(item, "old_coins"))
    old->SetVar("count", gameui::CoinText(base / 2)).ApplyVars();
  gameui::SetText(gameui::Need<ui::TextField>(item, "prop1_num"), fmt::format("+{}", c.diamondCount));
  gameui::SetText(gameui::Need<ui::TextField>(item, "prop2_num"), fmt::format("+{}", c.doubleCardCount));
  // The extras are advertised on the first offer alone; on other cards the labels and icons are
  // hidden and the "prop" controller goes to its "no" page.
  if (i != 0) {
    for (const char* name : {"prop1_num", "prop2_num", "prop1", "prop2"}) {
      if (auto o = gameui::Opt<ui::Object>(item, name)) o->SetVisible(false);
    }
    gameui::SelectPage(item, "prop", "no");
  }
  auto buy = gameui::Need<ui::Button>(item, "bt_buy");
  gameui::SetText(gameui::Need<ui::TextField>(buy, "pirce"),
                  SlotShop::Inst().GetBillInfo(c._bill._billId)._localPrice);
  // Weak captures keep a pending payment from holding the window's objects. The binding belongs to
  // the message handlers, so it survives the closing of its window; the icon may then be null or
  // off stage, which CanFly turns into a credit without a flight.
  std::weak_ptr<ShopBinding> weak = b;
  std::weak_ptr<ui::Object> icon = gameui::Opt<ui::Object>(item, "icon");
  // The item and multiplier are captured by value, so the answer to a payment credits what was on
  // the card when it was bound.
  gameui::OnClick(buy, [weak, icon, c, i, m] {
    SlotShop::Inst().Pay(c.tag, c._bill, [weak, icon, c, i, m](bool ok) {
      auto bind = weak.lock();
      if (!ok || !bind) return;
      Collect(bind, c, icon.lock(), false, m);
      // Has to come after Collect: it disposes the card whose icon is the start of the coin
      // flight.
      if (i == 0) RemoveFirstOffer(bind);
    });
  });
}

void BindDiamondItem(const Binding& b, const ui::Ptr<ui::Component>& item, size_t i, const SlotShopIt& c) {
  // The first card of the diamond and props lists sells the first coin pack, not entry 0 of their
  // own items. It goes through BindCoinItem, so it doubles the coins and retires the offer just as
  // in the coin list.
  if (i == 0) {
    const auto& coins = SlotShop::Inst().GetCoinItems();
    if (!coins.empty()) BindCoinItem(b, item, 0, coins.front());
    return;
  }
  // One label serves two kinds of pack: no diamonds and 6 double cards shows 6, with 3 as the old
  // number. Halving drops the remainder, so 5 gives 2.
  const int32_t n = c.diamondCount != 0 ? c.diamondCount : c.doubleCardCount;
  gameui::SetText(gameui::Need<ui::TextField>(item, "nums"), std::to_string(n));
  if (auto old = gameui::Need<ui::TextField>(item, "old_nums"))
    old->SetVar("count", std::to_string(n / 2)).ApplyVars();
  auto buy = gameui::Need<ui::Button>(item, "bt_buy");
  gameui::SetText(gameui::Need<ui::TextField>(buy, "pirce"),
                  SlotShop::Inst().GetBillInfo(c._bill._billId)._localPrice);
  std::weak_ptr<ShopBinding> weak = b;
  std::weak_ptr<ui::Object> icon = gameui::Opt<ui::Object>(item, "icon");
  gameui::OnClick(buy, [weak, icon, c] {
    SlotShop::Inst().Pay(c.tag, c._bill, [weak, icon, c](bool ok) {
      auto bind = weak.lock();
      if (!ok || !bind) return;
      // With noCoin set, the multiplier 1 isn't used.
      Collect(bind, c, icon.lock(), true, 1);
    });
  });
}

void BindList(const Binding& b, const ui::Ptr<ui::Component>& list, const std::vector<SlotShopIt>& items,
              bool coinBinder) {
  if (!list) return;
  // The count is taken once, before the first card may be disposed. Children are found by name,
  // "1", "2" and so on, so removing a card doesn't shift the ones after it.
  const int children = list->numChildren();
  for (int k = 0; k < children; ++k) {
    const auto i = static_cast<size_t>(k);
    auto item = gameui::Opt<ui::Component>(list, std::to_string(k + 1));
    // The first card goes when the offer was used today or the list has no items. Card k + 1
    // matches items[k] whether or not the first one stays.
    if (i == 0 && (!b->hasBig || items.empty())) {
      if (item) item->Dispose();
      continue;
    }
    // More children than items, or a child of another name: what matches is bound.
    if (!item || i >= items.size()) continue;
    if (coinBinder) {
      BindCoinItem(b, item, i, items[i]);
    } else {
      BindDiamondItem(b, item, i, items[i]);
    }
  }
}

// [SECTION] free coins

void ShowCountdown(const Binding& b, const ui::Ptr<ui::Component>& area);

void BindFreeCoins(const Binding& b, const ui::Ptr<ui::Component>& area) {
  if (!area) return;
  // Not ready yet: the countdown is shown and no collect handler is set on this path.
  if (!b->hasFree) {
    ShowCountdown(b, area);
    return;
  }
  gameui::SelectPage(area, area->numControllers() > 0 ? area->ControllerAt(0)->name() : "c1", "yes");
  // A tenth of what the price table gives for "$0.99": 50000 would give 5000. The click handler
  // captures this number, so the claim pays what was displayed.
  const uint64_t amount = SlotBetPrice::Inst().GetCoin("$0.99") / 10;
  gameui::SetText(gameui::Need<ui::TextField>(area, "free_coin"),
                  fmt::format("${}", SlotTools::FormatGoldUnit(num::BigInt(amount))));
  std::weak_ptr<ShopBinding> weak = b;
  std::weak_ptr<ui::Component> weakArea = area;
  gameui::OnClick(gameui::Need<ui::Button>(area, "bt_collect"), [weak, weakArea, amount] {
    auto bind = weak.lock();
    auto a = weakArea.lock();
    if (!bind || !bind->hasFree) return;
    // Cleared before anything is paid, so a second click stops at the check above.
    bind->hasFree = false;
    SlotTimer::Inst().Travel(kFreeTimer, kFreeDuration);
    Store().SetInt(kFreeTimeKey, Now());
    if (SlotPlayer* player = SlotPlayer::Inst()) player->UpdateGold(num::BigInt(amount), true);
    Update(bind, amount, 0, 0);
    FlyCoins(gameui::Opt<ui::Object>(a, "n25"), bind->sCoinPos, amount);
    // The credit needs just the binding; switching to the countdown needs the area to be still
    // there.
    if (ui::Alive(a)) ShowCountdown(bind, a);
  });
}

void ShowCountdown(const Binding& b, const ui::Ptr<ui::Component>& area) {
  gameui::SelectPage(area, area->numControllers() > 0 ? area->ControllerAt(0)->name() : "c1", "no");
  SlotTimer& timers = SlotTimer::Inst();
  // After a claim the timer is already running. This start covers an area shown while no countdown
  // is ticking.
  if (!timers.IsTick(kFreeTimer)) timers.Travel(kFreeTimer, kFreeDuration);
  auto text = gameui::Need<ui::TextField>(area, "timer");
  std::weak_ptr<ui::TextField> weakText = text;
  std::weak_ptr<ShopBinding> weak = b;
  timers.Tick(text, kFreeTimer, [weakText, weak](int32_t left) {
    int32_t d = 0, h = 0, m = 0, s = 0;
    SlotTimer::Parse(left, d, h, m, s);
    if (auto t = weakText.lock(); ui::Alive(t))
      t->SetText(core::CsFormat("{0:00}:{1:00}:{2:00}", {d * 24 + h, m, s}));
    // Kept apart from the text check, so the flag is raised even when the text is gone. Open works
    // it out afresh from the stored time.
    if (left <= 0) {
      if (auto bind = weak.lock()) bind->hasFree = true;
    }
  });
}

// [SECTION] coin pigs

std::string PigAnim(size_t id, const char* suffix) {
  // Skeleton names count from 1 while ids count from 0: id 0 with "_2" gives "pig_1_2". The suffix
  // "_1" is the ordinary loop, "_2" the full pig and "_3" the purchase.
  return fmt::format("pig_{}", id + 1) + suffix;
}

// Paints the pig from its current bank, both when the shop opens and after a purchase, where it
// also replaces the purchase animation with the ordinary loop.
void ShowPig(const ui::Ptr<ui::Component>& view, size_t id) {
  const auto& pigs = SlotCoinPigMaster::Inst().coinPigs();
  if (!view || id >= pigs.size()) return;
  const SlotCoinPig& p = pigs[id];
  const uint64_t divisor = kPigs[id].divisor;
  gameui::SetText(gameui::Need<ui::TextField>(view, "coin"), gameui::CoinText(p.pigBank()));
  gameui::SetText(gameui::Need<ui::TextField>(view, "was_coin"), gameui::CoinText(p.pigBank() / divisor));
  SkeletonLoaderExtend::SafelyPlayLoop(gameui::Need<ui::SkeletonLoader>(view, "pig"),
                                       PigAnim(id, p.IsFull() ? "_2" : "_1"));
  if (auto max = gameui::Need<ui::Object>(view, "max")) max->SetVisible(p.IsFull());
}

void BindPigs(const Binding& b, const ui::Ptr<ui::Component>& page) {
  const auto& pigs = SlotCoinPigMaster::Inst().coinPigs();
  for (const Pig& pig : kPigs) {
    auto view = gameui::Need<ui::Component>(page, pig.name);
    if (!view || pig.id >= pigs.size()) continue;
    ShowPig(view, pig.id);
    auto buy = gameui::Need<ui::Button>(view, "bt_buy");
    gameui::SetText(gameui::Need<ui::TextField>(buy, "pirce"),
                    SlotShop::Inst().GetBillInfo(static_cast<uint8_t>(pigs[pig.id].billId()))._localPrice);
    std::weak_ptr<ShopBinding> weak = b;
    std::weak_ptr<ui::Component> weakView = view;
    std::weak_ptr<ui::Button> weakBuy = buy;
    const size_t id = pig.id;
    gameui::OnClick(buy, [weak, weakView, weakBuy, id] {
      // The payout (credit, reset, save) happens on success inside Buy: a
      // bought pig's coins cannot be sold again.
      SlotCoinPigMaster::Inst().Buy(id, [weak, weakView, weakBuy, id](bool bought, uint64_t coins) {
        auto v = weakView.lock();
        auto bind = weak.lock();
        // Nothing is credited past this point, so leaving early skips the sound, the animation and
        // the counters but no coins.
        if (!bought || !bind || !ui::Alive(v)) return;
        SlotAudio::Inst().PlaySound("Pig");
        auto anim = gameui::Need<ui::SkeletonLoader>(v, "pig");
        SkeletonLoaderExtend::SafelyPlayOnce(anim, PigAnim(id, "_3"), [weak, weakView, weakBuy, id, coins] {
          auto v2 = weakView.lock();
          auto bind2 = weak.lock();
          if (!bind2 || !ui::Alive(v2)) return;
          Update(bind2, coins, 0, 0);
          // The amount comes from the callback, because the bank has been reset by now. ShowPig
          // runs when the coins land, or at once if they can't fly, so the pig leaves its purchase
          // animation either way.
          FlyCoins(weakBuy.lock(), bind2->sCoinPos, coins, [weakView, id] {
            if (auto v3 = weakView.lock(); ui::Alive(v3)) ShowPig(v3, id);
          });
        });
      });
    });
  }
}

// [SECTION] opening and closing

void Open(const Binding& b, const std::any& payload, SlotNextAction next) {
  // Shared by all copies of the close callback, so they agree on whether the waiting action has
  // already run.
  auto once = std::make_shared<SlotNextAction>(std::move(next));
  std::weak_ptr<ShopBinding> weak = b;
  auto close = [weak, once] {
    OrvelSdk::Instance().ShowBannerAd("default", BannerAdPosition::POSITION_CENTER_BOTTOM, "default");
    // Taken out and cleared before it is called: a second close, or one caused by the action
    // itself, finds nothing left to run.
    SlotNextAction run = std::move(*once);
    *once = nullptr;
    if (run) run();
    if (SlotGame* game = SlotGame::Inst()) game->isOnGameOpenPage() = false;
    SlotEvent::Trigger("resume-autospin", UniValue(0));
  };
  ui::Ptr<ui::Window> win = SlotTools::CreatePopupWindow("shop", "shop", close, true, false, false);
  ui::Ptr<ui::Component> content = win ? win->content() : nullptr;
  if (!content) {
    // No shop to show: whoever waits on it goes on.
    close();
    return;
  }
  // Needed before any purchase can answer, as RemoveFirstOffer finds the cards through it. The
  // COIN_PIG handler reads it too, right after it has asked for the shop.
  b->win = win;
  const int32_t bigTime = StoredTime(kBigTimeKey);
  b->hasBig = bigTime == 0 || bigTime < SlotTools::Today(0, 0, 0);
  const int32_t freeTime = StoredTime(kFreeTimeKey);
  // The comparison is strict: a claim stored at 10000 makes the gift ready from 11801, not yet at
  // 11800.
  b->hasFree = freeTime == 0 || freeTime + kFreeDuration < Now();
  auto coin = gameui::Need<ui::Component>(content, "coin");
  auto diamond = gameui::Need<ui::Component>(content, "diamond");
  auto ticket = gameui::Need<ui::Component>(content, "double");
  b->sCoinPos = gameui::Need<ui::Object>(coin, "n4");
  b->sDiamondPos = gameui::Need<ui::Object>(diamond, "n8");
  b->sTicketPos = gameui::Need<ui::Object>(ticket, "n8");
  b->coinText = gameui::Need<ui::TextField>(coin, "coin");
  b->diamondText = gameui::Need<ui::TextField>(diamond, "diamond");
  b->ticketText = gameui::Need<ui::TextField>(ticket, "diamond");

  SlotShop& shop = SlotShop::Inst();
  BindList(b, ListOf(content, "list_coin"), shop.GetCoinItems(), true);
  BindList(b, ListOf(content, "list_diamond"), shop.GetDiamondItems(), false);
  BindList(b, ListOf(content, "list_props"), shop.GetPropsItems(), false);
  BindPigs(b, gameui::Need<ui::Component>(content, "coin_pig"));

  const SlotPlayer* player = SlotPlayer::Inst();
  gameui::SetText(b->coinText, gameui::CoinText(player ? player->GetGold() : num::BigInt(0)));
  gameui::SetText(b->diamondText, gameui::CoinText(num::BigInt(shop.getDiamondCount())));
  gameui::SetText(b->ticketText, gameui::CoinText(num::BigInt(shop.GetTicketCount())));

  auto freeCoin = gameui::Need<ui::Component>(content, "free_coin");
  // In a theme's top bar the area is hidden but still bound, so its countdown runs there as well.
  if (freeCoin) freeCoin->SetVisible(b->isMainUI);
  BindFreeCoins(b, freeCoin);

  auto lists = gameui::Need<ui::Component>(content, "list_coin");
  std::weak_ptr<ui::Component> weakLists = lists;
  struct Tab {
    const char* button;
    const char* page;
  };
  for (const Tab& tab : {Tab{"bt_coin", "coin"}, Tab{"bt_diamond", "diamond"}, Tab{"bt_props", "props"}}) {
    // Points to a string literal, so the handler may keep it after the Tab entry is gone.
    const char* page = tab.page;
    gameui::OnClick(gameui::Need<ui::Button>(content, tab.button), [weakLists, page] {
      auto l = weakLists.lock();
      if (ui::Alive(l) && l->numControllers() > 0) l->ControllerAt(0)->SetSelectedPage(page);
    });
  }
  std::weak_ptr<ui::Component> weakContent = content;
  gameui::OnClick(gameui::Need<ui::Button>(content, "bt_pig"), [weakContent] {
    gameui::SelectIndex(weakContent.lock(), 0, 1);
    SlotAudio::Inst().PlaySound("MainPig");
  });
  SlotEvent::Trigger("pause-autospin", UniValue(0));
  // A payload of 1 opens the shop on the pig page. No payload, or another number, leaves the page
  // as it is.
  if (gameui::IntPayload(payload).value_or(0) == 1) {
    gameui::SelectIndex(content, 0, 1);
    SlotAudio::Inst().PlaySound("MainPig");
  }
  SlotTools::ShowPopupWindow(win, "popup_open", true);
  // Undone by the close callback, which shows the banner again and resumes the autospin paused
  // above.
  OrvelSdk::Instance().CloseBannerAd("default");
}

}  // namespace

// [SECTION] binding

void SlotGameUITopBar::BindShop(ui::Ptr<ui::Object> object, bool isMainUI) {
  // Null when the object isn't a button. The handlers below are bound regardless, so the shop can
  // still be opened by message.
  auto btn = std::dynamic_pointer_cast<ui::Button>(object);
  auto b = std::make_shared<ShopBinding>();
  b->isMainUI = isMainUI;
  b->btn = btn;
  if (btn) {
    gameui::OnClick(btn, [] {
      // Set before the shop is asked for and cleared again by the close callback, also when no
      // window could be made.
      if (SlotGame* game = SlotGame::Inst()) game->isOnGameOpenPage() = true;
      SlotUIMaster::Inst().Trigger(SlotUIMSG::GOLD_NOT_ENOUGH);
    });
    gameui::SelectIndex(btn, 0, BoughtBigToday() ? 1 : 0);
  } else {
    core::Log::Error("SlotGameUI: the shop is bound to no button");
  }
  SlotUIMaster& ui = SlotUIMaster::Inst();
  // The handlers own the binding: it lives as long as the last binding made.
  ui.BindUI(SlotUIMSG::GOLD_NOT_ENOUGH,
            [b](const std::any& payload, SlotNextAction next) { Open(b, payload, std::move(next)); });
  ui.BindUI(SlotUIMSG::COIN_PIG, [b](const std::any&, SlotNextAction next) {
    // The code after this reads the window Open has stored, so it relies on the trigger having run
    // Open before it returns.
    SlotUIMaster::Inst().Trigger(SlotUIMSG::GOLD_NOT_ENOUGH);
    if (auto win = b->win.lock(); ui::Alive(win) && win->content()) {
      auto content = win->content();
      content->SetTouchable(false);
      gameui::SelectIndex(content, 0, 1);
      SlotAudio::Inst().PlaySound("MainPig");
      content->SetTouchable(true);
    }
    // Goes on at once, shop or no shop. The action given to Open, by contrast, waits for the
    // window to close.
    if (next) next();
  });
}
