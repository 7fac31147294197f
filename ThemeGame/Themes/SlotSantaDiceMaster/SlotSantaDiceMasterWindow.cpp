// The dice board's window: the 36 cells with their prize labels, the token
// and its hops, the die thrown on the roll popup's wheel, the landing light,
// the flies from cells, the target display with its box, the end-prize strip
// and the dice button.
//
// Index: [SECTION] helpers · [SECTION] window · [SECTION] board ·
// [SECTION] the roll · [SECTION] hops and landings · [SECTION] target

#include <algorithm>
#include <utility>

#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "SlotCore/SDK/MakeArrangements.h"
#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/UniValue.h"
#include "SlotCore/SlotCore/SlotShop/SlotShop.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "SlotCore/SlotCore/Wheel.h"
#include "ThemeGame/Themes/SlotSantaDiceMaster/SlotSantaDiceMaster.h"
#include "platform/core/Log.h"
#include "platform/json/Write.h"
#include "platform/tween/TweenClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Loader.h"
#include "platform/ui/PackageRegistry.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Window.h"

// [SECTION] helpers

namespace {

// OnBind stores false under this key when it gives the first two dice.
constexpr const char* kFreshKey = "_santa_fresh_";
// A hop starts every 0.35 seconds and lasts 0.3. The 0.05 left over is the time UiPressEffect
// holds a cell down, so the token is back up when the next hop begins. Change these times
// together.
constexpr float kHopStart = 0.35f;
constexpr float kHopTime = 0.3f;
constexpr float kRollSeconds = 7.8f;
// A cell button's pressed pages lie 7 after its normal ones: look 3 is pressed as page 10.
constexpr int kPressedLook = 7;
// The page of the cell button and the page of its "collect" child that together show an unrevealed
// mystery; ResetUnknownCell puts both back.
constexpr int kMysteryLook = 3;
constexpr int kMysteryPage = 6;

void SelectIndex(const std::shared_ptr<ui::Component>& c, int page) {
  if (!ui::Alive(c) || c->numControllers() == 0) return;
  const auto& ctl = c->ControllerAt(0);
  // A page outside the controller's range is dropped and the present page stays, so a cell type
  // with no page of its own does no harm here.
  if (page >= 0 && page < ctl->pageCount()) ctl->SetSelectedIndex(page);
}

int SelectedIndex(const std::shared_ptr<ui::Component>& c) {
  if (!ui::Alive(c) || c->numControllers() == 0) return 0;
  return c->ControllerAt(0)->selectedIndex();
}

void SetText(const std::shared_ptr<ui::Component>& c, std::string_view name, const std::string& text) {
  if (!ui::Alive(c)) return;
  if (auto t = c->Child<ui::TextField>(name)) t->SetText(text);
}

ui::Vec2 CellPoint(const std::shared_ptr<ui::Button>& cell) {
  if (!ui::Alive(cell)) return {};
  // The point where the token stands: the middle across, but 40% down rather than half. A 100 by
  // 100 cell at (200, 300) gives (250, 340).
  return {cell->x() + cell->width() * 0.5f, cell->y() + cell->height() * 0.4f};
}

// The target items' fly icons of kinds 8..12.
const char* TargetItem(int kind) {
  static constexpr const char* kItems[] = {"collect_snowman", "collect_socks", "collect_elk", "collect_tree",
                                           "collect_santa"};
  // Kind 8 is the first entry, so kind 10 gives "collect_elk". Kinds outside 8..12 fall back to
  // the snowman and never index the table.
  return kind >= 8 && kind <= 12 ? kItems[kind - 8] : "collect_snowman";
}

}  // namespace

std::weak_ptr<SlotSantaDiceMaster> SlotSantaDiceMaster::Self() {
  // Needs the object to be owned by a shared_ptr already, so it cannot be used from the
  // constructor.
  return std::static_pointer_cast<SlotSantaDiceMaster>(shared_from_this());
}

