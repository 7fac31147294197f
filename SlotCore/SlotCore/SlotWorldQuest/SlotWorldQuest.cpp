/*
 * Builds one timed quest from a JSON text, shows its map window, sends the player into a stop's
 * theme, follows the goals there and pays the chests. Progress lives in the runtime object; the
 * interface code reads it back after each change. Control runs in a circle: a stop's button enters
 * the theme, the loaded game binds its goal rows to task events, and a paid chest moves the
 * runtime on and triggers an event that binds the stops again or closes the window. The runtime
 * has to move on before that event, because the handler reads the new task index. Delayed
 * callbacks hold weak pointers and look the quest up again, since the window or the quest may be
 * gone by then.
 */
#include "SlotCore/SlotCore/SlotWorldQuest/SlotWorldQuest.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <utility>

#include "SlotCore/ABTest/ABController.h"
#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "SlotCore/Loading/SlotLoading.h"
#include "SlotCore/Loading/SlotNotification.h"
#include "SlotCore/SDK/MakeArrangements.h"
#include "SlotCore/SDK/OrvelSdk.h"
#include "SlotCore/SlotCore/PopupQueue.h"
#include "SlotCore/SlotCore/SafeAreaHelper.h"
#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotConfig/SlotConfig.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotEvent/NewSlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEventCmd.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotEvent/TaskEvent.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotTimer.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/core/Lazy.h"
#include "platform/core/Log.h"
#include "platform/core/TextUtil.h"
#include "platform/engine/Resources.h"
#include "platform/json/Write.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Input.h"
#include "platform/ui/List.h"
#include "platform/ui/Loader.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/ScrollPane.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Window.h"

namespace {

// Two fields tell "not tried yet" from "tried and unusable": after a failed load, built is true
// while quest stays null.
struct Holder {
  std::unique_ptr<SlotWorldQuest> quest;
  bool built = false;
};

Holder& Held() {
  return core::Lazy<Holder>::Inst();
}

SlotDB& Store() {
  return SlotDB::Default();
}

// Null comes back for a component that is not alive and for a child of another type, so lookups
// can be nested without checks in between.
template <class T>
ui::Ptr<T> Opt(const ui::Ptr<ui::Component>& c, std::string_view name) {
  return ui::Alive(c) ? std::dynamic_pointer_cast<T>(c->FindChild(name)) : nullptr;
}

// Like Opt, a component that is not alive gives null, so nested calls fall through to null; a
// living one goes through Child<T> instead of a plain cast.
template <class T>
ui::Ptr<T> Need(const ui::Ptr<ui::Component>& c, std::string_view name) {
  return ui::Alive(c) ? c->Child<T>(name) : nullptr;
}

void SetText(const ui::Ptr<ui::Component>& c, std::string_view name, const std::string& text) {
  if (auto t = Need<ui::TextField>(c, name)) t->SetText(text);
}

// Works on the component's first controller, whatever its name; without a controller nothing
// happens. SetNamedPage is the variant for a controller picked by name.
void SetIndex(const ui::Ptr<ui::Component>& c, int index) {
  if (ui::Alive(c) && c->numControllers() > 0) c->ControllerAt(0)->SetSelectedIndex(index);
}

void SetPage(const ui::Ptr<ui::Component>& c, std::string_view page) {
  if (ui::Alive(c) && c->numControllers() > 0) c->ControllerAt(0)->SetSelectedPage(page);
}

void SetNamedPage(const ui::Ptr<ui::Component>& c, std::string_view controller, std::string_view page) {
  if (!ui::Alive(c)) return;
  if (auto ctl = c->GetController(controller)) ctl->SetSelectedPage(page);
}

// Answers -1 when there is no such controller, so RowLook's comparison with page 0 fails for a
// missing one.
int NamedIndex(const ui::Ptr<ui::Component>& c, std::string_view controller) {
  if (!ui::Alive(c)) return -1;
  auto ctl = c->GetController(controller);
  return ctl ? ctl->selectedIndex() : -1;
}

void Touch(const ui::Ptr<ui::Object>& o, bool on) {
  if (ui::Alive(o)) o->SetTouchable(on);
}

void Show(const ui::Ptr<ui::Object>& o, bool on) {
  if (ui::Alive(o)) o->SetVisible(on);
}

// Replaces whatever the button did before: a retained window is bound again on every showing.
void OnClick(const ui::Ptr<ui::Button>& b, std::function<void()> f) {
  if (!ui::Alive(b)) return;
  b->onClick.Clear();
  b->onClick.Add([f = std::move(f)](const ui::TouchEvent&) { f(); });
}

std::string Coins(uint64_t coins) {
  return SlotTools::FormatGoldUnit(num::BigInt(coins), 0, 11);
}

// A window without content counts as a failure and gives null, so callers test the result once and
// then use content() directly.
ui::Ptr<ui::Window> OpenWindow(const std::string& pkg, const std::string& comp,
                               std::function<void()> onClose = {}) {
  ui::Ptr<ui::Window> win = SlotTools::CreatePopupWindow(pkg, comp, std::move(onClose), true, false);
  if (!win || !win->content()) return nullptr;
  SlotTools::ShowPopupWindow(win, "popup_open", true);
  return win;
}

void PlayOnce(const ui::Ptr<ui::SkeletonLoader>& loader, const std::string& anim,
              std::function<void()> done) {
  if (!loader) {
    // The callback still runs when there is nothing to play; Collect hangs the payment on it, so a
    // chest without a skeleton pays at once.
    if (done) done();
    return;
  }
  SkeletonLoaderExtend::SafelyPlayOnce(loader, anim, std::move(done));
}

void Loop(const ui::Ptr<ui::SkeletonLoader>& loader, const std::string& anim) {
  if (loader) SkeletonLoaderExtend::SafelyPlayLoop(loader, anim);
}

// The "TopBar" of the game view; the game screen's own top bar when the view has none.
ui::Ptr<ui::Component> GameTopBar(const ui::Ptr<ui::Component>& root) {
  if (auto bar = Opt<ui::Component>(root, "TopBar")) return bar;
  return Opt<ui::Component>(Opt<ui::Component>(root, "gameui"), "topbar");
}

// The row bar's title: value and maximum, or a percentage for the coin goals.
std::string BarTitle(const std::string& goal, uint64_t done, uint64_t target) {
  // Counted goals are capped at the target: 12 of 10 reads "10/10".
  if (goal != "win_gold" && goal != "game_bet" && goal != "freegame_win_gold")
    return std::to_string(std::min(done, target)) + "/" + std::to_string(target);
  // A zero target gives 100 and so avoids the division. Rounding down holds 100% back until the
  // goal is reached: 999 of 1000 reads 99%.
  const uint64_t pct = target == 0 || done >= target
                           ? 100
                           : static_cast<uint64_t>(
                                 std::floor(100.0 * static_cast<double>(done) / static_cast<double>(target)));
  return std::to_string(pct) + "%";
}

// Triggered once the run is done; the handler made in Popup then clicks the close button.
const char* const kEndEvent = "world-quest-end";
// Sent by Pay after a chest has been paid; BindStage listens and refreshes the map.
const char* const kActiveEvent = "task-actived";

}  // namespace

