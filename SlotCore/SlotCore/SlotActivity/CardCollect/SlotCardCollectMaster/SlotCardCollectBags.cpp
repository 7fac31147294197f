// [drops] bet counting and the drop tables; [rolls] stars and the pick;
// [window] the bag window of a grant; [reveal] flips, flies and completion.

#include <algorithm>
#include <any>
#include <array>
#include <cmath>
#include <memory>
#include <utility>

#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "SlotCore/SlotCore/SlotActivity/CardCollect/SlotCardCollectMaster/CardRandom.h"
#include "SlotCore/SlotCore/SlotActivity/CardCollect/SlotCardCollectMaster/CardStats.h"
#include "SlotCore/SlotCore/SlotActivity/CardCollect/SlotCardCollectMaster/CardUi.h"
#include "SlotCore/SlotCore/SlotActivity/CardCollect/SlotCardCollectMaster/SlotCardCollectMaster.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotDBCommit.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotEvent/TaskEvent.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "SlotCore/SlotCore/TweenHelper.h"
#include "platform/core/Log.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenClock.h"
#include "platform/ui/List.h"
#include "platform/ui/PackageRegistry.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/ScrollPane.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Window.h"

namespace {

// The reveal's card slots, in roll order.
const char* const kSlots[] = {"3", "4", "5", "1", "2"};

// Both ends are included, so a test such as "<= 65" holds in exactly 65 of 100 cases.
int Roll() {
  return cardrandom::Range(1, 100);
}

// A threshold drawn when 0, divided by the base count.
void Draw(int32_t& threshold, int lo, int hi, int32_t baseCount) {
  // A non-zero threshold is kept until its drop resets it. The division is in integers: 70 to 90
  // with a base count of 20 gives 3 or 4. A base count above the drawn number gives 0, which any
  // count meets and which is drawn anew at the next call.
  if (threshold == 0) threshold = cardrandom::Range(lo, hi) / std::max(1, baseCount);
}

// Bag level by e: the first bound that e does not pass.
int32_t ByRoll(int e, const std::array<int, 2>& bounds) {
  // With bounds 65 and 90, a roll of 65 gives level 1, 66 to 90 level 2 and 91 or more level 3.
  int32_t level = 1;
  for (int b : bounds) {
    if (e <= b) return level;
    ++level;
  }
  return level;
}

// Used on the window's own slots before they are dealt and on the temporary backs that flips lays
// over them.
void BackFace(const ui::Ptr<ui::Component>& slot) {
  cardui::Page(slot, "c1", "on");
  cardui::Index(slot, "num", 1);
  cardui::Page(slot, "new", "no");
}

}  // namespace

// [SECTION] drops

void SlotCardCollectMaster::OnBet(uint64_t bet) {
  // A bet counts only while the album's icon is alive and the component holding its list is
  // visible; otherwise neither the counts nor the thresholds move.
  if (!ui::Alive(icon)) return;
  ui::Component* list = icon->parent();
  if (!list || !list->parent() || !list->parent()->visible()) return;
  ILegacySlotGame* game = LegacySlot::SlotGame::Inst();
  // With no game the maximum is 0, so the bet counts as a max bet.
  const uint64_t max = game ? game->GetMaxBetPerLine(-1) : 0;
  if (bet < max) {
    ++simpleBetCount;
  } else {
    ++maxBetCount;
  }
  UpdateProgress();
}