uint64_t SlotSantaDiceMaster::Coins64(const num::BigInt& coins) {
  // Clamps to what the coin flight can take: zero and negative sums give 0, sums beyond 64 bits
  // give UINT64_MAX. Use it for show, not for paying.
  return coins.Sign() <= 0 ? 0 : coins.FitsUInt64() ? coins.ToUInt64() : UINT64_MAX;
}

std::shared_ptr<ui::Component> SlotSantaDiceMaster::Content() const {
  // A null answer is how the other methods learn that there is no board to draw on, either because
  // none was made or because it was disposed.
  return window && ui::Alive(window) ? window->content() : nullptr;
}

// [SECTION] window

void SlotSantaDiceMaster::Show() {
  // A window that still exists is shown and bound again rather than made twice. A new one gets a
  // close callback that undoes what Show starts: the music goes back, autospin resumes and the
  // screen references are dropped.
  if (!window) {
    SlotTools::AddPackage(package);
    std::weak_ptr<SlotSantaDiceMaster> weak = Self();
    window = SlotTools::CreatePopupWindow(
        package, name,
        [weak] {
          SlotAudio::Inst().PlayLastMusic();
          SlotEvent::Trigger("resume-autospin", UniValue::Empty());
          if (auto self = weak.lock()) self->ForgetScreen();
        },
        true, false, false);
    if (!window || !window->content()) {
      core::Log::Errorf("dice board: the board window \"{}\" of {} cannot be made", name, package);
      // Cleared so that the next Show tries to make the window again.
      window.reset();
      return;
    }
  }
  json::OrderedMap m;
  m.Set("event_task_name", "dice board");
  MakeArrangements::TrackEvent("event_participate", m);
  SlotTools::ShowPopupWindow(window, "popup_open", true);
  // Paired with the "resume-autospin" in the close callback. It is sent after the early return
  // above, so a window that could not be made leaves autospin running.
  SlotEvent::Trigger("pause-autospin", UniValue::Empty());
  OnBind(window->content());
  SlotAudio::Inst().PlayMusic("christmas_main", true, true);
  SlotHotMaster::Show();
}

void SlotSantaDiceMaster::ForgetScreen() {
  // These references must go with the window: Content() turns null, and the steps that would draw
  // take their paths without a board.
  window.reset();
  routersUi.clear();
  nowIcon.reset();
  wheelBtn.reset();
  targetIcon.reset();
  rewardComp.reset();
  lightSkeleton.reset();
  unknownCell.reset();
  // A hop cut off by the close returns before its last step, which is what normally clears this.
  // Left true, it would make RollFromButton refuse every later tap.
  moving = false;
}

void SlotSantaDiceMaster::CloseBoard() {
  auto content = Content();
  auto close = content ? content->Child<ui::Button>("bt_close") : nullptr;
  // Goes through the close button's own click, so the board closes by the same path as a tap on
  // it.
  if (close) close->FireClick(false);
}

// [SECTION] board

void SlotSantaDiceMaster::BindCollectCell(int type, int count,
                                          const std::shared_ptr<ui::Component>& collectComp) {
  if (!ui::Alive(collectComp)) return;
  // The type is also the page of the "collect" component, so the icon is chosen even for types
  // that show no number.
  SelectIndex(collectComp, type);
  const char* text = nullptr;
  std::string value = std::to_string(count);
  switch (type) {
    case 0:
    case 1:
      text = "coin";
      // Coin cells store a number of bets: a count of 5 at a bet of 1,000 is shown as 5,000,
      // shortened by the formatter. The other labelled types show the count as it is.
      value = SlotTools::FormatGoldUnit(num::BigInt(count) * num::BigInt(SlotTools::HistoryBet()), 2);
      break;
    case 2:
      text = "step+";
      break;
    case 3:
      text = "step-";
      break;
    case 4:
      text = "double";
      break;
    case 5:
      text = "wheel";
      break;
    case 13:
      text = "luckycard1_num";
      break;
    case 14:
      text = "luckycard2_num";
      break;
    case 15:
      text = "luckycard3_num";
      break;
    case 16:
      text = "box";
      break;
    case 17:
      text = "card";
      break;
    default:
      // Types with no number, such as the mystery page 6 and the target items 8 to 12, end here
      // with their page set. text is still null for them and must not reach the lookup below.
      return;
  }
  if (auto t = collectComp->Child<ui::TextField>(text)) t->SetVar("count", value);
}

