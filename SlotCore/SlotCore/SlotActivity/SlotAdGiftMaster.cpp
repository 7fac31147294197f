// Index: [model] day check, reset, record · [panel] opening, cells, counter,
// countdown · [spin] button, light run, landing · [prize] the gift popup ·
// [bar] the video bar and its steps

#include "SlotCore/SlotCore/SlotActivity/SlotAdGiftMaster.h"

#include <fmt/format.h>

#include <algorithm>
#include <any>
#include <utility>

#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "SlotCore/SDK/ADSDK.h"
#include "SlotCore/SDK/MakeArrangements.h"
#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "SlotCore/SlotCore/SlotShop/SlotShop.h"
#include "SlotCore/SlotCore/SlotTimer.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "SlotCore/SlotCore/TweenHelper.h"
#include "platform/core/Lazy.h"
#include "platform/core/Log.h"
#include "platform/json/Write.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Input.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

namespace {

using Comp = ui::Ptr<ui::Component>;

// The small helpers here accept a null component and skip a child or controller that is not there,
// so a panel with a missing piece still opens with the rest.
void Page(const Comp& c, int ctl, std::string_view page) {
  if (c && c->numControllers() > ctl) c->GetController(ctl)->SetSelectedPage(page);
}

void PageNamed(const Comp& c, std::string_view ctl, std::string_view page) {
  if (!c) return;
  if (auto k = c->GetController(ctl)) k->SetSelectedPage(page);
}

// A missing controller gives an empty page name, which equals none of the pages compared against.
std::string PageOf(const Comp& c, std::string_view ctl) {
  auto k = c ? c->GetController(ctl) : nullptr;
  return k ? k->selectedPage() : std::string();
}

void Text(const Comp& c, const char* name, const std::string& text) {
  if (!c) return;
  if (auto t = c->Child<ui::TextField>(name)) t->SetText(text);
}

void Touchable(const Comp& c, const char* name, bool on) {
  if (auto o = c ? c->GetChild(name) : nullptr) o->SetTouchable(on);
}

void Visible(const Comp& c, const char* name, bool on) {
  if (auto o = c ? c->GetChild(name) : nullptr) o->SetVisible(on);
}

void TrackVideo(const char* condition, const char* mode) {
  json::OrderedMap params;
  params.Set("video_condition", condition);
  params.Set("video_mode", mode);
  MakeArrangements::TrackEventWithPlayerInfo("ads_video_trigger", params);
}

// Null while no game is running, so the code that flies coins passes on a null target then.
ui::Ptr<ui::Object> CoinTarget() {
  ILegacySlotGame* game = LegacySlot::SlotGame::Inst();
  return game ? game->_sCoinPosition() : nullptr;
}

ui::Ptr<ui::Object> DiamondTarget() {
  ILegacySlotGame* game = LegacySlot::SlotGame::Inst();
  return game ? game->_sDiamondPosition() : nullptr;
}

ui::Ptr<ui::Object> TicketTarget() {
  ILegacySlotGame* game = LegacySlot::SlotGame::Inst();
  return game ? game->_sTicketPosition() : nullptr;
}

// Earlier handlers are cleared first. The Bind methods run again on the same buttons after a spin
// or a day change, and a second handler would otherwise act twice on one tap.
void OnClick(const ui::Ptr<ui::Button>& b, std::function<void()> fn) {
  if (!b) return;
  b->ClearClick();
  b->onClick.Add([fn = std::move(fn)](const ui::TouchEvent&) { fn(); });
}

// A window that is gone or no longer alive is left alone, so late callbacks may call this freely.
void Close(const std::weak_ptr<ui::Window>& weak) {
  if (auto w = weak.lock(); ui::Alive(w)) SlotTools::ClosePopupWindow(w, true);
}

}  // namespace

