/*
 * Runs a five-by-four coin respin in which a coin is either plain or carries one of three jackpot
 * kinds, and a full board pays the grand. Kinds are drawn by weight until a jackpot coin lands;
 * from then on the draw gives plain coins. Collecting a jackpot is a coroutine: it fills and opens
 * the shared popup, then waits on _jackpotPauseSource until a tap or a timer books the win and
 * completes that source. Delayed callbacks hold a weak life token, so they do nothing once the
 * theme is gone.
 */
#include "ThemeGame/Themes/Themes/ThemePhantomRevel.h"

#include <string>

#include "SlotCore/Helper/NumberHelper.h"
#include "SlotCore/SlotCore/Data/SlotGameData.h"
#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotEvent/NewSlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEventCmd.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/GameUI/GameUIKit.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SpinPipeline.h"
#include "ThemeGame/SlotGame/Target/SlotJackpot.h"
#include "ThemeGame/SlotReel/ResetableSymbol.h"
#include "ThemeGame/SlotRespin/SlotRespinMaster.h"
#include "platform/task/Awaitables.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

namespace {

// The grand takes slot 0 in _Judgejackpot, jackpotName and the popup pages. Jackpot coins use
// their own kind, 1 to 3, as the index, so the two don't collide.
constexpr int32_t kGrand = 0;
// Seconds before a jackpot popup without its collect closes itself.
constexpr float kNoCollectClose = 3.0f;

}  // namespace

ThemePhantomRevel::ThemePhantomRevel() {
  member.columns = 5;
  member.rows = 4;
  member.coinSymbol = 5;
  member.coinFrame = 4;
  member.respins = 3;
  // Equals columns times rows, 5 x 4, so the grand needs a coin in every cell. Change it together
  // with the board size.
  member.grandCoins = 20;
  member.feature = "coin respin";
  member.endText = "IN  THE\nGHOST  CARNIVAL  RESPIN\nFEATURE";
  // Pairs of coin kind and weight. They add up to 1 here, but the draw scales to whatever the sum
  // is.
  indexProbabilities = {{0, 0.9}, {1, 0.005}, {2, 0.015}, {3, 0.08}};
}

void ThemePhantomRevel::InitSlotGame(View gameView, View effectRoot) {
  ThemeCoinBoard::InitSlotGame(std::move(gameView), std::move(effectRoot));
  std::shared_ptr<SpinPipeline> main = SpinPipeline::Main();
  if (!main) return;
  std::weak_ptr<int> token = life();
  // The pipeline may keep this listener longer than the theme lives, so the token is tested before
  // any member is touched.
  main->onRespinGameListener = [this, token] {
    if (token.expired()) return;
    SlotRespinMaster::Inst().StartRespin();
    EnterBoard();
  };
}

// [coin kinds]

int32_t ThemePhantomRevel::SelectControllerIndexByProbability() {
  if (hasTriggeredJackpot) return kPlainCoin;
  double sum = 0;
  for (const auto& [kind, p] : indexProbabilities)
    sum += p;
  if (sum <= 0) return kPlainCoin;
  // Worked example with the starting weights: x = 0.91 passes the running sums 0.9 and 0.905 and
  // stops at 0.92, which gives kind 2.
  const float x = SlotRandom::GetSlotRandom(0.0f, static_cast<float>(sum));
  float running = 0;
  for (const auto& [kind, p] : indexProbabilities) {
    running += static_cast<float>(p);
    if (running >= x) return kind;
  }
  // Reached when float rounding leaves the running sum just below x after the last entry.
  return kPlainCoin;
}

void ThemePhantomRevel::DisableAllJackpotProbability() {
  std::erase_if(indexProbabilities, [](const auto& e) { return e.first != kPlainCoin; });
  NormalizeProbabilities();
}