// Draws the whole board from the model. It runs for each Show and again from Redraw on the same
// window, so every step has to stand repeating: cells are cleared first, click listeners replaced
// and "collect" children reused.
void SlotSantaDiceMaster::OnBind(const std::shared_ptr<ui::Component>& content) {
  if (!ui::Alive(content)) return;
  ILegacySlotGame* game = LegacySlot::SlotGame::Inst();
  // Kept for FlyItems, which hands it to the item flight. With no game running it is 0.
  rotation = game && game->_isPortrait() ? 90.0f : 0.0f;
  auto map = content->Child<ui::Component>("map");
  routersUi.clear();
  unknownCell.reset();
  for (int p = 0; p < kCells; ++p) {
    auto cell = map ? map->Child<ui::Button>(std::to_string(p + 1)) : nullptr;
    // Missing cells are stored as null, so the list has exactly kCells entries and a board
    // position is also its index. Hop will not animate with any other size.
    routersUi.push_back(cell);
    if (!cell) continue;
    SelectIndex(cell, 0);
    if (auto collect = cell->FindChild("collect")) collect->SetVisible(false);
    if (auto light = cell->FindChild("n6")) light->SetVisible(false);
  }
  if (const RouterLevel* level = GetCurrentLevel()) {
    for (const RouterPoint& point : level->rps) {
      // point.id counts from 0 while the cell names count from 1: id 0 is the child "1". The ids
      // of a level must lie in 0..35.
      const auto& cell = routersUi[static_cast<size_t>(point.id)];
      if (!cell) continue;
      SelectIndex(cell, point.cubeType);
      auto collect = std::dynamic_pointer_cast<ui::Component>(cell->FindChild("collect"));
      if (collect) {
        collect->SetVisible(true);
      } else if ((collect = std::dynamic_pointer_cast<ui::Component>(
                      ui::PackageRegistry::Inst().CreateObject(package, "collect")))) {
        // The name lets FindChild find this component at the next bind; without it a second one
        // would be stacked on the cell.
        collect->name = "collect";
        collect->SetPosition(cell->width() * 0.5f - collect->width() * 0.5f, cell->height() / 3);
        collect->SetTouchable(false);
        cell->AddChild(collect);
      }
      BindCollectCell(point.prizeType, point.prizeCount, collect);
    }
  }
  nowIcon = map ? map->Child<ui::Component>("now") : nullptr;
  if (ui::Alive(nowIcon) && nowPos >= 0 && nowPos < kCells) {
    const ui::Vec2 at = CellPoint(routersUi[static_cast<size_t>(nowPos)]);
    // Puts the token's middle on the cell's point: a token of 60 by 80 on the point (250, 340)
    // stands at (220, 300). Hop aims at its cells in the same way.
    nowIcon->SetPosition(at.x - nowIcon->width() * 0.5f, at.y - nowIcon->height() * 0.5f);
    if (nowIcon->numTransitions() > 0) {
      const auto& t = nowIcon->TransitionAt(0);
      t->Stop(false, false);
    }
    // The map draws the token above every cell.
    if (map) map->SetChildIndex(*nowIcon, map->numChildren() - 1);
  }
  rewardComp = content->Child<ui::Component>("reward");
  // The strip's children follow the order of endPrizes. The first entry is in bets, so 200 at a
  // bet of 1,000 is 200,000 coins; the other two are plain numbers shown as "x4" and "x200".
  for (size_t i = 0; ui::Alive(rewardComp) && i < endPrizes.size(); ++i) {
    auto item = std::dynamic_pointer_cast<ui::Component>(rewardComp->GetChildAt(static_cast<int>(i)));
    if (!item) continue;
    SelectIndex(item, static_cast<int>(i));
    SetText(item, "count_right",
            i == 0 ? SlotTools::FormatGoldUnit(
                         num::BigInt(endPrizes[0]) * num::BigInt(SlotTools::HistoryBet()), 0)
                   : "x" + std::to_string(endPrizes[i]));
  }
  std::weak_ptr<SlotSantaDiceMaster> weak = Self();
  wheelBtn = content->Child<ui::Button>("bt_wheel");
  UpdateWheelCountUI();
  if (wheelBtn) {
    // Redraw binds the same button again, and a second listener would make one tap call
    // RollFromButton twice.
    wheelBtn->ClearClick();
    wheelBtn->onClick.Add([weak](const ui::TouchEvent&) {
      if (auto self = weak.lock()) self->RollFromButton();
    });
  }
  if (auto how = content->Child<ui::Button>("bt_how")) {
    how->ClearClick();
    how->onClick.Add([weak](const ui::TouchEvent&) {
      if (auto self = weak.lock()) self->PopupHowTo();
    });
  }
  if (IsFresh()) {
    // The flag is cleared before the two dice are given, so the gift and the how-to come once. The
    // button's number was drawn above, before the gift, and so is drawn again below.
    SlotDB::Default().SetBool(kFreshKey, false);
    SlotShop::Inst().AddSantaDiceCount(2);
    UpdateIcon();
    UpdateWheelCountUI();
    PopupHowTo();
  }
  // true keeps the collect sounds quiet while the board is just being drawn.
  UpdateTargetUi(true);
  lightSkeleton.reset();
  // With a prize id the token's cell shows its looping light in place of the token, as
  // LandingLight leaves it after a landing. nowPos must be a real cell whenever GetPrizeId gives 0
  // or more.
  if (GetPrizeId() >= 0) {
    const auto& cell = routersUi[static_cast<size_t>(nowPos)];
    lightSkeleton = cell ? cell->Child<ui::SkeletonLoader>("n6") : nullptr;
    if (lightSkeleton) SkeletonLoaderExtend::SafelyPlayLoop(lightSkeleton, "show3");
    if (ui::Alive(nowIcon)) nowIcon->SetVisible(false);
  } else if (ui::Alive(nowIcon)) {
    nowIcon->SetVisible(true);
  }
}