// [SECTION] model

SlotWorldQuest* SlotWorldQuest::Instance() {
  return Held().quest.get();
}

SlotWorldQuest* SlotWorldQuest::Build() {
  Holder& h = Held();
  if (h.built) return h.quest.get();
  // Set before the text is loaded, so a missing file is remembered too and later calls return null
  // without trying again.
  h.built = true;
  const auto text = engine::Resources::LoadText(kConfig);
  if (!text) {
    core::Log::Errorf("world quest: \"{}\" is missing; there is no quest", kConfig);
    return nullptr;
  }
  return Install(*text);
}

SlotWorldQuest* SlotWorldQuest::Install(std::string_view text) {
  Holder& h = Held();
  // Marks the holder as built, so a later Build returns this quest instead of loading the built-in
  // text over it.
  h.built = true;
  // The old quest goes before the new text is parsed: a bad text leaves no quest at all, not the
  // previous one.
  h.quest.reset();
  std::string err;
  const json::Node j = json::Parse(text, &err);
  if (!j.IsObject()) {
    core::Log::Errorf("world quest: \"{}\" is not a JSON object ({}); there is no quest", kConfig,
                      err.empty() ? "not an object" : err);
    return nullptr;
  }
  h.quest = std::make_unique<SlotWorldQuest>(kId, j);
  return h.quest.get();
}

SlotWorldQuest::SlotWorldQuest(std::string id, const json::Node& j) : _id(std::move(id)) {
  _duration = wqdetail::Int(j, "duration");
  // A missing or wrongly typed "loop" reads as false, and the two names below fall back to empty
  // strings in the same way.
  _loop = j["loop"].IsBool() && j["loop"].AsBool();
  _interval = wqdetail::Int(j, "interval");
  _package = j["package"].IsString() ? j["package"].AsString() : std::string();
  _comp = j["comp"].IsString() ? j["comp"].AsString() : std::string();
  for (const json::Node& s : j["stages"])
    _stages.emplace_back(s);
  _reward = wqdetail::Int(j, "reward");
  for (const SlotQuestStage& s : _stages) {
    // An unknown theme is only logged. The task stays in the list, so the indexes of the tasks
    // after it do not shift.
    for (const SlotQuest& t : s._tasks) {
      if (!SlotConfig::Inst().GetTheme(t._theme))
        core::Log::Errorf("world quest: the task theme \"{}\" is not in the theme catalog", t._theme);
    }
  }
  // The runtime takes this quest by reference, so it is made last, when the stages and the reward
  // have been read.
  _runtime = std::make_unique<SlotQuestRuntime>(*this);
}

SlotWorldQuest::~SlotWorldQuest() {
  // This window is held by a strong pointer and created without auto-dispose, so it has to be
  // disposed of here.
  if (_completeWin) _completeWin->Dispose();
}

void SlotWorldQuest::OnSave() const {
  if (_runtime) _runtime->OnSave();
}

const std::vector<SlotQuest>& SlotWorldQuest::Tasks() const {
  // A static empty list gives the function something to return by reference when the stage index
  // is out of range.
  static const std::vector<SlotQuest> kNone;
  const int32_t s = _runtime ? _runtime->_stageIdx : 0;
  if (s < 0 || static_cast<size_t>(s) >= _stages.size()) return kNone;
  return _stages[static_cast<size_t>(s)]._tasks;
}