void ThemePhantomRevel::NormalizeProbabilities() {
  double sum = 0;
  for (const auto& [kind, p] : indexProbabilities)
    sum += p;
  // An empty list or a zero sum is left as it is, which avoids dividing by zero.
  if (indexProbabilities.empty() || sum <= 0) return;
  for (auto& [kind, p] : indexProbabilities)
    p /= sum;
}

void ThemePhantomRevel::ResetSpecialRewardState() {
  hasTriggeredJackpot = false;
}

// Takes a snapshot of the jackpot amounts. ShowJackpot_Grand later pays the _grand stored here, so
// this has to run before a grand can be shown. A jackpot name not found in the list leaves its
// field unchanged.
void ThemePhantomRevel::Bind_Jackpot_Reward() {
  SlotGame* game = SlotGame::Inst();
  if (!game) return;
  for (const auto& j : game->_jackpotList) {
    if (!j) continue;
    const uint64_t v = j->ClickCoins(j->_name, false, false, true);
    if (j->_name == "grand") _grand = v;
    if (j->_name == "major") _major = v;
    if (j->_name == "minor") _minor = v;
    if (j->_name == "mini") _mini = v;
  }
}

void ThemePhantomRevel::CoinLanded(const Cell& cell) {
  // Plain coins, and any kind outside 1 to 3, leave the draw as it was.
  if (cell.kind < 1 || cell.kind > 3) return;
  hasTriggeredJackpot = true;
  DisableAllJackpotProbability();
}

// [jackpot popups]

void ThemePhantomRevel::OpenJackpotPopup(int32_t page) {
  ui::Ptr<ui::Component> content = jackpotPopup_ ? jackpotPopup_->content() : nullptr;
  if (!content) return;
  if (ui::Ptr<ui::Controller> c = content->FindController("c1")) c->SetSelectedIndex(page);
  SlotTools::ShowPopupWindow(jackpotPopup_, "popup_open", true);
  SlotAudio::Inst().PlaySound("jackpot_bg");
  SlotAudio::Inst().PlaySound("jackpot_" + jackpotName[static_cast<size_t>(page)]);
  if (content->FindChild("collect")) OfferTap(jackpotPopupName_, "collect");
}

// The kind serves unchecked as array index and popup page, so call this only for jackpot coins.
task::Task<> ThemePhantomRevel::CollectJackpotCoin(ResetableSymbol* symbol, const Cell& cell) {
  std::weak_ptr<int> token = life();
  const int32_t j = cell.kind;
  _Judgejackpot[static_cast<size_t>(j)] = true;
  FeatureStats::Inst().Count(member.feature, "jackpot coins " + jackpotName[static_cast<size_t>(j)]);
  ui::Ptr<ui::Component> content = jackpotPopup_ ? jackpotPopup_->content() : nullptr;
  if (auto coin = content ? std::dynamic_pointer_cast<ui::TextField>(content->FindChild("Coin")) : nullptr)
    coin->SetText(NumberHelper::FormatNumber(cell.value));
  ui::Ptr<ui::SkeletonLoader> state = CellState(symbol);
  if (state) {
    state->SetVisible(true);
    SkeletonLoaderExtend::SetFirstFrame(state->statePtr());
  }
  co_await task::Millis(400);
  // The theme can be destroyed during the wait. The token lives in the coroutine frame, so testing
  // it touches no member.
  if (token.expired()) co_return;
  SlotAudio::Inst().PlaySoundLong("respin_coin_collect");
  SlotAudio::Inst().PlaySound("ring");
  // The popup opens on time whether or not the cell's animation plays.
  const float played = state ? SkeletonLoaderExtend::SafelyPlayMultiTimes(state, "pr_coin3", 2) : -1.0f;
  std::weak_ptr<ui::SkeletonLoader> weakState = state;
  // The delay is the animation time plus half a second: 2.0 gives 2.5 s, while -1, meaning nothing
  // played, counts as 0 and gives 0.5 s.
  SlotTools::LaterCall(std::max(played, 0.0f) + 0.5f, [this, token, weakState, j] {
    if (token.expired()) return;
    if (auto s = weakState.lock(); ui::Alive(s)) s->SetVisible(false);
    OpenJackpotPopup(j);
  });
  // Starts before the delayed popup opens, so the collect button is already wired when the player
  // sees it.
  co_await WaitForJackpotCollect(j, cell.value);
}