void SlotSantaDiceMaster::Redraw() {
  auto content = Content();
  if (!content) return;
  OnBind(content);
  // After the last level the board stays as OnBind drew it. Otherwise the lines below override its
  // final step, so the new level starts with the token in view and no light on its cell.
  if (end) return;
  if (ui::Alive(nowIcon)) nowIcon->SetVisible(true);
  if (ui::Alive(lightSkeleton)) {
    lightSkeleton->SetVisible(false);
    lightSkeleton.reset();
  }
}

void SlotSantaDiceMaster::UpdateWheelCountUI() {
  if (!ui::Alive(wheelBtn)) return;
  SetText(wheelBtn, "num", std::to_string(DiceCount()));
  // Page 1 is the locked look of the dice button, kept as long as prisonCount is above zero.
  SelectIndex(wheelBtn, prisonCount > 0 ? 1 : 0);
}

// [SECTION] the roll

void SlotSantaDiceMaster::SetWheelWeights(Wheel& wheel) const {
  wheel.SetWeights(std::vector<int32_t>(ws.begin(), ws.end()), 600, 6, 2, 1);
}

void SlotSantaDiceMaster::RollFromButton() {
  // rolling covers the time on the wheel and moving the hops after it; together they keep a second
  // tap from spending another die.
  if (moving || rolling) return;
  // The die is already gone when this passes, which is why the count is redrawn at once and why a
  // missing popup still draws a sector and moves.
  if (SpendDie() != RollRefusal::None) return;
  UpdateWheelCountUI();
  rolling = true;
  std::weak_ptr<SlotSantaDiceMaster> weak = Self();
  auto move = [weak](int sector) {
    auto self = weak.lock();
    if (!self) return;
    // Cleared before Move, which takes over from here. The sector is held to 0..5 because
    // StepsOfSector expects that range: sector 2 moves 5 cells, and a stray 9 would be taken as 5
    // and move 2.
    self->rolling = false;
    self->Move(StepsOfSector(std::clamp(sector, 0, 5)), false, true);
  };
  rollWindow = SlotTools::CreatePopupWindow(package, "Wheel", {}, true, false, false);
  auto content = rollWindow ? rollWindow->content() : nullptr;
  auto face = content ? content->Child<ui::Component>("wheel") : nullptr;
  if (!face) {
    // No wheel to throw on: the die is drawn all the same.
    core::Log::Errorf("dice board {}: the roll popup \"Wheel\" has no wheel; the die is drawn without it",
                      package);
    if (rollWindow && ui::Alive(rollWindow)) rollWindow->Dispose();
    rollWindow.reset();
    move(DrawSector());
    return;
  }
  SlotTools::ShowPopupWindow(rollWindow, "popup_open", true);
  // The effect "n4" stays hidden during the throw and is played once the wheel has stopped.
  if (auto n4 = content->FindChild("n4")) n4->SetVisible(false);
  auto wheel = std::make_shared<Wheel>(face);
  SetWheelWeights(*wheel);
  std::weak_ptr<ui::Window> weakWin = rollWindow;
  // The wheel is kept by its own stop listener until it stops.
  wheel->Start(
      true,
      [weak, weakWin, wheel, move](uint16_t sector) mutable {
        // The wheel holds this listener and the listener holds the wheel. Dropping the listener's
        // pointer breaks that loop so the wheel can be freed; it is also the reason the lambda is
        // mutable.
        wheel.reset();
        auto win = weakWin.lock();
        auto n4 = win && win->content() ? win->content()->Child<ui::SkeletonLoader>("n4") : nullptr;
        // Runs after the "n4" effect, or straight away without it. The popup is closed and
        // forgotten first, so the token moves on an open board.
        auto finish = [weak, weakWin, move, sector] {
          if (auto w = weakWin.lock(); ui::Alive(w)) SlotTools::ClosePopupWindow(w, true);
          if (auto self = weak.lock()) self->rollWindow.reset();
          move(sector);
        };
        if (n4) {
          n4->SetVisible(true);
          SkeletonLoaderExtend::SafelyPlayOnce(n4, "Medusa_ui_5_1", finish);
        } else {
          finish();
        }
      },
      0, kRollSeconds, true, true);
}