const SlotQuest* SlotWorldQuest::CurrentTask() const {
  const auto& tasks = Tasks();
  const int32_t t = _runtime ? _runtime->_taskIdx : SlotQuestRuntime::kDone;
  // A finished run needs no test of its own: kDone is the largest int32_t, lies beyond the list
  // and ends up as null here.
  if (t < 0 || static_cast<size_t>(t) >= tasks.size()) return nullptr;
  return &tasks[static_cast<size_t>(t)];
}

uint64_t SlotWorldQuest::GrandCoins() const {
  // A negative reward is raised to 0 before the cast; -1 would otherwise turn into a huge unsigned
  // number.
  return SlotTools::RewardCount(static_cast<uint64_t>(std::max(_reward, 0)));
}

std::string SlotWorldQuest::Package() const {
  return core::ToLower(_package);
}

// [SECTION] window

void SlotWorldQuest::Popup() {
  // The flag reads true while it has not been stored, so the first opening writes false and later
  // ones leave the store alone.
  if (Store().GetBool("event_first_magic_explore_start", true))
    Store().SetBool("event_first_magic_explore_start", false);
  json::OrderedMap m;
  m.Set("event_task_name", "WQ");
  MakeArrangements::TrackEvent("event_participate", m);
  // The package is added before the window, which is created from it.
  SlotTools::AddPackage(Package());
  ui::Ptr<ui::Window> win =
      SlotTools::CreatePopupWindow(Package(), core::ToLower(_comp), {}, true, /*autoDispose=*/true);
  if (!win || !win->content()) return;
  SlotTools::ShowPopupWindow(win, "popup_open", true);
  // Held weakly, so keeping the window alive is not this class's job; Collect and Pay reach it
  // through window().
  _window = win;
  const ui::Ptr<ui::Component>& content = win->content();
  // Collect switches touch off on this content while a chest pays, so an opening switches it on
  // explicitly.
  content->SetTouchable(true);
  BindTimer(content);
  BindWorldReward(content);
  BindStage(content);
  std::weak_ptr<ui::Window> weak = win;
  auto close = Need<ui::Button>(content, "close");
  OnClick(close, [weak] {
    if (auto w = weak.lock(); ui::Alive(w) && w->showing()) SlotTools::ClosePopupWindow(w, false);
  });
  ui::Input::SetCloseButton(win, close);
  // One closing handler however often the window opens.
  if (_endHandle >= 0) SlotEvent::RemoveEvent(kEndEvent, _endHandle);
  std::weak_ptr<ui::Button> weakClose = close;
  _endHandle = SlotEvent::RegisterEvent(kTag, kEndEvent, [weakClose](const std::any&) {
    // Clicking the button in code takes the same path as the player's click, including the
    // showing() test in its handler.
    if (auto b = weakClose.lock(); ui::Alive(b)) b->FireClick(false);
  });
  SafeAreaHelper::ApplySafeAreaWQ(content);
}

void SlotWorldQuest::BindTimer(const ui::Ptr<ui::Component>& content) {
  auto text = Need<ui::TextField>(Need<ui::Component>(content, "timer"), "timer");
  if (!text || !_runtime) return;
  // The timer can tick on after the window has gone; the weak pointer lets such a tick pass
  // without effect.
  std::weak_ptr<ui::TextField> weak = text;
  _runtime->Tick(text, [weak](int32_t left) {
    if (auto t = weak.lock(); ui::Alive(t)) t->SetText(SlotTimer::Format(left, SlotTimerField::DHMS));
  });
}

void SlotWorldQuest::BindWorldReward(const ui::Ptr<ui::Component>& content) {
  SetText(content, "coin", Coins(GrandCoins()));
  SetText(content, "prop1_num", std::to_string(_diamondCount));
  SetText(content, "prop2_num", std::to_string(_ticketCount));
}

void SlotWorldQuest::BindStage(const ui::Ptr<ui::Component>& content) {
  auto list = Need<ui::List>(Need<ui::Component>(content, "map"), "map");
  ui::Ptr<ui::Component> item;
  if (list) {
    // Scrolls to the largest offset, so the map opens at its lower end.
    list->scroll().SetPosY(list->scroll().maxY());
    if (list->numChildren() > 0) item = std::dynamic_pointer_cast<ui::Component>(list->GetChildAt(0));
  }
  if (!item) core::Log::Errorf("world quest: the window \"{}\" has no map item", _comp);
  // Has to be set before the loop below, because BindStop finds the stops and chests through it.
  _mapItem = item;
  Touch(Need<ui::Object>(item, "coin_light"), false);
  const auto& tasks = Tasks();
  for (size_t i = 0; i < tasks.size(); ++i)
    BindStop(static_cast<int>(i));
  const std::string pkg = Package();
  OnClick(Need<ui::Button>(content, "bt_rules"), [pkg] { OpenWindow(pkg, "Popup_rules"); });
  // Without this removal each opening would add one more handler, and a single paid chest would
  // bind all the stops several times.
  if (_activeHandle >= 0) SlotEvent::RemoveEvent(kActiveEvent, _activeHandle);
  _activeHandle = SlotEvent::RegisterEvent(kTag, kActiveEvent, [](const std::any&) {
    SlotWorldQuest* q = Instance();
    if (!q || !q->_runtime) return;
    // After the last chest there is no stop left to open, so the window is closed instead of bound
    // again.
    if (q->_runtime->_taskIdx == SlotQuestRuntime::kDone) {
      SlotEvent::Trigger(kEndEvent, std::any());
      return;
    }
    // Every stop again: the chest just paid greys, the next stop opens.
    for (size_t i = 0; i < q->Tasks().size(); ++i)
      q->BindStop(static_cast<int>(i));
  });
}

