// Index: [bar] shortcuts and holiday button · [free coins] the video button
// and the extra-coin popup · [ad gift] the panel's button · [settings] the
// menu and the language confirmation

#include "SlotCore/SlotCore/MainUI/Components/MainUIRightBar.h"

#include <any>
#include <array>
#include <memory>
#include <utility>

#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "SlotCore/Loading/SlotLoading.h"
#include "SlotCore/SDK/ADSDK.h"
#include "SlotCore/SDK/MakeArrangements.h"
#include "SlotCore/SDK/OrvelSdk.h"
#include "SlotCore/SlotCore/MainUI/MainUIKit.h"
#include "SlotCore/SlotCore/SlotActivity/SlotActivityMaster.h"
#include "SlotCore/SlotCore/SlotActivity/SlotAdGiftMaster.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotConfig/SlotConfig.h"
#include "SlotCore/SlotCore/SlotEvent/NewSlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEventCmd.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotShop/SlotBetPrice.h"
#include "SlotCore/SlotCore/SlotTimer.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/engine/World.h"
#include "platform/json/Write.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Loader.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

namespace {

using Comp = ui::Ptr<ui::Component>;

// Rows are the language the name is written in and columns the language being named, both in the
// order of the ids 0..3, so row 2, column 0 is "Inglés". Another language needs a row and a column
// here, and wider limits in LanguageId, LanguageName and the loop of the settings menu.
constexpr std::array<std::array<const char*, 4>, 4> kLanguageNames = {{
    {"English", "Traditional Chinese", "Spanish", "Portuguese"},
    {"英語", "繁體中文", "西班牙語", "葡萄牙語"},
    {"Inglés", "chino tradicional", "Español", "Portugués"},
    {"Inglês", "Chinês Tradicional", "Espanhol", "Português"},
}};

struct Holiday {
  const char* package;
  const char* icon;
};
// The order counts: BindRightBar goes through the whole list, so when both activities pass its
// checks, the later entry overwrites the title, icon and click of the earlier one.
constexpr std::array<Holiday, 2> kHolidays = {
    {{"pack_eastercarnival", "gameplay_easter"}, {"pack_christmas", "gameplay_christmas"}}};

void Participate(const char* name) {
  json::OrderedMap m;
  m.Set("event_task_name", name);
  MakeArrangements::TrackEvent("event_participate", m);
}

void TrackVideo(const char* condition, const char* mode) {
  json::OrderedMap m;
  m.Set("video_condition", condition);
  m.Set("video_mode", mode);
  MakeArrangements::TrackEventWithPlayerInfo("ads_video_trigger", m);
}

ui::Ptr<ui::Object> CoinTarget() {
  ILegacySlotGame* game = LegacySlot::SlotGame::Inst();
  return game ? game->_sCoinPosition() : nullptr;
}

// Clears the click handlers before adding the new one, so binding the same button twice does not
// run an action twice on one tap. A null button is skipped, which lets callers pass a child lookup
// straight in.
void OnClick(const ui::Ptr<ui::Button>& b, std::function<void()> fn) {
  if (!b) return;
  b->ClearClick();
  b->onClick.Add([fn = std::move(fn)](const ui::TouchEvent&) { fn(); });
}

void ShowEvent(const char* name) {
  NewSlotEvent::Trigger(SlotEventCmd::OnShowEvent, std::any(std::string(name)));
}

// Null stands for both a window that was not created and one without content, so after one check a
// caller can use content(). The window is already showing when the caller fills it in.
ui::Ptr<ui::Window> OpenPopup(const std::string& pkg, const std::string& comp) {
  ui::Ptr<ui::Window> win = SlotTools::CreatePopupWindow(pkg, comp, {}, true, false, false);
  if (!win || !win->content()) return nullptr;
  SlotTools::ShowPopupWindow(win, "popup_open", true);
  return win;
}

// Click and video handlers hold their window weakly, so a late answer finds either a living window
// to close or nothing to do.
void Close(const std::weak_ptr<ui::Window>& weak) {
  if (auto w = weak.lock(); ui::Alive(w)) SlotTools::ClosePopupWindow(w, true);
}

// The free-coin button's cooldown fill (0..1) on its bar.
void Fill(const ui::Ptr<ui::Button>& b, double amount) {
  // Maps the 0..1 amount onto the bar's own range: on a bar from 0 to 100, an amount of 0.25 sets
  // 25.
  auto bar = b ? b->Child<ui::ProgressBar>("bar") : nullptr;
  if (bar) bar->SetValue(bar->min() + amount * (bar->max() - bar->min()));
}

// Draws one step of the cooldown; left has the unit of kFreeCoinCooldown. With 75 of 300 left the
// bar stands at (300 - 75) / 300 = 0.75 and the button shows index 1. At zero or below, the bar is
// full and index 0 marks the button as ready again.
void CooldownTick(const std::weak_ptr<ui::Button>& weak, int32_t left) {
  auto b = weak.lock();
  if (!b || !ui::Alive(b)) return;
  if (left > 0) {
    Fill(b,
         static_cast<double>(MainUIRightBar::kFreeCoinCooldown - left) / MainUIRightBar::kFreeCoinCooldown);
    mainui::SetIndex(b, 0, 1);
    return;
  }
  // Counterpart of the 0 stored when the video is paid. BindFreeCoin and its click go by the
  // timer, not by this value.
  mainui::Default().SetInt(MainUIRightBar::kFreeCoinCount, 1);
  Fill(b, 1);
  mainui::SetIndex(b, 0, 0);
}

// On is the page "up" and off is "down"; swapping them would show each setting reversed.
void SetSwitch(const ui::Ptr<ui::Button>& b, bool on) {
  if (b && b->numControllers() > 0) b->GetController(0)->SetSelectedPage(on ? "up" : "down");
}

}  // namespace