// [SECTION] hops and landings

void SlotSantaDiceMaster::Hop(const std::vector<int>& path, std::function<void()> done) {
  // Plans all the hops of the path at once as delayed steps on the UI clock. path must hold at
  // least one cell, because the last hop is what clears moving, gives touch back and calls done.
  auto content = Content();
  if (!content || !ui::Alive(nowIcon) || routersUi.size() != static_cast<size_t>(kCells)) {
    // With no board to draw on, done runs inside this call, before Hop returns.
    done();
    return;
  }
  moving = true;
  content->SetTouchable(false);
  // The last landing hid the token under the cell's light, so the token comes back and the light
  // goes before it moves.
  nowIcon->SetVisible(true);
  if (ui::Alive(lightSkeleton)) {
    lightSkeleton->state().ClearTracks();
    lightSkeleton->SetVisible(false);
  }
  std::weak_ptr<SlotSantaDiceMaster> weak = Self();
  // One shared copy serves the closures of all hops; just the last of them calls it.
  auto shared = std::make_shared<std::function<void()>>(std::move(done));
  tween::TweenClock& clock = tween::TweenClock::ui();
  // The start of the next hop in the plan, not the token's live position. It moves on to each
  // target at the end of the loop, since no hop has run yet while the loop is planning.
  ui::Vec2 from{nowIcon->x(), nowIcon->y()};
  const ui::Vec2 half{nowIcon->width() * 0.5f, nowIcon->height() * 0.5f};
  std::weak_ptr<ui::Component> token = nowIcon;
  // The jump is played on this inner child in its own coordinates, so it adds to the slide of the
  // token without disturbing it.
  auto hopper = nowIcon->FindChild("n0");
  std::weak_ptr<ui::Object> weakHopper = hopper;
  for (size_t i = 0; i < path.size(); ++i) {
    const ui::Vec2 to = CellPoint(routersUi[static_cast<size_t>(path[i])]) - half;
    // A path of three cells starts its hops at 0, 0.35 and 0.70 seconds, and the last one lands at
    // 1.0.
    const double at = static_cast<double>(i) * kHopStart;
    const bool last = i + 1 == path.size();
    const int cellPos = path[i];
    clock.Delay(at, [token, from, to, weak, last, cellPos, shared] {
      auto t = token.lock();
      if (!ui::Alive(t)) return;
      SlotAudio::Inst().PlaySound("christmas_tiao");
      tween::TweenClock::ui()
          .To<float>(0.0f, 1.0f, kHopTime,
                     [token, from, to](float v) {
                       if (auto tk = token.lock(); ui::Alive(tk))
                         tk->SetPosition(from.x + (to.x - from.x) * v, from.y + (to.y - from.y) * v);
                     })
          .SetEase(tween::Ease::InOutQuad)
          .SetTarget(t)
          .OnComplete([weak, last, cellPos, shared] {
            auto self = weak.lock();
            if (!self) return;
            if (cellPos >= 0 && cellPos < static_cast<int>(self->routersUi.size()))
              self->UiPressEffect(self->routersUi[static_cast<size_t>(cellPos)]);
            if (!last) return;
            // Cleared before done, because done may start a further move whose Hop sets it again;
            // clearing it afterwards would open the button during that move.
            self->moving = false;
            if (auto c = self->Content()) c->SetTouchable(true);
            if (*shared) (*shared)();
          });
    });
    if (hopper) {
      // Up 30 in 0.15 seconds, then down again from 0.175 to 0.325, so the jump is over before the
      // next hop starts at 0.35.
      clock.Delay(at, [weakHopper] {
        if (auto h = weakHopper.lock(); ui::Alive(h))
          tween::TweenClock::ui()
              .To<float>(0.0f, -30.0f, 0.15,
                         [weakHopper](float y) {
                           if (auto hh = weakHopper.lock(); ui::Alive(hh)) hh->SetY(y);
                         })
              .SetTarget(h);
      });
      clock.Delay(at + 0.175, [weakHopper] {
        if (auto h = weakHopper.lock(); ui::Alive(h))
          tween::TweenClock::ui()
              .To<float>(-30.0f, 0.0f, 0.15,
                         [weakHopper](float y) {
                           if (auto hh = weakHopper.lock(); ui::Alive(hh)) hh->SetY(y);
                         })
              .SetTarget(h);
      });
    }
    from = to;
  }
}