// Compares the stop with the current task index c: below it the chest is paid, at it the stop is
// open or its chest is ready, above it the stop is locked. With c = 2, stops 0 and 1 are grey, 2
// is current and 3 onwards are locked. In a finished run c is kDone, so all stops count as paid.
void SlotWorldQuest::BindStop(int index) {
  auto item = _mapItem.lock();
  if (!ui::Alive(item) || !_runtime) return;
  // Children are numbered from 1: index 0 binds "theme1" and "box1".
  const std::string n = std::to_string(index + 1);
  auto stop = Need<ui::Component>(item, "theme" + n);
  auto box = Need<ui::Button>(item, "box" + n);
  const auto& tasks = Tasks();
  if (!stop || !box || static_cast<size_t>(index) >= tasks.size()) return;
  const SlotQuest& task = tasks[static_cast<size_t>(index)];
  const int32_t c = _runtime->_taskIdx;
  auto tip = Opt<ui::Component>(box, "n3");
  auto tipAnim = Opt<ui::SkeletonLoader>(tip, "n0");
  SetNamedPage(tip, "tip", "no");
  box->SetGrayed(false);
  // The same stop is bound again after each paid chest, so old handlers are dropped first;
  // otherwise one click would toggle the tip twice or collect for a past state.
  box->onClick.Clear();
  std::weak_ptr<ui::Component> weakTip = tip;
  if (tip) {
    box->onClick.Add([weakTip](const ui::TouchEvent&) {
      auto t = weakTip.lock();
      if (ui::Alive(t) && t->numControllers() > 0) {
        auto ctl = t->ControllerAt(0);
        ctl->SetSelectedIndex(ctl->selectedIndex() == 0 ? 1 : 0);
      }
    });
  }
  auto go = Need<ui::Button>(stop, "bt_go");
  // Cleared for all states, because only the current, unfinished stop gets a handler again below.
  if (go) go->onClick.Clear();
  std::weak_ptr<ui::Button> weakBox = box;
  // The task is done but its chest is still unpaid. The collecting handler joins the tip's toggle,
  // so one click runs both.
  if (index == c && _runtime->IsCurrentTaskComplete()) {
    SetIndex(stop, 2);
    Loop(tipAnim, "Treasure Chest2_2");
    // The box is captured weakly because the box itself stores this handler; a strong pointer
    // would keep it alive in a circle.
    box->onClick.Add([weakBox, index](const ui::TouchEvent&) {
      SlotWorldQuest* q = Instance();
      if (auto b = weakBox.lock(); q && ui::Alive(b)) q->Collect(b, index);
    });
  } else if (index == c) {
    SetIndex(stop, 1);
    std::weak_ptr<ui::Component> weakStop = stop;
    OnClick(go, [weakStop, index] {
      SlotWorldQuest* q = Instance();
      if (auto s = weakStop.lock(); q && ui::Alive(s)) q->EnterTask(s, index);
    });
  } else if (index < c) {
    box->SetGrayed(true);
    box->onClick.Add([](const ui::TouchEvent&) { core::Log::Debug("click"); });
    SetIndex(stop, 2);
    Loop(tipAnim, "Treasure Chest2_4");
    if (auto chest = Opt<ui::Component>(box, "n0"))
      PlayOnce(Opt<ui::SkeletonLoader>(chest, "n1"), "Treasure Chest1_4", {});
  } else {
    SetIndex(stop, 0);
  }
  // Holding task by reference is fine here, as the lambda is called only before this function
  // returns.
  auto look = [stop, &task] {
    Show(Need<ui::Object>(stop, "progress"), true);
    if (auto logo = Need<ui::Loader>(stop, "theme")) logo->SetUrl("ui://theme_logo/small_" + task._theme);
  };
  if (index == c) {
    if (!tip) {
      look();
      return;
    }
    SetNamedPage(tip, "tip", "yes");
    // The current stop shows its tip for three seconds; the weak pointer covers a window closed in
    // the meantime.
    SlotTools::DelayCall(3.0f, [weakTip] { SetNamedPage(weakTip.lock(), "tip", "no"); });
  }
  if (tip && !_runtime->_taskRewards.empty()) {
    // A stop beyond the reward list shows 0 instead of reading past the end.
    const uint64_t units = static_cast<size_t>(index) < _runtime->_taskRewards.size()
                               ? _runtime->_taskRewards[static_cast<size_t>(index)]
                               : 0;
    auto line = Need<ui::Component>(Need<ui::Component>(tip, "reward_tip"), "1");
    SetText(line, "num", SlotTools::FormatGoldUnit(num::BigInt(SlotTools::RewardCount(units))));
  }
  look();
}

// [SECTION] chests

