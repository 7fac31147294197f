// The sale windows of the campaigns: prices, rewards, buy buttons, the grant
// of a purchase and the lucky-bonus digit wheels.

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "SlotCore/SlotCore/SlotActivity/SlotActivityMaster.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotEvent/NewSlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEventCmd.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "SlotCore/SlotCore/SlotShop/SlotBetPrice.h"
#include "SlotCore/SlotCore/SlotShop/SlotBill.h"
#include "SlotCore/SlotCore/SlotShop/SlotShop.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/core/Log.h"
#include "platform/tween/TweenClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/MovieClip.h"
#include "platform/ui/PackageFormat.h"
#include "platform/ui/TextField.h"

namespace {

// The frame a finished roll shows.
constexpr int kRolledFace = 11;

// Every child of a sale window is optional: a miss is no fault.
template <class T>
std::shared_ptr<T> Opt(const std::shared_ptr<ui::Component>& c, std::string_view name) {
  // A child of another type counts as a miss too, because the cast then gives null.
  return ui::Alive(c) ? std::dynamic_pointer_cast<T>(c->FindChild(name)) : nullptr;
}

void SetLabel(const std::shared_ptr<ui::Component>& c, const char* name, const std::string& text) {
  if (auto t = Opt<ui::TextField>(c, name)) t->SetText(text);
}

SlotBill Bill(int32_t id) {
  // The id is clamped before it is narrowed to one byte. A plain cast would wrap 256 to 0, the
  // free bill; here it becomes 255, and a negative id becomes 0.
  return SlotShop::Inst().GetBillInfo(static_cast<uint8_t>(std::clamp(id, 0, 255)));
}

// Bill 0 is free and buys nothing.
uint64_t Coins(const SlotBill& b) {
  return b._billId == 0 || b._price.empty() ? 0 : SlotBetPrice::Inst().GetCoin(b._price);
}

// The amount as nine digits, zero-padded on the left; longer amounts keep
// their first nine.
std::string NineDigits(uint64_t n) {
  // 45000000 gives "045000000", and 1234567890 gives "123456789". Callers index the result from 0
  // to 8 without checking its length.
  std::string s = std::to_string(n);
  if (s.size() < 9) s.insert(0, 9 - s.size(), '0');
  return s.substr(0, 9);
}

// Counts beyond the int32 range stop at its maximum; a bare cast could turn a huge reward into a
// negative one.
int32_t Int32Count(uint64_t n) {
  return static_cast<int32_t>(std::min<uint64_t>(n, std::numeric_limits<int32_t>::max()));
}

std::shared_ptr<ui::MovieClip> Clip(const std::shared_ptr<ui::Component>& c, const char* name) {
  return Opt<ui::MovieClip>(c, name);
}

// Sets both clips of a wheel to the same face, so it does not matter which of the two is in view.
// The character must be a decimal digit, since its distance from '0' is the frame number.
void ShowDigit(const std::shared_ptr<ui::Component>& root, char d) {
  for (const char* n : {"1", "2"})
    if (auto clip = Clip(root, n)) clip->SetFrame(d - '0');
}

// Matches the child's own name or the name of the package item it was made from, so a renamed
// instance is still recognised. The frame must not be null; BindCard checks that first.
bool IsLuckyFrame(const std::shared_ptr<ui::Component>& frame) {
  auto lucky = [](const std::string& n) { return n == "sale_luckybonus" || n == "sale_luckybonus1"; };
  return lucky(frame->name) || (frame->sourceItem() && lucky(frame->sourceItem()->name));
}

// One roll of a digit root: both clips scroll up, wrapping one spacing below
// the other, until one of them takes the finished face.
void RollOnce(const std::shared_ptr<ui::Component>& root, float speed, std::function<void()> done) {
  // A root without both clips never rolls and never calls done, so the chain RollLoop builds ends
  // with it.
  auto c1 = Clip(root, "1");
  auto c2 = Clip(root, "2");
  if (!c1 || !c2) return;
  // Kept between ticks. A last of -1 marks the first tick, ready means the rolling time is up, and
  // over means the roll has ended.
  struct State {
    float y0 = 0, y1 = 0, spacing = 0, elapsed = 0, rollTime = 0;
    double last = -1;
    bool ready = false, over = false;
  };
  auto st = std::make_shared<State>();
  st->y0 = c1->y();
  st->y1 = c2->y();
  // The wrap line below is c2's start height, so the layout has to place c2 above c1, for example
  // c1 at 100 and c2 at 0 with a spacing of 100.
  st->spacing = std::abs(st->y0 - st->y1);
  c1->SetFrame(SlotRandom::GetSlotRandom(0, 9));
  c2->SetFrame(SlotRandom::GetSlotRandom(0, 9));
  st->rollTime = SlotRandom::GetSlotRandom(2.5f, 3.0f);
  std::weak_ptr<ui::MovieClip> w1 = c1, w2 = c2;
  // The loop owns the roll's state and is found by its id, so that nothing
  // holds the loop back when it dies with its root.
  static thread_local int serial = 0;
  const std::string id = "digit-roll-" + std::to_string(++serial);
  tween::TweenClock& clock = tween::TweenClock::ui();
  // The tween's own value is ignored; it only serves as an endless ticker. Its target lets
  // StartRoll end it through the root, and its id lets the update callback end itself.
  tween::Tween loop = clock.To<float>(0.0f, 1.0f, 1.0, [](float) {}).SetLoops(-1).SetTarget(root).SetId(id);
  loop.OnUpdate([st, id, w1, w2, speed, done] {
    auto stop = [&id] { tween::TweenClock::ui().KillById(id); };
    // Ticks after the end do nothing, so done runs at most once per roll.
    if (st->over) return;
    auto a = w1.lock();
    auto b = w2.lock();
    if (!ui::Alive(a) || !ui::Alive(b)) {
      core::Log::Warning("sale window: digit wheel gone; the roll stops");
      st->over = true;
      stop();
      return;
    }
    const double now = tween::TweenClock::ui().ById(id).Elapsed(true);
    // The first tick moves nothing, as there is no earlier time to measure from.
    const float dt = st->last < 0 ? 0.0f : static_cast<float>(now - st->last);
    st->last = now;
    st->elapsed += dt;
    // Time running out does not stop the wheel at once. The next clip to wrap takes the finished
    // face, so the change happens below and not in the middle of the view.
    if (st->elapsed >= st->rollTime) st->ready = true;
    a->SetY(a->y() - dt * speed);
    b->SetY(b->y() - dt * speed);
    // The clip that wrapped already has the finished face; the other one gets it here, and both
    // return to their start heights so that the next roll measures the same spacing. The loop is
    // stopped before done runs, because done schedules the following roll.
    auto finish = [&](const std::shared_ptr<ui::MovieClip>& other) {
      st->over = true;
      stop();
      a->SetY(st->y0);
      b->SetY(st->y1);
      other->SetFrame(kRolledFace);
      if (done) done();
    };
    // With c1 at 100, c2 at 0 and a step of 30, c1 moves to 70 and c2 to -30. c2 is then above the
    // line at 0 and goes to 70 + 100 = 170, one spacing below c1. Placing a clip relative to its
    // partner, not at a fixed height, keeps the gap exact whatever the step.
    if (a->y() < st->y1) {
      a->SetY(b->y() + st->spacing);
      a->SetFrame(st->ready ? kRolledFace : SlotRandom::GetSlotRandom(0, 9));
      if (st->ready) return finish(b);
    }
    if (b->y() < st->y1) {
      b->SetY(a->y() + st->spacing);
      b->SetFrame(st->ready ? kRolledFace : SlotRandom::GetSlotRandom(0, 9));
      if (st->ready) return finish(a);
    }
  });
}

// With two roots the wheels take turns: the first rolls, 0.3 seconds pass, the second rolls,
// another 0.3 seconds pass, and it starts over. With one root it rolls again after each pause. The
// roots are held weakly and checked before each roll, so the chain ends by itself once the window
// is gone.
void RollLoop(std::weak_ptr<ui::Component> r1, std::weak_ptr<ui::Component> r2, bool two, float speed) {
  auto root1 = r1.lock();
  if (!ui::Alive(root1)) return;
  RollOnce(root1, speed, [r1, r2, two, speed] {
    tween::TweenClock& clock = tween::TweenClock::ui();
    if (!two) {
      clock.Delay(0.3, [r1, r2, speed] { RollLoop(r1, r2, false, speed); });
      return;
    }
    clock.Delay(0.3, [r1, r2, speed] {
      auto root2 = r2.lock();
      if (!ui::Alive(root2)) return;
      RollOnce(root2, speed, [r1, r2, speed] {
        tween::TweenClock::ui().Delay(0.3, [r1, r2, speed] { RollLoop(r1, r2, true, speed); });
      });
    });
  });
}

}  // namespace