// [SECTION] bar

void MainUIRightBar::BindRightBar(const ui::Ptr<ui::Component>& view) {
  if (!view) return;
  if (auto holiday = view->Child<ui::Button>("gameplayer")) {
    // Hidden first, so the button stays out of sight unless an activity below passes the checks.
    holiday->SetVisible(false);
    for (const Holiday& h : kHolidays) {
      std::shared_ptr<SlotHotMaster> act = SlotActivityMaster::Inst().GetHotMaster(h.package);
      if (!act || !act->IsUnlocked()) continue;
      // CheckCatch has to run before isCatch and Valid() are read, as the decision to show the
      // button rests on both.
      act->CheckCatch();
      if (!act->isCatch || !act->Valid()) continue;
      holiday->SetVisible(true);
      mainui::SetText(holiday, "title", act->type);
      if (auto icon = holiday->Child<ui::Loader>("icon")) icon->SetUrl(std::string("ui://common/") + h.icon);
      // Asked at the tap: a refresh since the binding replaced the activity.
      OnClick(holiday, [package = act->PackageName()] {
        if (auto a = SlotActivityMaster::Inst().GetHotMaster(package)) a->Show();
      });
    }
  }
  OnClick(view->Child<ui::Button>("lv"), [] {
    const SlotPlayer* p = SlotPlayer::Inst();
    // GetLevel() runs one below the level named in the toast: 3 gives 4 > 4 and the toast, 4 gives
    // 5 > 4 and the event. Without a player the toast shows too.
    if (p && p->GetLevel() + 1 > 4)
      ShowEvent("LEVEL CHALLENGE");
    else
      OrvelSdk::Instance().Toast("Unlock at level 5");
  });
  OnClick(view->Child<ui::Button>("et"), [] { ShowEvent("ENDLESS TREASURE"); });
  OnClick(view->Child<ui::Button>("fanpage"), [] {
    Participate("fanpage");
    const std::string& url = SlotConfig::Inst().getFaceBookUrl();
    engine::World* world = engine::World::Current();
    if (url.empty() || !world)
      SlotConfig::Inst().GotoFackBookURL();
    else
      world->app().OpenUrl(url);
  });
  OnClick(view->Child<ui::Button>("pig"), [] {
    Participate("pig");
    SlotUIMaster::Inst().Trigger(SlotUIMSG::COIN_PIG);
  });
  for (const char* soon : {"vip", "fish", "inbox"})
    OnClick(view->Child<ui::Button>(soon), [] { OrvelSdk::Instance().Toast("comming soon"); });
  if (auto setting = view->Child<ui::Button>("bt_setting")) {
    setting->sound = "ui://common/button_setting";
    // The handler keeps a plain this, so the MainUIRightBar has to outlive the buttons of the view
    // it was bound to. The free-coin handlers rely on the same.
    OnClick(setting, [this] { PopupSettingMenu(); });
  }
  BindFreeCoin(view->Child<ui::Button>("freecoin"));
  BindNewAdGift(view->Child<ui::Button>("gifts"));
}

