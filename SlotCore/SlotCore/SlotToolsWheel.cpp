// SlotTools: the daily mini-game wheel popup, a free normal spin and a
// purchasable super wheel over one wheel component.
//
// Every callback of the flow (the wheel's stop, the roll's end, the
// purchase's answer) holds the popup weakly: a window closed meanwhile ends
// the flow without touching what it disposed.

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotShop/SlotShop.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "SlotCore/SlotCore/Wheel.h"
#include "platform/core/Lazy.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controller.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

namespace {

// (prize multiple of the bet value, weight) per sector; the weights sum to 100.
const std::vector<int32_t> kNormalTable = {80,  13, 90,  13, 100, 13, 115, 11, 120, 11,
                                           120, 11, 130, 8,  135, 8,  140, 8,  150, 4};
// Sector k has its multiple at index 2k and its weight at 2k + 1. The lengths must agree with the
// sector counts 10 and 8 that SetUpFace passes to SetWeights.
const std::vector<int32_t> kSuperTable = {8720, 2,  120,  18, 1300, 18, 1350, 16,
                                          1400, 16, 1450, 15, 1500, 10, 1600, 5};
constexpr int32_t kWeightTotal = 100;
constexpr float kSpinSeconds = 7.8f;
constexpr int kBoughtSpins = 5;
constexpr uint8_t kSuperBill = 1;
constexpr const char* kBuyTag = "dailygame-bonus-wheel";

// The record that popupWheelRecord exposes: PopupWheel resets it at each opening and the popup
// adds to it as spins stop and wins are paid.
SlotTools::PopupWheelRecord& Record() {
  return core::Lazy<SlotTools::PopupWheelRecord>::Inst();
}

// Drives the popup from one face to the next. Spin starts the wheel, Stopped adds the prize and
// starts the number roll, and Rolled either spins again or pays the total. After the normal wheel
// the super wheel is offered with no spins; Buy and Bought give it its spins, and the same cycle
// runs again.
class WheelPopup : public std::enable_shared_from_this<WheelPopup> {
 public:
  // The bet is read once, so the sector labels and the prizes paid rest on the same value for as
  // long as the popup lives.
  WheelPopup(const ui::Ptr<ui::Window>& win, std::function<void()> listener)
      : window_(win), listener_(std::move(listener)), betValue_(SlotTools::FixedHisBet()) {}

  // Needs a shared_ptr to exist already, as it calls shared_from_this, so it cannot move into the
  // constructor. The strong references in the close and buy handlers are what keep the popup alive
  // after PopupWheel returns.
  void Start() {
    ui::Ptr<ui::Component> content = Content();
    // The popup's own close: nothing else may close it half way.
    if (auto close = Find<ui::Button>("bt_close")) {
      close->ClearClick();
      close->onClick.Add([self = shared_from_this()](const ui::TouchEvent&) { self->Close(); });
    }
    if (auto buy = Find<ui::Button>("bt_buy"))
      buy->onClick.Add([self = shared_from_this()](const ui::TouchEvent&) { self->Buy(); });
    if (auto spin = Find<ui::Button>("bt_spin")) {
      std::weak_ptr<WheelPopup> weak = weak_from_this();
      spin->clickAction = [weak](const ui::TouchEvent&) {
        if (auto self = weak.lock()) self->Spin();
      };
    }
    SetUpNormal(1);
  }

 private:
  // Looks the child up afresh on each call, so no component is kept from one callback to the next.
  // The result may be null, and callers test it.
  template <class T>
  ui::Ptr<T> Find(std::string_view name) const {
    ui::Ptr<ui::Component> content = Content();
    return content ? content->Child<T>(name) : nullptr;
  }
  // Null once the window or its content is gone; Stopped, Rolled, Buy and the purchase's answer
  // use this as their test for a closed popup.
  ui::Ptr<ui::Component> Content() const {
    auto win = window_.lock();
    return ui::Alive(win) && ui::Alive(win->content()) ? win->content() : nullptr;
  }
  ui::Ptr<ui::Component> WheelFace() const { return Find<ui::Component>("wheel"); }
  void Page(int controller, int page) const {
    if (auto content = Content(); content && controller < content->numControllers())
      content->ControllerAt(controller)->SetSelectedIndex(page);
  }
  void FacePage(int page) const {
    if (auto face = WheelFace(); face && face->numControllers() > 0)
      face->ControllerAt(0)->SetSelectedIndex(page);
  }
  void Loops(const char* pointer, const char* light) const {
    SkeletonLoaderExtend::SafelyPlayLoop(Find<ui::SkeletonLoader>("n4"), pointer);
    SkeletonLoaderExtend::SafelyPlayLoop(Find<ui::SkeletonLoader>("n14"), light);
  }
  void SetSpinCount() const {
    auto spin = Find<ui::Button>("bt_spin");
    if (!spin) return;
    if (auto num = spin->Child<ui::TextField>("num")) num->SetText(std::to_string(count_));
  }
  void SetSpinTouchable(bool yes) const {
    if (auto spin = Find<ui::Button>("bt_spin")) spin->SetTouchable(yes);
  }
  const std::vector<int32_t>& Table() const { return super_ ? kSuperTable : kNormalTable; }
  // Reads the table of the face now showing. Normal sector 3 reads index 6, a multiple of 115, so
  // a bet of 1000 wins 115000; a sector past the table wins 0.
  num::BigInt Prize(uint16_t sector) const {
    const auto& t = Table();
    const size_t at = static_cast<size_t>(sector) * 2;
    return at < t.size() ? num::BigInt(static_cast<uint64_t>(t[at])) * num::BigInt(betValue_)
                         : num::BigInt(0);
  }