// One open panel.
struct SlotAdGiftMaster::View {
  // Weak, so the view does not keep a closed window alive; each use goes through Content or Cell
  // and checks again.
  std::weak_ptr<ui::Window> win;
  // Set by the first spin of this panel; until then BindBar stays silent for steps that are
  // already unlocked when the panel opens.
  bool spinSeen = false;
  // The last second of the day the panel was opened on, in the same clock as loginTime; one more
  // is the next midnight.
  int32_t countdownEnd = 0;
  Comp Content() const {
    auto w = win.lock();
    return w && ui::Alive(w->content()) ? w->content() : nullptr;
  }
  Comp Cell(int32_t i) const {
    auto c = Content();
    // kRing turns the position along the light's path into the name of the child there. The index
    // must lie within 0 to kCells - 1, as it is not checked.
    return c ? c->Child<ui::Component>(kRing[static_cast<size_t>(i)]) : nullptr;
  }
};

// [SECTION] model

std::shared_ptr<ui::Window> SlotAdGiftMaster::window() const {
  auto w = view_ ? view_->win.lock() : nullptr;
  return w && ui::Alive(w) ? w : nullptr;
}

SlotAdGiftMaster& SlotAdGiftMaster::Inst() {
  return core::Lazy<SlotAdGiftMaster>::Inst();
}

SlotAdGiftMaster::SlotAdGiftMaster() {
  Read();
  // A handler per process: the panel lives as long.
  SlotEvent::RegisterEvent("watch-reward-video", [](const UniValue&) { Inst().AddAdCount(); });
}

void SlotAdGiftMaster::AddAdCount() {
  // Stops at adMax, which is also the maximum of the progress bar.
  adCount = std::min(adCount + 1, adMax);
}

void SlotAdGiftMaster::CheckTime() {
  // Made before the login (a pause on the loading page), it read no player's record yet.
  if (source_.Stale()) Read();
  if (loginTime == 0) loginTime = SlotTools::Today(0, 0, 0);
  // loginTime is a midnight, so the difference passes 86400 one second into the next day. At
  // 00:00:00 it is exactly 86400 and nothing happens; at 00:00:01 it is 86401 and the day is
  // reset.
  if (SlotTools::GetNowTime() - loginTime > 86400) {
    loginTime = SlotTools::Today(0, 0, 0);
    Reset();
  }
}

// Restores the daily allowances only. The position of the light stays, and loginTime is left to
// the caller, since CheckTime and the countdown set it differently.
void SlotAdGiftMaster::Reset() {
  spinMax = kSpins;
  adCount = 0;
  first = true;
  std::fill(barPriGets.begin(), barPriGets.end(), false);
}

int32_t SlotAdGiftMaster::StepCount(int32_t last, int32_t s) {
  // The distance is always counted forwards, through the end of the ring if needed: from 2 to 5 is
  // 43 steps, from 5 to 2 is 37 + kCells. The 40 are whole laps only while kCells divides 40; a
  // ring of another size needs another number, or the light stops beside the prize.
  const int32_t t = s < last ? s + kCells : s;
  return 40 + t - last;
}

uint64_t SlotAdGiftMaster::Coins(int32_t count) {
  // The count is raised to 0 before the cast, because a negative one would turn into a huge
  // unsigned number. With a history bet of 1000, a count of 5 gives 5000 and -3 gives 0.
  return SlotTools::HistoryBet() * static_cast<uint64_t>(std::max(count, 0));
}

namespace {

// Reads a count of flags into `into` by index; extras beyond its size are
// read and dropped. False (the body marked damaged) on a count that cannot be.
bool ReadFlags(core::ByteReader& r, int32_t salt, std::vector<bool>& into, const char* what) {
  const int32_t n = SlotDB::SubSalt(SlotDB::ReadInt(r), salt);
  if (!r.ok()) return false;
  // More flags than bytes left in the body cannot have been written, so such a count is refused
  // before the loop trusts it.
  if (n < 0 || static_cast<size_t>(n) > r.remaining()) {
    SlotDB::MarkDamaged(r, fmt::format("{} {} flags", n, what));
    return false;
  }
  if (static_cast<size_t>(n) > into.size())
    core::Log::Warningf("\"{}\": {} {} flags stored, the extras are dropped", SlotAdGiftMaster::kFile, n,
                        what);
  for (int32_t i = 0; i < n; ++i) {
    // Flags beyond the vector still have to be consumed, or the fields behind them would be read
    // from the wrong place. If fewer are stored than the vector holds, the remaining entries keep
    // their present values.
    const bool b = SlotDB::ReadBool(r);
    if (static_cast<size_t>(i) < into.size()) into[static_cast<size_t>(i)] = b;
  }
  return r.ok();
}

}  // namespace