void SlotSantaDiceMaster::UiPressEffect(const std::shared_ptr<ui::Button>& btn) {
  if (!ui::Alive(btn)) return;
  // Read before the pressed page is set, since the delayed step needs it to restore the cell: look
  // 2 goes to page 9 and back to 2.
  const int look = SelectedIndex(btn);
  SelectIndex(btn, look + kPressedLook);
  auto collect = btn->FindChild("collect");
  // The token and the cell's icon sink by 10 with the cell. The shifts are relative, so each must
  // be undone by the same amount in the delayed step below.
  if (ui::Alive(nowIcon)) nowIcon->SetY(nowIcon->y() + 10);
  if (collect) collect->SetY(collect->y() + 10);
  std::weak_ptr<ui::Button> weakBtn = btn;
  std::weak_ptr<ui::Object> weakCollect = collect;
  std::weak_ptr<ui::Component> token = nowIcon;
  tween::TweenClock::ui().Delay(0.05, [weakBtn, weakCollect, token, look] {
    if (auto b = weakBtn.lock(); ui::Alive(b)) SelectIndex(b, look);
    if (auto t = token.lock(); ui::Alive(t)) t->SetY(t->y() - 10);
    if (auto c = weakCollect.lock(); ui::Alive(c)) c->SetY(c->y() - 10);
  });
}