// [SECTION] free coins

uint64_t MainUIRightBar::FreeCoinAmount() {
  // Whole-number division drops the remainder: a price entry of 1234567 coins gives 123456. The
  // labels and the payouts all call this, and a payout asks again at its own moment instead of
  // reusing the number on the label.
  return SlotBetPrice::Inst().GetCoin("$0.99") / 10;
}

void MainUIRightBar::BindFreeCoin(const ui::Ptr<ui::Button>& button) {
  if (!button) return;
  mainui::SetText(button, "coin", SlotTools::FormatGoldUnit(num::BigInt(FreeCoinAmount()), 0, 11));
  std::weak_ptr<ui::Button> weak = button;
  SlotTimer& timer = SlotTimer::Inst();
  // The timer is not tied to one view, so a view built during a cooldown joins the running
  // countdown. Otherwise the button starts out full and ready.
  if (timer.IsTick(kFreeCoinTimer)) {
    timer.Tick(button, kFreeCoinTimer, [weak](int32_t left) { CooldownTick(weak, left); });
  } else {
    Fill(button, 1);
    mainui::SetIndex(button, 0, 0);
  }
  // The offer is reported as shown only while the button stands at index 0, the ready state.
  if (button->numControllers() > 0 && button->GetController(0)->selectedIndex() == 0)
    TrackVideo("show_button", "ad gifts");
  OnClick(button, [this, weak] {
    Participate("ad gifts");
    // Checked at the tap, since both the cooldown and the supply of videos may have changed after
    // the binding. One toast answers both cases.
    if (SlotTimer::Inst().IsTick(kFreeCoinTimer) || !ADSDK::HasRewardedAd()) {
      SlotTools::PopupToast(0);
      return;
    }
    SlotTools::ShowRewardAd("ad gifts", [this, weak](bool paid) {
      auto b = weak.lock();
      // A second answer of the same video (its close) or a late one pays nothing.
      if (!paid || SlotTimer::Inst().IsTick(kFreeCoinTimer)) return;
      TrackVideo("click_video", "ad gifts");
      mainui::Default().SetInt(kFreeCoinCount, 0);
      const uint64_t coins = FreeCoinAmount();
      // The gold is credited before the button is looked at, so a player who left the lobby view
      // during the video is still paid. The animation below then just has no starting object.
      if (SlotPlayer* p = SlotPlayer::Inst()) p->UpdateGold(num::BigInt(coins));
      // Restarting the timer belongs to the payout: the check at the top of this callback relies
      // on it to turn away a second answer.
      SlotTimer& t = SlotTimer::Inst();
      t.Remove(kFreeCoinTimer);
      t.Travel(kFreeCoinTimer, kFreeCoinCooldown);
      SlotTools::CollectCoinUI(
          b && ui::Alive(b) ? b : nullptr, CoinTarget(), coins, {},
          [this](bool done) {
            if (done) PopupFreeCoin();
          },
          {}, "prop_coins", 10, "common", 1.5f, 0);
      // From here on it is only display work; the payment and the cooldown are already done.
      if (!b || !ui::Alive(b)) return;
      mainui::SetIndex(b, 0, 1);
      Fill(b, 0);
      // Needed even if the binding had joined a countdown: that one has ended, and a button bound
      // while ready had none.
      t.Tick(b, kFreeCoinTimer, [weak](int32_t left) { CooldownTick(weak, left); });
    });
  });
}