void SlotAdGiftMaster::Read() {
  source_.Read(kFile, [this](core::ByteReader& r, int32_t, int32_t salt) {
    // The record is read into locals and moved into the members only once it has been read to the
    // end, so a damaged body leaves the current state whole. The order of the reads must match
    // Save field by field.
    std::vector<bool> bar = barPriGets;
    std::vector<bool> cells = gots;
    if (!ReadFlags(r, salt, bar, "bar")) return;
    const int32_t ads = SlotDB::SubSalt(SlotDB::ReadInt(r), salt);
    const int32_t login = SlotDB::SubSalt(SlotDB::ReadInt(r), salt);
    const int32_t pos = SlotDB::SubSalt(SlotDB::ReadInt(r), salt);
    if (!r.ok() || !ReadFlags(r, salt, cells, "cell")) return;
    const bool free = SlotDB::ReadBool(r);
    const int32_t spins = SlotDB::SubSalt(SlotDB::ReadInt(r), salt);
    if (!r.ok()) return;
    barPriGets = std::move(bar);
    gots = std::move(cells);
    // Stored counts are forced into today's limits, so a record written under larger ones cannot
    // overrun the bar or the spin counter.
    adCount = std::clamp(ads, 0, adMax);
    loginTime = login;
    lastPos = pos;
    first = free;
    spinMax = std::clamp(spins, 0, kSpins);
  });
}

bool SlotAdGiftMaster::Save() const {
  // Nothing is written unless the source allows it; the caller sees false, the same as for a
  // failed write.
  if (!source_.MaySave(kFile)) return false;
  return SlotDB::SaveDB(kFile, kVersion, [this](core::ByteWriter& w, int32_t, int32_t salt) {
    SlotDB::WriteInt(w, SlotDB::AddSalt(static_cast<int32_t>(barPriGets.size()), salt));
    for (bool b : barPriGets)
      SlotDB::WriteBool(w, b);
    SlotDB::WriteInt(w, SlotDB::AddSalt(adCount, salt));
    SlotDB::WriteInt(w, SlotDB::AddSalt(loginTime, salt));
    SlotDB::WriteInt(w, SlotDB::AddSalt(lastPos, salt));
    SlotDB::WriteInt(w, SlotDB::AddSalt(static_cast<int32_t>(gots.size()), salt));
    for (bool b : gots)
      SlotDB::WriteBool(w, b);
    SlotDB::WriteBool(w, first);
    SlotDB::WriteInt(w, SlotDB::AddSalt(spinMax, salt));
  });
}

// [SECTION] panel

