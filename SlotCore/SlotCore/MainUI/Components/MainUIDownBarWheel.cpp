// The hub's two cards that spend the tube's coins: the bonus wheel (five
// spins for 50 coins, then an upgraded face for money) and the bonus slot
// (five mini-slot spins for 100 coins). Each shows a figure that grows.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "SlotCore/SlotCore/MainUI/Components/MainUIDownBar.h"
#include "SlotCore/SlotCore/MainUI/Components/MainUIDownBarWheel.h"
#include "SlotCore/SlotCore/MainUI/MainUIKit.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotShop/SlotShop.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "SlotCore/SlotCore/Wheel.h"
#include "platform/core/Log.h"
#include "platform/tween/TweenClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controller.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/TextField.h"

namespace {

using mainui::Default;
using mainui::SetIndex;
using mainui::SetText;

// Runs the bonus wheel and the entry to the bonus slot, along with the growing figure on each
// card. A spin button checks and takes coins from dailyGameCoin, saves the rest and opens its
// game. On the wheel, DoSpin starts a turn, Stopped adds the prize and rolls the figure, and
// Rolled either starts the next turn or ends the round. A finished normal round leads to the
// upgrade offer, and a successful payment starts a second round on the upgraded face. The wheel's
// state lives in a WheelCard owned by the bar, which callbacks hold weakly.
std::string Gold(uint64_t v, uint16_t decimals = 0, uint16_t digits = 11) {
  return SlotTools::FormatGoldUnit(num::BigInt(v), decimals, digits);
}

// Flattens the face into multiplier, weight, multiplier, weight, so sectors {5, 10} and {8, 20}
// become 5, 10, 8, 20.
std::vector<int32_t> Pairs(const std::vector<MainUIDownBar::Sector>& face) {
  std::vector<int32_t> ws;
  for (const auto& s : face) {
    ws.push_back(s.multiplier);
    ws.push_back(s.weight);
  }
  return ws;
}

// Starts the endless 0.1 s growth of a card's figure, in place of the card's earlier one.
void StartGrowth(const ui::Ptr<ui::Component>& root, const std::string& key, uint64_t baseCoin,
                 uint64_t clampMin, float per) {
  tween::TweenClock& clock = tween::TweenClock::ui();
  // Binding the same card again would otherwise leave two sequences adding to one saved figure.
  clock.KillByTarget(root);
  // Resumes from the saved growth. It is shared so that copies of the callback go on counting in
  // one place.
  auto extra = std::make_shared<uint64_t>(static_cast<uint64_t>(Default().GetLong(key, 0)));
  std::weak_ptr<ui::Component> weak = root;
  tween::Sequence seq = clock.NewSequence();
  seq.AppendInterval(0.1);
  seq.AppendCallback([weak, key, baseCoin, clampMin, per, extra] {
    *extra += MainUIDownBar::GrowthTick(SlotTools::HistoryBet(), clampMin, per, 0.1f);
    // Saves only the growth. The base is added just for display, so it is not counted again after
    // a restart: a growth of 1200 over a base of 15000 shows 16200.
    Default().SetLong(key, static_cast<int64_t>(*extra));
    if (auto r = weak.lock(); ui::Alive(r)) SetText(r, "coin", Gold(*extra + baseCoin));
  });
  // The target is what lets KillByTarget find this sequence at the next binding.
  seq.SetLoops(-1).SetTarget(root);
}

}  // namespace

// State of the wheel's popup over its two rounds, normal and upgraded. It must be owned by a
// shared_ptr, because weak_from_this supplies the pointer for each callback. The card outlives its
// window, so a closed popup can be opened again with the same record.
struct MainUIDownBar::WheelCard : std::enable_shared_from_this<MainUIDownBar::WheelCard> {
  MainUIDownBar* bar = nullptr;
  // Coins per multiplier point; BindBonusWheel replaces this default with a value taken from the
  // player's bets.
  uint64_t betValue = 8000;
  ui::Ptr<ui::Window> win;
  std::unique_ptr<Wheel> normalWheel;
  std::unique_ptr<Wheel> supWheel;
  // Continuations of callers that opened the wheel by message; Closed runs each of them once.
  std::vector<std::function<void()>> closeListeners;
  // Spins left in the current round. At 0 the spin button ignores taps.
  int count = 0;
  // Winnings of the current round alone; both Open methods set it back to 0.
  uint64_t getCoin = 0;
  bool upgraded = false;
  // A running log of openings, purchases, sectors and round totals. It belongs to the card, so
  // closing the window does not clear it.
  BonusWheelRecord record;