// Follow-up offer, opened when the coin animation of the first video reports done. It pays
// FreeCoinAmount once more and neither reads nor restarts the cooldown timer.
void MainUIRightBar::PopupFreeCoin() {
  ui::Ptr<ui::Window> win = OpenPopup("common", "Popup_ExtraCoin");
  if (!win) return;
  Comp content = win->content();
  mainui::SetText(content, "coin", SlotTools::FormatGoldUnit(num::BigInt(FreeCoinAmount()), 0, 11));
  TrackVideo("show_button", "popup_extracoin");
  auto btn = content->Child<ui::Button>("bt_collect");
  std::weak_ptr<ui::Window> weakWin = win;
  std::weak_ptr<ui::Button> weakBtn = btn;
  OnClick(btn, [weakWin, weakBtn] {
    // Sent before the check for an available video, so this counts taps. The lobby button sends
    // its "click_video" only after a paid video, so the two figures are not alike.
    TrackVideo("click_video", "popup_extracoin");
    if (!ADSDK::HasRewardedAd()) {
      SlotTools::PopupToast(0);
      return;
    }
    SlotTools::ShowRewardAd("popup_extracoin", [weakWin, weakBtn](bool paid) {
      auto b = weakBtn.lock();
      if (!paid || !b || !ui::Alive(b)) return;
      // Cleared once a video has paid, so further taps start no other one. An unpaid answer
      // returns above and leaves the button working for another try.
      b->ClearClick();
      const uint64_t coins = FreeCoinAmount();
      if (SlotPlayer* p = SlotPlayer::Inst()) p->UpdateGold(num::BigInt(coins));
      // Shared by the copies of the callback, so that if the animation reports more than once,
      // just the first report closes the window.
      auto closed = std::make_shared<bool>(false);
      SlotTools::CollectCoinUI(
          b, CoinTarget(), coins, {},
          [weakWin, closed](bool) {
            if (*closed) return;
            *closed = true;
            Close(weakWin);
          },
          {}, "prop_coins", 10, "common", 1.5f, 0);
    });
  });
}

// [SECTION] ad gift

void MainUIRightBar::BindNewAdGift(const ui::Ptr<ui::Button>& button) {
  SlotAdGiftMaster::Inst().CheckTime();
  std::weak_ptr<ui::Button> weak = button;
  OnClick(button, [weak] {
    if (auto b = weak.lock())
      if (auto ttt = b->FindChild("ttt")) ttt->SetVisible(true);
    SlotAdGiftMaster::Inst().Popup();
  });
  SlotUIMaster& bus = SlotUIMaster::Inst();
  bus.BindUI(SlotUIMSG::SHOW_VIDEO_AD_COIN,
             [](const std::any&, SlotNextAction) { SlotAdGiftMaster::Inst().Popup(); });
  // The handler sits on the message bus rather than on the button, so it can be called after the
  // view is gone; hence the weak pointer and the check.
  bus.BindUI(SlotUIMSG::RED_COUNT_AD_GIFT, [weak](const std::any&, SlotNextAction) {
    auto b = weak.lock();
    if (!b || !ui::Alive(b)) return;
    const int32_t left = SlotAdGiftMaster::Inst().GetRedCount();
    auto badge = b->FindChild("n8");
    auto num = b->Child<ui::TextField>("num");
    if (badge) badge->SetVisible(left != 0);
    // At 0 the number is hidden and its old text left alone; the next count other than 0 writes
    // the text anew.
    if (num) {
      num->SetVisible(left != 0);
      if (left != 0) num->SetText(std::to_string(left));
    }
  });
  // Draws the badge once right after binding, as it would otherwise keep the look of its layout
  // until the next message.
  bus.Trigger(SlotUIMSG::RED_COUNT_AD_GIFT);
}

// [SECTION] settings

int32_t MainUIRightBar::LanguageId() {
  // A preference that was never set reads 0, English. A stored -1 or 4 also gives 0 but stays in
  // the store, so the warning returns with every call until a language is picked.
  const int32_t id = core::Prefs::Inst().GetInt(kLanguageKey, 0);
  if (id >= 0 && id < 4) return id;
  core::Log::Warningf("settings: \"{}\" {} is not a language; English is shown", kLanguageKey, id);
  return 0;
}

// The two arguments fail differently: an unknown current language falls back to the English row,
// an unknown picked one gives an empty string. So (7, 2) gives "Spanish" and (1, 9) gives "".
std::string MainUIRightBar::LanguageName(int32_t current, int32_t picked) {
  if (current < 0 || current > 3) current = 0;
  if (picked < 0 || picked > 3) return {};
  return kLanguageNames[static_cast<size_t>(current)][static_cast<size_t>(picked)];
}