void SlotAdGiftMaster::Popup() {
  json::OrderedMap part;
  part.Set("event_task_name", kPackage);
  MakeArrangements::TrackEvent("event_participate", part);
  // The day check comes before anything is drawn, because the counter, the spin button and the bar
  // below all show values it may reset.
  CheckTime();
  if (!SlotTools::AddPackage(kPackage)) return;
  SlotAudio::Inst().RegisterBaseSound(kPackage);
  auto win = SlotTools::CreatePopupWindow(kPackage, kPackage, {}, true, false, false);
  Comp content = win ? win->content() : nullptr;
  if (!content) return;
  auto v = std::make_shared<View>();
  v->win = win;
  std::weak_ptr<ui::Window> weak = win;
  auto close = content->Child<ui::Button>("n21");
  OnClick(close, [weak] { Close(weak); });
  ui::Input::SetCloseButton(win, close);
  SlotTools::ShowPopupWindow(win, "popup_open", true);

  for (int32_t i = 0; i < kCells; ++i) {
    Comp cell = v->Cell(i);
    Comp reward = cell ? cell->Child<ui::Component>("reward") : nullptr;
    if (!reward) continue;
    const Gift& g = kGifts[static_cast<size_t>(i)];
    Page(reward, 0, g.type);
    // Coin gifts depend on the player's bet and are shown as a shortened amount, the others as
    // their bare count. PopupPrize works the amount out again when the cell is won.
    Text(reward, "n1",
         std::string_view(g.type) == "coin" ? SlotTools::FormatGoldUnit(num::BigInt(Coins(g.count)), 2)
                                            : std::to_string(g.count));
    PageNamed(cell, "c1", "normal");
  }
  ShowCounter(v);
  Touchable(content, "bt_spin", true);
  BindSpin(v);

  SlotTimer& timer = SlotTimer::Inst();
  // The countdown belongs to a fixed name, so one left by an earlier panel is removed before the
  // new time is set.
  timer.Remove(kCountdown);
  // Midnight plus 86399 is 23:59:59. Opened at noon, the panel has 43199 seconds left and shows
  // "11:59:59 Left".
  v->countdownEnd = SlotTools::Today(0, 0, 0) + 86399;
  timer.Travel(kCountdown, v->countdownEnd - SlotTools::GetNowTime());
  std::weak_ptr<View> weakView = v;
  timer.Tick(content, kCountdown, [weakView](int32_t left) {
    auto view = weakView.lock();
    Comp c = view ? view->Content() : nullptr;
    // A tick that comes after the panel has closed does nothing; the new day is then found by
    // CheckTime.
    if (!c) return;
    int32_t d = 0, h = 0, m = 0, s = 0;
    SlotTimer::Parse(std::max(0, left), d, h, m, s);
    Text(c, "timer", fmt::format("{:02}:{:02}:{:02} Left", h, m, s));
    if (left > 0) return;
    SlotAdGiftMaster& self = Inst();
    self.Reset();
    // The day this reset begins, so the next daily check does not reset it again.
    self.loginTime = view->countdownEnd + 1;
    // The three parts drawn from the reset values are refreshed in place, so an open panel moves
    // into the new day without being opened again.
    self.ShowCounter(view);
    self.BindSpin(view);
    self.BindBar(view);
  });
  BindBar(v);
  // The closures hold the view weakly, so this member is what keeps it alive. Opening another
  // panel replaces it, and callbacks of the old one then find no view and stop.
  view_ = v;
}

void SlotAdGiftMaster::ShowCounter(const std::shared_ptr<View>& v) {
  Comp c = v->Content();
  Comp centre = c ? c->Child<ui::Component>("5") : nullptr;
  // spinMax counts the spins left, while the text shows those used: two spins after a reset it
  // reads 2 of kSpins.
  Text(centre, "time", std::to_string(kSpins - spinMax) + "/" + std::to_string(kSpins));
}

// [SECTION] spin