void SlotWorldQuest::Collect(const ui::Ptr<ui::Button>& box, int index) {
  // Checks again at click time, since the handler may be older than the state: once chest 2 is
  // paid the task index is 3, and a late click on it ends here.
  if (!_runtime || index != _runtime->_taskIdx || !_runtime->IsCurrentTaskComplete()) return;
  auto win = window();
  // The task index moves on only in Pay, after the animation, so until then a second click would
  // pass the check above. Pay's final step switches the content on again.
  Touch(win ? win->content() : nullptr, false);
  Touch(box, false);
  core::Log::Info("sz click");
  std::weak_ptr<ui::Button> weakBox = box;
  // Looks the quest up when it runs, since the animation may end after the quest was replaced.
  auto pay = [weakBox] {
    if (SlotWorldQuest* q = Instance()) q->Pay(weakBox.lock());
  };
  if (auto tip = Opt<ui::Component>(box, "n3")) {
    core::Log::Debug("world quest: the chest opens with its tip");
    SlotAudio::Inst().PlaySound("box_open");
    auto anim = Opt<ui::SkeletonLoader>(tip, "n0");
    std::weak_ptr<ui::SkeletonLoader> weakAnim = anim;
    // With a tip, the payment waits for the opening animation to end; without one, further down,
    // the chest pays while its animation is still starting.
    PlayOnce(anim, "Treasure Chest2_3", [weakAnim, pay] {
      Loop(weakAnim.lock(), "Treasure Chest2_4");
      pay();
    });
    return;
  }
  core::Log::Debug("world quest: the chest opens");
  if (auto chest = Opt<ui::Component>(box, "n0"))
    PlayOnce(Opt<ui::SkeletonLoader>(chest, "n1"), "Treasure Chest1_4", {});
  pay();
}

void SlotWorldQuest::Pay(const ui::Ptr<ui::Button>& box) {
  if (!_runtime) return;
  // The index and its reward are read first, because ActiveNextTask moves the runtime on and they
  // would then belong to the next task.
  const int32_t k = _runtime->_taskIdx;
  const uint64_t units = k >= 0 && static_cast<size_t>(k) < _runtime->_taskRewards.size()
                             ? _runtime->_taskRewards[static_cast<size_t>(k)]
                             : 0;
  _runtime->ActiveNextTask();
  auto win = window();
  std::weak_ptr<ui::Component> content = win ? win->content() : nullptr;
  std::weak_ptr<ui::Button> weakBox = box;
  // Index 5 is the sixth chest: it pays the grand prize through the common collect popup, and its
  // own reward units are not used.
  if (k == 5) {
    lastPay = GrandCoins();
    SlotTools::PopupCommonCollect(
        "wt-end",
        {{"coin", GrandCoins()},
         {"diamond", static_cast<uint64_t>(_diamondCount)},
         {"ticket", static_cast<uint64_t>(_ticketCount)}},
        [content, weakBox] {
          Touch(content.lock(), true);
          if (auto b = weakBox.lock(); ui::Alive(b)) b->SetGrayed(true);
          SlotUIMaster::Inst().Trigger(SlotUIMSG::COLLECT_COIN_END);
          SlotEvent::Trigger(kActiveEvent, std::any(int32_t{0}));
        },
        -1, /*baseCoin=*/false);
    return;
  }
  const uint64_t coins = SlotTools::RewardCount(units);
  lastPay = coins;
  // The gold is credited before the coins fly, so the balance does not depend on the animation
  // running to its end.
  if (SlotPlayer* p = SlotPlayer::Inst()) p->UpdateGold(num::BigInt(coins));
  SlotUIMaster::Inst().Trigger(SlotUIMSG::COLLECT_COIN_START, std::any(content.lock()));
  // Closes what COLLECT_COIN_START opened, has the stops bound again and gives touch back to the
  // window.
  auto end = [content] {
    SlotUIMaster::Inst().Trigger(SlotUIMSG::COLLECT_COIN_END);
    SlotEvent::Trigger(kActiveEvent, std::any(int32_t{0}));
    Touch(content.lock(), true);
  };
  ILegacySlotGame* game = LegacySlot::SlotGame::Inst();
  ui::Ptr<ui::Object> to = game ? game->_sCoinPosition() : nullptr;
  // With no start or target for the flying coins the closing step runs at once; otherwise the
  // window would stay untouchable.
  if (!ui::Alive(box) || !ui::Alive(to)) {
    end();
    return;
  }
  SlotTools::CollectCoinUI(
      box, to, coins, {},
      [end](bool last) {
        // Waits for the call flagged as the last one before it closes the collection.
        if (last) end();
      },
      {}, "prop_coins", 10, "common", 1.5f, 0);
}

// [SECTION] game

