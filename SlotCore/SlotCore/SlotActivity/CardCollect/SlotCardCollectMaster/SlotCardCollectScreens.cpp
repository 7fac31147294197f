// [album] the album window and its bindings; [tabs] the season tabs; [pages]
// the page list, the page view and the card face; [offer] the card-pack
// offer and the rules.

#include <algorithm>
#include <any>
#include <memory>
#include <utility>

#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "SlotCore/SlotCore/SlotActivity/CardCollect/SlotCardCollectMaster/CardStats.h"
#include "SlotCore/SlotCore/SlotActivity/CardCollect/SlotCardCollectMaster/CardUi.h"
#include "SlotCore/SlotCore/SlotActivity/CardCollect/SlotCardCollectMaster/SlotCardCollectMaster.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotShop/SlotBetPrice.h"
#include "SlotCore/SlotCore/SlotShop/SlotShop.h"
#include "SlotCore/SlotCore/SlotTimer.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/core/Log.h"
#include "platform/ui/List.h"
#include "platform/ui/Loader.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/ScrollPane.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/Window.h"

namespace {

// The album window and the page list share the one countdown of this name in SlotTimer, so
// whichever starts it feeds the day labels of both.
std::string CountdownName() {
  return std::string(SlotCardCollectMaster::kPackage) + "countdown";
}

// Prize counts are multiples of the history bet, not coin amounts: a count of 3 at a bet of 1000
// reads as 3000 coins. The clamp to 0 has to come before the cast, because a negative count cast
// to uint64_t would wrap to a huge number.
std::string Coins(int32_t count) {
  return SlotTools::FormatGoldUnit(
      num::BigInt(static_cast<uint64_t>(std::max(0, count))) * num::BigInt(SlotTools::HistoryBet()), 0, 11);
}

// Ties a label to the shared countdown, which must be started separately with Travel. The label
// shows whole days only, so the last 86399 seconds read as 0. The tick holds the component weakly,
// so a pending countdown does not keep a closed window in memory.
void Days(const ui::Ptr<ui::Component>& c) {
  std::weak_ptr<ui::Component> weak = c;
  SlotTimer::Inst().Tick(c, CountdownName(), [weak](int32_t left) {
    if (auto c2 = weak.lock(); ui::Alive(c2))
      cardui::Var(c2, "timer", "days", std::to_string(SlotCardCollectMaster::DaysLeft(left)));
  });
}

}  // namespace

// [SECTION] album

void SlotCardCollectMaster::Show() {
  ShowAlbum(currentSeason);
}

// Opens the album window or shows the one already open, then binds its content. The season counts
// from 0 here, while the tabs, nowversion and nowSelected count from 1.
void SlotCardCollectMaster::ShowAlbum(int32_t season) {
  // A refresh replaced this album: its state is no longer the one saved.
  if (!*alive_) return;
  ILegacySlotGame* game = LegacySlot::SlotGame::Inst();
  // The window member doubles as the "album is open" flag: the close callback clears it, and the
  // delayed popups in FreeWheel test it before they open the offer.
  if (!window) {
    SlotTools::AddPackage(package.empty() ? kPackage : package);
    std::weak_ptr<bool> alive = alive_;
    window = SlotTools::CreatePopupWindow(package.empty() ? kPackage : package, name, [this, alive] {
      SlotAudio::Inst().PlayLastMusic();
      SlotEvent::Trigger("resume-autospin", UniValue::Empty());
      // The game is looked up again because the one found when the window opened may have changed
      // by the time it closes.
      if (ILegacySlotGame* g = LegacySlot::SlotGame::Inst()) g->isOnGameOpenPage() = false;
      // This callback can outlive the object. The lock fails once the object is gone, and a false
      // flag stops it as well, so the member is touched only while both checks pass.
      if (auto a = alive.lock(); a && *a) window.reset();
    });
  }
  // Dropping a window without content lets the next call create a new one instead of finding this
  // one again.
  if (!window || !window->content()) {
    window.reset();
    return;
  }
  SlotTools::ShowPopupWindow(window, "popup_open");
  if (game) game->isOnGameOpenPage() = true;
  SlotEvent::Trigger("pause-autospin", UniValue::Empty());
  // Season 0 loads pack_cardseason1. BindCard addresses the card pictures in packages named this
  // way.
  SlotTools::AddPackage("pack_cardseason" + std::to_string(season + 1));
  OnBind(window->content(), season);
  SlotAudio::Inst().PlayMusic("card_bg", true, true);
  SlotHotMaster::Show();
}