void SlotSantaDiceMaster::ResetUnknownCell() {
  if (!unknownCell) return;
  // A cell that died with its window needs no redrawing, but the reference is dropped in either
  // case.
  if (ui::Alive(unknownCell)) {
    SelectIndex(unknownCell, kMysteryLook);
    SelectIndex(std::dynamic_pointer_cast<ui::Component>(unknownCell->FindChild("collect")), kMysteryPage);
  }
  unknownCell.reset();
}

// Each path runs effect once: at once with no cell on screen, for a revealed mystery or for a cell
// without a light, and otherwise after the "show2" animation, when "show3" starts to loop. Since
// effect may run inside this call, a caller must have its own state ready first.
void SlotSantaDiceMaster::LandingLight(bool revealed, int kind, int count, std::function<void()> effect) {
  const bool onBoard = Content() && nowPos >= 0 && nowPos < static_cast<int>(routersUi.size());
  const auto cell = onBoard ? routersUi[static_cast<size_t>(nowPos)] : nullptr;
  if (!ui::Alive(cell)) {
    effect();
    return;
  }
  lightSkeleton = cell->Child<ui::SkeletonLoader>("n6");
  // The light takes the token's place on the cell; the next Hop shows the token again.
  if (ui::Alive(nowIcon)) nowIcon->SetVisible(false);
  if (revealed) {
    // The mystery was lit when the token landed on it, so the icon and number are changed to the
    // revealed prize without playing the light again.
    BindCollectCell(kind, count, std::dynamic_pointer_cast<ui::Component>(cell->FindChild("collect")));
    // Remembered so that ResetUnknownCell can turn the cell back into a mystery.
    unknownCell = cell;
    if (lightSkeleton) lightSkeleton->SetVisible(true);
    effect();
    return;
  }
  if (!lightSkeleton) {
    effect();
    return;
  }
  lightSkeleton->SetVisible(true);
  std::weak_ptr<ui::SkeletonLoader> weakLight = lightSkeleton;
  SkeletonLoaderExtend::SafelyPlayOnce(lightSkeleton, "show2", [weakLight, effect = std::move(effect)] {
    // Held weakly because the board can close during "show2"; effect is still called if the
    // callback comes after that.
    if (auto l = weakLight.lock(); ui::Alive(l)) SkeletonLoaderExtend::SafelyPlayLoop(l, "show3");
    effect();
  });
}

std::shared_ptr<ui::Object> SlotSantaDiceMaster::WheelTarget() const {
  // Null when the button is gone, which FlyItems takes as a sign to finish without a flight.
  return ui::Alive(wheelBtn) ? wheelBtn : nullptr;
}

std::shared_ptr<ui::Object> SlotSantaDiceMaster::TargetTarget() const {
  return ui::Alive(targetIcon) ? targetIcon : nullptr;
}

void SlotSantaDiceMaster::FlyItems(int kind, int count, std::function<void()> done) {
  const bool onBoard = Content() && nowPos >= 0 && nowPos < static_cast<int>(routersUi.size());
  const auto cell = onBoard ? routersUi[static_cast<size_t>(nowPos)] : nullptr;
  auto from = ui::Alive(cell) ? cell->FindChild("collect") : nullptr;
  // Kind 5 is dice and flies to the dice button; the other kinds fly to the target's icon.
  auto to = kind == 5 ? WheelTarget() : TargetTarget();
  // Nothing to fly from, nowhere to fly to or no items: done runs at once and flying is left
  // alone, so the model goes on the same without a board.
  if (!from || !to || count <= 0) {
    done();
    return;
  }
  // Raised once for a whole flight, whatever its count, and lowered when the last item arrives.
  ++flying;
  std::weak_ptr<SlotSantaDiceMaster> weak = Self();
  SlotTools::CreateCollectAction(
      from, to,
      [weak, done = std::move(done)](bool last) {
        if (!last) return;
        if (auto self = weak.lock()) --self->flying;
        // Called even if the activity object is gone by then, so done has to guard what it
        // captures.
        done();
      },
      kind == 5 ? "wheel" : TargetItem(kind), count, package, 1, rotation, SlotTools::FLYSTATU::NORMAL_COIN,
      0.02f, 0.5f);
}

// [SECTION] target

