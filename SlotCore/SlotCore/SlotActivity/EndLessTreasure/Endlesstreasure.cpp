/*
 * Shows a ladder of reward steps on a virtual list and pays the step the player takes. The saved
 * level is the zero-based current step, and the table is read modulo its size, so the ladder
 * repeats. EventOpen loads the table and binds the list, whose rows are then filled through
 * RenderPassItem, BindRealIndex and BindBtnClick. A click goes through Take, PayStep and
 * PlayTrans: touches are locked, the next level is stored, the reward is granted, and the board is
 * animated and redrawn. IsRefresh carries a one-time request from PlayTrans to the next drawing of
 * the current cell.
 */
#include "SlotCore/SlotCore/SlotActivity/EndLessTreasure/Endlesstreasure.h"

#include <utility>

#include "SlotCore/Helper/CDTimer.h"
#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "SlotCore/SlotCore/SlotActivity/SlotActivityMaster.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotEvent/NewSlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEventCmd.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotShop/SlotShop.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/core/Lazy.h"
#include "platform/core/Log.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controller.h"
#include "platform/ui/List.h"
#include "platform/ui/Loader.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Transition.h"

// ---- PassConfig ----

PassConfig& PassConfig::GetInstance() {
  return core::Lazy<PassConfig>::Inst();
}

void PassConfig::SetSO() {
  // The flag goes up before the load, so a missing table is logged once and not looked for again
  // at later openings.
  if (loaded_) return;
  loaded_ = true;
  const auto text = engine::Resources::LoadText("SO/PassConfig");
  auto table = text ? PassConfigSO::Parse(*text) : std::nullopt;
  if (!table || table->levels.empty()) {
    core::Log::Errorf("endless treasure: \"SO/PassConfig\" {}; the ladder has no steps",
                      !text ? "is missing" : "holds no steps");
    return;
  }
  so = std::move(*table);
}

int32_t PassConfig::GetLevel() const {
  const int32_t level = SlotDB::Default().GetInt(PassConfigKey, 0);
  // A negative saved value counts as step 0, so callers can use the result as a step number
  // without a check.
  return level < 0 ? 0 : level;
}

void PassConfig::SetLevel(int32_t level) {
  SlotDB::Default().SetInt(PassConfigKey, level);
}

PassLevelData PassConfig::GetLevelById(int32_t id) const {
  // With no entries the modulo below would divide by zero; this stand-by entry also keeps the
  // board drawable.
  if (so.levels.empty()) {
    PassLevelData d;
    d.id = id;
    d.rewardAmount = 1;
    return d;
  }
  const int64_t n = static_cast<int64_t>(so.levels.size());
  // Wraps both ways: the added n lifts a negative remainder back into range. With 30 entries, id 1
  // and id 31 both give entry 0, and id 0 gives entry 29. The 64-bit type keeps id - 1 from
  // overflowing.
  const int64_t at = ((static_cast<int64_t>(id) - 1) % n + n) % n;
  return so.levels[static_cast<size_t>(at)];
}

// ---- Endlesstreasure ----

namespace {

constexpr const char* kPackage = "pack_endlesstreasure";
constexpr const char* kCountdown = "EndlessTreasure";

// Gives null when the parent is not alive, so lookups can be nested, as for the price label, and
// tested once at the end.
template <class T>
ui::Ptr<T> Child(const ui::Ptr<ui::Component>& c, std::string_view name) {
  return ui::Alive(c) ? c->Child<T>(name) : nullptr;
}

// A component with too few controllers is left as it is; the page index itself is not checked.
void SetIndex(const ui::Ptr<ui::Component>& c, int controller, int index) {
  if (ui::Alive(c) && c->numControllers() > controller) c->ControllerAt(controller)->SetSelectedIndex(index);
}

void Touch(const ui::Ptr<ui::Component>& c, bool on) {
  if (ui::Alive(c)) c->SetTouchable(on);
}

}  // namespace