// Fills the bar with the cards received out of all cards in the album. The maximum is set first,
// so the tween runs on the right scale when the player moves between albums of different size.
void SlotCardCollectMaster::RefreshBar(const std::shared_ptr<ui::Component>& content, const Album* album) {
  if (!content) return;
  auto bar = content->Child<ui::ProgressBar>("bar");
  if (!bar || !album) return;
  bar->SetMax(album->CardCount());
  bar->TweenValue(album->HavedCount(), 0.2);
}

// Draws the three bag buttons and the bar from the current state. It runs again on each
// UPDATE_CARDBAG and after an opened bag is done, so it must stay repeatable and cope with content
// that has closed meanwhile.
void SlotCardCollectMaster::BindBagButtons(const std::weak_ptr<ui::Component>& weak) {
  auto content = weak.lock();
  if (!content || !ui::Alive(content)) return;
  RefreshBar(content, ShownAlbum());
  std::weak_ptr<bool> alive = alive_;
  for (int32_t level = 1; level <= 3; ++level) {
    // The buttons are named one above their bag level: "2", "3" and "4" stand for levels 1, 2 and
    // 3.
    auto btn = content->Child<ui::Button>(std::to_string(level + 1));
    if (!btn) continue;
    cardui::IndexAt(btn, 0, level - 1);
    const int32_t n = BagCount(level);
    if (n > 0) {
      cardui::IndexAt(btn, 1, 0);
      cardui::Text(btn, "num", std::to_string(n));
      cardui::OnClick(btn, [this, alive, weak, level] {
        auto a = alive.lock();
        if (!a || !*a) return;
        CardBag bag;
        // The bag leaves the list before any event goes out, so listeners already read the lowered
        // count. The check covers a button whose number is out of date because the last bag of
        // that level has gone.
        if (!TakeBag(level, bag)) return;
        SlotUIMaster::Inst().Trigger(SlotUIMSG::UPDATE_CARDBAG);
        SlotEvent::Trigger("update-card-btn", std::any(GetCardBagsCount()));
        // The bag's own source travels with it into OpenBag. Redrawing afterwards brings the bar
        // up to date with the cards the bag credited.
        OpenBag(bag.level, bag.source, [this, alive, weak] {
          if (auto a2 = alive.lock(); a2 && *a2) BindBagButtons(weak);
        });
      });
    } else {
      cardui::IndexAt(btn, 1, 1);
      // With no bag of this level left, the same button leads to the card-pack offer instead.
      cardui::OnClick(btn, [this, alive] {
        if (auto a = alive.lock(); a && *a) PopupPurchase({});
      });
    }
  }
}

// Wires the album window. The season argument is not used: what is shown follows nowSelected
// through ShownAlbum, so a tab chosen earlier stays in force when the window opens again.
void SlotCardCollectMaster::OnBind(const std::shared_ptr<ui::Component>& content, int32_t) {
  if (!content) return;
  std::weak_ptr<bool> alive = alive_;
  std::weak_ptr<ui::Component> weak = content;
  FreeWheel(content->Child<ui::Button>("bt_free"));
  BindVersionCard(content);
  auto bg1 = content->Child<ui::Button>("bg1");
  cardui::Index(bg1, "c1", 1);
  cardui::OnClick(bg1, [this, alive] {
    if (auto a = alive.lock(); a && *a) PopupPageList();
  });
  cardui::OnClick(content->Child<ui::Button>("bt_rules"), [this, alive] {
    if (auto a = alive.lock(); a && *a) PopupRules();
  });
  BindBagButtons(weak);
  // Bags also arrive from elsewhere, for example when the wheel window closes and triggers this
  // message, and the buttons have to follow without the album being reopened.
  SlotUIMaster::Inst().BindUI(SlotUIMSG::UPDATE_CARDBAG,
                              [this, alive, weak](const std::any&, SlotNextAction) {
                                if (auto a = alive.lock(); a && *a) BindBagButtons(weak);
                              });
  if (Album* shown = ShownAlbum()) cardui::Text(content, "coin", Coins(shown->prizes.count));
  // The old countdown is removed first so that the new one starts from the current LeftTime. The
  // clamp keeps a season that has run out at zero.
  SlotTimer::Inst().Remove(CountdownName());
  SlotTimer::Inst().Travel(CountdownName(), std::max(0, LeftTime()));
  Days(content);
}