// Turns the bet counts into at most one bag drop per call. A threshold of 0 means it is still to
// be drawn, and a prizeLevel of 0 means nothing dropped. A drop clears the counts and thresholds
// it used, so the next one is measured from zero.
void SlotCardCollectMaster::UpdateProgress() {
  prizeLevel = 0;
  if (collectFirst) {
    // The integer division gives 1 for a base count of 1 or less and 0 above that; either way the
    // first bet counted by OnBet is enough for the first drop, which has the fixed level 2.
    if (random_1 == 0) random_1 = 1 / std::max(1, baseCount);
    if (maxBetCount + simpleBetCount >= random_1) {
      random_1 = 0;
      collectFirst = false;
      maxBetCount = simpleBetCount = 0;
      prizeLevel = 2;
      CardStats::Count("first drops");
    }
  } else {
    const SlotPlayer* p = SlotPlayer::Inst();
    // No player reads as level 0, which, like levels 1 to 3, falls through to the last row of the
    // table below.
    const int level = p ? p->GetLevel() : 0;
    if (level >= 4 && level <= 39) {
      // In this band both kinds of bet add up towards one threshold, so random_2 is not used.
      Draw(random_1, 70, 90, baseCount);
      if (maxBetCount + simpleBetCount >= random_1) {
        random_1 = 0;
        maxBetCount = simpleBetCount = 0;
        prizeLevel = ByRoll(Roll(), {65, 90});
      }
    } else {
      struct Row {
        int lo1, hi1, lo2, hi2;
        std::array<int, 2> maxBounds, simpleBounds;
      };
      // Outside that band max bets run against random_1 and smaller ones against random_2, each
      // with its own level bounds. A second bound of 100, as for max bets at levels 100 to 199,
      // means level 3 cannot come up.
      const Row row = level >= 40 && level <= 99     ? Row{90, 100, 100, 150, {55, 95}, {60, 90}}
                      : level >= 100 && level <= 199 ? Row{100, 150, 150, 200, {50, 100}, {50, 80}}
                                                     : Row{100, 150, 150, 200, {60, 80}, {30, 80}};
      Draw(random_1, row.lo1, row.hi1, baseCount);
      Draw(random_2, row.lo2, row.hi2, baseCount);
      if (maxBetCount >= random_1) {
        maxBetCount = 0;
        random_1 = 0;
        prizeLevel = ByRoll(Roll(), row.maxBounds);
        CardStats::Histogram("max-bet drop level", prizeLevel);
      }
      // Should both thresholds be met in one call, this roll replaces the max-bet level: one bag
      // drops, yet both counts start again.
      if (simpleBetCount >= random_2) {
        simpleBetCount = 0;
        random_2 = 0;
        prizeLevel = ByRoll(Roll(), row.simpleBounds);
        CardStats::Histogram("simple-bet drop level", prizeLevel);
      }
    }
  }
  if (prizeLevel != 0) {
    CardStats::Count("drops");
    CardStats::Histogram("drop level", prizeLevel);
    // The item name, "bag" and the level, has the form that OnCollectFragments accepts.
    SlotEvent::Trigger("collect-hot-item",
                       std::any(SlotHotItem(kPackage, "bag" + std::to_string(prizeLevel), 1)));
  }
}

void SlotCardCollectMaster::OnCollectFragments(const std::string& item) {
  core::Log::Info("card collect type is " + item);
  // The exact match also guards the line below, where the fourth character must exist and be a
  // digit: "bag2" gives 2.
  if (item != "bag1" && item != "bag2" && item != "bag3") return;
  const int32_t level = item[3] - '0';
  PopupGetBag(
      level, 1, "Spin",
      [] {
        // The game is looked up when the callback runs, so if none is there by then nothing
        // happens.
        if (ILegacySlotGame* game = LegacySlot::SlotGame::Inst()) game->AfterReelDoneReCheck();
      },
      {}, true);
}

// [SECTION] rolls