void SlotAdGiftMaster::BindSpin(const std::shared_ptr<View>& v) {
  // Binds the button for one of two modes, chosen by `first`: the day's free spin, or a spin paid
  // for with a video. It has to be called again whenever `first` changes.
  Comp c = v->Content();
  auto btn = c ? c->Child<ui::Button>("bt_spin") : nullptr;
  if (!btn) return;
  std::weak_ptr<View> weak = v;
  if (first) {
    Page(btn, 0, "free");
    OnClick(btn, [weak] {
      auto view = weak.lock();
      Comp content = view ? view->Content() : nullptr;
      SlotAdGiftMaster& self = Inst();
      // Checked again at the tap, since a reset or a spin may have changed the values after the
      // handler was bound.
      if (!content || self.spinMax <= 0 || !self.first) return;
      auto b = content->Child<ui::Button>("bt_spin");
      auto loader = b ? b->Child<ui::SkeletonLoader>("spin") : nullptr;
      // The button's own click is gone while the intro plays, so it cannot start twice.
      if (b) b->ClearClick();
      std::weak_ptr<ui::SkeletonLoader> weakLoader = loader;
      SkeletonLoaderExtend::SafelyPlayOnce(loader, "ad_free1", [weak, weakLoader] {
        auto view2 = weak.lock();
        // If the panel closes during the intro, `first` is still true, so the free spin is not
        // used up.
        if (!view2 || !view2->Content()) return;
        SlotAdGiftMaster& me = Inst();
        me.first = false;
        me.Spin(view2);
        if (auto l = weakLoader.lock(); ui::Alive(l)) SkeletonLoaderExtend::SafelyPlayLoop(l, "ad_free");
        // Switches the button to video mode. Spin has already made it untouchable, so the new
        // handler cannot be tapped until the landing is over.
        me.BindSpin(view2);
      });
    });
    return;
  }
  Page(btn, 0, "ad");
  TrackVideo("show_button", "pack_adgift_spin");
  OnClick(btn, [weak] {
    auto view = weak.lock();
    Comp content = view ? view->Content() : nullptr;
    if (!content) return;
    TrackVideo("click_video", "pack_adgift_spin");
    // Without a video ready the handler stays bound, so the player can tap again later.
    if (!ADSDK::HasRewardedAd()) {
      SlotTools::PopupToast(0);
      return;
    }
    auto b = content->Child<ui::Button>("bt_spin");
    auto loader = b ? b->Child<ui::SkeletonLoader>("spin") : nullptr;
    std::weak_ptr<ui::SkeletonLoader> weakLoader = loader;
    SkeletonLoaderExtend::SafelyPlayOnce(loader, "ad_spin2", [weakLoader] {
      if (auto l = weakLoader.lock(); ui::Alive(l)) SkeletonLoaderExtend::SafelyPlayLoop(l, "ad_spin");
    });
    SlotTools::ShowRewardAd("pack_adgift_spin", [weak](bool paid) {
      auto view2 = weak.lock();
      Comp c2 = view2 ? view2->Content() : nullptr;
      // The answer may come long after the tap, so the panel is looked up again. An unpaid video
      // leaves the button as it was.
      if (!paid || !c2) return;
      // Close and spin buttons are blocked now and not only in Spin, because half a second passes
      // before it runs and a tap in that gap would start another video or close the panel.
      Visible(c2, "n21", false);
      Touchable(c2, "bt_spin", false);
      TweenHelper::Delay(0.5f, [weak] {
        auto view3 = weak.lock();
        if (!view3 || !view3->Content()) return;
        // The bar is bound again first, so the videos counted by AddAdCount so far show before the
        // light starts.
        Inst().BindBar(view3);
        Inst().Spin(view3);
      });
    });
  });
}

