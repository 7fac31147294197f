// The classic 3x3 mini slot's popup: the package "dailygame"'s "Slots", one
// tap plays every spin left, the coins won are paid through the daily-game
// win popup, and five more spins can be bought at ten times the pays.

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotShop/SlotShop.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/SlotEffect/SlotEffect.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/TigerSlotPopup.h"
#include "ThemeGame/SlotReel/ClassicalTigerController.h"
#include "ThemeGame/SlotReel/TigerReelController.h"
#include "platform/core/Lazy.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

// Plays the 3x3 mini slot in its popup window. One tap starts a chain: SpinStep uses up a spin and
// runs the reels, Stopped waits half a second, Settle adds the win and calls SpinStep again, until
// no spin is left and the coins are paid. The buy page then offers another run on the raised pay
// tables. Callbacks hold the popup weakly and the steps look up its content again, so the chain
// ends quietly when the window closes. TigerSlotLog collects what happened.
TigerSlotRecord& TigerSlotLog() {
  return core::Lazy<TigerSlotRecord>::Inst();
}

namespace {

constexpr uint8_t kBill = 2;
constexpr int kBoughtSpins = 5;
// Nine pays, of which ShowMultiples labels the first eight; the last is 0. The raised tables below
// are ten times the open ones, entry by entry.
const std::vector<float> kOpenBets = {500, 400, 300, 280, 250, 200, 180, 150, 0};
const std::vector<float> kOpenSame = {500, 400, 300, 250, 200, 180};
const std::vector<float> kRaisedBets = {5000, 4000, 3000, 2800, 2500, 2000, 1800, 1500, 0};
const std::vector<float> kRaisedSame = {5000, 4000, 3000, 2500, 2000, 1800};

class TigerSlotPopup : public std::enable_shared_from_this<TigerSlotPopup> {
 public:
  TigerSlotPopup(ui::Ptr<ui::Window> win, int count, std::function<void()> onComplete)
      : window_(win), count_(count), onComplete_(std::move(onComplete)) {}

  // The popup must already be owned by a shared_ptr: in the constructor weak_from_this() would be
  // empty and the buttons would do nothing.
  void Start() {
    ui::Ptr<ui::Component> content = Content();
    if (auto icon = content->FindChild("n4")) icon->SetVisible(false);
    SetText("coin", "");
    winCoin_ = 0;
    if (auto spin = Find<ui::Button>("bt_spin")) spin->SetTouchable(true);
    SetNum();
    Pages(0);
    if (auto light = content->FindChild("light")) light->SetVisible(false);
    tiger_ = std::make_shared<ClassicalTigerController>();
    reel_ = std::make_unique<TigerReelController>(content, 3, 3, tiger_);
    tiger_->winBets = kOpenBets;
    tiger_->sameBets = kOpenSame;
    ShowMultiples();
    std::weak_ptr<TigerSlotPopup> weak = weak_from_this();
    if (auto buy = Find<ui::Button>("bt_buy")) {
      if (auto price = buy->Child<ui::TextField>("pirce"))
        price->SetText(SlotShop::Inst().GetBillInfo(kBill)._localPrice);
      buy->onClick.Add([weak](const ui::TouchEvent&) {
        if (auto self = weak.lock()) self->Buy();
      });
    }
    if (auto spin = Find<ui::Button>("bt_spin")) {
      spin->onClick.Add([weak](const ui::TouchEvent&) {
        auto self = weak.lock();
        // A tap with no spins left is ignored, so the payout branch of SpinStep is reached from
        // Settle alone.
        if (self && self->count_ > 0) self->SpinStep();
      });
    }
    Record();
  }