std::vector<int32_t> SlotCardCollectMaster::RollStars(int32_t level, const std::function<int()>& rolls) {
  // The caller's rolls, when given, replace the album's random stream and make the result
  // repeatable. This local Roll hides the one at the top of the file. Every level returns exactly
  // five stars, with any guaranteed ones last.
  auto Roll = [&rolls] { return rolls ? rolls() : cardrandom::Range(1, 100); };
  std::vector<int32_t> stars;
  switch (level) {
    case 1:
    case 2:
      // A bag of level 1 gives one star in 80 of 100 rolls, a bag of level 2 in 40; the others are
      // two stars.
      for (int i = 0; i < 5; ++i)
        stars.push_back(Roll() <= (level == 1 ? 80 : 40) ? 1 : 2);
      break;
    case 3:
      for (int i = 0; i < 4; ++i)
        stars.push_back(Roll() <= 50 ? 1 : 2);
      stars.push_back(3);
      break;
    case 4: {
      const int r = Roll();
      // The first roll sets how many four-star cards are certain: two in 70 of 100 bags, otherwise
      // one. The remaining three or four are rolled separately, from one to three stars.
      const int k = r <= 70 ? 2 : 1;
      for (int i = 0; i < 5 - k; ++i) {
        const int e = Roll();
        stars.push_back(e <= 30 ? 1 : e <= 60 ? 2 : 3);
      }
      for (int i = 0; i < k; ++i)
        stars.push_back(4);
      break;
    }
    default: {
      // Level 5 (and anything past it): the first roll also picks the stars of the rest.
      const int r = Roll();
      // Because r is used again below, two sure five-star cards (r up to 50) leave the rest at one
      // or two stars. With r = 70 there is one five-star card, and each of the other four is one
      // star on a roll up to 20, else three.
      const int k = r <= 50 ? 2 : 1;
      for (int i = 0; i < 5 - k; ++i)
        stars.push_back(Roll() <= 20 ? 1 : r <= 60 ? 2 : r <= 85 ? 3 : 4);
      for (int i = 0; i < k; ++i)
        stars.push_back(5);
      break;
    }
  }
  return stars;
}

// Picks a card and books the copy at once, so the next pick from the same bag already sees it as
// owned. Returns null when there is no album to play or it has no cards.
Card* SlotCardCollectMaster::PickCard(int32_t level) {
  Album* album = PlayAlbum();
  if (!album) return nullptr;
  const int r = cardrandom::Range(1, 10);
  // A level with no card takes the nearest level that has some, the lower first.
  std::vector<Card*> owned, missing;
  // Level 3 tries 3, then 2, 4, 1 and 5. A distance of 4 reaches the whole range from either end,
  // and the test inside stops at the first level with cards, so both lists come from the same
  // level.
  for (int d = 0; d <= 4 && owned.empty() && missing.empty(); ++d) {
    for (int l : {level - d, level + d}) {
      if (l < 1 || l > 5 || !owned.empty() || !missing.empty()) continue;
      owned = album->GetCollectCards(l);
      missing = album->GetNocoolectCards(l);
    }
  }
  // While both lists have cards, an owned one comes up for r = 1 only, 1 time in 10. With one list
  // empty, the other is used whatever r is.
  const std::vector<Card*>& pick = !owned.empty() && (r == 1 || missing.empty()) ? owned : missing;
  if (pick.empty()) return nullptr;
  Card* card = pick[static_cast<size_t>(cardrandom::Range(0, static_cast<int>(pick.size()) - 1))];
  // Must be read before CountChange raises count, or a first copy would not be noticed.
  if (card->count == 0) card->isNowGet = true;
  card->CountChange(1);
  return card;
}

// The same card may appear twice, and a star for which PickCard finds nothing is left out, so the
// result can be shorter than five.
std::vector<Card*> SlotCardCollectMaster::ProduceBagPrize(int32_t level) {
  std::vector<Card*> cards;
  for (int32_t stars : RollStars(level)) {
    CardStats::Histogram("stars of bag " + std::to_string(level), stars);
    if (Card* c = PickCard(stars)) cards.push_back(c);
  }
  return cards;
}

bool SlotCardCollectMaster::TakeBag(int32_t level, CardBag& out) {
  // Searches from the newest bag back; out is untouched when no bag has the level.
  for (auto it = cardBags.rbegin(); it != cardBags.rend(); ++it) {
    if (it->level != level) continue;
    out = *it;
    // A reverse iterator's base is one element further on, so the step by next is what makes erase
    // hit the bag just copied.
    cardBags.erase(std::next(it).base());
    return true;
  }
  return false;
}

int32_t SlotCardCollectMaster::BagCount(int32_t level) const {
  return static_cast<int32_t>(std::count_if(cardBags.begin(), cardBags.end(),
                                            [level](const CardBag& b) { return b.level == level; }));
}

// [SECTION] window