void SlotWorldQuest::EnterTask(const ui::Ptr<ui::Component>& stop, int index) {
  const auto& tasks = Tasks();
  // A negative index becomes a huge size_t and is turned away by the same test.
  if (static_cast<size_t>(index) >= tasks.size()) return;
  // Copied, because the callbacks below can run after the task list has been replaced.
  const std::string theme = tasks[static_cast<size_t>(index)]._theme;
  auto loaded = [](std::shared_ptr<ui::Component> root) {
    if (SlotWorldQuest* q = Instance()) q->GameLoaded(root);
  };
  auto start = [](std::shared_ptr<ui::Component> root) {
    Show(Opt<ui::Object>(GameTopBar(root), "n20"), false);
  };
  std::weak_ptr<ui::Component> weakStop = stop;
  // Receives the loading progress: -1 is a failure, 1 is complete, anything else a fraction, so
  // 0.42 sets the bar to 42. It answers false once the stop is gone or off the stage.
  auto reporter = [weakStop, theme, loaded, start](float progress) {
    auto s = weakStop.lock();
    if (!ui::Alive(s) || !s->onStage()) return false;
    if (progress == -1.0f) {
      OrvelSdk::Instance().Toast("Download game resource fails");
      SetPage(s, "Download_fail");
    } else if (progress == 1.0f) {
      SetPage(s, "None");
      // When the download is complete the game is entered again, this time without a progress
      // reporter.
      SlotTools::EnterGame(theme, loaded, {}, start, "House");
    } else {
      SetPage(s, "Download");
      if (auto bar = Need<ui::ProgressBar>(s, "progress")) bar->SetValue(progress * 100.0);
    }
    return true;
  };
  SlotTools::EnterGame(theme, loaded, reporter, start, "WorldQuest");
  // isWQ() gives a reference, hence the assignment to a call; the back button in ShowComplete sets
  // it to false.
  if (ILegacySlotGame* game = LegacySlot::SlotGame::Inst()) game->isWQ() = true;
}

void SlotWorldQuest::GameLoaded(const ui::Ptr<ui::Component>& root) {
  const SlotQuest* task = CurrentTask();
  if (!_runtime || !task) return;
  const std::string pkg = Package();
  // Lets the completion window appear again for the task of this game.
  isCloseEndWIndow = false;
  ui::Ptr<ui::Window> taskWin = OpenWindow(pkg, "Popup_task", [] {
    SlotNotification::Inst().CheckEnter();
    SlotNotification::Inst().CheckPrize(false);
  });
  if (taskWin) {
    const ui::Ptr<ui::Component>& c = taskWin->content();
    // The window has three goal places; with two goals the third icon and text are hidden.
    for (size_t i = 0; i < 3; ++i) {
      const std::string n = "task" + std::to_string(i + 1);
      auto icon = Opt<ui::Component>(c, n + "_icon");
      auto text = Opt<ui::TextField>(c, n);
      const bool used = i < task->_targets.size();
      Show(icon, used);
      Show(text, used);
      if (!used) continue;
      const NameSlotWq::SlotTarget& goal = task->_targets[i];
      SetPage(icon, goal.TaskPage());
      if (text) text->SetText(goal.Desc(_runtime->_targets[goal._name]));
    }
    std::weak_ptr<ui::Button> weakClose = Need<ui::Button>(c, "bt_close");
    // The play button clicks the close button, so both ways out run the same closing steps.
    OnClick(Need<ui::Button>(c, "bt_paly"), [weakClose] {
      if (auto b = weakClose.lock(); ui::Alive(b)) b->FireClick(false);
    });
  }
  // The widget sits in one of three places depending on the game view, and the first one found is
  // used. If there is none, the helpers below skip the null pointer and the task window still
  // works.
  ui::Ptr<ui::Component> widget = Opt<ui::Component>(Opt<ui::Component>(root, "TopBar"), "world_trip");
  if (!widget) widget = Opt<ui::Component>(Opt<ui::Component>(root, "gameui"), "worldTrip");
  if (!widget) widget = Opt<ui::Component>(Opt<ui::Component>(root, "topbar"), "worldTrip");
  if (!widget)
    core::Log::Errorf("world quest: the game view \"{}\" has no quest widget", root ? root->name : "");
  Show(widget, true);
  SetIndex(widget, 0);
  auto title = Need<ui::Button>(widget, "bt_title");
  // Kept before the rows are bound, because BindRow and OnGoalEvent reach the overall bar through
  // it.
  _title = title;
  std::weak_ptr<ui::Component> weakWidget = widget;
  std::weak_ptr<ui::Button> weakTitle = title;
  OnClick(title, [weakWidget, weakTitle] {
    auto w = weakWidget.lock();
    if (!ui::Alive(w) || w->numControllers() == 0) return;
    // Page 1 is the open state. The title's own controller is set to the same page, so the two
    // stay in step.
    const bool open = w->ControllerAt(0)->selectedIndex() == 1;
    SetIndex(w, open ? 0 : 1);
    if (auto t = weakTitle.lock(); ui::Alive(t))
      if (auto ctl = t->GetController("c1")) ctl->SetSelectedIndex(open ? 0 : 1);
  });
  OnClick(Need<ui::Button>(widget, "bt_arrow"), [weakWidget, weakTitle] {
    SetIndex(weakWidget.lock(), 1);
    if (auto t = weakTitle.lock(); ui::Alive(t))
      if (auto ctl = t->GetController("c1")) ctl->SetSelectedIndex(1);
  });
  // The window of an earlier game is disposed of before its pointer is overwritten. The new one is
  // only created here; ShowComplete shows it later.
  if (_completeWin) _completeWin->Dispose();
  _completeWin = SlotTools::CreatePopupWindow(pkg, "Popup_complete", {}, true, false);
  for (size_t i = 0; i < 3; ++i) {
    auto row = widget ? Opt<ui::Button>(widget, "task" + std::to_string(i + 1)) : nullptr;
    const bool used = i < task->_targets.size();
    Show(row, used);
    if (row && used) BindRow(row, task->_targets[i]);
  }
}