void SlotActivityMaster::BindSaleWindow(const std::string& tag, const std::shared_ptr<ActionStruct>& poping,
                                        const std::shared_ptr<ui::Component>& winContent,
                                        Callback closeListener) {
  if (!poping || !ui::Alive(winContent)) return;
  // The timer runs down without any action at its end.
  SetTimer(*poping, Opt<ui::TextField>(winContent, "timer"), [] {});
  std::weak_ptr<ui::Component> weakContent = winContent;
  const std::string name = poping->name;
  // Run after a purchase to show the next price step. It looks the campaign up again by name,
  // since a refresh may have replaced the object, and falls back to the old one if the name is no
  // longer known. The window is held weakly, so a closed one is left alone. SetPayButton copies
  // this member into each click handler, so it must be set before any card is bound.
  rebinding_ = [tag, name, poping, weakContent, closeListener] {
    auto content = weakContent.lock();
    if (!ui::Alive(content)) return;
    SlotActivityMaster& self = Inst();
    std::shared_ptr<ActionStruct> now = self.GetActivity(name);
    self.BindSaleWindow(tag, now ? now : poping, content, closeListener);
  };
  // A campaign with one card has no pack children: the window content itself is the card's frame.
  if (poping->cards.size() == 1) {
    BindCard(tag, poping, poping->cards.front(), winContent, closeListener);
    // Cleared once the buttons have their copies, so that a button bound outside this function
    // does not pick up this window's rebind.
    rebinding_ = nullptr;
    return;
  }
  // Points into the campaign's card list, so it may be used only while that list stays unchanged,
  // as it does during this call.
  const ActionCard* lastPaid = nullptr;
  for (const ActionCard& card : poping->cards) {
    // Card indexes start at 0 and child names at 1: card 0 binds to "pack_1".
    auto frame = Opt<ui::Component>(winContent, "pack_" + std::to_string(card.idx + 1));
    if (frame) BindCard(tag, poping, card, frame, closeListener);
    // Counted even when the card has no frame. The shared "buy" button below sells the last card
    // in list order that is not free at the current purchase count.
    if (!card.IsFree(poping->doneTime)) lastPaid = &card;
  }
  auto buy = Opt<ui::Button>(winContent, "buy");
  if (buy && lastPaid) {
    const PriceStruct step = lastPaid->act.shop.GetPrice(poping->doneTime);
    SetPayButton("buy", buy, Bill(step.bill), Bill(step.originBill), *lastPaid, poping, closeListener);
  }
  rebinding_ = nullptr;
}