  ui::Ptr<ui::Component> Content() const { return win ? win->content() : nullptr; }
  ui::Ptr<ui::Component> Face() const {
    auto c = Content();
    return c ? c->Child<ui::Component>("wheel") : nullptr;
  }
  ui::Ptr<ui::Button> Spin() const {
    auto c = Content();
    return c ? c->Child<ui::Button>("bt_spin") : nullptr;
  }
  void Loop(const char* loader, const char* anim) const {
    auto c = Content();
    if (auto l = c ? c->Child<ui::SkeletonLoader>(loader) : nullptr) l->SetAnimation(anim, true);
  }
  void Idle() const {
    Loop("n4", "big_mega wheel1_1");
    Loop("n14", "big_mega wheel2_1");
  }

  void Closed() {
    win = nullptr;
    // The wheels were built on the face of the window that has just closed, so they go with it.
    normalWheel.reset();
    supWheel.reset();
    // Every chain that opened this window goes on, in the order it asked.
    std::vector<std::function<void()>> pending = std::move(closeListeners);
    // A moved-from vector has no promised content, so it is emptied explicitly. The loop runs over
    // the local list, and a continuation may therefore open the wheel again and add a new listener
    // without disturbing it.
    closeListeners.clear();
    for (auto& f : pending)
      if (f) f();
  }

  // Reuses a living window or makes one. The close behaviour is fixed at creation: a window made
  // for the normal round still runs Closed after OpenUpgrade has taken it over. A window made here
  // for the upgrade is shown at once, while OpenNormal shows its own.
  bool EnsureWindow(bool normal) {
    if (ui::Alive(win) && win->content()) return true;
    std::weak_ptr<WheelCard> weak = weak_from_this();
    std::function<void()> onClose = [weak, normal] {
      auto self = weak.lock();
      if (!self) return;
      if (normal)
        self->Closed();
      else
        self->win = nullptr;
    };
    win = SlotTools::CreatePopupWindow("dailygame", "Wheel", onClose, true, false, false);
    if (!win || !win->content()) {
      win = nullptr;
      return false;
    }
    if (!normal) SlotTools::ShowPopupWindow(win, "popup_open", true);
    return true;
  }

  // Starts a round of n spins on the normal face. The window may be a reused one, so texts,
  // controllers, rotation and wheels are all set afresh.
  void OpenNormal(int n) {
    getCoin = 0;
    if (!EnsureWindow(true)) return;
    normalWheel.reset();
    supWheel.reset();
    SlotTools::ShowPopupWindow(win, "popup_open", true);
    auto content = Content();
    upgraded = false;
    count = n;
    ++record.normalOpenings;
    SetIndex(content, 1, 0);
    SetText(content, "coin", "");
    if (auto spin = Spin()) {
      SetText(spin, "num", std::to_string(count));
      spin->SetTouchable(true);
    }
    auto face = Face();
    SetIndex(face, 0, 0);
    Idle();
    if (auto n10 = content->GetChild("n10")) n10->SetVisible(false);
    if (face) face->SetRotation(0);
    if (face) {
      normalWheel = std::make_unique<Wheel>(face);
      normalWheel->SetWeights(Pairs(NormalFace()), 100, 10, 2, 1);
      auto labels = face->Child<ui::Component>("normal");
      // Labels are named from 1, so sector 0 writes to child "1". The amount is what the sector
      // pays: a multiplier of 5 at a bet value of 8000 is 40000.
      for (size_t i = 0; labels && i < NormalFace().size(); ++i)
        SetText(labels->Child<ui::Component>(std::to_string(i + 1)), "n2",
                Gold(NormalFace()[i].multiplier * betValue, 2, 0));
    }
    BindButtons();
  }

  // Serves two cases. With n at 5, after a purchase, it starts the upgraded round; with n at 0 it
  // shows the upgraded face as an offer, and the spin button does nothing because count is 0.
  void OpenUpgrade(int n) {
    if (!EnsureWindow(false)) return;
    auto content = Content();
    getCoin = 0;
    upgraded = true;
    count = n;
    SetIndex(content, 1, 0);
    SetIndex(content, 0, 0);
    if (auto spin = Spin()) SetText(spin, "num", std::to_string(count));
    SetText(content, "coin", "");
    if (auto n10 = content->GetChild("n10")) n10->SetVisible(false);
    Idle();
    auto face = Face();
    SetIndex(face, 0, 1);
    // Kept if it exists, so a purchase made from the offer uses the wheel that the offer built.
    if (face && !supWheel) {
      supWheel = std::make_unique<Wheel>(face);
      supWheel->SetWeights(Pairs(UpgradeFace()), 100, 8, 2, 1);
    }
    auto labels = face ? face->Child<ui::Component>("upgrade") : nullptr;
    // Starts at 1, so the label of sector 0 is left as the layout has it.
    for (size_t i = 1; labels && i < UpgradeFace().size(); ++i)
      SetText(labels->Child<ui::Component>(std::to_string(i + 1)), "n2",
              Gold(UpgradeFace()[i].multiplier * betValue, 2, 0));
    BindButtons();
    if (n == 0) {
      SetIndex(content, 1, 1);
      SetIndex(face, 0, 1);
    }
  }