// [SECTION] tabs

void SlotCardCollectMaster::BindVersionCard(const std::shared_ptr<ui::Component>& content) {
  // Sets each tab's look by its place relative to nowversion. With nowversion at 2, S1 gets index
  // 0 as a past season, S2 gets 1 as the one in play, and S3 and S4 get 2 as still to come.
  std::weak_ptr<bool> alive = alive_;
  std::weak_ptr<ui::Component> weak = content;
  for (int32_t s = 1; s <= kSeasons; ++s) {
    auto btn = content->Child<ui::Button>("season" + std::to_string(s));
    if (!btn) continue;
    cardui::Text(btn, "season", "S" + std::to_string(s));
    cardui::Index(btn, "c1", s < nowversion ? 0 : s == nowversion ? 1 : 2);
    std::weak_ptr<ui::Button> weakBtn = btn;
    cardui::OnClick(btn, [this, alive, weak, weakBtn, s] {
      auto a = alive.lock();
      auto c = weak.lock();
      auto b = weakBtn.lock();
      if (a && *a && c && b) VersionCardClick(c, b, s);
    });
  }
}

// Switches the album shown. Tabs after nowversion do nothing, and neither does the tab already
// selected.
void SlotCardCollectMaster::VersionCardClick(const std::shared_ptr<ui::Component>& content,
                                             const std::shared_ptr<ui::Button>& btn, int32_t index) {
  auto tab = [&](int32_t s) { return content->Child<ui::Button>("season" + std::to_string(s)); };
  if (index == nowSelected) return;
  if (index < nowversion) {
    // The tab being left must be restyled before nowSelected is overwritten, since that field is
    // the only record of which one it was. Going from S2 back to S1 with nowversion at 2 gives S2
    // index 3 and S1 index 4.
    cardui::Index(tab(nowSelected), "c1", 3);
    nowSelected = index;
    cardui::Index(tab(index), "c1", 4);
    cardui::Index(content, "c1", 1);
    SetBeforeCard(content, index);
    cardui::Index(content->Child<ui::Component>("bg1"), "c1", 0);
  } else if (index == nowversion) {
    if (auto mark = btn->Child<ui::Object>("n5")) mark->SetVisible(false);
    cardui::Index(tab(nowSelected), "c1", 0);
    // From here ShownAlbum returns the album in play again, which also steers the page list and
    // the page view.
    nowSelected = index;
    cardui::Index(content, "c1", 0);
    cardui::Index(tab(index), "c1", 1);
    SetBeforeCard(content, index);
    cardui::Index(content->Child<ui::Component>("bg1"), "c1", 1);
  }
}

// Puts the bar and the grand prize of album i on screen, with i counted from 1 as on the tabs. Out
// of range, which includes albums not being loaded yet, it leaves the old values standing.
void SlotCardCollectMaster::SetBeforeCard(const std::shared_ptr<ui::Component>& content, int32_t i) {
  if (i < 1 || i > static_cast<int32_t>(albums.size())) return;
  RefreshBar(content, &albums[static_cast<size_t>(i - 1)]);
  cardui::Text(content, "coin", Coins(albums[static_cast<size_t>(i - 1)].prizes.count));
}

// [SECTION] pages

