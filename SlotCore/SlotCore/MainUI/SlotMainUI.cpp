/*
 * Binds a fresh lobby view to long-lived bars and activities, and opens the lobby's one-off
 * popups. Init stores the view, refreshes the activities, registers the event handlers and only
 * then hands the view to the bars; Destroy undoes this by dropping the event groups before the
 * view is disposed. The prize popups share one shape: open a window, credit the reward on the
 * button's tap, then close the window once the coin flight reports that it is done. Handlers that
 * can outlive a window, button or activity hold it weakly and check it again when they run.
 */
#include "SlotCore/SlotCore/MainUI/SlotMainUI.h"

#include <memory>
#include <utility>

#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "SlotCore/Loading/SlotLoading.h"
#include "SlotCore/RateUs/SlotRateUs.h"
#include "SlotCore/SDK/MakeArrangements.h"
#include "SlotCore/SlotCore/PopupQueue.h"
#include "SlotCore/SlotCore/SlotActivity/SlotActivityMaster.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotEvent/NewSlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEventCmd.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotShop/SlotShop.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/core/Lazy.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/json/Write.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controller.h"
#include "platform/ui/TextField.h"

namespace {

SlotDB& Default() {
  return SlotDB::Inst("default");
}

// Sends the event each time it is called and keeps no record of having done so; being sent once
// rests on the guards in the callers.
void FirstTrigger(const char* action) {
  json::OrderedMap m;
  m.Set("action_type", action);
  MakeArrangements::TrackEvent("first_trigger", m);
}

// Where flying coins land. It is null when no game is loaded, so whoever uses it must accept a
// flight without a target.
ui::Ptr<ui::Object> CoinTarget() {
  ILegacySlotGame* game = LegacySlot::SlotGame::Inst();
  return game ? game->_sCoinPosition() : nullptr;
}

// A lobby popup as every lobby popup is made; null (logged by the kit) when it cannot be.
ui::Ptr<ui::Window> OpenPopup(const std::string& pkg, const std::string& comp) {
  ui::Ptr<ui::Window> win = SlotTools::CreatePopupWindow(pkg, comp, {}, true, false, false);
  // Testing the content here as well lets callers use win->content() without a check once they
  // hold a non-null window.
  if (!win || !win->content()) return nullptr;
  SlotTools::ShowPopupWindow(win, "popup_open", true);
  return win;
}

}  // namespace

SlotMainUI& SlotMainUI::Inst() {
  return core::Lazy<SlotMainUI>::Inst();
}

SlotMainUI::SlotMainUI()
    : _topBar(std::make_unique<MainUITopBar>()),
      _downBar(std::make_unique<MainUIDownBar>()),
      _rightBar(std::make_unique<MainUIRightBar>()),
      _themeList(std::make_unique<MainUIThemeList>()) {}

void SlotMainUI::Init(ui::Ptr<ui::Component> view) {
  _view = std::move(view);
  // A null view is tolerated: both children become null and the steps that need them are skipped
  // below.
  ui::Ptr<ui::Component> topBar = _view ? _view->Child<ui::Component>("TopBar") : nullptr;
  ui::Ptr<ui::Component> downBar = _view ? _view->Child<ui::Component>("DownBar") : nullptr;

  SlotActivityMaster& acts = SlotActivityMaster::Inst();
  // The activities are refreshed and initialised before BindBingo, which looks its activity up in
  // the same master.
  acts.RefreshHotMaster();
  acts.InitHotMaster();

  BindBingo(_view);

  // The activities are asked for when the event comes: a refresh since the
  // lobby was built has replaced them.
  SlotEvent::RegisterEvent("mainui", "popupHotActivity", [](const UniValue&) {
    // The handler reads the activity list when the event fires. Ended or invalid activities are
    // passed over, unlocked ones are queued as popups, and locked ones only get a flag in the
    // store.
    Default().SetBool("popup-hot-window-per", true);
    for (const auto& m : SlotActivityMaster::Inst().GetActHotMaster()) {
      if (!m->Valid() || m->end) continue;
      if (m->IsUnlocked()) {
        // The popup runs later from the queue, by which time a refresh may have replaced the
        // activity. The weak pointer then fails to lock and the queued step does nothing, instead
        // of keeping a stale activity alive.
        std::weak_ptr<SlotHotMaster> weak = m;
        PopupQueue::Inst().PushFrontWindow([weak] {
          if (auto a = weak.lock()) a->PopupStart(nullptr);
        });
      } else {
        // The store key is the package name with the suffix joined directly to it, without a
        // separator. Whoever reads the flag must build it the same way.
        Default().SetBool(m->package + "isCanPopupLater", true);
      }
    }
  });
  // Differs from the handler above in two ways: locked activities are skipped without a flag, and
  // unlocked ones start through PopupLater.
  SlotEvent::RegisterEvent("mainui", "popupHotActivityLater", [](const UniValue&) {
    for (const auto& m : SlotActivityMaster::Inst().GetActHotMaster()) {
      if (!m->Valid() || m->end || !m->IsUnlocked()) continue;
      std::weak_ptr<SlotHotMaster> weak = m;
      PopupQueue::Inst().PushFrontWindow([weak] {
        if (auto a = weak.lock()) a->PopupLater();
      });
    }
  });

  // The bottom bar before the list: both register "OnBuyFirstPurchase", the bar clearing it first.
  if (topBar) _topBar->Init(topBar);
  if (downBar) _downBar->Init(downBar);
  _rightBar->Init(_view);
  if (_view) _themeList->Init(_view);
  // The first purchase refreshes the activities under the open lobby.
  std::weak_ptr<ui::Component> weakView = _view;
  // Holds the view weakly because the registration can outlast it: after Destroy the lock or the
  // Alive test fails and nothing is bound to a disposed view.
  NewSlotEvent::Register(SlotEventCmd::OnBuyFirstPurchase, [weakView] {
    if (auto v = weakView.lock(); ui::Alive(v)) BindBingo(v);
  });
  SlotRateUs::BindRateUs();
}