  // The face of one wheel with count spins, its sector texts filled.
  void SetUpFace(bool superFace, int count) {
    // Set first because Table and Prize, used below for the weights and labels, choose by it.
    super_ = superFace;
    count_ = count;
    // Each face starts its own sum, so a win already paid on the normal wheel is not paid again
    // with the super spins.
    total_ = 0;
    if (superFace) {
      Page(1, 0);
      Page(0, 0);
    } else {
      Page(1, 0);
    }
    if (auto coin = Find<ui::TextField>("coin")) coin->SetText("");
    SetSpinCount();
    SetSpinTouchable(true);
    ui::Ptr<ui::Component> face = WheelFace();
    FacePage(superFace ? 1 : 0);
    if (face) face->SetRotation(0);
    Loops("big_mega wheel1_1", "big_mega wheel2_1");
    if (auto light = Find<ui::Object>("n10")) light->SetVisible(false);

    auto& wheel = superFace ? superWheel_ : normalWheel_;
    wheel = std::make_unique<Wheel>(face);
    wheel->SetWeights(Table(), kWeightTotal, superFace ? 8 : 10, 2, 1);
    // Without a face there are no labels to fill, but the count, the total and the wheel object
    // are already in place.
    if (!face) return;
    // The super face's first sector keeps the package's own label.
    auto labels = face->Child<ui::Component>(superFace ? "upgrade" : "normal");
    // Label children are named from 1 while sectors count from 0, so sector 0 is the child "1".
    for (uint16_t k = superFace ? 1 : 0; labels && k < wheel->count; ++k) {
      auto sector = labels->Child<ui::Component>(std::to_string(k + 1));
      auto text = sector ? sector->Child<ui::TextField>("n2") : nullptr;
      if (text) text->SetText(SlotTools::FormatGoldUnit(Prize(k), 2));
    }
  }

  void SetUpNormal(int count) { SetUpFace(false, count); }

  void SetUpSuper(int count) {
    SetUpFace(true, count);
    // With a count of 0 Spin refuses to start, so the super face can be shown before it is bought.
    if (count == 0) {
      // The purchase offer.
      Page(1, 1);
      FacePage(1);
    }
  }

  void Spin() {
    Wheel* wheel = super_ ? superWheel_.get() : normalWheel_.get();
    // Reached from the button and from Rolled. The flag stays set from here until the number roll
    // ends, so a click during either the wheel's turn or the roll does nothing.
    if (!wheel || count_ <= 0 || spinning_) return;
    spinning_ = true;
    // Taken off before the wheel turns, so the button shows the spins still left after this one.
    --count_;
    SetSpinTouchable(false);
    Loops("big_mega wheel1_1", "big_mega wheel2_1");
    SetSpinCount();
    std::weak_ptr<WheelPopup> weak = weak_from_this();
    wheel->Start(
        true,
        [weak](uint16_t sector) {
          if (auto self = weak.lock()) self->Stopped(sector);
        },
        0, kSpinSeconds, true);
  }

  void Stopped(uint16_t sector) {
    if (!Content()) return;
    const num::BigInt won = Prize(sector);
    SlotTools::PopupWheelRecord& record = Record();
    if (super_) {
      ++record.superSpins;
    } else {
      ++record.normalSpins;
      SlotAudio::Inst().PlaySoundLong("wheel_down");
      core::Log::Info("dailygame wheel idx is" + std::to_string(sector));
    }
    // The old total is kept as the start of the roll, which counts from it to the new one instead
    // of from 0.
    const num::BigInt before = total_;
    total_ = total_ + won;
    Loops("big_mega wheel1_2", super_ ? "big_mega wheel2_3" : "big_mega wheel2_2");
    if (auto light = Find<ui::Object>("n10")) light->SetVisible(true);
    std::weak_ptr<ui::TextField> text = Find<ui::TextField>("coin");
    std::weak_ptr<WheelPopup> weak = weak_from_this();
    // At 1 a frame and at most 60 frames, the roll lasts up to a second; with the half-second
    // hold, Rolled follows within about 1.5 s of animation time.
    tween::Sequence roll = SlotTools::CreateFlipNumberAction(
        1, 60, before, total_,
        [text](const num::BigInt& v) {
          if (auto t = text.lock(); ui::Alive(t)) t->SetText(SlotTools::FormatGoldUnit(v, 0, 11));
        },
        [weak] {
          if (auto self = weak.lock()) self->Rolled();
        });
    roll.SetTarget(Content());
  }