void SlotCardCollectMaster::OpenBagWindow(int32_t type, int32_t count, const std::string& source,
                                          Action listener, Action closeListener) {
  // The window's callback and the click handler both need the two actions after this function has
  // returned, so they share one pair.
  auto shared = std::make_shared<std::pair<Action, Action>>(std::move(listener), std::move(closeListener));
  auto win = SlotTools::CreatePopupWindow(
      kPackage, "popup_card_open",
      [shared] {
        CardStats::WithdrawPrefix("window:popup_card_open/");
        if (shared->first) shared->first();
        if (shared->second) shared->second();
      },
      true, false, false);
  auto content = win ? win->content() : nullptr;
  // Without a window both actions run straight away, so a caller waiting on them goes on; the bag
  // is not taken and stays held.
  if (!content) {
    if (shared->first) shared->first();
    if (shared->second) shared->second();
    return;
  }
  SlotTools::ShowPopupWindow(win, "popup_open");
  SlotAudio::Inst().PlaySound("open_bg");
  cardui::IndexAt(content, 0, 2);
  cardui::Var(content, "desc", "num", std::to_string(count));
  auto pack = content->Child<ui::Button>("pack");
  if (pack) {
    if (auto l = pack->Child<ui::SkeletonLoader>("n3"))
      l->SetAnimation("ka" + std::to_string(type) + "_1", true);
  }
  CardStats::Offer("window:popup_card_open/pack");
  // The handler is stored on a button inside the window, so holding the window strongly would make
  // it keep itself alive. The alive_ flag is tested before anything of the album is used.
  std::weak_ptr<ui::Window> weak = win;
  std::weak_ptr<bool> alive = alive_;
  cardui::OnClick(pack, [this, alive, weak, shared, type, source] {
    auto a = alive.lock();
    auto w = weak.lock();
    if (!a || !*a || !w) return;
    CardStats::WithdrawPrefix("window:popup_card_open/");
    if (auto c = w->content()) {
      // Further taps are shut off before the bag is taken, so that one window spends one bag.
      if (auto p = c->Child<ui::Button>("pack")) p->SetTouchable(false);
    }
    // The newest bag of the window's own level: a newer grant may sit after it.
    CardBag bag;
    TakeBag(type, bag);
    SlotUIMaster::Inst().Trigger(SlotUIMSG::UPDATE_CARDBAG);
    // Sent after TakeBag, so the count no longer includes the bag being opened.
    SlotEvent::Trigger("update-card-btn", std::any(GetCardBagsCount()));
    if (shared->second) shared->second();
    SlotTools::ClosePopupWindow(w, true);
    // The first action is passed on rather than run here, because it must wait until the reveal
    // and its completions are over.
    OpenBag(type, source, shared->first);
  });
}

// [SECTION] reveal