Endlesstreasure& Endlesstreasure::GetInstance() {
  return core::Lazy<Endlesstreasure>::Inst();
}

void Endlesstreasure::GameN20(const ui::Ptr<ui::Button>& icon, bool /*inTheme*/) {
  if (!ui::Alive(icon)) return;
  auto loader = icon->Child<ui::Loader>("event_icon");
  if (loader && SlotTools::AddPackage(kPackage))
    loader->SetUrl(std::string("ui://") + kPackage + "/event_icon");
  for (int i = 0; i < 2 && i < icon->numControllers(); ++i)
    icon->ControllerAt(i)->SetSelectedIndex(1);
  // Clearing first leaves one handler however often the same icon is dressed.
  icon->onClick.Clear();
  icon->onClick.Add([](const ui::TouchEvent&) {
    NewSlotEvent::Trigger(SlotEventCmd::OnShowEvent, std::any(std::string("ENDLESS TREASURE")));
  });
}

// Even rows use the seven-cell item and odd rows the five-cell one; RenderPassItem relies on the
// same parity when it fills the cells.
std::string Endlesstreasure::GetPassResource(int index) const {
  return std::string("ui://") + kPackage + (index % 2 == 1 ? "/list_reward1" : "/list_reward");
}

void Endlesstreasure::Rebuild() {
  if (!ui::Alive(list)) return;
  // The row count is kRows before and after, so it passes through 0 to make the list drop its rows
  // and build them again.
  list->SetNumItems(0);
  list->SetNumItems(kRows);
}

void Endlesstreasure::EventOpen(const ui::Ptr<ui::Component>& gameview,
                                const ui::Ptr<ui::Component>& father) {
  PassConfig::GetInstance().SetSO();
  _gameview = gameview;
  _father = father;
  auto holder = Child<ui::Component>(gameview, "list");
  list = holder ? holder->Child<ui::List>("n6") : nullptr;
  if (!list) {
    core::Log::Error("endless treasure: the page has no board \"list/n6\"");
  } else {
    list->SetVirtual();
    // Provider and renderer are in place before the count is set, so that rows asked for by the
    // count find both. They capture this, so this object has to outlive the list.
    list->SetItemProvider([this](int i) { return GetPassResource(i); });
    list->SetItemRenderer([this](int i, ui::Ptr<ui::Object> item) { RenderPassItem(i, item); });
    list->SetNumItems(kRows);
  }
  auto timer = Child<ui::TextField>(gameview, "timer");
  // The countdown ticks once however often the page opens; an end found
  // past at opening only starts a new countdown.
  CDTimer::Start(
      kCountdown, 3,
      [this] {
        // At the end of the countdown the ladder returns to step 0. Lowering the flag lets the
        // next opening hand its text field to the timer again.
        ticking_ = false;
        PassConfig::GetInstance().ClearData();
        Rebuild();
      },
      ticking_ ? nullptr : timer);
  // The flag needs a text field: a page without one leaves it down, so a later page can still
  // supply the field.
  if (!ticking_ && timer) ticking_ = true;
  if (ticking_ && timer) CDTimer::RefreshTxt(kCountdown, timer);
}

void Endlesstreasure::RenderPassItem(int index, const ui::Ptr<ui::Object>& item) {
  auto row = std::dynamic_pointer_cast<ui::Component>(item);
  if (!row) return;
  // Two rows cover twelve steps, seven and then five, counted from the current step. At level 4,
  // row 3 has base 4 + 12 = 16 and, being odd, starts at 23 and shows steps 23 to 27. Row 0
  // therefore starts with the current step in cell "n0".
  const int base = PassConfig::GetInstance().GetLevel() + (index / 2) * 12;
  const bool even = index % 2 == 0;
  const int cells = even ? 7 : 5;
  const int first = even ? base : base + 7;
  for (int i = 0; i < cells; ++i)
    BindRealIndex(first + i, row->Child<ui::Component>("n" + std::to_string(i)));
}