void SlotActivityMaster::BindCard(const std::string& /*tag*/, const std::shared_ptr<ActionStruct>& poping,
                                  const ActionCard& card, const std::shared_ptr<ui::Component>& frame,
                                  Callback closeListener) {
  if (!poping || !ui::Alive(frame)) return;
  // The purchase count selects the price step, so the same card can show another price after each
  // purchase.
  const PriceStruct step = card.act.shop.GetPrice(poping->doneTime);
  const SlotBill bill = Bill(step.bill);
  const SlotBill obill = Bill(step.originBill);

  if (IsLuckyFrame(frame)) {
    // The wheels show the origin bill's coins. 5000000 becomes "005000000" and both leading wheels
    // roll; 45000000 becomes "045000000", so the first rolls and the second shows 4; 123456789
    // fills both with 1 and 2.
    const std::string d = NineDigits(Coins(obill));
    auto c1 = Opt<ui::Component>(frame, "1");
    auto c2 = Opt<ui::Component>(frame, "2");
    if (d[0] == '0' && d[1] == '0') {
      StartRoll(c1, c2, 300);
    } else if (d[0] != '0') {
      ShowDigit(c1, d[0]);
      ShowDigit(c2, d[1]);
    } else {
      // Eight digits: the first wheel rolls and the second shows its digit.
      StartRoll(c1, nullptr, 300);
      ShowDigit(c2, d[1]);
    }
    // Digits at positions 2 to 8 go to the clips named "3" to "9"; these are single clips, not
    // wheels with two faces.
    for (int i = 2; i < 9; ++i)
      if (auto clip = Opt<ui::MovieClip>(frame, std::to_string(i + 1)))
        clip->SetFrame(d[static_cast<size_t>(i)] - '0');
  }

  // With bill 0 this label keeps the text it already has.
  if (bill._billId != 0) SetLabel(frame, "price", bill._localPrice);
  // The same prices are written under two sets of names for differing layouts; SetLabel skips the
  // names a frame lacks.
  SetLabel(frame, "origin-price", obill._localPrice);
  SetLabel(frame, "now_price", bill._localPrice);
  SetLabel(frame, "was_price", obill._localPrice);
  SetLabel(frame, "discount", std::to_string(step.priceDiscount));
  SetLabel(frame, "extra", std::to_string(step.coinExtra));

  for (const REWARDStruct& given : card.rewards) {
    // Works on a copy, so reading the count cannot alter the card's own reward.
    REWARDStruct r = given;
    if (r.isCoin) {
      // "coin" takes the origin bill's coins, which is also the bill GrantCard pays from, and
      // "origin-coin" takes those of the bill being charged. Swapping them would advertise another
      // amount than the one granted.
      SetLabel(frame, "coin", SlotTools::FormatGoldUnit(num::BigInt(Coins(obill)), 0, 11));
      SetLabel(frame, "origin-coin", std::to_string(Coins(bill)));
    } else if (r.isLuckyBonus) {
      SetLabel(frame, "coin", SlotTools::FormatGoldUnit(num::BigInt(r.RewardCount()), 0, 11));
    } else if (r.isShield) {
      SetLabel(frame, "num_cashback", std::to_string(r.RewardCount()));
    } else if (r.isTicket) {
      SetLabel(frame, "double", std::to_string(r.RewardCount()));
    } else if (r.isScratchCard) {
      SetLabel(frame, "num_scratchcard", std::to_string(r.RewardCount()));
    } else if (r.isDice) {
      SetLabel(frame, "num_dice", std::to_string(r.RewardCount()));
    } else if (r.isBall) {
      SetLabel(frame, "title", std::to_string(r.RewardCount()));
    } else if (r.isDiamond) {
      SetLabel(frame, "diamond", std::to_string(r.RewardCount()));
    } else if (r.isCardLevel3) {
      SetLabel(frame, "pack_num", std::to_string(r.RewardCount()));
    }
  }

  if (auto btn = Opt<ui::Button>(frame, "bt_buy"))
    SetPayButton("bt_buy", btn, bill, obill, card, poping, std::move(closeListener));
}