void SlotAdGiftMaster::Spin(const std::shared_ptr<View>& v) {
  Comp c = v->Content();
  if (!c) return;
  // The free path arrives here with both buttons still active; for a video spin this repeats what
  // has been done.
  Visible(c, "n21", false);
  Touchable(c, "bt_spin", false);
  v->spinSeen = true;
  spinMax = std::max(spinMax - 1, 0);
  // Sent after spinMax has gone down, so a listener that asks for the count sees the new one.
  SlotUIMaster::Inst().Trigger(SlotUIMSG::RED_COUNT_AD_GIFT);
  ShowCounter(v);

  // The prize is drawn before anything moves; the run of the light is only staged to end on it.
  const int32_t s = SlotRandom::GetSlotRandom(0, kCells - 1);
  const int32_t from = lastId;
  const int32_t n = StepCount(from, s);
  Comp start = v->Cell(from);
  PageNamed(start, "c1", "zhuan");
  if (auto l = start ? start->Child<ui::SkeletonLoader>("zhongjiang") : nullptr) {
    std::weak_ptr<ui::SkeletonLoader> weakLoader = l;
    SkeletonLoaderExtend::SafelyPlayOnce(l, "ad_k", [weakLoader] {
      if (auto l2 = weakLoader.lock(); ui::Alive(l2)) SkeletonLoaderExtend::SafelyPlayOnce(l2, "ad_k");
    });
  }
  SlotAudio::Inst().PlaySound("ad_lightshow");

  // The sequence holds these closures and they the run; once landed the rest
  // of the run does nothing.
  struct Run {
    // Steps taken so far, which also sets the next threshold of 0.2 times this number.
    int32_t c = 0;
    bool landed = false;
  };
  auto run = std::make_shared<Run>();
  std::weak_ptr<View> weak = v;
  auto step = [weak, run, from, n, s](float value) {
    auto view = weak.lock();
    // Each call moves the light by at most one cell, so a slow frame skips none and later calls
    // catch up. The first step comes with the first value above 0, and step n once the value
    // passes 0.2 * (n - 1).
    if (!view || run->landed || !(value > 0.2f * static_cast<float>(run->c))) return;
    SlotAudio::Inst().PlaySound("wheel_scroll");
    run->c += 1;
    // Clearing the whole ring also removes the winner's mark left by the previous landing.
    for (int32_t i = 0; i < kCells; ++i)
      PageNamed(view->Cell(i), "c1", "normal");
    PageNamed(view->Cell((from + run->c) % kCells), "c1", "zhuan");
    if (run->c < n) return;
    run->landed = true;
    Inst().Land(view, s);
  };
  // Used both as the end value and as the length in seconds. For n = 42 it is 8.8, while the last
  // step needs only more than 8.2, so there is room for steps that have fallen behind. With
  // OutCirc the light starts fast and slows towards the prize.
  const double span = 0.2 * static_cast<double>(n + 2);
  tween::Sequence seq = tween::TweenClock::ui().NewSequence();
  seq.AppendInterval(0.5);
  seq.Append(tween::TweenClock::ui()
                 .To<float>(0.0f, static_cast<float>(span), span, [step](float x) { step(x); })
                 .SetEase(tween::Ease::OutCirc));
  // The target is held weakly, so the running sequence does not keep the content of a closed panel
  // alive.
  seq.SetTarget(core::WeakDisposable(std::weak_ptr<ui::Component>(c)));
}

void SlotAdGiftMaster::Land(const std::shared_ptr<View>& v, int32_t s) {
  Comp c = v->Content();
  if (!c) return;
  SlotAudio::Inst().PlaySound("ad_zhongjiang");
  Comp cell = v->Cell(s);
  PageNamed(cell, "c1", "zhongjiang");
  std::weak_ptr<ui::Component> weakCell = cell;
  // The cell is looked up again after the delay, as the panel may have closed in the meantime.
  TweenHelper::Delay(0.8f, [weakCell] {
    auto cl = weakCell.lock();
    if (!cl || !ui::Alive(cl)) return;
    SkeletonLoaderExtend::SafelyPlayOnce(cl->Child<ui::SkeletonLoader>("zhongjiang"), "ad_k");
  });
  // The next run starts from this cell, both for the lit start and for the distance in StepCount.
  lastId = s;
  // The whole panel is blocked for 1.2 seconds while the winning cell plays, then opened again
  // just before the prize window appears.
  c->SetTouchable(false);
  std::weak_ptr<View> weak = v;
  TweenHelper::Delay(1.2f, [weak, s] {
    auto view = weak.lock();
    Comp content = view ? view->Content() : nullptr;
    if (!content) return;
    Touchable(content, "bt_spin", true);
    content->SetTouchable(true);
    Visible(content, "n21", true);
    Inst().PopupPrize(s);
  });
}

// [SECTION] prize