void Endlesstreasure::BindRealIndex(int realIndex, const ui::Ptr<ui::Component>& cell) {
  if (!ui::Alive(cell)) return;
  // Steps count from 0 and table ids from 1, hence the + 1; PayStep looks up its reward the same
  // way.
  const PassLevelData data = PassConfig::GetInstance().GetLevelById(realIndex + 1);
  SetIndex(cell, 1, data.type == PassType::ad ? 1 : data.type == PassType::purchase ? 2 : 0);
  const int kind = static_cast<int>(data.rewardType);
  auto reward = Child<ui::Component>(cell, "reward");
  SetIndex(reward, 0, kind >= 1 && kind <= 7 ? kind : 0);
  if (auto num = Child<ui::TextField>(reward, "num")) {
    // Kinds 1 to 7 show a plain count. Any other kind is shown as gold, the amount times
    // HistoryBet: 5 at a bet of 20000 gives 100000. PayStep forms the same product for coins.
    num->SetText(
        kind >= 1 && kind <= 7
            ? "x" + std::to_string(data.rewardAmount)
            : SlotTools::FormatGoldUnit(
                  num::BigInt(static_cast<uint64_t>(data.rewardAmount) * SlotTools::HistoryBet()), 0));
  }
  if (data.type == PassType::purchase) {
    if (auto price = Child<ui::TextField>(Child<ui::Component>(cell, "bt_buy"), "price"))
      price->SetText(SlotShop::Inst().GetBillInfo(static_cast<uint8_t>(data.price))._localPrice);
  }
  const bool current = realIndex == PassConfig::GetInstance().GetLevel();
  // After a step is taken the new current cell is first drawn on page 0, and PlayTrans turns it to
  // page 1 once the lock animation ends. The request is used up by the current cell alone, so
  // later redraws show page 1 directly.
  if (current && !IsRefresh) {
    SetIndex(cell, 0, 1);
  } else {
    SetIndex(cell, 0, 0);
    if (current) IsRefresh = false;
  }
  // Only the current step takes touches. This also undoes the block PayStep puts on a cell, once
  // that cell is drawn again as the current one.
  Touch(cell, current);
  const int button = data.type == PassType::ad ? 1 : data.type == PassType::purchase ? 2 : 0;
  BindBtnClick(button, cell, kind, data, realIndex);
}

void Endlesstreasure::BindBtnClick(int kind, const ui::Ptr<ui::Component>& cell, int /*reward*/,
                                   const PassLevelData& data, int realIndex) {
  // The order has to match kind 0, 1, 2, which is used as the index without a range check.
  static constexpr const char* kButtons[] = {"bt_free", "bt_ad", "bt_buy"};
  auto button = Child<ui::Button>(cell, kButtons[kind]);
  if (!button) return;
  // A cell is bound anew at each redraw, often for another step; without the clearing, handlers
  // for earlier steps would pile up on the button.
  button->onClick.Clear();
  // The button belongs to the cell, so a strong pointer in its handler would form a cycle and keep
  // the cell alive.
  std::weak_ptr<ui::Component> weakCell = cell;
  const int32_t bill = data.price;
  button->onClick.Add([this, kind, weakCell, realIndex, bill](const ui::TouchEvent&) {
    auto cell = weakCell.lock();
    // PayStep stores the next level at once, so a second tap on the same step fails this test and
    // does not pay again.
    if (!ui::Alive(cell) || realIndex != PassConfig::GetInstance().GetLevel()) return;
    if (kind == 0) {
      Take(realIndex, cell);
    } else if (kind == 1) {
      SlotTools::ShowRewardAd("week-prize", [this, weakCell, realIndex](bool ok) {
        // The answer may come much later, so both the cell and the step are checked again before
        // the reward is given.
        if (auto c = weakCell.lock(); ok && ui::Alive(c) && realIndex == PassConfig::GetInstance().GetLevel())
          Take(realIndex, c);
      });
    } else {
      SlotShop::Inst().Pay("EndLessTreasure", SlotShop::Inst().GetBillInfo(static_cast<uint8_t>(bill)),
                           [this, weakCell, realIndex](bool ok) {
                             auto c = weakCell.lock();
                             // Unlike the video case, a successful purchase is granted even when
                             // the cell is gone; the steps that follow accept a null cell and skip
                             // its visuals.
                             if (ok && realIndex == PassConfig::GetInstance().GetLevel()) Take(realIndex, c);
                           });
    }
  });
}