 private:
  template <class T>
  ui::Ptr<T> Find(std::string_view name) const {
    ui::Ptr<ui::Component> content = Content();
    return content ? std::dynamic_pointer_cast<T>(content->FindChild(name)) : nullptr;
  }
  // Null once the window is gone or disposed; SpinStep, Settle and Buy take that as the sign to
  // stop.
  ui::Ptr<ui::Component> Content() const {
    auto win = window_.lock();
    return ui::Alive(win) && ui::Alive(win->content()) ? win->content() : nullptr;
  }
  void SetText(std::string_view name, std::string text) const {
    if (auto t = Find<ui::TextField>(name)) t->SetText(std::move(text));
  }
  void SetNum() const {
    auto spin = Find<ui::Button>("bt_spin");
    if (auto num = spin ? spin->Child<ui::TextField>("num") : nullptr) num->SetText(std::to_string(count_));
  }
  void Pages(int page) const {
    ui::Ptr<ui::Component> content = Content();
    if (!content) return;
    for (int c = 0; c < 2 && c < content->numControllers(); ++c)
      content->ControllerAt(c)->SetSelectedIndex(page);
  }
  void ShowMultiples() const {
    const uint64_t bet = SlotTools::FixedHisBet();
    for (size_t i = 0; i < 8 && i < tiger_->winBets.size(); ++i) {
      // Labels count from 1 while the table counts from 0: multiple_1 shows winBets[0], which is
      // 500 bets at first.
      SetText(fmt::format("multiple_{}", i + 1),
              SlotTools::FormatGoldUnit(num::BigInt(Coins(tiger_->winBets[i], bet)), 0, 11));
    }
  }
  static uint64_t Coins(float multiple, uint64_t bet) {
    // Worked in double and cut to whole coins: 2.5 on a bet of 3 is 7.5 and gives 7; zero or less
    // gives 0, as a negative value must not reach the unsigned cast.
    const double v = static_cast<double>(multiple) * static_cast<double>(bet);
    return v <= 0 ? 0 : static_cast<uint64_t>(v);
  }
  void Record() const {
    TigerSlotRecord& r = TigerSlotLog();
    r.left = count_;
    r.winCoin = winCoin_;
  }

  void SpinStep() {
    if (!Content()) return;
    if (count_ >= 1) {
      // Off for the whole run, as the remaining spins start by themselves; Bought turns it on
      // again for a new run.
      if (auto spin = Find<ui::Button>("bt_spin")) spin->SetTouchable(false);
      --count_;
      SetNum();
      if (auto light = Find<ui::Object>("light")) light->SetVisible(false);
      SlotAudio::Inst().PlaySoundLong("slot_scroll");
      Record();
      std::weak_ptr<TigerSlotPopup> weak = weak_from_this();
      reel_->Run([weak] {
        if (auto self = weak.lock()) self->Stopped();
      });
      return;
    }
    // Every spin is used: pay what the run won, then the buy page at ten times the pays.
    if (reel_->effect && reel_->effect->rootNode) reel_->effect->Stop(true);
    Pages(1);
    TigerSlotRecord& r = TigerSlotLog();
    ++r.runsEnded;
    if (winCoin_ > 0) {
      // Copied because the callback may run later, when Bought has already set winCoin_ back to 0.
      const uint64_t coins = winCoin_;
      SlotTools::PopupDailyGameWin(coins, [coins] { TigerSlotLog().paid += num::BigInt(coins); });
    }
    tiger_->winBets = kRaisedBets;
    tiger_->sameBets = kRaisedSame;
    ShowMultiples();
    // Not cleared after use: the end of a bought run calls it again.
    if (onComplete_) {
      ++r.completed;
      onComplete_();
    }
  }

  void Stopped() {
    // The count was lowered when the spin began, so 0 here means the last spin has just stopped.
    if (count_ == 0) tiger_->ResetWinRatesRaw();
    SlotAudio::Inst().PlaySoundLong("slot_down");
    std::weak_ptr<TigerSlotPopup> weak = weak_from_this();
    SlotTools::DelayCall(0.5f, [weak] {
      if (auto self = weak.lock()) self->Settle();
    });
  }