// Shows or hides the bingo button to match its activity and fills in the icon only when that is
// valid. It runs at Init and again after the first purchase, so it must stay repeatable on the
// same view. Without the activity or the button it changes nothing.
void SlotMainUI::BindBingo(const ui::Ptr<ui::Component>& view) {
  std::shared_ptr<SlotHotMaster> bingo = SlotActivityMaster::Inst().GetHotMaster("pack_bingo");
  ui::Ptr<ui::Button> bingoBtn = view ? view->Child<ui::Button>("bingo") : nullptr;
  if (!bingo || !bingoBtn) return;
  bingoBtn->SetVisible(bingo->Valid());
  if (bingo->Valid()) bingo->InitIcon(bingoBtn, false);
}

void SlotMainUI::Destroy() {
  // The event groups go first, so that no handler from them can be triggered while the view is
  // being taken apart.
  for (const char* group : {"world-quest", "mainui", "game"})
    SlotEvent::Remove(group);
  _downBar->Destroy();
  // Makes a second call harmless: the first one resets _view, so later calls stop here.
  if (!_view) return;
  _view->RemoveFromParent();
  _view->Dispose();
  _view.reset();
  // These objects are disposed one by one because they need not be children of the view. Clearing
  // the list afterwards keeps the next visit from touching disposed objects.
  for (auto& obj : images) {
    if (!obj) continue;
    obj->RemoveFromParent();
    obj->Dispose();
  }
  images.clear();
}

void SlotMainUI::PopupNewPrize(bool old) {
  ui::Ptr<ui::Window> win = OpenPopup("pack_guide", "pack_guide");
  if (!win) return;
  SlotAudio::Inst().PlaySoundLong("Welcome");
  ui::Ptr<ui::Component> content = win->content();
  ui::Ptr<ui::Component> coin = content->Child<ui::Component>("coin");
  if (coin)
    if (auto text = coin->Child<ui::TextField>("coin"))
      text->SetText(SlotTools::FormatGoldUnit(num::BigInt(kNewPrize), 0, 11));
  auto btn = content->Child<ui::Button>("bt_collect");
  if (!btn) return;
  std::weak_ptr<ui::Window> weak = win;
  std::weak_ptr<ui::Button> weakBtn = btn;
  btn->onClick.Add([weak, weakBtn, coin, old](const ui::TouchEvent&) {
    auto b = weakBtn.lock();
    // The button's touchable flag doubles as the paid marker: it is cleared below before the gold
    // is added, so a second tap during the coin flight leaves here and pays nothing.
    if (!b || !b->touchable()) return;
    Default().SetBool("slot-guide-prize", false);
    FirstTrigger("welcome_bonus");
    b->SetTouchable(false);
    // The balance changes at the tap, not when the coins land. An interrupted animation therefore
    // costs the player nothing.
    if (SlotPlayer* player = SlotPlayer::Inst()) player->UpdateGold(num::BigInt(kNewPrize));
    // Coins start from the picture inside the coin panel, or from the button if the panel or the
    // picture is absent.
    ui::Ptr<ui::Object> start = coin ? coin->GetChild("n6") : nullptr;
    SlotTools::CollectCoinUI(
        start ? start : ui::Ptr<ui::Object>(b), CoinTarget(), kNewPrize, {},
        [weak, old](bool done) {
          if (!done) return;
          if (auto w = weak.lock(); ui::Alive(w)) SlotTools::ClosePopupWindow(w, true);
          // The spin guide starts only after the coins have landed and the window was told to
          // close. It is left out when old is set.
          if (!old) SlotEvent::Trigger("guide-spin", UniValue(0));
        },
        {}, "prop_coins", 10, "common", 1.5f, 0);
  });
}