// Locks the whole page until the reward's show is over. Each path through PayStep has to end in
// its callback, or the page would stay untouchable.
void Endlesstreasure::Take(int realIndex, const ui::Ptr<ui::Component>& cell) {
  SetIndex(cell, 0, 2);
  Touch(_father, false);
  // The copy makes sure that the page unlocked is the one locked above, even if EventOpen sets
  // another _father in the meantime.
  auto father = _father;
  PayStep(realIndex, cell, [father] { Touch(father, true); });
}

void Endlesstreasure::PayStep(int realIndex, const ui::Ptr<ui::Component>& cell, std::function<void()> done) {
  const PassLevelData data = PassConfig::GetInstance().GetLevelById(realIndex + 1);
  // The next step is current from the moment this one pays.
  PassConfig::GetInstance().SetLevel(realIndex + 1);
  Touch(cell, false);
  ILegacySlotGame* game = LegacySlot::SlotGame::Inst();
  auto reward = Child<ui::Component>(cell, "reward");
  std::weak_ptr<ui::Component> weakCell = cell;
  // The cell is locked only when the animation is due, since the page may close while the reward
  // is still being shown.
  auto animate = [this, realIndex, weakCell](std::function<void()> then) {
    PlayTrans(std::move(then), realIndex, weakCell.lock());
  };
  const int32_t a = data.rewardAmount;
  switch (data.rewardType) {
    case PassRewardType::coin: {
      const uint64_t coins = static_cast<uint64_t>(a) * SlotTools::HistoryBet();
      if (SlotPlayer* p = SlotPlayer::Inst()) p->UpdateGold(num::BigInt(coins), true);
      SlotUIMaster::Inst().Trigger(SlotUIMSG::COLLECT_COIN_START, std::any(_father));
      auto from = Child<ui::Object>(reward, "coin");
      auto to = game ? game->_sCoinPosition() : nullptr;
      // COLLECT_COIN_END closes the COLLECT_COIN_START sent above, after the board has moved and
      // before the page takes touches again.
      auto end = [animate, done] {
        animate([done] {
          SlotUIMaster::Inst().Trigger(SlotUIMSG::COLLECT_COIN_END);
          if (done) done();
        });
      };
      // The coins need a start and a target to fly between. If either is missing the flight is
      // skipped, but the gold is already granted and the step still finishes.
      if (from && to) {
        SlotTools::CollectCoinUI(
            from, to, coins, {},
            [end](bool last) {
              // The callback reports whether it is the last one; acting on an earlier one would
              // start the board animation too soon or several times.
              if (last) end();
            },
            {}, "prop_coins", 10, "common", 1.5f, 0);
      } else {
        end();
      }
      return;
    }
    case PassRewardType::doubleCard:
    case PassRewardType::diamond: {
      const bool tickets = data.rewardType == PassRewardType::doubleCard;
      if (tickets) {
        SlotShop::Inst().AddTicketCount(a);
      } else {
        SlotShop::Inst().AddDiamondCount(a);
        SlotUIMaster::Inst().Trigger(SlotUIMSG::DIAMOND, std::any(a));
      }
      auto from = Child<ui::Object>(reward, tickets ? "double" : "diamond");
      auto to = game ? (tickets ? game->_sTicketPosition() : game->_sDiamondPosition()) : nullptr;
      auto end = [animate, done] { animate(done); };
      if (from && to) {
        if (tickets) {
          SlotTools::CollectTicketUI(
              from, to, {},
              [end](bool last) {
                if (last) end();
              },
              {}, "item_double", a, "common", 0.5f, 0);
        } else {
          SlotTools::CollectDiamondUI(
              from, to, {},
              [end](bool last) {
                if (last) end();
              },
              {}, "prop_diamonds", 10, "common", 0.5f, 0);
        }
      } else {
        end();
      }
      return;
    }
    case PassRewardType::card1:
    case PassRewardType::card2:
    case PassRewardType::card3:
      // Card bags come from the card album, whatever its season; without one
      // the step is taken and the page takes touches again.
      if (std::shared_ptr<SlotHotMaster> album = SlotActivityMaster::Inst().GetHotMaster("pack_cardmain")) {
        const int32_t level = data.rewardType == PassRewardType::card1   ? 1
                              : data.rewardType == PassRewardType::card2 ? 2
                                                                         : 3;
        album->PopupGetBag(
            level, a, "pass", [animate, done] { animate(done); }, {}, true);
        return;
      }
      core::Log::Warning("endless treasure: no card album runs; the card bags of this step are not granted");
      animate(done);
      return;
    case PassRewardType::wheel:
      // The amount goes along with the message, and the board moves on when the receiver runs the
      // callback.
      SlotUIMaster::Inst().Trigger(SlotUIMSG::POPUP_DAILY_WHEEL, std::any(a),
                                   [animate, done] { animate(done); });
      return;
    case PassRewardType::slot:
      if (game) {
        game->PopupTigerReelSlot(1, [animate, done] { animate(done); });
      } else {
        animate(done);
      }
      return;
  }
  // Reached for a reward type outside the cases: nothing is granted, but the board advances and
  // the page is released.
  animate(done);
}