void SlotWorldQuest::BindRow(const ui::Ptr<ui::Button>& row, const NameSlotWq::SlotTarget& goal) {
  SetPage(Need<ui::Component>(row, "task"), goal.BarPage());
  SetText(row, "task_desc", goal.Desc(_runtime->_targets[goal._name]));
  // A goal already reached needs no event handler, so binding stops after its look is set.
  if (RowLook(row, goal._name, false)) return;
  if (auto bar = Need<ui::ProgressBar>(row, "bar")) {
    bar->SetMax(static_cast<double>(_runtime->_targets[goal._name]));
    bar->SetValue(static_cast<double>(_runtime->_currents[goal._name]));
  }
  if (auto all = Need<ui::ProgressBar>(_title.lock(), "bar_all")) {
    all->SetMax(100);
    // GetIconProgress gives a share of the whole task, so 0.5 moves the bar to 50.
    all->TweenValue(_runtime->GetIconProgress() * 100.0, 0.2);
  }
  std::weak_ptr<ui::Button> weakRow = row;
  const std::string name = goal._name;
  // The goal name is copied and the row held weakly, so a handler that outlives its game finds no
  // living row and counts nothing.
  SlotEvent::RegisterEvent(kTag, goal.Event(), [weakRow, name](const std::any& data) {
    SlotWorldQuest* q = Instance();
    if (auto r = weakRow.lock(); q && ui::Alive(r)) q->OnGoalEvent(r, name, data);
  });
}

// Picks one of three looks: just completed, still open, or completed earlier. The result tells
// whether the goal is reached; BindRow uses it to stop binding, and OnGoalEvent to go on to the
// whole-task check.
bool SlotWorldQuest::RowLook(const ui::Ptr<ui::Button>& row, const std::string& goal, bool justCompleted) {
  // Indexing the map enters 0 for an unknown goal, and a goal with target 0 counts as reached.
  const uint64_t target = _runtime->_targets[goal];
  const uint64_t done = _runtime->_currents[goal];
  const bool reached = done >= target;
  auto bar = Need<ui::ProgressBar>(row, "bar");
  auto show = row->GetTransition("show");
  std::weak_ptr<ui::Transition> weakShow = show;
  std::weak_ptr<ui::Button> weakRow = row;
  // Makes an end-of-play callback that waits three seconds, then plays the transition backwards
  // and runs the given step. It holds the transition weakly because the transition is handed this
  // very callback.
  auto later = [weakShow](std::function<void()> then) {
    return [weakShow, then] {
      SlotTools::DelayCall(3.0f, [weakShow, then] {
        if (auto t = weakShow.lock()) t->PlayReverse(then);
      });
    };
  };
  if (reached && justCompleted) {
    SlotAudio::Inst().PlaySound("task_finish");
    SetNamedPage(row, "c1", "finish");
    if (show) {
      show->Play(later([weakRow] {
        auto r = weakRow.lock();
        Show(Opt<ui::Object>(r, "finish_bg"), false);
        Show(Opt<ui::Object>(r, "task_finish"), false);
      }));
    }
    // A completed row no longer folds open and shut, so the click handler set while it was open is
    // removed.
    row->onClick.Clear();
    SetNamedPage(bar, "c1", "done");
    SetText(bar, "title", BarTitle(goal, done, target));
  } else if (!reached) {
    SetNamedPage(bar, "c1", "normal");
    SetNamedPage(row, "c1", "tip");
    if (show) show->Play(later({}));
    SetText(bar, "title", BarTitle(goal, done, target));
    OnClick(row, [weakRow, weakShow] {
      auto r = weakRow.lock();
      auto t = weakShow.lock();
      if (!ui::Alive(r) || !t) return;
      auto desc = Opt<ui::Object>(r, "task_desc");
      auto bg = Opt<ui::Object>(r, "finish_bg");
      // A full-alpha description means the row is unfolded, so the click folds it; at the given
      // background height it unfolds. When neither test holds, the click is ignored.
      if (desc && desc->alpha() >= 1.0f) {
        t->PlayReverse();
      } else if (bg && bg->height() == 153.0f) {
        t->Play();
      }
    });
  } else {
    // Reached earlier, for example on entering the game again: the finished page is set without
    // sound or transition, and only if the row is still on its first page.
    if (NamedIndex(row, "c1") == 0) {
      SetNamedPage(row, "c1", "finish");
      Show(Opt<ui::Object>(row, "task_finish"), false);
      Show(Opt<ui::Object>(row, "finish_bg"), false);
    }
    row->onClick.Clear();
    // BindRow returns before setting the bar's range for a reached goal, so the bar is filled to
    // the maximum it already has.
    if (bar) bar->SetValue(bar->max());
    SetNamedPage(bar, "c1", "done");
    SetText(bar, "title", BarTitle(goal, done, target));
  }
  return reached;
}