void SlotSantaDiceMaster::UpdateTargetUi(bool init) {
  // Shows one of three states of the target: finished event with an open box, full target with a
  // box to tap, or target still filling. init is true when the board is being drawn and silences
  // the sounds.
  auto content = Content();
  auto n11 = content ? content->Child<ui::Component>("n11") : nullptr;
  if (!n11) return;
  const RouterLevel* level = GetCurrentLevel();
  if (!level) return;
  targetIcon = n11->Child<ui::Loader>("collect");
  // The icon's resource name is built from the level's targetName, so the package needs a
  // "progress_" item for each name the configuration uses.
  if (targetIcon) targetIcon->SetUrl("ui://" + package + "/progress_" + level->targetName);
  auto bar = n11->Child<ui::ProgressBar>("progress");
  if (bar) {
    // The maximum goes first, because a new level can bring a different targetCount and the value
    // is shown against it.
    bar->SetMax(level->targetCount);
    bar->TweenValue(targetCompleteCount, 0.2);
  }
  auto box = n11->Child<ui::Button>("box");
  auto boxSkel = box ? box->Child<ui::SkeletonLoader>("box") : nullptr;
  if (end) {
    // After the end the box stands open and the bar full, and the return comes before any click
    // listener is added.
    if (boxSkel) boxSkel->SetAnimation("box_yes", false);
    if (bar) bar->SetValue(level->targetCount);
    return;
  }
  // Removes the listener of an earlier update. A target still filling is thus left with none, and
  // a full one gets exactly one below.
  if (box) box->ClearClick();
  if (IsTargetFull()) {
    if (!init) SlotAudio::Inst().PlaySoundLong("christmas_collect_success");
    // The pointing finger is shown for the first full target and not again while guideBox stays
    // set. It takes no touch, so a tap on it can reach the box beneath.
    if (!guideBox) {
      guideBox = true;
      if (auto finger = content->FindChild("finger")) {
        finger->SetVisible(true);
        finger->SetTouchable(false);
      }
    }
    if (boxSkel) SkeletonLoaderExtend::SafelyPlayLoop(boxSkel, "box_normal");
    if (box) {
      std::weak_ptr<SlotSantaDiceMaster> weak = Self();
      box->onClick.Add([weak](const ui::TouchEvent&) {
        if (auto self = weak.lock()) self->OnBoxClick();
      });
    }
    return;
  }
  if (!init) SlotAudio::Inst().PlaySoundLong("christmas_collect");
  if (boxSkel) boxSkel->SetAnimation("box_normal", false);
}

void SlotSantaDiceMaster::OnBoxClick() {
  auto content = Content();
  if (!content) return;
  // Hidden on any tap that gets this far, even one the next check turns away.
  if (auto finger = content->FindChild("finger")) finger->SetVisible(false);
  // The prize is paid after the opening animation, so boxOpening blocks further taps meanwhile;
  // without it a second tap could collect the level's prizes twice.
  if (!IsTargetFull() || boxOpening) return;
  auto n11 = content->Child<ui::Component>("n11");
  auto box = n11 ? n11->Child<ui::Button>("box") : nullptr;
  auto boxSkel = box ? box->Child<ui::SkeletonLoader>("box") : nullptr;
  boxOpening = true;
  std::weak_ptr<SlotSantaDiceMaster> weak = Self();
  std::weak_ptr<ui::SkeletonLoader> weakSkel = boxSkel;
  auto open = [weak, weakSkel] {
    auto self = weak.lock();
    if (!self) return;
    auto skel = weakSkel.lock();
    // The opened picture has to be set by hand, as "box_open" plays just once.
    if (ui::Alive(skel)) skel->SetAnimation("box_yes", false);
    // Cleared before the prizes are collected, since that moves on to the next level, whose box
    // must accept a tap.
    self->boxOpening = false;
    // The box is the place the coins fly from. It can be null if the board was closed meanwhile,
    // and the prizes are collected all the same.
    self->CollectTargetPrize(skel);
  };
  if (boxSkel)
    SkeletonLoaderExtend::SafelyPlayOnce(boxSkel, "box_open", open);
  else
    open();
}