  void Rolled() {
    if (!Content()) return;
    // Must be cleared before the call to Spin below, which returns at once while it is set.
    spinning_ = false;
    if (count_ > 0) {
      Spin();  // the next spin starts by itself
      return;
    }
    // Copied now because SetUpSuper, called below for the normal wheel, sets total_ back to 0.
    const num::BigInt won = total_;
    SlotTools::PopupWheelRecord& record = Record();
    if (super_) {
      record.superWon = record.superWon + won;
      Page(0, 1);
      Page(1, 1);
      Pay(won);
      SetSpinTouchable(true);
      return;
    }
    record.normalWon = record.normalWon + won;
    SetSpinTouchable(true);
    // SetUpSuper builds a new face and resets the first controller to page 0, so the page changes
    // have to come after it.
    SetUpSuper(0);
    Page(0, 1);
    Page(1, 1);
    if (auto face = WheelFace()) face->SetRotation(0);
    Pay(won);
  }

  static void Pay(const num::BigInt& won) {
    // The wheels pay at most the super sector times the clamped bet, far inside 64 bits.
    SlotTools::PopupDailyGameWin(won.FitsUInt64() ? won.ToUInt64() : 0);
  }

  void Buy() {
    // A purchase cannot begin while another awaits its answer, nor during a spin, whose face and
    // total Bought would replace.
    if (buying_ || spinning_ || !Content()) return;
    buying_ = true;
    // Closing now would lose the purchase's answer: the close waits for it.
    if (auto close = Find<ui::Button>("bt_close")) close->SetTouchable(false);
    if (auto buy = Find<ui::Button>("bt_buy")) buy->SetTouchable(false);
    SlotShop& shop = SlotShop::Inst();
    std::weak_ptr<WheelPopup> weak = weak_from_this();
    shop.Pay(kBuyTag, shop.GetBillInfo(kSuperBill), [weak](bool ok) {
      auto self = weak.lock();
      if (!self || !self->Content()) {
        core::Log::Errorf("PopupWheel: the wheel closed before the purchase answered ({})",
                          ok ? "bought, the spins are lost" : "not bought");
        return;
      }
      self->Bought(ok);
    });
  }

  // Both buttons come back whatever the answer. A failed purchase leaves the offer as it was; a
  // successful one sets up a new super face whose first spin waits for the button, while the later
  // ones follow from Rolled.
  void Bought(bool ok) {
    buying_ = false;
    if (auto close = Find<ui::Button>("bt_close")) close->SetTouchable(true);
    if (auto buy = Find<ui::Button>("bt_buy")) buy->SetTouchable(true);
    if (!ok) return;
    ++Record().purchases;
    SetUpSuper(kBoughtSpins);
  }

  void Close() {
    // A second click finds the flag set, so the window is closed and the listener called no more
    // than once.
    if (closed_) return;
    closed_ = true;
    Record().open = false;
    if (auto win = window_.lock(); ui::Alive(win)) SlotTools::ClosePopupWindow(win, true);
    if (superWheel_) superWheel_->Dispose();
    if (normalWheel_) normalWheel_->Dispose();
    superWheel_.reset();
    normalWheel_.reset();
    // Moved to a local so that the function stays valid while it runs, whatever it does to the
    // popup. A moved-from std::function has an unspecified value, hence the explicit null.
    std::function<void()> listener = std::move(listener_);
    listener_ = nullptr;
    if (listener) listener();
  }

  // Weak because the window's buttons own the popup; a strong pointer back would make a cycle that
  // frees neither.
  std::weak_ptr<ui::Window> window_;
  std::function<void()> listener_;
  uint64_t betValue_ = 0;
  std::unique_ptr<Wheel> normalWheel_;
  std::unique_ptr<Wheel> superWheel_;
  bool super_ = false;
  int count_ = 0;
  // The sum won on the current face, over all its spins so far; paid in one go when the last roll
  // ends.
  num::BigInt total_;
  bool spinning_ = false;
  bool buying_ = false;
  bool closed_ = false;
};

}  // namespace

const SlotTools::PopupWheelRecord& SlotTools::popupWheelRecord() {
  return Record();
}

void SlotTools::PopupWheel(std::function<void()> listener) {
  AddPackage("dailygame");
  ui::Ptr<ui::Window> win = CreatePopupWindow("dailygame", "Wheel", {}, true, false);
  // The listener is still called when the window has no content, so a caller waiting for the popup
  // to end can go on. The record keeps its earlier values then.
  if (!win->content()) {
    if (listener) listener();
    return;
  }
  ShowPopupWindow(win, "popup_open");
  Record() = PopupWheelRecord{};
  Record().betValue = FixedHisBet();
  Record().open = true;
  // The popup lives in its buttons' handlers, which go with the window.
  std::make_shared<WheelPopup>(win, std::move(listener))->Start();
}