void SlotCardCollectMaster::PopupPageList() {
  auto win = SlotTools::CreatePopupWindow(kPackage, "pack_cardmain1", {}, true, false, false);
  auto content = win ? win->content() : nullptr;
  if (!content) return;
  SlotTools::ShowPopupWindow(win, "popup_open");
  std::weak_ptr<bool> alive = alive_;
  cardui::OnClick(content->Child<ui::Button>("bt_rules"), [this, alive] {
    if (auto a = alive.lock(); a && *a) PopupRules();
  });
  auto holder = content->Child<ui::Component>("n19");
  auto list = holder ? holder->Child<ui::List>("n19") : nullptr;
  std::weak_ptr<ui::Component> weakContent = content;
  std::weak_ptr<ui::List> weakList = list;
  // The row building lives in a shared function so that it can run now and again from the close
  // callback of a page view.
  auto rebuild = std::make_shared<std::function<void()>>();
  // Held by the list alone: a rebuild that held itself would never be freed, nor the list it names.
  std::weak_ptr<std::function<void()>> weakRebuild = rebuild;
  *rebuild = [this, alive, weakList, weakRebuild] {
    auto l = weakList.lock();
    auto a = alive.lock();
    Album* album = ShownAlbum();
    if (!l || !ui::Alive(l) || !a || !*a || !album) return;
    // Rows go back to the pool before new ones are taken, so a repeated build neither duplicates
    // rows nor creates fresh ones each time.
    l->RemoveChildrenToPool();
    for (size_t p = 0; p < album->pages.size(); ++p) {
      auto item = std::dynamic_pointer_cast<ui::Button>(l->AddItemFromPool());
      if (!item) continue;
      const Page& page = album->pages[p];
      DrawPageIcon(item, nowSelected, page.name);
      // The mark depends on cards still flagged isNew. BindCard clears that flag when the page
      // view shows a card, which is why the rows are rebuilt after the view closes.
      cardui::Page(item, "new", page.GetNewCount() > 0 ? "yes" : "no");
      if (auto bar = item->Child<ui::ProgressBar>("progress")) {
        bar->SetMax(static_cast<double>(page.cards.size()));
        bar->SetValue(page.GetCollectCount());
      }
      // The row keeps the page's index rather than a pointer to it.
      cardui::OnClick(item, [this, alive, p, weakList, weakRebuild] {
        auto a2 = alive.lock();
        if (!a2 || !*a2) return;
        ShowPages(static_cast<int32_t>(p), nowSelected, weakList.lock(), [weakRebuild] {
          if (auto r = weakRebuild.lock(); r && *r) (*r)();
        });
      });
    }
  };
  if (list) {
    // The list owns its rebuild; the page views hold it weakly.
    list->data = rebuild;
    list->scroll().onScrollEnd.Add([weakContent, weakList] {
      auto c = weakContent.lock();
      auto l = weakList.lock();
      if (!c || !l || c->numControllers() == 0) return;
      // Rounds the scroll position to the nearest screenful to pick the page dot. With a width of
      // 600, position 890 gives 1 and position 900 gives 2. The width check avoids a division by
      // zero before the list is laid out.
      const float w = l->scroll().viewSize().x;
      if (w > 0) c->ControllerAt(0)->SetSelectedIndex(static_cast<int>(l->scroll().posX() / w + 0.5f));
    });
  }
  (*rebuild)();
  // Normally the album window below has already started the countdown; it is started here only
  // when it is not running, so the album's own timer is not disturbed.
  if (!SlotTimer::Inst().IsTick(CountdownName()))
    SlotTimer::Inst().Travel(CountdownName(), std::max(0, LeftTime()));
  Days(content);
}