  void BindButtons() {
    std::weak_ptr<WheelCard> weak = weak_from_this();
    if (auto spin = Spin()) {
      // Both Open methods come through here on what may be the same window, so old handlers are
      // removed first.
      spin->ClearClick();
      spin->onClick.Add([weak](const ui::TouchEvent&) {
        auto self = weak.lock();
        if (!self || self->count <= 0) return;
        auto s = self->Spin();
        // The button is untouchable while the wheel turns. Clicks fired from code are tested here
        // too, so Rolled has to enable the button before it fires one.
        if (!s || !s->touchable()) return;
        self->DoSpin();
      });
    }
    auto content = Content();
    if (auto buy = content ? content->Child<ui::Button>("bt_buy") : nullptr) {
      buy->ClearClick();
      buy->onClick.Add([weak](const ui::TouchEvent&) {
        SlotShop& shop = SlotShop::Inst();
        // The answer may come after the window was closed. OpenUpgrade then makes a new one, so a
        // paid round is still shown; a failed payment changes nothing.
        shop.Pay("dailygame-bonus-wheel", shop.GetBillInfo(1), [weak](bool ok) {
          auto self = weak.lock();
          if (!self || !ok) return;
          ++self->record.purchases;
          self->OpenUpgrade(5);
        });
      });
    }
  }

  void DoSpin() {
    // Taken off before the turn starts, so the number on the button is the spins still to come.
    // The button stays locked until Rolled.
    --count;
    auto spin = Spin();
    if (spin) {
      spin->SetTouchable(false);
      SetText(spin, "num", std::to_string(count));
    }
    Idle();
    Wheel* w = upgraded ? supWheel.get() : normalWheel.get();
    if (!w) return;
    std::weak_ptr<WheelCard> weak = weak_from_this();
    // Copied so that the result is judged by the face that was spun, whatever upgraded says when
    // the wheel stops.
    const bool up = upgraded;
    w->Start(
        true,
        [weak, up](uint16_t k) {
          if (auto self = weak.lock()) self->Stopped(up, k);
        },
        0, 7.8f, true, true);
  }

  void Stopped(bool up, int k) {
    auto content = Content();
    if (!ui::Alive(content)) return;
    const auto& face = up ? UpgradeFace() : NormalFace();
    // A sector outside the face falls back to 0, which keeps the index below in range.
    if (k < 0 || k >= static_cast<int>(face.size())) k = 0;
    if (!up) {
      SlotAudio::Inst().PlaySoundLong("wheel_down");
      core::Log::Info("dailygame wheel idx is" + std::to_string(k));
    }
    const uint64_t prize = face[k].multiplier * betValue;
    record.sectors.push_back(k);
    getCoin += prize;
    if (up)
      Loop("n14", "big_mega wheel2_3");
    else {
      Loop("n4", "big_mega wheel1_2");
      Loop("n14", "big_mega wheel2_2");
    }
    if (auto n10 = content->GetChild("n10")) n10->SetVisible(true);
    std::weak_ptr<WheelCard> weak = weak_from_this();
    std::weak_ptr<ui::Component> weakContent = content;
    // Rolls from the total before this prize to the total with it: after 40000, a prize of 80000
    // counts from 40000 up to 120000. The end of the roll calls Rolled, so the next spin waits for
    // the figure.
    SlotTools::CreateFlipNumberAction(
        1, 60, num::BigInt(getCoin - prize), num::BigInt(getCoin),
        [weakContent](const num::BigInt& v) {
          if (auto c = weakContent.lock(); ui::Alive(c))
            SetText(c, "coin", SlotTools::FormatGoldUnit(v, 0, 11));
        },
        [weak, up] {
          if (auto self = weak.lock()) self->Rolled(up);
        });
  }