void SlotAdGiftMaster::PopupPrize(int32_t s) {
  // The index is the drawn cell, so kGifts and kRing must keep the same order for the prize to
  // match the lit cell.
  const Gift g = kGifts[static_cast<size_t>(s)];
  const uint64_t coin = Coins(g.count);
  auto win = SlotTools::CreatePopupWindow(kPackage, "popup_collect", {}, true, false, false);
  Comp content = win ? win->content() : nullptr;
  if (!content) return;
  SlotTools::ShowPopupWindow(win, "popup_open", true);
  std::weak_ptr<ui::Window> weak = win;
  const std::string type = g.type;
  if (type == "coin") {
    Page(content, 0, "coin");
    Text(content, "coin", SlotTools::FormatGoldUnit(num::BigInt(coin), 0, 11));
    TrackVideo("show_button", "pack_adgift_collect");
    // Shared by both collect buttons: factor 1 for the plain one, 2 after a video.
    auto collect = [weak, coin](int factor) {
      auto w = weak.lock();
      Comp c = w && ui::Alive(w->content()) ? w->content() : nullptr;
      if (!c) return;
      // Blocks the other button too, so a prize is collected either once or doubled, not both.
      c->SetTouchable(false);
      // A prize of 5000 with factor 2 counts up from 5000 to 10000, and the gold is paid only when
      // that count ends.
      const uint64_t total = coin * static_cast<uint64_t>(factor);
      std::weak_ptr<ui::Component> weakContent = c;
      auto show = [weakContent](const num::BigInt& value) {
        if (auto cc = weakContent.lock(); ui::Alive(cc))
          Text(cc, "coin", SlotTools::FormatGoldUnit(value, 0, 11));
      };
      SlotTools::CreateFlipNumberAction(
          1, 60, num::BigInt(coin), num::BigInt(total), show, [weak, weakContent, total] {
            auto cc = weakContent.lock();
            // Paid before the window is looked at, so the gold arrives even if the window has
            // gone; only the start point of the flying coins is then null.
            if (SlotPlayer* p = SlotPlayer::Inst()) p->UpdateGold(num::BigInt(total));
            ui::Ptr<ui::Object> from = cc && ui::Alive(cc) ? cc->GetChild("coin") : nullptr;
            SlotTools::CollectCoinUI(
                from, CoinTarget(), total, {},
                [weak](bool done) {
                  if (!done) return;
                  SlotUIMaster::Inst().Trigger(SlotUIMSG::COLLECT_COIN_END);
                  Close(weak);
                },
                {}, "prop_coins", 10, "common", 1.5f, 0);
          });
    };
    auto once = content->Child<ui::Button>("bt_collect");
    std::weak_ptr<ui::Button> weakOnce = once;
    OnClick(once, [weakOnce, collect] {
      // Cleared before collecting, so a double tap cannot collect twice.
      if (auto b = weakOnce.lock()) b->ClearClick();
      collect(1);
    });
    auto twice = content->Child<ui::Button>("bt_collect_2");
    std::weak_ptr<ui::Button> weakTwice = twice;
    OnClick(twice, [weakTwice, collect] {
      TrackVideo("click_video", "pack_adgift_collect");
      if (!ADSDK::HasRewardedAd()) {
        SlotTools::PopupToast(0);
        return;
      }
      SlotTools::ShowRewardAd("pack_adgift_collect", [weakTwice, collect](bool paid) {
        if (!paid) return;
        // The handler goes only once the video has paid; after a video broken off, the player can
        // still try again or take the single prize.
        if (auto b = weakTwice.lock()) b->ClearClick();
        collect(2);
      });
    });
    return;
  }
  Page(content, 0, "prop");
  Comp prop = content->Child<ui::Component>("prop");
  Page(prop, 0, type);
  Text(prop, "n1", std::to_string(g.count));
  auto btn = content->Child<ui::Button>("bt_collect_normal");
  std::weak_ptr<ui::Button> weakBtn = btn;
  std::weak_ptr<ui::Component> weakProp = prop;
  // Type and count are copied into the closure, since the local gift is gone by the time of the
  // tap.
  OnClick(btn, [weak, weakBtn, weakProp, type, count = g.count] {
    if (auto b = weakBtn.lock()) b->ClearClick();
    auto p = weakProp.lock();
    ui::Ptr<ui::Object> from = p && ui::Alive(p) ? p : nullptr;
    auto closeAtEnd = [weak](bool done) {
      if (done) Close(weak);
    };
    if (type == "wheel") {
      // The wheel is a window of its own and nothing flies, so this one closes at once and not
      // through closeAtEnd.
      SlotUIMaster::Inst().Trigger(SlotUIMSG::POPUP_DAILY_WHEEL, std::any(int32_t{count}), [] {});
      Close(weak);
    } else if (type == "diamond") {
      // The diamonds are booked before the animation, which is only for show and closes the window
      // at its end.
      SlotShop::Inst().AddDiamondCount(count);
      // The payload is an int64_t and a std::any cast needs the exact type, so a listener must
      // read it as such; the wheel's count above goes out as an int32_t.
      SlotUIMaster::Inst().Trigger(SlotUIMSG::DIAMOND, std::any(static_cast<int64_t>(count)));
      SlotTools::CollectDiamondUI(from, DiamondTarget(), {}, closeAtEnd, {}, "prop_diamonds", count, "common",
                                  0.5f, 0);
    } else {
      // Reached by any type other than coin, wheel and diamond, so a new type in kGifts needs its
      // own branch or it is paid in tickets.
      SlotShop::Inst().AddTicketCount(count);
      SlotTools::CollectTicketUI(from, TicketTarget(), {}, closeAtEnd, {}, "item_double", count, "common",
                                 0.5f, 0);
    }
  });
}