// Shows one page of cards at a time with arrows to its neighbours. The listener runs when the
// window closes, or at once when there is no page to show, so a caller waiting on it still gets
// its call.
void SlotCardCollectMaster::ShowPages(int32_t page, int32_t, const std::shared_ptr<ui::List>&,
                                      Action listener) {
  Album* album = ShownAlbum();
  if (!album || album->pages.empty()) {
    if (listener) listener();
    return;
  }
  auto win = SlotTools::CreatePopupWindow(kPackage, "Album", std::move(listener), true, false, false);
  auto content = win ? win->content() : nullptr;
  if (!content) return;
  SlotTools::ShowPopupWindow(win, "popup_open");
  SlotAudio::Inst().PlaySound("open_album");
  const int32_t lastPage = static_cast<int32_t>(album->pages.size()) - 1;
  // One shared index serves draw and both arrows, so they agree on the page shown. The clamp turns
  // a page of -1 into 0 and one past the end into the last page.
  auto current = std::make_shared<int32_t>(std::clamp(page, 0, lastPage));
  std::weak_ptr<bool> alive = alive_;
  std::weak_ptr<ui::Component> weak = content;
  auto draw = [this, alive, weak, current] {
    auto c = weak.lock();
    auto a = alive.lock();
    Album* al = ShownAlbum();
    if (!c || !a || !*a || !al || *current >= static_cast<int32_t>(al->pages.size())) return;
    Page& pg = al->pages[static_cast<size_t>(*current)];
    if (auto cards = c->Child<ui::Component>("list_card")) {
      // Card slots are named from "1" in the order of the page's cards; a card without a slot in
      // the layout is skipped. Passing false to BindCard means that merely turning to a page uses
      // up the new marks of its cards.
      for (size_t i = 0; i < pg.cards.size(); ++i)
        if (auto child = cards->Child<ui::Component>(std::to_string(i + 1)))
          BindCard(child, pg.cards[i], false);
    }
    DrawPageIcon(c, nowSelected, pg.name);
    // Only the first prize of a page is displayed, and a page without prizes shows zero coins.
    cardui::Text(c, "coin", Coins(pg.prizes.empty() ? 0 : pg.prizes[0].count));
    cardui::Text(c, "n12", std::to_string(pg.GetCollectCount()) + "/" + std::to_string(pg.cards.size()));
  };
  draw();
  auto left = content->Child<ui::Button>("left");
  auto right = content->Child<ui::Button>("right");
  if (*current == lastPage) {
    if (right) right->SetVisible(false);
  } else if (*current == 0 && left) {
    left->SetVisible(false);
  }
  std::weak_ptr<ui::Button> wl = left, wr = right;
  cardui::OnClick(left, [current, draw, wl, wr] {
    auto l = wl.lock();
    auto r = wr.lock();
    if (*current - 1 < 0) {
      *current = 0;
      if (l) l->SetVisible(false);
      return;
    }
    *current -= 1;
    draw();
    if (l) l->SetVisible(*current != 0);
    if (r) r->SetVisible(true);
  });
  cardui::OnClick(right, [current, draw, wl, wr, lastPage] {
    auto l = wl.lock();
    auto r = wr.lock();
    if (*current + 1 > lastPage) {
      *current = lastPage;
      return;
    }
    *current += 1;
    draw();
    if (r) r->SetVisible(*current != lastPage);
    if (l) l->SetVisible(true);
  });
}

// Fills one card face, both in the page view and in popups. It is not a pure drawing call: it
// clears a flag on the card passed in, so each new mark shows for a single binding, and it does
// not save that change itself.
void SlotCardCollectMaster::BindCard(const std::shared_ptr<ui::Component>& c, Card& card, bool isPopup) {
  if (!c) return;
  cardui::IndexAt(c, 0, std::clamp(card.level, 1, 5) - 1);
  // The number appears only from the second copy on. Whether the card looks owned hangs on isHaved
  // below, not on this count.
  if (card.count > 1) {
    cardui::Index(c, "num", 0);
    cardui::Text(c, "num", std::to_string(card.count));
  } else {
    cardui::Index(c, "num", 1);
  }
  cardui::Index(c, "get", card.isHaved ? 0 : 1);
  bool mark = false;
  // The two uses consume separate flags. A popup reads and clears isNowGet and leaves isNew alone,
  // so the same card is still marked as new when its page is opened later.
  if (isPopup) {
    cardui::Page(c, "c1", "off");
    cardui::Index(c, "num", 1);
    mark = card.isNowGet;
    card.isNowGet = false;
  } else {
    mark = card.isNew;
    card.isNew = false;
  }
  cardui::Page(c, "new", mark ? "yes" : "no");
  const std::string url = "ui://pack_cardseason" + std::to_string(card.season) + "/" + card.name;
  // Both loaders get the same picture, one for the owned face and one for the face not yet owned,
  // and the "get" controller was set from isHaved above.
  if (auto l = c->Child<ui::Loader>("icon")) l->SetUrl(url);
  if (auto l = c->Child<ui::Loader>("icon_not_get")) l->SetUrl(url);
}