  void Settle() {
    if (!Content()) return;
    const uint64_t win = Coins(reel_->SumUp(), SlotTools::FixedHisBet());
    TigerSlotLog().spins.push_back({tiger_->index, win});
    // A lost spin moves on at once; a winning one waits for the counter to finish.
    if (win == 0) {
      SpinStep();
      return;
    }
    SlotAudio::Inst().PlaySoundLong("slot_win");
    if (auto light = Find<ui::Component>("light")) {
      light->SetVisible(true);
      if (auto c = light->GetController("light")) c->SetSelectedIndex(tiger_->index);
    }
    winCoin_ += win;
    Record();
    if (auto icon = Find<ui::Object>("n4")) icon->SetVisible(true);
    auto coin = Find<ui::TextField>("coin");
    std::weak_ptr<TigerSlotPopup> weak = weak_from_this();
    // Rolls the label from the total before this win to the new one: 2000 to 3000 when 1000 was
    // won. The next spin starts from the finishing callback.
    SlotTools::CreateFlipNumberAction(
        1, 60, num::BigInt(winCoin_ - win), num::BigInt(winCoin_),
        [coin](const num::BigInt& v) {
          if (ui::Alive(coin)) coin->SetText(SlotTools::FormatGoldUnit(v, 0, 11));
        },
        [weak] {
          if (auto self = weak.lock()) self->SpinStep();
        });
  }

  void Buy() {
    ui::Ptr<ui::Component> content = Content();
    // The buy button answers on the buy page only.
    if (!content || content->numControllers() == 0 || content->ControllerAt(0)->selectedIndex() != 1) return;
    std::weak_ptr<TigerSlotPopup> weak = weak_from_this();
    SlotShop& shop = SlotShop::Inst();
    // Held weakly, since the answer may come after the popup is gone.
    shop.Pay("bonus-slot", shop.GetBillInfo(kBill), [weak](bool ok) {
      auto self = weak.lock();
      if (!self || !self->Content()) {
        core::Log::Errorf("PopupTigerReelSlot: the window closed before the purchase answered ({})",
                          ok ? "bought, the spins are lost" : "not bought");
        return;
      }
      if (ok) self->Bought();
    });
  }

  void Bought() {
    ++TigerSlotLog().purchases;
    // With 2 spins left the count becomes 7 and the run goes on. With none left, a fresh run of 5
    // starts from zero coins and waits for a tap.
    if (count_ > 0) {
      // Spins still running keep their coins: the bought ones follow them.
      count_ += kBoughtSpins;
    } else {
      count_ = kBoughtSpins;
      winCoin_ = 0;
      if (auto spin = Find<ui::Button>("bt_spin")) spin->SetTouchable(true);
      Pages(0);
    }
    SetNum();
    Record();
  }

  std::weak_ptr<ui::Window> window_;
  int count_ = 0;
  uint64_t winCoin_ = 0;
  std::function<void()> onComplete_;
  std::shared_ptr<ClassicalTigerController> tiger_;
  std::unique_ptr<TigerReelController> reel_;
};

// Owner of the popup; without it the weak handlers would find nothing once PopupTigerReelSlot
// returns.
struct OpenPopup {
  std::shared_ptr<TigerSlotPopup> popup;
};

}  // namespace

void SlotGame::PopupTigerReelSlot(int count, std::function<void()> onComplete) {
  SlotTools::AddPackage("dailygame");
  ui::Ptr<ui::Window> win = SlotTools::CreatePopupWindow("dailygame", "Slots", {}, true, false, false);
  if (!win || !win->content()) {
    core::Log::Error("PopupTigerReelSlot: no \"dailygame\"/\"Slots\"; the mini slot does not open");
    // A caller waiting for the mini slot goes on even though it did not open.
    if (onComplete) onComplete();
    return;
  }
  SlotTools::ShowPopupWindow(win, "popup_open", true);
  ++TigerSlotLog().opened;
  // The spin list covers one opening, while opened, purchases and paid keep adding up.
  TigerSlotLog().spins.clear();
  auto popup = std::make_shared<TigerSlotPopup>(win, std::max(count, 0), std::move(onComplete));
  popup->Start();
  // One mini slot at a time: the next one opened lets this one go. Not held
  // by the window, whose content the columns hold.
  core::Lazy<OpenPopup>::Inst().popup = popup;
}
