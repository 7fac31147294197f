// The coin-rescue offer: after a heavy loss, coins for a rewarded video.

#include <algorithm>
#include <memory>
#include <utility>

#include "SlotCore/SDK/ADSDK.h"
#include "SlotCore/SDK/MakeArrangements.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/GameUI/GameUIKit.h"
#include "ThemeGame/GameUI/SlotGameUI.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "platform/json/Write.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

namespace {

// Smallest offer in coins; it also applies when the rescue base is zero or negative.
constexpr uint64_t kFloor = 10000;

void TrackVideo(const char* condition) {
  json::OrderedMap m;
  m.Set("video_condition", condition);
  m.Set("video_mode", "coin_rescue");
  MakeArrangements::TrackEventWithPlayerInfo("ads_video_trigger", m);
}

// 50% of the rescue base, one point more per declined offer, at most 60%.
uint64_t RescueAmount(const SlotPlayer& p) {
  // With no declined offers and a base of 1000000 the amount is 500000. After 25 declines the
  // ratio would be 0.75 and is held at 0.6. A base of 15000 gives 7500, which the floor lifts to
  // 10000.
  const double ratio = std::min(0.5 + 0.01 * p.rescurePellorCount, static_cast<double>(0.6f));
  const double base = static_cast<double>(p.rescureCoinStart.ToFloatSingle());
  const double amount = ratio * base;
  // Casting a double beyond the uint64_t range is undefined, so amounts from 1.8e19 up, just under
  // that range's end, become the largest value instead.
  const uint64_t coins = amount <= 0 ? 0 : amount >= 1.8e19 ? UINT64_MAX : static_cast<uint64_t>(amount);
  return std::max(coins, kFloor);
}

// Counts the refusal, which makes the next offer one point better, and then lets the caller go on.
// The listener runs even when there is no player.
void Decline(const std::function<void()>& listener) {
  if (SlotPlayer* p = SlotPlayer::Inst()) {
    ++p->rescurePellorCount;
    p->UpdateTodadyStartCoin();
  }
  if (listener) listener();
}

}  // namespace

void SlotGameUI::PopupRescuePrize(std::function<void()> listener) {
  // Runs once, whichever way the offer ends.
  auto pending = std::make_shared<std::function<void()>>(std::move(listener));
  auto done = [pending] {
    // The copies of this lambda share one listener. It is moved out and cleared before the call,
    // so a second call finds it empty.
    std::function<void()> run = std::move(*pending);
    *pending = nullptr;
    if (run) run();
  };
  SlotPlayer* player = SlotPlayer::Inst();
  if (!player || !ui::Alive(_gameRoot) || !_gameRoot->onStage()) {
    // Nobody to offer it to: declined, as its close button would.
    Decline(done);
    return;
  }
  // Shared by the close callback and the video answer: whichever comes first settles the offer.
  auto decided = std::make_shared<bool>(false);
  ui::Ptr<ui::Window> win = SlotTools::CreatePopupWindow(
      "gameui", "Popup_coin_rescue",
      [decided, done] {
        // Closing the window after a paid video must not count as a decline.
        if (*decided) return;
        *decided = true;
        Decline(done);
      },
      true, false, false);
  ui::Ptr<ui::Component> content = win ? win->content() : nullptr;
  if (!content) {
    Decline(done);
    return;
  }
  SlotTools::ShowPopupWindow(win, "popup_open", true);
  // Computed once and captured by the click handler, so the player is paid the very amount the
  // window showed.
  const uint64_t coin = RescueAmount(*player);
  gameui::SetText(gameui::Need<ui::TextField>(content, "coin"), gameui::CoinText(coin));
  TrackVideo("show_button");
  auto getBtn = gameui::Need<ui::Button>(content, "bt_collect_2");
  // The window holds the button and the button its handler; weak references keep the handler from
  // holding both alive.
  std::weak_ptr<ui::Window> weakWin = win;
  std::weak_ptr<ui::Button> weakBtn = getBtn;
  gameui::OnClick(getBtn, [weakWin, weakBtn, coin, decided, done] {
    TrackVideo("click_video");
    if (!ADSDK::HasRewardedAd()) {
      SlotTools::PopupToast(0);
      return;
    }
    SlotTools::ShowRewardAd("coin_rescue", [weakWin, weakBtn, coin, decided, done](bool rewarded) {
      auto w = weakWin.lock();
      // A failed or closed video leaves the offer open; an answer for an offer
      // already decided pays nothing.
      if (!rewarded || *decided || !ui::Alive(w) || !w->showing()) return;
      *decided = true;
      SlotPlayer* p = SlotPlayer::Inst();
      if (!p) return;
      // An accepted offer starts the ratio again at 50%.
      p->rescurePellorCount = 0;
      // Paid before the coin animation, whose end only closes the window and lets the caller go
      // on.
      p->UpdateGold(num::BigInt(coin), true);
      FeatureStats::Inst().Reward("coin rescue", "video", num::BigInt(coin));
      SlotGame* game = SlotGame::Inst();
      SlotTools::CollectCoinUI(
          weakBtn.lock(), game ? game->_sCoinPosition() : nullptr, coin, {},
          [weakWin, done](bool end) {
            if (!end) return;
            // Taken after the gold was added, so the refreshed start value can count the rescue
            // coins.
            if (SlotPlayer* q = SlotPlayer::Inst()) q->UpdateTodadyStartCoin();
            if (auto w2 = weakWin.lock(); ui::Alive(w2)) SlotTools::ClosePopupWindow(w2, true);
            done();
          },
          {}, "prop_coins", 10, "common", 1.5f, 0);
    });
  });
}