// [SECTION] offer

void SlotCardCollectMaster::PopupRules() {
  auto win = SlotTools::CreatePopupWindow(kPackage, "Rules", {}, true, false, false);
  auto content = win ? win->content() : nullptr;
  if (!content) return;
  SlotTools::ShowPopupWindow(win, "popup_open");
  auto list = content->Child<ui::List>("list_rules");
  SlotTools::ListWithButton(list, content->Child<ui::Button>("left"), content->Child<ui::Button>("right"));
  if (!list) return;
  // The close buttons sit inside the window, so a strong handle in their callbacks would make the
  // window keep itself alive.
  std::weak_ptr<ui::Window> weak = win;
  for (const auto& child : list->children()) {
    auto item = std::dynamic_pointer_cast<ui::Component>(child);
    if (!item) continue;
    cardui::OnClick(item->Child<ui::Button>("bt_close"), [weak] {
      if (auto w = weak.lock()) SlotTools::ClosePopupWindow(w, true);
    });
  }
}

uint64_t SlotCardCollectMaster::OfferCoins() {
  return SlotBetPrice::Inst().GetCoin(SlotShop::Inst().GetBillInfo(4)._price);
}

// Offers coins and bags together at bill 3's price, with bill 4's price beside it as the old one.
// The listener runs only after a successful payment, not when the window is simply closed.
void SlotCardCollectMaster::PopupPurchase(Action listener) {
  auto win = SlotTools::CreatePopupWindow(kPackage, "Purchase", {}, true, false, false);
  auto content = win ? win->content() : nullptr;
  if (!content) return;
  SlotTools::ShowPopupWindow(win, "popup_open");
  const SlotBill bill4 = SlotShop::Inst().GetBillInfo(4);
  const SlotBill bill3 = SlotShop::Inst().GetBillInfo(3);
  // The coin amount is fixed when the window opens and captured by the button, so the player
  // receives the figure shown even if the history bet changes before the payment comes back.
  const uint64_t coins = OfferCoins();
  cardui::Text(content, "coin", SlotTools::FormatGoldUnit(num::BigInt(coins), 0, 11));
  auto buy = content->Child<ui::Button>("bt_buy");
  cardui::Text(buy, "pirce", bill3._localPrice);
  cardui::Text(buy, "old_price", bill4._localPrice);
  std::weak_ptr<bool> alive = alive_;
  std::weak_ptr<ui::Window> weak = win;
  cardui::OnClick(buy, [this, alive, weak, bill3, coins, listener = std::move(listener)] {
    SlotShop::Inst().Pay("sale_pack_card", bill3, [this, alive, weak, coins, listener](bool ok) {
      auto a = alive.lock();
      if (!ok || !a || !*a) return;
      // Grants two bags of each of the three levels, six in total, with the popup switched off.
      for (int32_t level = 1; level <= 3; ++level)
        PopupGetBag(level, 2, "Shop", {}, {}, false);
      if (listener) listener();
      // The balance is credited before the coins start to fly, so the payout does not depend on
      // the animation finishing.
      SlotPlayer::Inst()->UpdateGold(num::BigInt(coins), true);
      CardStats::Reward("offer coins", num::BigInt(coins));
      auto w = weak.lock();
      auto from = w && w->content() ? w->content()->Child<ui::Object>("n27") : nullptr;
      SlotTools::CreateCoinAction(from, coins, [weak](bool last) {
        // The callback reports coins as they land; the window closes only on the last one.
        if (!last) return;
        if (auto w2 = weak.lock()) SlotTools::ClosePopupWindow(w2, true);
      });
    });
  });
}