task::Task<> ThemePhantomRevel::ShowJackpot_Grand() {
  std::weak_ptr<int> token = life();
  // _isGrand is compared as a coin count, not as a flag. Short of a full board, the method only
  // pauses for half a second.
  if (_isGrand != member.grandCoins) {
    co_await task::Millis(500);
    co_return;
  }
  _Judgejackpot[kGrand] = true;
  FeatureStats::Inst().Count(member.feature, "grand boards");
  ui::Ptr<ui::Component> content = jackpotPopup_ ? jackpotPopup_->content() : nullptr;
  if (auto coin = content ? std::dynamic_pointer_cast<ui::TextField>(content->FindChild("Coin")) : nullptr)
    coin->SetText(NumberHelper::FormatNumber(_grand));
  OpenJackpotPopup(kGrand);
  co_await WaitForJackpotCollect(kGrand, _grand);
  (void)token;
}

task::Task<> ThemePhantomRevel::WaitForJackpotCollect(int32_t jackpot, uint64_t coin) {
  // A fresh source for each wait, stored before the button is wired, so that the tap completes
  // this wait and not an earlier one.
  _jackpotPauseSource = task::CompletionSource<bool>();
  task::CompletionSource<bool> source = _jackpotPauseSource;
  SetupJackpotCollectButton(jackpot, coin);
  co_await source.Wait();
}

void ThemePhantomRevel::SetupJackpotCollectButton(int32_t jackpot, uint64_t coin) {
  std::weak_ptr<int> token = life();
  ui::Ptr<ui::Component> content = jackpotPopup_ ? jackpotPopup_->content() : nullptr;
  auto button = content ? std::dynamic_pointer_cast<ui::Button>(content->FindChild("collect")) : nullptr;
  task::CompletionSource<bool> source = _jackpotPauseSource;
  if (!button) {
    // Closed without a tap, the jackpot is still owed.
    Missing(jackpotPopupName_ + "/collect");
    SlotTools::LaterCall(kNoCollectClose, [this, token, jackpot, coin] {
      if (token.expired()) return;
      AddJackpotToLedger(jackpot, coin);
      OnJackpotCollectClicked();
    });
    return;
  }
  // Shared by all copies of the handler, so a second tap can't book the same jackpot twice.
  auto done = std::make_shared<bool>(false);
  gameui::OnClick(button, [this, token, jackpot, coin, done] {
    if (token.expired() || *done) return;
    *done = true;
    // Booked before OnJackpotCollectClicked, which releases the waiting coroutine; the win is then
    // in the ledger when the flow resumes.
    AddJackpotToLedger(jackpot, coin);
    OnJackpotCollectClicked();
  });
}

void ThemePhantomRevel::OnJackpotCollectClicked() {
  WithdrawTap(jackpotPopupName_);
  if (jackpotPopup_) SlotTools::ClosePopupWindow(jackpotPopup_, false);
  // Resumes WaitForJackpotCollect. The Try form tolerates a source that is already completed.
  _jackpotPauseSource.TrySetResult(true);
  // Goes through every jackpot flagged by CollectJackpotCoin or ShowJackpot_Grand, clearing its
  // last bet amount and raising OnBetChanged once for each.
  for (size_t i = 0; i < _Judgejackpot.size(); ++i) {
    if (!_Judgejackpot[i]) continue;
    SlotGameData::ClearLastBetGetCoin(jackpotName[i]);
    NewSlotEvent::Trigger(SlotEventCmd::OnBetChanged);
  }
}