void SlotActivityMaster::SetPayButton(const std::string& /*tag*/, const std::shared_ptr<ui::Button>& payBtn,
                                      const SlotBill& bill, const SlotBill& obill, const ActionCard& card,
                                      const std::shared_ptr<ActionStruct>& poping, Callback closeListener) {
  if (!ui::Alive(payBtn) || !poping) return;
  SetLabel(payBtn, "pirce", bill._localPrice);
  SetLabel(payBtn, "old_price", obill._localPrice);
  SetLabel(payBtn, "desc", "ONLY " + bill._localPrice);
  // A rebind reaches the same button again. Without this the old handler would stay, and one tap
  // would start two payments.
  payBtn->ClearClick();
  std::weak_ptr<ui::Button> weakBtn = payBtn;
  // The index and name are copied because the card reference is not kept past the binding, while
  // the payment can finish much later.
  const uint16_t idx = card.idx;
  const std::string name = poping->name;
  // The button is held weakly, as a strong pointer in its own handler would keep it alive. The
  // rebind is copied now because BindSaleWindow clears the member when it finishes.
  payBtn->onClick.Add(
      [bill, obill, idx, name, poping, weakBtn, closeListener, rebind = rebinding_](const ui::TouchEvent&) {
        SlotShop::Inst().Pay(
            poping->PayTag(), bill, [obill, idx, name, poping, weakBtn, closeListener, rebind](bool ok) {
              if (!ok) return;
              SlotActivityMaster& self = Inst();
              // A refresh since the binding made new campaign objects: the
              // purchase counts on the one the registry saves.
              std::shared_ptr<ActionStruct> a = self.GetActivity(name);
              if (!a) a = poping;
              std::shared_ptr<ui::Object> start = weakBtn.lock();
              // Read before the count goes up, so that the free cards are judged at the step the
              // player just bought.
              const uint32_t done = a->doneTime;
              // The bought card goes first and is the only one given the close listener; the free
              // cards get null, so the listener is scheduled at most once per purchase.
              for (ActionCard& c : a->cards) {
                if (c.idx == idx) self.GrantCard(*a, c, obill, start, closeListener);
              }
              for (ActionCard& c : a->cards) {
                if (c.idx != idx && c.IsFree(done)) self.GrantCard(*a, c, obill, start, nullptr);
              }
              // Raised after the grants and before the save, so the stored record holds the new
              // count and the rebind reads the next price step.
              ++a->doneTime;
              SlotDB::SaveDB(a->name, ActionStruct::kRecordVersion,
                             [a](core::ByteWriter& w, int32_t ver, int32_t salt) { a->Save(w, salt, ver); });
              if (a->package == "sale_firstpurchase") {
                // The new objects serve the lobby's buttons only once initialised.
                self.RefreshHotMaster();
                self.InitHotMaster();
                // With no data: the lobby listens with its no-argument handlers.
                NewSlotEvent::Trigger(SlotEventCmd::OnBuyFirstPurchase);
              }
              // Handed to the clock instead of being called here, since rebinding clears the click
              // handlers of the button whose payment is being completed.
              if (rebind) tween::TweenClock::ui().Delay(0.0, rebind);
            });
      });
}