void SlotCardCollectMaster::OpenBag(int32_t level, const std::string&, Action listener) {
  // The season's package is named from 1 while currentSeason counts from 0.
  SlotTools::AddPackage("pack_cardseason" + std::to_string(currentSeason + 1));
  CardStats::Count("bags opened");
  CardStats::Histogram("bags opened by level", level);
  // The cards are drawn and booked before a window exists; all that follows only shows them, so an
  // interrupted reveal cannot change what was won.
  std::vector<Card*> cards = ProduceBagPrize(level);
  // The bag spent and its cards go in with this frame.
  SlotCommit::Touch();
  UpdateIcon();
  auto win = SlotTools::CreatePopupWindow(kPackage, "popup_card_open", {}, true, false, false);
  auto content = win ? win->content() : nullptr;
  if (!content) {
    // With nothing to show, the card events that the flight would have sent are sent here, the
    // first-copy marks are dropped and the completions follow directly.
    for (Card* c : cards) {
      const std::string e = "pack-card-" + std::to_string(c->level);
      SlotEvent::Trigger(e, std::any(TaskEvent(e, "time", "any", 1)));
      c->isNowGet = false;
    }
    CheckCompletion(std::move(listener));
    return;
  }
  SlotTools::ShowPopupWindow(win, "popup_open");
  cardui::IndexAt(content, 0, 0);
  SlotAudio::Inst().PlaySound("open_bg");
  SlotAudio::Inst().PlaySound("open_pack");

  // State shared by the callbacks below. cards and slots match by index, though there may be fewer
  // cards than slots; the Card pointers are not owned, and the window is held weakly so that this
  // state does not keep it open.
  struct Reveal {
    std::weak_ptr<ui::Window> win;
    std::vector<Card*> cards;
    std::vector<ui::Ptr<ui::Component>> slots;
    Action listener;
    int flipped = 0;
    bool collected = false;
  };
  auto rv = std::make_shared<Reveal>();
  rv->win = win;
  rv->cards = std::move(cards);
  rv->listener = std::move(listener);
  std::weak_ptr<bool> alive = alive_;
  // Each step calls this first, since tweens and delays can fire after the window or the album has
  // gone; null then ends the chain.
  auto live = [alive, rv]() -> ui::Ptr<ui::Component> {
    auto a = alive.lock();
    auto w = rv->win.lock();
    return a && *a && w && ui::Alive(w->content()) ? w->content() : nullptr;
  };

  // Step 9: close, then the completions and the listener.
  auto finish = [this, rv, live] {
    if (!live()) return;
    if (auto w = rv->win.lock()) SlotTools::ClosePopupWindow(w, true);
    // The listener goes through CheckCompletion, so it comes after the window has been closed.
    CheckCompletion(rv->listener);
  };

  // Steps 7 and 8: the pages' list, then each page's cards fly to it.
  auto collect = [this, rv, live, finish] {
    auto c = live();
    // A second tap must not start the flight again, as that would send the card events twice.
    if (!c || rv->collected) return;
    rv->collected = true;
    CardStats::WithdrawPrefix("window:popup_card_open/");
    if (auto b = c->Child<ui::Button>("bt_collect")) b->SetTouchable(false);
    cardui::Page(c, "collect", "yes1");
    auto list = c->Child<ui::List>("list_album");
    // Pages are listed once, in the order their cards first appear: cards on pages 2, 5, 2 give 2,
    // 5. The position in this list is also the item's index in list_album.
    std::vector<int32_t> pages;
    for (Card* card : rv->cards)
      if (std::find(pages.begin(), pages.end(), card->page) == pages.end()) pages.push_back(card->page);
    Album* shown = ShownAlbum();
    if (list) {
      list->SetTouchable(false);
      list->RemoveChildrenToPool();
      for (int32_t p : pages) {
        // The item is added before the checks, so a page that cannot be drawn still takes its
        // place and later indices keep matching.
        auto item = std::dynamic_pointer_cast<ui::Component>(list->AddItemFromPool());
        if (!item || !shown || p >= static_cast<int32_t>(shown->pages.size())) continue;
        const Page& page = shown->pages[static_cast<size_t>(p)];
        DrawPageIcon(item, nowSelected, page.name);
        if (auto bar = item->Child<ui::ProgressBar>("progress")) {
          bar->SetMax(static_cast<double>(page.cards.size()));
          bar->SetValue(page.GetCollectCount());
        }
      }
    }
    // Each page's flight holds itself weakly; its tweens hold it until they end.
    auto fly = std::make_shared<std::function<void(size_t)>>();
    std::weak_ptr<std::function<void(size_t)>> weakFly = fly;
    *fly = [rv, live, list, pages, weakFly, finish](size_t k) {
      // This strong copy goes into the arrival callback below and keeps the function alive once
      // collect has returned and its own pointer is gone.
      auto flyPage = weakFly.lock();
      if (!flyPage || k >= pages.size() || !live()) return;
      // Stays true until a live slot of this page is found; that card alone carries the flight on
      // to the next page.
      bool first = true;
      const bool last = k + 1 == pages.size();
      for (size_t i = 0; i < rv->cards.size() && i < rv->slots.size(); ++i) {
        Card* card = rv->cards[i];
        if (card->page != pages[k]) continue;
        const std::string e = "pack-card-" + std::to_string(card->level);
        // Sent before the slot is looked at, so the card counts for tasks even if its picture is
        // already gone.
        SlotEvent::Trigger(e, std::any(TaskEvent(e, "time", "any", 1)));
        auto slot = rv->slots[i];
        if (!ui::Alive(slot)) continue;
        slot->SetRotation(0);
        const ui::Vec2 start = slot->position();
        ui::Vec2 end = start;
        // The slot and the list have different parents, so the list's corner is converted through
        // the root into the slot's coordinates. Without a list the card stays where it is.
        if (list && slot->parent()) end = slot->parent()->RootToLocal(list->LocalToRoot({0, 0}));
        std::weak_ptr<ui::Component> weakSlot = slot;
        std::weak_ptr<ui::List> weakList = list;
        const bool arrivalStarts = first;
        first = false;
        SlotAudio::Inst().PlaySound("card_fly");
        auto seq = tween::TweenClock::ui().NewSequence();
        seq.AppendInterval(0.05);
        seq.AppendCallback([weakList, k] {
          if (auto l = weakList.lock(); ui::Alive(l)) {
            // Brings the target page into view before the card sets off, with the position capped
            // at the end of the scroll range.
            if (auto item = l->ItemObject(static_cast<int>(k)))
              l->scroll().SetPosX(std::min(item->x(), l->scroll().maxX()), true);
          }
        });
        seq.Append(tween::TweenClock::ui()
                       .To<float>(0.0f, 1.0f, 0.5,
                                  [weakSlot, start, end](float e) {
                                    if (auto s = weakSlot.lock(); ui::Alive(s)) {
                                      s->SetPosition(start + (end - start) * e);
                                    }
                                  })
                       .SetEase(tween::Ease::InQuad));
        // Joined to the move, so the card shrinks to half size while it flies; a page takes 0.05 +
        // 0.5 = 0.55 s.
        seq.Join(tween::TweenClock::ui().To<float>(1.0f, 0.5f, 0.5, [weakSlot](float s) {
          if (auto sl = weakSlot.lock(); ui::Alive(sl)) sl->SetScale(s, s);
        }));
        seq.AppendCallback([weakSlot, weakList, k, arrivalStarts, last, flyPage, finish] {
          if (auto s = weakSlot.lock(); ui::Alive(s)) s->SetVisible(false);
          if (auto l = weakList.lock(); ui::Alive(l)) {
            if (auto item = std::dynamic_pointer_cast<ui::Component>(l->ItemObject(static_cast<int>(k)))) {
              if (auto light = item->Child<ui::SkeletonLoader>("collect_light"); light) {
                std::weak_ptr<ui::SkeletonLoader> weakLight = light;
                SkeletonLoaderExtend::SafelyPlayOnce(light, "blast", [weakLight] {
                  if (auto lt = weakLight.lock(); ui::Alive(lt)) lt->SetVisible(false);
                });
              }
            }
          }
          // The page's other cards land at the same moment and stop here; if they went on too, the
          // next page would be started several times.
          if (!arrivalStarts) return;
          if (last) {
            TweenHelper::Delay(0.5f, finish);
          } else if (*flyPage) {
            (*flyPage)(k + 1);
          }
        });
        seq.SetTarget(core::WeakDisposable(weakSlot));
      }
      // A page whose slots are all gone still moves the flight on.
      if (first) {
        // Reached with first still true when no sequence was made, so no arrival callback will
        // come to do this.
        if (last) {
          TweenHelper::Delay(0.5f, finish);
        } else {
          (*flyPage)(k + 1);
        }
      }
    };
    (*fly)(0);
  };

  // Step 6: the flips, 0.1 s apart.
  auto flips = [this, rv, live, collect] {
    auto c = live();
    if (!c) return;
    for (size_t i = 0; i < rv->slots.size(); ++i) {
      auto slot = rv->slots[i];
      if (!ui::Alive(slot)) continue;
      // The face is filled in while the slot is about to be hidden, so it is ready when the turn
      // shows it; a slot without a card keeps its back.
      if (i < rv->cards.size()) BindCard(slot, *rv->cards[i], true);
      slot->SetVisible(false);
      auto back = std::dynamic_pointer_cast<ui::Component>(
          ui::PackageRegistry::Inst().CreateObject(kPackage, "card"));
      if (back) {
        BackFace(back);
        back->SetSortingOrder(5 * static_cast<int>(i));
        c->AddChild(back);
        back->SetPosition(slot->position());
      }
      std::weak_ptr<ui::Component> weakSlot = slot;
      std::weak_ptr<ui::Component> weakBack = back;
      auto seq = tween::TweenClock::ui().NewSequence();
      // The start is delayed by index: the fifth slot begins at 0.4 s and, with a turn of 0.3 s,
      // ends at 0.7 s.
      seq.AppendInterval(0.1 * static_cast<double>(i));
      seq.AppendCallback([] { SlotAudio::Inst().PlaySound("card_open"); });
      // Turning about the vertical axis, drawn as a horizontal squeeze.
      seq.Append(tween::TweenClock::ui().To<float>(0.0f, 180.0f, 0.3, [weakSlot, weakBack](float angle) {
        // The width follows the cosine: 1 at 0 degrees, 0.5 at 60, 0 at 90 and 1 again at 180.
        // Back and face change places just past 89, where both are almost too thin to see.
        const float squeeze = std::abs(std::cos(angle * 3.14159265f / 180.0f));
        auto b = weakBack.lock();
        auto s = weakSlot.lock();
        if (b && ui::Alive(b)) {
          b->SetScale(squeeze, 1.0f);
          if (angle > 89) b->SetVisible(false);
        }
        if (s && ui::Alive(s)) {
          s->SetScale(squeeze, 1.0f);
          if (angle > 89) s->SetVisible(true);
        }
      }));
      seq.AppendCallback([rv, live, weakBack, weakSlot] {
        // The back was made only for this turn and is removed here; the slot is set to its exact
        // full size.
        if (auto b = weakBack.lock(); b && ui::Alive(b)) b->Dispose();
        if (auto s = weakSlot.lock(); s && ui::Alive(s)) s->SetScale(1.0f, 1.0f);
        // The button opens only with the flip that brings the count up to the number of slots, so
        // collecting cannot begin while cards are still turning.
        if (++rv->flipped < static_cast<int>(rv->slots.size())) return;
        if (auto c2 = live()) {
          if (auto b = c2->Child<ui::Button>("bt_collect")) b->SetTouchable(true);
          CardStats::Offer("window:popup_card_open/bt_collect");
        }
      });
      seq.SetTarget(core::WeakDisposable(weakSlot));
    }
    if (rv->slots.empty()) {
      if (auto b = c->Child<ui::Button>("bt_collect")) b->SetTouchable(true);
      CardStats::Offer("window:popup_card_open/bt_collect");
    }
  };

  // The action is set before the bag opens, but the button is switched off when the cards are
  // dealt and comes back after the flips.
  if (auto b = content->Child<ui::Button>("bt_collect")) cardui::OnClick(b, collect);

  // Steps 4 and 5: the bag opens, then the card backs show.
  auto opened = [rv, live, flips] {
    auto c = live();
    if (!c) return;
    cardui::Page(c, "c1", "card");
    for (const char* name : kSlots) {
      auto slot = c->Child<ui::Component>(name);
      if (slot) BackFace(slot);
      // Added even when the child is missing, so that slot i still belongs to card i; later steps
      // test each slot before using it.
      rv->slots.push_back(slot);
    }
    SlotAudio::Inst().PlaySound("open_card");
    if (auto b = c->Child<ui::Button>("bt_collect")) b->SetTouchable(false);
    // With the transition present the flips are handed to it to start; without it they begin at
    // once.
    if (auto t = c->GetTransition("t0")) {
      t->Play(flips);
    } else {
      flips();
    }
  };
  // Levels 4 and 5 share the last reveal.
  const std::string anim = level >= 4 ? "kaxxx" : "ka" + std::to_string(std::max(1, level));
  auto skeleton = content->Child<ui::SkeletonLoader>("open_skeleton");
  if (skeleton) {
    // The cards are dealt from the animation's callback; with no skeleton in the window the reveal
    // goes straight on.
    SkeletonLoaderExtend::SafelyPlayOnce(skeleton, anim, opened);
  } else {
    opened();
  }
}