void MainUIRightBar::PopupSettingMenu() {
  ui::Ptr<ui::Window> win = OpenPopup("Common", "SettingMenu");
  if (!win) return;
  Comp content = win->content();
  struct Switch {
    const char* name;
    bool (*get)();
    void (*set)(bool);
  };
  // The lambdas capture nothing, so they fit plain function pointers. Each click handler keeps its
  // own copy of the entry, since this array ends with the method.
  const std::array<Switch, 3> switches = {{
      {"Sound", [] { return SlotAudio::Inst()._soundOn; }, [](bool on) { SlotAudio::Inst().SetSoundOn(on); }},
      {"Music", [] { return SlotAudio::Inst()._musicOn; }, [](bool on) { SlotAudio::Inst().SetMusicOn(on); }},
      {"Vibrate", [] { return SlotAudio::Inst()._vibrateOn; },
       [](bool on) { SlotAudio::Inst().SetVibrateOn(on); }},
  }};
  for (const Switch& sw : switches) {
    auto b = content->Child<ui::Button>(sw.name);
    if (!b) continue;
    b->sound = "ui://common/button_on_off";
    SetSwitch(b, sw.get());
    std::weak_ptr<ui::Button> weak = b;
    const bool isSound = std::string_view(sw.name) == "Sound";
    OnClick(b, [weak, sw, isSound] {
      // The new state comes from SlotAudio at the tap, not from the page the button shows, so the
      // two cannot drift apart.
      const bool on = !sw.get();
      sw.set(on);
      if (auto bb = weak.lock()) SetSwitch(bb, on);
      // The click's own sound was muted while sound was off.
      if (on && isSound) SlotAudio::Inst().PlaySound("button_on_off");
    });
  }

  // The language list: its first controller shows the chosen entry, the
  // entries "0".."3" pick.
  Comp language = content->Child<ui::Component>("language");
  if (language) {
    const int32_t current = LanguageId();
    mainui::SetIndex(language, 0, current);
    std::weak_ptr<ui::Component> weakList = language;
    for (int32_t i = 0; i < 4; ++i) {
      OnClick(language->Child<ui::Button>(std::to_string(i)), [weakList, i] {
        auto list = weakList.lock();
        if (!list || !ui::Alive(list)) return;
        const int32_t now = LanguageId();
        if (i == now) {
          mainui::SetIndex(list, 0, now);
          return;
        }
        // The list shows the pick before it is confirmed. The preference is still the old one, so
        // undoing means setting the index back.
        mainui::SetIndex(list, 0, i);
        ui::Ptr<ui::Window> sure = OpenPopup("common", "Popup_language_sure");
        if (!sure) {
          mainui::SetIndex(list, 0, now);
          return;
        }
        Comp c = sure->content();
        // Written in the language still in use: from English (0), picking 2 puts "Spanish" into
        // the question.
        if (auto t = c->Child<ui::TextField>("exit_text")) t->SetVar("language", LanguageName(now, i));
        std::weak_ptr<ui::Window> weakSure = sure;
        // Declines the change: nothing has been stored, so LanguageId() still gives the old entry
        // to return to.
        OnClick(c->Child<ui::Button>("bt_exit"), [weakSure, weakList] {
          Close(weakSure);
          if (auto l = weakList.lock(); ui::Alive(l)) mainui::SetIndex(l, 0, LanguageId());
        });
        // Despite its name this button confirms. The pick is stored and saved before the restart,
        // so that the game comes up with it.
        OnClick(c->Child<ui::Button>("bt_cancel"), [i] {
          core::Prefs::Inst().SetInt(kLanguageKey, i);
          core::Prefs::Inst().Save();
          SlotLoading::Inst().Restart();
        });
      });
    }
  }
  OnClick(content->Child<ui::Button>("Code"), [this] { PopupCode(); });
  OnClick(content->Child<ui::Button>("privacy"), [] { SlotConfig::Inst().GotoPrivacyURL(); });
  OnClick(content->Child<ui::Button>("terms"), [] { SlotConfig::Inst().GotoTermURL(); });
}