void SlotWorldQuest::OnGoalEvent(const ui::Ptr<ui::Button>& row, const std::string& goal,
                                 const std::any& data) {
  // The pointer form of any_cast gives null for data of another type instead of throwing.
  const TaskEvent* e = std::any_cast<TaskEvent>(&data);
  if (!e || !_runtime) return;
  // Counting comes first, because the bars below are drawn from the runtime's new totals.
  const SlotQuestRuntime::Count c = _runtime->CountEvent(goal, *e);
  if (!c.counted) return;
  if (auto all = Need<ui::ProgressBar>(_title.lock(), "bar_all"))
    all->TweenValue(_runtime->GetIconProgress() * 100.0, 0.2);
  if (auto bar = Need<ui::ProgressBar>(row, "bar")) {
    bar->TweenValue(static_cast<double>(_runtime->_currents[goal]), 0.5);
    SetText(bar, "title", BarTitle(goal, _runtime->_currents[goal], _runtime->_targets[goal]));
  }
  std::weak_ptr<ui::Button> weakRow = row;
  const bool completed = c.completed;
  // The half second matches the bar's tween, so the row changes its look once the bar has filled.
  // The completed flag is copied, as the local count is gone by then.
  SlotTools::DelayCall(0.5f, [weakRow, goal, completed] {
    SlotWorldQuest* q = Instance();
    auto r = weakRow.lock();
    if (!q || !q->_runtime || !ui::Alive(r)) return;
    if (q->_runtime->_currents[goal] < q->_runtime->_targets[goal]) return;
    if (!q->RowLook(r, goal, completed)) return;
    // One finished goal is not enough; the steps below need all goals of the task to be reached.
    if (!q->_runtime->IsCurrentTaskComplete()) return;
    SlotAudio::Inst().PlaySound("finish");
    // Autospin stays paused under the completion window until its continue button sends the resume
    // event.
    SlotEvent::Trigger("pause-autospin", UniValue(0));
    if (q->_runtime->_taskIdx == 0 && Store().GetBool("event_first_magic_explore_task1_finish", true))
      Store().SetBool("event_first_magic_explore_task1_finish", false);
    // If one spin finishes the last two goals, both delayed checks find the task complete; the
    // first sets the flag and shows the window, the second skips it.
    if (!q->isCloseEndWIndow) {
      q->isCloseEndWIndow = true;
      q->ShowComplete();
    }
  });
}

void SlotWorldQuest::ShowComplete() {
  ui::Ptr<ui::Window> win = _completeWin;
  if (!win || !win->content()) return;
  SlotTools::ShowPopupWindow(win, "popup_open", true);
  const ui::Ptr<ui::Component>& c = win->content();
  auto theme = Need<ui::Component>(c, "theme");
  SetPage(theme, "finish");
  const SlotQuest* task = CurrentTask();
  if (auto logo = Need<ui::Loader>(theme, "theme"); logo && task)
    logo->SetUrl("ui://theme_logo/small_" + task->_theme);
  // The window's own buttons store these handlers, so a strong pointer would keep the window alive
  // in a circle.
  std::weak_ptr<ui::Window> weak = win;
  OnClick(Need<ui::Button>(c, "bt_back"), [weak] {
    ILegacySlotGame* game = LegacySlot::SlotGame::Inst();
    if (game) game->isWQ() = false;
    if (auto w = weak.lock(); ui::Alive(w)) SlotTools::ClosePopupWindow(w, true);
    if (SlotWorldQuest* q = Instance()) q->isCloseEndWIndow = false;
    // The map opens again only after the change to the main screen, and there the finished task's
    // chest can be collected.
    SlotLoading::Inst().GameToMain(game ? game->GetGameId() : std::string(), [] {
      if (SlotWorldQuest* q = Instance()) q->Popup();
    });
  });
  OnClick(Need<ui::Button>(c, "bt_continue"), [weak] {
    if (auto w = weak.lock(); ui::Alive(w)) SlotTools::ClosePopupWindow(w, true);
    if (SlotWorldQuest* q = Instance()) q->isCloseEndWIndow = false;
    SlotEvent::Trigger("resume-autospin", UniValue(0));
  });
}

// [SECTION] start

void SlotWorldQuest::PopupStart() {
  // An expired run is not valid, so the quest is not offered.
  if (!IsValid()) return;
  // Two routes by test group: any value but 1 opens the quest's own start window, while 1 queues
  // an event for the main popup.
  if (ABController::Instance().PopupMain != 1) {
    SlotTools::AddPackage(Package());
    ui::Ptr<ui::Window> win = OpenWindow(Package(), "Popup_start");
    if (!win) return;
    const ui::Ptr<ui::Component>& c = win->content();
    SetText(c, "coin", Coins(GrandCoins()));
    SetText(c, "prop1_num", std::to_string(_diamondCount));
    SetText(c, "prop2_num", std::to_string(_ticketCount));
    std::weak_ptr<ui::Window> weak = win;
    OnClick(Need<ui::Button>(c, "bt_collect"), [weak] {
      if (SlotWorldQuest* q = Instance()) q->Popup();
      if (auto w = weak.lock(); ui::Alive(w)) SlotTools::ClosePopupWindow(w, true);
    });
    return;
  }
  // A reference into SlotLoading, so setting it marks the popup as queued there; further calls add
  // nothing while it stays true.
  bool& queued = SlotLoading::Inst().isPopupMain;
  if (queued) return;
  queued = true;
  PopupQueue::Inst().PushWindow(
      [] { NewSlotEvent::Trigger(SlotEventCmd::OnShowEvent, std::any(std::string("DRAGON'S TREASURES"))); });
}