// Credits each reward to the player or the shop and keeps a delay for the animations. An entry is
// handled by the first flag that matches, so it grants one kind of reward.
void SlotActivityMaster::GrantCard(const ActionStruct& a, ActionCard& card, const SlotBill& obill,
                                   const std::shared_ptr<ui::Object>& start, Callback close) {
  SlotShop& shop = SlotShop::Inst();
  SlotUIMaster& ui = SlotUIMaster::Inst();
  ILegacySlotGame* game = LegacySlot::SlotGame::Inst();
  // The gold is credited before the animation and without regard to the button, so a window closed
  // during the payment costs the player only the flying coins.
  auto fly = [&start, game](uint64_t n) {
    if (SlotPlayer* p = SlotPlayer::Inst()) p->UpdateGold(num::BigInt(n), true);
    if (!start) return;
    SlotTools::CollectCoinUI(start, game ? game->_sCoinPosition() : nullptr, n, {0, 0}, nullptr, nullptr,
                             "prop_coins", 10, "common", 1.5f, 0);
  };
  double delay = 0;
  for (REWARDStruct& r : card.rewards) {
    if (r.isCoin) {
      uint64_t n = Coins(obill);
      // The grant is cut to the same nine digits the wheels use: 1234567890 pays 123456789.
      if (a.package == "sale_luckybonus") n = std::stoull(NineDigits(n));
      fly(n);
      delay = 2;
    } else if (r.isLuckyBonus) {
      fly(r.RewardCount());
      delay = 2;
    } else if (r.isTicket) {
      const int32_t n = Int32Count(r.RewardCount());
      shop.AddTicketCount(n);
      // A tenth of a second per ticket, without shortening a delay already set: 30 tickets wait 3
      // seconds, while 5 tickets after a coin reward keep its 2.
      delay = std::max(delay, n * 0.1);
    } else if (r.isShield) {
      shop.AddShieldCount(Int32Count(r.RewardCount()));
      ui.Trigger(SlotUIMSG::UPDATE_SHIELD);
    } else if (r.isScratchCard) {
      shop.AddCardCount(Int32Count(r.RewardCount()));
      ui.Trigger(SlotUIMSG::UPDATE_SCRATCH_CARD);
    } else if (r.isDice) {
      shop.AddDiceCount(Int32Count(r.RewardCount()));
      SlotEvent::Trigger("update-dice", UniValue::Empty());
    } else if (r.isBall) {
      shop.AddBallCount(Int32Count(r.RewardCount()));
      SlotEvent::Trigger("update-ball", UniValue::Empty());
    } else if (r.isDiamond) {
      shop.AddDiamondCount(Int32Count(r.RewardCount()));
      ui.Trigger(SlotUIMSG::DIAMOND);
    } else if (r.isCardLevel1 || r.isCardLevel2 || r.isCardLevel3) {
      const int32_t level = r.isCardLevel1 ? 1 : r.isCardLevel2 ? 2 : 3;
      std::shared_ptr<SlotHotMaster> album = GetHotMaster("pack_cardmain");
      if (album && album->Valid())
        album->PopupGetBag(level, Int32Count(r.RewardCount()), "shop", nullptr, nullptr, false);
    }
  }
  // The listener runs only if a coin, lucky-bonus or ticket reward set a delay; a card holding
  // just dice or shields does not call it.
  if (delay > 0 && close) tween::TweenClock::ui().Delay(delay, std::move(close));
}

// Either root may be null. BindCard passes none for the second when that wheel shows a fixed
// digit, and the first then rolls alone.
void SlotActivityMaster::StartRoll(const std::shared_ptr<ui::Component>& digitRoot1,
                                   const std::shared_ptr<ui::Component>& digitRoot2, float speed) {
  tween::TweenClock& clock = tween::TweenClock::ui();
  for (const auto& root : {digitRoot1, digitRoot2}) {
    if (!ui::Alive(root)) continue;
    // Ends a roll in progress on this root, which RollOnce ties to it as the tween's target.
    clock.KillByTarget(root);
    // The second wheel keeps this face until its first turn; the first one gets random faces as
    // soon as its roll starts.
    for (const char* n : {"1", "2"})
      if (auto clip = Clip(root, n)) clip->SetFrame(kRolledFace);
  }
  if (!ui::Alive(digitRoot1)) return;
  RollLoop(digitRoot1, digitRoot2, ui::Alive(digitRoot2), speed);
}