// [SECTION] bar

void SlotAdGiftMaster::BindBar(const std::shared_ptr<View>& v) {
  // Draws the three steps from barPriGets and adCount: collected, still locked, or ready to tap.
  // Called at opening, before a video spin and at the day change.
  Comp c = v->Content();
  Comp progress = c ? c->Child<ui::Component>("progress") : nullptr;
  if (!progress) return;
  std::weak_ptr<View> weak = v;
  for (int32_t i = 0; i < 3; ++i) {
    const size_t k = static_cast<size_t>(i);
    // The children are numbered from 1, the arrays from 0, so step 0 is "reward1".
    auto item = progress->Child<ui::Button>("reward" + std::to_string(i + 1));
    if (!item) continue;
    if (barPriGets[k]) {
      PageNamed(item, "c1", "collected");
    } else if (adCount < barTargets[k]) {
      PageNamed(item, "c1", "normal");
    } else {
      // The old page has to be read before it is changed: the sound is for a step that turns from
      // locked to ready, not for one that was ready already.
      if (v->spinSeen && PageOf(item, "c1") == "normal") SlotAudio::Inst().PlaySound("progress_unlock");
      PageNamed(item, "c1", "unlock");
      std::weak_ptr<ui::Button> weakItem = item;
      OnClick(item, [weakItem, k] {
        auto it = weakItem.lock();
        if (!it) return;
        it->ClearClick();
        SlotAdGiftMaster& self = Inst();
        if (self.barPriGets[k]) return;
        // The flag is set before the gold is paid and is tested just above, so a second handler
        // for the same step pays nothing.
        self.barPriGets[k] = true;
        const uint64_t coins = Coins(self.barPrizes[k]);
        if (SlotPlayer* p = SlotPlayer::Inst()) p->UpdateGold(num::BigInt(coins));
        SlotTools::CollectCoinUI(
            it, CoinTarget(), coins, {},
            [weakItem](bool done) {
              if (!done) return;
              SlotUIMaster::Inst().Trigger(SlotUIMSG::RED_COUNT_AD_GIFT);
              // The page changes only when the coins have landed. If the panel is bound again
              // sooner, the flag already gives "collected".
              if (auto it2 = weakItem.lock(); ui::Alive(it2)) PageNamed(it2, "c1", "collected");
            },
            {}, "prop_coins", 10, "common", 1.5f, 0);
      });
    }
    Comp n1 = item->Child<ui::Component>("n1");
    // The label uses the bet at binding, while the tap works the amount out afresh, so the two can
    // differ if the bet record has risen since.
    Text(n1, "n1", SlotTools::FormatGoldUnit(num::BigInt(Coins(barPrizes[k])), 2));
  }
  if (auto bar = progress->Child<ui::ProgressBar>("bar")) {
    // The maximum is set first, so that the tween to adCount is measured against the right scale.
    bar->SetMax(adMax);
    bar->TweenValue(adCount, 0.2);
  }
}