  // With spins left it fires the next one itself, so a single tap plays the whole round. At 0 it
  // logs the total and shows the win, after switching a normal round over to the offer.
  void Rolled(bool up) {
    auto content = Content();
    if (!ui::Alive(content)) return;
    if (count > 0) {
      if (auto spin = Spin()) {
        spin->SetTouchable(true);
        spin->FireClick(false);
      }
      return;
    }
    // Copied first, because OpenUpgrade sets getCoin to 0 and the win popup below still needs the
    // amount.
    const uint64_t total = getCoin;
    record.totals.push_back(total);
    if (auto spin = Spin()) spin->SetTouchable(true);
    if (!up) {
      OpenUpgrade(0);
      // Has to follow OpenUpgrade, which puts this controller back to 0.
      SetIndex(content, 0, 1);
      SetIndex(content, 1, 1);
      if (auto face = Face()) face->SetRotation(0);
    } else {
      SetIndex(content, 0, 1);
      SetIndex(content, 1, 1);
    }
    SlotTools::PopupDailyGameWin(total);
  }
};

const BonusWheelRecord* MainUIDownBar_WheelRecord(const MainUIDownBar& bar) {
  // Null until BindBonusWheel has made the card.
  return bar.wheelCard() ? &bar.wheelCard()->record : nullptr;
}

void MainUIDownBar::BindBonusWheel(const ui::Ptr<ui::Component>& root) {
  if (!root) return;
  if (root->numControllers() > 0) root->GetController(0)->SetSelectedPage("wheel");
  const uint64_t h = SlotTools::HistoryBet();
  StartGrowth(root, keyDGwheelCoin, BaseCoin(h, 15000), 10000, 15);
  auto card = std::make_shared<WheelCard>();
  card->bar = this;
  card->betValue = SlotTools::FixedHisBet(8000, 500000);
  // The bar is the owner; the handlers below hold the card weakly, so it has to be stored to
  // outlive this function.
  _wheel = card;
  std::weak_ptr<WheelCard> weak = card;
  SlotUIMaster::Inst().BindUI(
      SlotUIMSG::POPUP_DAILY_WHEEL, [weak](const std::any& data, SlotNextAction next) {
        auto self = weak.lock();
        int32_t n = 0;
        if (const auto* v = std::any_cast<int32_t>(&data)) n = *v;
        // A payload that is missing or not an int32_t leaves n at 0. The caller's chain is
        // continued at once in that case; otherwise next is kept for when the window closes. This
        // way in takes no coins.
        if (!self || n < 1) {
          core::Log::Errorf("MainUIDownBar: POPUP_DAILY_WHEEL asks for {} spins; nothing to open", n);
          if (next) next();
          return;
        }
        self->OpenNormal(n);
        if (next) self->closeListeners.push_back(next);
      });
  if (auto spin = root->Child<ui::Button>("bt_spin")) {
    spin->ClearClick();
    spin->onClick.Add([this, weak](const ui::TouchEvent&) {
      auto self = weak.lock();
      if (!self || dailyGameCoin < kWheelCost) return;
      // The coins are taken and the new balance saved before the wheel opens, so closing the game
      // in the middle of a round does not bring them back.
      dailyGameCoin -= kWheelCost;
      core::Log::Info("wheel reduce coin " + std::to_string(kWheelCost));
      Default().SetInt(DAILY_GAME_COIN, dailyGameCoin);
      if (ReduceDailyGameCoin) ReduceDailyGameCoin(kWheelCost, [] {});
      self->OpenNormal(5);
    });
  }
}

// Follows the wheel card's pattern with its own price, base and growth. The game itself runs in
// the legacy slot, so no state is kept here beyond the balance.
void MainUIDownBar::BindBonusSlot(const ui::Ptr<ui::Component>& root) {
  if (!root) return;
  if (root->numControllers() > 0) root->GetController(0)->SetSelectedPage("slots");
  StartGrowth(root, keyDGslotCoin, BaseCoin(SlotTools::HistoryBet(), 30000), 8000, 10);
  if (auto spin = root->Child<ui::Button>("bt_spin")) {
    spin->ClearClick();
    spin->onClick.Add([this](const ui::TouchEvent&) {
      // Too few coins end the tap quietly, with nothing taken or saved.
      if (dailyGameCoin < kSlotCost) return;
      dailyGameCoin -= kSlotCost;
      Default().SetInt(DAILY_GAME_COIN, dailyGameCoin);
      if (ReduceDailyGameCoin) ReduceDailyGameCoin(kSlotCost, [] {});
      // Asks for the running game at the tap, since there may be none when the card is bound.
      if (ILegacySlotGame* game = LegacySlot::SlotGame::Inst()) game->PopupTigerReelSlot(5, nullptr);
    });
  }
}