// Moves the board to the step already stored: the first cell's transition redraws it at its "key"
// hook, then the lock animation plays, and the callback runs last.
void Endlesstreasure::PlayTrans(std::function<void()> callback, int realIndex,
                                const ui::Ptr<ui::Component>& cell) {
  (void)realIndex;
  // The closure holds the cell strongly, so it stays in memory until the lock animation has ended.
  auto finish = [cell, callback] {
    auto lock = Child<ui::SkeletonLoader>(cell, "lock");
    auto after = [cell, callback] {
      SetIndex(cell, 0, 1);
      if (callback) callback();
    };
    // A missing loader or animation ends at once.
    if (!lock) {
      after();
    } else {
      SkeletonLoaderExtend::SafelyPlayOnce(lock, "task5", after);
    }
  };
  ui::Ptr<ui::Component> first;
  if (ui::Alive(list)) {
    for (int i = 0; i < list->numChildren() && !first; ++i) {
      auto row = std::dynamic_pointer_cast<ui::Component>(list->GetChildAt(i));
      if (row) first = row->Child<ui::Component>("n0");
    }
  }
  auto trans = first ? first->GetTransition(0) : nullptr;
  if (!trans) {
    // Nothing to play: the board is redrawn at once (the step is already stored).
    IsRefresh = true;
    if (ui::Alive(list)) list->RefreshVisible();
    finish();
    return;
  }
  for (int i = 0; ui::Alive(list) && i < list->numChildren(); ++i) {
    auto row = std::dynamic_pointer_cast<ui::Component>(list->GetChildAt(i));
    for (int c = 0; row && c < row->numChildren(); ++c) {
      auto each = std::dynamic_pointer_cast<ui::Component>(row->GetChildAt(c));
      // The first cell is left out because it is played below with the finish callback attached;
      // the others just move along with it.
      if (!each || each == first) continue;
      if (auto t = each->GetTransition(0)) t->Play();
    }
  }
  // The hook is set before Play so that it is in place when the transition reaches its label.
  trans->SetHook("key", [this] {
    // The step moved on when it paid; the hook only redraws.
    IsRefresh = true;
    if (ui::Alive(list)) list->RefreshVisible();
  });
  trans->Play(finish);
}