void SlotMainUI::PopupBackPrize() {
  // The package has to load before a window can be made from it; if it does not, no popup appears.
  if (!SlotTools::AddPackage("sale_back")) return;
  ui::Ptr<ui::Window> win = OpenPopup("sale_back", "sale_back");
  if (!win) return;
  ui::Ptr<ui::Component> content = win->content();
  // Computed once at opening and captured by the button, so label and payout agree even if the bet
  // history changes meanwhile. A HistoryBet of 5,000 gives 100,000 coins.
  const uint64_t coins = 20 * SlotTools::HistoryBet();
  // Slot 3 stood for a prize nothing pays; it stays hidden rather than promise it.
  const std::string texts[4] = {SlotTools::FormatGoldUnit(num::BigInt(coins)), "100", "", "2"};
  for (int i = 0; i < 4; ++i) {
    auto prop = content->Child<ui::Component>("prop_" + std::to_string(i + 1));
    if (!prop) continue;
    // The array is zero-based and the children are named from 1, so index 2 is "prop_3".
    if (i == 2) {
      prop->SetVisible(false);
      continue;
    }
    if (auto nu = prop->Child<ui::TextField>("nu")) nu->SetText(texts[i]);
  }
  auto btn = content->Child<ui::Button>("btn_free");
  if (!btn) return;
  std::weak_ptr<ui::Window> weak = win;
  std::weak_ptr<ui::Button> weakBtn = btn;
  btn->onClick.Add([weak, weakBtn, coins](const ui::TouchEvent&) {
    auto b = weakBtn.lock();
    if (!b) return;
    // Removing the handler on the first tap makes the gift payable once per window.
    b->ClearClick();
    // The 2 tickets and 100 diamonds must match the texts set above for prop_4 and prop_2; they
    // are separate literals.
    SlotShop::Inst().AddTicketCount(2);
    SlotShop::Inst().AddDiamondCount(100);
    SlotUIMaster::Inst().Trigger(SlotUIMSG::DIAMOND, std::any(static_cast<int64_t>(100)));
    if (SlotPlayer* player = SlotPlayer::Inst()) player->UpdateGold(num::BigInt(coins));
    SlotTools::CollectCoinUI(
        b, CoinTarget(), coins, {},
        [weak](bool done) {
          if (!done) return;
          if (auto w = weak.lock(); ui::Alive(w)) SlotTools::ClosePopupWindow(w, true);
          // Raised only when the flight is done and after the close call, so that the daily box
          // does not open over this window.
          SlotUIMaster::Inst().Trigger(SlotUIMSG::POPUP_DAILY_BOX, std::any(int32_t{1}));
        },
        {}, "prop_coins", 10, "common", 1.5f, 0);
  });
}

void SlotMainUI::PopupSurvery(std::function<void()> listener) {
  ui::Ptr<ui::Window> win = OpenPopup("common", "Popup_Survey");
  if (!win) return;
  ui::Ptr<ui::Component> content = win->content();
  if (content->numControllers() > 0)
    content->GetController(0)->SetSelectedIndex(core::Prefs::Inst().GetInt("language-id", 0));
  std::weak_ptr<ui::Window> weak = win;
  // Both buttons hold copies of the answer lambda, so the flag lives on the heap, where the copies
  // share it. A plain captured bool would let each button answer once.
  auto once = std::make_shared<bool>(false);
  auto answer = [weak, once, listener](bool newPlayer) {
    if (*once) return;
    *once = true;
    // "new-bird" is written in both cases, "new-bird-guide" only for a new player.
    if (newPlayer) {
      Default().SetBool("new-bird", true);
      Default().SetBool("new-bird-guide", true);
    }
    if (auto w = weak.lock(); ui::Alive(w)) SlotTools::ClosePopupWindow(w, true);
    if (!newPlayer) Default().SetBool("new-bird", false);
    FirstTrigger(newPlayer ? "survey_go" : "survey_skip");
    // The listener comes last, so it finds the flags stored and the window already told to close.
    if (listener) listener();
  };
  if (auto b = content->Child<ui::Button>("bt_new"))
    b->onClick.Add([answer](const ui::TouchEvent&) { answer(true); });
  if (auto b = content->Child<ui::Button>("bt_old"))
    b->onClick.Add([answer](const ui::TouchEvent&) { answer(false); });
}

void SlotMainUI::PopupNetWorkError() {
  OpenPopup("Common", "Popup_NetWork");
}

void SlotMainUI::TriggerHeadIconGuide() {
  _topBar->TriggerHeadIconGuide();
}
